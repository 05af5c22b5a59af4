#pragma once

class QWidget;

namespace quilla::distribution {

// The tabs of the distribution window whose reports are not built yet: each shows its
// criteria and buttons as they will be, disabled, under a line saying so, so that no
// button does nothing silently. The opening steps fill their lists by control name.
// 7 "General"; its "Close" button (the one control that works) is returned in close.
QWidget* GeneralTab(QWidget* parent, QWidget** close);

} // namespace quilla::distribution
