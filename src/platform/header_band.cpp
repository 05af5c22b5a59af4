/*
 * Builds the dark strip across the top of a window: the product name on the left, the caption
 * centred between two stretches, and the date and clock on the right. A one-second timer calls
 * tick, which rewrites both the clock and the date labels.
 */
#include "platform/header_band.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTime>
#include <QTimer>

namespace quilla::platform {

HeaderBand::HeaderBand(const QString& sectionCaption, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("HeaderBand"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#HeaderBand { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 #1d3f6e, stop:1 #0e2240); } QLabel { color: white; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 6, 16, 6);
    auto* product = new QLabel(QStringLiteral("Quilla"), this);
    QFont big = product->font();
    big.setPointSize(22);
    big.setItalic(true);
    big.setBold(true);
    product->setFont(big);
    caption_ = new QLabel(sectionCaption, this);
    caption_->setObjectName(QStringLiteral("SectionCaption"));
    QFont mid = caption_->font();
    mid.setPointSize(16);
    mid.setBold(true);
    caption_->setFont(mid);
    caption_->setAlignment(Qt::AlignCenter);
    date_ = new QLabel(formatDate(QDate::currentDate()), this);
    clock_ = new QLabel(this);
    layout->addWidget(product);
    layout->addStretch(1);
    layout->addWidget(caption_);
    layout->addStretch(1);
    layout->addWidget(date_);
    layout->addSpacing(16);
    layout->addWidget(clock_);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_->start();
    // Called straight away so the clock is not empty during the first second.
    tick();
}

QString HeaderBand::caption() const { return caption_->text(); }
QString HeaderBand::dateText() const { return date_->text(); }
QString HeaderBand::clockText() const { return clock_->text(); }

QString HeaderBand::formatDate(const QDate& date) {
    // The C locale keeps month names such as "Dec" in English whatever the system language.
    return QLocale::c().toString(date, QStringLiteral("MMM dd,yyyy"));
}

void HeaderBand::tick() {
    // A 12-hour clock without a leading zero on the hour, e.g. "3:07:09 PM".
    clock_->setText(QLocale::c().toString(QTime::currentTime(), QStringLiteral("h:mm:ss AP")));
    // The date is refreshed with the clock, so a window left open past midnight shows the new day.
    date_->setText(formatDate(QDate::currentDate()));
}

} // namespace quilla::platform
