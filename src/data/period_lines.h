#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace quilla::data {

// A condition that lets the server find a period's document lines through the lines' own
// key instead of reading every line ever written: the lines' document number (numberExpr,
// e.g. "l.InvNo") lies between the least and the greatest number of the head table's
// documents dated in the period. Every line of such a document meets it, so it is added
// beside the date condition, never in its place; the period's documents need not be
// numbered in date order (the range is then only wider). It is part of the statement, so
// the statement still reads one state of the data. Its four values are appended to values
// in the order of the placeholders.
//   head: "InvM" (sale invoices) or "InvR" (sale returns), numbered by InvNo and dated by Dat.
QString PeriodLinesSql(const QString& numberExpr, const QString& head, const QDate& from, const QDate& to,
                       QVariantList& values);

// The period on SaleAndReturn and the views over it (their Dat, Categ and the lines'
// InvNo): the dates, and each arm's lines found through the lines' key as above. Its
// values are appended to values.
QString SaleAndReturnPeriodSql(const QDate& from, const QDate& to, QVariantList& values);

} // namespace quilla::data
