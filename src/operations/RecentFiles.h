#pragma once

#include "operations/FileDialogs.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pager {

// Where the recent table files and the file dialogs' last folder are kept
// between runs.
class RecentFilesStore {
public:
    virtual ~RecentFilesStore() = default;
    virtual std::vector<std::string> loadPaths() = 0;
    virtual void savePaths(const std::vector<std::string>& paths) = 0;
    virtual std::string loadFolder() = 0;
    virtual void saveFolder(const std::string& folder) = 0;
};

// A store that keeps everything for this run only.
class RunRecentFilesStore final : public RecentFilesStore {
public:
    std::vector<std::string> loadPaths() override { return m_paths; }
    void savePaths(const std::vector<std::string>& paths) override { m_paths = paths; }
    std::string loadFolder() override { return m_folder; }
    void saveFolder(const std::string& folder) override { m_folder = folder; }

private:
    std::vector<std::string> m_paths;
    std::string m_folder;
};

// File > recent files: the last five table files opened or saved, newest
// first, each once.
class RecentFiles {
public:
    static constexpr std::size_t kMax = 5;

    explicit RecentFiles(RecentFilesStore& store);

    const std::vector<std::string>& paths() const { return m_paths; }
    // `path` goes to the front (out of its old place); the oldest beyond five drops off.
    void add(const std::string& path);
    // Drops the files `exists` says are gone and returns them.
    std::vector<std::string> dropMissing(const std::function<bool(const std::string&)>& exists);

private:
    RecentFilesStore& m_store;
    std::vector<std::string> m_paths;
};

// The table-file dialogs as the window uses them: they open in the folder of
// the last file chosen (kept in the store), and a file chosen another way (a
// recent file, a file dropped on the window) is given as the next choice
// without a dialog.
class RememberingFileDialogs final : public FileDialogs {
public:
    RememberingFileDialogs(FileDialogs& dialogs, RecentFilesStore& store) : m_dialogs(dialogs), m_store(store) {}

    // The next chooseFileToOpen answers `path` without a dialog.
    void chooseNext(const std::string& path) { m_next = path; }

    std::optional<std::string> chooseFileToOpen(const std::string& folder) override;
    std::optional<std::string> chooseFileToSave(const std::string& folder) override;
    // Starts in the last folder too, but neither takes the next choice (a
    // table file) nor moves the last folder: that stays the table files'.
    std::optional<std::string> chooseListToOpen(const std::string& folder) override;

private:
    std::string startFolder(const std::string& fallback);
    std::optional<std::string> remember(std::optional<std::string> chosen);

    FileDialogs& m_dialogs;
    RecentFilesStore& m_store;
    std::optional<std::string> m_next;
};

} // namespace pager
