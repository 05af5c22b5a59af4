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

    QLineEdit* Text1 = nullptr; // "Enter Password:"
    QPushButton* Command1 = nullptr; // "&OK"
    QPushButton* Command2 = nullptr; // "E&xit"
    QLabel* Label21 = nullptr;
    QTabWidget* Tabs = nullptr;
    // Users
    QLineEdit *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text6 = nullptr;
    QCheckBox* Check33 = nullptr;
    QPushButton *Command3 = nullptr, *Command5 = nullptr, *Command4 = nullptr;
    QTableWidget* GRD = nullptr;
    // Administrator Login
    QLineEdit *Text7 = nullptr, *Text8 = nullptr, *Text9 = nullptr;
    QPushButton *Command6 = nullptr, *Command7 = nullptr;
    // User Rights
    QComboBox* Combo1 = nullptr;
    std::array<std::array<QCheckBox*, 4>, 8> rightsBoxes{}; // [section][Save, Delete, Reports, Edit]
    QPushButton* Command8 = nullptr;
    QLabel* Label7 = nullptr; // UID being edited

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
