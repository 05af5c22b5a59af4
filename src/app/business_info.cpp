/*
 * Loads and saves the business details kept in Info rows 1 to 5, and the two warranty texts kept
 * in the warranty table. Reads fetch one value at a time through ScalarLookup. Writes go through
 * writeRow, which inserts a row that is missing or updates one that exists. Each save runs inside
 * one transaction, so the rows of that save are written together.
 */
#include "app/business_info.h"

#include "data/lookups.h"

namespace quilla::app {

namespace {

QString infoValue(const data::Database& db, int nbr) {
    const QVariant v = data::ScalarLookup(db, QStringLiteral("Info"), QStringLiteral("Valu"),
                                          QStringLiteral("Nbr = ?"), {nbr});
    // A null value and an integer 0 both read as an empty string. For example, Valu stored as the
    // number 0 gives "", while the text "0" comes back as "0".
    return v.isNull() || (v.typeId() == QMetaType::Int && v.toInt() == 0) ? QString() : v.toString();
}

QString warranty(const data::Database& db, int sno) {
    const QVariant v = data::ScalarLookup(db, QStringLiteral("warranty"), QStringLiteral("txt"),
                                          QStringLiteral("sno = ?"), {sno});
    // Uses the same rule as infoValue, applied to the warranty text of row sno.
    return v.isNull() || (v.typeId() == QMetaType::Int && v.toInt() == 0) ? QString() : v.toString();
}

void writeRow(const data::Database& db, const QString& table, const QString& key, int id,
              const QString& column, const QString& value) {
    // The table, key and column names are joined into the SQL text, so callers pass only fixed
    // names; the id and value are bound as parameters.
    if (data::CountRows(db, table, key + QStringLiteral(" = ?"), {id}) == 0)
        db.run(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, key, column), {id, value});
    else
        db.run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, key), {value, id});
}

} // namespace

BusinessInfo LoadBusinessInfo(const data::Database& db) {
    // The order follows BusinessInfo's fields: owner is Info row 5, business is row 1, the
    // addresses are rows 2 and 3, and contact is row 4.
    return {infoValue(db, 5), infoValue(db, 1), infoValue(db, 2), infoValue(db, 3),
            infoValue(db, 4), warranty(db, 1),  warranty(db, 2)};
}

InfoSaveResult SaveCompanyInfo(const data::Database& db, BusinessInfo& info) {
    // The checks run in the order owner, business, first address, and stop at the first empty one.
    // The last field names the control that gets the focus.
    if (info.owner.trimmed().isEmpty())
        return {false, QStringLiteral("Enter owner Name. Please"), QStringLiteral("Onwer Name"), QStringLiteral("Text1")};
    if (info.business.trimmed().isEmpty())
        return {false, QStringLiteral("Enter company Name. Please"), QStringLiteral("Company Name"), QStringLiteral("Text2")};
    if (info.address1.trimmed().isEmpty())
        return {false, QStringLiteral("Enter address. Please"), QStringLiteral("Address"), QStringLiteral("Text3")};
    // These defaults change the caller's info as well as the stored rows, because info is passed
    // by reference.
    if (info.address2.trimmed().isEmpty())
        info.address2 = QStringLiteral(" ");
    if (info.contact.trimmed().isEmpty())
        info.contact = QStringLiteral("000");
    const QString info_ = QStringLiteral("Info"), nbr = QStringLiteral("Nbr"), valu = QStringLiteral("Valu");
    db.transaction([&] {
        writeRow(db, info_, nbr, 1, valu, info.business);
        writeRow(db, info_, nbr, 2, valu, info.address1);
        writeRow(db, info_, nbr, 3, valu, info.address2);
        writeRow(db, info_, nbr, 4, valu, info.contact);
        writeRow(db, info_, nbr, 5, valu, info.owner);
    });
    return {true, QStringLiteral("Saved"), QStringLiteral("Save"), {}};
}

void SaveWarranties(const data::Database& db, const BusinessInfo& info) {
    db.transaction([&] {
        // The warranty texts are written as given, with no trimming and no defaults.
        writeRow(db, QStringLiteral("warranty"), QStringLiteral("sno"), 1, QStringLiteral("txt"), info.warranty1);
        writeRow(db, QStringLiteral("warranty"), QStringLiteral("sno"), 2, QStringLiteral("txt"), info.warranty2);
    });
}

} // namespace quilla::app
