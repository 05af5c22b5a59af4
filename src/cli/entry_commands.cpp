/*
 * Implements the bank-entry and expense commands, which each save one new record from command-line
 * options. runEntry holds the shared path. It checks the code, amount, date, detail and user,
 * opens an existing database, calls the command's save callback and prints what the told callback
 * returns. Each command supplies a save callback that builds its accounts record, and its Command
 * lists its own code option followed by entryOptions. A save that returns no number is reported as
 * an unknown code and exits with 1.
 */
#include "cli/command_line.h"

#include "accounts/bank_ledger.h"
#include "accounts/expenses.h"
#include "platform/controls.h"
#include "platform/formatting.h"

#include <QDate>
#include <QMap>

namespace quilla::cli {

namespace {

// An amount as the entry boxes take it (the boxes' own rule), and more than zero.
double amountOf(const CommandContext& ctx) {
    const QString text = ctx.value(QStringLiteral("amount"));
    if (const std::optional<double> value = platform::ParseAmount(text); value && *value > 0)
        return *value;
    // Reached only when ParseAmount rejected the text or gave zero or less. A second parse as a
    // plain number picks the message: a number above kLargestAmount gets the too-large message,
    // while zero, negatives and other rejected text get the general one.
    double shown = 0;
    if (platform::ParseNumber(text, &shown) && shown > platform::kLargestAmount)
        throw UsageError(QStringLiteral("--amount takes at most %1, not \"%2\": a larger amount cannot be kept to the cent.")
                             .arg(platform::FormatAmount(platform::kLargestAmount), text));
    throw UsageError(
        QStringLiteral("--amount takes an amount above zero with at most two decimals, not \"%1\".").arg(text));
}

// --date YYYY-MM-DD, today when not given.
QDate dateOf(const CommandContext& ctx) {
    if (!ctx.isSet(QStringLiteral("date")))
        return QDate::currentDate();
    // Qt::ISODate parsing gives an invalid QDate for text that is not a real calendar date, so
    // such input is refused below.
    const QDate d = QDate::fromString(ctx.value(QStringLiteral("date")), Qt::ISODate);
    if (!d.isValid())
        throw UsageError(QStringLiteral("--date takes a date as YYYY-MM-DD, not \"%1\".").arg(ctx.value(QStringLiteral("date"))));
    return d;
}

// A missing option gives empty text, which fails toInt, so the code option is in effect required.
// The message uses the option name for both placeholders, for example "--head takes the code of
// the head."
int codeOf(const CommandContext& ctx, const QString& name) {
    bool ok = false;
    const int code = ctx.value(name).toInt(&ok);
    if (!ok || code <= 0)
        throw UsageError(QStringLiteral("--%1 takes the code of the %1.").arg(name));
    return code;
}

// What the two commands share: the options read and checked, the database opened, then
// the save, which returns the number saved under or nothing when the code is unknown.
// empty: what the window says of an empty detail box, said here too.
int runEntry(CommandContext& ctx, const QString& command, const QString& codeName, const QString& empty,
             const std::function<std::optional<int>(const data::Database&, int code, const QDate&, const QString& text,
                                                    double amount, const QString& user)>& save,
             const std::function<QString(int saved, int code, double amount)>& told) {
    if (!ctx.args.isEmpty())
        throw UsageError(QStringLiteral("unexpected argument \"%1\".").arg(ctx.args.first()));
    // All options are checked before the database is opened, so a usage mistake never opens a
    // connection.
    const int code = codeOf(ctx, codeName);
    const double amount = amountOf(ctx);
    const QDate date = dateOf(ctx);
    const QString detail = ctx.value(QStringLiteral("detail"));
    if (detail.trimmed().isEmpty())
        throw UsageError(QStringLiteral("%1: give --detail TEXT.").arg(empty));
    // The user defaults to the login name. A blank result, whether given or defaulted, is refused.
    const QString user = ctx.value(QStringLiteral("user"), LoginName());
    if (user.trimmed().isEmpty())
        throw UsageError(QStringLiteral("--user needs a name."));
    // MustExist: unlike init and demo-data, these commands never create a database.
    auto db = OpenForCommand(ctx, data::Database::OpenMode::MustExist);
    if (!db)
        return 1;
    const std::optional<int> saved = save(*db, code, date, detail, amount, user);
    if (!saved) {
        ctx.err << "quilla-closing " << command << ": there is no " << codeName << " " << code
                << "; nothing was saved.\n";
        return 1;
    }
    ctx.out << told(*saved, code, amount) << "\n";
    return 0;
}

// The options both entries take besides their code.
QList<QCommandLineOption> entryOptions(const QString& what) {
    return {{QStringLiteral("amount"), QStringLiteral("above zero, at most two decimals"), QStringLiteral("AMOUNT")},
            {QStringLiteral("date"), QStringLiteral("the %1's date (default: today)").arg(what), QStringLiteral("YYYY-MM-DD")},
            {{QStringLiteral("detail"), QStringLiteral("details")},
             QStringLiteral("what the %1 is for (needed, as in the window)").arg(what), QStringLiteral("TEXT")},
            {QStringLiteral("user"), QStringLiteral("the user the %1 is saved under (default: the login name)").arg(what),
             QStringLiteral("NAME")}};
}

// Formats with a fixed two-decimal pattern for the confirmation messages.
QString money(double amount) { return platform::FormatValue(amount, QStringLiteral("0.00")); }

int runBankEntry(CommandContext& ctx) {
    // Captured by reference in both callbacks; it lives in runBankEntry, which outlives the
    // runEntry call.
    const bool withdrawal = ctx.isSet(QStringLiteral("withdrawal"));
    return runEntry(
        ctx, QStringLiteral("bank-entry"), QStringLiteral("bank"), QStringLiteral("Fill the box Please"),
        [&](const data::Database& db, int bank, const QDate& date, const QString& detail, double amount, const QString& user) {
            accounts::BankEntry e;
            e.bank = bank;
            e.date = date;
            e.detail = detail;
            e.amount = amount;
            e.kind = withdrawal ? accounts::EntryKind::Withdrawal : accounts::EntryKind::Deposit;
            // The optional this returns is what runEntry tests, and an empty one is reported as
            // "there is no bank".
            return accounts::SaveEntry(db, std::nullopt, e, user);
        },
        [&](int saved, int bank, double amount) {
            // The two-argument arg fills %2 with the kind and %3 with the amount in one call.
            return QStringLiteral("Saved bank entry %1: %2 of %3 in bank %4.")
                .arg(saved)
                .arg(withdrawal ? QStringLiteral("withdrawal") : QStringLiteral("deposit"), money(amount))
                .arg(bank);
        });
}

int runExpense(CommandContext& ctx) {
    return runEntry(
        ctx, QStringLiteral("expense"), QStringLiteral("head"), QStringLiteral("Enter Details Please"),
        [](const data::Database& db, int head, const QDate& date, const QString& details, double amount, const QString& user) {
            accounts::Expense e;
            e.date = date;
            e.head = head;
            e.details = details;
            e.amount = amount;
            return accounts::SaveExpense(db, std::nullopt, e, user);
        },
        [](int saved, int head, double amount) {
            return QStringLiteral("Saved expense %1: %2 under head %3.").arg(saved).arg(money(amount)).arg(head);
        });
}

} // namespace

// The bank and withdrawal options come first, followed by the four shared options from
// entryOptions, joined by QList concatenation.
Command BankEntryCommand() {
    return {QStringLiteral("bank-entry"), QStringLiteral("Save a new deposit or withdrawal of a bank account."),
            {},
            QList<QCommandLineOption>{
                {QStringLiteral("bank"), QStringLiteral("the account's code (\"quilla-closing report bank-list\" shows them)"),
                 QStringLiteral("CODE")},
                {QStringLiteral("withdrawal"), QStringLiteral("a withdrawal (default: a deposit)")}} +
                entryOptions(QStringLiteral("entry")),
            QStringLiteral("The entry takes the next number, as the bank window's Save does, and the\n"
                           "account's running balances are rewritten."),
            runBankEntry};
}

Command ExpenseCommand() {
    return {QStringLiteral("expense"), QStringLiteral("Save a new expense under an expense head."),
            {},
            QList<QCommandLineOption>{{QStringLiteral("head"), QStringLiteral("the expense head's code"), QStringLiteral("CODE")}} +
                entryOptions(QStringLiteral("expense")),
            QStringLiteral("The expense takes the next number, as the expense window's Save does."),
            runExpense};
}

} // namespace quilla::cli
