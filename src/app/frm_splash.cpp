/*
 * Builds the start-up splash as a frameless window of fixed size with a blue diagonal gradient.
 * The product name sits in large bold italics, "Professional" sits below it, and the version label
 * sits at the bottom right. The constructor also centres the window on the primary screen's
 * available area.
 */
#include "app/frm_splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace quilla::app {

frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    // At 15 twips per pixel this is 580 by 368 pixels.
    setFixedSize(8700 / 15, 5520 / 15); // twips at 96 dots per inch
    setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0e2240, "
                                 "stop:1 #2e6da4); color: white;"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("Quilla Closing"), this);
    QFont big = name->font();
    big.setPointSize(32);
    big.setBold(true);
    big.setItalic(true);
    name->setFont(big);
    auto* edition = new QLabel(QStringLiteral("Professional"), this);
    QFont mid = edition->font();
    mid.setPointSize(16);
    edition->setFont(mid);
    // The major and minor version come from the build's QUILLA_VERSION_MAJOR and
    // QUILLA_VERSION_MINOR macros.
    auto* version = new QLabel(QStringLiteral("Version : %1.%2").arg(QUILLA_VERSION_MAJOR).arg(QUILLA_VERSION_MINOR), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    layout->addStretch(1);
    layout->addWidget(name, 0, Qt::AlignCenter);
    layout->addWidget(edition, 0, Qt::AlignCenter);
    layout->addStretch(1);
    layout->addWidget(version, 0, Qt::AlignRight);
    // Centres the window within the available area. For example, an available area of 1920 by 1040
    // at 0,0 places it at 670,336. With no primary screen, the window keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

} // namespace quilla::app
