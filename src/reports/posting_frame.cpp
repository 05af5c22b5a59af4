/*
 * Builds the "Posting of Invoice and Return" group box: an invoice-number range, a posting report
 * button, a PRS date and a PRS report button. enter() fills the range with today's invoice numbers
 * and sets the PRS date to today. showPosting() and showPrs() read the fields at click time and
 * pass them to PostingReport or PrsReport through kit::ShowReport. Both buttons do nothing while
 * the session is disconnected.
 */
#include "reports/posting_frame.h"

#include "platform/kit/tab_parts.h"
#include "platform/key_filters.h"
#include "reports/centre_reports.h"
#include "reports/posting_reports.h"

#include <QDateEdit>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quilla::reports {

PostingFrame::PostingFrame(platform::WindowHost& host, QWidget* parent)
    : QGroupBox(QStringLiteral("Posting of Invoice and Return"), parent), host_(host) {
    setObjectName(QStringLiteral("fraPosting"));
    auto* grid = new QGridLayout(this);
    invoiceFrom = platform::kit::Edit("txtPostFrom", this, QStringLiteral("0"));
    invoiceTo = platform::kit::Edit("txtPostTo", this, QStringLiteral("0"));
    // Digits only, at most nine; unlike the sales tabs, these fields are always enabled.
    for (QLineEdit* e : {invoiceFrom, invoiceTo}) {
        e->installEventFilter(new platform::KeyFilter(platform::DigitsOnlyKey, e));
        e->setMaxLength(9);
    }
    posting = platform::kit::Button("cmdPosting", QStringLiteral("Posting on Invoice and Return"), this);
    prsDate = platform::kit::DatePicker("dtPRS", this, false);
    prs = platform::kit::Button("cmdPRS", QStringLiteral("PRS Report"), this);
    grid->addWidget(new QLabel(QStringLiteral("From Invoice #"), this), 0, 0);
    grid->addWidget(invoiceFrom, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To Invoice #"), this), 1, 0);
    grid->addWidget(invoiceTo, 1, 1);
    grid->addWidget(posting, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("PRS For the Date"), this), 3, 0);
    grid->addWidget(prsDate, 3, 1);
    grid->addWidget(prs, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    connect(invoiceFrom, &QLineEdit::returnPressed, invoiceTo, [this] { invoiceTo->setFocus(); });
    connect(posting, &QPushButton::clicked, this, [this] { showPosting(); });
    connect(prs, &QPushButton::clicked, this, [this] { showPrs(); });
}

void PostingFrame::enter() {
    const QDate today = QDate::currentDate();
    // The PRS date is set before the connection check, so it is today even when offline.
    prsDate->setDate(today);
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    try {
        const auto [low, high] = InvoiceRangeOf(s.db(), today);
        invoiceFrom->setText(QString::number(low));
        invoiceTo->setText(QString::number(high));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Report Section:" << e.what();
    }
}

void PostingFrame::showPosting() {
    if (!host_.session().connected())
        return;
    platform::kit::ShowReport(host_, [&] {
        // The posting report gets no database handle, only the numbers and dates; an empty field
        // is read as 0.
        return PostingReport(invoiceFrom->text().toLongLong(), invoiceTo->text().toLongLong(), QDate::currentDate());
    });
}

void PostingFrame::showPrs() {
    if (!host_.session().connected())
        return;
    platform::kit::ShowReport(host_, [&] {
        // PrsReport takes the database because it recomputes the listed customers' balances before
        // its query runs.
        return PrsReport(host_.session().db(), invoiceFrom->text().toLongLong(), invoiceTo->text().toLongLong(),
                         prsDate->date(), QDate::currentDate());
    });
}

} // namespace quilla::reports
