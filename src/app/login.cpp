/*
 * Handles signing in. Login opens the database named by the entry, then checks the user and
 * password. On success it records the user and rights in the session, fills in missing rows and
 * values, and writes the entry back to the local settings. ConnectForAdministrator only opens the
 * connection. SeedAdministratorPassword and CheckAdministratorPassword keep the administrator
 * password in Valu2 of Info row 17. A password stored as Base64 of UTF-16 text is replaced by a
 * hash the first time it matches. The same replacement happens to a plain-text user password.
 */
#include "app/login.h"

#include "data/lookups.h"
#include "data/password_hash.h"
#include "data/schema.h"
#include "data/settings_files/settings_file.h"

namespace quilla::app {

namespace {

// Opens the connection the entry names; fills result and returns false on failure.
bool connect(platform::Session& s, const LoginEntry& e, LoginResult* result) {
    // The server is written to the settings before the attempt, so it is kept even if connecting
    // fails. MainConnection is reset first, so a failure leaves the session with no connection.
    s.CatalogName = e.catalog.trimmed();
    const data::LocalSettings settings = s.settings();
    settings.writeDataServer(e.server);
    s.ServerMode = e.toggle == QLatin1String("Server");
    s.MainConnection.reset();
    data::DatabaseTarget target;
    try {
        // A DatabaseOverride in the session takes precedence over the target built from the
        // settings.
        target = s.DatabaseOverride ? *s.DatabaseOverride
                                    : data::DatabaseFor(settings, e.server, s.CatalogName, s.ServerMode,
                                                        s.ComputerName, s.DataFolder);
    } catch (const data::DatabaseError& err) {
        *result = {LoginOutcome::NotConnected, err.message(), QStringLiteral("Database")};
        return false;
    }
    try {
        // MustExist means only an existing database is opened. The error detail is replaced by a
        // fixed message.
        s.MainConnection = data::Database::open(target, data::Database::OpenMode::MustExist);
    } catch (const data::DatabaseError& err) {
        *result = {LoginOutcome::NotConnected, QStringLiteral("Data Server is not connected."),
                   QStringLiteral("Connection")};
        Q_UNUSED(err);
        return false;
    }
    // Exceptions from EnsureSchema are not caught here and propagate to the caller's try block.
    data::EnsureSchema(*s.MainConnection);
    return true;
}

// The user whose name matches, whatever its letters' case ("admin" is "Admin"), and whose
// password is the one typed; *userName is the name as the users window keeps it. A
// password kept in plain text by an older program still logs in once and is replaced
// by its hash.
int authenticate(const data::Database& db, const QString& name, const QString& password, QString* userName) {
    // The name match ignores case, and ORDER BY UID means rows with the same name are tried lowest
    // UID first. The first row whose password matches wins. *userName holds the last row examined,
    // which Login only uses on success.
    QSqlQuery q = db.run(QStringLiteral("SELECT UID, PW, Name FROM usr WHERE lower(Name) = lower(?) ORDER BY UID"), {name});
    while (q.next()) {
        const int uid = q.value(0).toInt();
        const QString stored = q.value(1).toString();
        *userName = q.value(2).toString();
        if (data::IsPasswordHash(stored)) {
            if (data::VerifyPassword(password, stored))
                return uid;
        } else if (stored == password) {
            db.run(QStringLiteral("UPDATE usr SET PW = ? WHERE UID = ?"),
                   {data::HashPassword(password), uid});
            return uid;
        }
    }
    // Returns -1 when no row exists or none matches.
    return -1;
}

} // namespace

LoginResult Login(platform::Session& s, const LoginEntry& e) {
    LoginResult result;
    try {
        if (!connect(s, e, &result))
            return result;
        const data::Database& db = *s.MainConnection;
        QString userName;
        // The user name is trimmed but the password is passed as typed.
        const int uid = authenticate(db, e.user.trimmed(), e.password, &userName);
        if (uid < 0) {
            s.CurrentUser.clear();
            return {LoginOutcome::WrongUser,
                    QStringLiteral("User name or Password is incorrect. Can not login."),
                    QStringLiteral("Login")};
        }
        s.CurrentUser = userName;
        s.CurrentUserId = uid;
        s.Rights = platform::UserRights(db, uid);

        // Fills a NULL Retail with TP.
        db.run(QStringLiteral("UPDATE Stock SET Retail = TP WHERE Retail IS NULL"));
        // Adds row 18 with the default signature path only when it is missing.
        if (data::CountRows(db, QStringLiteral("Info"), QStringLiteral("Nbr = ?"), {18}) == 0)
            db.run(QStringLiteral("INSERT INTO Info (Nbr, Des, Valu) VALUES (18, 'Signature Address', ?)"),
                   {QStringLiteral("Mono/Sig1.jpg")});

        // The entry is written to the settings only after the user has been authenticated.
        const data::LocalSettings settings = s.settings();
        settings.writeConnectionToggle(e.toggle);
        settings.writeCatalog(e.catalog);
        settings.ensureCurrencyFile();

        platform::LoadBusinessHeading(db, s);
        settings.writeLastUser(e.user);
        // The result is not used here. The call ensures row 17 holds a password.
        SeedAdministratorPassword(s);
        s.AdminName = QStringLiteral("Administrator");
        return {LoginOutcome::LoggedIn, {}, {}};
    } catch (const data::DatabaseError& err) {
        s.CurrentUser.clear();
        return {LoginOutcome::Failed, err.message(), QStringLiteral("Error")};
    } catch (const data::SettingsFileError& err) {
        s.CurrentUser.clear();
        return {LoginOutcome::Failed, err.message(), QStringLiteral("Error")};
    }
}

// Only opens the connection and does not authenticate or change the session's user. Every failure
// is retitled "Login Error".
LoginResult ConnectForAdministrator(platform::Session& s, const LoginEntry& e) {
    LoginResult result;
    try {
        if (!connect(s, e, &result))
            return {result.outcome, result.message, QStringLiteral("Login Error")};
        return {LoginOutcome::LoggedIn, {}, {}};
    } catch (const data::DatabaseError& err) {
        return {LoginOutcome::Failed, err.message(), QStringLiteral("Login Error")};
    } catch (const data::SettingsFileError& err) {
        return {LoginOutcome::Failed, err.message(), QStringLiteral("Login Error")};
    }
}

// Creates row 17 when it is missing. An existing non-empty Valu2 is returned unchanged. Otherwise
// the default hash from the settings is stored, and the WHERE clause leaves any value written
// meanwhile in place.
QString SeedAdministratorPassword(const platform::Session& s) {
    const data::Database& db = *s.MainConnection;
    // A database without row 17 would otherwise leave the administrator pages open to
    // an empty password.
    if (data::CountRows(db, QStringLiteral("Info"), QStringLiteral("Nbr = ?"), {17}) == 0)
        db.run(QStringLiteral("INSERT INTO Info (Nbr, Des) VALUES (17, 'Administrator')"));
    const QVariant stored = data::ScalarLookup(db, QStringLiteral("Info"), QStringLiteral("Valu2"),
                                               QStringLiteral("Nbr = ?"), {17});
    if (!stored.isNull() && !stored.toString().isEmpty())
        return stored.toString();
    const QString hash = s.settings().defaultAdminPasswordHash();
    db.run(QStringLiteral("UPDATE Info SET Valu2 = ? WHERE Nbr = 17 AND (Valu2 IS NULL OR Valu2 = '')"),
           {hash});
    return hash;
}

// A hashed password is verified directly. Any other stored value is decoded and compared with the
// trimmed typed password, both sides trimmed. On a match the value is replaced by its hash.
bool CheckAdministratorPassword(const platform::Session& s, const QString& typed) {
    const QString stored = SeedAdministratorPassword(s);
    const QString password = typed.trimmed();
    if (data::IsPasswordHash(stored))
        return data::VerifyPassword(password, stored);
    if (DecodeBase64(stored).trimmed() != password)
        return false;
    s.MainConnection->run(QStringLiteral("UPDATE Info SET Valu2 = ? WHERE Nbr = 17"),
                          {data::HashPassword(password)});
    return true;
}

// Each character becomes two bytes, low byte first, before Base64 encoding. For example, "A"
// (0x41) gives the bytes 41 00 and the text "QQA=".
QString EncodeBase64(const QString& text) {
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return QString::fromLatin1(bytes.toBase64());
}

QString DecodeBase64(const QString& coded) {
    const QByteArray bytes = QByteArray::fromBase64(coded.toLatin1());
    QString text;
    // Bytes are read in pairs, low byte first. A trailing odd byte is dropped because i + 1 must
    // be within range.
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(ushort(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8))));
    return text;
}

} // namespace quilla::app
