#pragma once

#include <QString>

namespace quilla::data {

// Passwords are kept as salted, slow hashes: "pbkdf2-sha256$ITERATIONS$SALT$HASH"
// (salt and hash in Base64).
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& password, const QString& stored);
// Whether a stored value is one of our hashes (anything else is an old plain text).
bool IsPasswordHash(const QString& stored);

} // namespace quilla::data
