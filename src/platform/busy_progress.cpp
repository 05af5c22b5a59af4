#include "platform/busy_progress.h"

#include "platform/grid/flex_grid.h"
#include "platform/spreadsheet/flex_excel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>

#include <climits>

namespace quilla::platform {

// Holds back the user's input from everything but the Cancel while the work runs, and
// notes the Cancel's press.
class BusyProgress::Gate : public QObject {
public:
    explicit Gate(QAbstractButton* button) : button_(button) {
        connect(button_, &QAbstractButton::clicked, this, [this] { cancelled_ = true; });
        button_->setEnabled(true);
        button_->show();
        qApp->installEventFilter(this);
    }
    ~Gate() override {
        qApp->removeEventFilter(this);
        button_->hide();
    }
    bool cancelled() const { return cancelled_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (QApplication::activeModalWidget())
            return false; // a message box of the work's own: answered as usual
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                cancelled_ = true;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            // The window system's windows pass the event on to their widgets, where it is
            // judged.
            if (!watched->isWidgetType())
                return false;
            return watched != button_;
        case QEvent::Close:
            if (!event->spontaneous())
                return false;
            event->ignore(); // the window's close box: not while the work runs
            return true;
        default:
            return false;
        }
    }

private:
    QAbstractButton* button_;
    bool cancelled_ = false;
};

BusyProgress::BusyProgress(WindowHost& host, int steps, Cancel cancel) : host_(host) {
    // With a Cancel to press, the pointer stays a pointer.
    QApplication::setOverrideCursor(cancel == Cancel::Offered ? Qt::BusyCursor : Qt::WaitCursor);
    host_.showProgress(true);
    if (cancel == Cancel::Offered && host_.progressCancel())
        gate_ = std::make_unique<Gate>(host_.progressCancel());
    (*this)(0, steps);
}

BusyProgress::~BusyProgress() {
    gate_.reset();
    host_.progressBar()->resetFormat();
    host_.showProgress(false);
    QApplication::restoreOverrideCursor();
}

void BusyProgress::operator()(int done, int steps, const QString& note) const {
    QProgressBar* bar = host_.progressBar();
    if (note.isEmpty())
        bar->resetFormat();
    else
        bar->setFormat(QString(note).replace(QLatin1Char('%'), QLatin1String("%%")));
    bar->setRange(0, std::max(1, steps));
    bar->setValue(std::min(done, bar->maximum()));
    bar->show();
    bar->repaint();
    if (gate_)
        QCoreApplication::processEvents();
}

bool BusyProgress::cancelled() const { return gate_ && gate_->cancelled(); }

QString ExportGrid(WindowHost& host, const FlexGrid& grid, const QString& folder, const QString& document) {
    QString path, failure;
    {
        // The strip and its Cancel go before the user is told: a Cancel beside the
        // message that the workbook is written would offer what can no longer be done.
        BusyProgress work(host, 1, BusyProgress::Cancel::Offered);
        path = WriteGridWorkbook(
            grid,
            [&work](qint64 done, qint64 total) {
                // A total the server would not tell: the bar shows the rows written against
                // twice as many, and never reaches its end.
                const qint64 of = total >= 0 ? total : 2 * done + 1;
                const double scale = of > INT_MAX ? double(INT_MAX) / double(of) : 1.0;
                work(int(double(done) * scale), int(double(of) * scale));
                return !work.cancelled();
            },
            folder, &failure, document);
    }
    TellExport(path, failure);
    return path;
}

} // namespace quilla::platform
