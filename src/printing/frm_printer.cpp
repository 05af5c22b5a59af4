/*
 * Window for managing a queue of printers the user switches between. It lists the printers
 * installed on the computer beside a grid filled from the DefaultPrinter table. The buttons add
 * the chosen installed printer to the queue, remove a queued one, or mark one as the default.
 * Every change refreshes the grid from the database. Removing a printer or setting a default also
 * updates the session's DefaultPrinterSerial and DefaultPrinterName, so later printing follows the
 * queue's Def mark.
 */
#include "printing/frm_printer.h"

#include "data/lookups.h"
#include "platform/grid/flex_grid.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "printing/printer_queue.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quilla::printing {

frmPrinter::frmPrinter(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(QStringLiteral("Printer"));
    auto* layout = new QHBoxLayout(this);
    auto* installed = new QGroupBox(QStringLiteral("Installed Printers"), this);
    auto* il = new QVBoxLayout(installed);
    List1 = new QListWidget(installed);
    List1->setObjectName(QStringLiteral("List1"));
    // Printer names that are blank after trimming are not offered.
    for (const QString& name : platform::InstalledPrinters())
        if (!name.trimmed().isEmpty())
            List1->addItem(name);
    il->addWidget(List1);
    layout->addWidget(installed, 1);

    auto* buttons = new QVBoxLayout;
    // Each button is created with an object name equal to its member name and stacked in the
    // middle column between two stretches.
    auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch(1);
    Command4 = button("Command4", QStringLiteral("Add >>"));
    Command5 = button("Command5", QStringLiteral("<< Remove"));
    Command6 = button("Command6", QStringLiteral("Set Selected as Default"));
    Command7 = button("Command7", QStringLiteral("Close"));
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto* queue = new QGroupBox(QStringLiteral("Printer in Queue"), this);
    auto* ql = new QVBoxLayout(queue);
    MSDP = new platform::FlexGrid(queue);
    MSDP->setObjectName(QStringLiteral("MSDP"));
    ql->addWidget(MSDP);
    layout->addWidget(queue, 1);

    connect(Command4, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { add(); }); });
    connect(Command5, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { remove(); }); });
    connect(Command6, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { setSelectedAsDefault(); }); });
    // Close hides the enclosing MDI subwindow instead of destroying it. If the window is not
    // inside a QMdiSubWindow, the button does nothing.
    connect(Command7, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->hide();
    });
    fillGrid();
}

void frmPrinter::fillGrid() {
    // Without a database connection the grid is left as it is; the constructor still succeeds.
    if (!host_.session().connected())
        return;
    platform::FillGrid(host_.session().db(), QStringLiteral("SELECT SNO, PrinterName, Def FROM DefaultPrinter ORDER BY SNO"),
                       {}, MSDP);
    // Grid column 0 gets zero width, and the query's SNO, PrinterName and Def columns land in grid
    // columns 1 to 3, which is why currentSerial reads column 1 and setSelectedAsDefault reads
    // column 2. Only the first four columns are sized.
    const int widths[] = {0, 700, 3000, 700};
    for (int c = 0; c < MSDP->Cols() && c < 4; ++c)
        MSDP->setColWidth(c, widths[c]);
}

int frmPrinter::currentSerial() const {
    const int row = MSDP->currentIndex().isValid() ? MSDP->currentIndex().row() : -1;
    // The grid's TextMatrix rows run one ahead of the view's row index. With no current row the
    // result is 0, which every caller treats as "nothing chosen".
    return row < 0 ? 0 : MSDP->TextMatrix(row + 1, 1).toInt();
}

void frmPrinter::add() {
    if (!List1->currentItem() || !host_.session().connected())
        return;
    // An error message is shown only when the change was not made and a message came back; in
    // every case the grid is refilled.
    const QueueChange r = AddToPrinterQueue(host_.session().db(), List1->currentItem()->text());
    if (!r.done && !r.message.isEmpty())
        platform::Messages::error(r.message, r.title);
    fillGrid();
}

void frmPrinter::remove() {
    const int serial = currentSerial();
    if (serial <= 0)
        return;
    platform::Session& s = host_.session();
    RemoveFromPrinterQueue(s.db(), serial);
    fillGrid();
    // After a removal the session's default is read back from whichever queue row now has Def = 1,
    // so it follows the queue even when the removed printer was the default.
    s.DefaultPrinterSerial = data::ScalarLookup(s.db(), QStringLiteral("DefaultPrinter"), QStringLiteral("SNO"), QStringLiteral("Def = 1")).toInt();
    s.DefaultPrinterName = data::ScalarLookup(s.db(), QStringLiteral("DefaultPrinter"), QStringLiteral("PrinterName"), QStringLiteral("Def = 1")).toString();
}

void frmPrinter::setSelectedAsDefault() {
    const int serial = currentSerial();
    if (serial <= 0)
        return;
    platform::Session& s = host_.session();
    const QString name = MSDP->TextMatrix(MSDP->currentIndex().row() + 1, 2);
    // The printing system's default follows when it knows the printer; the queue's mark
    // moves either way.
    platform::MakeDefaultPrinter(name);
    // The queue's mark, the session and the grid are updated whatever MakeDefaultPrinter achieved.
    MarkDefaultPrinter(s.db(), serial);
    s.DefaultPrinterSerial = serial;
    s.DefaultPrinterName = name;
    fillGrid();
}

} // namespace quilla::printing
