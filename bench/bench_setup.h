#pragma once

#include "data/database.h"
#include "data/database_target.h"
#include "data/demo/demo_data.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>
#include <functional>
#include <memory>

#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <vector>

// What a benchmark runs on, from "[INVOICES] [--database URL]": the given database as it
// is, or a new SQLite file in dir and, with QUILLA_TEST_PG set (an administrator URL), a
// new PostgreSQL database named pgCatalog, both to be filled with the demo business.
struct BenchTargets {
    int invoices = 100000;
    bool generate = true; // false: --database names one that already holds the data
    std::vector<quilla::data::DatabaseTarget> targets;
};

inline bool ParseBenchTargets(const QStringList& args, const QTemporaryDir& dir, const QString& pgCatalog,
                              BenchTargets* out, QString* error) {
    QString url;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--database") && i + 1 < args.size())
            url = args[++i];
        else
            out->invoices = args[i].toInt();
    }
    quilla::data::DatabaseTarget t;
    if (!url.isEmpty()) {
        if (!quilla::data::DatabaseTarget::parse(url, &t, error))
            return false;
        out->generate = false;
        out->targets.push_back(t);
        return true;
    }
    quilla::data::DatabaseTarget::parse(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("bench.db")), &t, error);
    out->targets.push_back(t);
    const QUrl admin(qEnvironmentVariable("QUILLA_TEST_PG"));
    if (admin.isValid() && !admin.isEmpty()) {
        quilla::data::DatabaseTarget pg;
        pg.kind = quilla::data::ServerKind::PostgreSQL;
        pg.host = admin.host();
        pg.port = admin.port(5432);
        pg.user = admin.userName();
        pg.catalog = pgCatalog;
        out->targets.push_back(pg);
    }
    return true;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The target's database with the schema, filled with the demo business when asked.
inline std::unique_ptr<quilla::data::Database> OpenBenchDatabase(const quilla::data::DatabaseTarget& target, int invoices,
                                                                 bool generate) {
    auto db = quilla::data::Database::open(target, quilla::data::Database::OpenMode::CreateIfMissing);
    quilla::data::EnsureSchema(*db);
    if (generate) {
        quilla::data::DemoOptions options;
        options.invoices = invoices;
        options.force = true;
        quilla::data::GenerateDemoData(*db, options);
    }
    return db;
}

// Reads every row of a statement, as a report would; the number of rows.
inline qint64 Drain(const quilla::data::Database& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q = db.run(sql, values);
    qint64 n = 0;
    while (q.next())
        ++n;
    return n;
}

// main() of a benchmark: runs bench on every target of "[INVOICES] [--database URL]";
// 2 for bad arguments, 1 when the database fails.
inline int RunBench(int argc, char** argv, const QString& pgCatalog,
                    const std::function<void(const quilla::data::DatabaseTarget&, int invoices, bool generate)>& bench) {
    QCoreApplication app(argc, argv);
    try {
        QTemporaryDir dir;
        BenchTargets run;
        QString why;
        if (!ParseBenchTargets(app.arguments(), dir, pgCatalog, &run, &why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 2;
        }
        for (const quilla::data::DatabaseTarget& target : run.targets)
            bench(target, run.invoices, run.generate);
    } catch (const quilla::data::DatabaseError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
