#pragma once

#include "data/database.h"

#include <array>

namespace quilla::platform {

// The four flags of one section of the rights table.
struct SectionRights {
    bool Save = false;
    bool Delete = false;
    bool Report = false;
    bool Edit = false;
};

// Sections 1..8 ("Invoice", "Purchase/Stock Card", "Fixed Assets", "Credit Debit",
// "Accounts Reports", "Employee", "Bank", "Closing") at index 0..7.
using RightsTable = std::array<SectionRights, 8>;

enum Section {
    SectInvoice = 1,
    SectPurchase = 2,
    SectFixedAssets = 3,
    SectCreditDebit = 4,
    SectAccountsReports = 5,
    SectEmployee = 6,
    SectBank = 7,
    SectClosing = 8
};

inline const SectionRights& rightsOf(const RightsTable& rights, int section) {
    return rights[size_t(section - 1)];
}

// UserRights: the user's UsrRight rows, in section order, fill sections 1, 2, 3 ... in
// turn; a section without a row keeps every flag false. Errors leave what was read.
RightsTable UserRights(const data::Database& db, int uid);

} // namespace quilla::platform
