/*
 * Shows the administrator window: a password box that unlocks three tabs, for users, for the
 * administrator password and for each user's section rights. The constructor builds every widget
 * and connects the signals. OK runs ok(), which checks the password through
 * CheckAdministratorPassword and only then shows the tabs and sets the session's CurrentUser to
 * the administrator name. The tab handlers read the widgets, pass the work to SaveUser,
 * ChangeAdministratorPassword and SaveUserRights, and show any DatabaseError they catch. The
 * rights tab's check boxes are kept in rightsBoxes, indexed by section and then by Save, Delete,
 * Reports, Edit.
 */
#include "app/frm_admin.h"

#include "app/admin_logic.h"
#include "app/frm_md.h"
#include "app/login.h"
#include "platform/messages.h"
#include "data/lookups.h"
#include "platform/list_fill.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quilla::app {

namespace {

// The check boxes of each section, in the order Save, Delete, Reports, Edit.
constexpr int kBoxNumbers[8][4] = {{1, 2, 3, 32},    {4, 5, 6, 31},    {7, 8, 9, 30},
                                   {10, 11, 12, 29}, {13, 14, 15, 28}, {16, 17, 18, 27},
                                   {19, 20, 21, 26}, {22, 23, 24, 25}};
// Section names for sections 1 to 8; grid row s + 1 shows kSections[s].
const char* kSections[8] = {"Invoice",          "Purchase/Stock Card", "Fixed Assets", "Credit Debit",
                            "Accounts Reports", "Employee",            "Bank",         "Closing"};

// Creates a named line edit owned by parent; masked sets password echo so that typed characters
// are hidden.
QLineEdit* entry(const QString& name, QWidget* parent, bool masked = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (masked)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// Builds all three tabs hidden. The user list is filled, and the administrator password set up,
// only when the session is connected.
frmAdmin::frmAdmin(frmMD& md, QWidget* parent) : QWidget(parent), md_(md) {
    setWindowTitle(QStringLiteral("Administrator"));
    auto* layout = new QHBoxLayout(this);

    auto* admin = new QGroupBox(QStringLiteral("Admin"), this);
    auto* adminLayout = new QVBoxLayout(admin);
    adminLayout->addWidget(new QLabel(QStringLiteral("Enter Password:"), admin));
    Text1 = entry(QStringLiteral("Text1"), admin, true);
    // The event filter on Text1 turns Return or Enter into ok().
    Text1->installEventFilter(this);
    adminLayout->addWidget(Text1);
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("&OK"), admin);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("E&xit"), admin);
    adminLayout->addWidget(Command1);
    adminLayout->addWidget(Command2);
    adminLayout->addStretch(1);
    Label21 = new QLabel(QStringLiteral("  "), admin);
    Label21->setObjectName(QStringLiteral("Label21"));
    // Label21 shows only blanks; its event filter turns a double click into the admin hint.
    Label21->installEventFilter(this);
    adminLayout->addWidget(Label21);
    admin->setFixedWidth(220);
    layout->addWidget(admin);

    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(Tabs, 1);

    // Users
    auto* users = new QWidget(Tabs);
    auto* usersLayout = new QHBoxLayout(users);
    auto* frame = new QGroupBox(QStringLiteral("Add /Edit Users"), users);
    auto* form = new QFormLayout(frame);
    Text2 = entry(QStringLiteral("Text2"), frame);
    // The SNO box is read-only: clearAll fills it with the next free UID, and editUserRow fills it
    // with the chosen user's UID.
    Text2->setReadOnly(true);
    Text3 = entry(QStringLiteral("Text3"), frame);
    Text4 = entry(QStringLiteral("Text4"), frame);
    Text6 = entry(QStringLiteral("Text6"), frame, true);
    Check33 = new QCheckBox(QStringLiteral("Show Characters"), frame);
    Check33->setObjectName(QStringLiteral("Check33"));
    form->addRow(QStringLiteral("SNO:"), Text2);
    form->addRow(QStringLiteral("Name:"), Text3);
    form->addRow(QStringLiteral("Details:"), Text4);
    form->addRow(QStringLiteral("Password:"), Text6);
    form->addRow(QString(), Check33);
    auto* userButtons = new QHBoxLayout;
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("&Save"), frame);
    Command5 = button(QStringLiteral("Command5"), QStringLiteral("&Delete"), frame);
    // Delete starts disabled, and nothing in this window connects it or enables it.
    Command5->setEnabled(false);
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("&Clear"), frame);
    userButtons->addWidget(Command3);
    userButtons->addWidget(Command5);
    userButtons->addWidget(Command4);
    form->addRow(userButtons);
    for (QLineEdit* e : {Text2, Text3, Text4, Text6})
        e->installEventFilter(this);
    usersLayout->addWidget(frame);
    GRD = new QTableWidget(users);
    GRD->setObjectName(QStringLiteral("GRD"));
    GRD->setColumnCount(3);
    GRD->setHorizontalHeaderLabels({QStringLiteral("UID"), QStringLiteral("Name"), QStringLiteral("Details")});
    GRD->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GRD->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRD->verticalHeader()->hide();
    GRD->setColumnWidth(1, 2000 / 15);
    GRD->setColumnWidth(2, 3000 / 15);
    GRD->horizontalHeader()->setStretchLastSection(true); // the list fills its side
    usersLayout->addWidget(GRD, 1);
    Tabs->addTab(users, QStringLiteral("Users"));

    // Administrator Login
    auto* adminTab = new QWidget(Tabs);
    auto* adminForm = new QFormLayout(adminTab);
    Text7 = entry(QStringLiteral("Text7"), adminTab, true);
    Text8 = entry(QStringLiteral("Text8"), adminTab, true);
    Text9 = entry(QStringLiteral("Text9"), adminTab, true);
    adminForm->addRow(QStringLiteral("Old Password :"), Text7);
    adminForm->addRow(QStringLiteral("New Password:"), Text8);
    adminForm->addRow(QStringLiteral("Confirm Password :"), Text9);
    auto* adminButtons = new QHBoxLayout;
    Command6 = button(QStringLiteral("Command6"), QStringLiteral("Save"), adminTab);
    Command7 = button(QStringLiteral("Command7"), QStringLiteral("Clear"), adminTab);
    adminButtons->addWidget(Command6);
    adminButtons->addWidget(Command7);
    adminForm->addRow(adminButtons);
    Tabs->addTab(adminTab, QStringLiteral("Administrator Login"));

    // User Rights
    auto* rightsTab = new QWidget(Tabs);
    auto* rightsLayout = new QVBoxLayout(rightsTab);
    auto* info = new QGroupBox(QStringLiteral("User Information"), rightsTab);
    auto* infoForm = new QFormLayout(info);
    Combo1 = new QComboBox(info);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false); // typing into it is blocked
    infoForm->addRow(QStringLiteral("User Name:"), Combo1);
    Label7 = new QLabel(info);
    Label7->setObjectName(QStringLiteral("Label7"));
    // Label7 stays hidden and holds the chosen user's UID for saveRights; an empty text means no
    // user is chosen.
    Label7->hide();
    rightsLayout->addWidget(info);
    auto* gridBox = new QWidget(rightsTab);
    auto* grid = new QGridLayout(gridBox);
    const char* heads[] = {"Sections", "Save", "Delete", "Reports", "Edit"};
    for (int c = 0; c < 5; ++c) {
        auto* h = new QLabel(QLatin1String(heads[c]), gridBox);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        // The flags' headings stand over their check boxes, which are centred too.
        grid->addWidget(h, 0, c, c == 0 ? Qt::Alignment() : Qt::AlignHCenter);
    }
    for (int s = 0; s < 8; ++s) {
        grid->addWidget(new QLabel(QLatin1String(kSections[s]), gridBox), s + 1, 0);
        for (int f = 0; f < 4; ++f) {
            auto* box = new QCheckBox(gridBox);
            // Each box is named "Check" plus its number from kBoxNumbers (section 1's Edit box
            // becomes "Check32") and is stored at rightsBoxes[s][f].
            box->setObjectName(QStringLiteral("Check%1").arg(kBoxNumbers[s][f]));
            rightsBoxes[size_t(s)][size_t(f)] = box;
            grid->addWidget(box, s + 1, f + 1, Qt::AlignHCenter);
        }
    }
    rightsLayout->addWidget(gridBox, 0, Qt::AlignLeft); // a table of ticks, not a screen's width
    Command8 = button(QStringLiteral("Command8"), QStringLiteral("Save"), rightsTab);
    rightsLayout->addWidget(Command8, 0, Qt::AlignLeft);
    rightsLayout->addStretch(1);
    Tabs->addTab(rightsTab, QStringLiteral("User Rights"));
    Tabs->hide(); // until the administrator password is given

    connect(Command1, &QPushButton::clicked, this, [this] { ok(); });
    // The window is deleted rather than hidden, so reopening it builds a new window with the tabs
    // hidden again.
    connect(Command2, &QPushButton::clicked, this, [this] {
        // E&xit unloads the window: the next opening asks for the password again.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            sub->hide();
            sub->deleteLater();
        }
    });
    connect(Command3, &QPushButton::clicked, this, [this] { saveUser(); });
    connect(Command4, &QPushButton::clicked, this, [this] { clearAll(); });
    connect(Check33, &QCheckBox::toggled, this,
            [this](bool on) { Text6->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    // A double click on a row copies that user into the form for editing.
    connect(GRD, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { editUserRow(row); });
    connect(Command6, &QPushButton::clicked, this, [this] { saveAdministratorPassword(); });
    connect(Command7, &QPushButton::clicked, this, [this] {
        clearAll();
        Text7->setFocus();
    });
    // Index 2 is the User Rights tab; the combo is refilled each time it becomes current, so users
    // saved since then appear.
    connect(Tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 2)
            fillUserCombo();
    });
    // chooseUser reloads the boxes from the database both when the user picks an item and when the
    // index changes in code.
    connect(Combo1, &QComboBox::activated, this, [this] { chooseUser(); });
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { chooseUser(); });
    connect(Command8, &QPushButton::clicked, this, [this] { saveRights(); });

    // clearAll runs first, so the SNO box already holds the next UID when the users tab opens.
    clearAll();
    if (md_.session().connected()) {
        try {
            // A database error from seeding the administrator password is shown, and the user list
            // is still filled afterwards.
            SeedAdministratorPassword(md_.session());
        } catch (const data::DatabaseError& e) {
            platform::Messages::error(e.message(), QStringLiteral("Error"));
        }
        fillUsers();
    }
}

bool frmAdmin::eventFilter(QObject* watched, QEvent* event) {
    // The event filter handles double clicks on Label21 here, so they go no further.
    if (watched == Label21 && event->type() == QEvent::MouseButtonDblClick) {
        // The hint keeps its words; the password itself is never shown.
        platform::Messages::information(QStringLiteral("This is admin section where users are assigned password. \n"
                                             "Configuring the administratoe password like $@&123 or else."),
                              QStringLiteral("Admin"));
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter both count. In Text1 they submit the password; in the user fields they
        // move the focus to the next control. Other keys pass on to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Text1) {
                ok();
                return true;
            }
            if (watched == Text2 || watched == Text3 || watched == Text4 || watched == Text6) {
                focusNextChild();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmAdmin::ok() {
    bool accepted = false;
    try {
        // A disconnected session counts as a wrong password, so the tabs stay hidden when there is
        // no database.
        accepted = md_.session().connected() && CheckAdministratorPassword(md_.session(), Text1->text());
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
        return;
    }
    if (!accepted) {
        platform::Messages::error(QStringLiteral("Password Invalid. Can not login"), QStringLiteral("Login"));
        Text1->setFocus();
        return;
    }
    // The typed password is cleared on success; on failure it stays in the box and gets the focus.
    Text1->clear();
    // Whatever is done here from now on is done as the administrator (queued prints and
    // the like carry this name). The password itself is not kept in the session.
    md_.session().CurrentUser = md_.session().AdminName;
    Tabs->show();
}

void frmAdmin::clearAll() {
    // findChildren reaches every line edit in the window, including those on the administrator
    // tab, so one Clear empties them all.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    // Removing the placeholder marks the password box as being for a new user again.
    Text6->setPlaceholderText(QString());
    if (md_.session().connected()) {
        try {
            // On a database error SNO stays empty, and SaveUser then picks the next number itself.
            Text2->setText(QString::number(data::NextNumber(md_.session().db(), QStringLiteral("usr"),
                                                            QStringLiteral("UID"))));
        } catch (const data::DatabaseError&) {
        }
    }
}

void frmAdmin::fillUsers() {
    // The rows are cleared first, so a refill does not append duplicates.
    GRD->setRowCount(0);
    try {
        QSqlQuery q = md_.session().db().run(QStringLiteral("SELECT UID, Name, Details FROM usr ORDER BY UID"));
        while (q.next()) {
            const int row = GRD->rowCount();
            GRD->insertRow(row);
            for (int c = 0; c < 3; ++c)
                GRD->setItem(row, c, new QTableWidgetItem(q.value(c).toString()));
        }
    } catch (const data::DatabaseError&) {
        // The list stays empty, as a grid that cannot be filled does.
    }
}

void frmAdmin::editUserRow(int row) {
    // Relies on the row having items in columns 0 to 2, which fillUsers creates for each row it
    // inserts.
    Text2->setText(GRD->item(row, 0)->text());
    Text3->setText(GRD->item(row, 1)->text());
    Text4->setText(GRD->item(row, 2)->text());
    Text6->clear(); // passwords are never shown; an empty box keeps the old one
    Text6->setPlaceholderText(QStringLiteral("(unchanged)"));
}

void frmAdmin::saveUser() {
    try {
        // The password box is passed to SaveUser unchanged; there an empty text keeps an existing
        // user's password.
        const UserSaveResult r = SaveUser(md_.session().db(), Text2->text(), Text3->text(), Text4->text(),
                                          Text6->text());
        if (!r.saved) {
            platform::Messages::error(r.message, r.title);
            Text3->setFocus();
            return;
        }
        // Text2 shows the UID that SaveUser used, which may be a newly allocated number.
        Text2->setText(QString::number(r.uid));
        // Repeats SaveUser's "ABC" default for empty details so that the form shows what was
        // stored.
        if (Text4->text().trimmed().isEmpty())
            Text4->setText(QStringLiteral("ABC"));
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
    }
}

void frmAdmin::saveAdministratorPassword() {
    try {
        const AdminPasswordChange r =
            ChangeAdministratorPassword(md_.session(), Text7->text(), Text8->text(), Text9->text());
        if (!r.changed) {
            platform::Messages::error(r.message, r.title);
            (r.message.startsWith(QLatin1String("Administrator")) ? Text7 : Text8)->setFocus();
            return;
        }
        platform::Messages::information(r.message, r.title);
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
    }
}

void frmAdmin::fillUserCombo() {
    try {
        // Signals are blocked while the combo is filled, so chooseUser does not run for each added
        // item; it runs once after the blocker is released.
        const QSignalBlocker quiet(Combo1);
        platform::FillList(md_.session().db(), QStringLiteral("SELECT UID, Name FROM usr ORDER BY UID"), {},
                           Combo1, true);
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
    }
    chooseUser();
}

void frmAdmin::chooseUser() {
    // The UID is the item's first four characters.
    Label7->setText(Combo1->currentText().left(4).trimmed());
    for (auto& section : rightsBoxes)
        for (QCheckBox* box : section)
            box->setChecked(false);
    if (Label7->text().isEmpty() || !md_.session().connected())
        return;
    // The rights table's eight entries are indexed from 0 in the same section order as
    // rightsBoxes.
    const platform::RightsTable rights = platform::UserRights(md_.session().db(), Label7->text().toInt());
    for (size_t s = 0; s < 8; ++s) {
        rightsBoxes[s][0]->setChecked(rights[s].Save);
        rightsBoxes[s][1]->setChecked(rights[s].Delete);
        rightsBoxes[s][2]->setChecked(rights[s].Report);
        rightsBoxes[s][3]->setChecked(rights[s].Edit);
    }
}

void frmAdmin::saveRights() {
    // With no user chosen, nothing is saved and no message is shown.
    if (Label7->text().isEmpty())
        return;
    // Each section's flags are taken in box order Save, Delete, Reports, Edit, which is also the
    // order of the braced initialiser's SectionRights fields.
    platform::RightsTable rights{};
    for (size_t s = 0; s < 8; ++s)
        rights[s] = {rightsBoxes[s][0]->isChecked(), rightsBoxes[s][1]->isChecked(),
                     rightsBoxes[s][2]->isChecked(), rightsBoxes[s][3]->isChecked()};
    const int uid = Label7->text().toInt();
    try {
        SaveUserRights(md_.session().db(), uid, rights);
    } catch (const data::DatabaseError&) {
        // Saving rights goes on past a failing step, as it always did.
    }
    // The logged-in user's own rights follow at once when they were the ones edited.
    platform::Session& s = md_.session();
    // The session's Rights are read again only when the edited user is the one logged in, and they
    // come from the stored rows, not from the boxes.
    if (s.CurrentUserId == uid)
        s.Rights = platform::UserRights(s.db(), uid);
    platform::Messages::information(QStringLiteral("Record saved"), QStringLiteral("Save"));
}

} // namespace quilla::app
