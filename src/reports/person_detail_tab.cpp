/*
 * Builds the salesman or sale-representative sales tab: a pick list of persons plus period,
 * company and invoice-number limits, each applied only while its box is ticked. The constructor
 * lays out and wires the widgets, enter() resets the period, refills both lists and loads today's
 * invoice range, and criteria() checks the chosen person against the database before adding the
 * ticked limits. showReport() hands the criteria to PersonSaleDetailReport through
 * kit::ShowReport, only while the session is connected. The kind given at construction picks the
 * table, the query and the object-name suffix, and is kept in kind_ for the later calls.
 */
#include "reports/person_detail_tab.h"

#include "data/lookups.h"
#include "platform/kit/tab_parts.h"
#include "platform/key_filters.h"
#include "platform/list_fill.h"
#include "platform/messages.h"
#include "reports/centre_reports.h"
#include "platform/kit/pick_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quilla::reports {

using platform::kit::PickList;

PersonDetailTab::PersonDetailTab(platform::WindowHost& host, Kind kind, QWidget* parent)
    : QWidget(parent), host_(host), kind_(kind) {
    const bool salesman = kind == Salesman;
    auto* grid = new QGridLayout(this);
    persons = salesman ? new PickList(host, "txtSMSearch", "grdSalesmen", QStringLiteral("Search by Name"),
                                      QStringLiteral("SELECT SMID AS \"SMID\", Name AS \"Name\", Contact AS \"Contact\" "
                                                     "FROM Salesman WHERE lower(Name) LIKE ? ESCAPE '!' ORDER BY Name"),
                                      {500, 2500, 1700}, this)
                       : new PickList(host, "txtSRSearch", "grdSaleReps", QStringLiteral("Search by Name"),
                                      QStringLiteral("SELECT SRID AS \"SrID\", Name AS \"Name\", Contact AS \"Contact\" "
                                                     "FROM SRep WHERE lower(Name) LIKE ? ESCAPE '!' ORDER BY Name"),
                                      {500, 2500, 1700}, this);
    // Object names take a suffix of the kind, so "chkDate" becomes "chkDateSM" for a salesman and
    // "chkDateSR" for a representative.
    const char* p = salesman ? "SM" : "SR";
    auto name = [p](const char* what) { return (QLatin1String(what) + QLatin1String(p)).toLatin1(); };
    // Each name() call returns a temporary byte array, so its constData() pointer is valid only
    // for the call it is passed to.
    checkDate = platform::kit::CheckBox(name("chkDate").constData(), QStringLiteral("Date"), this, true);
    from = platform::kit::DatePicker(name("dtFrom").constData(), this, true);
    to = platform::kit::DatePicker(name("dtTo").constData(), this, false);
    checkCompany = platform::kit::CheckBox(name("chkCompany").constData(), QStringLiteral("Company"), this);
    companies = platform::kit::ListBox(name("cboCompany").constData(), this);
    // Disabled until checkCompany is toggled on, through the connection below.
    companies->setEnabled(false);
    checkInvoice = platform::kit::CheckBox(name("chkInvoice").constData(), QStringLiteral("Invoice"), this);
    invoiceFrom = platform::kit::Edit(name("txtInvFrom").constData(), this, QStringLiteral("0"));
    invoiceTo = platform::kit::Edit(name("txtInvTo").constData(), this, QStringLiteral("0"));
    // The invoice fields take digits only, at most nine, and start disabled with their labels
    // until checkInvoice is ticked.
    for (QLineEdit* e : {invoiceFrom, invoiceTo}) {
        e->installEventFilter(new platform::KeyFilter(platform::DigitsOnlyKey, e));
        e->setMaxLength(9);
        e->setEnabled(false);
    }
    report = platform::kit::Button(name("cmdReport").constData(), QStringLiteral("Report"), this);

    auto* fromLabel = new QLabel(QStringLiteral("From"), this);
    auto* toLabel = new QLabel(QStringLiteral("To"), this);
    auto* invFromLabel = new QLabel(QStringLiteral("From Inv #"), this);
    auto* invToLabel = new QLabel(QStringLiteral("To Inv #"), this);
    invFromLabel->setEnabled(false);
    invToLabel->setEnabled(false);
    // The person list spans rows 0 to 5 of column 0, which takes all spare width; row 5 takes the
    // spare height.
    grid->addWidget(persons, 0, 0, 6, 1);
    grid->addWidget(checkDate, 0, 1);
    grid->addWidget(fromLabel, 0, 2);
    grid->addWidget(from, 0, 3);
    grid->addWidget(toLabel, 0, 4);
    grid->addWidget(to, 0, 5);
    grid->addWidget(checkCompany, 1, 1);
    grid->addWidget(companies, 1, 2, 1, 4);
    grid->addWidget(checkInvoice, 2, 1);
    grid->addWidget(invFromLabel, 2, 2);
    grid->addWidget(invoiceFrom, 2, 3);
    grid->addWidget(invToLabel, 2, 4);
    grid->addWidget(invoiceTo, 2, 5);
    grid->addWidget(report, 3, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(0, 1);

    connect(checkDate, &QCheckBox::toggled, this, [=, this](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{from, to, fromLabel, toLabel})
            w->setEnabled(on);
    });
    connect(checkCompany, &QCheckBox::toggled, companies, &QWidget::setEnabled);
    connect(checkInvoice, &QCheckBox::toggled, this, [=, this](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{invoiceFrom, invoiceTo, invFromLabel, invToLabel})
            w->setEnabled(on);
    });
    // Return in the first invoice field moves the cursor on to the second.
    connect(invoiceFrom, &QLineEdit::returnPressed, invoiceTo, [this] { invoiceTo->setFocus(); });
    connect(report, &QPushButton::clicked, this, [this] { showReport(); });
}

// The period and the person list are set first, so they are reset even when offline; the company
// list and invoice range need the connection.
void PersonDetailTab::enter() {
    const QDate today = QDate::currentDate();
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(today);
    persons->fill();
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    try {
        platform::FillList(s.db(), QStringLiteral("SELECT ID, Name FROM Company ORDER BY Name"), {}, companies, true);
        const auto [low, high] = InvoiceRangeOf(s.db(), today);
        invoiceFrom->setText(QString::number(low));
        invoiceTo->setText(QString::number(high));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Report Section:" << e.what();
    }
}

// A person is required even when no box is ticked. The id is counted in Salesman or SRep, so a
// person deleted since the list was filled is refused. showReport() checks the connection before
// calling this.
std::optional<QryDesCriteria> PersonDetailTab::criteria() const {
    const bool salesman = kind_ == Salesman;
    QryDesCriteria c;
    const std::optional<Chosen> person = persons->chosen();
    platform::Session& s = host_.session();
    // CountRows runs only when a person is chosen, because the && stops at an empty choice.
    const bool known = person && data::CountRows(s.db(), salesman ? QStringLiteral("Salesman") : QStringLiteral("SRep"),
                                                 salesman ? QStringLiteral("SMID = ?") : QStringLiteral("SRID = ?"),
                                                 {person->id}) > 0;
    if (!known) {
        platform::Messages::error(salesman ? QStringLiteral("Select a salesman Please.") : QStringLiteral("Select a sale rep Please."),
                                  salesman ? QStringLiteral("Salesman?") : QStringLiteral("Sale Rep?"));
        return std::nullopt;
    }
    c.person = *person;
    if (checkDate->isChecked())
        c.date = std::make_pair(from->date(), to->date());
    if (checkCompany->isChecked()) {
        const auto company = platform::kit::ChosenCompany(companies);
        // No company chosen ends the report here, with no message of this method's own.
        if (!company)
            return std::nullopt;
        c.company = Chosen{company->first, company->second};
    }
    if (checkInvoice->isChecked())
        c.invoices = std::make_pair(invoiceFrom->text().toLongLong(), invoiceTo->text().toLongLong());
    return c;
}

void PersonDetailTab::showReport() {
    if (!host_.session().connected())
        return;
    const std::optional<QryDesCriteria> c = criteria();
    if (!c)
        return;
    platform::kit::ShowReport(host_, [&] {
        return PersonSaleDetailReport(kind_ == Salesman ? 5 : 8, *c, QDate::currentDate());
    });
}

} // namespace quilla::reports
