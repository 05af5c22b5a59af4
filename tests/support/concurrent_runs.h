#pragma once

// Runs the headless program (QUILLA_BIN) as several workstations would: chains of
// commands side by side, each chain's commands one after the other.

#include "support/xlsx_reader.h"

#include <QEventLoop>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace quilla::test {

inline QString bin() { return qEnvironmentVariable("QUILLA_BIN"); }

struct Outcome {
    QStringList args;
    int code = -1;
    QString out, err;
    QString text() const { return args.join(' ') + " -> " + QString::number(code) + "\n" + out + err; }
};

// Runs the chains side by side: the commands of one chain one after the other, every
// chain at once, as so many workstations would. Returns each chain's outcomes in order.
inline QList<QList<Outcome>> runTogether(const QList<QList<QStringList>>& chains) {
    QList<QList<Outcome>> results(chains.size());
    QEventLoop loop;
    int running = int(chains.size());
    std::function<void(int, int)> start = [&](int c, int i) {
        if (i >= chains[c].size()) {
            if (--running == 0)
                loop.quit();
            return;
        }
        auto* p = new QProcess(&loop);
        auto done = [&, p, c, i](int code) {
            results[c] << Outcome{chains[c][i], code, QString::fromUtf8(p->readAllStandardOutput()),
                                  QString::fromUtf8(p->readAllStandardError())};
            p->deleteLater();
            start(c, i + 1);
        };
        QObject::connect(p, &QProcess::finished, &loop, [done](int code, QProcess::ExitStatus status) {
            done(status == QProcess::NormalExit ? code : -1);
        });
        QObject::connect(p, &QProcess::errorOccurred, &loop, [done](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                done(-2);
        });
        p->start(bin(), chains[c][i]);
    };
    for (int c = 0; c < chains.size(); ++c)
        start(int(c), 0);
    if (running > 0) {
        QTimer::singleShot(15 * 60 * 1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return results;
}

// A workbook's cells as text, row by row; a workbook that cannot be read gives one row saying so.
inline QList<QStringList> sheetRows(const QString& path) {
    QList<QStringList> rows;
    try {
        for (const QList<test::XlsxCell>& r : test::ReadXlsx(path).rows) {
            QStringList cells;
            for (const test::XlsxCell& c : r)
                cells << c.text;
            rows << cells;
        }
    } catch (const std::exception& e) {
        rows << QStringList{QStringLiteral("unreadable: ") + QString::fromLocal8Bit(e.what())};
    }
    return rows;
}

} // namespace quilla::test
