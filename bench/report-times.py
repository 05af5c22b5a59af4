#!/usr/bin/env python3
"""Every `report NAME` timed for a month and a year beside its bare statements.

Makes a demo business of INVOICES invoices in a PostgreSQL catalog of its own once (a
second run finds it and goes straight to the timing), then writes every report of
`report --list` for the last whole month of the data and for the twelve months that end
with it, as a PDF (a list as a workbook), and runs the bare statements of
bench/bare-statements.sql that compute the same rows (psql, the same criteria). Prints a
Markdown table: wall time, peak resident memory of the command, the bare statements'
time and the ratio.

    bench/report-times.py [--invoices N] [--database ADMIN-URL] [--bin PATH]
                          [--only NAME,NAME] [--periods month,year] [--keep-files DIR]

Without --database a PostgreSQL server of its own is started under /tmp (kept between
runs: the catalog of a million invoices takes a while to write) and left running; stop
it with `scripts/pg-test-server.sh stop /tmp/quilla-report-times`. Needs psql.
"""

import argparse
import datetime
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SERVER_DIR = "/tmp/quilla-report-times"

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


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def psql(url, sql):
    r = run(["psql", "-X", "-At", url, "-c", sql])
    if r.returncode != 0:
        sys.exit("report-times: psql failed: " + r.stderr)
    return r.stdout.strip()


def run_measured(cmd, env):
    """Wall seconds, exit status, standard error and peak resident MB of one command
    (os.wait4 gives the command's own peak; RUSAGE_CHILDREN keeps the whole run's)."""
    start = time.monotonic()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    err = p.stderr.read().decode(errors="replace")
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    return time.monotonic() - start, p.returncode, err, usage.ru_maxrss / 1024.0


def bare_statements():
    """name -> list of SQL texts, from bare-statements.sql ("-- name: a, b" heads)."""
    out, names, text = {}, [], []

    def flush():
        if names:
            statements = [s.strip() for s in "\n".join(text).split(";") if s.strip()]
            for n in names:
                out[n] = statements

    with open(os.path.join(HERE, "bare-statements.sql")) as f:
        for line in f:
            m = re.match(r"--\s*name:\s*(.+)", line)
            if m:
                flush()
                names, text = [n.strip() for n in m.group(1).split(",")], []
            elif not line.startswith("--"):
                text.append(line.rstrip("\n"))
    flush()
    return out


def time_bare(url, statements, values):
    """The statements' server time summed (psql's \\timing), each read to the end."""
    script = ["\\set ON_ERROR_STOP on", "\\timing on", "\\o /dev/null"]
    for s in statements:
        for k, v in values.items():
            s = s.replace(":" + k, "'%s'" % v if not str(v).isdigit() else str(v))
        script.append(s + ";")
    r = subprocess.run(["psql", "-X", "-q", url], input="\n".join(script), capture_output=True, text=True)
    if r.returncode != 0:
        return None, r.stderr.strip().splitlines()[-1:] or ["failed"]
    ms = [float(x) for x in re.findall(r"Time: ([0-9.]+) ms", r.stdout + r.stderr)]
    return sum(ms) / 1000.0, None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--invoices", type=int, default=1000000)
    parser.add_argument("--database", help="a PostgreSQL administrator URL (postgresql://USER@HOST:PORT/postgres)")
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "src", "quilla-closing"))
    parser.add_argument("--only", help="these reports only (comma-separated)")
    parser.add_argument("--periods", default="month,year")
    parser.add_argument("--keep-files", help="write the reports into DIR and keep them")
    args = parser.parse_args()

    admin = args.database
    if not admin:
        if os.path.exists(os.path.join(SERVER_DIR, "port")) and run(
                ["psql", "-X", "-At", "postgresql://postgres@127.0.0.1:%s/postgres" % open(
                    os.path.join(SERVER_DIR, "port")).read().strip(), "-c", "SELECT 1"]).returncode == 0:
            admin = "postgresql://postgres@127.0.0.1:%s/postgres" % open(os.path.join(SERVER_DIR, "port")).read().strip()
        else:
            r = run([os.path.join(ROOT, "scripts", "pg-test-server.sh"), "start", SERVER_DIR])
            if r.returncode != 0:
                sys.exit("report-times: the server did not start: " + r.stderr)
            admin = r.stdout.strip()
    catalog = "quilla_bench_%d" % args.invoices
    url = re.sub(r"/[^/]*$", "/" + catalog, admin)
    work = args.keep_files or tempfile.mkdtemp(prefix="quilla-report-times-")
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    common = ["--settings-root", os.path.join(work, "settings"), "--database", url, "--workstation", "BENCH"]

    if psql(admin, "SELECT count(*) FROM pg_database WHERE datname = '%s'" % catalog) == "0":
        psql(admin, "CREATE DATABASE %s" % catalog)
    have = run(["psql", "-X", "-At", url, "-c", "SELECT count(*) FROM InvM"])
    if have.returncode != 0 or have.stdout.strip() != str(args.invoices):
        print("Writing the demo business of %d invoices into %s (once)..." % (args.invoices, catalog), flush=True)
        t0 = time.monotonic()
        r = subprocess.run([args.bin, "demo-data", "--invoices", str(args.invoices), "--force", "-q"] + common, env=env)
        if r.returncode != 0:
            sys.exit("report-times: demo-data failed")
        print("  written in %.0f s" % (time.monotonic() - t0), flush=True)
    # A catalog written by an earlier build gets this build's views.
    if run([args.bin, "init", "-q"] + common, env=env).returncode != 0:
        sys.exit("report-times: init failed")
    psql(url, "ANALYZE")

    last = datetime.date.fromisoformat(psql(url, "SELECT max(Dat) FROM InvM")[:10])
    month_end = last.replace(day=1) - datetime.timedelta(days=1)
    month_start = month_end.replace(day=1)
    year_start = (month_start.replace(day=1) - datetime.timedelta(days=334)).replace(day=1)
    periods = {"month": (month_start, month_end), "year": (year_start, month_end)}
    lines = psql(url, "SELECT count(*) FROM Invoice")
    print("\n%s invoices, %s invoice lines; month %s to %s, year %s to %s\n" %
          (args.invoices, lines, month_start, month_end, year_start, month_end))

    listed = run([args.bin, "report", "--list"] + common, env=env)
    reports = [line.split("\t") for line in listed.stdout.splitlines() if line.strip()]
    only = set(args.only.split(",")) if args.only else None
    bare = bare_statements()

    print("| report | period | wall | peak memory | output | bare statements | ratio |")
    print("|---|---|---|---|---|---|---|")
    for fields in reports:
        name, criteria = fields[0], fields[1].split(",") if len(fields) > 1 and fields[1] else []
        if only and name not in only:
            continue
        for period in args.periods.split(","):
            start, end = periods[period]
            if period == "year" and "from" not in criteria and "invoice-from" not in criteria:
                continue  # no period: the month's run says it all
            inv = psql(url, "SELECT COALESCE(min(InvNo),0), COALESCE(max(InvNo),0) FROM InvM WHERE Dat >= '%s' AND Dat <= '%s'"
                       % (start, end)).split("|")
            values = {"from": start.isoformat(), "to": end.isoformat(), "inv_from": inv[0], "inv_to": inv[1]}
            sets = []
            if "from" in criteria:
                sets += ["from=%s" % values["from"], "to=%s" % values["to"]]
            elif "invoice-from" in criteria:
                sets += ["invoice-from=%s" % values["inv_from"], "invoice-to=%s" % values["inv_to"]]
            sets += [c.format(**values) for c in CHOICES.get(name, [])]
            argv = [a for s in sets for a in ("--set", s)]
            out_file = os.path.join(work, "%s-%s.pdf" % (name, period))
            wall, code, err, mb = run_measured([args.bin, "report", name] + argv + ["--pdf", out_file] + common, env)
            output = "pdf"
            if code == 2 and ("--xlsx" in err or "is a list" in err):
                out_file = out_file[:-4] + ".xlsx"
                wall, code, err, mb = run_measured([args.bin, "report", name] + argv + ["--xlsx", out_file] + common, env)
                output = "xlsx"
            if code != 0:
                note = err.strip().splitlines()[-1] if err.strip() else "exit %d" % code
                print("| %s | %s | failed | | | %s | |" % (name, period, note.replace("|", "/")), flush=True)
                continue
            size = os.path.getsize(out_file) if os.path.exists(out_file) else 0
            bare_text, ratio = "", ""
            if name in bare:
                seconds, why = time_bare(url, bare[name], values)
                if seconds is None:
                    bare_text = "failed: " + " ".join(why)
                else:
                    bare_text = "%.2f s" % seconds
                    ratio = "%.1f" % (wall / seconds) if seconds > 0 else ""
            print("| %s | %s | %.2f s | %.0f MB | %s %.1f MB | %s | %s |" %
                  (name, period, wall, mb, output, size / 1e6, bare_text, ratio), flush=True)
            if not args.keep_files and os.path.exists(out_file):
                os.remove(out_file)


if __name__ == "__main__":
    main()
