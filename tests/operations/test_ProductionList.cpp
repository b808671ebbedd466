// Production lists: reading the CSV, refusing a list that cannot be written
// whole (naming the row and the column), and putting a row into an image.
#include "operations/ProductionList.h"

#include "codecs/Identity.h"
#include "operations/ImageReport.h"
#include "support/ScriptedUser.h"
#include "support/StartState.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace pager;
using pager::testing::ScriptedUser;
using pager::testing::startState;

namespace {

// Maps each report field's key to its value for the document's image, band and PLL multiplier. The
// application tests read settings back through it.
std::map<std::string, std::string> shown(const ImageDocument& document)
{
    std::map<std::string, std::string> values;
    for (const ReportField& field : imageReport({document.image, document.band, document.pllMultiplier}))
        values[field.key] = field.value;
    return values;
}

// Every error begins with "batch.csv", the name given here. The settings are checked against
// startState().
ListReading parse(std::string_view text) { return parseProductionList(text, "batch.csv", startState()); }

// --- Reading ----------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string text;
    std::vector<std::string> columns;
    // Per row: capcode1, serial (empty: none), the settings as "key=value".
    std::vector<std::tuple<std::uint32_t, std::string, std::vector<std::string>>> rows;
};

class ListReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ListReadTest, ReadsTheRowsAsWritten)
{
    const ReadCase& c = GetParam();
    const ListReading reading = parse(c.text);
    ASSERT_TRUE(reading.list) << reading.error;
    EXPECT_EQ(reading.list->columns, c.columns);
    ASSERT_EQ(reading.list->rows.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const ListRow& row = reading.list->rows[i];
        const auto& [capcode, serial, settings] = c.rows[i];
        // Row numbers count data rows from 1, not lines of the file.
        EXPECT_EQ(row.number, static_cast<int>(i + 1));
        EXPECT_EQ(row.capcode1, capcode);
        EXPECT_EQ(row.serial.value_or(""), serial);
        std::vector<std::string> given;
        // Only columns other than the capcodes and serial become settings, kept in column order.
        for (const Assignment& a : row.settings)
            given.push_back(a.key + "=" + a.value);
        EXPECT_EQ(given, settings) << "row " << i + 1;
    }
}

// In Plain, the 11-character serial is padded to 12 with a space and the 12-character one is kept
// as is. Quoted fields may hold commas, and a doubled quote becomes one quote. The last case
// strips the byte order mark and skips lines starting with # (even "#1234000,1") and lines that
// are blank or only spaces. It trims and lower-cases header names and reads a last line that has
// no line break.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListReadTest,
    ::testing::Values(
        ReadCase{"Plain",
                 "capcode1,serial,phrase71\n1234567,PGR00000001,HELLO\n1234568,PGR000000002,WORLD\n",
                 {"capcode1", "serial", "phrase71"},
                 {{1234567, "PGR00000001 ", {"phrase71=HELLO"}}, {1234568, "PGR000000002", {"phrase71=WORLD"}}}},
        ReadCase{"QuotedCommaAndQuote",
                 "capcode1,serial\n\"1234567\",\"PG,\"\"000001\"\"\"\n",
                 {"capcode1", "serial"},
                 {{1234567, "PG,\"000001\" ", {}}}},
        ReadCase{"CrLfByteOrderMarkCommentsBlankLinesAndColumnCase",
                 "\xEF\xBB\xBF# made by the office\r\n Capcode1 ,FREQUENCY\r\n\r\n#1234000,1\r\n1234567,"
                 "15300125\r\n   \r\n1234568,15300250",
                 {"capcode1", "frequency"},
                 {{1234567, "", {"frequency=15300125"}}, {1234568, "", {"frequency=15300250"}}}}),
    [](const ::testing::TestParamInfo<ReadCase>& test) { return std::string(test.param.name); });

TEST(ProductionList, KnowsItsRowsBySerialAndNumberAndHashesItsBytes)
{
    const std::string text = "capcode1,capcode2,serial\n1234567,1234568,PGR00000001\n1234569,1234570,PGR000000002\n";
    const ListReading reading = parse(text);
    ASSERT_TRUE(reading.list) << reading.error;
    const ProductionList& list = *reading.list;
    EXPECT_EQ(list.name, "batch.csv");
    EXPECT_TRUE(list.hasSerials());
    EXPECT_EQ(list.row(2)->capcode2, 1234570u);
    // Rows are numbered from 1, so 0 and anything past the count give null.
    EXPECT_EQ(list.row(0), nullptr);
    EXPECT_EQ(list.row(3), nullptr);
    EXPECT_EQ(list.rowWithSerial("PGR00000001"), list.row(1));
    // A lookup matches an 11-character serial with or without its pad space.
    EXPECT_EQ(list.rowWithSerial("PGR00000001 "), list.row(1));
    EXPECT_EQ(list.rowWithSerial("PGR000000009"), nullptr);
    // Capcodes are written by position in words, followed by the serial.
    EXPECT_EQ(listRowText(*list.row(2)), "row 2: 1st capcode 1234569, 2nd capcode 1234570, serial PGR000000002");

    // FNV-1a, 64 bits: the empty text gives the offset basis.
    EXPECT_EQ(listHash(""), "cbf29ce484222325");
    EXPECT_EQ(listHash("a"), "af63dc4c8601ec8c");
    // The hash covers the raw text, so one extra line break gives a different hash.
    EXPECT_EQ(list.hash, listHash(text));
    EXPECT_NE(list.hash, listHash(text + "\n"));
}

// --- Refusals ---------------------------------------------------------------

struct RefusedCase {
    const char* name;
    std::string text;
    std::string error;
};

class ListRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ListRefusedTest, NamesWhereTheListIsAtFault)
{
    const ListReading reading = parse(GetParam().text);
    EXPECT_FALSE(reading.list);
    EXPECT_EQ(reading.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListRefusedTest,
    ::testing::Values(
        RefusedCase{"NoRows", "# only a comment\ncapcode1,serial\n\n", "batch.csv: the list has no rows"},
        RefusedCase{"Nothing", "", "batch.csv: the list has no rows"},
        RefusedCase{"UnknownColumn", "capcode1,colour\n1234567,red\n",
                    "batch.csv: column colour: unknown column: neither capcode1, capcode2, serial nor a setting "
                    "of \"pagerctl set\""},
        RefusedCase{"ColumnTwice", "capcode1, CAPCODE1\n1234567,1234568\n",
                    "batch.csv: column capcode1: the header names this column twice"},
        RefusedCase{"FrequencyOutOfBand", "capcode1,frequency\n1234567,15300000\n1234568,17500010\n",
                    "batch.csv: row 2, column frequency: Frequency setting error(13700000 < = Frequency < "
                    "=17500000 )"},
        RefusedCase{"ReadOnlySetting", "capcode1,multiplier\n1234567,2\n",
                    "batch.csv: row 1, column multiplier: multiplier is read-only: MUTL follows the band: set "
                    "band instead"},
        RefusedCase{"CapcodeBelowNine", "capcode1\n1234567\n8\n",
                    "batch.csv: row 2, column capcode1: Please insert a number between 9 to 2097151 (not \"8\")"},
        RefusedCase{"CapcodeAboveTheLimit", "capcode2\n2097152\n",
                    "batch.csv: row 1, column capcode2: Please insert a number between 9 to 2097151 (not "
                    "\"2097152\")"},
        RefusedCase{"CapcodeNotDecimal", "capcode1\n12e4\n",
                    "batch.csv: row 1, column capcode1: Please insert a numeric! (not \"12e4\")"},
        RefusedCase{"CapcodeEmpty", "capcode1,capcode2\n1234567,\n",
                    "batch.csv: row 1, column capcode2: capcode2 needs a value"},
        RefusedCase{"SerialTooShort", "serial\nPGR0000001\n",
                    "batch.csv: row 1, column serial: a serial number is 11 or 12 printable ASCII characters, "
                    "not \"PGR0000001\""},
        RefusedCase{"DuplicateCapcodeAcrossColumns", "capcode1,capcode2\n1234567,1234568\n1234569,1234567\n",
                    "batch.csv: row 2, column capcode2: capcode 1234567 is already in row 1, column capcode1"},
        RefusedCase{"SameCapcodeTwiceInARow", "capcode1,capcode2\n1234567,1234567\n",
                    "batch.csv: row 1, column capcode2: capcode 1234567 is already in row 1, column capcode1"},
        RefusedCase{"DuplicateSerialOnceWithItsSpace", "serial\nPGR00000001\n\"PGR00000001 \"\n",
                    "batch.csv: row 2, column serial: serial number \"PGR00000001 \" is already in row 1"},
        RefusedCase{"UnclosedQuote", "capcode1,phrase71\n1234567,\"HELLO\n1234568,WORLD\n",
                    "batch.csv: line 2: the quote opened here is never closed"},
        RefusedCase{"QuotedLineBreakCountsAsALine", "capcode1,serial\n1234567,\"PGR0000\n0001\"\n1234568\n",
                    "batch.csv: line 4: the row has 1 fields, the header 2"},
        RefusedCase{"SerialWithALineBreak", "capcode1,serial\n1234567,\"PGR0000\n0001\"\n",
                    "batch.csv: row 1, column serial: a serial number is 11 or 12 printable ASCII characters, "
                    "not \"PGR0000\n0001\""},
        RefusedCase{"QuoteInsideAPlainField", "capcode1,serial\n1234567,PGR\"0001\n",
                    "batch.csv: line 2: a quote inside a field that is not quoted (quote the field and write the "
                    "quote twice)"},
        RefusedCase{"RowWithTooFewFields", "capcode1,phrase71\n# comment\n1234567\n",
                    "batch.csv: line 3: the row has 1 fields, the header 2"}),
    [](const ::testing::TestParamInfo<RefusedCase>& test) { return std::string(test.param.name); });

TEST(ProductionList, AToneQuestionIsAnsweredCancelWhileTheListIsChecked)
{
    // A setting that would ask the user a question gets cancel as its answer during the check, so
    // the row is refused. Only the prefix is fixed here.
    const ListReading reading = parse("capcode-1-tone-of-fun-bit\non\n");
    ASSERT_FALSE(reading.list);
    EXPECT_TRUE(reading.error.starts_with("batch.csv: row 1, column capcode-1-tone-of-fun-bit: ")) << reading.error;
}

// --- Applying a row ---------------------------------------------------------

TEST(ProductionList, ApplyingARowStoresCapcodesSerialAndSettings)
{
    const ListReading reading = parse("capcode1,capcode2,serial,frequency,phrase71\n"
                                      "1234567,2097151,PGR00000001,15300125,hello\n");
    ASSERT_TRUE(reading.list) << reading.error;
    ImageDocument document = startState();
    const ImageDocument before = document;
    ScriptedUser user;
    // applyListRow answers nullopt when the whole row was applied.
    ASSERT_EQ(applyListRow(document, *reading.list->row(1), user), std::nullopt);

    // The capcodes as the write series stores a raised one: the enable bits
    // stay as they were, the 21 bits follow (1234567 = 0x12D687).
    const auto enable = [](const ImageDocument& d, int slot) { return d.image.cell(capcodeAddress(slot)) & 0x80; };
    EXPECT_EQ(enable(document, 0), enable(before, 0));
    // For slot 0, cell 8 holds the top part 0x12 under kCapcodeHighMask, and cells 9 and 10 hold
    // 0xD6 and 0x87.
    EXPECT_EQ(document.image.cell(8) & kCapcodeHighMask, 0x12);
    EXPECT_EQ(document.image.cell(9), 0xD6);
    EXPECT_EQ(document.image.cell(10), 0x87);
    // The top of the capcode range lands in slot 1, and that slot's enable bit also stays as it
    // was.
    EXPECT_EQ(capcodeValue(document.image, 1), 2097151u);
    EXPECT_EQ(enable(document, 1), enable(before, 1));
    // The serial number as a keyed-in one: twelve characters at 120.
    const std::string serial = "PGR00000001 ";
    for (int i = 0; i < kSerialLength; ++i)
        EXPECT_EQ(document.image.cell(kSerialAddress + i), static_cast<unsigned char>(serial[static_cast<std::size_t>(i)]));
    const auto values = shown(document);
    EXPECT_EQ(values.at("frequency"), "15300125");
    // The report shows the phrase as the image holds it, not the text as given.
    EXPECT_EQ(values.at("phrase71"), "HELL0");
    // Applying a valid row shows nothing to the user.
    EXPECT_TRUE(user.shown().empty());
}

TEST(ProductionList, ARowSetsItsBandBeforeTheFrequencyWhateverTheColumnOrder)
{
    // 45401250 lies outside the 13700000..17500000 range the default band accepts, so the band
    // column must be applied first even though it comes second.
    const ListReading reading = parse("frequency,band\n45401250,400-499MHz\n");
    ASSERT_TRUE(reading.list) << reading.error;
    EXPECT_FALSE(reading.list->hasSerials());
    ImageDocument document = startState();
    ScriptedUser user;
    ASSERT_EQ(applyListRow(document, *reading.list->row(1), user), std::nullopt);
    const auto values = shown(document);
    EXPECT_EQ(values.at("band"), "400-499MHz");
    EXPECT_EQ(values.at("frequency"), "45401250");
    // The row's text keeps the columns in file order, even though the band is applied first.
    EXPECT_EQ(listRowText(*reading.list->row(1)), "row 1: frequency=45401250, band=400-499MHz");
}

TEST(ProductionList, ARefusedRowLeavesTheDocumentAsItWas)
{
    ListRow row;
    row.number = 4;
    row.capcode1 = 1234567;
    row.serial = "PGR00000004 ";
    // phrase71 comes before the failing frequency, so this checks that nothing is applied when a
    // later setting is refused.
    row.settings = {{"phrase71", "HELLO"}, {"frequency", "99999999"}};
    ImageDocument document = startState();
    const ImageDocument before = document;
    ScriptedUser user;
    const auto refused = applyListRow(document, row, user);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->starts_with("frequency: Frequency setting error")) << *refused;
    // Neither the phrase, the capcodes nor the serial reached the image.
    EXPECT_EQ(document.image.bytes(), before.image.bytes());
    EXPECT_EQ(document.band, before.band);
}

// --- The file -----------------------------------------------------------------

class ListFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so the pattern must sit in a writable buffer of
        // its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "list-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    // Removes the folder and everything written into it, including when a test fails.
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::filesystem::path m_folder;
};

TEST_F(ListFileTest, ReadsTheFileUnderItsNameAndSaysWhyAMissingOneIsNot)
{
    const std::string text = "capcode1\r\n1234567\r\n";
    const std::filesystem::path path = m_folder / "batch7.csv";
    // The file is written in binary mode so the CRLF bytes stay as written and the hash below
    // matches `text`.
    std::ofstream(path, std::ios::binary) << text;

    const ListReading reading = readProductionList(path.string(), startState());
    ASSERT_TRUE(reading.list) << reading.error;
    // The list takes the file's name without its folder.
    EXPECT_EQ(reading.list->name, "batch7.csv");
    EXPECT_EQ(reading.list->hash, listHash(text));

    const std::string missing = (m_folder / "gone.csv").string();
    const ListReading absent = readProductionList(missing, startState());
    EXPECT_FALSE(absent.list);
    // A file that cannot be read gives its full path, ": " and a reason.
    EXPECT_TRUE(absent.error.starts_with(missing + ": ")) << absent.error;
    // The reason after the path is not empty.
    EXPECT_GT(absent.error.size(), missing.size() + 2);
}

} // namespace
