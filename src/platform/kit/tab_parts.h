#pragma once

#include "data/database.h"
#include "platform/report/criteria_lines.h"
#include "platform/report/prepared_report.h"
#include "platform/window_host.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace quilla::platform::kit {

// The controls the windows' tabs are built of, named so that code and tests
// find them.
QDateEdit* DatePicker(const char* name, QWidget* parent, bool monthStart); // first of the month, or today
QPushButton* Button(const char* name, const QString& caption, QWidget* parent);
// A picture button that writes a spreadsheet.
QPushButton* ExportButton(const char* name, const QString& what, QWidget* parent);
QCheckBox* CheckBox(const char* name, const QString& caption, QWidget* parent, bool checked = false);
QComboBox* ListBox(const char* name, QWidget* parent);
QRadioButton* Option(const char* name, const QString& caption, QWidget* parent, bool checked = false);
QLineEdit* Edit(const char* name, QWidget* parent, const QString& text = {});

// A list with a check box per area, its items "ID   NAME".
void FillAreaList(QListWidget* list, const data::Database& db, const QString& sql, const QVariantList& values = {});
// The ticked areas in list order: their ids (the number the item starts with) and items.
QList<int> TickedAreas(const QListWidget* list, QStringList* items = nullptr);
void TickAll(QListWidget* list, bool ticked);

// The item chosen in a list of "ID      NAME" items: its id and the text; empty after
// telling the user to choose one ("Choose a company, or untick "Company".").
std::optional<std::pair<int, QString>> ChosenItem(QComboBox* list, const QString& what, const QString& check);
// The same with a message of its own.
std::optional<std::pair<int, QString>> ChosenEntry(QComboBox* list, const QString& message, const QString& title);
inline std::optional<std::pair<int, QString>> ChosenCompany(QComboBox* list) {
    return ChosenItem(list, QStringLiteral("company"), QStringLiteral("Company"));
}

// The entry of a list of "ID      NAME" items when its check box is ticked: its id and
// text; nothing when the box is not ticked or the entry has no id.
std::optional<report::Choice> ChoiceOf(const QCheckBox* box, const QComboBox* list);

// The message a report that could not be shown gets.
void ShowReportFailure(const std::exception& error);
// Prepares a page report and shows it with the shop heading (or without), telling the
// user why when it cannot be shown.
void ShowReport(platform::WindowHost& host, const std::function<report::PreparedReport()>& prepare, bool heading = true);

} // namespace quilla::platform::kit
