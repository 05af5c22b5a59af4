#pragma once

#include <QFrame>

class QLabel;
class QTimer;

namespace quilla::platform {

// The strip across the top of most windows: the product name, the section caption in
// the middle, and today's date with a clock refreshed every second.
class HeaderBand : public QFrame {
public:
    explicit HeaderBand(const QString& sectionCaption, QWidget* parent = nullptr);
    QString caption() const;
    QString dateText() const;
    QString clockText() const;

    // "MMM DD,yyyy", as the band and the reports show today.
    static QString formatDate(const QDate& date);

private:
    void tick();
    QLabel* caption_;
    QLabel* date_;
    QLabel* clock_;
    QTimer* timer_;
};

} // namespace quilla::platform
