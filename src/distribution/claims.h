#pragma once

#include "distribution/distribution_reports.h"
#include "distribution/stock_statements.h"

#include <QDate>

#include <functional>

#include <optional>

namespace quilla::distribution {

// What the distributor claims back from a company: discount above an agreed limit, bonus
// packs, and sales below the trade price; and the company-wise purchase and sale summary.

enum class ClaimKind { Discount, Bonus, TradePrice };

struct ClaimCriteria {
    ClaimKind kind = ClaimKind::Discount;
    std::optional<QDate> from, to; // "Date"
    std::optional<int> company;    // "Company"
    QString companyText;
    double limit = 3;       // "Lower Limit in %" of the discount claim
    bool withReturns = true; // "Sale and Return": returns net off with negative quantities
};

// The claim's lines by date and document, returns among them with negative quantities.
// Every line counts: two identical lines on two invoices are both claimed.
Statement ClaimStatement(const ClaimCriteria& criteria);
// rptDiscClaim, rptBonClaim or rptTPS with their heading captions.
PreparedReport ClaimReport(const ClaimCriteria& criteria);
// A number in its shortest plain form: 3.00 is "3", 2.50 is "2.5".
QString ShortestNumber(double value);

// "Purchase and Sale Report": this workstation's General rows, one per company with
// movement in the period (SNO = company, Detail = name, A1 purchases, B1 purchase returns
// as a positive amount, C1 net sale, D1 closing stock at cost, E1 profit), from grouped
// statements. progress hears after each step.
struct CompanyWiseSummary {
    int companies = 0;
    double expenses = 0, profit = 0; // of the period, every company
    double netProfit() const { return profit - expenses; }
};
CompanyWiseSummary WriteCompanyWise(const data::Database& db, const QString& workstation, const QDate& from,
                                    const QDate& to, const std::function<void(int, int)>& progress = {});
// cmpDet over those rows, with the period and the profit summary.
PreparedReport CompanyWiseReport(const QString& workstation, const QDate& from, const QDate& to,
                                 const CompanyWiseSummary& summary);

} // namespace quilla::distribution
