#!/usr/bin/env bash
# Prints an invoice through a real CUPS raw queue and checks that the printer receives
# exactly the bytes of the text layout; then that a queue rejecting jobs or stopped
# takes no invoice, says so, and leaves the remote print queue's invoice waiting. Needs root (a CUPS backend is installed for the
# run) and CUPS; skipped (77) without them, except under CI (CI=true), where a machine
# that cannot run it is a failure: the build machine is meant to have both.
set -euo pipefail
bin=$1
skip() {
  case "${CI:-}" in
    [Tt][Rr][Uu][Ee] | 1) echo "FAIL: $1; under CI this test must run"; exit 1 ;;
  esac
  echo "skipped: $1"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "installing a CUPS backend needs root"
command -v cupsd >/dev/null && command -v lpadmin >/dev/null && command -v lp >/dev/null ||
  skip "CUPS is not installed"
command -v sqlite3 >/dev/null || skip "the sqlite3 shell is not installed"

work=$(mktemp -d /tmp/quilla-cups.XXXXXX)
chmod 755 "$work"
queue="quilla-test-$$"
backend=/usr/lib/cups/backend/quillafile
started=""
installed=""
cleanup() {
  lpadmin -x "$queue" 2>/dev/null || true
  [ -n "$started" ] && kill "$started" 2>/dev/null || true
  [ -n "$installed" ] && rm -f "$backend"
  rm -rf "$work"
}
trap cleanup EXIT

if [ ! -x "$backend" ]; then
  # A backend that copies each job, unchanged, into the folder its URI names.
  cat > "$backend" <<'SH'
#!/bin/sh
[ $# -eq 0 ] && { echo 'direct quillafile "Unknown" "Quilla test file"'; exit 0; }
dir=${DEVICE_URI#quillafile:}
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$dir/job-$1.prn"
SH
  chmod 0700 "$backend"
  installed=yes
fi
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  cupsd -f >"$work/cupsd.log" 2>&1 &
  started=$!
  for _ in $(seq 1 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.2; done
fi
mkdir -p "$work/out" && chmod 777 "$work/out"
lpadmin -p "$queue" -E -v "quillafile:$work/out"

db="sqlite:$work/q.db"
"$bin" init --settings-root "$work/s" --database "$db" >/dev/null
"$bin" demo-data --invoices 30 --settings-root "$work/s" --database "$db" >/dev/null
printf 'LPT1=cups:%s\r\n' "$queue" > "$work/s/VSS/Ports.mmc"

"$bin" print-invoice 7 --style 1 --settings-root "$work/s" --database "$db" --output "$work/expected.prn" >/dev/null
"$bin" print-invoice 7 --style 1 --settings-root "$work/s" --database "$db"

for _ in $(seq 1 100); do ls "$work"/out/job-*.prn >/dev/null 2>&1 && break; sleep 0.2; done
got=$(ls "$work"/out/job-*.prn 2>/dev/null | head -n 1)
[ -n "$got" ] || { echo "FAIL: nothing reached the printer"; cat "$work/cupsd.log" 2>/dev/null || true; exit 1; }
sleep 0.5
# The printed time of day may differ between the two runs by a second.
mask() { sed -E 's/Time       :[0-9: APM]+/Time       :--/' "$1"; }
cmp -s <(mask "$work/expected.prn") <(mask "$got") || {
  echo "FAIL: the printer received other bytes"; cmp <(mask "$work/expected.prn") <(mask "$got") || true
  exit 1
}

# Faults: a queue that rejects jobs, then one that is stopped (as CUPS stops a queue whose
# printer failed). Neither may be handed the invoice, each is named in the message, and
# an invoice of the remote print queue waits there until the printer queue works again.
fail() { echo "FAIL: $1"; cat "$work/err" 2>/dev/null || true; exit 1; }
jobs() { ls "$work"/out/job-*.prn 2>/dev/null | wc -l; }
printed=$(jobs)
cupsreject "$queue"
if "$bin" print-invoice 7 --style 1 --settings-root "$work/s" --database "$db" >/dev/null 2>"$work/err"; then
  fail "a queue that rejects jobs was reported to print"
fi
grep -q "LPT1" "$work/err" && grep -q "not accepting" "$work/err" || fail "no clear message for a rejecting queue"
cupsaccept "$queue"
cupsdisable "$queue"
if "$bin" print-invoice 7 --style 1 --settings-root "$work/s" --database "$db" >/dev/null 2>"$work/err"; then
  fail "a stopped queue was reported to print"
fi
grep -q "LPT1" "$work/err" && grep -q "stopped" "$work/err" || fail "no clear message for a stopped queue"
[ -z "$(lpstat -o "$queue" 2>/dev/null)" ] || fail "a job waits unseen in the stopped queue"

# The print server of this workstation (a local dot-matrix printer) under the stopped queue.
printf 'D\r\nL1\r\n0\r\n1\r\n0\r\n0\r\n0\r\n' > "$work/s/VSS/PrtSet.mmc"
sqlite3 "$work/q.db" "INSERT INTO RemPrint (sno, LC, NBR, USR) VALUES (1, 1, 7, 'till')"
serve() {
  timeout "$1" "$bin" print-server --interval 100 --exit-when-empty --settings-root "$work/s" --database "$db" \
    >"$work/served" 2>"$work/err"
}
rc=0; serve 3 || rc=$?
[ "$rc" -eq 124 ] || fail "the server did not keep waiting for the stopped queue (exit $rc)"
grep -q "stopped" "$work/err" || fail "the server did not say the queue is stopped"
! grep -q "printed invoice" "$work/served" || fail "the server reported an invoice printed into a stopped queue"
[ "$(sqlite3 "$work/q.db" "SELECT count(*) FROM RemPrint WHERE NBR = 7")" = 1 ] || fail "the queued invoice was lost"
cupsenable "$queue"
serve 60 || fail "the server did not print once the queue was started again"
grep -q "printed invoice 7" "$work/served" || fail "the server did not report invoice 7 printed"
[ "$(sqlite3 "$work/q.db" "SELECT count(*) FROM RemPrint")" = 0 ] || fail "the printed invoice is still queued"
for _ in $(seq 1 100); do [ "$(jobs)" -gt "$printed" ] && break; sleep 0.2; done
[ "$(jobs)" -eq $((printed + 1)) ] || fail "the printer got $(( $(jobs) - printed )) jobs, not 1"
echo "4 passed, 0 failed"
