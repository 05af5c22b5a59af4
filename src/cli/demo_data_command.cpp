#include "cli/command_line.h"

#include "data/demo/demo_data.h"
#include "data/schema.h"

#include <QElapsedTimer>

namespace quilla::cli {

namespace {

int runDemoData(CommandContext& ctx) {
    data::DemoOptions options;
    bool ifEmpty = false;
    const QStringList& a = ctx.args;
    for (int i = 0; i < a.size(); ++i) {
        const QString& arg = a[i];
        auto value = [&](qint64 lo, qint64 hi, qint64* out) {
            bool ok = false;
            const qint64 v = i + 1 < a.size() ? a[i + 1].toLongLong(&ok) : 0;
            if (!ok || v < lo || v > hi) {
                ctx.err << "quilla-closing demo-data: " << arg << " takes a whole number from " << lo
                        << " to " << hi << ".\n";
                return false;
            }
            *out = v;
            ++i;
            return true;
        };
        qint64 v = 0;
        if (arg == QLatin1String("--invoices")) {
            if (!value(1, 2000000, &v))
                return 2;
            options.invoices = int(v);
        } else if (arg == QLatin1String("--seed")) {
            if (!value(0, std::numeric_limits<qint64>::max(), &v))
                return 2;
            options.seed = quint64(v);
        } else if (arg == QLatin1String("--force")) {
            options.force = true;
        } else if (arg == QLatin1String("--if-empty")) {
            ifEmpty = true;
        } else if (arg == QLatin1String("--password")) {
            if (i + 1 >= a.size() || a[i + 1].isEmpty()) {
                ctx.err << "quilla-closing demo-data: --password needs a value.\n";
                return 2;
            }
            options.password = a[++i];
        } else {
            ctx.err << "quilla-closing demo-data: unexpected argument \"" << arg << "\".\n";
            return 2;
        }
    }

    auto db = OpenForCommand(ctx, data::Database::OpenMode::CreateIfMissing);
    if (!db)
        return 1;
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
    options.progress = [&](const QString& stage, int percent) {
        if (stage != shown || percent == 100) {
            ctx.out << QStringLiteral("%1% %2 (%3 s)\n")
                           .arg(percent, 3)
                           .arg(stage)
                           .arg(timer.elapsed() / 1000.0, 0, 'f', 1);
            ctx.out.flush();
            shown = stage;
        }
    };
    try {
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
            QStringLiteral("[--invoices N] [--seed S] [--password TEXT] [--force | --if-empty] "
                           "[--settings-root DIR] [--database URL]\n\n"
                           "  --invoices N      sale invoices to write (default 3000; about ten lines each)\n"
                           "  --seed S          the same seed writes the same business (default 1)\n"
                           "  --password TEXT   the password of the demo users Admin, Counter and\n"
                           "                    Accounts (default \"demo\")\n"
                           "  --force           replace everything the database holds\n"
                           "  --if-empty        do nothing when the database already holds documents"),
            runDemoData};
}

} // namespace quilla::cli
