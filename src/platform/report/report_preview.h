#pragma once

#include "platform/report/report_engine.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace quilla::platform::report {

// The preview of a laid-out report: pages, zoom (or the page fitted to the window's
// width), "Print", "Save as PDF" and "Close". Keys: Home and End go to the first and last
// page, Esc closes the preview.
class ReportPreview : public QWidget {
    Q_OBJECT

public:
    explicit ReportPreview(RenderedReport report, QWidget* parent = nullptr);

    const RenderedReport& report() const { return report_; }
    int currentPage() const { return page_; }
    void showPage(int page);
    void print();
    bool saveAsPdf(const QString& path);

    QPushButton* First = nullptr;       // first page
    QPushButton* Previous = nullptr;    // page before
    QPushButton* Next = nullptr;        // page after
    QPushButton* Last = nullptr;        // last page
    QPushButton* PrintButton = nullptr; // to the chosen printer
    QPushButton* PdfButton = nullptr;   // saved as a PDF file
    QPushButton* CloseButton = nullptr; // closes the preview
    QComboBox* Zoom = nullptr;          // the page's scale, or "Fit Width"
    QLabel* PageLabel = nullptr;        // "page n of m"

    void closePreview();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    double dotsPerInch() const;

    RenderedReport report_;
    int page_ = 0;
    QScrollArea* scroll_ = nullptr;
    QLabel* image_ = nullptr;
};

} // namespace quilla::platform::report
