#include "cli/command_line.h"

#include "accounts/bank_ledger.h"
#include "accounts/expenses.h"
#include "platform/formatting.h"

#include <QDate>
#include <QMap>

namespace quilla::cli {

namespace {

// The options of an entry: "--NAME VALUE" pairs and bare flags, each at most once.
struct EntryOptions {
    QMap<QString, QString> values;
    QStringList flags;
};

std::optional<EntryOptions> readOptions(CommandContext& ctx, const QString& command, const QStringList& valued,
                                        const QStringList& bare) {
    EntryOptions o;
    const QStringList& a = ctx.args;
    for (int i = 0; i < a.size(); ++i) {
        const QString name = a[i].startsWith(QLatin1String("--")) ? a[i].mid(2) : QString();
        if (valued.contains(name) && i + 1 < a.size() && !o.values.contains(name)) {
            o.values.insert(name, a[++i]);
        } else if (bare.contains(name) && !o.flags.contains(name)) {
            o.flags << name;
        } else {
            ctx.err << "quilla-closing " << command << ": unexpected argument \"" << a[i] << "\".\n";
            return std::nullopt;
        }
    }
    return o;
}

// An amount as the entry boxes take it: more than zero, in whole cents.
std::optional<double> amountOf(CommandContext& ctx, const QString& command, const QString& text) {
    double value = 0;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (!platform::ParseNumber(text, &value) || !(value > 0) || (point >= 0 && text.size() - point - 1 > 2)) {
        ctx.err << "quilla-closing " << command << ": --amount takes an amount above zero with at most two decimals, not \""
                << text << "\".\n";
        return std::nullopt;
    }
    return value;
}

// --date YYYY-MM-DD, today when not given.
std::optional<QDate> dateOf(CommandContext& ctx, const QString& command, const EntryOptions& o) {
    if (!o.values.contains(QStringLiteral("date")))
        return QDate::currentDate();
    const QDate d = QDate::fromString(o.values.value(QStringLiteral("date")), Qt::ISODate);
    if (!d.isValid()) {
        ctx.err << "quilla-closing " << command << ": --date takes a date as YYYY-MM-DD, not \""
                << o.values.value(QStringLiteral("date")) << "\".\n";
        return std::nullopt;
    }
    return d;
}

std::optional<int> codeOf(CommandContext& ctx, const QString& command, const EntryOptions& o, const QString& name) {
    bool ok = false;
    const int code = o.values.value(name).toInt(&ok);
    if (!ok || code <= 0) {
        ctx.err << "quilla-closing " << command << ": --" << name << " takes the code of the " << name << ".\n";
        return std::nullopt;
    }
    return code;
}

QString entryUser() {
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QStringLiteral("command") : user;
}

// What the two commands share: the options read and checked, the database opened, then
// the save, which returns the number saved under or nothing when the code is unknown.
int runEntry(CommandContext& ctx, const QString& command, const QString& codeName, const QString& textName,
             const QStringList& bare,
             const std::function<std::optional<int>(const data::Database&, int code, const QDate&, const QString& text,
                                                    double amount, const EntryOptions&)>& save,
             const std::function<QString(int saved, int code, double amount, const EntryOptions&)>& told) {
    const std::optional<EntryOptions> o =
        readOptions(ctx, command, {codeName, QStringLiteral("amount"), QStringLiteral("date"), textName}, bare);
    if (!o)
        return 2;
    const std::optional<int> code = codeOf(ctx, command, *o, codeName);
    if (!code)
        return 2;
    const std::optional<double> amount = amountOf(ctx, command, o->values.value(QStringLiteral("amount")));
    if (!amount)
        return 2;
    const std::optional<QDate> date = dateOf(ctx, command, *o);
    if (!date)
        return 2;
    auto db = OpenForCommand(ctx, data::Database::OpenMode::MustExist);
    if (!db)
        return 1;
    // An empty text box saves an empty text, not a null.
    const std::optional<int> saved = save(*db, *code, *date, o->values.value(textName, QStringLiteral("")), *amount, *o);
    if (!saved) {
        ctx.err << "quilla-closing " << command << ": there is no " << codeName << " " << *code
                << "; nothing was saved.\n";
        return 1;
    }
    ctx.out << told(*saved, *code, *amount, *o) << "\n";
    return 0;
}

QString money(double amount) { return platform::FormatValue(amount, QStringLiteral("0.00")); }

int runBankEntry(CommandContext& ctx) {
    return runEntry(
        ctx, QStringLiteral("bank-entry"), QStringLiteral("bank"), QStringLiteral("detail"), {QStringLiteral("withdrawal")},
        [](const data::Database& db, int bank, const QDate& date, const QString& detail, double amount, const EntryOptions& o) {
            accounts::BankEntry e;
            e.bank = bank;
            e.date = date;
            e.detail = detail;
            e.amount = amount;
            e.kind = o.flags.contains(QStringLiteral("withdrawal")) ? accounts::EntryKind::Withdrawal
                                                                     : accounts::EntryKind::Deposit;
            return accounts::SaveEntry(db, std::nullopt, e, entryUser());
        },
        [](int saved, int bank, double amount, const EntryOptions& o) {
            return QStringLiteral("Saved bank entry %1: %2 of %3 in bank %4.")
                .arg(saved)
                .arg(o.flags.contains(QStringLiteral("withdrawal")) ? QStringLiteral("withdrawal") : QStringLiteral("deposit"),
                     money(amount))
                .arg(bank);
        });
}

int runExpense(CommandContext& ctx) {
    return runEntry(
        ctx, QStringLiteral("expense"), QStringLiteral("head"), QStringLiteral("details"), {},
        [](const data::Database& db, int head, const QDate& date, const QString& details, double amount, const EntryOptions&) {
            accounts::Expense e;
            e.date = date;
            e.head = head;
            e.details = details;
            e.amount = amount;
            return accounts::SaveExpense(db, std::nullopt, e, entryUser());
        },
        [](int saved, int head, double amount, const EntryOptions&) {
            return QStringLiteral("Saved expense %1: %2 under head %3.").arg(saved).arg(money(amount)).arg(head);
        });
}

} // namespace

Command BankEntryCommand() {
    return {QStringLiteral("bank-entry"), QStringLiteral("Save a new deposit or withdrawal of a bank account."),
            QStringLiteral("--bank CODE --amount AMOUNT [--withdrawal] [--date YYYY-MM-DD] [--detail TEXT]\n\n"
                           "  --bank CODE      the account's code (bank-list shows them)\n"
                           "  --amount AMOUNT  above zero, at most two decimals\n"
                           "  --withdrawal     a withdrawal (default: a deposit)\n"
                           "  --date           the entry's date (default: today)\n\n"
                           "The entry takes the next number, as the bank window's Save does, and the\n"
                           "account's running balances are rewritten."),
            runBankEntry};
}

Command ExpenseCommand() {
    return {QStringLiteral("expense"), QStringLiteral("Save a new expense under an expense head."),
            QStringLiteral("--head CODE --amount AMOUNT [--date YYYY-MM-DD] [--details TEXT]\n\n"
                           "  --head CODE      the expense head's code\n"
                           "  --amount AMOUNT  above zero, at most two decimals\n"
                           "  --date           the expense's date (default: today)\n\n"
                           "The expense takes the next number, as the expense window's Save does."),
            runExpense};
}

} // namespace quilla::cli
