// The access code's key derivation against published PBKDF2-HMAC-SHA256
// values, and a record through its settings lines and back.
#include "app/AccessCodeHash.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

namespace pager {
namespace {

using namespace pager::testing;

struct Pbkdf2Case {
    const char* name;
    QByteArray password;
    QByteArray salt;
    int iterations;
    const char* keyHex;
};

void PrintTo(const Pbkdf2Case& c, std::ostream* os) { *os << c.name; }

class Pbkdf2Test : public ::testing::TestWithParam<Pbkdf2Case> {};

TEST_P(Pbkdf2Test, GivesThePublishedKey)
{
    const Pbkdf2Case& c = GetParam();
    const QByteArray expected = QByteArray::fromHex(c.keyHex);
    EXPECT_EQ(pbkdf2Sha256(c.password, c.salt, c.iterations, int(expected.size())).toHex(), expected.toHex());
}

// RFC 7914, section 11, and a 32-byte key of the common "password"/"salt" pair.
INSTANTIATE_TEST_SUITE_P(
    KnownValues, Pbkdf2Test,
    ::testing::Values(
        Pbkdf2Case{"one_round_two_blocks", "passwd", "salt", 1,
                   "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                   "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        Pbkdf2Case{"80000_rounds_two_blocks", "Password", "NaCl", 80000,
                   "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                   "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
        Pbkdf2Case{"4096_rounds_one_block", "password", "salt", 4096,
                   "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"}),
    [](const ::testing::TestParamInfo<Pbkdf2Case>& param) { return std::string(param.param.name); });

TEST(AccessCodeRecordTest, MatchesOnlyItsOwnCode)
{
    const AccessCodeRecord record = makeAccessCodeRecord("ZQ7", "0123456789abcdef", 1000);
    EXPECT_TRUE(recordMatches(record, "ZQ7"));
    EXPECT_FALSE(recordMatches(record, "zq7"));
    EXPECT_FALSE(recordMatches(record, "ZQ"));
    EXPECT_FALSE(recordMatches(record, ""));
    EXPECT_NE(record.hash, makeAccessCodeRecord("ZQ7", "another salt....", 1000).hash) << "the salt counts";
}

TEST(AccessCodeRecordTest, FreshRecordsGetTheirOwnSaltAndTheFullRounds)
{
    const AccessCodeRecord first = makeAccessCodeRecord("ZQ7");
    const AccessCodeRecord second = makeAccessCodeRecord("ZQ7");
    EXPECT_EQ(first.salt.size(), kAccessCodeSaltBytes);
    EXPECT_NE(first.salt, second.salt);
    EXPECT_EQ(first.iterations, kAccessCodeIterations);
    EXPECT_TRUE(recordMatches(second, "ZQ7"));
}

TEST(AccessCodeRecordTest, ItsSettingsLinesReadBackAsTheSameRecord)
{
    const AccessCodeRecord record = makeAccessCodeRecord("ZQ7", "0123456789abcdef", 1000);
    const QString text = accessCodeSettingsText(record);
    EXPECT_TRUE(text.startsWith("[admin]\ncode-salt=30313233")) << text.toStdString();
    EXPECT_FALSE(text.contains("ZQ7", Qt::CaseInsensitive));

    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("pager-programmer.conf");
    writeText(file, "; a comment\n[other]\nkey=value\n\n" + text.toUtf8());
    EXPECT_EQ(readAccessCodeRecord(file), record);
}

struct BrokenCase {
    const char* name;
    QByteArray lines;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenRecordTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRecordTest, IsNoRecord)
{
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("pager-programmer.conf");
    writeText(file, GetParam().lines);
    EXPECT_FALSE(readAccessCodeRecord(file).has_value());
}

const QByteArray kHash(64, 'a');

INSTANTIATE_TEST_SUITE_P(
    Settings, BrokenRecordTest,
    ::testing::Values(BrokenCase{"empty_file", ""},
                      BrokenCase{"no_hash", "[admin]\ncode-salt=00ff\ncode-iterations=1000\n"},
                      BrokenCase{"short_hash", "[admin]\ncode-salt=00ff\ncode-iterations=1000\ncode-hash=abcd\n"},
                      BrokenCase{"no_salt", "[admin]\ncode-iterations=1000\ncode-hash=" + kHash + "\n"},
                      BrokenCase{"zero_rounds", "[admin]\ncode-salt=00ff\ncode-iterations=0\ncode-hash=" + kHash + "\n"},
                      BrokenCase{"rounds_not_a_number",
                                 "[admin]\ncode-salt=00ff\ncode-iterations=many\ncode-hash=" + kHash + "\n"},
                      BrokenCase{"rounds_beyond_the_limit",
                                 "[admin]\ncode-salt=00ff\ncode-iterations=2000000000\ncode-hash=" + kHash + "\n"},
                      BrokenCase{"outside_its_group", "code-salt=00ff\ncode-iterations=1000\ncode-hash=" + kHash + "\n"}),
    [](const ::testing::TestParamInfo<BrokenCase>& param) { return std::string(param.param.name); });

TEST(BrokenRecordTest, AMissingFileIsNoRecord)
{
    EXPECT_FALSE(readAccessCodeRecord("/nonexistent/pager-programmer.conf").has_value());
}

} // namespace
} // namespace pager
