#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quilla::app {

class frmMD;

// The login window: data server, user, password and catalog, the Server/Client toggle,
// and the way into the users window before anyone logs in.
class frmLogin : public QWidget {
    Q_OBJECT

public:
    explicit frmLogin(frmMD& md, QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr; // "Data Server:"
    QLineEdit* Text2 = nullptr; // "User Name:"
    QLineEdit* Text3 = nullptr; // "Password:"
    QLineEdit* Text4 = nullptr; // "Closing:" (catalog)
    QLabel* Label4 = nullptr;   // the Server/Client toggle
    QPushButton* Command1 = nullptr; // "Login"
    QPushButton* Image2 = nullptr;   // the key: users and rights without a login
    QPushButton* Label7 = nullptr;   // "X"

    void login();
    void administratorEntry();
    void toggleMode();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmMD& md_;
};

} // namespace quilla::app
