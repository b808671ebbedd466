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

// A program folder <root>/bin with the user's config folder elsewhere.
class SettingsLookupTest : public ::testing::Test {
protected:
    XdgFolder userConfig{"XDG_CONFIG_HOME"};
    QTemporaryDir root;
    QString programFolder() const { return QDir(root.path()).filePath("bin"); }
    QString userFile() const { return userConfig.filePath("pager-programmer/pager-programmer.conf"); }
    QString besideTheProgram() const { return QDir(programFolder()).filePath("pager-programmer.conf"); }
    QString installedFile() const { return QDir(root.path()).filePath("share/pager-programmer/pager-programmer.conf"); }
    SettingsAccessCode check() const { return SettingsAccessCode(settingsFileCandidates(programFolder())); }
};

TEST_F(SettingsLookupTest, LooksAtTheUsersFileThenBesideTheProgramThenTheInstalledOne)
{
    EXPECT_EQ(settingsFileCandidates(programFolder()), (QStringList{userFile(), besideTheProgram(), installedFile()}));
}

TEST_F(SettingsLookupTest, TheFirstFileThatExistsCounts)
{
    writeText(installedFile(), settingsFor("INSTALLED"));
    EXPECT_TRUE(check().matches("INSTALLED"));

    writeText(besideTheProgram(), settingsFor("BESIDE"));
    EXPECT_TRUE(check().matches("BESIDE"));
    EXPECT_FALSE(check().matches("INSTALLED"));

    writeText(userFile(), settingsFor("MINE"));
    EXPECT_TRUE(check().matches("MINE"));
    EXPECT_FALSE(check().matches("BESIDE"));
}

TEST_F(SettingsLookupTest, AChangedSettingCountsAtTheNextTry)
{
    const SettingsAccessCode code = check();
    writeText(userFile(), settingsFor("OLD"));
    EXPECT_TRUE(code.matches("OLD"));
    writeText(userFile(), settingsFor("NEW"));
    EXPECT_TRUE(code.matches("NEW"));
    EXPECT_FALSE(code.matches("OLD"));
}

TEST_F(SettingsLookupTest, WithoutASettingEveryCodeIsRefused)
{
    EXPECT_EQ(findSettingsFile(settingsFileCandidates(programFolder())), QString());
    EXPECT_FALSE(check().matches(""));
    EXPECT_FALSE(check().matches(kShippedAccessCode));

    writeText(userFile(), "[admin]\n"); // there, but holding no code
    EXPECT_FALSE(check().matches(""));
    EXPECT_FALSE(check().matches(kShippedAccessCode));
}

TEST_F(SettingsLookupTest, TheProgramsOwnSettingsFileHoldsTheShippedCode)
{
    const QString programs = QFileInfo(PAGER_PROGRAMMER_BINARY).absolutePath();
    ASSERT_EQ(findSettingsFile(settingsFileCandidates(programs)), QDir(programs).filePath("pager-programmer.conf"))
        << "the build puts pager-programmer.conf beside the programs";
    const SettingsAccessCode shipped(settingsFileCandidates(programs));
    EXPECT_TRUE(shipped.matches(kShippedAccessCode));
    EXPECT_FALSE(shipped.matches(std::string(kShippedAccessCode) + "0"));
}

} // namespace
} // namespace pager
