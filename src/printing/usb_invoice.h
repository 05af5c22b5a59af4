#pragma once

#include "platform/option_model.h"
#include "platform/report/report_engine.h"
#include "printing/text_invoice.h"

namespace quilla::printing {

// The text invoice for a dot-matrix printer on USB, drawn through the printing system
// on one page whose height fits the invoice: the printer's fixed-pitch faces (10 and 6
// characters per inch) are laid out cell by cell, so the columns stand where the port
// layouts put them.
struct UsbLine {
    QString text;
    int pitch = 10;    // characters per inch
    double size = 10;  // points
    QString family;    // empty: the fixed-pitch face
};

QList<UsbLine> UsbInvoiceLines(const TextInvoice& invoice, const TextInvoiceSettings& settings,
                               const platform::OptionModel& options);
// 200 twips a line for lines + blank lines + 26, plus 1000 with the heading, plus 2800
// unless "Always on Credit" is chosen.
int UsbPageHeight(int lineCount, const TextInvoiceSettings& settings, const platform::OptionModel& options);
platform::report::RenderedReport UsbInvoicePages(const TextInvoice& invoice, const TextInvoiceSettings& settings,
                                                 const platform::OptionModel& options);

} // namespace quilla::printing
