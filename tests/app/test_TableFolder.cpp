// Where "default.tbl" lives: beside the program when the user may write
// there, otherwise in the user's data folder.
#include "app/TableFolder.h"

#include "AppTestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace pager {
namespace {

using namespace pager::testing;

class TableFolderTest : public ::testing::Test {
protected:
    XdgFolder dataHome{"XDG_DATA_HOME"};
    QTemporaryDir program;
    std::string userFolder() const { return dataHome.filePath("pager-programmer").toStdString(); }
};

TEST_F(TableFolderTest, AWritableProgramFolderHoldsTheTables)
{
    EXPECT_EQ(tableFolderFor(program.path().toStdString()), program.path().toStdString());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(userFolder())));
}

TEST_F(TableFolderTest, AProgramFolderThatCannotBeWrittenSendsTheTablesToTheUsersDataFolder)
{
    const std::string missing = QDir(program.path()).filePath("not there").toStdString();
    EXPECT_EQ(tableFolderFor(missing), userFolder());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(userFolder())).isDir()) << "made when needed";
    EXPECT_EQ(tableFolderFor(missing), userFolder()) << "and found again when it is there";
}

TEST_F(TableFolderTest, AWriteProtectedProgramFolderSendsTheTablesToTheUsersDataFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop the superuser";
    namespace fs = std::filesystem;
    const fs::path folder = program.path().toStdString();
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(tableFolderFor(folder.string()), userFolder());
    fs::permissions(folder, fs::perms::owner_all);
}

} // namespace
} // namespace pager
