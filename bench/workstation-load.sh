#!/usr/bin/env bash
# Several workstations on one PostgreSQL server for a bounded time: each a loop of
# headless commands under a workstation name of its own (reports that write work rows,
# bank entries, expenses, invoices queued for the print server), one print server
# serving the queue. Reports the operations per minute of each kind, the slowest
# operation, and whether every save and every queued invoice arrived exactly once.
# With --runs-per-name N, N loops share each workstation name (the desktop program and
# a script on one computer); afterwards up to --solo-checks reports are run again alone
# and must come out cell for cell as they did under load.
#
#   bench/workstation-load.sh --database postgresql://USER@HOST:PORT/CATALOG
#       [--workstations 8] [--seconds 300] [--runs-per-name 1] [--solo-checks 40]
#       [--bin build/src/quilla-closing] [--work DIR]
#
# The database needs the demo business (quilla-closing init, then demo-data); the run
# adds bank entries and expenses to it. psql must reach the same database.
set -euo pipefail

database="" workstations=8 seconds=300 bin="" work="" runs=1 solo_checks=40
while [ $# -gt 0 ]; do
  case "$1" in
  --database) database=$2; shift 2 ;;
  --workstations) workstations=$2; shift 2 ;;
  --seconds) seconds=$2; shift 2 ;;
  --bin) bin=$2; shift 2 ;;
  --work) work=$2; shift 2 ;;
  --runs-per-name) runs=$2; shift 2 ;;
  --solo-checks) solo_checks=$2; shift 2 ;;
  *) echo "usage: $0 --database URL [--workstations N] [--seconds S] [--runs-per-name N] [--solo-checks K]" \
          "[--bin PATH] [--work DIR]" >&2; exit 2 ;;
  esac
done
[ -n "$database" ] || { echo "$0: --database is needed" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${bin:-$here/build/src/quilla-closing}
[ -x "$bin" ] || { echo "$0: no program at $bin" >&2; exit 2; }
if [ -z "$work" ]; then work=$(mktemp -d); fi
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8

sql() { psql -X -A -t -q "$database" -c "$1"; }
now_ms() { date +%s%3N; }

# A settings file as the program writes it: one CRLF line each.
settings_file() {
  local path=$1; shift
  mkdir -p "$(dirname "$path")"
  printf '%s\r\n' "$@" >"$path"
}

# The workstations queue their invoices for the one with the printer, whose port is a
# file here.
for ((w = 1; w <= workstations; w++)); do
  settings_file "$work/WS-$w/VSS/PrtSet.mmc" D L1 1 1 0 0 0
done
settings_file "$work/PRINT/VSS/PrtSet.mmc" D L1 0 1 0 0 0
settings_file "$work/PRINT/VSS/Ports.mmc" "LPT1=$work/printer.prn"
: >"$work/printer.prn"

invoices=$(sql "SELECT max(InvNo) FROM InvM")
banks=$(sql "SELECT count(*) FROM Bank")
heads=$(sql "SELECT count(*) FROM ExpHead")
items=$(sql "SELECT count(*) FROM Stock")
[ "${invoices:-0}" -gt 0 ] && [ "$banks" -gt 0 ] && [ "$heads" -gt 0 ] || {
  echo "$0: the database holds no demo business (run quilla-closing init and demo-data first)" >&2; exit 2; }

bank_rows_before=$(sql "SELECT count(*) FROM BStat")
bank_sum_before=$(sql "SELECT COALESCE(sum(COALESCE(Deposite, 0) + COALESCE(Withdrawal, 0)), 0) FROM BStat")
exp_rows_before=$(sql "SELECT count(*) FROM Exp")
exp_sum_before=$(sql "SELECT COALESCE(sum(Amount), 0) FROM Exp")
sql "DELETE FROM RemPrint"

"$bin" print-server --interval 100 --workstation PRINT --settings-root "$work/PRINT" --database "$database" \
  >"$work/print-server.out" 2>"$work/print-server.err" &
server=$!

# The saves of this run carry its start, so that the checks count them apart from earlier runs'.
tag=$(date +%s)
kinds=(area-wise recovery-slip month-wise balance-sheet stock-ledger bank-entry expense print-invoice)
month() { date -d "$(date +%Y-%m-01) -$1 month" +%Y-%m-%d; }

# One workstation: operations in turn, each logged as "kind start end exit-code detail".
workstation() {
  local w=$1 name="WS-$1" until=$2 r=$3 k=$(( $1 - 1 + $3 * 3 )) n=0
  local common=(--workstation "$name" --settings-root "$work/$name" --database "$database")
  local log="$work/$name-$r.log" run="$name-$r"
  : >"$log"
  while [ "$(now_ms)" -lt "$until" ]; do
    local kind=${kinds[$(( k % ${#kinds[@]} ))]} detail="" args=()
    k=$((k + 1)); n=$((n + 1))
    case "$kind" in
    area-wise)
      local back=$(( (w + n) % 12 ))
      args=(report area-wise --set "from=$(month $((back + 1)))" --set "to=$(date -d "$(month "$back") -1 day" +%F)"
            --set list=1 --xlsx "$work/out/$run-$n-area.xlsx") ;;
    recovery-slip) args=(report recovery-slip --set "areas=$(( (w + n) % 8 + 1 ))" --xlsx "$work/out/$run-$n-recovery.xlsx") ;;
    month-wise) args=(report month-wise --xlsx "$work/out/$run-$n-month.xlsx") ;;
    balance-sheet) args=(report balance-sheet --xlsx "$work/out/$run-$n-sheet.xlsx") ;;
    stock-ledger)
      args=(report stock-ledger --set "code=$(printf 'I%05d' $(( (w * 7 + n) % items + 1 )))" --set "from=$(month 12)"
            --set "to=$(date +%F)" --xlsx "$work/out/$run-$n-ledger.xlsx") ;;
    bank-entry)
      detail="$run bench $tag $n"
      args=(bank-entry --bank $(( (w + n) % banks + 1 )) --amount "$w$n.$(( n % 90 + 10 ))" --detail "$detail") ;;
    expense)
      detail="$run bench $tag $n"
      args=(expense --head $(( (w + n) % heads + 1 )) --amount "$n$w.$(( n % 90 + 10 ))" --details "$detail") ;;
    print-invoice)
      # Invoice numbers no two workstations share, so each should print once.
      detail=$(( (n * workstations * runs + (w - 1) * runs + r) % invoices + 1 ))
      args=(print-invoice "$detail") ;;
    esac
    local start rc=0 end
    start=$(now_ms)
    "$bin" "${args[@]}" "${common[@]}" >"$work/$run.out" 2>"$work/$run.err" || rc=$?
    end=$(now_ms)
    if [ "$rc" -ne 0 ]; then { echo "== $kind"; cat "$work/$run.err"; } >>"$work/$run.failures"; fi
    # Reports that the saves leave alone, to be run again alone afterwards.
    case "$kind" in area-wise|recovery-slip|month-wise|stock-ledger)
      [ "$rc" -ne 0 ] || printf '%s\n' "$name ${args[*]}" >>"$work/$run.reports" ;;
    esac
    [ "$kind" = bank-entry ] || [ "$kind" = expense ] && detail="$detail|${args[4]}"
    echo "$kind $start $end $rc $detail" >>"$log"
  done
}

started=$(now_ms)
until=$(( started + seconds * 1000 ))
pids=()
mkdir -p "$work/out" "$work/solo"
for ((w = 1; w <= workstations; w++)); do
  for ((r = 1; r <= runs; r++)); do
    workstation "$w" "$until" "$r" &
    pids+=($!)
  done
done
for p in "${pids[@]}"; do wait "$p"; done
ended=$(now_ms)

# The queue drains, then the server stops.
for ((i = 0; i < 600; i++)); do
  [ "$(sql "SELECT count(*) FROM RemPrint")" -eq 0 ] && break
  sleep 0.5
done
drained=$(now_ms)
kill -TERM "$server"
wait "$server" || true

cat "$work"/WS-*.log >"$work/all.log"

# Each report kept, run again alone under its workstation name: the cells must be the same
# (the workbook's properties carry the time it was written, the sheets do not).
sheets() { unzip -p "$1" 'xl/worksheets/*.xml' | md5sum; }
solo_same=0 solo_differ=0
while read -r name args; do
  read -r -a argv <<<"$args"
  under_load=${argv[-1]}
  argv[-1]="$work/solo/$(basename "$under_load")"
  "$bin" "${argv[@]}" --workstation "$name" --settings-root "$work/$name" --database "$database" --quiet \
    2>>"$work/solo.err" || true
  if [ "$(sheets "$under_load")" = "$(sheets "${argv[-1]}")" ]; then solo_same=$((solo_same + 1));
  else solo_differ=$((solo_differ + 1)); echo "differs alone: $name $args" >>"$work/solo.differences"; fi
done < <(cat "$work"/WS-*.reports 2>/dev/null | shuf -n "$solo_checks" --random-source=<(yes))
minutes=$(awk -v ms=$((ended - started)) 'BEGIN { printf "%.2f", ms / 60000 }')

echo "Workstation load: $workstations workstations, $runs run(s) per name, $(( (ended - started) / 1000 )) s, $database"
echo
echo "| operation | done | failed | per minute | mean s | slowest s |"
echo "|---|---:|---:|---:|---:|---:|"
awk -v min="$minutes" '
  { n[$1]++; if ($4 != 0) bad[$1]++; else { ok[$1]++; t = ($3 - $2) / 1000; s[$1] += t; if (t > mx[$1]) mx[$1] = t } }
  END { for (k in n) printf "| %s | %d | %d | %.1f | %.2f | %.2f |\n", k, ok[k], bad[k], ok[k] / min, (ok[k] ? s[k] / ok[k] : 0), mx[k] }
' "$work/all.log" | sort
awk -v min="$minutes" '$4 == 0 { all++ } END { printf "| all | %d | | %.1f | | |\n", all, all / min }' "$work/all.log"
echo
slowest=$(awk '$4 == 0 { t = $3 - $2; if (t > m) { m = t; line = $1; n = FILENAME } }
  END { sub(/.*\//, "", n); sub(/-[0-9]+\.log$/, "", n); printf "%s on %s %.2f", line, n, m / 1000 }' "$work"/WS-*.log)
echo "Slowest operation: ${slowest% *} in ${slowest##* } s."
echo "Queue drained $(awk -v ms=$((drained - ended)) 'BEGIN { printf "%.1f", ms / 1000 }') s after the last operation."
echo

# Nothing lost: every save that succeeded is there once with its amount; every invoice
# queued printed once.
status=0
check() { # what, expected, found
  if [ "$2" = "$3" ]; then echo "ok: $1: $3"; else echo "LOST OR DOUBLED: $1: expected $2, found $3"; status=1; fi
}
saved_bank=$(awk '$1 == "bank-entry" && $4 == 0' "$work/all.log" | wc -l)
saved_exp=$(awk '$1 == "expense" && $4 == 0' "$work/all.log" | wc -l)
bank_added=$(awk '$1 == "bank-entry" && $4 == 0 { split($0, p, "|"); s += p[2] } END { printf "%.2f", s }' "$work/all.log")
exp_added=$(awk '$1 == "expense" && $4 == 0 { split($0, p, "|"); s += p[2] } END { printf "%.2f", s }' "$work/all.log")
check "bank entries (rows before $bank_rows_before)" $((bank_rows_before + saved_bank)) "$(sql "SELECT count(*) FROM BStat")"
check "bank entries' amounts" "$(awk -v a="$bank_sum_before" -v b="$bank_added" 'BEGIN { printf "%.2f", a + b }')" \
  "$(sql "SELECT to_char(sum(COALESCE(Deposite, 0) + COALESCE(Withdrawal, 0)), 'FM999999999990.00') FROM BStat")"
check "bench bank entries, each once" "$saved_bank" "$(sql "SELECT count(DISTINCT Detail) FROM BStat WHERE Detail LIKE 'WS-% bench $tag %'")"
check "expenses (rows before $exp_rows_before)" $((exp_rows_before + saved_exp)) "$(sql "SELECT count(*) FROM Exp")"
check "expenses' amounts" "$(awk -v a="$exp_sum_before" -v b="$exp_added" 'BEGIN { printf "%.2f", a + b }')" \
  "$(sql "SELECT to_char(sum(Amount), 'FM999999999990.00') FROM Exp")"
check "bench expenses, each once" "$saved_exp" "$(sql "SELECT count(DISTINCT Details) FROM Exp WHERE Details LIKE 'WS-% bench $tag %'")"
check "bank balances that are not deposits less withdrawals" 0 "$(sql "SELECT count(*) FROM (SELECT BSNO, max(Nbr) AS last,
  sum(COALESCE(Deposite, 0) - COALESCE(Withdrawal, 0)) AS net FROM BStat GROUP BY BSNO) b
  JOIN BStat s ON s.Nbr = b.last WHERE round(CAST(s.Bal AS numeric), 2) <> round(CAST(b.net AS numeric), 2)")"
queued=$(awk '$1 == "print-invoice" && $4 == 0 { print $5 }' "$work/all.log" | sort -n)
printed=$(grep -o 'printed invoice [0-9]*' "$work/print-server.out" | awk '{ print $3 }' | sort -n || true)
check "invoices queued and printed (once each)" "$(echo "$queued" | grep -c . || true)" "$(echo "$printed" | grep -c . || true)"
check "invoices printed that were not queued, or twice" "" "$(diff <(echo "$queued") <(echo "$printed") | grep '^[<>]' | head -3 || true)"
check "invoices left in the queue" 0 "$(sql "SELECT count(*) FROM RemPrint")"
check "invoices on the printer's paper" "$(echo "$queued" | grep -c . || true)" "$(grep -c 'Invoice No :' "$work/printer.prn" || true)"
check "reports run again alone that came out otherwise under load (of $((solo_same + solo_differ)))" 0 "$solo_differ"
failed=$(awk '$4 != 0' "$work/all.log" | wc -l)
check "failed operations" 0 "$failed"
[ "$failed" -eq 0 ] || echo "(see $work/WS-*.failures)"
echo "Logs: $work"
exit $status
