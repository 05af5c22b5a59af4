/*
 * Saves users and their rights for each section, and changes the administrator password, using the
 * usr, UsrRight and Info tables. SaveUser and SaveUserRights each do their writes inside one
 * database transaction. Both leave a user with UsrRight rows for sections 1 to 8. A failed check
 * returns a message and a title for the caller to show; nothing here catches database errors.
 */
#include "app/admin_logic.h"

#include "app/login.h"
#include "data/lookups.h"
#include "data/password_hash.h"

namespace quilla::app {

UserSaveResult SaveUser(const data::Database& db, const QString& uidText, const QString& name,
                        const QString& details, const QString& password) {
    // The name is checked before any transaction starts, so an empty name writes nothing and the
    // returned uid stays 0.
    if (name.trimmed().isEmpty())
        return {false, 0, QStringLiteral("Enter User Name Please"), QStringLiteral("Name")};
    UserSaveResult r;
    db.transaction([&] {
        // toInt gives 0 for text that is not a number, so "abc" or "-3" gets a fresh number from
        // usr.UID, just as an empty box does.
        int uid = uidText.trimmed().toInt();
        if (uidText.trimmed().isEmpty() || uid <= 0)
            uid = data::NextNumber(db, QStringLiteral("usr"), QStringLiteral("UID"));
        // Empty details are stored as "ABC", and the form shows the same default after a save.
        const QString detailText = details.trimmed().isEmpty() ? QStringLiteral("ABC") : details.trimmed();
        // Whether the user exists is decided by the row, not by whether a UID was typed, so a
        // typed UID with no row yet is inserted under that number.
        const bool exists = data::CountRows(db, QStringLiteral("usr"), QStringLiteral("UID = ?"), {uid}) > 0;
        if (exists) {
            db.run(QStringLiteral("UPDATE usr SET Name = ?, Details = ? WHERE UID = ?"),
                   {name.trimmed(), detailText, uid});
            // On update, an empty password leaves PW as it is; on insert, the password is hashed
            // whatever it holds.
            if (!password.isEmpty())
                db.run(QStringLiteral("UPDATE usr SET PW = ? WHERE UID = ?"), {data::HashPassword(password), uid});
        } else {
            db.run(QStringLiteral("INSERT INTO usr (UID, Name, Details, PW) VALUES (?, ?, ?, ?)"),
                   {uid, name.trimmed(), detailText, data::HashPassword(password)});
            // Sections 1 to 8 match the eight entries of the rights table, and every flag starts
            // at 0.
            for (int sect = 1; sect <= 8; ++sect)
                db.run(QStringLiteral("INSERT INTO UsrRight (UID, Sect, Edt, Dlt, Rpt, SV) VALUES (?, ?, 0, 0, 0, 0)"),
                       {uid, sect});
        }
        // r is set only inside the transaction; if the transaction throws, the exception leaves
        // before r is returned.
        r = {true, uid, {}, {}};
    });
    return r;
}

void SaveUserRights(const data::Database& db, int uid, const platform::RightsTable& rights) {
    db.transaction([&] {
        // The first pass adds any missing rows so that each UPDATE below has a row to change.
        for (int sect = 1; sect <= 8; ++sect)
            if (data::CountRows(db, QStringLiteral("UsrRight"), QStringLiteral("UID = ? AND Sect = ?"),
                                {uid, sect}) == 0)
                db.run(QStringLiteral("INSERT INTO UsrRight (UID, Sect, Edt, Dlt, Rpt, SV) VALUES (?, ?, 0, 0, 0, 0)"),
                       {uid, sect});
        for (int sect = 1; sect <= 8; ++sect) {
            // RightsTable is indexed from 0 while sections are numbered from 1, so section 3 reads
            // rights[2].
            const platform::SectionRights& s = rights[size_t(sect - 1)];
            db.run(QStringLiteral("UPDATE UsrRight SET SV = ?, Dlt = ?, Rpt = ?, Edt = ? WHERE UID = ? AND Sect = ?"),
                   {int(s.Save), int(s.Delete), int(s.Report), int(s.Edit), uid, sect});
        }
    });
}

AdminPasswordChange ChangeAdministratorPassword(const platform::Session& session, const QString& oldPassword,
                                                const QString& newPassword, const QString& confirm) {
    // The old password is checked first, so a wrong old password is reported even when the new
    // password and its confirmation also differ.
    if (!CheckAdministratorPassword(session, oldPassword))
        return {false, QStringLiteral("Administrator Password in incorrect. Re-try please."),
                QStringLiteral("Password")};
    if (confirm != newPassword)
        return {false, QStringLiteral("Confirm password does not match. Retry it please"),
                QStringLiteral("Password")};
    // Stored as typed but compared trimmed, as the administrator password always was.
    session.db().run(QStringLiteral("UPDATE Info SET Valu2 = ? WHERE Nbr = 17"),
                     {data::HashPassword(newPassword.trimmed())});
    return {true, QStringLiteral("Login Changed"), QStringLiteral("Login")};
}

} // namespace quilla::app
