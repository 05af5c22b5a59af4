/*
 * Builds the disabled "later" tabs of the distribution window; GeneralTab is the one here. The
 * local Tab helper owns a page with a warning note on top and a disabled panel below it. Its
 * factory methods create each control inside that panel under a given object name, and frame and
 * row arrange the controls in group boxes. GeneralTab sets a report-type column and a column of
 * criteria frames side by side. It then adds a working Close button outside the panel and finishes
 * with done.
 */
#include "distribution/later_tabs.h"

#include "distribution/tab_parts.h"
#include "platform/grid/flex_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quilla::distribution {

namespace {

// Builds one tab: a note on top, then the tab's controls in a panel that stays disabled.
class Tab {
public:
    // The outer layout holds the note and then the panel with stretch 1, so the panel takes all
    // spare height. Disabling the panel disables every control created inside it, while the note
    // above stays readable.
    explicit Tab(QWidget* parent) : tab_(new QWidget(parent)) {
        auto* outer = new QVBoxLayout(tab_);
        auto* note = new QLabel(QStringLiteral("The reports of this tab are not available in this version."), tab_);
        note->setObjectName(QStringLiteral("LaterNote"));
        note->setStyleSheet(QStringLiteral("color: #8a4b00; font-weight: bold;"));
        outer->addWidget(note);
        panel_ = new QWidget(tab_);
        panel_->setEnabled(false);
        layout_ = new QVBoxLayout(panel_);
        layout_->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(panel_, 1);
    }
    // Call this last. The optional stretch pushes everything added so far to the top of the panel.
    // The result is the whole page, note included, not the panel.
    QWidget* done(bool stretch = true) {
        if (stretch)
            layout_->addStretch(1);
        return tab_;
    }
    QWidget* panel() const { return panel_; }
    QVBoxLayout* layout() const { return layout_; }

    // A frame of rows, each row a list of controls.
    QGroupBox* frame(const QString& title, QBoxLayout* into = nullptr) {
        auto* box = new QGroupBox(title, panel_);
        new QGridLayout(box);
        (into ? into : layout_)->addWidget(box);
        return box;
    }
    // Appends the widgets as one new row below the grid's existing rows, one column each from 0.
    // For example, a search label, edit and combo land in columns 0, 1 and 2.
    static void row(QGroupBox* box, const QList<QWidget*>& widgets) {
        auto* g = static_cast<QGridLayout*>(box->layout());
        const int r = g->rowCount();
        int c = 0;
        for (QWidget* w : widgets)
            g->addWidget(w, r, c++);
    }
    QLabel* label(const QString& text) { return new QLabel(text, panel_); }
    QCheckBox* check(const char* name, const QString& caption, bool checked = false) {
        auto* w = new QCheckBox(caption, panel_);
        w->setObjectName(QLatin1String(name));
        w->setChecked(checked);
        return w;
    }
    QRadioButton* option(const char* name, const QString& caption, bool checked = false) {
        auto* w = new QRadioButton(caption, panel_);
        w->setObjectName(QLatin1String(name));
        w->setChecked(checked);
        return w;
    }
    QDateEdit* date(const char* name, bool monthStart) { return DatePicker(name, panel_, monthStart); }
    QComboBox* combo(const char* name) {
        auto* w = new QComboBox(panel_);
        w->setObjectName(QLatin1String(name));
        // Keeps the combo at least 24 characters wide, however short or empty its list is.
        w->setMinimumContentsLength(24);
        w->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return w;
    }
    QLineEdit* edit(const char* name, const QString& text = {}) {
        auto* w = new QLineEdit(text, panel_);
        w->setObjectName(QLatin1String(name));
        return w;
    }
    QPushButton* button(const char* name, const QString& caption) {
        auto* w = new QPushButton(caption, panel_);
        w->setObjectName(QLatin1String(name));
        return w;
    }
    QPushButton* exportButton(const char* name) { return ExportButton(name, QStringLiteral("The list"), panel_); }
    // The grid is added straight to the panel's column with stretch 1, so it takes the spare
    // height below the frames.
    platform::FlexGrid* grid(const char* name) {
        auto* w = new platform::FlexGrid(panel_);
        w->setObjectName(QLatin1String(name));
        layout_->addWidget(w, 1);
        return w;
    }
    // The progress bar is added to the panel's column and starts hidden.
    QProgressBar* progress(const char* name) {
        auto* w = new QProgressBar(panel_);
        w->setObjectName(QLatin1String(name));
        w->hide();
        layout_->addWidget(w);
        return w;
    }
    // A "Date" check box with its two pickers.
    void period(QGroupBox* box, const char* check, const char* from, const char* to, bool withCheck = true) {
        QList<QWidget*> w;
        if (withCheck)
            w << this->check(check, QStringLiteral("Date"), true);
        w << label(QStringLiteral("From:")) << date(from, true) << label(QStringLiteral("To:")) << date(to, false);
        row(box, w);
    }

private:
    QWidget* tab_;
    QWidget* panel_;
    QVBoxLayout* layout_;
};

} // namespace

QWidget* GeneralTab(QWidget* parent, QWidget** close) {
    Tab t(parent);
    auto* top = new QHBoxLayout;
    t.layout()->addLayout(top);
    QGroupBox* type = t.frame(QStringLiteral("Report Type"), top);
    const QList<std::pair<const char*, const char*>> types{
        {"Option18", "Area Cash Ledger"},     {"Option19", "Area/Company Sales Statement"},
        {"Option20", "Company Sales Statement"}, {"Option21", "Customer Cash Ledger"},
        {"Option22", "Customer Sales Statement"}, {"Option23", "Daily Sales Reports"},
        {"Option27", "Salesman Cash Ledger"},  {"Option28", "Salesman Sales Statement"}};
    // Only Option18, "Area Cash Ledger", starts checked, since the name comparison is true for it
    // alone.
    for (const auto& [name, caption] : types)
        Tab::row(type, {t.option(name, QLatin1String(caption), QLatin1String(name) == QLatin1String("Option18"))});
    // The right column stacks the Date frame (pickers without a check box), then one frame per
    // lookup with its search edit and list, then the Report button.
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    QGroupBox* date = t.frame(QStringLiteral("Date"), right);
    t.period(date, nullptr, "DTG1", "DTG2", false);
    const QList<std::tuple<const char*, const char*, const char*>> frames{
        {"Company", "Text10", "Combo12"}, {"Area", "Text11", "Combo13"},
        {"Customer", "Text12", "Combo14"}, {"Salesman", "Text13", "Combo15"}};
    for (const auto& [title, search, list] : frames) {
        QGroupBox* f = t.frame(QLatin1String(title), right);
        Tab::row(f, {t.label(QStringLiteral("Search")), t.edit(search), t.combo(list)});
    }
    auto* buttons = new QHBoxLayout;
    right->addLayout(buttons);
    buttons->addWidget(t.button("LaVolpeButton9", QStringLiteral("Report")));
    top->addStretch(1);
    // "Close" works on every tab: it stays outside the disabled panel.
    auto* closeButton = new QPushButton(QStringLiteral("Close"), t.panel()->parentWidget());
    closeButton->setObjectName(QStringLiteral("LaVolpeButton1"));
    // The panel's parent is the page, and the page's layout is the outer QVBoxLayout made in Tab's
    // constructor. So the button lands under the panel, left-aligned, and stays enabled; the cast
    // holds only for that layout.
    static_cast<QVBoxLayout*>(t.panel()->parentWidget()->layout())->addWidget(closeButton, 0, Qt::AlignLeft);
    *close = closeButton;
    // done adds the stretch inside the panel, so the Close button below the panel is unaffected.
    return t.done();
}

} // namespace quilla::distribution
