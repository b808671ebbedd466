#pragma once

#include "operations/RecentFiles.h"

#include <QString>

namespace pager {

// The recent table files and the dialogs' last folder in a small settings
// file of their own (INI format) at `file`.
class SettingsRecentFilesStore final : public RecentFilesStore {
public:
    explicit SettingsRecentFilesStore(QString file) : m_file(std::move(file)) {}

    std::vector<std::string> loadPaths() override;
    void savePaths(const std::vector<std::string>& paths) override;
    std::string loadFolder() override;
    void saveFolder(const std::string& folder) override;

private:
    QString m_file;
};

} // namespace pager
