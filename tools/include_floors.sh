#!/usr/bin/env bash
# Checks that the program's folders stand on their floors: a file includes headers of its
# own folder and of the floors below it, never of a floor above, and never of a sibling on
# its own floor unless the pair is named in the table of crossings below. Prints every
# include that breaks the rule and exits 1; exits 0 when there is none.
#
#   tools/include_floors.sh [SOURCE_ROOT]      (default: src/ of this checkout)
#
# docs/architecture.md describes the floors; keep the two tables in step with it.
set -euo pipefail
root="${1:-$(dirname "$0")/../src}"
[[ -d "$root" ]] || { echo "include_floors: no source folder $root" >&2; exit 2; }

# The floors, lowest first. A folder includes its own headers and those of any lower floor.
declare -A floor=(
  [data]=0        # the database, its schema and the figures read from it (stock positions)
  [platform]=1    # the window kit, the grids, formatting and the page-report engine
  [distribution]=2 [reports]=2 [accounts]=2 [views]=2 [printing]=2 [dashboard]=2
  [cli]=3         # the headless commands stand on every subsystem
  [app]=4         # the desktop program, on everything (its startup runs the commands)
)

# The only includes between siblings: "folder header".
crossings=(
  "reports accounts/bank_statement.h"       # the report centre's bank tab shows the bank statement
)

crossing_allowed() {
  local from="$1" header="$2" c
  for c in "${crossings[@]}"; do
    [[ "$c" == "$from $header" ]] && return 0
  done
  return 1
}

include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'
faults=0
fault() {
  echo "$1"
  faults=$((faults + 1))
}

while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  text="${rest#*:}"
  rel="${file#"$root"/}"
  from="${rel%%/*}"
  [[ "$text" =~ $include_line ]] || continue
  header="${BASH_REMATCH[1]}"
  [[ "$header" == */* ]] || continue # a header beside the file
  to="${header%%/*}"
  [[ "$from" == "$to" ]] && continue
  if [[ -z "${floor[$from]+set}" ]]; then
    fault "$rel:$line: folder $from/ has no floor (place it in tools/include_floors.sh and docs/architecture.md)"
    continue
  fi
  if [[ -z "${floor[$to]+set}" ]]; then
    fault "$rel:$line: includes $header of $to/, which has no floor"
    continue
  fi
  if (( floor[$to] > floor[$from] )); then
    fault "$rel:$line: includes $header: $from/ stands below $to/"
  elif (( floor[$to] == floor[$from] )) && ! crossing_allowed "$from" "$header"; then
    fault "$rel:$line: includes $header: $from/ and $to/ are siblings (move what both need a floor down)"
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root" | sort)

if (( faults > 0 )); then
  echo "include_floors: $faults include(s) against the floors"
  exit 1
fi
echo "include_floors: every include stands on its floor"
