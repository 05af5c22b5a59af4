#!/usr/bin/env bash
# Prints an invoice through a real CUPS raw queue and checks that the printer receives
# exactly the bytes of the text layout. Needs root (a CUPS backend is installed for the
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
if cmp -s <(mask "$work/expected.prn") <(mask "$got"); then
  echo "1 passed, 0 failed"
else
  echo "FAIL: the printer received other bytes"; cmp <(mask "$work/expected.prn") <(mask "$got") || true
  exit 1
fi
