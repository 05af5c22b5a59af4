/*
 * Creates the embedded database on a workstation's first start, after asking through
 * FirstStartAnswers which business it should hold. RunFirstStart asks for the business, and for an
 * empty business also the password, before any database is opened, so a cancel creates nothing. It
 * then creates the schema and either fills in demo data or writes the administrator row. Any
 * exception after that point removes the database file and its companion files, then is thrown
 * again.
 */
#include "app/first_start.h"

#include "data/database.h"
#include "data/password_hash.h"
#include "data/schema.h"

#include <QFile>
#include <QFileInfo>

namespace quilla::app {

bool IsFirstStart(const data::DatabaseTarget& target) {
    // Only an SQLite target with a path whose file is missing counts; a server target or an empty
    // path never does.
    return target.kind == data::ServerKind::SQLite && !target.sqlitePath.isEmpty() && !QFileInfo::exists(target.sqlitePath);
}

namespace {

// The administrator row the login's administrator pages check.
void setAdministratorPassword(const data::Database& db, const QString& password) {
    db.transaction([&] {
        // Row 17 is created with its description if it is missing, so the UPDATE below always
        // finds it.
        if (db.value(QStringLiteral("SELECT count(*) FROM Info WHERE Nbr = 17")).toInt() == 0)
            db.run(QStringLiteral("INSERT INTO Info (Nbr, Des) VALUES (17, 'Administrator')"));
        // Compared trimmed, as the administrator password always is.
        db.run(QStringLiteral("UPDATE Info SET Valu2 = ? WHERE Nbr = 17"), {data::HashPassword(password.trimmed())});
    });
}

// The half-made database goes, with SQLite's companions, so that the next start asks again.
void removeDatabase(const data::DatabaseTarget& target) {
    // The empty suffix removes the database file itself; the others are SQLite's write-ahead log,
    // shared-memory and rollback journal files.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(target.sqlitePath + QLatin1String(suffix));
}

} // namespace

FirstStartOutcome RunFirstStart(const data::DatabaseTarget& target, const FirstStartAnswers& answers,
                                data::DemoOptions demo) {
    if (!IsFirstStart(target))
        return FirstStartOutcome::NotFirst;
    const std::optional<Business> business = answers.choose();
    if (!business)
        return FirstStartOutcome::Cancelled;
    std::optional<QString> password;
    // The password is asked only for an empty business; a demo business leaves it unset and never
    // reads it.
    if (*business == Business::Empty) {
        password = answers.administratorPassword();
        if (!password)
            return FirstStartOutcome::Cancelled;
    }
    try {
        auto db = data::Database::open(target, data::Database::OpenMode::CreateIfMissing);
        data::EnsureSchema(*db);
        if (*business == Business::Demo) {
            // The caller's progress callback is placed into the demo options so that the demo fill
            // reports through it.
            demo.progress = answers.progress;
            data::GenerateDemoData(*db, demo);
            return FirstStartOutcome::Demo;
        }
        setAdministratorPassword(*db, *password);
        return FirstStartOutcome::Empty;
    } catch (...) {
        // catch (...) catches any exception type, not only database errors, and throw; passes on
        // the same exception after the files are removed.
        removeDatabase(target);
        throw;
    }
}

} // namespace quilla::app
