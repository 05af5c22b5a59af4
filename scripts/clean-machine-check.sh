#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 (a debootstrap chroot) and uses it as
# a new workstation would: starts the program from its desktop entry and answers its
# first question with the demo business, takes a backup and restores it into a new catalog (embedded and, given a
# PostgreSQL server, shared), compares the copy with the original, and runs the nightly
# job. Needs root (chroot, mounts), debootstrap, Xvfb, xdotool, xwd, convert and unzip here.
#   scripts/clean-machine-check.sh PACKAGE.deb [CHROOT] [PG_ADMIN_URL]
# CHROOT (default /var/tmp/quilla-bookworm) is made with debootstrap when missing; the
# package's own installation is removed again at the end, so the chroot can be reused.
# PG_ADMIN_URL: postgresql://postgres@127.0.0.1:PORT/postgres of a throwaway server on
# this machine's loopback (scripts/pg-test-server.sh start DIR prints one).
set -euo pipefail
deb=$(realpath "$1")
root=${2:-/var/tmp/quilla-bookworm}
pg=${3:-}
display=:97
shots=${SCREENSHOTS:-$PWD/clean-machine}
mkdir -p "$shots"

say() { printf '\n== %s\n' "$*"; }
in_root() { chroot "$root" "$@"; }
as_user() { chroot "$root" runuser -u quilla -- env HOME=/home/quilla LANG=C.UTF-8 "$@"; }

if [ ! -x "$root/bin/sh" ]; then
  say "debootstrap bookworm into $root"
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$shots/debootstrap.log"
fi
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  for m in tmp/.X11-unix dev/pts dev proc; do umount -l "$root/$m" 2>/dev/null || true; done
}
trap cleanup EXIT
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
cp /etc/resolv.conf "$root/etc/resolv.conf"

say "install the package and its dependencies"
in_root apt-get -q update >/dev/null
cp "$deb" "$root/tmp/quilla-closing.deb"
DEBIAN_FRONTEND=noninteractive in_root apt-get -y -q install /tmp/quilla-closing.deb >"$shots/install.log"
# Only the checker's own tools beyond the package: a database shell to count rows.
DEBIAN_FRONTEND=noninteractive in_root apt-get -y -q install --no-install-recommends sqlite3 >>"$shots/install.log"
in_root dpkg -s quilla-closing | grep -E '^(Version|Depends):'
id -u quilla >/dev/null 2>&1 || true
in_root id -u quilla >/dev/null 2>&1 || in_root useradd -m -s /bin/sh quilla
in_root runuser -u quilla -- rm -rf /home/quilla/.config/Quilla /home/quilla/.local/share/Quilla /home/quilla/reports

say "start from the desktop entry"
entry="$root/usr/share/applications/quilla-closing.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "the entry's icon is missing" >&2; exit 1; }
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 2
chroot "$root" runuser -u quilla -- env HOME=/home/quilla LANG=C.UTF-8 DISPLAY="$display" $exec_line \
  >"$shots/desktop.log" 2>&1 &
app=$!
# The first start asks what the new database is to hold: the demo business is the
# default button. Its fill shows progress, then says how to log in.
sleep 6
xwd -root -display "$display" -silent | convert xwd:- "$shots/desktop-first-question.png"
DISPLAY="$display" xdotool key Return
sleep 25
xwd -root -display "$display" -silent | convert xwd:- "$shots/desktop-demo-ready.png"
DISPLAY="$display" xdotool key Return
sleep 3
if ! kill -0 "$app" 2>/dev/null; then
  echo "the program did not stay up:" >&2
  cat "$shots/desktop.log" >&2
  exit 1
fi
xwd -root -display "$display" -silent | convert xwd:- "$shots/desktop-entry.png"
pkill -u "$(in_root id -u quilla)" -x quilla-closing || true
wait "$app" 2>/dev/null || true
db=/home/quilla/.local/share/Quilla/quilla-closing/QuillaRetailer.db
invoices=$(in_root sqlite3 "$db" 'SELECT count(*) FROM InvM')
echo "the first start made the demo database: $invoices invoices"
[ "$invoices" -gt 0 ]

# The month-wise summary's cells, as written to a spreadsheet (read here, outside).
# Each call writes its own file: the two sides of a diff run at once.
figures() { # DATABASE_URL
  local file
  file=/tmp/month-wise-$(printf '%s' "$1" | md5sum | cut -c1-12).xlsx
  as_user quilla-closing report month-wise --database "$1" --xlsx "$file" >/dev/null
  unzip -p "$root$file" xl/worksheets/sheet1.xml
  in_root rm -f "$file"
}
counts_sqlite() { # FILE
  for t in $(in_root sqlite3 "$1" "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"); do
    printf '%s %s\n' "$t" "$(in_root sqlite3 "$1" "SELECT count(*) FROM \"$t\"")"
  done
}

say "backup and restore, embedded database"
out=$(as_user quilla-closing backup)
echo "$out"
file=$(printf '%s\n' "$out" | sed -n 's/^Wrote the backup \(.*\) ([0-9]* bytes.*/\1/p')
[ -n "$file" ]
as_user rm -f /home/quilla/restored.db
as_user quilla-closing restore --from "$file" --database sqlite:/home/quilla/restored.db
diff <(counts_sqlite "$db") <(counts_sqlite /home/quilla/restored.db)
diff <(figures "sqlite:$db") <(figures sqlite:/home/quilla/restored.db)
echo "the restored copy has the same rows in $(counts_sqlite "$db" | wc -l) tables and the same month-wise summary"

if [ -n "$pg" ]; then
  say "backup and restore, PostgreSQL"
  base=${pg%/*}
  export PGOPTIONS=--client-min-messages=warning
  psql -q "$pg" -c 'DROP DATABASE IF EXISTS quilla_clean_original' -c 'DROP DATABASE IF EXISTS quilla_clean_copy'
  as_user quilla-closing init --database "$base/quilla_clean_original"
  as_user quilla-closing demo-data --invoices 2000 --database "$base/quilla_clean_original" >/dev/null
  out=$(as_user quilla-closing backup --to /home/quilla/pg-backups --database "$base/quilla_clean_original")
  echo "$out"
  file=$(printf '%s\n' "$out" | sed -n 's/^Wrote the backup \(.*\) ([0-9]* bytes.*/\1/p')
  as_user quilla-closing restore --from "$file" --database "$base/quilla_clean_copy"
  pg_counts() { # CATALOG
    psql -At "$base/$1" -c "SELECT table_name FROM information_schema.tables WHERE table_schema='public' AND table_type='BASE TABLE' ORDER BY 1" |
      while read -r t; do printf '%s %s\n' "$t" "$(psql -At "$base/$1" -c "SELECT count(*) FROM \"$t\"")"; done
  }
  diff <(pg_counts quilla_clean_original) <(pg_counts quilla_clean_copy)
  diff <(figures "$base/quilla_clean_original") <(figures "$base/quilla_clean_copy")
  echo "the restored catalog has the same rows in $(pg_counts quilla_clean_original | wc -l) tables and the same month-wise summary"
  psql -q "$pg" -c 'DROP DATABASE quilla_clean_original' -c 'DROP DATABASE quilla_clean_copy'
fi

say "the nightly job"
day=$(in_root sqlite3 "$db" 'SELECT substr(max(Dat), 1, 10) FROM InvM')
as_user /usr/lib/quilla-closing/quilla-closing-nightly /home/quilla/reports "$day" >"$shots/nightly.log" 2>&1 ||
  { cat "$shots/nightly.log" >&2; exit 1; }
if grep -v -E '^(Wrote |Sent )' "$shots/nightly.log"; then
  echo "the nightly job printed more than its results (cron would mail it)" >&2
  exit 1
fi
in_root ls -l "/home/quilla/reports/$day"
for f in sales.pdf returns.pdf expenses.pdf invoices.pdf invoices.xlsx stock.pdf stock.xlsx; do
  [ -s "$root/home/quilla/reports/$day/$f" ] || { echo "the nightly job wrote no $f" >&2; exit 1; }
done

say "remove the package"
DEBIAN_FRONTEND=noninteractive in_root apt-get -y -q purge quilla-closing >/dev/null
[ ! -e "$root/usr/bin/quilla-closing" ]
say "all well; the desktop entry's window is $shots/desktop-entry.png"
