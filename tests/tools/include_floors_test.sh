#!/usr/bin/env bash
# The floor check over small source trees of one include each: what it must refuse and
# what it must let through, and that its message names the file, the line and the header.
set -uo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# file | the line written into it | expected: ok, or refused
cases=(
  'data/backup.cpp|#include "platform/file_output.h"|refused'
  'platform/kit/tab_parts.cpp|#include "distribution/area_sale.h"|refused'
  'platform/report/page_report.cpp|#include "data/database.h"|ok'
  'reports/salary_tab.cpp|#include "distribution/tab_parts.h"|refused'
  'accounts/balance_sheet.h|#include "reports/stock_ledger.h"|refused'
  'views/document_grid.cpp|#include "printing/page_invoice.h"|refused'
  'reports/bank_tab.h|#include "accounts/bank_statement.h"|ok'
  'reports/bank_tab.h|#include "accounts/bank_ledger.h"|refused'
  'accounts/bank_statement.cpp|#include "reports/bank_tab.h"|refused'
  'distribution/month_wise.cpp|#include "dashboard/dashboard_charts.h"|refused'
  'distribution/month_wise.cpp|#include "platform/charts/business_charts.h"|ok'
  'dashboard/frm_dashboard.cpp|#include "distribution/month_wise.h"|refused'
  'distribution/month_wise.cpp|#include "dashboard/dashboard_figures.h"|refused'
  'views/view_parts.cpp|#include "views/document_grid.h"|ok'
  'accounts/frm_bank.cpp|#include "platform/kit/tab_parts.h"|ok'
  'cli/report_centre.cpp|#include "reports/centre_reports.h"|ok'
  'app/frm_md.cpp|#include "cli/command_line.h"|ok'
  'cli/report_command.cpp|#include "app/frm_md.h"|refused'
  'printing/ports.cpp|#include "app/startup.h"|refused'
  'stock/figures.cpp|#include "data/database.h"|refused'
  'data/schema.cpp|#include "stock/figures.h"|refused'
  'data/lookups.cpp|#include "lookups_detail.h"|ok'
  'reports/frm_expiry.cpp|  #  include "distribution/list_search.h"|refused'
  'reports/frm_expiry.cpp|// #include "distribution/list_search.h" lived here once|ok'
  'reports/frm_expiry.cpp|#include <QString>|ok'
)

failed=0
passed=0
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r file text expected <<<"$c"
  n=$((n + 1))
  tree="$work/$n"
  mkdir -p "$(dirname "$tree/$file")"
  printf '#pragma once\n\n%s\n' "$text" >"$tree/$file"
  out="$(bash "$check" "$tree")"
  rc=$?
  got=ok
  ((rc == 1)) && got=refused
  if ((rc != 0 && rc != 1)); then
    got="error $rc"
  fi
  if [[ "$got" != "$expected" ]]; then
    echo "FAIL: $file with '$text': expected $expected, got $got"
    echo "$out"
    failed=$((failed + 1))
  elif [[ "$got" == refused && "$out" != *"$file:3: "* ]]; then
    echo "FAIL: $file with '$text': the message does not name $file:3"
    echo "$out"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
done

# Several faults in one tree are all told, with their count.
tree="$work/many"
mkdir -p "$tree/reports" "$tree/accounts"
printf '#include "accounts/salary.h"\n#include "distribution/tab_parts.h"\n' >"$tree/reports/a.cpp"
printf '#include "reports/a.h"\n' >"$tree/accounts/b.cpp"
out="$(bash "$check" "$tree")"
if [[ $? -eq 1 && "$out" == *"reports/a.cpp:1: includes accounts/salary.h"* && "$out" == *"reports/a.cpp:2: includes distribution/tab_parts.h"* &&
      "$out" == *"accounts/b.cpp:1: includes reports/a.h"* && "$out" == *"3 include(s) against the floors"* ]]; then
  passed=$((passed + 1))
else
  echo "FAIL: three faults in one tree:"
  echo "$out"
  failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
((failed == 0))
