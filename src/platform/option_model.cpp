/*
 * Holds the values of the options window's controls as plain fields. It loads them with
 * readFiles() from the local settings files and with readInfo() from the Info table.
 * printSettings() and generalOptions() turn them back into settings records, which save() writes,
 * along with two Info rows. Mutually exclusive option fields are kept consistent by the select...
 * methods. The invoice layout remembered for each printer kind is kept in its own style field.
 */
#include "platform/option_model.h"

#include "data/lookups.h"

#include <QHash>

namespace quilla::platform {

namespace {

// One invoice layout: its number, the object name of its option control, and the printer kind it
// belongs to.
struct Layout {
    int number;
    const char* control;
    data::InvoicePrinter kind;
};

constexpr Layout kLayouts[] = {
    {1, "Option7", data::InvoicePrinter::DotMatrix},  {2, "Option8", data::InvoicePrinter::DotMatrix},
    {3, "Option9", data::InvoicePrinter::DotMatrix},  {4, "Option10", data::InvoicePrinter::DotMatrix},
    {5, "Option11", data::InvoicePrinter::DotMatrix}, {6, "Option12", data::InvoicePrinter::Laser},
    {7, "Option13", data::InvoicePrinter::Laser},     {8, "Option14", data::InvoicePrinter::Laser},
    {9, "Option15", data::InvoicePrinter::Laser},     {10, "Option25", data::InvoicePrinter::Laser},
    {11, "Option16", data::InvoicePrinter::Thermal},  {12, "Option26", data::InvoicePrinter::Laser},
    {13, "Option31", data::InvoicePrinter::Thermal},  {14, "Option32", data::InvoicePrinter::Thermal},
    {15, "Option33", data::InvoicePrinter::Laser},    {16, "Option29", data::InvoicePrinter::Thermal},
};

const Layout* layout(int number) {
    for (const Layout& l : kLayouts)
        if (l.number == number)
            return &l;
    return nullptr;
}

QString infoText(const data::Database& db, const char* column, int nbr) {
    const QVariant v = data::ScalarLookup(db, QStringLiteral("Info"), QLatin1String(column),
                                          QStringLiteral("Nbr = ?"), {nbr});
    // A NULL value or a missing row reads as an empty string.
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QString OptionModel::layoutControl(int number) {
    const Layout* l = layout(number);
    // An unknown layout number gives an empty name, and layoutNumber gives 0 for an unknown name.
    return l ? QLatin1String(l->control) : QString();
}

int OptionModel::layoutNumber(const QString& control) {
    for (const Layout& l : kLayouts)
        if (control == QLatin1String(l.control))
            return l.number;
    return 0;
}

bool OptionModel::layoutSelected(int number) const {
    // True when the number is the remembered layout of any of the three printer kinds, not only
    // the kind in use.
    return number == DotMatrixStyle || number == LaserStyle || number == ThermalStyle;
}

void OptionModel::selectLayout(int number) {
    const Layout* l = layout(number);
    if (!l)
        return; // "0": no layout option changes
    // Each kind keeps its own layout, so choosing layout 6 (Laser) leaves the dot-matrix and
    // thermal choices as they were.
    switch (l->kind) {
    case data::InvoicePrinter::DotMatrix:
        DotMatrixStyle = number;
        break;
    case data::InvoicePrinter::Laser:
        LaserStyle = number;
        break;
    case data::InvoicePrinter::Thermal:
        ThermalStyle = number;
        break;
    }
}

void OptionModel::printStyleHere(int number) {
    const Layout* l = layout(number);
    if (!l)
        return;
    selectLayout(number);
    selectPrinterKind(l->kind);
    // This sets OpPL and clears OpPl2, which printSettings() turns into RemotePrinting = false.
    OpPL = true;
    OpPl2 = false;
}

void OptionModel::selectPrinterKind(data::InvoicePrinter kind) {
    Option1 = kind == data::InvoicePrinter::DotMatrix;
    Option2 = kind == data::InvoicePrinter::Laser;
    Option3 = kind == data::InvoicePrinter::Thermal;
}

void OptionModel::selectSoftwareStyle(int style) {
    // Style 2 sets only Option28. Any other style sets Option27 and forces Option23, so save()
    // then writes purchase view form 0.
    Option27 = style != 2;
    Option28 = style == 2;
    if (Option27) {
        Option23 = true;
        Option24 = false;
    }
}

int OptionModel::InvoiceStyle() const {
    if (Option1)
        return DotMatrixStyle;
    if (Option2)
        return LaserStyle;
    // Thermal when neither of the first two kinds is set.
    return ThermalStyle;
}

data::PrintSettings OptionModel::printSettings() const {
    data::PrintSettings p;
    p.PrinterKind = Option1 ? data::InvoicePrinter::DotMatrix
                    : Option2 ? data::InvoicePrinter::Laser
                              : data::InvoicePrinter::Thermal;
    // USB is chosen whenever neither LPT option is set, whatever Option6 holds.
    p.PrinterPort = Option4 ? data::DotMatrixPort::LPT1
                    : Option5 ? data::DotMatrixPort::LPT3
                              : data::DotMatrixPort::USB;
    p.RemotePrinting = !OpPL;
    p.InvoiceStyle = InvoiceStyle();
    p.BoldFonts = Check1;
    // Clamped to a byte: 300 becomes 255 and -1 becomes 0.
    p.BlankLinesAfterInvoice = qBound(0, Text2, 255);
    p.PrintDirect = Check12;
    return p;
}

data::GeneralOptions OptionModel::generalOptions() const {
    data::GeneralOptions g;
    g.Check2 = Check2;
    g.Check3 = Check3;
    g.Check4 = Check4;
    g.Check5 = Check5;
    g.Check6 = Check6;
    g.Check7 = Check7;
    g.Check8 = Check8;
    // Each group's last choice is the fallback: with neither of the first two set, EndNote is 2
    // and CashRecovery is 3.
    g.EndNote = Option17 ? 0 : Option18 ? 1 : 2;
    g.CashRecovery = Option20 ? 1 : Option21 ? 2 : 3;
    g.Check10 = Check10;
    g.Check11 = Check11;
    g.Text1 = Text1;
    g.Check12 = Check12;
    g.Check13 = Check13;
    return g;
}

bool OptionModel::readFiles(const data::LocalSettings& settings) {
    // The option files are created before they are read.
    settings.ensureOptionFiles();
    const data::PrintSettings p = settings.readPrintSettings();
    selectPrinterKind(p.PrinterKind);
    Option4 = p.PrinterPort == data::DotMatrixPort::LPT1;
    Option5 = p.PrinterPort == data::DotMatrixPort::LPT3;
    Option6 = p.PrinterPort == data::DotMatrixPort::USB;
    OpPL = !p.RemotePrinting;
    OpPl2 = p.RemotePrinting;
    selectLayout(p.InvoiceStyle);
    Check1 = p.BoldFonts;
    Text2 = p.BlankLinesAfterInvoice;
    Check12 = p.PrintDirect;

    const data::GeneralOptionsRead read = settings.readGeneralOptions();
    const data::GeneralOptions& g = read.options;
    Check2 = g.Check2;
    Check3 = g.Check3;
    Check4 = g.Check4;
    Check5 = g.Check5;
    Check6 = g.Check6;
    Check7 = g.Check7;
    Check8 = g.Check8;
    Option17 = g.EndNote == 0;
    Option18 = g.EndNote == 1;
    Option19 = g.EndNote == 2;
    Option20 = g.CashRecovery == 1;
    Option21 = g.CashRecovery == 2;
    Option22 = g.CashRecovery == 3;
    Check10 = g.Check10;
    Check11 = g.Check11;
    Text1 = g.Text1;
    // With fewer than 13 lines read, Check12 keeps the PrintDirect value from the print settings
    // read above.
    if (read.linesRead >= 13)
        Check12 = g.Check12; // OpGen.mmc decides when the two files differ
    // An unchecked box is forced when the read ran past the end of the file, and that case also
    // makes readFiles() return false.
    Check13 = read.ranPastEnd ? false : g.Check13;

    Option23 = settings.purchaseViewForm() == 0;
    Option24 = !Option23;
    selectSoftwareStyle(settings.softwareStyle());
    return !read.ranPastEnd;
}

void OptionModel::readInfo(const data::Database& db) {
    try {
        // Nbr 2 and 3 count as ticked only when their trimmed text is exactly "1". Nbr 6 counts
        // when its text reads as a non-zero integer, so text that is not a number gives an
        // unticked box.
        Check14 = infoText(db, "Valu2", 2).trimmed() == QLatin1String("1");
        Check18 = infoText(db, "Valu2", 3).trimmed() == QLatin1String("1");
        Check9 = infoText(db, "Valu2", 6).trimmed().toInt() != 0;
        Text7 = infoText(db, "Valu2", 4);
        Label7 = infoText(db, "Valu", 19);
        Label8 = infoText(db, "Valu", 20);
    } catch (const data::DatabaseError&) {
        // The load goes on with what it could read.
    }
}

void OptionModel::save(const data::LocalSettings& settings, const data::Database* db) const {
    // Purchase view form is 0 for Option23, else 1. Software style is 2 for Option28, else 1, the
    // value selectSoftwareStyle() reads back.
    settings.saveAll(printSettings(), generalOptions(), Option23 ? 0 : 1, Option28 ? 2 : 1);
    // Without a database only the files are written.
    if (!db)
        return;
    db->run(QStringLiteral("UPDATE Info SET Valu2 = ? WHERE Nbr = 2"),
            {Check14 ? QStringLiteral("1") : QStringLiteral("0")});
    // An empty box leaves the stored end-note text as it was.
    if (!Text7.trimmed().isEmpty())
        db->run(QStringLiteral("UPDATE Info SET Valu2 = ? WHERE Nbr = 4"), {Text7.trimmed()});
}

QString DecimalsExample(int decimals) {
    // The index is the number of decimals: 2 gives "Example:     125.23", and anything outside 0
    // to 4 gives an empty string.
    static const char* examples[] = {"125", "125.2", "125.23", "125.345", "125.7643"};
    if (decimals < 0 || decimals > 4)
        return QString();
    return QStringLiteral("Example:     ") + QLatin1String(examples[decimals]);
}

} // namespace quilla::platform
