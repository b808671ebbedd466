#include "ui/SettingsRecentFilesStore.h"

#include <QSettings>
#include <QStringList>

namespace pager {

namespace {
constexpr char kPathsKey[] = "recent/files";
constexpr char kFolderKey[] = "dialogs/folder";
} // namespace

std::vector<std::string> SettingsRecentFilesStore::loadPaths()
{
    const QSettings settings(m_file, QSettings::IniFormat);
    std::vector<std::string> paths;
    for (const QString& path : settings.value(QLatin1String(kPathsKey)).toStringList())
        paths.push_back(path.toStdString());
    return paths;
}

void SettingsRecentFilesStore::savePaths(const std::vector<std::string>& paths)
{
    QStringList list;
    for (const std::string& path : paths)
        list << QString::fromStdString(path);
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(QLatin1String(kPathsKey), list);
}

std::string SettingsRecentFilesStore::loadFolder()
{
    const QSettings settings(m_file, QSettings::IniFormat);
    return settings.value(QLatin1String(kFolderKey)).toString().toStdString();
}

void SettingsRecentFilesStore::saveFolder(const std::string& folder)
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(QLatin1String(kFolderKey), QString::fromStdString(folder));
}

} // namespace pager
