#include "data/password_hash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace quilla::data {

namespace {

constexpr int kIterations = 120000;

// Test-only: QUILLA_TEST_PASSWORD_ITERATIONS lowers the cost of new hashes so that the
// tests that log in many times do not spend their time hashing (the test environment
// sets it; one test unsets it and checks the real cost). Never set it on a workstation:
// hashes made under it are weak. The count travels inside each hash, so verifying works
// whatever it was made with.
int iterations() {
    const int lowered = qEnvironmentVariableIntValue("QUILLA_TEST_PASSWORD_ITERATIONS");
    return lowered > 0 ? lowered : kIterations;
}
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kHashBytes);
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString HashPassword(const QString& password) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / int(sizeof(quint32)));
    const int count = iterations();
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(count)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(password, salt, count).toBase64()));
}

bool IsPasswordHash(const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    return parts.size() == 4 && parts[0] == kScheme && parts[1].toInt() > 0;
}

bool VerifyPassword(const QString& password, const QString& stored) {
    if (!IsPasswordHash(stored))
        return false;
    const QStringList parts = stored.split(QLatin1Char('$'));
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return constantTimeEqual(derive(password, salt, parts[1].toInt()), expected);
}

} // namespace quilla::data
