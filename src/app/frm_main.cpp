/*
 * Builds the main menu: a grid with one column for the main section and one for the detailed
 * section, each button opening a registered window through the main window. Buttons start disabled
 * and are enabled only for windows the main window can make. The constructor also loads the
 * default printer into the session when connected and refreshes the main caption.
 */
#include "app/frm_main.h"

#include "app/frm_md.h"
#include "app/printer_switch.h"
#include "platform/header_band.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quilla::app {

frmMain::frmMain(frmMD& md, QWidget* parent) : QWidget(parent), md_(md) {
    setWindowTitle(QStringLiteral("Main Menu"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new platform::HeaderBand(QStringLiteral("Main Section"), this));
    auto* ground = new QWidget(this);
    ground->setStyleSheet(QStringLiteral(
        "QPushButton { min-width: 220px; min-height: 44px; font-size: 13pt; }"
        "QLabel { font-size: 14pt; font-weight: bold; }"));
    outer->addWidget(ground, 1);
    auto* centre = new QVBoxLayout(ground);
    auto* panel = new QWidget(ground);
    auto* grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(40);
    grid->addWidget(new QLabel(QStringLiteral("Main Section"), panel), 0, 0, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Detailed Section"), panel), 0, 1, Qt::AlignHCenter);

    struct Entry {
        const char* caption;
        const char* window; // empty: no window of its own
        int column;
        int tab = -1; // the tab a tabbed window opens on
    };
    const Entry entries[] = {
        {"Invoice View", "frmInvVw", 0},         {"Reports", "frmReport", 1},
        {"Purchase View", "frmPurchVw", 0},      {"Distribution", "frmDist", 1, 0},
        {"Invoice Return View", "frmSRView", 0}, {"Expenses", "frmExp", 1},
        {"Purchase Return View", "frmPurchRetVw", 0}, {"Banking", "frmBank", 1},
        {"Daily Sale", "", 0},                   {"Balance Sheet", "frmBSheet", 1},
    };
    // Next free row per column, below the headings in row 0. With five entries in each column,
    // both counters end at 6, which is the row the Close button takes, spanning both columns.
    int rows[2] = {1, 1};
    for (const Entry& e : entries) {
        auto* b = new QPushButton(QLatin1String(e.caption), panel);
        // The caption doubles as the object name, which is how button() finds a button.
        b->setObjectName(QLatin1String(e.caption));
        const QString window = QLatin1String(e.window);
        b->setProperty("opens", window);
        b->setEnabled(false);
        // An entry without a window, such as Daily Sale, gets no handler and stays disabled.
        if (!window.isEmpty()) {
            // The tab is captured per entry; -1 leaves the window on whatever tab it shows.
            connect(b, &QPushButton::clicked, this, [this, window, tab = e.tab] { md_.openChild(window, tab); });
        }
        grid->addWidget(b, rows[e.column]++, e.column);
    }
    auto* close = new QPushButton(QStringLiteral("Close"), panel);
    close->setObjectName(QStringLiteral("Close"));
    close->setStyleSheet(QStringLiteral("background: #f57c00; color: white; font-weight: bold;"));
    connect(close, &QPushButton::clicked, this, [] { QCoreApplication::exit(0); });
    grid->addWidget(close, std::max(rows[0], rows[1]), 0, 1, 2, Qt::AlignHCenter);
    centre->addStretch(1);
    centre->addWidget(panel, 0, Qt::AlignHCenter);
    centre->addStretch(2);

    // The buttons whose windows this build has.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Close has no "opens" property and keeps its enabled state.
        const QString window = b->property("opens").toString();
        if (!window.isEmpty())
            b->setEnabled(md_.hasWindow(window));
    }
    platform::Session& s = md_.session();
    // Without a connection, the session keeps whatever printer it already had and the caption
    // shows that.
    if (s.connected()) {
        const DefaultPrinterChoice current = CurrentDefaultPrinter(s.db());
        s.DefaultPrinterSerial = current.serial;
        s.DefaultPrinterName = current.name;
    }
    md_.updateCaption();
}

QPushButton* frmMain::button(const QString& caption) const {
    return findChild<QPushButton*>(caption);
}

} // namespace quilla::app
