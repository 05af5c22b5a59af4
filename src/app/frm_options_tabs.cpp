// The settings window's four tabs: the invoice, purchase, printer and general options.

#include "app/frm_options.h"
#include "platform/file_dialogs.h"

#include "app/frm_md.h"
#include "app/frm_options_parts.h"
#include "platform/messages.h"
#include "app/pictures.h"
#include "data/lookups.h"
#include "data/password_hash.h"
#include "data/settings_files/settings_file.h"
#include "platform/printers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quilla::app {

using namespace options_parts;

// Lays out a three-column grid. The appearance checks run down column 0. Cash recovery, the end
// note choice and decimals sit in column 1. The two pictures and the profit password sit in column
// 2. Each check and option is created under its control name, which is how control() finds it
// later.
QWidget* frmOptions::invoiceTab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    auto* look = new QGroupBox(QStringLiteral("Appearence"), tab);
    auto* lookLayout = new QVBoxLayout(look);
    // Each pair is a control name and its caption. They are narrow literals, so each goes through
    // QLatin1String.
    for (const auto& [name, caption] :
         {std::pair{"Check2", "Allow Entry of double Item"}, {"Check3", "Allow Sale of Stock in Negative"},
          {"Check4", "Stop Sale of Bonus"}, {"Check5", "Use Salesman in Invoice"},
          {"Check6", "Use Medical Representative"}, {"Check7", "Print Shop Name and address as Invoice Heading"},
          {"Check8", "Print Customer Previous Balance on invoice"},
          {"Check12", "Print Invoice Directly without view on the screen"},
          {"Check13", "Update Profit during  Sale invoice editing"}})
        lookLayout->addWidget(check(QLatin1String(name), QLatin1String(caption), look));
    // Spans rows 0 to 2, so the nine checks take the full height beside the three column-1 groups.
    grid->addWidget(look, 0, 0, 3, 1);

    // The three options share one group box, which makes them a single choice.
    auto* recovery = new QGroupBox(QStringLiteral("Cash Recovery"), tab);
    auto* recoveryLayout = new QVBoxLayout(recovery);
    recoveryLayout->addWidget(option(QStringLiteral("Option20"), QStringLiteral("Always on Credit"), recovery));
    recoveryLayout->addWidget(option(QStringLiteral("Option21"), QStringLiteral("Always on Cash"), recovery));
    recoveryLayout->addWidget(option(QStringLiteral("Option22"), QStringLiteral("Optional"), recovery));
    grid->addWidget(recovery, 0, 1);

    auto* note = new QGroupBox(QStringLiteral("Warranty/End Note"), tab);
    auto* noteLayout = new QVBoxLayout(note);
    noteLayout->addWidget(option(QStringLiteral("Option17"), QStringLiteral("&Do Not Print Note"), note));
    noteLayout->addWidget(option(QStringLiteral("Option18"), QStringLiteral("Print Note No.&1"), note));
    noteLayout->addWidget(option(QStringLiteral("Option19"), QStringLiteral("Print Note No.&2"), note));
    grid->addWidget(note, 1, 1);

    auto* decimals = new QGroupBox(QStringLiteral("Decimals"), tab);
    auto* decLayout = new QVBoxLayout(decimals);
    decLayout->addWidget(check(QStringLiteral("Check10"), QStringLiteral("Allow Decimals in Quantity and Bonus"), decimals));
    decLayout->addWidget(check(QStringLiteral("Check11"), QStringLiteral("Round the invoice total"), decimals));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Decimals after point"), decimals));
    Text1 = new QSpinBox(decimals);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Allows 0 to 4 decimal places.
    Text1->setRange(0, 4);
    // The decimals are chosen with the arrows only; typing into the box is blocked.
    if (auto* typed = Text1->findChild<QLineEdit*>())
        typed->setReadOnly(true);
    row->addWidget(Text1);
    decLayout->addLayout(row);
    // Shows a two-decimal example until the loaded value changes Text1.
    Label2 = new QLabel(platform::DecimalsExample(2), decimals);
    Label2->setObjectName(QStringLiteral("Label2"));
    decLayout->addWidget(Label2);
    // When DecimalsExample returns empty text, the label keeps its last example. Any change still
    // marks the settings unsaved.
    connect(Text1, &QSpinBox::valueChanged, this, [this](int v) {
        const QString example = platform::DecimalsExample(v);
        if (!example.isEmpty())
            Label2->setText(example);
        markDirty();
    });
    grid->addWidget(decimals, 2, 1);

    // image and path are references to member pointers, so the lambda sets ImgSig or ImgNote
    // itself. path must already exist, and a null path is simply not added. The slot tells
    // browsePicture which picture is meant: 0 for the signature and 1 for the end note, while
    // generalTab uses 2 for the monogram.
    auto picture = [this, tab](const QString& title, QLabel*& image, QLabel*& path, const QString& browse, int slot) {
        auto* box = new QGroupBox(title, tab);
        auto* l = new QVBoxLayout(box);
        image = new QLabel(box);
        // The frame is fixed at 160 by 90 pixels, and setScaledContents stretches any picture to
        // fill it.
        image->setFixedSize(160, 90);
        image->setFrameShape(QFrame::Box);
        image->setScaledContents(true);
        l->addWidget(image);
        if (path) {
            l->addWidget(path);
        }
        auto* b = new QPushButton(QStringLiteral("&Browse"), box);
        b->setObjectName(browse);
        connect(b, &QPushButton::clicked, this, [this, slot] { browsePicture(slot); });
        l->addWidget(b, 0, Qt::AlignLeft);
        return box;
    };
    // The path labels are created before the picture() calls because the lambda only adds a path
    // label that already exists. Adding it to the box's layout reparents it from the tab.
    Label4 = new QLabel(tab);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label13 = new QLabel(tab);
    Label13->setObjectName(QStringLiteral("Label13"));
    grid->addWidget(picture(QStringLiteral("Signature"), ImgSig, Label4, QStringLiteral("Command4"), 0), 0, 2);
    grid->addWidget(picture(QStringLiteral("End note Image"), ImgNote, Label13, QStringLiteral("Command10"), 1), 1, 2);

    auto* security = new QGroupBox(QStringLiteral("Profit Security Password"), tab);
    auto* secLayout = new QHBoxLayout(security);
    Text6 = new QLineEdit(security);
    Text6->setObjectName(QStringLiteral("Text6"));
    // Masks the typed characters and caps the input at six. The width is eight "M" advances plus
    // 16 pixels, so six characters fit with room to spare.
    Text6->setEchoMode(QLineEdit::Password);
    Text6->setMaxLength(6);
    Text6->setFixedWidth(Text6->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM")) + 16); // six characters
    Command8 = new QPushButton(QStringLiteral("Save"), security);
    Command8->setObjectName(QStringLiteral("Command8"));
    secLayout->addWidget(Text6);
    secLayout->addWidget(Command8);
    secLayout->addStretch(1);
    // Writes a hash of the trimmed text into Valu of Info row 23 straight away, separately from
    // "Save Settings". Without a connection the click does nothing. The box is cleared only after
    // the write succeeds.
    connect(Command8, &QPushButton::clicked, this, [this] {
        if (!md_.session().connected())
            return;
        try {
            // Kept as a hash: the password is checked, never read back.
            md_.session().db().run(QStringLiteral("UPDATE Info SET Valu = ? WHERE Nbr = 23"),
                                   {data::HashPassword(Text6->text().trimmed())});
            Text6->clear();
            platform::Messages::information(QStringLiteral("Password Saved"), QStringLiteral("Security"));
        } catch (const data::DatabaseError& e) {
            platform::Messages::plain(e.message());
        }
    });
    grid->addWidget(security, 2, 2);
    return tab;
}

// Stacks the form choice (Option23 or Option24) and the duplicate-item alert. The final stretch
// keeps both groups at the top of the tab.
QWidget* frmOptions::purchaseTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* look = new QGroupBox(QStringLiteral("Appearence"), tab);
    auto* lookLayout = new QVBoxLayout(look);
    lookLayout->addWidget(option(QStringLiteral("Option23"), QStringLiteral("Detailed Form"), look));
    lookLayout->addWidget(option(QStringLiteral("Option24"), QStringLiteral("Short Form"), look));
    layout->addWidget(look);
    auto* general = new QGroupBox(QStringLiteral("General"), tab);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(check(QStringLiteral("Check14"), QStringLiteral("Alert on duplicate item in purchase card"), general));
    layout->addWidget(general);
    layout->addStretch(1);
    return tab;
}

// Column 0 holds the destination, port, location and installed printers. Column 1 holds the layout
// sets and the laser end note.
QWidget* frmOptions::printerTab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    auto* destination = new QGroupBox(QStringLiteral("Select Printing Distination"), tab);
    auto* destLayout = new QVBoxLayout(destination);
    // QAbstractButton::toggled fires for the button that turns off as well as the one that turns
    // on. So a switch between destinations calls showLayoutSet twice.
    for (const auto& [name, caption] : {std::pair{"Option1", "Dot Matrix Printer"},
                                        {"Option2", "Laser Printer"}, {"Option3", "Thermal Printer"}}) {
        QAbstractButton* b = option(QLatin1String(name), QLatin1String(caption), destination);
        destLayout->addWidget(b);
        connect(b, &QAbstractButton::toggled, this, [this] { showLayoutSet(); });
    }
    grid->addWidget(destination, 0, 0);
    // The port and location frames are kept as members so that other methods can reach them after
    // the tab is built.
    portFrame_ = new QGroupBox(QStringLiteral("Port Selection"), tab);
    auto* portLayout = new QVBoxLayout(portFrame_);
    portLayout->addWidget(option(QStringLiteral("Option4"), QStringLiteral("LPT1"), portFrame_));
    portLayout->addWidget(option(QStringLiteral("Option5"), QStringLiteral("LPT3"), portFrame_));
    portLayout->addWidget(option(QStringLiteral("Option6"), QStringLiteral("USB"), portFrame_));
    grid->addWidget(portFrame_, 1, 0);
    locationFrame_ = new QGroupBox(QStringLiteral("Printer Location"), tab);
    auto* locLayout = new QVBoxLayout(locationFrame_);
    locLayout->addWidget(option(QStringLiteral("OpPL"), QStringLiteral("Print To Local"), locationFrame_));
    locLayout->addWidget(option(QStringLiteral("OpPl2"), QStringLiteral("Print To Remote "), locationFrame_));
    grid->addWidget(locationFrame_, 2, 0);

    auto* installed = new QGroupBox(QStringLiteral("Installed Printers"), tab);
    auto* instLayout = new QVBoxLayout(installed);
    List1 = new QListWidget(installed);
    List1->setObjectName(QStringLiteral("List1"));
    Command2 = new QPushButton(QStringLiteral("Set as Default"), installed);
    Command2->setObjectName(QStringLiteral("Command2"));
    instLayout->addWidget(List1);
    instLayout->addWidget(Command2);
    // Does nothing when no printer is selected. After making the chosen printer the default, the
    // message reports printer.printerName() from a QPrinter selected by that name. It therefore
    // shows the name QPrinter actually picked.
    connect(Command2, &QPushButton::clicked, this, [this] {
        if (!List1->currentItem())
            return;
        const QString name = List1->currentItem()->text();
        platform::MakeDefaultPrinter(name);
        QPrinter printer;
        platform::SelectPrinterByName(printer, name);
        platform::Messages::information(QStringLiteral("Default Printer set to : ") + printer.printerName(),
                              QStringLiteral("Default Printer"));
    });
    grid->addWidget(installed, 3, 0);

    auto* styles = new QGroupBox(QStringLiteral("Invoice Printing Styles"), tab);
    auto* styleLayout = new QVBoxLayout(styles);
    // The generic lambda takes any of the three tables, whose array sizes differ. Each option's
    // control name comes from the layout number, not from its position.
    auto set = [this, styles](const QString& title, const auto& layouts) {
        auto* box = new QGroupBox(title, styles);
        auto* l = new QVBoxLayout(box);
        for (const LayoutCaption& c : layouts) {
            QAbstractButton* b = option(platform::OptionModel::layoutControl(c.number), QLatin1String(c.caption), box);
            l->addWidget(b); // the set's options are one choice: they share the box
        }
        return box;
    };
    // Only the dot-matrix set gets the extra row: bold fonts and the blank-line count. It is added
    // to the box's layout after the layout options, so it sits below them.
    dotSet_ = set(QStringLiteral("Dot Matrix"), kDotLayouts);
    auto* dotExtra = new QWidget(dotSet_);
    auto* dotExtraLayout = new QHBoxLayout(dotExtra);
    dotExtraLayout->setContentsMargins(0, 0, 0, 0);
    dotExtraLayout->addWidget(check(QStringLiteral("Check1"), QStringLiteral("Bold Fonts"), dotExtra));
    dotExtraLayout->addWidget(new QLabel(QStringLiteral("Blank line space after invoice"), dotExtra));
    Text2 = new QSpinBox(dotExtra);
    Text2->setObjectName(QStringLiteral("Text2"));
    // Allows 0 to 255 blank lines.
    Text2->setRange(0, 255);
    if (auto* edit = Text2->findChild<QLineEdit*>())
        edit->setReadOnly(true); // the up-down sets it; typing is blocked
    connect(Text2, &QSpinBox::valueChanged, this, [this] { markDirty(); });
    dotExtraLayout->addWidget(Text2);
    dotSet_->layout()->addWidget(dotExtra);
    // The three sets are kept in members and stacked in one column under "Invoice Printing
    // Styles".
    laserSet_ = set(QStringLiteral("Laser"), kLaserLayouts);
    thermalSet_ = set(QStringLiteral("Thermal"), kThermalLayouts);
    styleLayout->addWidget(dotSet_);
    styleLayout->addWidget(laserSet_);
    styleLayout->addWidget(thermalSet_);
    styleLayout->addStretch(1);
    // Spans rows 0 to 2 of column 1, beside the destination, port and location groups.
    grid->addWidget(styles, 0, 1, 3, 1);

    auto* endNote = new QGroupBox(QStringLiteral("Invoice End Note (For Laser Printer Only)"), tab);
    auto* noteLayout = new QVBoxLayout(endNote);
    // Check18 writes "1" or "0" to Valu2 of Info row 3 the moment it is clicked. It listens to
    // clicked rather than toggled, so a setChecked call made while loading does not write back.
    QAbstractButton* use = check(QStringLiteral("Check18"), QStringLiteral("Use"), endNote);
    noteLayout->addWidget(use);
    Text7 = new QPlainTextEdit(endNote);
    Text7->setObjectName(QStringLiteral("Text7"));
    // Editing the end note only marks the settings unsaved. The text itself is stored by
    // saveSettings.
    connect(Text7, &QPlainTextEdit::textChanged, this, [this] { markDirty(); });
    noteLayout->addWidget(Text7);
    connect(use, &QAbstractButton::clicked, this, [this](bool on) {
        if (!md_.session().connected())
            return;
        try {
            md_.session().db().run(QStringLiteral("UPDATE Info SET Valu2 = ? WHERE Nbr = 3"),
                                   {on ? QStringLiteral("1") : QStringLiteral("0")});
        } catch (const data::DatabaseError& e) {
            platform::Messages::plain(e.message());
        }
    });
    grid->addWidget(endNote, 3, 1);
    return tab;
}

QWidget* frmOptions::generalTab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    auto* options = new QGroupBox(QStringLiteral("Options"), tab);
    auto* optLayout = new QVBoxLayout(options);
    optLayout->addWidget(check(QStringLiteral("Check57"), QStringLiteral("Use Mannual Date"), options));
    // Check9 is built with the "No" caption.
    QAbstractButton* search = check(QStringLiteral("Check9"), itemSearchCaption(false), options);
    optLayout->addWidget(search);
    // The caption changes even without a connection. The stored flag, "1" or "0" in Valu2 of Info
    // row 6, is written only when connected.
    connect(search, &QAbstractButton::clicked, this, [this, search](bool on) {
        search->setText(itemSearchCaption(on));
        if (!md_.session().connected())
            return;
        try {
            md_.session().db().run(QStringLiteral("UPDATE Info SET Valu2 = ? WHERE Nbr = 6"),
                                   {on ? QStringLiteral("1") : QStringLiteral("0")});
        } catch (const data::DatabaseError& e) {
            platform::Messages::plain(e.message());
        }
    });
    grid->addWidget(options, 0, 0);
    auto* style = new QGroupBox(QStringLiteral("Software Style"), tab);
    auto* styleLayout = new QVBoxLayout(style);
    // Selecting Retail forces the detailed purchase form and disables the short one. Clearing
    // Retail enables the short form again without changing the choice. This relies on purchaseTab
    // having already created Option23 and Option24, because QHash::value returns nullptr for a
    // missing name.
    QAbstractButton* retail = option(QStringLiteral("Option27"), QStringLiteral("Retail  (Batch Expiry)"), style);
    styleLayout->addWidget(retail);
    styleLayout->addWidget(option(QStringLiteral("Option28"), QStringLiteral("General Store"), style));
    connect(retail, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            buttons_.value(QStringLiteral("Option23"))->setChecked(true);
        buttons_.value(QStringLiteral("Option24"))->setEnabled(!on);
    });
    grid->addWidget(style, 1, 0);

    auto* files = new QGroupBox(QStringLiteral("Data Files Location"), tab);
    auto* fileLayout = new QFormLayout(files);
    Label7 = new QLabel(files);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label8 = new QLabel(files);
    Label8->setObjectName(QStringLiteral("Label8"));
    // Each Browse button first runs AddDataFileRows so that Info row nbr exists for the UPDATE. It
    // then asks for a file and stores the path in that row's Valu. If the dialog is cancelled and
    // returns an empty name, the row and the label stay as they were. The label changes only after
    // the write succeeds.
    auto browse = [this, files](const QString& name, QLabel* label, int nbr, const QString& des, const QString& filter) {
        auto* b = new QPushButton(QStringLiteral("Browse"), files);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, label, nbr, des, filter] {
            if (!md_.session().connected())
                return;
            try {
                AddDataFileRows(md_.session().db());
            } catch (const data::DatabaseError& e) {
                platform::Messages::plain(e.message());
                return;
            }
            const QString file = platform::AskFileNameOnly(this, des, {}, filter);
            if (file.isEmpty())
                return;
            try {
                const data::Database& db = md_.session().db();
                db.run(QStringLiteral("UPDATE Info SET Valu = ? WHERE Nbr = ?"), {file, nbr});
                label->setText(file);
            } catch (const data::DatabaseError& e) {
                platform::Messages::plain(e.message());
            }
        });
        return b;
    };
    // The Data and Log rows are tied to Info rows 19 and 20, which match the rows named for
    // AddDataFileRows.
    fileLayout->addRow(QStringLiteral("Palvok_Data"), Label7);
    fileLayout->addRow(QString(), browse(QStringLiteral("Command5"), Label7, 19, QStringLiteral("Data File"),
                                         QStringLiteral("Database Files (*.db *.mdf);;All Files (*)")));
    fileLayout->addRow(QStringLiteral("Palvok_Log"), Label8);
    fileLayout->addRow(QString(), browse(QStringLiteral("Command6"), Label8, 20, QStringLiteral("Log File"),
                                         QStringLiteral("Log Files (*.ldf *-wal);;All Files (*)")));
    grid->addWidget(files, 0, 1);

    // The monogram frame is 160 by 120 pixels and uses browsePicture slot 2.
    auto* mono = new QGroupBox(QStringLiteral("Monogram"), tab);
    auto* monoLayout = new QVBoxLayout(mono);
    ImgMono = new QLabel(mono);
    ImgMono->setFixedSize(160, 120);
    ImgMono->setFrameShape(QFrame::Box);
    ImgMono->setScaledContents(true);
    auto* b = new QPushButton(QStringLiteral("Browse"), mono);
    b->setObjectName(QStringLiteral("Command9"));
    connect(b, &QPushButton::clicked, this, [this] { browsePicture(2); });
    monoLayout->addWidget(ImgMono);
    monoLayout->addWidget(b);
    grid->addWidget(mono, 1, 1);
    // Row 2 takes the leftover height, which keeps both rows of groups at the top of the tab.
    grid->setRowStretch(2, 1);
    return tab;
}


} // namespace quilla::app
