#pragma once

#include "data/lookups.h"

namespace quilla::accounts {

// The accounts' saves take their numbers as every shared writer does (see lookups.h).
using data::HoldTable;
using data::TakeNextNumber;

} // namespace quilla::accounts
