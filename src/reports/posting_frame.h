#pragma once

#include "platform/window_host.h"

#include <QGroupBox>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace quilla::reports {

// "Posting of Invoice and Return" on the "Invoice" tab: the posting report of a range of
// invoices and the PRS report of one day's invoices.
class PostingFrame : public QGroupBox {
    Q_OBJECT

public:
    explicit PostingFrame(platform::WindowHost& host, QWidget* parent = nullptr);

    QLineEdit* invoiceFrom = nullptr;  // "From Invoice #"
    QLineEdit* invoiceTo = nullptr;    // "To Invoice #"
    QPushButton* posting = nullptr;    // "Posting on Invoice and Return"
    QDateEdit* prsDate = nullptr;      // "PRS For the Date"
    QPushButton* prs = nullptr;        // "PRS Report"

    // The entry steps: today's invoice range ("0" and "0" without any), the PRS date today.
    void enter();
    void showPosting();
    void showPrs();

private:
    platform::WindowHost& host_;
};

} // namespace quilla::reports
