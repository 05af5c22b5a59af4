/*
 * Factory helpers create the tab controls with object names set, so code and tests can find them.
 * Other helpers fill checkable area lists and read them back, and read the id and text of a list's
 * "ID NAME" entry, warning the user when there is none. ShowReport passes to ShowPrepared, which
 * shows the preview and reports any std::exception through ShowReportFailure.
 */
#include "platform/kit/tab_parts.h"

#include "data/lookups.h"
#include "platform/kit/window_parts.h"
#include "platform/messages.h"
#include "platform/report/page_report.h"
#include "platform/report/show_page_report.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>

namespace quilla::platform::kit {

QDateEdit* DatePicker(const char* name, QWidget* parent, bool monthStart) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    d->setCalendarPopup(true);
    const QDate today = QDate::currentDate();
    // monthStart gives the first day of the current month; otherwise the date is today.
    d->setDate(monthStart ? QDate(today.year(), today.month(), 1) : today);
    return d;
}

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QPushButton* ExportButton(const char* name, const QString& what, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_DialogSaveButton));
    b->setToolTip(QStringLiteral("%1 to a spreadsheet").arg(what));
    // Screen readers get the same words as the tool tip, e.g. "Sales to a spreadsheet" for what =
    // "Sales".
    b->setAccessibleName(b->toolTip());
    return b;
}

QCheckBox* CheckBox(const char* name, const QString& caption, QWidget* parent, bool checked) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(checked);
    return c;
}

QComboBox* ListBox(const char* name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    // The box keeps room for at least 24 characters, however short its items are.
    c->setMinimumContentsLength(24);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

void FillAreaList(QListWidget* list, const data::Database& db, const QString& sql, const QVariantList& values) {
    // Clearing first means a refill replaces the old areas instead of adding to them.
    list->clear();
    QSqlQuery q = db.run(sql, values);
    while (q.next()) {
        // Column 0 is the id and column 1 the name, joined by three blanks with the name
        // upper-cased, e.g. 7 and "north" give "7   NORTH". TickedAreas reads the id back from
        // this leading number.
        auto* it = new QListWidgetItem(q.value(0).toString() + QStringLiteral("   ") + q.value(1).toString().toUpper(), list);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
}

QList<int> TickedAreas(const QListWidget* list, QStringList* items) {
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+)"));
    QList<int> ids;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* it = list->item(i);
        if (it->checkState() != Qt::Checked)
            continue;
        const QRegularExpressionMatch m = leading.match(it->text());
        // A ticked item whose text does not start with digits is skipped, so it adds neither an id
        // nor an item.
        if (!m.hasMatch())
            continue;
        ids << m.captured(1).toInt();
        if (items)
            *items << it->text();
    }
    return ids;
}

void TickAll(QListWidget* list, bool ticked) {
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    // Moving to the first row only happens when the list has items.
    if (list->count() > 0)
        list->setCurrentRow(0);
}

QRadioButton* Option(const char* name, const QString& caption, QWidget* parent, bool checked) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(QLatin1String(name));
    o->setChecked(checked);
    return o;
}

QLineEdit* Edit(const char* name, QWidget* parent, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

void ShowReport(platform::WindowHost& host, const std::function<report::PreparedReport()>& prepare, bool heading) {
    ShowPrepared(host, prepare, heading);
}

std::optional<std::pair<int, QString>> ChosenEntry(QComboBox* list, const QString& message, const QString& title) {
    bool ok = false;
    // The id is the key data::ListItemKey takes from the current text. When that key is not a
    // whole number, the user gets the message, focus goes back to the list and nothing is
    // returned.
    const int id = data::ListItemKey(list->currentText()).toInt(&ok);
    if (!ok) {
        platform::Messages::error(message, title);
        list->setFocus();
        return std::nullopt;
    }
    // The second value is the whole entry, not just the name.
    return std::make_pair(id, list->currentText());
}

std::optional<std::pair<int, QString>> ChosenItem(QComboBox* list, const QString& what, const QString& check) {
    // For what = "company" and check = "Company" the message reads 'Choose a company, or untick
    // "Company".', with "Company" as its title.
    return ChosenEntry(list, QStringLiteral("Choose a %1, or untick \"%2\".").arg(what, check), check);
}

std::optional<report::Choice> ChoiceOf(const QCheckBox* box, const QComboBox* list) {
    if (!box->isChecked())
        return std::nullopt;
    bool ok = false;
    // This check shows no message, unlike ChosenEntry, and it trims the key before reading the
    // number.
    const int id = data::ListItemKey(list->currentText()).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return report::Choice{id, list->currentText()};
}

void ShowReportFailure(const std::exception& error) {
    // The title and text come from the report engine's description of the error.
    const platform::report::ReportFailure f = platform::report::DescribeReportFailure(error);
    platform::Messages::error(f.text, f.title);
}

} // namespace quilla::platform::kit
