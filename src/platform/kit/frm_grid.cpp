/*
 * Shows the rows of the session's list statement in a grid, with buttons to export them and to
 * leave. The window reloads each time it is shown, so the caller sets ListStatement and ListValues
 * before showing it.
 */
#include "platform/kit/frm_grid.h"

#include "platform/grid/flex_grid.h"
#include "platform/busy_progress.h"
#include "platform/spreadsheet/flex_excel.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace quilla::platform::kit {

frmGrid::frmGrid(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(QStringLiteral("List"));
    auto* layout = new QVBoxLayout(this);
    GRD = new platform::FlexGrid(this);
    GRD->setObjectName(QStringLiteral("GRD"));
    layout->addWidget(GRD, 1);
    auto* buttons = new QHBoxLayout;
    Command2 = new QPushButton(QStringLiteral("&Transfer to Excel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("E&xit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    layout->addLayout(buttons);
    connect(Command2, &QPushButton::clicked, this, [this] { transfer(); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        // Exit hides the sub-window instead of closing it, so the form can be shown again and
        // reloads then.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->hide();
    });
}

void frmGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    load();
}

void frmGrid::load() {
    platform::Session& s = host_.session();
    // Without a connection or a statement, the grid keeps whatever it showed last.
    if (!s.connected() || s.ListStatement.isEmpty())
        return;
    platform::FillGrid(s.db(), s.ListStatement, s.ListValues, GRD);
    // Codes and names whole: each column as wide as what its loaded rows hold.
    GRD->resizeColumnsToContents();
    // Column 0, the running number, is set to 0 twips, which hides it.
    GRD->setColWidth(0, 0);
}

QString frmGrid::transfer() { return platform::ExportGrid(host_, *GRD, platform::ExportsFolder()); }
} // namespace quilla::platform::kit
