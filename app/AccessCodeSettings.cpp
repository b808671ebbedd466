#include "app/AccessCodeSettings.h"

#include "app/AccessCodeHash.h"
#include "app/ProgramName.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pager {

QStringList settingsFileCandidates(const QString& programFolder, const QString& systemConfigFolder)
{
    const QString ownFile = QStringLiteral("%1/%2").arg(kProgramName, kSettingsFileName);
    const QDir program(programFolder);
    QStringList candidates;
    candidates << QDir(systemConfigFolder).filePath(ownFile);
    candidates << QDir::cleanPath(program.filePath(QStringLiteral("../etc/") + ownFile));
    candidates << QDir::cleanPath(program.filePath(QStringLiteral("../share/") + ownFile));
    candidates << program.filePath(kSettingsFileName);
    const QString userConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!userConfig.isEmpty())
        candidates << QDir(userConfig).filePath(ownFile);
    return candidates;
}

QString findSettingsFile(const QStringList& candidates)
{
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}

bool SettingsAccessCode::matches(const std::string& code) const
{
    const QString file = findSettingsFile(m_candidates);
    if (file.isEmpty())
        return false;
    const auto record = readAccessCodeRecord(file);
    return record && recordMatches(*record, code);
}

} // namespace pager
