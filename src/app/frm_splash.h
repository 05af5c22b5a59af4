#pragma once

#include <QWidget>

namespace quilla::app {

// The borderless start-up picture: the product, "Professional" and the version.
class frmSplash : public QWidget {
    Q_OBJECT

public:
    frmSplash();
};

} // namespace quilla::app
