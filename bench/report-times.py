#!/usr/bin/env python3
"""Every `report NAME` timed for a month and a year beside its bare statements.

Makes a demo business of INVOICES invoices once per server (a PostgreSQL catalog of its
own, or a SQLite database file of its own; a second run finds it and goes straight to
the timing), then writes every report of `report --list` for the last whole month of the
data and for the twelve months that end with it, as a PDF (a list as a workbook), and
runs the bare statements of bench/bare-statements.sql that compute the same rows (the
same criteria, bound as parameters), each read to its end. Prints a Markdown table:
server, wall time, peak resident memory of the command, the bare statements' time and
the ratio.

    bench/report-times.py [--server sqlite|postgresql|sqlite,postgresql] [--invoices N]
                          [--database ADMIN-URL] [--server-dir DIR] [--bin PATH]
                          [--only NAME,NAME] [--periods month,year] [--keep-files DIR]
                          [--xlsx-too | --xlsx-all]

The folder kept between runs (--server-dir, default /tmp/quilla-report-times) holds the
SQLite databases (quilla_bench_N.sqlite) and, without --database, a PostgreSQL server of
its own, started once and left running: the catalog of a million invoices takes a while
to write. `scripts/pg-test-server.sh stop DIR` stops the server and removes the folder,
SQLite files included.

--xlsx-too also writes every report whose bare statements read over 500,000 rows as a
workbook (--xlsx-all: every report), and sets beside it the bare statements plus the
bare libxlsxwriter writing (bench/bare-xlsx.c, built with cc on first use) of as many
rows, text and number columns as the program's workbook holds.

PostgreSQL is reached through libpq (the statements' values go as bound parameters),
SQLite through Python's sqlite3 module, which opens the file only between the program's
commands, never while one runs.
"""

import argparse
import ctypes
import ctypes.util
import datetime
import os
import pickle
import re
import resource
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import zipfile
from contextlib import closing

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SERVER_DIR = "/tmp/quilla-report-times"
SERVERS = ("sqlite", "postgresql")
# Output of more rows than this is also timed as a workbook with --xlsx-too.
XLSX_ROWS = 500000

# The criteria a report cannot run without, besides its period: the first of each kind
# in the demo business. {from}/{to} are the period, {inv_from}/{inv_to} its invoices.
CHOICES = {
    "salesman-sale": ["salesman=1"],
    "rep-sale": ["rep=1"],
    "cash-received": ["salesman=1"],
    "customer-invoices": ["customer=1"],
    "ledger": ["by=customer", "customer=1"],
    "sale-statement": ["by=customer", "customer=1"],
    "company-sale-statement": ["company=1"],
    "customer-account": ["customer=1"],
    "supplier-account": ["supplier=1"],
    "stock-ledger": ["item=I00001"],
    "invoice-detail": ["customer=1"],
    "purchase-detail": ["supplier=1"],
    "salesman-detail": ["salesman=1"],
    "rep-detail": ["rep=1"],
    "employee-salary": ["employee=1"],
    "bank-statement": ["bank=1"],
    "salary-slip": ["employee=1"],
    "prs": ["date={to}"],
}

# Reports given the invoices of the period's last day instead of the whole period's:
# every customer of the demo business buys within a month, so a month's range leaves
# no debtor to list.
LAST_DAY = {"debtor-list"}


def fail(message):
    sys.exit("report-times: " + message)


class Postgres:
    """One libpq connection. psql before 16 cannot bind a statement's parameters, so the
    library is called directly; a statement's `:name` values go as `$n` parameters."""

    lib = None

    @classmethod
    def load(cls):
        if cls.lib:
            return cls.lib
        name = ctypes.util.find_library("pq")
        if not name:
            fail("libpq is not installed (libpq5)")
        lib = ctypes.CDLL(name)
        p, i, s = ctypes.c_void_p, ctypes.c_int, ctypes.c_char_p
        for fn, res, args in [("PQconnectdb", p, [s]), ("PQstatus", i, [p]), ("PQerrorMessage", s, [p]),
                              ("PQexecParams", p, [p, s, i, p, ctypes.POINTER(s), p, p, i]),
                              ("PQresultStatus", i, [p]), ("PQresultErrorMessage", s, [p]),
                              ("PQntuples", i, [p]), ("PQnfields", i, [p]), ("PQgetvalue", s, [p, i, i]),
                              ("PQgetisnull", i, [p, i, i]), ("PQclear", None, [p]), ("PQfinish", None, [p])]:
            getattr(lib, fn).restype = res
            getattr(lib, fn).argtypes = args
        cls.lib = lib
        return lib

    def __init__(self, url):
        self.lib = Postgres.load()
        self.conn = self.lib.PQconnectdb(url.encode())
        if not self.conn or self.lib.PQstatus(self.conn) != 0:
            why = self.lib.PQerrorMessage(self.conn).decode(errors="replace").strip() if self.conn else "out of memory"
            self.close()
            raise RuntimeError(why)

    def close(self):
        if self.conn:
            self.lib.PQfinish(self.conn)
            self.conn = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _exec(self, sql, values):
        names = []

        def number(m):
            if m.group(1) not in names:
                names.append(m.group(1))
            return "$%d" % (names.index(m.group(1)) + 1)

        text = re.sub(r"(?<![:\w]):([A-Za-z_]\w*)", number, sql)
        params = (ctypes.c_char_p * max(1, len(names)))(*[str(values[n]).encode() for n in names])
        res = self.lib.PQexecParams(self.conn, text.encode(), len(names), None, params, None, None, 0)
        if not res:
            raise RuntimeError(self.lib.PQerrorMessage(self.conn).decode(errors="replace").strip())
        if self.lib.PQresultStatus(res) not in (1, 2):  # PGRES_COMMAND_OK, PGRES_TUPLES_OK
            why = self.lib.PQresultErrorMessage(res).decode(errors="replace").strip()
            self.lib.PQclear(res)
            raise RuntimeError(why)
        return res

    def rows(self, sql, values=None):
        res = self._exec(sql, values or {})
        try:
            return [tuple(None if self.lib.PQgetisnull(res, r, c) else self.lib.PQgetvalue(res, r, c).decode()
                          for c in range(self.lib.PQnfields(res))) for r in range(self.lib.PQntuples(res))]
        finally:
            self.lib.PQclear(res)

    def timed(self, sql, values):
        """Seconds until the whole result has arrived (as psql's \\timing), and its rows."""
        start = time.monotonic()
        res = self._exec(sql, values)
        seconds = time.monotonic() - start
        count = self.lib.PQntuples(res)
        self.lib.PQclear(res)
        return seconds, count


class Sqlite:
    """The SQLite file through Python's sqlite3 module, opened for one piece of work and
    closed again, so that nothing holds it while the program runs. Never creates it."""

    def __init__(self, path):
        self.conn = sqlite3.connect("file:%s?mode=rw" % path, uri=True)

    def close(self):
        self.conn.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def rows(self, sql, values=None):
        try:
            return [tuple(None if v is None else str(v) for v in row)
                    for row in self.conn.execute(sql, values or {}).fetchall()]
        except sqlite3.Error as e:
            raise RuntimeError(str(e))

    def timed(self, sql, values):
        """Seconds to read the statement's rows to the end, and how many there were."""
        count = 0
        try:
            start = time.monotonic()
            with closing(self.conn.execute(sql, values)) as cursor:
                while True:
                    batch = cursor.fetchmany(4096)
                    if not batch:
                        break
                    count += len(batch)
            return time.monotonic() - start, count
        except sqlite3.Error as e:
            raise RuntimeError(str(e))


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


TIMEOUT = None  # seconds a command may run (--timeout); None: as long as it takes


def run_measured(cmd, env):
    """Wall seconds, exit status, standard error and peak resident MB of one command
    (os.wait4 gives the command's own peak; RUSAGE_CHILDREN keeps the whole run's). On
    Linux that peak is at least this script's own at the start (about 15 MB), which
    is why nothing large is read in this process. A command still running after
    TIMEOUT seconds is stopped and fails with "over N s"."""
    start = time.monotonic()
    with tempfile.TemporaryFile() as errors:
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=errors, env=env)
        while True:
            pid, status, usage = os.wait4(p.pid, os.WNOHANG)
            if pid == p.pid:
                break
            if TIMEOUT is not None and time.monotonic() - start > TIMEOUT:
                p.kill()
                _, status, usage = os.wait4(p.pid, 0)
                p.returncode = -9
                return time.monotonic() - start, -9, "over %d s (stopped)" % TIMEOUT, usage.ru_maxrss / 1024.0
            time.sleep(0.02)
        errors.seek(0)
        err = errors.read().decode(errors="replace")
    p.returncode = os.waitstatus_to_exitcode(status)
    return time.monotonic() - start, p.returncode, err, usage.ru_maxrss / 1024.0


def bare_statements():
    """name -> [(SQL, server or None)], from bare-statements.sql: "-- name: a, b" heads a
    block; a statement after a line "-- sqlite:" is SQLite's text of the one before it."""
    out, names, statements, text, only = {}, [], [], [], None

    with open(os.path.join(HERE, "bare-statements.sql")) as f:
        for line in f:
            line = line.rstrip("\n")
            head = re.match(r"--\s*name:\s*(.+)", line)
            if head:
                names, statements = [n.strip() for n in head.group(1).split(",")], []
                for n in names:
                    out[n] = statements
            elif re.fullmatch(r"--\s*sqlite:\s*", line):
                if text or not statements:
                    fail("bare-statements.sql: \"-- sqlite:\" must follow a whole statement")
                only = "sqlite"
            elif line.startswith("--") or (not line.strip() and not text):
                continue
            else:
                text.append(line)
                if line.rstrip().endswith(";"):
                    statements.append(("\n".join(text).rstrip().rstrip(";"), only))
                    text, only = [], None
    if text:
        fail("bare-statements.sql: the last statement has no ';'")
    return out


def statements_for(server, statements):
    """The statements one server runs: SQLite's own text in place of the one before it."""
    chosen = []
    for sql, only in statements:
        if only is None:
            chosen.append(sql)
        elif only == server:
            chosen[-1] = sql
    return chosen


def time_bare(server, statements, values):
    """The statements' time summed, each read to its end, and the rows they gave.

    Read in a process of its own: on Linux a command started later reports as its peak
    memory at least the peak of the process that started it, and a long result read here
    would lift this script's above the program's."""
    def read():
        seconds = rows = 0
        with server.connect() as db:
            for sql in statements:
                s, n = db.timed(sql, values)
                seconds, rows = seconds + s, rows + n
        return seconds, rows

    receive, send = os.pipe()
    pid = os.fork()
    if pid == 0:
        status = 1
        try:
            os.close(receive)
            try:
                answer = ("rows", read())
            except Exception as e:  # said by the parent, which this process cannot print for
                answer = ("error", str(e) if isinstance(e, RuntimeError) else repr(e))
            with os.fdopen(send, "wb") as out:
                pickle.dump(answer, out)
            status = 0
        finally:
            os._exit(status)
    os.close(send)
    with os.fdopen(receive, "rb") as given:
        data = given.read()
    status = os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1])
    if status != 0 or not data:
        raise RuntimeError("the process reading the bare statements failed (status %d)" % status)
    kind, value = pickle.loads(data)
    if kind == "error":
        raise RuntimeError(value)
    return value


def workbook_shape(path):
    """Rows, text columns and number columns of every sheet of a workbook, read as a
    stream (the sheet of a long report is hundreds of megabytes of XML). The columns are
    the cells of each kind per row, rounded; blank cells count as neither."""
    rows = texts = numbers = 0
    cell = re.compile(rb"<row\b|<c\b([^>]*?)(/?)>")
    kind = re.compile(rb'\bt="(\w+)"')
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            if not re.fullmatch(r"xl/worksheets/sheet\d+\.xml", name):
                continue
            with z.open(name) as sheet:
                rest = b""
                while True:
                    chunk = sheet.read(1 << 20)
                    data = rest + chunk
                    cut = data.rfind(b">") + 1 if chunk else len(data)
                    for m in cell.finditer(data, 0, cut):
                        if m.group(0) == b"<row":
                            rows += 1
                        elif not m.group(2):
                            t = kind.search(m.group(1))
                            if t and t.group(1) in (b"s", b"str", b"inlineStr"):
                                texts += 1
                            else:
                                numbers += 1
                    rest = data[cut:]
                    if not chunk:
                        break
    if rows == 0:
        return 0, 0, 0
    return rows, round(texts / rows), round(numbers / rows)


def bare_writer(work):
    """The bare workbook writer, built into the work folder on first use."""
    exe = os.path.join(work, "bare-xlsx")
    if not os.path.exists(exe):
        r = run(["cc", "-O2", os.path.join(HERE, "bare-xlsx.c"), "-lxlsxwriter", "-o", exe])
        if r.returncode != 0:
            fail("building bench/bare-xlsx.c failed (libxlsxwriter-dev?): " + r.stderr.strip())
    return exe


def postgres_admin(args):
    """The administrator URL: --database, else the server kept in the folder (started
    there when it is not running)."""
    if args.database:
        return args.database
    port_file = os.path.join(args.server_dir, "port")
    if os.path.exists(port_file):
        admin = "postgresql://postgres@127.0.0.1:%s/postgres" % open(port_file).read().strip()
        try:
            Postgres(admin).close()
            return admin
        except RuntimeError:
            pass
    script = os.path.join(ROOT, "scripts", "pg-test-server.sh")
    if os.path.exists(port_file) and os.path.isdir(os.path.join(args.server_dir, "data")):
        # Stopped (the machine restarted): its data, catalogs included, is still there.
        r = run([script, "resume", args.server_dir])
        if r.returncode != 0:
            fail("the server kept in %s did not start again: %s" % (args.server_dir, r.stderr))
        return "postgresql://postgres@127.0.0.1:%s/postgres" % open(port_file).read().strip()
    r = run([script, "start", args.server_dir])
    if r.returncode != 0:
        fail("the server did not start: " + r.stderr)
    return r.stdout.strip()


def invoice_count(connect):
    try:
        with connect() as db:
            return int(db.rows("SELECT count(*) FROM InvM")[0][0])
    except RuntimeError:
        return None


class Server:
    """Where one server's demo business is, how the program is told, and how the script
    reads it."""

    def __init__(self, name, args):
        self.name = name
        if name == "postgresql":
            admin = postgres_admin(args)
            catalog = "quilla_bench_%d" % args.invoices
            self.url = re.sub(r"/[^/]*$", "/" + catalog, admin)
            with Postgres(admin) as db:
                if not db.rows("SELECT 1 FROM pg_database WHERE datname = :name", {"name": catalog}):
                    db.rows("CREATE DATABASE %s" % catalog)  # a name made above from a number
            self.where = "catalog " + catalog
            self.program_url = self.url
        else:
            os.makedirs(args.server_dir, exist_ok=True)
            self.path = os.path.join(args.server_dir, "quilla_bench_%d.sqlite" % args.invoices)
            self.where = self.path
            self.program_url = "sqlite:" + self.path

    def connect(self):
        if self.name == "postgresql":
            return Postgres(self.url)
        if not os.path.exists(self.path):
            raise RuntimeError("no database file yet")
        return Sqlite(self.path)


def prepare(server, args, env, common):
    """The demo business written (once) and upgraded to this build's schema."""
    if invoice_count(server.connect) != args.invoices:
        print("Writing the demo business of %d invoices into %s (once)..." % (args.invoices, server.where), flush=True)
        t0 = time.monotonic()
        r = subprocess.run([args.bin, "demo-data", "--invoices", str(args.invoices), "--force", "-q"] + common, env=env)
        if r.returncode != 0:
            fail("demo-data failed on " + server.name)
        print("  written in %.0f s" % (time.monotonic() - t0), flush=True)
    # A database written by an earlier build gets this build's views.
    r = run([args.bin, "init", "-q"] + common, env=env)
    if r.returncode != 0:
        fail("init failed on %s: %s" % (server.name, r.stderr.strip()))
    if server.name == "postgresql":
        # The server would gather these itself before long; SQLite is left as the program
        # leaves it (it keeps no statistics unless asked).
        with server.connect() as db:
            db.rows("ANALYZE")


def add_months(day, months):
    m = day.month - 1 + months
    return day.replace(year=day.year + m // 12, month=m % 12 + 1, day=1)


def time_server(server, args, bare, only):
    work = args.keep_files or tempfile.mkdtemp(prefix="quilla-report-times-")
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    common = ["--settings-root", os.path.join(work, "settings"), "--database", server.program_url,
              "--workstation", "BENCH"]
    prepare(server, args, env, common)

    with server.connect() as db:
        last = datetime.date.fromisoformat(db.rows("SELECT max(Dat) FROM InvM")[0][0][:10])
        lines = db.rows("SELECT count(*) FROM Invoice")[0][0]
    month_end = last.replace(day=1) - datetime.timedelta(days=1)
    month_start = month_end.replace(day=1)
    year_start = (month_start.replace(day=1) - datetime.timedelta(days=334)).replace(day=1)
    periods = {"month": (month_start, month_end), "year": (year_start, month_end)}
    today = datetime.date.today()
    # Values every bare statement may name besides the period's: the dashboard's months
    # (from the last invoice's month) and the near-expiry window (from today).
    fixed = {"last_month": last.replace(day=1).isoformat(),
             "months_from": add_months(last.replace(day=1), -12).isoformat(),
             "today": today.isoformat(), "expiry_to": (today + datetime.timedelta(days=90)).isoformat()}
    print("\n%s: %s invoices, %s invoice lines; month %s to %s, year %s to %s\n" %
          (server.name, args.invoices, lines, month_start, month_end, year_start, month_end), flush=True)

    listed = run([args.bin, "report", "--list"] + common, env=env)
    if listed.returncode != 0:
        fail("report --list failed: " + listed.stderr.strip())
    reports = [line.split("\t") for line in listed.stdout.splitlines() if line.strip()]

    print("| server | report | period | wall | peak memory | output | bare statements | ratio |")
    print("|---|---|---|---|---|---|---|---|")

    def row(*cells):
        print("| " + " | ".join(str(c).replace("|", "/") for c in cells) + " |", flush=True)

    for fields in reports:
        name, criteria = fields[0], fields[1].split(",") if len(fields) > 1 and fields[1] else []
        if only and name not in only:
            continue
        for period in args.periods.split(","):
            start, end = periods[period]
            if period == "year" and ("from" not in criteria and "invoice-from" not in criteria or name in LAST_DAY):
                continue  # no period: the month's run says it all
            with server.connect() as db:
                inv = db.rows("SELECT COALESCE(min(InvNo), 0), COALESCE(max(InvNo), 0) FROM InvM "
                              "WHERE Dat >= :from AND Dat <= :to",
                              {"from": (end if name in LAST_DAY else start).isoformat(), "to": end.isoformat()})[0]
            values = dict(fixed, **{"from": start.isoformat(), "to": end.isoformat(),
                                    "inv_from": int(inv[0]), "inv_to": int(inv[1])})
            sets = []
            if "from" in criteria:
                sets += ["from=%s" % values["from"], "to=%s" % values["to"]]
            elif "invoice-from" in criteria:
                sets += ["invoice-from=%s" % values["inv_from"], "invoice-to=%s" % values["inv_to"]]
            sets += [c.format(**values) for c in CHOICES.get(name, [])]
            argv = [a for s in sets for a in ("--set", s)]
            out_file = os.path.join(work, "%s-%s-%s.pdf" % (server.name, name, period))
            wall, code, err, mb = run_measured([args.bin, "report", name] + argv + ["--pdf", out_file] + common, env)
            output = "pdf"
            if code == 2 and ("--xlsx" in err or "is a list" in err):
                out_file = out_file[:-4] + ".xlsx"
                wall, code, err, mb = run_measured([args.bin, "report", name] + argv + ["--xlsx", out_file] + common, env)
                output = "xlsx"
            bare_text, ratio, bare_seconds, bare_rows = "", "", None, 0
            if name in bare:
                try:
                    bare_seconds, bare_rows = time_bare(server, statements_for(server.name, bare[name]), values)
                    bare_text = "%.2f s" % bare_seconds
                    ratio = "%.1f" % (wall / bare_seconds) if bare_seconds > 0 and code == 0 else ""
                except RuntimeError as e:
                    bare_text = "failed: " + (str(e).splitlines() or ["?"])[0]
            want_workbook = args.xlsx_all or (args.xlsx_too and bare_rows > XLSX_ROWS)
            if code != 0:
                # Said, and the workbook still tried below: it is written another way.
                note = err.strip().splitlines()[-1] if err.strip() else "exit %d" % code
                row(server.name, name, period, "failed", "", "%s: %s" % (output, note), bare_text, "")
                output = "failed"
            elif not (output == "xlsx" and want_workbook):  # else said once, with the bare writer
                size = os.path.getsize(out_file) if os.path.exists(out_file) else 0
                row(server.name, name, period, "%.2f s" % wall, "%.0f MB" % mb, "%s %.1f MB" % (output, size / 1e6),
                    bare_text, ratio)
            if want_workbook:
                time_workbook(server, args, work, env, common, name, period, argv, out_file if output == "xlsx" else None,
                              (wall, mb) if output == "xlsx" else None, bare_seconds, row)
            if not args.keep_files and os.path.exists(out_file):
                os.remove(out_file)
    print("\n(this script's own peak memory, below which no command's figure can fall: %.0f MB)"
          % (resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0), flush=True)
    if not args.keep_files:
        shutil.rmtree(work, ignore_errors=True)


def time_workbook(server, args, work, env, common, name, period, argv, written, measured, bare_seconds, row):
    """The report as a workbook beside the bare statements plus the bare writer's
    workbook of the same rows and columns. `written` is the workbook the report's own
    run wrote (a list), with its wall time and memory in `measured`."""
    out_file = written or os.path.join(work, "%s-%s-%s.xlsx" % (server.name, name, period))
    if measured:
        wall, mb = measured
    else:
        wall, code, err, mb = run_measured([args.bin, "report", name] + argv + ["--xlsx", out_file] + common, env)
        if code != 0:
            if os.path.exists(out_file):
                os.remove(out_file)
            note = "no workbook" if code == 2 else "failed: " + (err.strip().splitlines() or ["exit %d" % code])[-1]
            row(server.name, name, period, note, "", "xlsx", "", "")
            return
    rows, texts, numbers = workbook_shape(out_file)
    size = os.path.getsize(out_file)
    if not written and not args.keep_files:
        os.remove(out_file)
    bare_file = os.path.join(work, "bare.xlsx")
    b_wall, b_code, b_err, _ = run_measured([bare_writer(work), bare_file, str(rows), str(texts), str(numbers)], env)
    if os.path.exists(bare_file):
        os.remove(bare_file)
    shape = "xlsx %.1f MB, %s rows × %d (%d texts)" % (size / 1e6, format(rows, ","), texts + numbers, texts)
    if b_code != 0:
        row(server.name, name, period, "%.2f s" % wall, "%.0f MB" % mb, shape,
            "bare writer failed: " + (b_err.strip().splitlines() or ["exit %d" % b_code])[-1], "")
        return
    if bare_seconds is None:
        row(server.name, name, period, "%.2f s" % wall, "%.0f MB" % mb, shape, "(no bare statement) + %.2f s" % b_wall, "")
        return
    total = bare_seconds + b_wall
    row(server.name, name, period, "%.2f s" % wall, "%.0f MB" % mb, shape,
        "%.2f s + %.2f s" % (bare_seconds, b_wall), "%.1f" % (wall / total) if total > 0 else "")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--server", default="postgresql",
                        help="sqlite, postgresql or both comma-separated (default postgresql)")
    parser.add_argument("--invoices", type=int, default=1000000)
    parser.add_argument("--database", help="a PostgreSQL administrator URL (postgresql://USER@HOST:PORT/postgres)")
    parser.add_argument("--server-dir", default=SERVER_DIR,
                        help="the folder kept between runs: the SQLite files and the PostgreSQL server of its own")
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "src", "quilla-closing"))
    parser.add_argument("--only", help="these reports only (comma-separated)")
    parser.add_argument("--periods", default="month,year")
    parser.add_argument("--keep-files", help="write the reports into DIR and keep them")
    parser.add_argument("--xlsx-too", action="store_true",
                        help="also time as a workbook every report whose bare statements read over %d rows" % XLSX_ROWS)
    parser.add_argument("--timeout", type=float, help="stop a command after this many seconds and say so")
    parser.add_argument("--xlsx-all", action="store_true", help="also time every report as a workbook")
    args = parser.parse_args()
    global TIMEOUT
    TIMEOUT = args.timeout

    servers = [s.strip() for s in args.server.split(",") if s.strip()]
    if not servers or any(s not in SERVERS for s in servers):
        parser.error("--server takes sqlite, postgresql or both")
    for p in args.periods.split(","):
        if p not in ("month", "year"):
            parser.error("--periods takes month, year or both")
    only = set(args.only.split(",")) if args.only else None
    bare = bare_statements()
    for name in servers:
        time_server(Server(name, args), args, bare, only)


if __name__ == "__main__":
    main()
