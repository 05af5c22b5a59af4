/*
 * A main window that takes ownership of the database it is given, titles itself with the version,
 * and shows an MDI area in its centre and the database target's description in the status bar.
 */
#include "app/startup_window.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

namespace quilla::app {

StartupWindow::StartupWindow(std::unique_ptr<data::Database> db, QWidget* parent)
    : QMainWindow(parent), db_(std::move(db)) {
    setWindowTitle(QStringLiteral("Tovan Quilla Retailer (V : %1.%2)")
                       .arg(QUILLA_VERSION_MAJOR)
                       .arg(QUILLA_VERSION_MINOR));
    area_ = new QMdiArea(this);
    setCentralWidget(area_);
    statusBar()->addWidget(new QLabel(db_->target().describe(), this));
    resize(1024, 700);
}

} // namespace quilla::app
