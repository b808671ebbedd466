// pager-admin-code as an administrator runs it: the code on standard input,
// the settings lines on standard output.
#include "app/AccessCodeHash.h"
#include "app/AccessCodeSettings.h"

#include "AppTestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace pager {
namespace {

using namespace pager::testing;

struct ToolRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

ToolRun runTool(const QByteArray& input, const QStringList& arguments = {})
{
    QProcess tool;
    tool.start(PAGER_ADMIN_CODE_BINARY, arguments);
    ToolRun run;
    if (!tool.waitForStarted())
        return run;
    tool.write(input);
    tool.closeWriteChannel();
    tool.waitForFinished(-1);
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.output = tool.readAllStandardOutput();
    run.errors = tool.readAllStandardError();
    return run;
}

TEST(AdminCodeToolTest, PrintsSettingsLinesThatAcceptTheCodeInAnyCase)
{
    const ToolRun run = runTool("nEw-code7\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.output.toUpper().contains("NEW-CODE7")) << "only the hash is printed";

    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("pager-programmer.conf");
    writeText(file, run.output);
    const SettingsAccessCode code({file});
    EXPECT_TRUE(code.matches("NEW-CODE7"));
    EXPECT_FALSE(code.matches("NEW-CODE"));
}

TEST(AdminCodeToolTest, TakesTheLineWithoutItsWindowsLineEnd)
{
    const ToolRun run = runTool("abc\r\n");
    ASSERT_EQ(run.exitCode, 0);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("pager-programmer.conf");
    writeText(file, run.output);
    EXPECT_TRUE(SettingsAccessCode({file}).matches("ABC"));
}

TEST(AdminCodeToolTest, RefusesNoCodeAndAnyArgument)
{
    const ToolRun empty = runTool("");
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.output.isEmpty());

    const ToolRun argument = runTool("abc\n", {"abc"});
    EXPECT_EQ(argument.exitCode, 2);
    EXPECT_TRUE(argument.output.isEmpty());
    EXPECT_TRUE(argument.errors.contains("standard input"));
}

} // namespace
} // namespace pager
