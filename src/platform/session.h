#pragma once

#include "platform/rights.h"
#include "data/database.h"
#include "data/settings_files/local_settings.h"

#include <QString>

#include <memory>
#include <optional>

namespace quilla::platform {

// The process-wide values of the program, created at start-up and filled at login.
struct Session {
    QString SettingsRoot;
    QString ComputerName;
    QString DataFolder;
    QString CatalogName;
    bool ServerMode = false;
    std::unique_ptr<data::Database> MainConnection;
    // --database given to the program: the login connects there instead of the server
    // and catalog of the login window.
    std::optional<data::DatabaseTarget> DatabaseOverride;

    QString CurrentUser;
    int CurrentUserId = 0;
    RightsTable Rights{};

    QString BusinessName = QStringLiteral(".");
    QString AddressLine1 = QStringLiteral(".");
    QString AddressLine2 = QStringLiteral(".");
    QString ContactLine = QStringLiteral(".");
    QString AdminName = QStringLiteral("Administrator");

    int DefaultPrinterSerial = 0;
    QString DefaultPrinterName;

    // The statement the list window shows (ListStatement), with its bound values.
    QString ListStatement;
    QVariantList ListValues;

    data::PrintSettings Print; // PrinterKind, PrinterPort, RemotePrinting, InvoiceStyle, ...
    int DecimalPlaces = 2;
    QString AmountFormat = QStringLiteral("0.00");

    data::LocalSettings settings() const { return data::LocalSettings(SettingsRoot); }
    bool connected() const { return MainConnection != nullptr; }
    const data::Database& db() const { return *MainConnection; }
};

// The business heading (Info rows 1 to 4, "." for a blank one) into the session.
void LoadBusinessHeading(const data::Database& db, Session& session);

// "0." followed by the number of decimals in zeros: 2 gives "0.00", 0 gives "0.".
QString AmountFormatFor(int decimals);

} // namespace quilla::platform
