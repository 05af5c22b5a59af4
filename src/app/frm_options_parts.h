/*
 * Holds the invoice layouts that each printer kind offers, each as a layout number paired with the
 * caption of its option button, plus the caption of the item search check box. The printer tab
 * builds one group of option buttons from each table. The settings window's files include this
 * header to share these values.
 */
#pragma once

// What the settings window's own files share: the captions of the invoice layouts each
// printer kind offers, and the item search option's caption.

#include <QString>

namespace quilla::app::options_parts {


// The number is the layout's identity across all printer kinds and is turned into a control name
// by OptionModel::layoutControl. The caption's leading digit is only the position within its own
// set.
struct LayoutCaption {
    int number;
    const char* caption;
};
// The dot-matrix layouts are numbers 1 to 5, and here each caption's leading digit matches its
// number.
inline constexpr LayoutCaption kDotLayouts[] = {{1, "1- Samll fonts with details fields"},
                                         {2, "2- Samll fonts stylish with less details"},
                                         {3, "3- Large fonts with tracing lines"},
                                         {4, "4- Large fonts  General Style"},
                                         {5, "5- Samll fonts  using Half Paper"}};
// The laser layouts use numbers 6 to 10, 12 and 15, because 11, 13 and 14 belong to thermal. So
// the sixth caption ("6-") carries number 12 and the seventh carries 15.
inline constexpr LayoutCaption kLaserLayouts[] = {{6, "1- General Simple Styles (Warranty Adjucent)"},
                                           {7, "2- General Simple Styleswith Company Name"},
                                           {8, "3- General (Custom Size 5.5 in x 8 in)"},
                                           {9, "4- Company wise Products Separated by Company"},
                                           {10, "5- Company wise Products Adjuscent"},
                                           {12, "6- Half Paper (4 inches)"},
                                           {15, "7- Half Paper New 4x5 inches"}};
// The thermal layouts take the numbers between and after the laser ones: 11, 13, 14 and 16. Their
// captions have no position prefix.
inline constexpr LayoutCaption kThermalLayouts[] = {{11, "General Store 2 inch Paper"},
                                             {13, "Smallest Size (1.5 inch Paper)"},
                                             {14, "Normal 2 inch Paper"},
                                             {16, "Normal 2 inch Paper Short Without Discount"}};

// The caption shows the current state, so the Check9 click handler calls this again after each
// click, and the tab first builds the box with the "No" text.
inline QString itemSearchCaption(bool on) {
    return on ? QStringLiteral("Item Search any where (Yes)") : QStringLiteral("Item Search any where (No)");
}

} // namespace quilla::app::options_parts
