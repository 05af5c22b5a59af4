#pragma once

#include "platform/session.h"

#include <QString>

namespace quilla::app {

// What the login window holds when the user presses "Login".
struct LoginEntry {
    QString server;   // Text1, as typed
    QString user;     // Text2
    QString password; // Text3, exactly as typed
    QString catalog;  // Text4
    QString toggle;   // Label4: "Server" or anything else
};

enum class LoginOutcome { LoggedIn, WrongUser, NotConnected, Failed };

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::Failed;
    QString message; // what the user is told when the login did not succeed
    QString title;
};

// The login: opens MainConnection (bringing its schema up to date), checks the user,
// loads the rights and the business heading, seeds what a new database lacks and
// writes the entries back to the workstation's files. On failure the session is left
// without a user.
LoginResult Login(platform::Session& session, const LoginEntry& entry);

// Opens MainConnection for the administrator entry (users window without a login).
LoginResult ConnectForAdministrator(platform::Session& session, const LoginEntry& entry);

// The administrator password as stored in Info row 17 (a hash), seeded from the
// workstation's default when the database has none.
QString SeedAdministratorPassword(const platform::Session& session);
// Checks a typed administrator password (trimmed) against Info row 17; an old
// Base64-coded value that matches is replaced by its hash.
bool CheckAdministratorPassword(const platform::Session& session, const QString& typed);

// The old coding of the administrator password: UTF-16LE bytes in Base64.
QString EncodeBase64(const QString& text);
QString DecodeBase64(const QString& coded);

} // namespace quilla::app
