#pragma once

#include "platform/option_model.h"
#include "platform/report/report_engine.h"
#include "platform/session.h"

#include <QByteArray>
#include <QString>
#include <QTime>

#include <functional>

namespace quilla::printing {

// What printing needs from where it runs: the session, the options, and the ways out.
struct PrintContext {
    platform::Session& session;
    const platform::OptionModel& options;
    // Sends a text invoice's bytes to a port ("LPT1", "LPT3", "USB001"); throws PortError.
    std::function<void(const QString& port, const QByteArray& bytes)> sendToPort;
    // Shows a laid-out page or thermal invoice, or prints it at once when direct is set
    // ("Print Invoice Directly without view on the screen").
    std::function<void(const platform::report::RenderedReport& invoice, bool direct)> outputPage = {};
    QTime now = QTime::currentTime();
};

enum class PrintOutcome { Printed, Queued, NothingToPrint, NotPrinted };

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::NotPrinted;
    QString message; // for the user when nothing was printed
};

// PrintInvoice: the layout the options choose, for invoice n. kind is "INV" from the
// invoice view and "inv" from the remote queue; page and thermal layouts print only
// for "INV". Throws PortError or data::DatabaseError.
PrintResult PrintInvoice(const PrintContext& ctx, const QString& kind, int n, bool flag);

// The bytes the selected text layout would send for invoice n (empty when the invoice
// has no lines).
QByteArray TextInvoiceFor(const PrintContext& ctx, int style, int n);

// QueueRemotePrint: one row in RemPrint for the workstation that owns the printer.
void QueueRemotePrint(const data::Database& db, int n, const QString& user);

// RemotePrintPoll: on a workstation with a local dot-matrix printer, first takes over
// the claims of pollers that are gone (remote_print_queue.h), then claims the invoice
// of one waiting queue row (all its rows, so a copy queued twice prints once) so that
// no other poller can print it too, prints it and deletes the rows it claimed.
// Returns the invoice printed, or 0 when there was none (or another poller won).
int RemotePrintPoll(const PrintContext& ctx);

} // namespace quilla::printing
