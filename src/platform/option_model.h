#pragma once

#include "data/database.h"
#include "data/settings_files/local_settings.h"

#include <QString>

namespace quilla::platform {

// The workstation's options, as the settings window shows them: every field carries the
// name of its control there. Loaded from the local settings files and the Info rows;
// printing and the views read it.
struct OptionModel {
    // Tab "Invoice"
    bool Check2 = true, Check3 = false, Check4 = false, Check5 = true, Check6 = true;
    bool Check7 = true, Check8 = true, Check12 = false, Check13 = false;
    bool Option17 = true, Option18 = false, Option19 = false; // end note
    bool Option20 = false, Option21 = true, Option22 = false; // cash recovery
    bool Check10 = false, Check11 = true;
    int Text1 = 2; // decimals after the point
    // Tab "Purchase"
    bool Option23 = true, Option24 = false, Check14 = false;
    // Tab "Printer"
    bool Option1 = false, Option2 = true, Option3 = false; // dot matrix, laser, thermal
    bool Option4 = true, Option5 = false, Option6 = false;  // LPT1, LPT3, USB
    bool OpPL = true, OpPl2 = false;                        // local, remote
    // The selected layout of each set, by its number: dot matrix 1..5; laser 6..10, 12,
    // 15; thermal 11, 13, 14, 16. Each set always has one selected.
    int DotMatrixStyle = 1, LaserStyle = 6, ThermalStyle = 13;
    bool Check1 = false; // bold fonts
    int Text2 = 7;       // blank lines after a dot-matrix invoice
    bool Check18 = false;
    QString Text7; // end-note text of the laser layouts
    // Tab "General"
    bool Check9 = false;
    bool Option27 = true, Option28 = false; // retail with batch expiry, general store
    QString Label7, Label8;                 // data and log file locations

    // The layout option of a number ("Option7" for 1, ...), and the other way round.
    static QString layoutControl(int number);
    static int layoutNumber(const QString& control);
    // Whether the layout option of this number is selected in its set.
    bool layoutSelected(int number) const;
    void selectLayout(int number);
    void selectPrinterKind(data::InvoicePrinter kind);
    // Invoice style number (1 to 16) with its own printer kind, printed on this
    // workstation rather than queued: what printing one style once needs.
    void printStyleHere(int number);
    // Option27 also selects the detailed purchase form; Option28 allows the short one.
    void selectSoftwareStyle(int style);

    int InvoiceStyle() const; // the selected number in the set of the chosen kind
    int DecimalPlaces() const { return qBound(0, Text1, 255); }
    data::PrintSettings printSettings() const;
    data::GeneralOptions generalOptions() const;

    // Reading the settings files (GeneralSettings): PrtSet.mmc, OpGen.mmc, OpMisc.mmc,
    // Softwr.mmc. Returns false when OpGen.mmc ran short (the caller repairs it).
    bool readFiles(const data::LocalSettings& settings);
    // The Info rows the window shows (rows 2, 3, 4, 6, 19, 20).
    void readInfo(const data::Database& db);
    // "&Save Settings": the four files, then Info rows 2 and 4.
    void save(const data::LocalSettings& settings, const data::Database* db) const;
};

// "Example:     125.23" for the decimals 0 to 4; an empty text for others.
QString DecimalsExample(int decimals);

} // namespace quilla::platform
