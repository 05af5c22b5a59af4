#pragma once

#include "data/database_target.h"

#include <QString>
#include <QStringList>

namespace quilla::data {

// The dot-matrix port a text invoice goes to.
enum class DotMatrixPort { LPT1, LPT3, USB };
enum class InvoicePrinter { DotMatrix, Laser, Thermal };

// VSS\PrtSet.mmc, line by line.
struct PrintSettings {
    InvoicePrinter PrinterKind = InvoicePrinter::Laser;  // 1: "D", "L", other = thermal
    DotMatrixPort PrinterPort = DotMatrixPort::LPT1;   // 2: "L1", "L3", other = USB
    bool RemotePrinting = false;                   // 3: "1" remote, "0" local
    int InvoiceStyle = 1;                          // 4: 1..16, 0 = none of the kind chosen
    bool BoldFonts = false;                        // 5
    int BlankLinesAfterInvoice = 7;                // 6: 0..255
    bool PrintDirect = false;                      // 7 (OpGen line 13 decides when they differ)
};

// VSS\OpGen.mmc; the fields carry the names of the settings window's controls.
struct GeneralOptions {
    bool Check2 = true;   // 1  "Allow Entry of double Item"
    bool Check3 = false;  // 2  "Allow Sale of Stock in Negative"
    bool Check4 = false;  // 3  "Stop Sale of Bonus"
    bool Check5 = true;   // 4  "Use Salesman in Invoice"
    bool Check6 = true;   // 5  "Use Medical Representative"
    bool Check7 = true;   // 6  "Print Shop Name and address as Invoice Heading"
    bool Check8 = true;   // 7  "Print Customer Previous Balance on invoice"
    int EndNote = 0;      // 8  0 = Option17, 1 = Option18, 2 = Option19
    int CashRecovery = 2; // 9  1 = Option20, 2 = Option21, 3 = Option22
    bool Check10 = false; // 10 "Allow Decimals in Quantity and Bonus"
    bool Check11 = true;  // 11 "Round the invoice total"
    int Text1 = 2;        // 12 decimals after the point (DecimalPlaces)
    bool Check12 = true;  // 13 "Print Invoice Directly without view on the screen"
    bool Check13 = false; // 14 "Update Profit during  Sale invoice editing"
};

// What reading OpGen.mmc found: the options read (defaults beyond the last line read)
// and whether the reader ran past the end of the file, which calls for the repair.
struct GeneralOptionsRead {
    GeneralOptions options;
    int linesRead = 0;
    bool ranPastEnd = false;
};

// The workstation's settings files under SettingsRoot + VSS and VSL.
class LocalSettings {
public:
    // root ends with a folder separator or not; both are accepted.
    explicit LocalSettings(QString root);

    QString root() const { return root_; }
    QString path(const QString& relative) const; // "VSS/PP.mmc" style

    // Login files (login window load): VSL\Pnt.sys, VSL\DServrCLS.sys, VSS\RTUser.mmc,
    // VSS\dbnAME.mmc, VSS\PP.mmc, each created with its default when missing.
    void ensureLoginFiles(const QString& computerName) const;
    QString salePointName() const;                           // Pnt.sys line 1
    QString dataServer(const QString& computerName) const;   // blank -> computerName
    QString lastUser() const;                                // RTUser.mmc
    QString catalog() const;                                 // dbnAME.mmc, trimmed
    QString connectionToggle() const;                        // PP.mmc: "Server" or other
    bool serverMode() const { return connectionToggle() == QLatin1String("Server"); }
    void writeDataServer(const QString& server) const;
    void writeLastUser(const QString& user) const;
    void writeCatalog(const QString& catalog) const;
    void writeConnectionToggle(const QString& caption) const;
    // VSS\CRNCY.sys holding "R", created at the first successful login.
    void ensureCurrencyFile() const;

    // Print and general options (main window load creates them; the settings window
    // reads and saves them).
    void ensureOptionFiles() const;
    PrintSettings readPrintSettings() const;
    GeneralOptionsRead readGeneralOptions() const;
    int purchaseViewForm() const; // OpMisc.mmc: 0 detailed, 1 short
    int softwareStyle() const;    // Softwr.mmc: 1 retail with batch expiry, 2 general store
    // "&Save Settings": writes PrtSet.mmc, OpGen.mmc (all 14 lines), OpMisc.mmc and
    // Softwr.mmc in full. The direct-print option goes into both files.
    void saveAll(const PrintSettings& print, const GeneralOptions& general, int purchaseViewForm,
                 int softwareStyle) const;
    // The start-up repair: OpGen.mmc created with 13 lines is read past its end; it is
    // deleted, created empty and every settings file written in full from what was read.
    // Returns true when it repaired (the caller then says "Settings Saved").
    bool repairGeneralOptionsIfShort() const;
    // Before the repair rewrites OpGen.mmc: a file of other than the thirteen lines the
    // program creates was cut short by someone else, and is kept as OpGen.mmc.bak.
    // Returns the copy's path, or an empty text when there was nothing to keep.
    QString keepShortGeneralOptions() const;

    // Which server this workstation uses (VSS\DbServer.mmc: "SQLite" or "PostgreSQL"),
    // and the "Client" mode login of the PostgreSQL server (VSS\DbLogin.mmc holds the
    // user; its password lives in VSS\DbLogin.pgpass, readable by the owner only).
    void ensureDatabaseFiles() const;
    ServerKind serverKind() const;
    void writeServerKind(ServerKind kind) const;
    QString clientLoginUser() const;
    QString clientPassFile() const;

    // VSS\ADM.mmc and VSS\ApadmRt.sys: a user name and, as a salted hash, the default
    // password of the workstation's user and of the administrator (main window load).
    // The administrator default seeds a new database at its first login.
    void ensureAdminFiles() const;
    QString defaultAdminPasswordHash() const;

private:
    QString root_;
};

// Throws DatabaseError when the catalog is not a plain name: it becomes a file name.
void CheckCatalogName(const QString& catalog);

// The database this workstation's settings name: the embedded file <catalog>.db in
// dataFolder for SQLite; for PostgreSQL the "Data Server" and catalog, with the
// operating-system user in "Server" mode and the "Client" login otherwise.
DatabaseTarget WorkstationDatabase(const LocalSettings& settings, const QString& computerName,
                                   const QString& dataFolder);
// The same for a server, catalog and mode as typed in the login window. Both throw
// DatabaseError for a catalog that is not a plain name.
DatabaseTarget DatabaseFor(const LocalSettings& settings, const QString& server,
                           const QString& catalog, bool serverMode, const QString& computerName,
                           const QString& dataFolder);

} // namespace quilla::data
