#include "app/frm_options.h"

#include "app/frm_md.h"
#include "platform/messages.h"
#include "app/pictures.h"
#include "data/lookups.h"
#include "data/password_hash.h"
#include "data/settings_files/settings_file.h"
#include "platform/printers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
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

namespace {

// The check boxes and option buttons, each bound to the model field of its name.
struct Binding {
    const char* control;
    bool platform::OptionModel::*field;
};
constexpr Binding kBindings[] = {
    {"Check2", &platform::OptionModel::Check2},     {"Check3", &platform::OptionModel::Check3},
    {"Check4", &platform::OptionModel::Check4},     {"Check5", &platform::OptionModel::Check5},
    {"Check6", &platform::OptionModel::Check6},     {"Check7", &platform::OptionModel::Check7},
    {"Check8", &platform::OptionModel::Check8},     {"Check12", &platform::OptionModel::Check12},
    {"Check13", &platform::OptionModel::Check13},   {"Option17", &platform::OptionModel::Option17},
    {"Option18", &platform::OptionModel::Option18}, {"Option19", &platform::OptionModel::Option19},
    {"Option20", &platform::OptionModel::Option20}, {"Option21", &platform::OptionModel::Option21},
    {"Option22", &platform::OptionModel::Option22}, {"Check10", &platform::OptionModel::Check10},
    {"Check11", &platform::OptionModel::Check11},   {"Option23", &platform::OptionModel::Option23},
    {"Option24", &platform::OptionModel::Option24}, {"Check14", &platform::OptionModel::Check14},
    {"Option1", &platform::OptionModel::Option1},   {"Option2", &platform::OptionModel::Option2},
    {"Option3", &platform::OptionModel::Option3},   {"Option4", &platform::OptionModel::Option4},
    {"Option5", &platform::OptionModel::Option5},   {"Option6", &platform::OptionModel::Option6},
    {"OpPL", &platform::OptionModel::OpPL},         {"OpPl2", &platform::OptionModel::OpPl2},
    {"Check1", &platform::OptionModel::Check1},     {"Check18", &platform::OptionModel::Check18},
    {"Check9", &platform::OptionModel::Check9},     {"Option27", &platform::OptionModel::Option27},
    {"Option28", &platform::OptionModel::Option28},
};

struct LayoutCaption {
    int number;
    const char* caption;
};
constexpr LayoutCaption kDotLayouts[] = {{1, "1- Samll fonts with details fields"},
                                         {2, "2- Samll fonts stylish with less details"},
                                         {3, "3- Large fonts with tracing lines"},
                                         {4, "4- Large fonts  General Style"},
                                         {5, "5- Samll fonts  using Half Paper"}};
constexpr LayoutCaption kLaserLayouts[] = {{6, "1- General Simple Styles (Warranty Adjucent)"},
                                           {7, "2- General Simple Styleswith Company Name"},
                                           {8, "3- General (Custom Size 5.5 in x 8 in)"},
                                           {9, "4- Company wise Products Separated by Company"},
                                           {10, "5- Company wise Products Adjuscent"},
                                           {12, "6- Half Paper (4 inches)"},
                                           {15, "7- Half Paper New 4x5 inches"}};
constexpr LayoutCaption kThermalLayouts[] = {{11, "General Store 2 inch Paper"},
                                             {13, "Smallest Size (1.5 inch Paper)"},
                                             {14, "Normal 2 inch Paper"},
                                             {16, "Normal 2 inch Paper Short Without Discount"}};

QString itemSearchCaption(bool on) {
    return on ? QStringLiteral("Item Search any where (Yes)") : QStringLiteral("Item Search any where (No)");
}

} // namespace

frmOptions::frmOptions(frmMD& md, QWidget* parent) : QWidget(parent), md_(md) {
    setWindowTitle(QStringLiteral("Options"));
    auto* layout = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    Tabs->addTab(invoiceTab(), QStringLiteral("Invoice"));
    Tabs->addTab(purchaseTab(), QStringLiteral("Purchase"));
    Tabs->addTab(printerTab(), QStringLiteral("Printer"));
    Tabs->addTab(generalTab(), QStringLiteral("General"));
    layout->addWidget(Tabs, 1);

    SaveFrame = new QWidget(this);
    SaveFrame->setObjectName(QStringLiteral("SaveFrame"));
    SaveFrame->setAutoFillBackground(true);
    auto* saveRow = new QHBoxLayout(SaveFrame);
    Command3 = new QPushButton(QStringLiteral("&Save Settings"), SaveFrame);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command1 = new QPushButton(QStringLiteral("Close"), SaveFrame);
    Command1->setObjectName(QStringLiteral("Command1"));
    saveRow->addStretch(1);
    saveRow->addWidget(Command3);
    saveRow->addWidget(Command1);
    layout->addWidget(SaveFrame);
    connect(Command3, &QPushButton::clicked, this, [this] { saveSettings(); });
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });

    // The save frame turns red while there are unsaved changes.
    dirtyTimer_ = new QTimer(this);
    dirtyTimer_->setInterval(1000);
    connect(dirtyTimer_, &QTimer::timeout, this, [this] {
        SaveFrame->setStyleSheet(dirty_ ? QStringLiteral("#SaveFrame { background: #d32f2f; }") : QString());
    });
    dirtyTimer_->start();

    // Load: the files, the printers, the pictures and the Info rows.
    loading_ = true;
    platform::Session& s = md_.session();
    const data::LocalSettings settings = s.settings();
    try {
        if (!model_.readFiles(settings)) {
            // A thirteen-line OpGen.mmc (as the first start writes it) is completed once,
            // the way "&Save Settings" writes every file: the invoice style saved is the
            // one selected in the chosen printer kind's set (a laser printer's first style
            // is 6, not the 1 a new PrtSet.mmc holds). The Info rows are not read yet, so
            // they are not written either.
            model_.save(settings, nullptr);
            model_.readFiles(settings);
            platform::Messages::information(QStringLiteral("Settings Saved"), QStringLiteral("Save"));
        }
    } catch (const data::SettingsFileError&) {
        // Options that could not be read keep their defaults.
    }
    List1->addItems(platform::InstalledPrinters());
    // The program's current printer is the one selected in the list.
    const QList<QListWidgetItem*> current = List1->findItems(QPrinterInfo::defaultPrinterName(), Qt::MatchExactly);
    if (!current.isEmpty())
        List1->setCurrentItem(current.first());
    if (s.connected()) {
        const data::Database& db = s.db();
        try {
            MirrorPictures(db, MonoFolder(s.DataFolder));
            db.run(QStringLiteral("UPDATE Info SET Valu2 = ? WHERE Nbr = 5 AND Valu2 IS NULL"),
                   {QDir(MonoFolder(s.DataFolder)).filePath(QStringLiteral("En.jpg"))});
            for (const auto& [nbr, des, valu] :
                 {std::tuple{21, "Use Track Sale", "0"}, std::tuple{22, "SMS Port", "4"}}) {
                if (data::CountRows(db, QStringLiteral("Info"), QStringLiteral("Nbr = ?"), {nbr}) == 0)
                    db.run(QStringLiteral("INSERT INTO Info (Nbr, Des, Valu) VALUES (?, ?, ?)"),
                           {nbr, QLatin1String(des), QLatin1String(valu)});
            }
            // No built-in profit password: the row waits for one to be set here.
            if (data::CountRows(db, QStringLiteral("Info"), QStringLiteral("Nbr = ?"), {23}) == 0)
                db.run(QStringLiteral("INSERT INTO Info (Nbr, Des) VALUES (23, 'Security Password')"));
        } catch (const data::DatabaseError&) {
        }
        model_.readInfo(db);
        Label4->setText(data::ScalarLookup(db, QStringLiteral("Info"), QStringLiteral("Valu"),
                                           QStringLiteral("Nbr = ?"), {18}).toString());
        Label13->setText(data::ScalarLookup(db, QStringLiteral("Info"), QStringLiteral("Valu2"),
                                            QStringLiteral("Nbr = ?"), {5}).toString());
    }
    modelToControls();
    s.Print = model_.printSettings();
    s.DecimalPlaces = model_.DecimalPlaces();
    s.AmountFormat = platform::AmountFormatFor(s.DecimalPlaces);
    loading_ = false;
    dirty_ = false;
}

void AddDataFileRows(const data::Database& db) {
    for (const auto& [nbr, des, valu] : {std::tuple{19, "Data File", "D:\\Quilla\\QuillaRetailer_Data.MDF"},
                                         std::tuple{20, "Log File", "D:\\Quilla\\QuillaRetailer_log.LDF"}})
        if (data::CountRows(db, QStringLiteral("Info"), QStringLiteral("Nbr = ?"), {nbr}) == 0)
            db.run(QStringLiteral("INSERT INTO Info (Nbr, Des, Valu) VALUES (?, ?, ?)"),
                   {nbr, QLatin1String(des), QLatin1String(valu)});
}

QAbstractButton* frmOptions::check(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    buttons_.insert(name, b);
    connect(b, &QCheckBox::toggled, this, [this] { markDirty(); });
    return b;
}

QAbstractButton* frmOptions::option(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    buttons_.insert(name, b);
    connect(b, &QRadioButton::toggled, this, [this] { markDirty(); });
    return b;
}

void frmOptions::markDirty() {
    if (!loading_)
        dirty_ = true;
}

QWidget* frmOptions::invoiceTab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    auto* look = new QGroupBox(QStringLiteral("Appearence"), tab);
    auto* lookLayout = new QVBoxLayout(look);
    for (const auto& [name, caption] :
         {std::pair{"Check2", "Allow Entry of double Item"}, {"Check3", "Allow Sale of Stock in Negative"},
          {"Check4", "Stop Sale of Bonus"}, {"Check5", "Use Salesman in Invoice"},
          {"Check6", "Use Medical Representative"}, {"Check7", "Print Shop Name and address as Invoice Heading"},
          {"Check8", "Print Customer Previous Balance on invoice"},
          {"Check12", "Print Invoice Directly without view on the screen"},
          {"Check13", "Update Profit during  Sale invoice editing"}})
        lookLayout->addWidget(check(QLatin1String(name), QLatin1String(caption), look));
    grid->addWidget(look, 0, 0, 3, 1);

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
    Text1->setRange(0, 4);
    // The decimals are chosen with the arrows only; typing into the box is blocked.
    if (auto* typed = Text1->findChild<QLineEdit*>())
        typed->setReadOnly(true);
    row->addWidget(Text1);
    decLayout->addLayout(row);
    Label2 = new QLabel(platform::DecimalsExample(2), decimals);
    Label2->setObjectName(QStringLiteral("Label2"));
    decLayout->addWidget(Label2);
    connect(Text1, &QSpinBox::valueChanged, this, [this](int v) {
        const QString example = platform::DecimalsExample(v);
        if (!example.isEmpty())
            Label2->setText(example);
        markDirty();
    });
    grid->addWidget(decimals, 2, 1);

    auto picture = [this, tab](const QString& title, QLabel*& image, QLabel*& path, const QString& browse, int slot) {
        auto* box = new QGroupBox(title, tab);
        auto* l = new QVBoxLayout(box);
        image = new QLabel(box);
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
    Text6->setEchoMode(QLineEdit::Password);
    Text6->setMaxLength(6);
    Text6->setFixedWidth(Text6->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM")) + 16); // six characters
    Command8 = new QPushButton(QStringLiteral("Save"), security);
    Command8->setObjectName(QStringLiteral("Command8"));
    secLayout->addWidget(Text6);
    secLayout->addWidget(Command8);
    secLayout->addStretch(1);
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

QWidget* frmOptions::printerTab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    auto* destination = new QGroupBox(QStringLiteral("Select Printing Distination"), tab);
    auto* destLayout = new QVBoxLayout(destination);
    for (const auto& [name, caption] : {std::pair{"Option1", "Dot Matrix Printer"},
                                        {"Option2", "Laser Printer"}, {"Option3", "Thermal Printer"}}) {
        QAbstractButton* b = option(QLatin1String(name), QLatin1String(caption), destination);
        destLayout->addWidget(b);
        connect(b, &QAbstractButton::toggled, this, [this] { showLayoutSet(); });
    }
    grid->addWidget(destination, 0, 0);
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
    auto set = [this, styles](const QString& title, const auto& layouts) {
        auto* box = new QGroupBox(title, styles);
        auto* l = new QVBoxLayout(box);
        auto* group = new QButtonGroup(box); // one selected within each set
        for (const LayoutCaption& c : layouts) {
            QAbstractButton* b = option(platform::OptionModel::layoutControl(c.number), QLatin1String(c.caption), box);
            group->addButton(b);
            l->addWidget(b);
        }
        return box;
    };
    dotSet_ = set(QStringLiteral("Dot Matrix"), kDotLayouts);
    auto* dotExtra = new QWidget(dotSet_);
    auto* dotExtraLayout = new QHBoxLayout(dotExtra);
    dotExtraLayout->setContentsMargins(0, 0, 0, 0);
    dotExtraLayout->addWidget(check(QStringLiteral("Check1"), QStringLiteral("Bold Fonts"), dotExtra));
    dotExtraLayout->addWidget(new QLabel(QStringLiteral("Blank line space after invoice"), dotExtra));
    Text2 = new QSpinBox(dotExtra);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setRange(0, 255);
    if (auto* edit = Text2->findChild<QLineEdit*>())
        edit->setReadOnly(true); // the up-down sets it; typing is blocked
    connect(Text2, &QSpinBox::valueChanged, this, [this] { markDirty(); });
    dotExtraLayout->addWidget(Text2);
    dotSet_->layout()->addWidget(dotExtra);
    laserSet_ = set(QStringLiteral("Laser"), kLaserLayouts);
    thermalSet_ = set(QStringLiteral("Thermal"), kThermalLayouts);
    styleLayout->addWidget(dotSet_);
    styleLayout->addWidget(laserSet_);
    styleLayout->addWidget(thermalSet_);
    styleLayout->addStretch(1);
    grid->addWidget(styles, 0, 1, 3, 1);

    auto* endNote = new QGroupBox(QStringLiteral("Invoice End Note (For Laser Printer Only)"), tab);
    auto* noteLayout = new QVBoxLayout(endNote);
    QAbstractButton* use = check(QStringLiteral("Check18"), QStringLiteral("Use"), endNote);
    noteLayout->addWidget(use);
    Text7 = new QPlainTextEdit(endNote);
    Text7->setObjectName(QStringLiteral("Text7"));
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
    QAbstractButton* search = check(QStringLiteral("Check9"), itemSearchCaption(false), options);
    optLayout->addWidget(search);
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
            const QString file = QFileDialog::getOpenFileName(this, des, {}, filter);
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
    fileLayout->addRow(QStringLiteral("Palvok_Data"), Label7);
    fileLayout->addRow(QString(), browse(QStringLiteral("Command5"), Label7, 19, QStringLiteral("Data File"),
                                         QStringLiteral("Database Files (*.db *.mdf);;All Files (*)")));
    fileLayout->addRow(QStringLiteral("Palvok_Log"), Label8);
    fileLayout->addRow(QString(), browse(QStringLiteral("Command6"), Label8, 20, QStringLiteral("Log File"),
                                         QStringLiteral("Log Files (*.ldf *-wal);;All Files (*)")));
    grid->addWidget(files, 0, 1);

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
    grid->setRowStretch(2, 1);
    return tab;
}

void frmOptions::showLayoutSet() {
    const bool dot = buttons_.value(QStringLiteral("Option1"))->isChecked();
    dotSet_->setVisible(dot);
    laserSet_->setVisible(buttons_.value(QStringLiteral("Option2"))->isChecked());
    thermalSet_->setVisible(buttons_.value(QStringLiteral("Option3"))->isChecked());
    portFrame_->setEnabled(dot);
    locationFrame_->setEnabled(dot);
}

void frmOptions::modelToControls() {
    const bool wasLoading = loading_;
    loading_ = true;
    for (const Binding& b : kBindings)
        buttons_.value(QLatin1String(b.control))->setChecked(model_.*(b.field));
    for (int n = 1; n <= 16; ++n)
        if (model_.layoutSelected(n))
            buttons_.value(platform::OptionModel::layoutControl(n))->setChecked(true);
    Text1->setValue(model_.Text1);
    Label2->setText(platform::DecimalsExample(model_.Text1).isEmpty() ? Label2->text() : platform::DecimalsExample(model_.Text1));
    Text2->setValue(model_.Text2);
    Text7->setPlainText(model_.Text7);
    Label7->setText(model_.Label7);
    Label8->setText(model_.Label8);
    buttons_.value(QStringLiteral("Check9"))->setText(itemSearchCaption(model_.Check9));
    buttons_.value(QStringLiteral("Option24"))->setEnabled(!model_.Option27);
    showLayoutSet();
    loading_ = wasLoading;
}

void frmOptions::controlsToModel() {
    for (const Binding& b : kBindings)
        model_.*(b.field) = buttons_.value(QLatin1String(b.control))->isChecked();
    for (int n = 1; n <= 16; ++n)
        if (buttons_.value(platform::OptionModel::layoutControl(n))->isChecked())
            model_.selectLayout(n);
    model_.Text1 = Text1->value();
    model_.Text2 = Text2->value();
    model_.Text7 = Text7->toPlainText();
}

void frmOptions::readSettings() {
    try {
        model_.readFiles(md_.session().settings());
    } catch (const data::SettingsFileError&) {
    }
    modelToControls();
}

void frmOptions::saveSettings() {
    controlsToModel();
    platform::Session& s = md_.session();
    try {
        model_.save(s.settings(), s.connected() ? &s.db() : nullptr);
    } catch (const data::SettingsFileError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
        return;
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
        return;
    }
    s.Print = model_.printSettings();
    s.DecimalPlaces = model_.DecimalPlaces();
    s.AmountFormat = platform::AmountFormatFor(s.DecimalPlaces);
    platform::Messages::information(QStringLiteral("Settings Saved"), QStringLiteral("Save"));
    dirty_ = false;
}

void frmOptions::close() {
    if (dirty_) {
        if (platform::Messages::ask(QStringLiteral("Do you want to save the changes?"), QApplication::applicationName()))
            saveSettings();
        else
            readSettings();
    }
    dirty_ = false;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->hide();
    else
        hide();
}

void frmOptions::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    dirty_ = false;
    showPictures();
}

void frmOptions::showPictures() {
    platform::Session& s = md_.session();
    if (!s.connected())
        return;
    auto show = [](QLabel* label, const QByteArray& bytes) {
        QPixmap p;
        if (bytes.isEmpty() || !p.loadFromData(bytes))
            label->clear();
        else
            label->setPixmap(p);
    };
    try {
        show(ImgMono, LoadPicture(s.db(), kMonogram.nbr));
        show(ImgNote, LoadPicture(s.db(), kEndNote.nbr));
        QPixmap sig(Label4->text());
        if (sig.isNull())
            ImgSig->clear();
        else
            ImgSig->setPixmap(sig);
    } catch (const data::DatabaseError&) {
    }
}

void frmOptions::browsePicture(int slot) {
    platform::Session& s = md_.session();
    if (!s.connected())
        return;
    const PictureSlot& which = slot == 0 ? kSignature : slot == 1 ? kEndNote : kMonogram;
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Picture"), {},
                                                      QStringLiteral("Graphics Files (*.bmp *.ico *.jpg *.jpeg *.gif *.png)"));
    if (file.isEmpty())
        return;
    try {
        AdoptPicture(s.db(), which, file, MonoFolder(s.DataFolder));
        const QString path = QDir(MonoFolder(s.DataFolder)).filePath(QLatin1String(which.fileName));
        if (slot == 0)
            Label4->setText(path);
        else if (slot == 1)
            Label13->setText(path);
        showPictures();
    } catch (const std::exception& e) {
        platform::Messages::plain(QString::fromStdString(e.what()));
    }
}

} // namespace quilla::app
