#include "printing/remote_print_queue.h"

#include "platform/system_services.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <cstring>

namespace quilla::printing::remote_queue {

namespace {

// The start time of a process in clock ticks since boot (field 22 of /proc/PID/stat), so
// that a process id used again by another program is not taken for the owner.
QString processStart(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    const int close = int(text.lastIndexOf(')')); // the program name may hold blanks
    if (close < 0)
        return {};
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // Fields after the name start at field 3 (state); the start time is field 22.
    return fields.size() > 19 ? QString::fromLatin1(fields[19]) : QString();
}

struct Owner {
    QString host;
    qint64 pid = 0;
    QString start;
};

std::optional<Owner> parseOwner(const QString& id) {
    const QStringList parts = id.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    bool ok = false;
    const qint64 pid = parts[1].toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Owner{parts[0], pid, parts[2]};
}

// PostgreSQL: every print server holds a session lock named after its owner id while
// it is connected; the server drops it with the session, so whoever can take the lock
// knows that the owner is gone, on whatever machine it ran.
qint64 lockKey(const QString& owner) {
    const QByteArray h = QCryptographicHash::hash(owner.toUtf8(), QCryptographicHash::Sha1);
    qint64 key = 0;
    std::memcpy(&key, h.constData(), sizeof key);
    return key;
}

QMutex stateLock;
QSet<QString> lockedConnections; // connections that hold this process's owner lock
QSet<int> unfinished;            // printed, but the rows could not be deleted yet

void holdOwnerLock(const data::Database& db) {
    if (db.dialect().isSQLite())
        return;
    const QString connection = db.handle().connectionName();
    {
        QMutexLocker lock(&stateLock);
        if (lockedConnections.contains(connection))
            return;
    }
    db.run(QStringLiteral("SELECT pg_advisory_lock(?)"), {lockKey(OwnerId())});
    QMutexLocker lock(&stateLock);
    lockedConnections.insert(connection);
}

bool ownerAlive(const data::Database& db, const QString& id) {
    if (id.isEmpty())
        return false; // a claim from before claims had owners
    if (!db.dialect().isSQLite()) {
        const qint64 key = lockKey(id);
        if (!db.value(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {key}).toBool())
            return true;
        db.run(QStringLiteral("SELECT pg_advisory_unlock(?)"), {key});
        return false;
    }
    const std::optional<Owner> o = parseOwner(id);
    if (!o)
        return false;
    if (o->host.compare(platform::ComputerName(), Qt::CaseInsensitive) != 0)
        return true; // another machine's process: only its claim's age tells
    return !o->start.isEmpty() && processStart(o->pid) == o->start;
}

} // namespace

QString OwnerId() {
    static const QString id = [] {
        const qint64 pid = QCoreApplication::applicationPid();
        QString host = platform::ComputerName();
        host.replace(QLatin1Char('/'), QLatin1Char('_'));
        return QStringLiteral("%1/%2/%3").arg(host).arg(pid).arg(processStart(pid));
    }();
    return id;
}

int TakeOverAbandonedClaims(const data::Database& db) {
    holdOwnerLock(db);
    const QString me = OwnerId();
    QSet<int> mine;
    {
        QMutexLocker lock(&stateLock);
        mine = unfinished;
    }
    for (int n : mine)
        Finish(db, n);

    struct Claim {
        QVariant owner;
        double at = 0;
    };
    QList<Claim> claims;
    const double now = db.value(QStringLiteral("SELECT %1").arg(db.dialect().epochNow())).toDouble();
    QSqlQuery q = db.run(QStringLiteral("SELECT ClaimBy, min(ClaimAt) FROM RemPrint WHERE LC = 0 GROUP BY ClaimBy"));
    while (q.next())
        claims << Claim{q.value(0), q.value(1).toDouble()};
    int released = 0;
    for (const Claim& c : claims) {
        const QString owner = c.owner.toString();
        const bool tooOld = c.owner.isNull() || now - c.at > kClaimLimitSeconds;
        // This process prints one invoice at a time: a claim of its own found between
        // polls was left by a print that was cut off.
        const bool abandoned = owner == me || tooOld || !ownerAlive(db, owner);
        if (!abandoned)
            continue;
        QSqlQuery put = c.owner.isNull()
                            ? db.run(QStringLiteral("UPDATE RemPrint SET LC = 1, ClaimAt = NULL WHERE LC = 0 AND "
                                                    "ClaimBy IS NULL"))
                            : db.run(QStringLiteral("UPDATE RemPrint SET LC = 1, ClaimBy = NULL, ClaimAt = NULL "
                                                    "WHERE LC = 0 AND ClaimBy = ?"),
                                     {owner});
        released += qMax(0, put.numRowsAffected());
    }
    return released;
}

std::optional<int> ClaimNext(const data::Database& db) {
    holdOwnerLock(db);
    const QVariant next = db.value(QStringLiteral("SELECT NBR FROM RemPrint WHERE LC = 1 ORDER BY sno LIMIT 1"));
    if (!next.isValid())
        return std::nullopt;
    const int n = next.toInt();
    // Only the poller whose update still finds the rows waiting prints them; every row of
    // the invoice goes at once, so a copy queued twice prints once.
    int claimed = 0;
    db.transaction([&] {
        QSqlQuery claim = db.run(QStringLiteral("UPDATE RemPrint SET LC = 0, ClaimBy = ?, ClaimAt = %1 "
                                                "WHERE NBR = ? AND LC = 1")
                                     .arg(db.dialect().epochNow()),
                                 {OwnerId(), n});
        claimed = claim.numRowsAffected();
    });
    if (claimed <= 0)
        return std::nullopt;
    return n;
}

void Finish(const data::Database& db, int invoice) {
    {
        QMutexLocker lock(&stateLock);
        unfinished.insert(invoice);
    }
    db.run(QStringLiteral("DELETE FROM RemPrint WHERE NBR = ? AND LC = 0 AND ClaimBy = ?"), {invoice, OwnerId()});
    QMutexLocker lock(&stateLock);
    unfinished.remove(invoice);
}

void Release(const data::Database& db, int invoice) {
    db.run(QStringLiteral("UPDATE RemPrint SET LC = 1, ClaimBy = NULL, ClaimAt = NULL WHERE NBR = ? AND LC = 0 "
                          "AND ClaimBy = ?"),
           {invoice, OwnerId()});
}

int Outstanding(const data::Database& db) {
    return db.value(QStringLiteral("SELECT count(*) FROM RemPrint WHERE LC IN (0, 1)")).toInt();
}

} // namespace quilla::printing::remote_queue
