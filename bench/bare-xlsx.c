/* The bare workbook writer of bench/report-times.py: ROWS rows of TEXTS short texts and
 * NUMBERS amounts each, straight through libxlsxwriter in constant-memory mode, with one
 * amount format and nothing else (no headings, widths or totals). The time it takes is
 * the least a report's workbook of the same rows and columns can cost.
 *
 *     bare-xlsx FILE ROWS TEXTS NUMBERS
 *
 * Every call's result is checked through workbook_close; a failure exits 1 saying which
 * call failed and why, so a run that wrote nothing is never timed as a fast one. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xlsxwriter.h>

/* A sheet holds 1,048,576 rows; longer output goes on in the next sheet, as the
 * program's writer does. */
#define SHEET_ROWS 1048576L

static int fail(const char *what, lxw_error error)
{
    fprintf(stderr, "bare-xlsx: %s failed: %s\n", what, lxw_strerror(error));
    return 1;
}

static int count(const char *text, long *out)
{
    char *end = NULL;
    errno = 0;
    long n = strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || n < 0) return 0;
    *out = n;
    return 1;
}

int main(int argc, char **argv)
{
    long rows = 0, texts = 0, numbers = 0;
    if (argc != 5 || !count(argv[2], &rows) || !count(argv[3], &texts) || !count(argv[4], &numbers)
        || texts + numbers > 16384) {
        fprintf(stderr, "usage: bare-xlsx FILE ROWS TEXTS NUMBERS (counts of at most 16,384 columns)\n");
        return 2;
    }

    lxw_workbook_options options = {.constant_memory = LXW_TRUE, .tmpdir = NULL};
    lxw_workbook *book = workbook_new_opt(argv[1], &options);
    if (!book) {
        fprintf(stderr, "bare-xlsx: cannot create %s\n", argv[1]);
        return 1;
    }
    lxw_format *amount = workbook_add_format(book);
    if (!amount) {
        workbook_close(book);
        fprintf(stderr, "bare-xlsx: cannot add the amount format\n");
        return 1;
    }
    format_set_num_format(amount, "#,##0.00");

    lxw_worksheet *sheet = NULL;
    char text[32];
    for (long r = 0; r < rows; ++r) {
        long row = r % SHEET_ROWS;
        if (row == 0) {
            sheet = workbook_add_worksheet(book, NULL);
            if (!sheet) {
                workbook_close(book);
                fprintf(stderr, "bare-xlsx: cannot add a sheet\n");
                return 1;
            }
        }
        for (long c = 0; c < texts; ++c) {
            /* Short texts that differ from row to row, as item codes and names do. */
            snprintf(text, sizeof text, "I%05ld %c", (r * 7 + c) % 100000, (char)('A' + (r + c) % 26));
            lxw_error e = worksheet_write_string(sheet, (lxw_row_t)row, (lxw_col_t)c, text, NULL);
            if (e != LXW_NO_ERROR) {
                workbook_close(book);
                return fail("writing a text", e);
            }
        }
        for (long c = 0; c < numbers; ++c) {
            double value = (double)((r * 31 + c * 17) % 1000000) / 100.0;
            lxw_error e = worksheet_write_number(sheet, (lxw_row_t)row, (lxw_col_t)(texts + c), value, amount);
            if (e != LXW_NO_ERROR) {
                workbook_close(book);
                return fail("writing an amount", e);
            }
        }
    }
    if (!sheet && !workbook_add_worksheet(book, NULL)) {
        workbook_close(book);
        fprintf(stderr, "bare-xlsx: cannot add a sheet\n");
        return 1;
    }
    lxw_error e = workbook_close(book);
    if (e != LXW_NO_ERROR) return fail("closing the workbook", e);
    return 0;
}
