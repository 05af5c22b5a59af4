/*
 * Assembles the About text from the program's version macros and from the versions that Qt,
 * SQLite, libpq and libxlsxwriter report.
 */
#include "app/about.h"

#include <QtGlobal>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

namespace quilla::app {

QString AboutText() {
    // libpq's version is major * 10000 + minor from version 10 on.
    const int pq = PQlibVersion();
    // Qt is given twice: qVersion() is the library loaded at run time and QT_VERSION_STR is the
    // one built against. With libpq, a value of 160004 gives 16 and 4, shown as "16.4".
    return QStringLiteral("Quilla Closing %1.%2\n"
                          "The back office of the Quilla retail and distribution system.\n"
                          "Licensed under the MIT licence.\n\n"
                          "Qt %3 (built with %4)\n"
                          "SQLite %5\n"
                          "PostgreSQL client library %6.%7\n"
                          "libxlsxwriter %8")
        .arg(QUILLA_VERSION_MAJOR)
        .arg(QUILLA_VERSION_MINOR)
        .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR), QString::fromLatin1(sqlite3_libversion()))
        .arg(pq / 10000)
        .arg(pq % 10000)
        .arg(QStringLiteral(LXW_VERSION));
}

} // namespace quilla::app
