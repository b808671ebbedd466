// Where "default.tbl" lives: beside the program only when it runs from its
// build tree, otherwise in the user's data folder; a "default.tbl" that an
// older install kept beside the program moves there once.
#include "app/TableFolder.h"

#include "AppTestSupport.h"
#include "core/DefaultImage.h"
#include "files/TableFileStore.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pager {
namespace {

using namespace pager::testing;

class TableFolderTest : public ::testing::Test {
protected:
    XdgFolder dataHome{"XDG_DATA_HOME"};
    QTemporaryDir root;
    std::string at(const char* name) const { return QDir(root.path()).filePath(name).toStdString(); }
    std::string userFolder() const { return dataHome.filePath("pager-programmer").toStdString(); }
};

struct TreeCase {
    const char* name;
    const char* program; // below the temporary root
    const char* tree;
    bool inside;
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class BuildTreeTest : public TableFolderTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(BuildTreeTest, TellsAProgramInsideItsBuildTree)
{
    std::filesystem::create_directories(at("build/app"));
    std::filesystem::create_directories(at("build2/app"));
    const std::string tree = *GetParam().tree ? at(GetParam().tree) : std::string();
    EXPECT_EQ(runsFromBuildTree(at(GetParam().program), tree), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Trees, BuildTreeTest,
                         ::testing::Values(TreeCase{"ProgramFolder", "build/app", "build", true},
                                           TreeCase{"TheTreeItself", "build", "build", true},
                                           TreeCase{"ThroughDotDot", "build2/../build/app", "build", true},
                                           TreeCase{"ANameThatOnlyStartsAlike", "build2/app", "build", false},
                                           TreeCase{"AnInstalledBinFolder", "usr/bin", "build", false},
                                           TreeCase{"NoTreeKnown", "build/app", "", false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(TableFolderTest, AProgramInItsBuildTreeKeepsTheTablesBesideIt)
{
    std::filesystem::create_directories(at("build/app"));
    EXPECT_EQ(tableFolderFor(at("build/app"), at("build")), at("build/app"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(userFolder())));
}

TEST_F(TableFolderTest, AnInstalledProgramKeepsTheTablesInTheUsersDataFolderEvenWhereItMayWrite)
{
    std::filesystem::create_directories(at("prefix/bin")); // writable, as ~/.local/bin is
    EXPECT_EQ(tableFolderFor(at("prefix/bin"), at("build")), userFolder());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(userFolder())).isDir()) << "made when needed";
    EXPECT_EQ(tableFolderFor(at("prefix/bin"), at("build")), userFolder()) << "and found again when it is there";
}

TEST_F(TableFolderTest, TheBuildsOwnTestProgramsRunFromTheBuildTree)
{
    EXPECT_TRUE(runsFromBuildTree(std::filesystem::current_path().string(), kBuildTree))
        << "ctest runs each test in its build folder";
}

std::vector<char> contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(TableFolderTest, AnOldDefaultTableBesideTheProgramMovesToTheDataFolderOnce)
{
    std::filesystem::create_directories(at("bin"));
    std::filesystem::create_directories(at("data"));
    const std::string old = at("bin/default.tbl");
    ASSERT_FALSE(saveTableFile(old, DefaultImage().bytes(), 2, 3));

    const auto note = adoptOldDefaultTable(at("bin"), at("data"));
    ASSERT_TRUE(note);
    EXPECT_NE(note->find(old), std::string::npos) << *note;
    EXPECT_NE(note->find(at("data/default.tbl")), std::string::npos) << *note;
    EXPECT_EQ(contentsOf(at("data/default.tbl")), contentsOf(old));
    EXPECT_TRUE(std::filesystem::exists(old)) << "the old file is left as it was";

    // Once moved, the new file is the one: a changed old file is not read again.
    ASSERT_FALSE(saveTableFile(old, DefaultImage().bytes(), 4, 1));
    EXPECT_FALSE(adoptOldDefaultTable(at("bin"), at("data")));
    EXPECT_NE(contentsOf(at("data/default.tbl")), contentsOf(old));
}

TEST_F(TableFolderTest, NothingMovesWithoutAnOldTableOrFromAFileThatIsNoTable)
{
    std::filesystem::create_directories(at("bin"));
    std::filesystem::create_directories(at("data"));
    EXPECT_FALSE(adoptOldDefaultTable(at("bin"), at("data")));
    std::ofstream(at("bin/default.tbl")) << "not a table";
    EXPECT_FALSE(adoptOldDefaultTable(at("bin"), at("data")));
    EXPECT_FALSE(std::filesystem::exists(at("data/default.tbl")));
    EXPECT_FALSE(adoptOldDefaultTable(at("bin"), at("bin"))) << "the same folder";
}

} // namespace
} // namespace pager
