#include "platform/report/report_preview.h"
#include "platform/file_dialogs.h"

#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/report/report_output.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quilla::platform::report {

ReportPreview::ReportPreview(RenderedReport report, QWidget* parent)
    : QWidget(parent), report_(std::move(report)) {
    setWindowTitle(report_.title);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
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
    for (int z : {50, 75, 100, 125, 150, 200})
        Zoom->addItem(QStringLiteral("%1%").arg(z), z);
    Zoom->setCurrentIndex(2);
    bar->addWidget(Zoom);
    bar->addStretch(1);
    PrintButton = button("Print", QStringLiteral("Print"));
    PdfButton = button("SaveAsPdf", QStringLiteral("Save as PDF"));
    layout->addLayout(bar);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    image_ = new QLabel(scroll_);
    scroll_->setWidget(image_);
    layout->addWidget(scroll_, 1);

    connect(First, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(Previous, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(Next, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(Last, &QPushButton::clicked, this, [this] { showPage(int(report_.pages.size()) - 1); });
    connect(Zoom, &QComboBox::currentIndexChanged, this, [this] { render(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { print(); });
    connect(PdfButton, &QPushButton::clicked, this, [this] {
        const QString path = platform::AskSaveFileName(this, QStringLiteral("Save as PDF"),
                                                          report_.title + QStringLiteral(".pdf"),
                                                          QStringLiteral("PDF files (*.pdf)"));
        if (!path.isEmpty())
            saveAsPdf(path);
    });
    render();
}

void ReportPreview::showPage(int page) {
    page_ = std::clamp(page, 0, std::max(0, int(report_.pages.size()) - 1));
    render();
}

void ReportPreview::render() {
    const double dpi = 96.0 * Zoom->currentData().toInt() / 100.0;
    const QImage image = PageImage(report_, page_, dpi);
    image_->setPixmap(QPixmap::fromImage(image));
    image_->resize(image.size());
    PageLabel->setText(QStringLiteral("Page %1 of %2").arg(page_ + 1).arg(report_.pages.size()));
    First->setEnabled(page_ > 0);
    Previous->setEnabled(page_ > 0);
    Next->setEnabled(page_ + 1 < report_.pages.size());
    Last->setEnabled(page_ + 1 < report_.pages.size());
}

void ReportPreview::print() {
    QPrinter printer(QPrinter::HighResolution);
    if (!ChoosePrinter(printer, this))
        return;
    QString error;
    PrinterExporter out(printer);
    if (!out.write(report_, &error))
        Messages::error(error, QStringLiteral("Printer Page??"));
}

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
