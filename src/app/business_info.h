#pragma once

#include "data/database.h"

#include <QString>

namespace quilla::app {

// Info rows 1 to 5 and the two warranty texts, as the business information window edits them.
struct BusinessInfo {
    QString owner;    // row 5
    QString business; // row 1
    QString address1; // row 2
    QString address2; // row 3
    QString contact;  // row 4
    QString warranty1, warranty2;
};

BusinessInfo LoadBusinessInfo(const data::Database& db);

struct InfoSaveResult {
    bool saved = false;
    QString message;
    QString title;
    QString focus; // the control to put the focus in when not saved
};

// "Save" on the "Company Information" tab: checks, then rows 1 to 5 (creating a missing
// row). An empty second address line is stored as one blank, an empty contact as "000".
InfoSaveResult SaveCompanyInfo(const data::Database& db, BusinessInfo& info);
// "Save" on the "Warranty" tab: the two texts as typed, quotes and all.
void SaveWarranties(const data::Database& db, const BusinessInfo& info);

} // namespace quilla::app
