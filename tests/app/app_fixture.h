#pragma once

// A workstation for the window tests: settings in a temporary folder, pointed at the
// run's test database, and the message boxes recorded instead of shown.

#include "app/login.h"
#include "platform/messages.h"
#include "platform/session.h"
#include "app/startup.h"
#include "data/password_hash.h"
#include "data/settings_files/settings_file.h"
#include "support/test_database.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace quilla::test {

struct Workstation {
    QTemporaryDir settingsDir;
    QTemporaryDir dataDir;
    platform::Session session;
    QList<platform::Messages::Shown> shown;
    bool answer = true; // the reply to questions

    explicit Workstation(const TestDatabase& t) {
        const data::DatabaseTarget& target = t.target();
        QString data = dataDir.path();
        if (target.kind == data::ServerKind::SQLite)
            data = QFileInfo(target.sqlitePath).absolutePath();
        app::PrepareWorkstation(session, settingsDir.path(), data, QStringLiteral("TILL-1"));
        const data::LocalSettings settings = session.settings();
        if (target.kind == data::ServerKind::PostgreSQL) {
            settings.writeServerKind(data::ServerKind::PostgreSQL);
            data::settings_file::writeLines(settings.path(QStringLiteral("VSS/DbLogin.mmc")), {target.user});
        }
        platform::Messages::setRecorder([this](const platform::Messages::Shown& s) {
            shown << s;
            return answer;
        });
    }
    ~Workstation() { platform::Messages::setRecorder({}); }

    // The login window's entries for the test database.
    app::LoginEntry entry(const TestDatabase& t, const QString& user, const QString& password) const {
        const data::DatabaseTarget& target = t.target();
        app::LoginEntry e;
        e.user = user;
        e.password = password;
        e.toggle = QStringLiteral("Client");
        if (target.kind == data::ServerKind::SQLite) {
            e.server = QStringLiteral("TILL-1");
            e.catalog = QFileInfo(target.sqlitePath).completeBaseName();
        } else {
            e.server = QStringLiteral("%1:%2").arg(target.host).arg(target.port);
            e.catalog = target.catalog;
        }
        return e;
    }

    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

// A user with a hashed password and rights rows for the given sections (all four flags).
inline void addUser(data::Database& db, int uid, const QString& name, const QString& password,
                    const QList<int>& sections) {
    exec(db, "INSERT INTO usr (UID, Name, Details, PW) VALUES (?, ?, 'test', ?)",
         {uid, name, data::HashPassword(password)});
    for (int s : sections)
        exec(db, "INSERT INTO UsrRight (UID, Sect, Edt, Dlt, Rpt, SV) VALUES (?, ?, 1, 1, 1, 1)", {uid, s});
}

} // namespace quilla::test
