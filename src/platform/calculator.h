#pragma once

#include <QString>

namespace quilla::platform {

// Starts a calculator: the command in the workstation's VSS/Calc.mmc when set, else the
// first of the common desktop calculators that starts. Returns whether one started.
bool StartCalculator(const QString& settingsRoot);

} // namespace quilla::platform
