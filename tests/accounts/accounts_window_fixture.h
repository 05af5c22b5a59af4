#pragma once

// What the accounts window tests share: a database, a workstation recording its message
// boxes, a host with every right, and a window opened and made active.

#include "app_fixture.h"
#include "support/active_window.h"
#include "support/fake_host.h"

#include <QApplication>

#include <memory>

namespace quilla::test {

struct AccountsWindowFixture {
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<Workstation> w;
    std::unique_ptr<RecordingHost> host;

    void start() {
        t = std::make_unique<TestDatabase>();
        w = std::make_unique<Workstation>(*t);
        t->close();
        w->session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        host = std::make_unique<RecordingHost>();
        host->session_.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        host->session_.CurrentUser = "Clerk";
        for (auto& section : host->session_.Rights)
            section = {true, true, true, true};
    }
    void stop() {
        host.reset();
        w.reset();
        t.reset();
    }
    const data::Database& db() { return host->session_.db(); }

    template <typename Window> std::unique_ptr<Window> open() {
        auto win = std::make_unique<Window>(*host);
        test::ShowActive(*win);
        return win;
    }
};

} // namespace quilla::test
