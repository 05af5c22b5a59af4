#pragma once

#include "data/database.h"

class QComboBox;
class QListWidget;

namespace quilla::platform {

// FillList: clears the box, adds one item per row (see data::FillListItems) and selects
// the first; an empty result leaves the box empty with nothing selected. Errors reach
// the caller.
void FillList(const data::Database& db, const QString& sql, const QVariantList& values,
              QComboBox* box, bool twoColumns);
void FillList(const data::Database& db, const QString& sql, const QVariantList& values,
              QListWidget* box, bool twoColumns);

} // namespace quilla::platform
