/*
 * Fills a combo box or a list widget with the items data::FillListItems builds from a query. Both
 * overloads replace the old items and select the first new one.
 */
#include "platform/list_fill.h"

#include "data/lookups.h"

#include <QComboBox>
#include <QListWidget>

namespace quilla::platform {

void FillList(const data::Database& db, const QString& sql, const QVariantList& values,
              QComboBox* box, bool twoColumns) {
    const QStringList items = data::FillListItems(db, sql, values, twoColumns);
    box->clear();
    box->addItems(items);
    // Index -1 leaves no current entry when the query returned no rows.
    box->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

void FillList(const data::Database& db, const QString& sql, const QVariantList& values,
              QListWidget* box, bool twoColumns) {
    const QStringList items = data::FillListItems(db, sql, values, twoColumns);
    box->clear();
    box->addItems(items);
    box->setCurrentRow(items.isEmpty() ? -1 : 0);
}

} // namespace quilla::platform
