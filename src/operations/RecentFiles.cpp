/*
 * Keeps the recent table files, newest first, each once, no empty entries and at most kMax, saving
 * them to the store after each change. Wraps the file dialogs so they start in the last folder
 * chosen and remember the folder of each file chosen to open or save.
 */
#include "operations/RecentFiles.h"

#include <algorithm>
#include <filesystem>

namespace pager {

RecentFiles::RecentFiles(RecentFilesStore& store) : m_store(store), m_paths(store.loadPaths())
{
    // A store edited by hand may hold doubles, empty lines or too many.
    std::vector<std::string> clean;
    // Keeps the first kMax distinct, non-empty paths in their stored order.
    for (const std::string& path : m_paths)
        if (!path.empty() && std::find(clean.begin(), clean.end(), path) == clean.end() && clean.size() < kMax)
            clean.push_back(path);
    m_paths = std::move(clean);
}

void RecentFiles::add(const std::string& path)
{
    if (path.empty())
        return;
    // Erasing first moves a path already listed: [a, b, c] with b added becomes [b, a, c].
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > kMax)
        m_paths.resize(kMax);
    m_store.savePaths(m_paths);
}

std::vector<std::string> RecentFiles::dropMissing(const std::function<bool(const std::string&)>& exists)
{
    std::vector<std::string> gone;
    std::vector<std::string> kept;
    for (const std::string& path : m_paths)
        (exists(path) ? kept : gone).push_back(path);
    // The store is written only when a path was dropped.
    if (!gone.empty()) {
        m_paths = std::move(kept);
        m_store.savePaths(m_paths);
    }
    return gone;
}

std::string RememberingFileDialogs::startFolder(const std::string& fallback)
{
    const std::string folder = m_store.loadFolder();
    std::error_code error;
    // The error_code form gives false for a missing or unreadable folder instead of throwing, and
    // the fallback is used.
    return !folder.empty() && std::filesystem::is_directory(folder, error) ? folder : fallback;
}

std::optional<std::string> RememberingFileDialogs::remember(std::optional<std::string> chosen)
{
    if (chosen) {
        // A bare file name has an empty parent, and then the last folder stays as it was.
        const std::string folder = std::filesystem::path(*chosen).parent_path().string();
        if (!folder.empty())
            m_store.saveFolder(folder);
    }
    return chosen;
}

std::optional<std::string> RememberingFileDialogs::chooseFileToOpen(const std::string& folder)
{
    if (m_next) {
        std::optional<std::string> next = std::move(m_next);
        // Moving out of an optional leaves it holding a value, so the reset is what makes the next
        // choice answer only once.
        m_next.reset();
        return remember(std::move(next));
    }
    return remember(m_dialogs.chooseFileToOpen(startFolder(folder)));
}

std::optional<std::string> RememberingFileDialogs::chooseFileToSave(const std::string& folder)
{
    return remember(m_dialogs.chooseFileToSave(startFolder(folder)));
}

std::optional<std::string> RememberingFileDialogs::chooseListToOpen(const std::string& folder)
{
    // The result goes unremembered, so the last folder stays the table files'.
    return m_dialogs.chooseListToOpen(startFolder(folder));
}

} // namespace pager
