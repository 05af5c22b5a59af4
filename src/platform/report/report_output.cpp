/*
 * Draws laid-out report pages onto a bitmap, a PDF or a printer, all through PaintPage, which
 * scales the painter from twips to the device's dots per inch. PageImage paints one page on a
 * white image for the preview. PdfExporter feeds a whole report through PdfPageWriter, whose
 * begin, page and finish must come in that order and which writes a temporary file that replaces
 * the target only on commit. WritePdfFile instead builds a PDF in memory and writes it at once,
 * and PrinterExporter paints every page on a QPrinter sized to the report's paper.
 */
#include "platform/report/report_output.h"

#include "data/file_output.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace quilla::platform::report {

namespace {

// Dividing a resolution by this gives device dots per twip.
constexpr double kTwipsPerInch = 1440.0;

QPageSize pageSizeOf(const RenderedReport& r) {
    return QPageSize(QSizeF(r.pageWidth / 20.0, r.pageHeight / 20.0), QPageSize::Point,
                     QString(), QPageSize::ExactMatch);
}

// The device already has its first page once the painter begins, so newPage is asked only before
// later pages; if it refuses, painting stops and the result is false.
bool paintAll(QPainter& painter, QPagedPaintDevice& device, const RenderedReport& report, double dpi) {
    for (int p = 0; p < report.pages.size(); ++p) {
        if (p > 0 && !device.newPage())
            return false;
        PaintPage(painter, report.pages[p], dpi);
    }
    return true;
}

} // namespace

// save and restore leave the caller's painter as it was, so one painter can draw page after page.
void PaintPage(QPainter& painter, const RenderedPage& page, double dpi) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Drawn in twips with the fonts the texts were fitted with, scaled to the device:
    // every line is exactly as wide as the layout pass measured it.
    painter.scale(dpi / kTwipsPerInch, dpi / kTwipsPerInch);
    // At 600 dpi one device dot is 2.4 twips, so a rule designed thinner than that is widened to
    // stay visible.
    const double pixel = kTwipsPerInch / dpi; // the thinnest rule the device can draw
    // A page sets the same few fonts hundreds of times: each is made only when it changes.
    const FontSpec* font = nullptr;
    for (const PageElement& e : page.elements) {
        const QRectF r(e.rect);
        switch (e.kind) {
        case PageElement::Kind::Text: {
            // The pen and cached font are left untouched for an empty text.
            if (e.text.isEmpty())
                break; // nothing to draw
            painter.setPen(e.color);
            if (!font || *font != e.font) {
                painter.setFont(ReportFont(e.font));
                font = &e.font;
            }
            const QStringList lines = e.text.split(QLatin1Char('\n'));
            const double step = e.lineHeight > 0 ? e.lineHeight : r.height();
            // A text lower than its box stands in the box's middle, as a single line did.
            const double top = r.top() + std::max(0.0, (r.height() - step * lines.size()) / 2);
            for (int i = 0; i < lines.size(); ++i)
                painter.drawText(QRectF(r.left(), top + i * step, r.width(), step),
                                 int(e.align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), lines[i]);
            break;
        }
        case PageElement::Kind::Line: {
            QPen pen(e.color);
            pen.setWidthF(std::max(pixel, double(e.lineWidth)));
            painter.setPen(pen);
            // Drawn from the rect's top-left to its bottom-right corner; a horizontal rule has a
            // height of 0.
            painter.drawLine(r.topLeft(), r.topLeft() + QPointF(r.width(), r.height()));
            break;
        }
        case PageElement::Kind::Box: {
            QPen pen(e.color);
            pen.setWidthF(std::max(pixel, double(e.lineWidth)));
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        }
        case PageElement::Kind::Image: {
            // The image keeps its aspect ratio and is anchored at the top left, not centred: a 200
            // by 100 image in a 1440-twip square fills 1440 by 720.
            const QSizeF fitted = QSizeF(e.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(r.topLeft(), fitted), e.image);
            break;
        }
        }
    }
    painter.restore();
}

QImage PageImage(const RenderedReport& report, int page, double dpi) {
    const double k = dpi / kTwipsPerInch;
    // At 96 dpi an 11906-twip page is 11906 × 96 / 1440 = 793.7, truncated to 793 pixels wide.
    QImage image(QSize(int(report.pageWidth * k), int(report.pageHeight * k)), QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    QPainter painter(&image);
    // A page number out of range yields a blank white sheet of the paper's size.
    if (page >= 0 && page < report.pages.size())
        PaintPage(painter, report.pages[page], dpi);
    return image;
}

bool WritePdfFile(const QString& path, const QString& title, const std::function<bool(QPdfWriter&)>& paint,
                  QString* error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool ok = false;
    {
        // The writer lives only in this block: its destruction completes the PDF in the buffer
        // before the buffer's bytes are read below.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quilla Closing"));
        writer.setResolution(600);
        ok = paint(writer);
    }
    if (!ok) {
        *error = QStringLiteral("Cannot make the PDF file %1.").arg(path);
        return false;
    }
    return data::WriteWholeFile(path, buffer.data(), error);
}

// A begin failure returns with *error already filled by begin.
bool PdfExporter::write(const RenderedReport& report, QString* error) {
    // The pages laid out whole go through the same writer as those handed on one by one.
    PdfPageWriter writer(path_);
    if (!writer.begin(report, error))
        return false;
    for (const RenderedPage& page : report.pages)
        writer.page(page);
    return writer.finish(error);
}

// Everything that exists only between begin and finish. Members are destroyed in reverse order, so
// the painter goes before the writer it draws on, and the writer before the file it writes to.
struct PdfPageWriter::Open {
    explicit Open(const QString& target) : replacement(target) {}
    data::FileReplacement replacement;
    QFile file;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
};

PdfPageWriter::PdfPageWriter(QString path) : path_(std::move(path)) {}

PdfPageWriter::~PdfPageWriter() {
    if (open_ && open_->painter.isActive())
        open_->painter.end();
}

bool PdfPageWriter::begin(const RenderedReport& paper, QString* error) {
    // Each begin replaces any earlier state with a fresh one.
    open_ = std::make_unique<Open>(path_);
    if (!open_->replacement.begin(error))
        return false;
    open_->file.setFileName(open_->replacement.temporaryPath());
    if (!open_->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("Cannot write %1: %2.").arg(path_, open_->file.errorString());
        return false;
    }
    open_->writer = std::make_unique<QPdfWriter>(&open_->file);
    open_->writer->setTitle(paper.title);
    open_->writer->setCreator(QStringLiteral("Quilla Closing"));
    open_->writer->setResolution(600);
    // No margins, so twip coordinates start at the paper's edge; Portrait because the size already
    // carries the width and height as given.
    open_->writer->setPageLayout(QPageLayout(pageSizeOf(paper), QPageLayout::Portrait, QMarginsF()));
    // Beginning the painter opens the first page, which is why page asks for newPage only from the
    // second on.
    if (!open_->painter.begin(open_->writer.get())) {
        *error = QStringLiteral("Cannot make the PDF file %1.").arg(path_);
        return false;
    }
    return true;
}

// Does nothing before begin or once a page could not be started; a refused newPage sets failed_,
// which makes finish report an error.
void PdfPageWriter::page(const RenderedPage& page) {
    if (!open_ || failed_)
        return;
    if (pages_ > 0 && !open_->writer->newPage())
        failed_ = true;
    PaintPage(open_->painter, page, open_->writer->resolution());
    ++pages_;
}

// Without begin it returns false and leaves *error untouched.
bool PdfPageWriter::finish(QString* error) {
    if (!open_)
        return false;
    const bool ended = open_->painter.end();
    // Ending the painter and then destroying the writer come before the flush so the file holds
    // the whole PDF when it is checked.
    open_->writer.reset(); // the PDF's last objects are written as the writer goes
    const bool written = open_->file.error() == QFileDevice::NoError && open_->file.flush();
    open_->file.close();
    if (failed_ || !ended || !written || open_->file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Cannot write %1: %2.")
                     .arg(path_, open_->file.errorString().isEmpty() ? QStringLiteral("the PDF could not be made")
                                                                      : open_->file.errorString());
        return false;
    }
    // Only now does the temporary file take the target's place; every earlier failure leaves the
    // target as it was.
    return open_->replacement.commit(error);
}

bool PrinterExporter::write(const RenderedReport& report, QString* error) {
    // Full-page mode with zero margins makes the painter's origin the paper's corner, matching the
    // twip coordinates.
    printer_.setFullPage(true);
    printer_.setPageLayout(QPageLayout(pageSizeOf(report), QPageLayout::Portrait, QMarginsF()));
    printer_.setDocName(report.title);
    QPainter painter;
    if (!painter.begin(&printer_)) {
        *error = QStringLiteral("Cannot print on %1.").arg(printer_.printerName());
        return false;
    }
    const bool ok = paintAll(painter, printer_, report, printer_.resolution());
    // The painter is ended on success and failure alike.
    painter.end();
    if (!ok)
        *error = QStringLiteral("Printing on %1 failed.").arg(printer_.printerName());
    return ok;
}

} // namespace quilla::platform::report
