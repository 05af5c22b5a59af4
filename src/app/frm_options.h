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

    QSpinBox* Text1 = nullptr;       // decimal places of amounts
    QLabel* Label2 = nullptr;        // an amount shown with those decimals
    QSpinBox* Text2 = nullptr;       // blank lines after a dot-matrix invoice
    QPlainTextEdit* Text7 = nullptr; // the invoice end note (laser printer only)
    QLineEdit* Text6 = nullptr;      // profit security password, six characters
    QListWidget* List1 = nullptr;    // installed printers
    QLabel* Label4 = nullptr;        // the signature picture's file
    QLabel* Label13 = nullptr;       // the end-note picture's file
    QLabel* Label7 = nullptr;        // the data file
    QLabel* Label8 = nullptr;        // the log file
    QLabel* ImgSig = nullptr;        // the signature picture
    QLabel* ImgNote = nullptr;       // the end-note picture
    QLabel* ImgMono = nullptr;       // the monogram
    QPushButton* Command3 = nullptr; // "&Save Settings"
    QPushButton* Command1 = nullptr; // "Close", asking about unsaved changes
    QPushButton* Command2 = nullptr; // "Set as Default" printer
    QPushButton* Command8 = nullptr; // saves the profit security password
    QWidget* SaveFrame = nullptr;    // the save row, red while changes are unsaved
    QTabWidget* Tabs = nullptr;      // Invoice, Purchase, Printer, General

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
