#include "app/AccessCodeHash.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>

namespace pager {

namespace {

QByteArray blockIndex(quint32 index)
{
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i) {
        bytes[i] = static_cast<char>(index & 0xFF);
        index >>= 8;
    }
    return bytes;
}

QString qualified(const char* key) { return QString::fromLatin1(kAdminSettingsGroup) + '/' + QLatin1String(key); }

} // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray key;
    for (quint32 block = 1; key.size() < length; ++block) {
        mac.reset();
        mac.addData(salt);
        mac.addData(blockIndex(block));
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int round = 1; round < iterations; ++round) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype i = 0; i < t.size(); ++i)
                t[i] = static_cast<char>(t[i] ^ u[i]);
        }
        key += t;
    }
    return key.left(length);
}

AccessCodeRecord makeAccessCodeRecord(const std::string& code, const QByteArray& salt, int iterations)
{
    return {salt, iterations, pbkdf2Sha256(QByteArray::fromStdString(code), salt, iterations, kAccessCodeHashBytes)};
}

AccessCodeRecord makeAccessCodeRecord(const std::string& code)
{
    QByteArray salt(kAccessCodeSaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kAccessCodeSaltBytes / int(sizeof(quint32)));
    return makeAccessCodeRecord(code, salt);
}

bool recordMatches(const AccessCodeRecord& record, const std::string& code)
{
    if (record.salt.isEmpty() || record.iterations < 1 || record.hash.size() != kAccessCodeHashBytes)
        return false;
    const QByteArray derived =
        pbkdf2Sha256(QByteArray::fromStdString(code), record.salt, record.iterations, kAccessCodeHashBytes);
    unsigned difference = 0;
    for (int i = 0; i < kAccessCodeHashBytes; ++i)
        difference |= static_cast<unsigned char>(derived[i] ^ record.hash[i]);
    return difference == 0;
}

QString accessCodeSettingsText(const AccessCodeRecord& record)
{
    return QStringLiteral("[%1]\n%2=%3\n%4=%5\n%6=%7\n")
        .arg(QLatin1String(kAdminSettingsGroup), QLatin1String(kCodeSaltKey), QString::fromLatin1(record.salt.toHex()),
             QLatin1String(kCodeIterationsKey), QString::number(record.iterations), QLatin1String(kCodeHashKey),
             QString::fromLatin1(record.hash.toHex()));
}

std::optional<AccessCodeRecord> readAccessCodeRecord(const QString& settingsFile)
{
    const QSettings settings(settingsFile, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    bool numeric = false;
    AccessCodeRecord record;
    record.salt = QByteArray::fromHex(settings.value(qualified(kCodeSaltKey)).toString().toLatin1());
    record.iterations = settings.value(qualified(kCodeIterationsKey)).toString().toInt(&numeric);
    record.hash = QByteArray::fromHex(settings.value(qualified(kCodeHashKey)).toString().toLatin1());
    if (!numeric || record.iterations < 1 || record.iterations > kMaxAccessCodeIterations || record.salt.isEmpty()
        || record.hash.size() != kAccessCodeHashBytes)
        return std::nullopt;
    return record;
}

} // namespace pager
