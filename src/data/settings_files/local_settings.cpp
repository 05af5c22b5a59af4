/*
 * Reads and writes a workstation's small settings files, each at a fixed path under a root folder,
 * with one value per line in a fixed order. Readers fall back to defaults when a file or line is
 * missing or blank, and the ensure methods create files with defaults but never overwrite them.
 * Saving writes the print, general, misc and software files together. The start-up repair runs the
 * whole chain: it reads OpGen.mmc, keeps a copy if another program shortened it, empties it and
 * saves everything back. The free functions turn the settings into a DatabaseTarget after checking
 * that the catalog is a plain file name.
 */
#include "data/settings_files/local_settings.h"

#include "data/database.h"
#include "data/password_hash.h"
#include "data/settings_files/settings_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace quilla::data {

namespace sf = settings_file;

namespace {

// Paths relative to the root, joined by path(). Both folders are created by ensureLoginFiles.
const QString kPnt = QStringLiteral("VSL/Pnt.sys");
const QString kServer = QStringLiteral("VSL/DServrCLS.sys");
const QString kUser = QStringLiteral("VSS/RTUser.mmc");
const QString kCatalog = QStringLiteral("VSS/dbnAME.mmc");
const QString kToggle = QStringLiteral("VSS/PP.mmc");
const QString kCurrency = QStringLiteral("VSS/CRNCY.sys");
const QString kPrint = QStringLiteral("VSS/PrtSet.mmc");
const QString kGeneral = QStringLiteral("VSS/OpGen.mmc");
const QString kMisc = QStringLiteral("VSS/OpMisc.mmc");
const QString kSoftware = QStringLiteral("VSS/Softwr.mmc");
const QString kDbServer = QStringLiteral("VSS/DbServer.mmc");
const QString kDbLogin = QStringLiteral("VSS/DbLogin.mmc");
const QString kDbPass = QStringLiteral("VSS/DbLogin.pgpass");
const QString kAdm = QStringLiteral("VSS/ADM.mmc");
const QString kAdmin = QStringLiteral("VSS/ApadmRt.sys");
// The defaults the workstations were set up with; kept only as hashes in the files.
const QString kDefaultUserPassword = QStringLiteral("1234");
// Hashed into ApadmRt.sys when that file is created, and used again when the file's second line is
// empty.
const QString kDefaultAdminPassword = QStringLiteral("admin");

// Used by ensureLoginFiles to seed dbnAME.mmc, and by catalog() when that file is missing or
// blank.
const QString kDefaultCatalog = QStringLiteral("QuillaRetailer");
// The fixed "Client" login the workstations have always used; both are settings now.
const QString kDefaultClientUser = QStringLiteral("sa");
// Goes only into the passfile line that ensureDatabaseFiles writes once.
const QString kDefaultClientPassword = QStringLiteral("brisk");

// General options are written as Y/N. readGeneralOptions counts only an exact "Y" as on.
QString yn(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }
// Print flags are written as 1/0 and read back through sf::lineFlag.
QString bit(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Seven lines in the order readPrintSettings reads them. For example, a thermal printer on USB
// writes "T" and "U", and any kind other than D or L reads back as thermal.
QStringList printLines(const PrintSettings& p) {
    const QString kind = p.PrinterKind == InvoicePrinter::DotMatrix ? QStringLiteral("D")
                         : p.PrinterKind == InvoicePrinter::Laser   ? QStringLiteral("L")
                                                                 : QStringLiteral("T");
    const QString port = p.PrinterPort == DotMatrixPort::LPT1   ? QStringLiteral("L1")
                         : p.PrinterPort == DotMatrixPort::LPT3 ? QStringLiteral("L3")
                                                              : QStringLiteral("U");
    return {kind, port, bit(p.RemotePrinting), QString::number(p.InvoiceStyle), bit(p.BoldFonts),
            QString::number(p.BlankLinesAfterInvoice), bit(p.PrintDirect)};
}

// Fourteen lines whose order must match the index handling in readGeneralOptions.
QStringList generalLines(const GeneralOptions& g) {
    return {yn(g.Check2),  yn(g.Check3),  yn(g.Check4),  yn(g.Check5),
            yn(g.Check6),  yn(g.Check7),  yn(g.Check8),  QString::number(g.EndNote),
            QString::number(g.CashRecovery), yn(g.Check10), yn(g.Check11),
            QString::number(g.Text1), yn(g.Check12), yn(g.Check13)};
}

// Writes a file that holds one private line, readable by its owner alone.
void writePrivate(const QString& path, const QStringList& lines) {
    sf::writeLines(path, lines);
    // Leaves read and write for the owner only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

// Adds the trailing slash so path() can join by plain concatenation. For example, root "/x" and
// "VSS/PP.mmc" give "/x/VSS/PP.mmc".
LocalSettings::LocalSettings(QString root) : root_(std::move(root)) {
    if (!root_.endsWith(QLatin1Char('/')))
        root_ += QLatin1Char('/');
}

QString LocalSettings::path(const QString& relative) const { return root_ + relative; }

// Creates the folders first, because the files are written inside them. A failed mkpath throws
// SettingsFileError with the reason. The computer name seeds both the sale point and the data
// server.
void LocalSettings::ensureLoginFiles(const QString& computerName) const {
    for (const char* folder : {"VSL", "VSS"})
        if (!QDir().mkpath(path(QLatin1String(folder))))
            throw SettingsFileError(
                QStringLiteral("Cannot create the settings folder %1: %2.")
                    .arg(path(QLatin1String(folder)), sf::whyNotCreated(path(QLatin1String(folder)))));
    sf::createIfMissing(path(kPnt), {computerName});
    sf::createIfMissing(path(kServer), {computerName});
    sf::createIfMissing(path(kUser), {QStringLiteral("Admin")});
    sf::createIfMissing(path(kCatalog), {kDefaultCatalog});
    sf::createIfMissing(path(kToggle), {QStringLiteral("PP")});
}

QString LocalSettings::salePointName() const { return sf::firstLine(path(kPnt)); }

// A missing file, or a line that is blank after trimming, falls back to computerName. Otherwise
// the line is returned untrimmed.
QString LocalSettings::dataServer(const QString& computerName) const {
    const QString server = sf::exists(path(kServer)) ? sf::firstLine(path(kServer)) : QString();
    return server.trimmed().isEmpty() ? computerName : server;
}

QString LocalSettings::lastUser() const { return sf::firstLine(path(kUser)); }

QString LocalSettings::catalog() const {
    const QString c = sf::exists(path(kCatalog)) ? sf::firstLine(path(kCatalog)).trimmed() : QString();
    return c.isEmpty() ? kDefaultCatalog : c;
}

// With no file the toggle is "PP", which serverMode does not count as "Server", so the workstation
// is in client mode.
QString LocalSettings::connectionToggle() const {
    return sf::exists(path(kToggle)) ? sf::firstLine(path(kToggle)) : QStringLiteral("PP");
}

void LocalSettings::writeDataServer(const QString& server) const { sf::writeLines(path(kServer), {server}); }
void LocalSettings::writeLastUser(const QString& user) const { sf::writeLines(path(kUser), {user}); }
// Trims on write so that catalog() reads back the same text.
void LocalSettings::writeCatalog(const QString& catalog) const {
    sf::writeLines(path(kCatalog), {catalog.trimmed()});
}
void LocalSettings::writeConnectionToggle(const QString& caption) const {
    sf::writeLines(path(kToggle), {caption});
}
void LocalSettings::ensureCurrencyFile() const { sf::createIfMissing(path(kCurrency), {QStringLiteral("R")}); }

// The print lines written here are the PrintSettings defaults, so a fresh file reads back
// unchanged.
void LocalSettings::ensureOptionFiles() const {
    sf::createIfMissing(path(kPrint), {QStringLiteral("L"), QStringLiteral("L1"), QStringLiteral("0"),
                                       QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("7"),
                                       QStringLiteral("0")});
    // Thirteen lines: the fourteenth option came later, and the first reading of the
    // settings window completes the file (repairGeneralOptionsIfShort).
    QStringList general = generalLines(GeneralOptions{});
    // Drops Check13, the fourteenth line.
    general.removeLast();
    sf::createIfMissing(path(kGeneral), general);
}

// Each field is taken from its line only when that line exists. A shorter file leaves the struct
// defaults for the rest.
PrintSettings LocalSettings::readPrintSettings() const {
    PrintSettings p;
    const QStringList lines = sf::readLines(path(kPrint));
    // Guards every index, so a short file yields empty text rather than out-of-range access.
    auto line = [&](int i) { return i < lines.size() ? lines[i] : QString(); };
    if (lines.size() > 0)
        p.PrinterKind = line(0) == QLatin1String("D")   ? InvoicePrinter::DotMatrix
                        : line(0) == QLatin1String("L") ? InvoicePrinter::Laser
                                                        : InvoicePrinter::Thermal;
    if (lines.size() > 1)
        p.PrinterPort = line(1) == QLatin1String("L1")   ? DotMatrixPort::LPT1
                        : line(1) == QLatin1String("L3") ? DotMatrixPort::LPT3
                                                         : DotMatrixPort::USB;
    if (lines.size() > 2)
        p.RemotePrinting = sf::lineFlag(line(2));
    if (lines.size() > 3)
        p.InvoiceStyle = int(sf::lineNumber(line(3)));
    if (lines.size() > 4)
        p.BoldFonts = sf::lineFlag(line(4));
    if (lines.size() > 5)
        p.BlankLinesAfterInvoice = qBound(0, int(sf::lineNumber(line(5))), 255);
    // A file of six lines leaves the direct-print option unchecked.
    p.PrintDirect = lines.size() > 6 && sf::lineFlag(line(6));
    return p;
}

// Reads the lines in order and stops at the first missing one. Fields past that point keep their
// GeneralOptions defaults; Check12, for example, stays true. A file of 13 lines gives linesRead 13
// with ranPastEnd set.
GeneralOptionsRead LocalSettings::readGeneralOptions() const {
    GeneralOptionsRead r;
    const QStringList lines = sf::readLines(path(kGeneral));
    GeneralOptions& g = r.options;
    // The first seven lines map straight onto these flags, by index.
    bool* flags[] = {&g.Check2, &g.Check3, &g.Check4, &g.Check5, &g.Check6, &g.Check7, &g.Check8};
    constexpr int kLines = 14;
    for (int i = 0; i < kLines; ++i) {
        if (i >= lines.size()) {
            // The options beyond the end stay off, as an unchecked control would.
            r.ranPastEnd = true;
            break;
        }
        const QString& v = lines[i];
        const bool on = v == QLatin1String("Y");
        if (i < 7) {
            *flags[i] = on;
        } else if (i == 7) {
            const int n = int(sf::lineNumber(v));
            // 0 and 1 are kept as they are; any other number, or a blank line, becomes 2.
            g.EndNote = n == 0 ? 0 : n == 1 ? 1 : 2;
        } else if (i == 8) {
            const int n = int(sf::lineNumber(v));
            // 1 and 2 are kept as they are; anything else, 0 included, becomes 3.
            g.CashRecovery = n == 1 ? 1 : n == 2 ? 2 : 3;
        } else if (i == 9) {
            g.Check10 = on;
        } else if (i == 10) {
            g.Check11 = on;
        } else if (i == 11) {
            g.Text1 = int(sf::lineNumber(v));
        } else if (i == 12) {
            g.Check12 = on;
        } else {
            g.Check13 = on;
        }
        // Counts only the lines actually parsed, which keepShortGeneralOptions uses to tell files
        // apart.
        r.linesRead = i + 1;
    }
    return r;
}

// Reading creates the file holding "0" if needed. Only an exact "1" gives 1.
int LocalSettings::purchaseViewForm() const {
    sf::createIfMissing(path(kMisc), {QStringLiteral("0")});
    return sf::firstLine(path(kMisc)) == QLatin1String("1") ? 1 : 0;
}

// Creates the file holding "1" if needed. Only an exact "2" gives style 2.
int LocalSettings::softwareStyle() const {
    sf::createIfMissing(path(kSoftware), {QStringLiteral("1")});
    return sf::firstLine(path(kSoftware)) == QLatin1String("2") ? 2 : 1;
}

// PrintDirect is taken from general.Check12, so the two files cannot disagree after a save.
// Out-of-range view and style values are written as 0 and 1.
void LocalSettings::saveAll(const PrintSettings& print, const GeneralOptions& general,
                            int purchaseViewForm, int softwareStyle) const {
    PrintSettings p = print;
    p.PrintDirect = general.Check12;
    sf::writeLines(path(kPrint), printLines(p));
    sf::writeLines(path(kGeneral), generalLines(general));
    sf::writeLines(path(kMisc), {QString::number(purchaseViewForm == 1 ? 1 : 0)});
    sf::writeLines(path(kSoftware), {QString::number(softwareStyle == 2 ? 2 : 1)});
}

bool LocalSettings::repairGeneralOptionsIfShort() const {
    const GeneralOptionsRead read = readGeneralOptions();
    if (!read.ranPastEnd)
        return false;
    PrintSettings print = readPrintSettings();
    keepShortGeneralOptions();
    QFile::remove(path(kGeneral));
    sf::writeLines(path(kGeneral), {});
    saveAll(print, read.options, purchaseViewForm(), softwareStyle());
    return true;
}

// An empty file (0 lines) and the thirteen-line file ensureOptionFiles writes are not kept. Any
// other short count, for example 5 lines, is copied through sf::keepCopy, and the copy's path is
// returned.
QString LocalSettings::keepShortGeneralOptions() const {
    const GeneralOptionsRead read = readGeneralOptions();
    if (!read.ranPastEnd || read.linesRead == 0 || read.linesRead == 13)
        return {};
    return sf::keepCopy(path(kGeneral));
}

// The passfile line uses the PostgreSQL passfile layout host:port:database:user:password. The
// wildcards match any host, port and database. The file is written only when absent.
void LocalSettings::ensureDatabaseFiles() const {
    sf::createIfMissing(path(kDbServer), {QStringLiteral("SQLite")});
    sf::createIfMissing(path(kDbLogin), {kDefaultClientUser});
    if (!sf::exists(path(kDbPass)))
        writePrivate(path(kDbPass), {QStringLiteral("*:*:*:%1:%2").arg(kDefaultClientUser,
                                                                       kDefaultClientPassword)});
}

void LocalSettings::ensureAdminFiles() const {
    if (!sf::exists(path(kAdm)))
        writePrivate(path(kAdm), {QStringLiteral("Admin"), HashPassword(kDefaultUserPassword)});
    if (!sf::exists(path(kAdmin)))
        writePrivate(path(kAdmin), {QStringLiteral("Admin"), HashPassword(kDefaultAdminPassword)});
}

QString LocalSettings::defaultAdminPasswordHash() const {
    ensureAdminFiles();
    const QStringList lines = sf::readLines(path(kAdmin));
    const QString stored = lines.size() > 1 ? lines[1] : QString();
    if (IsPasswordHash(stored))
        return stored;
    // A file from before kept the password itself: from now on it keeps the hash.
    const QString hashed = HashPassword(stored.isEmpty() ? kDefaultAdminPassword : stored);
    writePrivate(path(kAdmin), {lines.value(0, QStringLiteral("Admin")), hashed});
    return hashed;
}

// Only "PostgreSQL", in any letter case, selects PostgreSQL. A missing file or any other text
// means SQLite.
ServerKind LocalSettings::serverKind() const {
    const QString v = sf::exists(path(kDbServer)) ? sf::firstLine(path(kDbServer)).trimmed() : QString();
    return v.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0 ? ServerKind::PostgreSQL
                                                                            : ServerKind::SQLite;
}

void LocalSettings::writeServerKind(ServerKind kind) const {
    sf::writeLines(path(kDbServer), {kind == ServerKind::PostgreSQL ? QStringLiteral("PostgreSQL")
                                                                    : QStringLiteral("SQLite")});
}

QString LocalSettings::clientLoginUser() const {
    const QString u = sf::exists(path(kDbLogin)) ? sf::firstLine(path(kDbLogin)).trimmed() : QString();
    return u.isEmpty() ? kDefaultClientUser : u;
}

// Empty when the passfile is absent, so the target carries no passfile.
QString LocalSettings::clientPassFile() const {
    return sf::exists(path(kDbPass)) ? path(kDbPass) : QString();
}

// The checks run in order and stop at the first failing rule: for example, "a/b" reports the
// separator and "..x" reports "..".
void CheckCatalogName(const QString& catalog) {
    // The catalog becomes the embedded database's file name: it must name a file in the
    // data folder and nothing else.
    QString why;
    for (const QChar c : catalog)
        if (c.unicode() < 32 || c.unicode() == 127 || c.category() == QChar::Other_Control)
            why = QStringLiteral("it holds control characters");
    if (why.isEmpty() && (catalog.contains(QLatin1Char('/')) || catalog.contains(QLatin1Char('\\'))))
        why = QStringLiteral("it holds a folder separator");
    if (why.isEmpty() && catalog.contains(QLatin1String("..")))
        why = QStringLiteral("it holds \"..\"");
    if (why.isEmpty() && catalog.startsWith(QLatin1Char(':')))
        why = QStringLiteral("it starts with \":\"");
    if (!why.isEmpty())
        throw DatabaseError(QStringLiteral("The catalog name \"%1\" cannot be used: %2. A catalog is a "
                                           "plain name such as QuillaRetailer.")
                                .arg(QString(catalog).replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")),
                                                              QStringLiteral("?")),
                                     why));
}

// Uses the saved data server, catalog and mode, and delegates to DatabaseFor.
DatabaseTarget WorkstationDatabase(const LocalSettings& settings, const QString& computerName,
                                   const QString& dataFolder) {
    return DatabaseFor(settings, settings.dataServer(computerName), settings.catalog(),
                       settings.serverMode(), computerName, dataFolder);
}

// The server kind always comes from the settings file, whatever was typed. A blank catalog becomes
// the default, and it is checked before any path is built from it.
DatabaseTarget DatabaseFor(const LocalSettings& settings, const QString& serverText,
                           const QString& catalog, bool serverMode, const QString& computerName,
                           const QString& dataFolder) {
    DatabaseTarget t;
    t.kind = settings.serverKind();
    t.catalog = catalog.trimmed().isEmpty() ? QStringLiteral("QuillaRetailer") : catalog.trimmed();
    CheckCatalogName(t.catalog);
    // SQLite needs only the file path; host, port and user stay unset.
    if (t.kind == ServerKind::SQLite) {
        t.sqlitePath = QDir(dataFolder).filePath(t.catalog + QStringLiteral(".db"));
        return t;
    }
    // The port follows the last colon. For example, "db1:5433" gives host db1 and port 5433, and a
    // non-numeric port gives 0. A colon at index 0 is not split off.
    QString server = serverText.trimmed().isEmpty() ? computerName : serverText.trimmed();
    const int colon = server.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        t.port = server.mid(colon + 1).toInt();
        server = server.left(colon);
    }
    // This machine's own name means the local server, reached over its socket.
    t.host = server.compare(computerName, Qt::CaseInsensitive) == 0 ? QString() : server;
    // Server mode leaves the user empty, so the operating-system user connects. Client mode takes
    // the saved login and the passfile path, which is empty when the file is absent.
    if (serverMode) {
        t.user = QString(); // the operating-system user
    } else {
        t.user = settings.clientLoginUser();
        t.passFile = settings.clientPassFile();
    }
    return t;
}

} // namespace quilla::data
