#pragma once

#include "platform/option_model.h"
#include "platform/report/page_report.h"
#include "platform/session.h"

#include <memory>

namespace quilla::printing {

// A page or thermal invoice filled for one invoice, ready to bind and lay out.
struct PageInvoice {
    std::unique_ptr<platform::report::PageReport> report;
    QString sql;
    QVariantList values;
    bool heading = false;
};

// The layout of a page or thermal style (6 to 16) filled as its routine fills it: the
// customer block from Invlog, the discount and balance blocks, the end note, the
// warranty note and signature. report is empty when there is nothing to print (the
// company-wise layouts for an invoice without lines). Errors reach the caller.
PageInvoice PreparePageInvoice(const platform::Session& session, const platform::OptionModel& options,
                               int style, int n);

// The ".00" captions of a filled layout show only after a figure printed as a whole
// number (a total with the format "#,##0", a label holding "120"); PreparePageInvoice
// applies it.
void ShowDecimalsCaptions(platform::report::PageReport& report);

// The laid-out pages of a prepared invoice.
platform::report::RenderedReport RenderPageInvoice(const platform::Session& session, PageInvoice& invoice);

} // namespace quilla::printing
