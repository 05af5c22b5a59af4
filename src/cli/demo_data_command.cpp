/*
 * Implements the demo-data command. runDemoData checks the options into a DemoOptions, then opens
 * the database, creating it when it is missing. With --if-empty it stops early if the database
 * already holds documents. Otherwise it ensures the schema and hands the options to
 * GenerateDemoData, printing progress lines and then a summary. DemoDataCommand registers the
 * name, help texts and option table, with runDemoData as the handler. Usage mistakes leave as
 * UsageError, and database failures print a message and return 1.
 */
#include "cli/command_line.h"

#include "data/demo/demo_data.h"
#include "data/schema.h"

#include <QElapsedTimer>

namespace quilla::cli {

namespace {

int runDemoData(CommandContext& ctx) {
    data::DemoOptions options;
    if (!ctx.args.isEmpty())
        throw UsageError(QStringLiteral("unexpected argument \"%1\".").arg(ctx.args.first()));
    // Reads the named option as a 64-bit whole number inside lo..hi inclusive. Text that is not a
    // number, or is out of range, raises a UsageError that quotes the text as given; for example
    // "--invoices 0" fails against lo 1.
    auto number = [&](const QString& name, qint64 lo, qint64 hi) {
        bool ok = false;
        const qint64 v = ctx.value(name).toLongLong(&ok);
        if (!ok || v < lo || v > hi)
            throw UsageError(QStringLiteral("--%1 takes a whole number from %2 to %3, not \"%4\".")
                                 .arg(name)
                                 .arg(lo)
                                 .arg(hi)
                                 .arg(ctx.value(name)));
        return v;
    };
    if (ctx.isSet(QStringLiteral("invoices")))
        options.invoices = int(number(QStringLiteral("invoices"), 1, 2000000));
    if (ctx.isSet(QStringLiteral("seed")))
        options.seed = quint64(number(QStringLiteral("seed"), 0, std::numeric_limits<qint64>::max()));
    options.force = ctx.isSet(QStringLiteral("force"));
    // --force overrides --if-empty: when both are set, the emptiness check below is skipped and
    // generation goes ahead.
    const bool ifEmpty = ctx.isSet(QStringLiteral("if-empty"));
    if (ctx.isSet(QStringLiteral("password"))) {
        // An empty --password is refused rather than taken as a password. Without the option,
        // options.password keeps the value DemoOptions starts with.
        if (ctx.value(QStringLiteral("password")).isEmpty())
            throw UsageError(QStringLiteral("--password needs a value."));
        options.password = ctx.value(QStringLiteral("password"));
    }

    auto db = OpenForCommand(ctx, data::Database::OpenMode::CreateIfMissing);
    if (!db)
        return 1;
    // The schema is ensured first so that HoldsDocuments can query its tables even on a database
    // just created. Finding documents returns 0, so a script sees success.
    if (ifEmpty && !options.force) {
        try {
            data::EnsureSchema(*db);
            if (data::HoldsDocuments(*db)) {
                ctx.out << "The database " << db->target().describe()
                        << " already holds documents; it was left as it is.\n";
                return 0;
            }
        } catch (const data::DatabaseError& e) {
            ctx.err << "quilla-closing demo-data: " << e.message() << "\n";
            return 1;
        }
    }
    QElapsedTimer timer;
    timer.start();
    QString shown;
    // Prints only when the stage changes or reaches 100 percent. For example, ("Invoices", 10),
    // ("Invoices", 40), ("Invoices", 100) prints the first and the last. The stage, shown and
    // timer are captured by reference, so they must outlive GenerateDemoData.
    options.progress = [&](const QString& stage, int percent) {
        if (stage != shown || percent == 100) {
            ctx.out << QStringLiteral("%1% %2 (%3 s)\n")
                           .arg(percent, 3)
                           .arg(stage)
                           .arg(timer.elapsed() / 1000.0, 0, 'f', 1);
            // Flushes each line so progress shows while generation is still running.
            ctx.out.flush();
            shown = stage;
        }
    };
    try {
        // Runs again here because the earlier EnsureSchema happens only on the --if-empty path.
        data::EnsureSchema(*db);
        const data::DemoSummary s = data::GenerateDemoData(*db, options);
        ctx.out << QStringLiteral("Wrote %1 invoices (%2 lines), %3 sale returns, %4 purchases "
                                  "(%5 lines), %6 items, %7 customers, %8 ledger rows into %9 "
                                  "in %10 s.\n")
                       .arg(s.invoices)
                       .arg(s.invoiceLines)
                       .arg(s.saleReturns)
                       .arg(s.purchases)
                       .arg(s.purchaseLines)
                       .arg(s.items)
                       .arg(s.customers)
                       .arg(s.ledgerRows)
                       .arg(db->target().describe())
                       .arg(timer.elapsed() / 1000.0, 0, 'f', 1);
        ctx.out << "Users Admin, Counter and Accounts log in with the password given by "
                   "--password (default \"demo\").\n";
    } catch (const data::DatabaseError& e) {
        ctx.err << "quilla-closing demo-data: " << e.message() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

Command DemoDataCommand() {
    return {QStringLiteral("demo-data"),
            QStringLiteral("Fill the database with a consistent demo business (deterministic)."),
            {},
            {{QStringLiteral("invoices"), QStringLiteral("sale invoices to write (default 3000; about ten lines each)"),
              QStringLiteral("N")},
             {QStringLiteral("seed"), QStringLiteral("the same seed writes the same business (default 1)"), QStringLiteral("S")},
             {QStringLiteral("password"),
              QStringLiteral("the password of the demo users Admin, Counter and Accounts (default \"demo\")"),
              QStringLiteral("TEXT")},
             {QStringLiteral("force"), QStringLiteral("replace everything the database holds")},
             {QStringLiteral("if-empty"), QStringLiteral("do nothing when the database already holds documents")}},
            QStringLiteral("It prints its progress stage by stage, then what it wrote."),
            runDemoData};
}

} // namespace quilla::cli
