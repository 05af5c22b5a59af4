#pragma once

#include "data/database.h"
#include "platform/window_host.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace quilla::platform {

// How long work off the window thread ended.
struct BackgroundResult {
    enum class Outcome { Done, Cancelled, Failed };
    Outcome outcome = Outcome::Done;
    QString reason; // the server's reason, when it failed
    bool done() const { return outcome == Outcome::Done; }
};

// Steps of the work as it goes, told from the work's own thread: (done, of steps), with
// a word the strip shows instead of its percentage ("page 12"). Returns false once the
// user has cancelled: work that a statement's interrupt does not reach (a long loop of
// its own) stops there.
class BackgroundSteps {
public:
    using Tell = std::function<bool(int done, int steps, const QString& note)>;
    explicit BackgroundSteps(Tell tell) : tell_(std::move(tell)) {}
    bool operator()(int done, int steps, const QString& note = {}) const { return tell_(done, steps, note); }

private:
    Tell tell_;
};

// Long database work off the window thread, so that the window keeps painting: `work`
// runs on a thread of its own with a connection of its own to db's database, while the
// main window's progress strip moves (at least four times a second, also while one
// statement runs long) and offers its Cancel (or Esc). A Cancel interrupts the statement
// running (SQLite's interrupt, PostgreSQL's cancel request): the work's transaction is
// rolled back and what it would have replaced stays. `startButtons` (those that would
// start the work again) are disabled until it has ended. `work` must not touch widgets.
BackgroundResult RunInBackground(WindowHost& host, const data::Database& db,
                                 const std::function<void(const data::Database& own, const BackgroundSteps& step)>& work,
                                 const QList<QWidget*>& startButtons = {});

// Whether the work was done; a failure is told in words ("<failed>:" and the server's
// reason), a Cancel silently (the user asked for it).
bool DoneOrTold(const BackgroundResult& r, const QString& failed, const QString& title);

} // namespace quilla::platform
