/*
 * Shows and edits the business details and the two warranty texts in a two-tab window tied to the
 * main window's session. The constructor builds both tabs and then calls load, which fills every
 * box from the database when a session is connected. save writes back only what the visible tab
 * holds. Close hides the enclosing subwindow rather than deleting it, so the window and any
 * unsaved text stay loaded for the next opening.
 */
#include "app/frm_info.h"

#include "app/business_info.h"
#include "app/frm_md.h"
#include "platform/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quilla::app {

frmInfo::frmInfo(frmMD& md, QWidget* parent) : QWidget(parent), md_(md) {
    setWindowTitle(QStringLiteral("Information"));
    auto* layout = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    layout->addWidget(Tabs, 1);

    auto* company = new QWidget(Tabs);
    auto* form = new QFormLayout(company);
    // Each box gets its field name as its object name. save looks a box up by the name a refused
    // company save reports in r.focus, so these names must match what that result can return.
    auto line = [company](const char* name) {
        auto* e = new QLineEdit(company);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    Text1 = line("Text1");
    Text2 = line("Text2");
    Text3 = line("Text3");
    Text4 = line("Text4");
    Text5 = line("Text5");
    // Room for a sixty-character name or address line, not the whole screen.
    for (QLineEdit* e : {Text1, Text2, Text3, Text4, Text5})
        e->setMaximumWidth(e->fontMetrics().averageCharWidth() * 66);
    auto* businessLabel = new QLabel(QStringLiteral("Business Name:"), company);
    QFont bold = businessLabel->font();
    bold.setBold(true);
    businessLabel->setFont(bold);
    form->addRow(QStringLiteral("Onwer Name:"), Text1);
    form->addRow(businessLabel, Text2);
    form->addRow(QStringLiteral("Address:"), Text3);
    form->addRow(QString(), Text4);
    form->addRow(QStringLiteral("Contact:"), Text5);
    Tabs->addTab(company, QStringLiteral("Company Information"));

    auto* warranty = new QWidget(Tabs);
    auto* wlayout = new QVBoxLayout(warranty);
    Text6 = new QPlainTextEdit(warranty);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text7 = new QPlainTextEdit(warranty);
    Text7->setObjectName(QStringLiteral("Text7"));
    wlayout->addWidget(new QLabel(QStringLiteral("Warranty: No.1"), warranty));
    wlayout->addWidget(Text6);
    wlayout->addWidget(new QLabel(QStringLiteral("Warranty: No.2"), warranty));
    wlayout->addWidget(Text7);
    Tabs->addTab(warranty, QStringLiteral("Warranty"));

    auto* buttons = new QHBoxLayout;
    Command2 = new QPushButton(QStringLiteral("Save"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    layout->addLayout(buttons);
    connect(Command2, &QPushButton::clicked, this, [this] { save(); });
    // Only hides. The main window keeps its subwindows loaded and treats a subwindow hiding itself
    // as a close. Outside a subwindow the button does nothing.
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->hide();
    });
    load();
}

void frmInfo::load() {
    // Without a connection the boxes stay empty and no error is shown.
    if (!md_.session().connected())
        return;
    try {
        const BusinessInfo info = LoadBusinessInfo(md_.session().db());
        Text1->setText(info.owner);
        Text2->setText(info.business);
        Text3->setText(info.address1);
        Text4->setText(info.address2);
        Text5->setText(info.contact);
        Text6->setPlainText(info.warranty1);
        Text7->setPlainText(info.warranty2);
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
    }
}

void frmInfo::save() {
    try {
        // Each warranty text is cut to its first 850 characters before it is saved; the boxes
        // themselves keep the full text.
        BusinessInfo info{Text1->text(), Text2->text(), Text3->text(), Text4->text(), Text5->text(),
                          Text6->toPlainText().left(850), Text7->toPlainText().left(850)};
        // Tab 1 is Warranty, and only the warranty texts are written from it; from the other tab
        // only the company fields are written. Edits on the tab not in view are not saved.
        if (Tabs->currentIndex() == 1) {
            SaveWarranties(md_.session().db(), info);
        } else {
            const InfoSaveResult r = SaveCompanyInfo(md_.session().db(), info);
            // A refused save shows the result's message and title, moves the focus to the box the
            // result names, and skips the Saved message.
            if (!r.saved) {
                platform::Messages::error(r.message, r.title);
                if (auto* box = findChild<QLineEdit*>(r.focus))
                    box->setFocus();
                return;
            }
            Text4->setText(info.address2);
            Text5->setText(info.contact);
        }
        platform::Messages::information(QStringLiteral("Saved"), QStringLiteral("Save"));
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
    }
}

} // namespace quilla::app
