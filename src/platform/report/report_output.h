#pragma once

#include "platform/report/report_engine.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPdfWriter;
class QPrinter;

namespace quilla::platform::report {

// The one paint routine: a laid-out page onto any painter whose device has the given
// resolution (dots per inch). Preview, printer and PDF all draw through it.
void PaintPage(QPainter& painter, const RenderedPage& page, double dpi);

// A page as a picture at the given resolution (the preview's zoom).
QImage PageImage(const RenderedReport& report, int page, double dpi);

// A PDF drawn by paint (which sets the pages and draws them; false when it could not) at
// 600 dots per inch, made in memory and written whole: a full disk must not leave half a
// PDF behind, and QPdfWriter says nothing of a failed write of its own.
bool WritePdfFile(const QString& path, const QString& title, const std::function<bool(QPdfWriter&)>& paint,
                  QString* error);

// Every output of a laid-out report goes through one small interface.
class ReportExporter {
public:
    virtual ~ReportExporter() = default;
    // Writes the report; returns false and fills *error when it could not.
    virtual bool write(const RenderedReport& report, QString* error) = 0;
};

class PdfExporter : public ReportExporter {
public:
    explicit PdfExporter(QString path) : path_(std::move(path)) {}
    bool write(const RenderedReport& report, QString* error) override;

private:
    QString path_;
};

// A PDF written page by page as a layout hands the pages on (LayOutPages): only the page
// being drawn is held. It goes to a temporary file put in place of the target when whole,
// so a failure leaves no half PDF behind.
class PdfPageWriter {
public:
    explicit PdfPageWriter(QString path);
    ~PdfPageWriter();
    PdfPageWriter(const PdfPageWriter&) = delete;
    PdfPageWriter& operator=(const PdfPageWriter&) = delete;
    // The report's title and paper (its pages are not read); false and *error when the
    // file cannot be made.
    bool begin(const RenderedReport& paper, QString* error);
    void page(const RenderedPage& page);
    bool finish(QString* error);

private:
    struct Open;
    QString path_;
    std::unique_ptr<Open> open_;
    bool failed_ = false;
    int pages_ = 0;
};

class PrinterExporter : public ReportExporter {
public:
    explicit PrinterExporter(QPrinter& printer) : printer_(printer) {}
    bool write(const RenderedReport& report, QString* error) override;

private:
    QPrinter& printer_;
};

} // namespace quilla::platform::report
