#include "app/AccessCodeSettings.h"

#include "app/AccessCodeHash.h"
#include "app/ProgramName.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pager {

QStringList settingsFileCandidates(const QString& programFolder)
{
    QStringList candidates;
    const QString userConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!userConfig.isEmpty())
        candidates << QDir(userConfig).filePath(QStringLiteral("%1/%2").arg(kProgramName, kSettingsFileName));
    const QDir program(programFolder);
    candidates << program.filePath(kSettingsFileName);
    candidates << QDir::cleanPath(program.filePath(QStringLiteral("../share/%1/%2").arg(kProgramName, kSettingsFileName)));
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
