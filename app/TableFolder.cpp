/*
 * Chooses the folder that holds the start-up table file and moves a table file left beside the
 * program into that folder. tableFolderFor keeps the program's own folder in two cases:
 * runsFromBuildTree finds the program inside the build tree, or no data folder is known. Otherwise
 * it makes and returns a folder under the user's data location. adoptOldDefaultTable is then
 * called with both folders and copies the old table across once, returning the note that tells the
 * user.
 */
#include "app/TableFolder.h"

#include "app/ProgramName.h"
#include "core/PagerModel.h"
#include "files/AtomicSave.h"
#include "files/ReadFile.h"
#include "files/TableFileStore.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace pager {

// PAGER_BUILD_TREE is defined by the build, and this value is the default buildTree that
// tableFolderFor compares against.
const char* const kBuildTree = PAGER_BUILD_TREE;

namespace {

constexpr char kDefaultTable[] = "default.tbl";

std::filesystem::path absoluteOf(const std::string& folder)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, error), error);
    // If either step fails, the folder is only made lexically normal, so a path that cannot be
    // resolved can still be compared.
    return error ? std::filesystem::path(folder).lexically_normal() : path;
}

bool fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

} // namespace

bool runsFromBuildTree(const std::string& programFolder, const std::string& buildTree)
{
    if (programFolder.empty() || buildTree.empty())
        return false;
    const std::filesystem::path program = absoluteOf(programFolder);
    const std::filesystem::path tree = absoluteOf(buildTree);
    // The program is inside the tree only when every component of the tree matches the program
    // folder's leading components. For example, /b/build matches /b/build/app, but /b/build2
    // differs from /b/build at its last component.
    const auto [treeEnd, programAt] = std::mismatch(tree.begin(), tree.end(), program.begin(), program.end());
    (void)programAt;
    return treeEnd == tree.end();
}

std::string tableFolderFor(const std::string& programFolder, const std::string& buildTree)
{
    if (runsFromBuildTree(programFolder, buildTree))
        return programFolder;
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return programFolder;
    const QString folder = QDir(dataHome).filePath(QLatin1String(kProgramName));
    // A folder that cannot be made is still the place: a save there says why it failed.
    QDir().mkpath(folder);
    return folder.toStdString();
}

std::optional<std::string> adoptOldDefaultTable(const std::string& programFolder, const std::string& tableFolder)
{
    // When the program's folder is already the table folder, there is nothing to move.
    if (absoluteOf(programFolder) == absoluteOf(tableFolder))
        return std::nullopt;
    const std::string oldFile = (std::filesystem::path(programFolder) / kDefaultTable).string();
    const std::string newFile = (std::filesystem::path(tableFolder) / kDefaultTable).string();
    // A table that already exists in the new folder is never overwritten, so the move happens at
    // most once.
    if (!fileExists(oldFile) || fileExists(newFile))
        return std::nullopt;
    // Only a table file of this model moves, byte for byte.
    constexpr std::size_t kLargestTable = 64 * 1024;
    const TableFileRead table = readTableFile(oldFile);
    const FileRead bytes = readFileStart(oldFile, kLargestTable);
    if (!table.ok() || !hasPagerModelId(table.table->image) || !bytes.ok())
        return std::nullopt; // left where it is, and not read
    if (const auto failure = saveFileAtomically(newFile, bytes.bytes))
        return "The start-up table " + oldFile + " could not be saved as " + newFile + ": " + failure->reason + ".";
    return "The start-up table " + oldFile + " is now kept as " + newFile +
           ". The file beside the program is no longer read and may be removed.";
}

} // namespace pager
