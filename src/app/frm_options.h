#pragma once

#include "platform/option_model.h"

#include <QHash>
#include <QWidget>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QListWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace quilla::data {
class Database;
}

namespace quilla::app {

class frmMD;

// The data and log file rows (Info 19 and 20) with their defaults, when missing; the
// "Browse" buttons add them before asking for a file.
void AddDataFileRows(const data::Database& db);

// "Options": the workstation's invoice, purchase, printer and general options. Loaded
// hidden at login; its model is what printing and the views read.
class frmOptions : public QWidget {
    Q_OBJECT

public:
    explicit frmOptions(frmMD& md, QWidget* parent = nullptr);

    platform::OptionModel& model() { return model_; }
    bool OptionsDirty() const { return dirty_; }
    // A check box or option button by its control name ("Check7", "Option12", "OpPL").
    QAbstractButton* control(const QString& name) const { return buttons_.value(name); }

    QSpinBox* Text1 = nullptr; // decimals
    QLabel* Label2 = nullptr;  // decimals example
    QSpinBox* Text2 = nullptr; // blank lines
    QPlainTextEdit* Text7 = nullptr;
    QLineEdit* Text6 = nullptr; // profit security password
    QListWidget* List1 = nullptr;
    QLabel *Label4 = nullptr, *Label13 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QLabel *ImgSig = nullptr, *ImgNote = nullptr, *ImgMono = nullptr;
    QPushButton *Command3 = nullptr, *Command1 = nullptr, *Command2 = nullptr, *Command8 = nullptr;
    QWidget* SaveFrame = nullptr;
    QTabWidget* Tabs = nullptr;

    // "&Save Settings"
    void saveSettings();
    // "Close": asks about unsaved changes, then hides the window.
    void close();
    // GeneralSettings: the settings files into the controls (also "No" on closing).
    void readSettings();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QAbstractButton* check(const QString& name, const QString& caption, QWidget* parent);
    QAbstractButton* option(const QString& name, const QString& caption, QWidget* parent);
    QWidget* invoiceTab();
    QWidget* purchaseTab();
    QWidget* printerTab();
    QWidget* generalTab();
    void modelToControls();
    void controlsToModel();
    void showLayoutSet();
    void showPictures();
    void browsePicture(int slot);
    void markDirty();

    frmMD& md_;
    platform::OptionModel model_;
    QHash<QString, QAbstractButton*> buttons_;
    QGroupBox *dotSet_ = nullptr, *laserSet_ = nullptr, *thermalSet_ = nullptr;
    QGroupBox *portFrame_ = nullptr, *locationFrame_ = nullptr;
    QTimer* dirtyTimer_ = nullptr;
    bool dirty_ = false;
    bool loading_ = false;
};

} // namespace quilla::app
