/*
 * Turns a database text into a DatabaseTarget by its prefix, and turns a target back into the text
 * the user is shown. parse writes *target only on success and *error only on failure, so a caller
 * reads one or the other according to the returned flag.
 */
#include "data/database_target.h"

#include <QDir>
#include <QUrl>

namespace quilla::data {

bool DatabaseTarget::parse(const QString& text, DatabaseTarget* target, QString* error) {
    DatabaseTarget t;
    if (text.startsWith(QLatin1String("sqlite:"))) {
        // qstrlen("sqlite:") is 7, so "sqlite:data/q.db" keeps "data/q.db".
        const QString path = text.mid(int(qstrlen("sqlite:")));
        if (path.isEmpty()) {
            *error = QStringLiteral("The database \"%1\" names no file.").arg(text);
            return false;
        }
        if (path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("file:"))) {
            // ":memory:" and URI names would keep nothing, or open something else than a file.
            *error = QStringLiteral("The database \"%1\" names no file: an in-memory or URI database "
                                    "keeps nothing; give the path of the database file.")
                         .arg(text);
            return false;
        }
        t.kind = ServerKind::SQLite;
        // A relative path is resolved against the current directory and cleaned:
        // "sqlite:a/../q.db" run from /srv becomes /srv/q.db.
        t.sqlitePath = QDir::cleanPath(QDir::current().absoluteFilePath(path));
        *target = t;
        return true;
    }
    if (text.startsWith(QLatin1String("postgresql://")) ||
        text.startsWith(QLatin1String("postgres://"))) {
        const QUrl url(text, QUrl::StrictMode);
        const QString catalog = url.path().mid(1);
        if (!url.isValid() || catalog.isEmpty() || catalog.contains(QLatin1Char('/'))) {
            *error = QStringLiteral("The database \"%1\" is not of the form "
                                    "postgresql://USER@HOST/CATALOG.")
                         .arg(text);
            return false;
        }
        if (!url.password().isEmpty()) {
            *error = QStringLiteral("Passwords are not accepted in --database; the \"Client\" "
                                    "login password is a workstation setting.");
            return false;
        }
        t.kind = ServerKind::PostgreSQL;
        t.host = url.host();
        // port(0) yields 0 when the URL names no port, and describe() then shows no port.
        t.port = url.port(0);
        t.user = url.userName();
        t.catalog = catalog;
        *target = t;
        return true;
    }
    *error = QStringLiteral("The database \"%1\" is neither sqlite:PATH nor "
                            "postgresql://USER@HOST/CATALOG.")
                 .arg(text);
    return false;
}

QString DatabaseTarget::describe() const {
    if (kind == ServerKind::SQLite)
        return QStringLiteral("sqlite:%1").arg(sqlitePath);
    QString where = host.isEmpty() ? QStringLiteral("localhost") : host;
    if (port > 0)
        where += QStringLiteral(":%1").arg(port);
    const QString who = user.isEmpty() ? QString() : user + QLatin1Char('@');
    return QStringLiteral("postgresql://%1%2/%3").arg(who, where, catalog);
}

} // namespace quilla::data
