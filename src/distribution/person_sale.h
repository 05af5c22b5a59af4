#pragma once

#include "distribution/distribution_reports.h"
#include "distribution/stock_statements.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <optional>

namespace quilla::distribution {

// What one salesman, or one sales representative, sold in a period: the sale lines (and
// on request the sale-return lines) of the documents booked to the person, optionally
// for one company's items and for chosen areas.

enum class Person { Salesman, Representative };

struct PersonSaleCriteria {
    Person person = Person::Salesman;
    int id = 0;
    QString personText;              // the person list's text, for the heading
    std::optional<QDate> from, to;   // "Date"
    std::optional<int> company;      // "Company"
    QString companyText;
    std::optional<QList<int>> areas; // "Use Area" with areas ticked; empty optional: all areas
    QStringList areaItems;
    bool withReturns = true;         // "Sale and Return"
};

// The statement: Dat, InvNo, CID, Cname, Name, Qty, Net; sales before returns.
Statement PersonSaleStatement(const PersonSaleCriteria& criteria);

// The four heading lines and the kind: person, company, date, area texts, kind.
QStringList PersonSaleHeadings(const PersonSaleCriteria& criteria);

// rptSalemanSale or rptSaleRepSale with its heading.
PreparedReport PersonSaleReport(const PersonSaleCriteria& criteria);

} // namespace quilla::distribution
