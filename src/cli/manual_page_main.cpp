// Writes a manual page of the program from its option tables, at build time:
//   quilla-manual-page PROGRAM FILE
#include "cli/command_line.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quilla-manual-page quilla-closing|quilla-closing-desktop FILE\n");
        return 2;
    }
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2").arg(QUILLA_VERSION_MAJOR).arg(QUILLA_VERSION_MINOR));
    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(quilla::cli::ManualPage(QString::fromLocal8Bit(argv[1])).toUtf8()) < 0 ||
        !file.commit()) {
        std::fprintf(stderr, "quilla-manual-page: cannot write %s: %s\n", argv[2], qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
