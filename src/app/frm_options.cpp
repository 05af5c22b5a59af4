/*
 * Builds the four-tab options window and moves settings between the settings files, the database
 * Info rows and its controls through one option model. The tab builders create every check box and
 * option button through check and option, which store them by object name in buttons_. kBindings
 * then pairs those names with model fields for modelToControls and controlsToModel. The
 * constructor reads the files, completing a short general-options file once, and fills the printer
 * list and the Info rows. It then pushes the print settings and decimal places into the session.
 * Toggles mark the window dirty, a timer paints the save frame red, and close either saves or
 * rereads the files before hiding.
 */
#include "app/frm_options.h"
#include "platform/controls.h"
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
#include <QDir>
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

namespace {

// The check boxes and option buttons, each bound to the model field of its name.
struct Binding {
    const char* control;
    bool platform::OptionModel::*field;
};
// Every name here must already be in buttons_, created by check or option in a tab builder, before
// modelToControls or controlsToModel runs, since both dereference the looked-up button without a
// null check.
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

} // namespace

// The tabs are built before anything is loaded because they create the controls (List1, Label4,
// Text1 and the buttons in buttons_) that the loading steps below fill.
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
    // The timer repaints the frame from dirty_ once a second, so the colour follows a change or a
    // save within a second instead of on each toggle.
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
            // they are not written either. A file cut shorter than that by hand is kept
            // as it was before it is completed.
            const QString kept = settings.keepShortGeneralOptions();
            // A null database writes only the files, so no Info rows are touched before readInfo
            // has run.
            model_.save(settings, nullptr);
            // Reading back makes the model hold exactly what was just written.
            model_.readFiles(settings);
            // The first start's box says what it saved, where a bare "Settings Saved" before
            // the user changed anything would puzzle.
            platform::Messages::information(
                QStringLiteral("Settings Saved\n\nThis workstation's settings were completed with their defaults "
                               "(printer and invoice style, general options, purchase view, program style) in %1. "
                               "Change them here and press \"Save Settings\".")
                    .arg(QDir::toNativeSeparators(settings.path(QStringLiteral("VSS")))),
                QStringLiteral("Save"));
            // kept is non-empty only when a file shorter than the first start's was copied aside;
            // the message names that copy.
            if (!kept.isEmpty())
                platform::Messages::information(
                    QStringLiteral("The settings file %1 had fewer lines than it should; the options it "
                                   "lacked were set to their defaults. The file as it was is kept as %2.")
                        .arg(settings.path(QStringLiteral("VSS/OpGen.mmc")), kept),
                    QStringLiteral("Settings"));
        }
    } catch (const data::SettingsFileError& e) {
        // Options that could not be read keep their defaults; the file stays as it is
        // until the user saves.
        platform::Messages::warning(e.message() + QStringLiteral("\nThe options that could not be read show "
                                                                 "their defaults."),
                                    QStringLiteral("Settings"));
    }
    List1->addItems(platform::InstalledPrinters());
    // The program's current printer is the one selected in the list.
    const QList<QListWidgetItem*> current = List1->findItems(QPrinterInfo::defaultPrinterName(), Qt::MatchExactly);
    // When the system default printer is not among the installed printers, no list item is
    // selected.
    if (!current.isEmpty())
        List1->setCurrentItem(current.first());
    // Without a connection the pictures, the Info rows and the two path labels are left untouched.
    if (s.connected()) {
        const data::Database& db = s.db();
        try {
            MirrorPictures(db, MonoFolder(s.DataFolder));
            // Only a null Valu2 is filled, so a picture path already chosen for row 5 stays.
            db.run(QStringLiteral("UPDATE Info SET Valu2 = ? WHERE Nbr = 5 AND Valu2 IS NULL"),
                   {QDir(MonoFolder(s.DataFolder)).filePath(QStringLiteral("En.jpg"))});
            for (const auto& [nbr, des, valu] :
                 {std::tuple{21, "Use Track Sale", "0"}, std::tuple{22, "SMS Port", "4"}}) {
                // Rows 21 and 22 are inserted only when missing; existing rows keep their values.
                // A database error anywhere in this block is swallowed and loading goes on.
                if (data::CountRows(db, QStringLiteral("Info"), QStringLiteral("Nbr = ?"), {nbr}) == 0)
                    db.run(QStringLiteral("INSERT INTO Info (Nbr, Des, Valu) VALUES (?, ?, ?)"),
                           {nbr, QLatin1String(des), QLatin1String(valu)});
            }
            // No built-in profit password: the row waits for one to be set here.
            if (data::CountRows(db, QStringLiteral("Info"), QStringLiteral("Nbr = ?"), {23}) == 0)
                db.run(QStringLiteral("INSERT INTO Info (Nbr, Des) VALUES (23, 'Security Password')"));
        } catch (const data::DatabaseError&) {
        }
        // readInfo runs after the inserts, and even after a failed insert, so rows just added are
        // read with the rest.
        model_.readInfo(db);
        // Label4 holds the signature picture's path (Info 18, Valu), which showPictures loads
        // directly as a file.
        Label4->setText(data::ScalarLookup(db, QStringLiteral("Info"), QStringLiteral("Valu"),
                                           QStringLiteral("Nbr = ?"), {18}).toString());
        Label13->setText(data::ScalarLookup(db, QStringLiteral("Info"), QStringLiteral("Valu2"),
                                            QStringLiteral("Nbr = ?"), {5}).toString());
    }
    // modelToControls keeps loading_ true, since it restores the value it found.
    modelToControls();
    // The session gets the print settings, decimal places and amount format even when the files
    // could not be read and the model holds its defaults.
    s.Print = model_.printSettings();
    s.DecimalPlaces = model_.DecimalPlaces();
    s.AmountFormat = platform::AmountFormatFor(s.DecimalPlaces);
    loading_ = false;
    // Cleared because filling the controls may have toggled buttons.
    dirty_ = false;
}

// Adds Info rows 19 and 20 with default file paths only where no row of that number exists, so a
// second call inserts nothing; database errors reach the caller.
void AddDataFileRows(const data::Database& db) {
    for (const auto& [nbr, des, valu] : {std::tuple{19, "Data File", "D:\\Quilla\\QuillaRetailer_Data.MDF"},
                                         std::tuple{20, "Log File", "D:\\Quilla\\QuillaRetailer_log.LDF"}})
        if (data::CountRows(db, QStringLiteral("Info"), QStringLiteral("Nbr = ?"), {nbr}) == 0)
            db.run(QStringLiteral("INSERT INTO Info (Nbr, Des, Valu) VALUES (?, ?, ?)"),
                   {nbr, QLatin1String(des), QLatin1String(valu)});
}

// Registering under the object name lets kBindings and layoutControl find the box; a second
// control with the same name would replace the first in buttons_.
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
    // The options of one frame are one choice.
    auto* choice = parent->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
    if (!choice)
        choice = platform::OneChoice({});
    // Parenting the group to the frame lets the next option in that frame find it.
    choice->setParent(parent);
    choice->addButton(b);
    connect(b, &QRadioButton::toggled, this, [this] { markDirty(); });
    return b;
}

void frmOptions::markDirty() {
    if (!loading_)
        dirty_ = true;
}

// Shows only the layout set of the checked printer kind. For example, with Option2 checked the
// laser set is visible, the dot and thermal sets are hidden, and the port and location frames are
// disabled, since only Option1 enables them.
void frmOptions::showLayoutSet() {
    const bool dot = buttons_.value(QStringLiteral("Option1"))->isChecked();
    dotSet_->setVisible(dot);
    laserSet_->setVisible(buttons_.value(QStringLiteral("Option2"))->isChecked());
    thermalSet_->setVisible(buttons_.value(QStringLiteral("Option3"))->isChecked());
    portFrame_->setEnabled(dot);
    locationFrame_->setEnabled(dot);
}

void frmOptions::modelToControls() {
    // Restoring the previous value keeps the constructor's load silent and returns loading_ to
    // false after a call from readSettings.
    const bool wasLoading = loading_;
    loading_ = true;
    for (const Binding& b : kBindings)
        buttons_.value(QLatin1String(b.control))->setChecked(model_.*(b.field));
    // Only the selected layouts are checked; the option groups uncheck the others in their frame.
    for (int n = 1; n <= 16; ++n)
        if (model_.layoutSelected(n))
            buttons_.value(platform::OptionModel::layoutControl(n))->setChecked(true);
    Text1->setValue(model_.Text1);
    // Label2 keeps its current text when no example exists for that number of decimals.
    Label2->setText(platform::DecimalsExample(model_.Text1).isEmpty() ? Label2->text() : platform::DecimalsExample(model_.Text1));
    Text2->setValue(model_.Text2);
    Text7->setPlainText(model_.Text7);
    Label7->setText(model_.Label7);
    Label8->setText(model_.Label8);
    buttons_.value(QStringLiteral("Check9"))->setText(itemSearchCaption(model_.Check9));
    // Option24 is disabled while the model's Option27 is set; this is decided only when the model
    // is copied in.
    buttons_.value(QStringLiteral("Option24"))->setEnabled(!model_.Option27);
    showLayoutSet();
    loading_ = wasLoading;
}

// Label7 and Label8 are not read back, so they stay as the model had them.
void frmOptions::controlsToModel() {
    for (const Binding& b : kBindings)
        model_.*(b.field) = buttons_.value(QLatin1String(b.control))->isChecked();
    // Each checked layout of the sixteen is passed to selectLayout in turn.
    for (int n = 1; n <= 16; ++n)
        if (buttons_.value(platform::OptionModel::layoutControl(n))->isChecked())
            model_.selectLayout(n);
    model_.Text1 = Text1->value();
    model_.Text2 = Text2->value();
    model_.Text7 = Text7->toPlainText();
}

// Reverts the controls to the files; a read error leaves the model as it was and still refreshes
// the controls.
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
        // The files are always written; the Info rows only when a database is connected.
        model_.save(s.settings(), s.connected() ? &s.db() : nullptr);
    } catch (const data::SettingsFileError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
        // On failure dirty_ stays set and the session keeps its previous print settings.
        return;
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
        return;
    }
    // The session is updated only after a successful save.
    s.Print = model_.printSettings();
    s.DecimalPlaces = model_.DecimalPlaces();
    s.AmountFormat = platform::AmountFormatFor(s.DecimalPlaces);
    platform::Messages::information(QStringLiteral("Settings Saved"), QStringLiteral("Save"));
    dirty_ = false;
}

// Answering no rereads the files, discarding the edits; dirty_ is cleared whichever way the
// question goes.
void frmOptions::close() {
    if (dirty_) {
        if (platform::Messages::ask(QStringLiteral("Do you want to save the changes?"), QApplication::applicationName()))
            saveSettings();
        else
            readSettings();
    }
    dirty_ = false;
    // Hosted in a subwindow, the frame is hidden, not the page, so the window stays loaded for the
    // next openChild.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->hide();
    else
        hide();
}

void frmOptions::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each time the window is shown it starts clean and the pictures are reloaded from the
    // database.
    dirty_ = false;
    showPictures();
}

void frmOptions::showPictures() {
    platform::Session& s = md_.session();
    if (!s.connected())
        return;
    auto show = [](QLabel* label, const QByteArray& bytes) {
        QPixmap p;
        // Empty or undecodable bytes clear the label instead of keeping an old picture.
        if (bytes.isEmpty() || !p.loadFromData(bytes))
            label->clear();
        else
            label->setPixmap(p);
    };
    try {
        show(ImgMono, LoadPicture(s.db(), kMonogram.nbr));
        show(ImgNote, LoadPicture(s.db(), kEndNote.nbr));
        // The signature is loaded from the file path in Label4, not from the database.
        QPixmap sig(Label4->text());
        // A failed database read leaves the labels as they were, possibly with only some of them
        // refreshed.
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
    // Slot 0 is the signature, 1 the end note, and any other value the monogram.
    const PictureSlot& which = slot == 0 ? kSignature : slot == 1 ? kEndNote : kMonogram;
    const QString file = platform::AskOpenFileName(this, QStringLiteral("Picture"), {},
                                                      QStringLiteral("Graphics Files (*.bmp *.ico *.jpg *.jpeg *.gif *.png)"));
    // A cancelled dialog changes nothing.
    if (file.isEmpty())
        return;
    try {
        AdoptPicture(s.db(), which, file, MonoFolder(s.DataFolder));
        const QString path = QDir(MonoFolder(s.DataFolder)).filePath(QLatin1String(which.fileName));
        // Only the signature and end note paths are shown in labels; the monogram updates just its
        // picture.
        if (slot == 0)
            Label4->setText(path);
        else if (slot == 1)
            Label13->setText(path);
        showPictures();
    } catch (const std::exception& e) {
        // Any standard exception from adopting the picture is reported in a plain message and the
        // labels stay as they were.
        platform::Messages::plain(QString::fromStdString(e.what()));
    }
}

} // namespace quilla::app
