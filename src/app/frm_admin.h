#pragma once

#include "platform/rights.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace quilla::app {

class frmMD;

// "Administrator": the users who may log in and their rights, behind the administrator
// password.
class frmAdmin : public QWidget {
    Q_OBJECT

public:
    explicit frmAdmin(frmMD& md, QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr;      // the administrator password that opens the window
    QPushButton* Command1 = nullptr; // "&OK": checks it and shows the tabs
    QPushButton* Command2 = nullptr; // "E&xit": unloads, so the next opening asks again
    QLabel* Label21 = nullptr;       // hidden hint: double-click explains the password
    QTabWidget* Tabs = nullptr;      // Users, Administrator Login, User Rights
    // Users
    QLineEdit* Text2 = nullptr;      // the user's number (UID)
    QLineEdit* Text3 = nullptr;      // the user's login name
    QLineEdit* Text4 = nullptr;      // details
    QLineEdit* Text6 = nullptr;      // the user's password (blank keeps the old one)
    QCheckBox* Check33 = nullptr;    // "Show Characters" of the password
    QPushButton* Command3 = nullptr; // "&Save" the user
    QPushButton* Command5 = nullptr; // "&Delete" (never enabled)
    QPushButton* Command4 = nullptr; // "&Clear" the user's fields
    QTableWidget* GRD = nullptr;     // the users; double-click loads one for editing
    // Administrator Login
    QLineEdit* Text7 = nullptr;      // old administrator password
    QLineEdit* Text8 = nullptr;      // new administrator password
    QLineEdit* Text9 = nullptr;      // the new one again
    QPushButton* Command6 = nullptr; // "Save" the administrator password
    QPushButton* Command7 = nullptr; // "Clear" the three
    // User Rights
    QComboBox* Combo1 = nullptr;     // the user whose rights are shown
    std::array<std::array<QCheckBox*, 4>, 8> rightsBoxes{}; // [section][Save, Delete, Reports, Edit]
    QPushButton* Command8 = nullptr; // "Save" the rights
    QLabel* Label7 = nullptr;        // UID whose rights are being edited

    void ok();
    void saveUser();
    void clearAll();
    void fillUsers();
    void editUserRow(int row);
    void saveAdministratorPassword();
    void fillUserCombo();
    void chooseUser();
    void saveRights();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmMD& md_;
};

} // namespace quilla::app
