#!/usr/bin/env python3
"""Every report of `report --list` as a workbook, opened in LibreOffice Calc.

Writes each report with --xlsx and --pdf, converts the workbook's first sheet to CSV
with LibreOffice headless (cells as shown), and checks what a person handed the sheet
would rely on:
  - the captions (the frozen row) are printed in the PDF;
  - the date cells are dates (shown "dd-Mon-yyyy"), and no cell below the captions is a
    date left as text ("2026-01-09");
  - every number cell holds at most two decimals, and is shown with at most two;
  - every number of a footer row (the bold rows below the captions) is printed in the
    PDF as it is shown in the sheet.

    scripts/check-report-workbooks.py [--bin build/src/quilla-closing] [--database URL]
                                      [--keep DIR]

Without --database a demo business is written into a new SQLite database first. Needs
soffice (libreoffice-calc) and pdftotext (poppler-utils). Exit 0 when every report
passes, 1 otherwise; one line per report.
"""

import argparse
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}

# The criteria a report cannot be written without, chosen from the demo business.
SETTINGS = {
    "salesman-sale": ["salesman=1"],
    "rep-sale": ["rep=1"],
    "cash-received": ["salesman=1"],
    "customer-invoices": ["customer=1", "from=2026-01-01", "to=2026-12-31"],
    "ledger": ["by=customer", "customer=1"],
    "sale-statement": ["by=customer", "customer=1"],
    "company-sale-statement": ["company=1"],
    "customer-account": ["cid=1"],
    "supplier-account": ["sid=1"],
    "stock-ledger": ["code=I00001"],
    "salesman-detail": ["salesman=1"],
    "rep-detail": ["rep=1"],
    "employee-salary": ["employee=1"],
    "bank-statement": ["bank=1"],
    "salary-slip": ["eid=1"],
    "debtor-list": ["inv-from=1", "inv-to=3000"],
    "sale": ["from=2026-11-01", "to=2026-11-30"],
}

# Reports drawn by their own code: the sheet holds their figures under the figures'
# names, which the drawing does not print as captions.
DRAWN = {"dashboard"}

# LibreOffice's CSV filter: comma, double quotes, UTF-8, from line 1, cells as shown.
CSV_FILTER = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def column_index(ref):
    n = 0
    for ch in ref:
        if not ch.isalpha():
            break
        n = n * 26 + ord(ch.upper()) - ord("A") + 1
    return n - 1


def read_sheet(path):
    """The first sheet's cells {(row, col): (value, style, is_number)}, the frozen rows,
    and per style whether it is bold, has a border and its number format."""
    with zipfile.ZipFile(path) as z:
        styles = ET.fromstring(z.read("xl/styles.xml"))
        sheet = ET.fromstring(z.read("xl/worksheets/sheet1.xml"))
    formats = {1: "0", 2: "0.00", 3: "#,##0", 4: "#,##0.00", 14: "m/d/yyyy"}
    for f in styles.iterfind("m:numFmts/m:numFmt", NS):
        formats[int(f.get("numFmtId"))] = f.get("formatCode")
    bold_fonts = [f.find("m:b", NS) is not None for f in styles.iterfind("m:fonts/m:font", NS)]
    bordered = [b.find("m:left", NS) is not None and b.find("m:left", NS).get("style") is not None
                for b in styles.iterfind("m:borders/m:border", NS)]
    xfs = []
    for xf in styles.iterfind("m:cellXfs/m:xf", NS):
        xfs.append({
            "bold": bold_fonts[int(xf.get("fontId", 0))],
            "border": bordered[int(xf.get("borderId", 0))],
            "format": formats.get(int(xf.get("numFmtId", 0)), ""),
        })
    cells = {}
    for c in sheet.iterfind("m:sheetData/m:row/m:c", NS):
        ref = c.get("r")
        row = int(re.sub(r"[A-Z]+", "", ref)) - 1
        v = c.find("m:v", NS)
        t = c.find("m:is/m:t", NS)
        number = c.get("t") in (None, "n")
        value = v.text if v is not None else (t.text if t is not None else "")
        cells[(row, column_index(ref))] = (value or "", xfs[int(c.get("s", 0))], number)
    pane = sheet.find("m:sheetViews/m:sheetView/m:pane", NS)
    frozen = int(float(pane.get("ySplit"))) if pane is not None else 0
    return cells, frozen


def words(text):
    for ligature, letters in (("\ufb00", "ff"), ("\ufb01", "fi"), ("\ufb02", "fl"), ("\ufb03", "ffi"), ("\ufb04", "ffl")):
        text = text.replace(ligature, letters)
    return set(w.replace(",", "") for w in text.split())


def check(name, xlsx, csv_path, pdf_text):
    faults = []
    cells, frozen = read_sheet(xlsx)
    with open(csv_path, newline="", encoding="utf-8") as f:
        shown = list(csv.reader(f))
    caption_row = frozen - 1
    if caption_row < 0:
        return ["no frozen caption row"]
    pdf_words = words(pdf_text) if pdf_text is not None else None
    for (r, c), (value, style, number) in sorted(cells.items()):
        text = shown[r][c] if r < len(shown) and c < len(shown[r]) else ""
        where = "%s%d" % (chr(ord("A") + c) if c < 26 else "col%d" % c, r + 1)
        if r == caption_row and pdf_words is not None and text and name not in DRAWN:
            missing = [w for w in text.replace(",", " ").split() if w.replace(",", "") not in pdf_words]
            # A letter-spaced caption ("C u s t o m e r") may come out of the PDF joined.
            if missing and "".join(text.split()) in "".join(pdf_text.split()):
                missing = []
            if missing:
                faults.append("caption %s \"%s\" is not printed (%s)" % (where, text, " ".join(missing)))
        if r <= caption_row:
            continue
        if not number and re.fullmatch(r"\d{4}-\d{2}-\d{2}( 00:00:00)?", text):
            faults.append("%s is a date left as text: %s" % (where, text))
        if number and style["format"] == "dd-mmm-yyyy" and not re.fullmatch(r"\d{2}-[A-Z][a-z]{2}-\d{4}", text):
            faults.append("%s is not shown as a date: %s" % (where, text))
        if number and style["format"] != "dd-mmm-yyyy" and value:
            v = float(value)
            if abs(v * 100 - round(v * 100)) > 1e-6 * max(1.0, abs(v)):
                faults.append("%s holds more than two decimals: %s" % (where, value))
            if re.search(r"\.\d{3,}$", text):
                faults.append("%s shows more than two decimals: %s" % (where, text))
        footer = style["bold"] and not style["border"]
        if footer and number and pdf_words is not None and text and text.replace(",", "") not in pdf_words:
            plain = text.replace(",", "")
            if any(w.endswith("\u2026") and plain.startswith(w[:-1]) for w in pdf_words):
                faults.append("footer %s shows %s, which the PDF shortens to fit its box" % (where, text))
            else:
                faults.append("footer %s shows %s, which the PDF does not print" % (where, text))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--bin", default=os.path.join(here, "..", "build", "src", "quilla-closing"))
    parser.add_argument("--database")
    parser.add_argument("--keep", help="write the files into DIR and keep them")
    args = parser.parse_args()
    for tool in ("soffice", "pdftotext"):
        if not shutil.which(tool):
            sys.exit("check-report-workbooks: %s is needed (libreoffice-calc, poppler-utils)" % tool)
    work = args.keep or tempfile.mkdtemp(prefix="quilla-workbooks-")
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    common = ["--settings-root", os.path.join(work, "settings")]
    database = args.database or "sqlite:" + os.path.join(work, "demo.db")
    common += ["--database", database]
    if not args.database:
        r = run([args.bin, "demo-data", "--force"] + common, env=env)
        if r.returncode != 0:
            sys.exit("check-report-workbooks: demo-data failed: " + r.stderr)
    listed = run([args.bin, "report", "--list"] + common, env=env)
    names = [line.split("\t")[0] for line in listed.stdout.splitlines() if line.strip()]
    failed = 0
    for name in names:
        sets = []
        for s in SETTINGS.get(name, []):
            sets += ["--set", s]
        xlsx = os.path.join(work, name + ".xlsx")
        pdf = os.path.join(work, name + ".pdf")
        r = run([args.bin, "report", name] + sets + ["--xlsx", xlsx] + common, env=env)
        if r.returncode != 0:
            if "No Record Found" in r.stderr:
                print("%-26s no rows in the demo business" % name)
                continue
            print("%-26s FAILED to write: %s" % (name, r.stderr.strip()))
            failed += 1
            continue
        p = run([args.bin, "report", name] + sets + ["--pdf", pdf] + common, env=env)
        pdf_text = run(["pdftotext", "-layout", pdf, "-"]).stdout if p.returncode == 0 else None
        c = run(["soffice", "--headless", "--convert-to", CSV_FILTER, "--outdir", work, xlsx], timeout=300)
        csv_path = os.path.join(work, name + ".csv")
        if c.returncode != 0 or not os.path.exists(csv_path):
            print("%-26s FAILED: LibreOffice did not open it: %s" % (name, c.stderr.strip()))
            failed += 1
            continue
        faults = check(name, xlsx, csv_path, pdf_text)
        what = "(a list: no PDF)" if pdf_text is None else ""
        if faults:
            failed += 1
            print("%-26s FAILED %s" % (name, what))
            for f in faults[:10]:
                print("    " + f)
            if len(faults) > 10:
                print("    ... and %d more" % (len(faults) - 10))
        else:
            print("%-26s ok %s" % (name, what))
    print("%d of %d reports failed" % (failed, len(names)))
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
