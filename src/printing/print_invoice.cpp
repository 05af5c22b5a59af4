/*
 * Picks from the options how invoice n is printed and sends it there. With Option1 set, a
 * workstation without OpPL only queues the invoice in RemPrint; with OpPL, USB001 gets page-laid
 * text invoices through outputPage, and LPT1 or LPT3 get the selected text layout's bytes through
 * sendToPort. Without Option1, only the invoice view ("INV" with flag) prints a page or thermal
 * layout, prepared and then rendered. RemotePrintPoll runs on the printer's workstation: it claims
 * a queued invoice, prints it through PrintInvoice, then finishes or releases the claim.
 */
#include "printing/print_invoice.h"

#include "data/lookups.h"
#include "platform/line_printer.h"
#include "printing/page_invoice.h"
#include "printing/ports.h"
#include "printing/remote_print_queue.h"
#include "printing/text_invoice.h"
#include "printing/usb_invoice.h"

namespace quilla::printing {

using namespace platform::text_forms;

namespace {

// Option4 wins over Option5, and when neither is set the port is USB001.
QString portOf(const platform::OptionModel& o) {
    return o.Option4 ? QStringLiteral("LPT1") : o.Option5 ? QStringLiteral("LPT3") : QStringLiteral("USB001");
}

TextInvoiceSettings settingsFor(const PrintContext& ctx) {
    TextInvoiceSettings s;
    // Only the Info rows numbered up to 4 fill the heading lines, in order; when fewer rows exist,
    // the remaining heading lines are left as they were.
    QSqlQuery q = ctx.session.db().run(QStringLiteral("SELECT Valu FROM Info WHERE Nbr <= 4 ORDER BY Nbr"));
    for (int i = 0; i < 4 && q.next(); ++i)
        s.heading[i] = PrinterSafe(q.value(0).toString());
    s.printHeading = ctx.options.Check7;
    s.printBalance = ctx.options.Check8;
    // Text2 is clamped, so 300 gives 255 blank lines and -2 gives none.
    s.blankLines = qBound(0, ctx.options.Text2, 255);
    s.time = ctx.now;
    return s;
}

// Option18 wins over Option19: end note 1, else 2, else 0.
int endNoteOf(const platform::OptionModel& o) { return o.Option18 ? 1 : o.Option19 ? 2 : 0; }

// Counting the invoice's InvM rows tells an invoice without lines apart from one that does not
// exist, and the user's message says which.
PrintResult nothingToPrint(const data::Database& db, int n) {
    const bool exists = db.value(QStringLiteral("SELECT count(*) FROM InvM WHERE InvNo = ?"), {n}).toInt() > 0;
    return {PrintOutcome::NothingToPrint, exists ? QStringLiteral("Invoice %1 has no lines; nothing was printed.").arg(n)
                                                 : QStringLiteral("There is no invoice %1; nothing was printed.").arg(n)};
}

} // namespace

QByteArray TextInvoiceFor(const PrintContext& ctx, int style, int n) {
    const std::optional<TextInvoice> inv = LoadTextInvoice(ctx.session.db(), n, endNoteOf(ctx.options));
    // No loaded invoice means it has no lines, and callers read the empty bytes that way.
    if (!inv)
        return {};
    return TextInvoiceBytes(style, *inv, settingsFor(ctx));
}

PrintResult PrintInvoice(const PrintContext& ctx, const QString& kind, int n, bool flag) {
    const platform::OptionModel& o = ctx.options;
    if (o.Option1) {
        const QString port = portOf(o);
        // Without OpPL this workstation prints nothing itself: the invoice is queued for the one
        // with the printer, whatever kind and flag say.
        if (!o.OpPL) {
            QueueRemotePrint(ctx.session.db(), n, ctx.session.CurrentUser);
            return {PrintOutcome::Queued, {}};
        }
        if (port == QLatin1String("USB001")) {
            // Through the printing system, whatever style is chosen.
            const std::optional<TextInvoice> inv = LoadTextInvoice(ctx.session.db(), n, endNoteOf(o));
            if (!inv)
                return nothingToPrint(ctx.session.db(), n);
            // Checked after loading, so a missing invoice still reports nothing to print where no
            // page output exists.
            if (!ctx.outputPage)
                return {PrintOutcome::NotPrinted, QStringLiteral("Invoices for a USB printer cannot be printed here.")};
            ctx.outputPage(UsbInvoicePages(*inv, settingsFor(ctx), o), true);
            return {PrintOutcome::Printed, {}};
        }
        // LPT1 and LPT3 alike print the selected text layout to their own port.
        const int style = o.DotMatrixStyle;
        // Only text styles 1 to 5 exist; any other DotMatrixStyle returns NotPrinted with no
        // message.
        if (style < 1 || style > 5)
            return {PrintOutcome::NotPrinted, {}};
        const QByteArray bytes = TextInvoiceFor(ctx, style, n);
        if (bytes.isEmpty())
            return nothingToPrint(ctx.session.db(), n);
        ctx.sendToPort(port, bytes);
        return {PrintOutcome::Printed, {}};
    }
    // The remote queue's lower-case "inv" stops here, as does a call with flag unset.
    if (!flag || kind != QLatin1String("INV"))
        return {PrintOutcome::NotPrinted, {}};
    // Option2 picks the laser style; otherwise the thermal style is used.
    const int style = o.Option2 ? o.LaserStyle : o.ThermalStyle;
    PageInvoice invoice = PreparePageInvoice(ctx.session, o, style, n);
    if (!invoice.report)
        return nothingToPrint(ctx.session.db(), n);
    const platform::report::RenderedReport pages = RenderPageInvoice(ctx.session, invoice);
    if (!ctx.outputPage)
        return {PrintOutcome::NotPrinted, QStringLiteral("Page invoices cannot be shown here.")};
    // Check12 prints at once instead of showing the invoice first.
    ctx.outputPage(pages, o.Check12);
    return {PrintOutcome::Printed, {}};
}

void QueueRemotePrint(const data::Database& db, int n, const QString& user) {
    db.transaction([&] {
        // Several workstations queue at once: each takes its own number.
        const int sno = data::TakeNextNumber(db, QStringLiteral("RemPrint"), QStringLiteral("sno"));
        db.run(QStringLiteral("INSERT INTO RemPrint (sno, LC, NBR, USR) VALUES (?, 1, ?, ?)"), {sno, n, user});
    });
}

int RemotePrintPoll(const PrintContext& ctx) {
    const platform::OptionModel& o = ctx.options;
    // Only a connected workstation with its own printer (Option1 and OpPL) polls; any other
    // returns 0 at once.
    if (!o.Option1 || !o.OpPL || !ctx.session.connected())
        return 0;
    const data::Database& db = ctx.session.db();
    // Putting abandoned claims back first lets this same poll claim an invoice whose poller died.
    remote_queue::TakeOverAbandonedClaims(db);
    const std::optional<int> n = remote_queue::ClaimNext(db);
    if (!n)
        return 0;
    try {
        // Any outcome that returns, printed or not, goes on to Finish; only a throw releases the
        // claim.
        PrintInvoice(ctx, QStringLiteral("inv"), *n, true);
    } catch (...) {
        // Not printed: the rows wait again for the next poll. Should the server not
        // hear of it, the next poll takes the claim back itself.
        try {
            remote_queue::Release(db, *n);
        } catch (const data::DatabaseError&) {
        }
        // A failed release is swallowed so that the print error itself reaches the caller.
        throw;
    }
    remote_queue::Finish(db, *n);
    return *n;
}

} // namespace quilla::printing
