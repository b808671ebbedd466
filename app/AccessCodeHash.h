#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace pager {

// How the administrator's access code is kept: never the code, only a key
// derived from it with PBKDF2-HMAC-SHA256 over a random salt, so that reading
// the settings file does not give the code away.
struct AccessCodeRecord {
    QByteArray salt;
    int iterations = 0;
    QByteArray hash; // kAccessCodeHashBytes bytes

    friend bool operator==(const AccessCodeRecord&, const AccessCodeRecord&) = default;
};

inline constexpr int kAccessCodeHashBytes = 32;
inline constexpr int kAccessCodeSaltBytes = 16;
inline constexpr int kAccessCodeIterations = 200000;
// A record asking for more rounds than this is refused rather than let a
// broken settings file stall the login.
inline constexpr int kMaxAccessCodeIterations = 10000000;

// Where the record lives in the settings file (INI):
//   [admin]
//   code-salt=<hex>
//   code-iterations=<decimal>
//   code-hash=<hex>
inline constexpr char kAdminSettingsGroup[] = "admin";
inline constexpr char kCodeSaltKey[] = "code-salt";
inline constexpr char kCodeIterationsKey[] = "code-iterations";
inline constexpr char kCodeHashKey[] = "code-hash";

// PBKDF2 (RFC 8018) with HMAC-SHA256: `length` bytes of key from a password and a salt.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

// The record for `code` (already in its upper-case form) with this salt.
AccessCodeRecord makeAccessCodeRecord(const std::string& code, const QByteArray& salt,
                                      int iterations = kAccessCodeIterations);

// A record with a fresh random salt.
AccessCodeRecord makeAccessCodeRecord(const std::string& code);

// True when `code` (upper-case form) is the code the record was made from.
// The comparison takes the same time wherever the keys differ.
bool recordMatches(const AccessCodeRecord& record, const std::string& code);

// The settings lines of a record, the group line first, each ended by a newline.
QString accessCodeSettingsText(const AccessCodeRecord& record);

// The record a settings file holds, or nothing when it holds none, or one
// that is incomplete or out of range.
std::optional<AccessCodeRecord> readAccessCodeRecord(const QString& settingsFile);

} // namespace pager
