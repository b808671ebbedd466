// File > recent files and the dialogs' remembered folder, below the window.
#include "operations/RecentFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace pager {
namespace {

using Paths = std::vector<std::string>;

// Walks one RecentFiles through eight adds and checks the whole list after each one. Adding a path
// already in the list moves it to the front instead of listing it twice. The sixth distinct path
// pushes out the oldest, so at most five are kept. An empty path leaves the list as it was.
TEST(RecentFilesTest, KeepsTheLastFiveNewestFirstEachOnce)
{
    RunRecentFilesStore store;
    RecentFiles recent(store);
    // Each step pairs the path to add with the list expected after it, newest first.
    const struct {
        const char* add;
        Paths after;
    } steps[] = {
        {"/t/a.tbl", {"/t/a.tbl"}},
        {"/t/b.tbl", {"/t/b.tbl", "/t/a.tbl"}},
        {"/t/a.tbl", {"/t/a.tbl", "/t/b.tbl"}}, // again: to the front, not twice
        {"/t/c.tbl", {"/t/c.tbl", "/t/a.tbl", "/t/b.tbl"}},
        {"/t/d.tbl", {"/t/d.tbl", "/t/c.tbl", "/t/a.tbl", "/t/b.tbl"}},
        {"/t/e.tbl", {"/t/e.tbl", "/t/d.tbl", "/t/c.tbl", "/t/a.tbl", "/t/b.tbl"}},
        {"/t/f.tbl", {"/t/f.tbl", "/t/e.tbl", "/t/d.tbl", "/t/c.tbl", "/t/a.tbl"}}, // the oldest drops off
        {"", {"/t/f.tbl", "/t/e.tbl", "/t/d.tbl", "/t/c.tbl", "/t/a.tbl"}},
    };
    for (const auto& step : steps) {
        recent.add(step.add);
        EXPECT_EQ(recent.paths(), step.after) << step.add;
    }
    // The store must hold the same list as the object, and a new RecentFiles built on that store
    // must load it unchanged.
    EXPECT_EQ(store.loadPaths(), recent.paths()) << "every change is stored";
    EXPECT_EQ(RecentFiles(store).paths(), recent.paths()) << "the next run starts with them";
}

// Paths saved straight into the store are cleaned when loaded. The empty entry and the second "/a"
// go, and only the first five that remain are kept in stored order, so nine entries become /a /b
// /c /d /e.
TEST(RecentFilesTest, AStoreEditedByHandIsCleanedUp)
{
    RunRecentFilesStore store;
    store.savePaths({"/a", "", "/b", "/a", "/c", "/d", "/e", "/f", "/g"});
    EXPECT_EQ(RecentFiles(store).paths(), (Paths{"/a", "/b", "/c", "/d", "/e"}));
}

TEST(RecentFilesTest, MissingFilesAreDroppedAndNamed)
{
    RunRecentFilesStore store;
    RecentFiles recent(store);
    for (const char* path : {"/a", "/b", "/c", "/d"})
        recent.add(path);
    const std::set<std::string> there{"/a", "/c"};
    // The list is newest first (/d /c /b /a), and the predicate keeps only /a and /c. The removed
    // paths come back in list order, /d then /b, and the list becomes /c /a.
    const Paths gone = recent.dropMissing([&](const std::string& path) { return there.contains(path); });
    EXPECT_EQ(gone, (Paths{"/d", "/b"}));
    EXPECT_EQ(recent.paths(), (Paths{"/c", "/a"}));
    // The shortened list is written back to the store.
    EXPECT_EQ(store.loadPaths(), recent.paths());
    // When every path still exists, nothing is removed and the returned list is empty.
    EXPECT_TRUE(recent.dropMissing([](const std::string&) { return true; }).empty());
}

// Answers with a fixed path and records the folder it was opened in.
class RecordingDialogs final : public FileDialogs {
public:
    std::optional<std::string> chooseFileToOpen(const std::string& folder) override
    {
        folders.push_back(folder);
        return answer;
    }
    std::optional<std::string> chooseFileToSave(const std::string& folder) override
    {
        folders.push_back(folder);
        return answer;
    }
    // Returned by both dialogs; an empty optional plays Cancel.
    std::optional<std::string> answer;
    // Each folder a dialog was opened in, in call order.
    Paths folders;
};

// The wrapped dialogs open in the program folder until a file is chosen, then in the chosen file's
// folder. chooseNext makes the next open return the given path without a dialog, and only that one
// open.
TEST(RememberingFileDialogsTest, OpenInTheFolderOfTheLastChoiceAndTakeAGivenFileWithoutADialog)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string programFolder = "/nonexistent-program-folder";
    RecordingDialogs dialogs;
    RunRecentFilesStore store;
    RememberingFileDialogs remembering(dialogs, store);

    // A cancelled open returns an empty optional and remembers no folder, so the next dialog still
    // opens in the program folder.
    dialogs.answer.reset(); // Cancel: nothing remembered
    EXPECT_FALSE(remembering.chooseFileToOpen(programFolder));
    dialogs.answer = (dir / "x.tbl").string();
    // This save is still offered the program folder, but it remembers dir, so the open that
    // follows is shown in dir.
    EXPECT_EQ(remembering.chooseFileToSave(programFolder), dialogs.answer);
    EXPECT_EQ(remembering.chooseFileToOpen(programFolder), dialogs.answer);

    // The given path's folder does not exist, so the later dialog opens in the program folder
    // again. The stored folder is still dir.
    remembering.chooseNext("/elsewhere/recent.tbl");
    EXPECT_EQ(remembering.chooseFileToOpen(programFolder), "/elsewhere/recent.tbl");
    EXPECT_EQ(remembering.chooseFileToOpen(programFolder), dialogs.answer) << "only the next choice";

    // The given file's folder is remembered too; one that does not exist counts as none.
    EXPECT_EQ(dialogs.folders, (Paths{programFolder, programFolder, dir.string(), programFolder}));
    EXPECT_EQ(store.loadFolder(), dir.string());
}

// chooseListToOpen always shows its own dialog, even while a chooseNext path is pending, and it
// leaves that path for the next chooseFileToOpen. It opens in the remembered folder, dir, and does
// not change what the store holds.
TEST(RememberingFileDialogsTest, AListOpensInTheLastFolderButLeavesTheTableFilesTheirs)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    RecordingDialogs dialogs;
    RunRecentFilesStore store;
    RememberingFileDialogs remembering(dialogs, store);
    dialogs.answer = (dir / "x.tbl").string();
    ASSERT_TRUE(remembering.chooseFileToOpen("/program"));

    remembering.chooseNext("/elsewhere/recent.tbl");
    dialogs.answer = "/lists/batch.csv";
    EXPECT_EQ(remembering.chooseListToOpen("/program"), "/lists/batch.csv") << "a dialog, not the table file";
    EXPECT_EQ(store.loadFolder(), dir.string());
    EXPECT_EQ(remembering.chooseFileToOpen("/program"), "/elsewhere/recent.tbl");
    // Only two dialogs were shown: the first open in "/program" and the list dialog in dir. The
    // last open took the pending path without a dialog.
    EXPECT_EQ(dialogs.folders, (Paths{"/program", dir.string()}));
}

} // namespace
} // namespace pager
