#include "platform/background_work.h"

#include "platform/busy_progress.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QThread>
#include <QWidget>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace quilla::platform {

namespace {

// What the window thread and the work share.
struct Shared {
    std::mutex lock;
    std::function<void()> interrupt; // set while the work's connection is open
    std::atomic<int> done{0}, steps{0};
    QString note; // under lock
    std::atomic<bool> cancelled{false}, finished{false};
    BackgroundResult result;
};

// Stops the statement running on a connection, from another thread: both calls are made
// for that.
std::function<void()> interrupterOf(const data::Database& db) {
    const QVariant handle = db.handle().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3* raw = *static_cast<sqlite3* const*>(handle.data());
        return [raw] { sqlite3_interrupt(raw); };
    }
    if (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0) {
        PGconn* conn = *static_cast<PGconn* const*>(handle.data());
        std::shared_ptr<PGcancel> cancel(PQgetCancel(conn), PQfreeCancel);
        return [cancel] {
            char why[256];
            if (cancel)
                PQcancel(cancel.get(), why, int(sizeof why)); // a failed request: the work runs on
        };
    }
    return {};
}

QString noteOf(Shared& shared) {
    const std::lock_guard<std::mutex> hold(shared.lock);
    return shared.note;
}

} // namespace

BackgroundResult RunInBackground(WindowHost& host, const data::Database& db,
                                 const std::function<void(const data::Database& own, const BackgroundSteps& step)>& work,
                                 const QList<QWidget*>& startButtons) {
    auto shared = std::make_shared<Shared>();
    const data::DatabaseTarget target = db.target();
    std::thread worker([shared, target, &work] {
        BackgroundResult result;
        try {
            // Opened, used and closed on this thread: a connection belongs to its thread.
            const std::unique_ptr<data::Database> own = data::Database::open(target, data::Database::OpenMode::Another);
            {
                const std::lock_guard<std::mutex> hold(shared->lock);
                shared->interrupt = interrupterOf(*own);
            }
            const auto forget = qScopeGuard([&shared] { // before the connection goes
                const std::lock_guard<std::mutex> hold(shared->lock);
                shared->interrupt = nullptr;
            });
            if (!shared->cancelled)
                work(*own, BackgroundSteps([shared](int done, int steps, const QString& note) {
                    {
                        const std::lock_guard<std::mutex> hold(shared->lock);
                        shared->note = note;
                    }
                    shared->steps = steps;
                    shared->done = done;
                    return !shared->cancelled;
                }));
        } catch (const data::DatabaseError& e) {
            result = {BackgroundResult::Outcome::Failed, e.reason()};
        } catch (const std::exception& e) {
            result = {BackgroundResult::Outcome::Failed, QString::fromLocal8Bit(e.what())};
        }
        if (shared->cancelled)
            result = {BackgroundResult::Outcome::Cancelled, QString()};
        shared->result = result;
        shared->finished = true;
    });

    QList<QPointer<QWidget>> disabled;
    for (QWidget* b : startButtons)
        if (b && b->isEnabled()) {
            b->setEnabled(false);
            disabled << b;
        }
    {
        // The strip: the steps done, and a pulse within the step so that it moves while
        // one statement runs long.
        constexpr int kPulse = 8;
        BusyProgress strip(host, 1, BusyProgress::Cancel::Offered);
        QElapsedTimer sinceMove;
        sinceMove.start();
        int pulse = 0;
        while (!shared->finished) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(15);
            if (strip.cancelled() && !shared->cancelled)
                shared->cancelled = true;
            if (shared->cancelled) {
                // Asked again until the work ends: a statement started after the first
                // request is stopped too.
                const std::lock_guard<std::mutex> hold(shared->lock);
                if (shared->interrupt)
                    shared->interrupt();
            }
            if (sinceMove.elapsed() >= 250) {
                sinceMove.restart();
                pulse = (pulse + 1) % kPulse;
                const int steps = std::max(1, shared->steps.load());
                const int done = std::min(shared->done.load(), steps);
                strip(done * kPulse + (done < steps ? pulse : 0), steps * kPulse, noteOf(*shared));
            }
        }
        strip(shared->done, std::max(1, shared->steps.load()), noteOf(*shared)); // where the work ended
    }
    worker.join();
    for (const QPointer<QWidget>& b : disabled)
        if (b)
            b->setEnabled(true);
    return shared->result;
}

bool DoneOrTold(const BackgroundResult& r, const QString& failed, const QString& title) {
    if (r.outcome == BackgroundResult::Outcome::Failed)
        Messages::error(failed + QStringLiteral(":\n") + r.reason, title);
    return r.done();
}

} // namespace quilla::platform
