#include "platform/busy_progress.h"

#include "platform/grid/flex_grid.h"
#include "platform/spreadsheet/flex_excel.h"

#include <QApplication>
#include <QProgressBar>

namespace quilla::platform {

BusyProgress::BusyProgress(WindowHost& host, int steps) : host_(host) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    host_.showProgress(true);
    (*this)(0, steps);
}

BusyProgress::~BusyProgress() {
    host_.showProgress(false);
    QApplication::restoreOverrideCursor();
}

void BusyProgress::operator()(int done, int steps) const {
    QProgressBar* bar = host_.progressBar();
    bar->setRange(0, std::max(1, steps));
    bar->setValue(std::min(done, bar->maximum()));
    bar->show();
    bar->repaint();
}

QString ExportGrid(WindowHost& host, const FlexGrid& grid, const QString& folder) {
    host.showProgress(true);
    const QString written = FlexExcel(grid, host.progressBar(), folder);
    // The export hides the bar it was given; the strip keeps its bar for the next job.
    host.progressBar()->show();
    host.showProgress(false);
    return written;
}

} // namespace quilla::platform
