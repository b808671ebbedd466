// Where the access code's setting is looked for, which file counts, and the
// settings file that comes with the program.
#include "app/AccessCodeSettings.h"

#include "AppTestSupport.h"
#include "app/AccessCodeHash.h"
#include "support/AccessCode.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace pager {
namespace {

using namespace pager::testing;

constexpr int kQuickRounds = 1000;

QByteArray settingsFor(const std::string& code)
{
    return accessCodeSettingsText(makeAccessCodeRecord(code, "test salt", kQuickRounds)).toUtf8();
}

// A program folder <root>/bin, a system config folder <root>/system and the
// user's config folder elsewhere.
class SettingsLookupTest : public ::testing::Test {
protected:
    XdgFolder userConfig{"XDG_CONFIG_HOME"};
    QTemporaryDir root;
    QString programFolder() const { return QDir(root.path()).filePath("bin"); }
    QString systemFolder() const { return QDir(root.path()).filePath("system"); }
    QString systemFile() const { return QDir(systemFolder()).filePath("pager-programmer/pager-programmer.conf"); }
    QString prefixFile() const { return QDir(root.path()).filePath("etc/pager-programmer/pager-programmer.conf"); }
    QString sharedFile() const { return QDir(root.path()).filePath("share/pager-programmer/pager-programmer.conf"); }
    QString besideTheProgram() const { return QDir(programFolder()).filePath("pager-programmer.conf"); }
    QString userFile() const { return userConfig.filePath("pager-programmer/pager-programmer.conf"); }
    QStringList candidates() const { return settingsFileCandidates(programFolder(), systemFolder()); }
    SettingsAccessCode check() const { return SettingsAccessCode(candidates()); }
};

TEST_F(SettingsLookupTest, LooksAtTheInstalledFilesFirstAndTheUsersOwnLast)
{
    EXPECT_EQ(candidates(), (QStringList{systemFile(), prefixFile(), sharedFile(), besideTheProgram(), userFile()}));
}

TEST_F(SettingsLookupTest, TheUsersOwnFileCountsOnlyWhereNoInstalledOneExists)
{
    writeText(userFile(), settingsFor("MINE"));
    EXPECT_TRUE(check().matches("MINE")) << "a program the user built or installed alone";

    // Each installed file, from the last looked at to the first, takes over
    // from the user's file and from those after it.
    const struct {
        QString file;
        const char* code;
    } installed[] = {{besideTheProgram(), "BESIDE"}, {sharedFile(), "SHARED"}, {prefixFile(), "PREFIX"},
                     {systemFile(), "SYSTEM"}};
    const char* before = "MINE";
    for (const auto& file : installed) {
        writeText(file.file, settingsFor(file.code));
        EXPECT_TRUE(check().matches(file.code)) << file.code;
        EXPECT_FALSE(check().matches(before)) << file.code << " over " << before;
        EXPECT_FALSE(check().matches("MINE")) << file.code;
        EXPECT_EQ(findSettingsFile(candidates()), file.file);
        before = file.code;
    }
}

TEST_F(SettingsLookupTest, AChangedSettingCountsAtTheNextTry)
{
    const SettingsAccessCode code = check();
    writeText(systemFile(), settingsFor("OLD"));
    EXPECT_TRUE(code.matches("OLD"));
    writeText(systemFile(), settingsFor("NEW"));
    EXPECT_TRUE(code.matches("NEW"));
    EXPECT_FALSE(code.matches("OLD"));
}

TEST_F(SettingsLookupTest, WithoutASettingEveryCodeIsRefused)
{
    EXPECT_EQ(findSettingsFile(candidates()), QString());
    EXPECT_FALSE(check().matches(""));
    EXPECT_FALSE(check().matches(kShippedAccessCode));

    writeText(userFile(), "[admin]\n"); // there, but holding no code
    EXPECT_FALSE(check().matches(""));
    EXPECT_FALSE(check().matches(kShippedAccessCode));
}

TEST_F(SettingsLookupTest, TheProgramsOwnSettingsFileHoldsTheShippedCode)
{
    const QString programs = QFileInfo(PAGER_PROGRAMMER_BINARY).absolutePath();
    // The machine's own /etc is left out: an installed package's settings would count first.
    const QStringList lookedAt = settingsFileCandidates(programs, systemFolder());
    ASSERT_EQ(findSettingsFile(lookedAt), QDir(programs).filePath("pager-programmer.conf"))
        << "the build puts pager-programmer.conf beside the programs";
    const SettingsAccessCode shipped(lookedAt);
    EXPECT_TRUE(shipped.matches(kShippedAccessCode));
    EXPECT_FALSE(shipped.matches(std::string(kShippedAccessCode) + "0"));
}

} // namespace
} // namespace pager
