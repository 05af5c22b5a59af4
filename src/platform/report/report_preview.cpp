/*
 * Shows a laid-out report one page at a time as a zoomable picture, with controls to move between
 * pages, print and save as PDF. Every change of page, zoom or, at Fit Width, window size ends in
 * render, which paints the current page through PageImage at the resolution dotsPerInch derives
 * from the zoom and then refreshes the page label and button states. The report is moved in and
 * held by value for the window's life, and printing and saving use it as it stands.
 */
#include "platform/report/report_preview.h"
#include "platform/file_dialogs.h"

#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/report/report_output.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace quilla::platform::report {

namespace {
// Real zooms are stored as their percentage, so 0 cannot clash with one.
constexpr int kFitWidth = 0; // the zoom entry that fits the page to the window's width
} // namespace

ReportPreview::ReportPreview(RenderedReport report, QWidget* parent)
    : QWidget(parent), report_(std::move(report)) {
    setWindowTitle(report_.title);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Each button is parented to the preview and added to the bar in call order, which fixes the
    // left-to-right order of the toolbar.
    auto button = [this, bar](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        bar->addWidget(b);
        return b;
    };
    First = button("First", QStringLiteral("|<"));
    Previous = button("Previous", QStringLiteral("<"));
    PageLabel = new QLabel(this);
    bar->addWidget(PageLabel);
    Next = button("Next", QStringLiteral(">"));
    Last = button("Last", QStringLiteral(">|"));
    Zoom = new QComboBox(this);
    Zoom->setObjectName(QStringLiteral("Zoom"));
    Zoom->addItem(QStringLiteral("Fit Width"), kFitWidth);
    for (int z : {50, 75, 100, 125, 150, 200})
        Zoom->addItem(QStringLiteral("%1%").arg(z), z);
    Zoom->setCurrentIndex(Zoom->findData(100));
    bar->addWidget(Zoom);
    bar->addStretch(1);
    PrintButton = button("Print", QStringLiteral("Print"));
    PdfButton = button("SaveAsPdf", QStringLiteral("Save as PDF"));
    CloseButton = button("Close", QStringLiteral("Close"));
    layout->addLayout(bar);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    image_ = new QLabel(scroll_);
    scroll_->setWidget(image_);
    layout->addWidget(scroll_, 1);

    // All navigation goes through showPage, which clamps, so Previous on the first page stays
    // there.
    connect(First, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(Previous, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(Next, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(Last, &QPushButton::clicked, this, [this] { showPage(int(report_.pages.size()) - 1); });
    connect(Zoom, &QComboBox::currentIndexChanged, this, [this] { render(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { print(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { closePreview(); });
    connect(PdfButton, &QPushButton::clicked, this, [this] {
        const QString path = platform::AskSaveFileName(this, QStringLiteral("Save as PDF"),
                                                          report_.title + QStringLiteral(".pdf"),
                                                          QStringLiteral("PDF files (*.pdf)"));
        // An empty path means the dialog was cancelled.
        if (!path.isEmpty())
            saveAsPdf(path);
    });
    // Shows the first page at 100% at once.
    render();
}

void ReportPreview::showPage(int page) {
    // With no pages the upper bound is held at 0, so std::clamp still gets a valid range.
    page_ = std::clamp(page, 0, std::max(0, int(report_.pages.size()) - 1));
    render();
}

double ReportPreview::dotsPerInch() const {
    const int zoom = Zoom->currentData().toInt();
    if (zoom != kFitWidth || report_.pageWidth <= 0)
        return 96.0 * zoom / 100.0;
    // The page's width in inches spread over the viewport, less a scroll bar's room.
    const int room = scroll_->viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4;
    // E.g. 800 pixels of room over an 11906-twip page gives 800 × 1440 / 11906 ≈ 96.8 dpi; the
    // floor of 24 keeps a narrow window from shrinking the page further.
    return std::max(24.0, room * 1440.0 / report_.pageWidth);
}

void ReportPreview::render() {
    const QImage image = PageImage(report_, page_, dotsPerInch());
    image_->setPixmap(QPixmap::fromImage(image));
    // Sizing the label to the picture lets the scroll area scroll over the whole page.
    image_->resize(image.size());
    PageLabel->setText(QStringLiteral("Page %1 of %2").arg(page_ + 1).arg(report_.pages.size()));
    First->setEnabled(page_ > 0);
    Previous->setEnabled(page_ > 0);
    // Next and Last are disabled on the last page, and on the only one.
    Next->setEnabled(page_ + 1 < report_.pages.size());
    Last->setEnabled(page_ + 1 < report_.pages.size());
}

void ReportPreview::closePreview() {
    // Inside an MDI area the sub-window is closed so its frame goes too; otherwise the preview
    // closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void ReportPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        closePreview();
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(int(report_.pages.size()) - 1);
        return;
    default:
        // Keys other than Escape, Home and End keep QWidget's default handling.
        QWidget::keyPressEvent(event);
    }
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only Fit Width depends on the viewport's width, so fixed zooms skip the repaint.
    if (Zoom->currentData().toInt() == kFitWidth)
        render();
}

void ReportPreview::print() {
    QPrinter printer(QPrinter::HighResolution);
    // A cancelled printer choice returns without a message.
    if (!ChoosePrinter(printer, this))
        return;
    QString error;
    PrinterExporter out(printer);
    if (!out.write(report_, &error))
        Messages::error(error, QStringLiteral("Printer Page??"));
}

// Returns whether the file was written; a failure is also shown to the user.
bool ReportPreview::saveAsPdf(const QString& path) {
    QString error;
    PdfExporter out(path);
    if (!out.write(report_, &error)) {
        Messages::error(error, QStringLiteral("Printer Page??"));
        return false;
    }
    return true;
}

} // namespace quilla::platform::report
