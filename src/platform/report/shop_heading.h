#pragma once

#include "platform/session.h"

#include <QStringList>

namespace quilla::platform::report {

// The shop's name, two address lines and contact as every printout heads them: a row
// that reads "." (blank in the business information) is empty. SetReportHeading puts
// them into a layout's labels; reports drawn by their own code print them themselves.
QStringList ShopHeading(const Session& session);

} // namespace quilla::platform::report
