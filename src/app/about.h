#pragma once

#include <QString>

namespace quilla::app {

// What "About us" tells: the program's version and licence, and the versions of the
// components it runs on (Qt, SQLite, the PostgreSQL client library, libxlsxwriter), as
// loaded at run time where the component can say so.
QString AboutText();

} // namespace quilla::app
