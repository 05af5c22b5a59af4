#pragma once

#include "platform/rights.h"
#include "platform/session.h"

#include <QString>

namespace quilla::app {

struct UserSaveResult {
    bool saved = false;
    int uid = 0;
    QString message; // when not saved
    QString title;
};

// "&Save" of the users tab. A new user gets its eight rights rows, all off; an existing
// user keeps its rights, and keeps its password when the box is left empty (passwords
// are never shown, so an empty box means "unchanged"). Passwords are stored hashed.
UserSaveResult SaveUser(const data::Database& db, const QString& uidText, const QString& name,
                        const QString& details, const QString& password);

// The rights tab: missing section rows are added, then the flags written in section order.
void SaveUserRights(const data::Database& db, int uid, const platform::RightsTable& rights);

struct AdminPasswordChange {
    bool changed = false;
    QString message;
    QString title;
};
// The "Administrator Login" tab's "Save".
AdminPasswordChange ChangeAdministratorPassword(const platform::Session& session, const QString& oldPassword,
                                                const QString& newPassword, const QString& confirm);

} // namespace quilla::app
