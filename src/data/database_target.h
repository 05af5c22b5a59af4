#pragma once

#include <QString>

namespace quilla::data {

enum class ServerKind { SQLite, PostgreSQL };

// Where MainConnection goes: the embedded file of one workstation, or the shared server.
struct DatabaseTarget {
    ServerKind kind = ServerKind::SQLite;

    // SQLite
    QString sqlitePath;

    // PostgreSQL. An empty host means the local server's socket, where "Server" mode
    // (the operating-system user, no password) is answered by peer authentication.
    QString host;
    int port = 0;
    QString user;
    QString catalog;
    // A libpq password file (pgpass format) for the "Client" mode login; the password
    // itself never travels through our own strings.
    QString passFile;

    // Parses "sqlite:PATH" or "postgresql://[USER@]HOST[:PORT]/CATALOG".
    // Returns false and fills *error when the text is neither.
    static bool parse(const QString& text, DatabaseTarget* target, QString* error);

    // What the user is told the connection is: never holds a secret.
    QString describe() const;
};

} // namespace quilla::data
