#pragma once

#include "data/database_target.h"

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
