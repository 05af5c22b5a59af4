#pragma once

#include "data/database_target.h"
#include "data/demo/demo_data.h"

#include <QString>

#include <functional>
#include <optional>

namespace quilla::app {

// A workstation's first start on its embedded database: the database does not exist yet,
// and the user says what it is to hold.
enum class Business { Demo, Empty };

struct FirstStartAnswers {
    // The business to begin; nothing when the user cancels (nothing is created).
    std::function<std::optional<Business>()> choose;
    // An empty business's administrator password, asked there and then; nothing cancels.
    std::function<std::optional<QString>()> administratorPassword;
    // The demo business as it is filled (stage, 0..100), so that the wait is seen.
    std::function<void(const QString& stage, int percent)> progress;
};

enum class FirstStartOutcome { NotFirst, Demo, Empty, Cancelled };

// Whether target is an embedded database that does not exist yet. A server's database
// is made by its administrator, never here.
bool IsFirstStart(const data::DatabaseTarget& target);

// Asks and creates the database: the demo business (demo users, password "demo", filled
// with demo), or an empty business whose administrator password is the one given.
// A failure removes the half-made database (so that the next start asks again) and
// throws the database's error.
FirstStartOutcome RunFirstStart(const data::DatabaseTarget& target, const FirstStartAnswers& answers,
                                data::DemoOptions demo = {});

} // namespace quilla::app
