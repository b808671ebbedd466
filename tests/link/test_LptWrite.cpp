// Whole-image write over the simulated parallel-port board: its transactions,
// the serial-number area rules, progress and failures.
#include "LptTestSupport.h"

#include <gmock/gmock.h>

#include <chrono>

namespace pager {
namespace {

using namespace pager::testing;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Shown = ScriptedUser::Shown;
using PageWrite = BusEeprom::PageWrite;

// What the program writes: the pager's memory with every byte changed.
EepromImage imageToWrite()
{
    EepromImage image;
    for (int address = 0; address < EepromImage::kSize; ++address)
        image.setCell(address, 255 - address);
    return image;
}

std::vector<PageWrite> pages(int from, int to)
{
    std::vector<PageWrite> writes;
    for (int address = from; address < to; address += 8)
        writes.push_back({address, 8});
    return writes;
}

std::vector<PageWrite> singles(int from, int to)
{
    std::vector<PageWrite> writes;
    for (int address = from; address <= to; ++address)
        writes.push_back({address, 1});
    return writes;
}

std::vector<PageWrite> joined(std::initializer_list<std::vector<PageWrite>> parts)
{
    std::vector<PageWrite> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string serialIn(const EepromImage& image)
{
    std::string text;
    for (int i = 0; i < kSerialLength; ++i)
        text += static_cast<char>(image.cell(kSerialAddress + i));
    return text;
}

struct TransactionCase {
    const char* name;
    bool keepPagerSerial;
    bool pagerAreaValid;
    std::vector<PageWrite> expected;
    friend void PrintTo(const TransactionCase& c, std::ostream* os) { *os << c.name; }
};

class LptWriteTransactions : public ::testing::TestWithParam<TransactionCase> {};

TEST_P(LptWriteTransactions, PagesOfEightExceptOneByteEachAroundTheSerialNumber)
{
    const TransactionCase& c = GetParam();
    EepromImage::Bytes memory = pagerMemory();
    if (!c.pagerAreaValid)
        memory[kSerialCheckHighAddress] ^= 1;
    SimulatedLpt lpt(888, memory);
    lpt.link.serialPolicy = c.keepPagerSerial ? SerialNumberPolicy::KeepPagerOwn : SerialNumberPolicy::WriteImageOwn;
    EepromImage image = imageToWrite();

    const TransferResult result = lpt.link.writeImage(image, 0, 255, lpt.progress);

    EXPECT_FALSE(result.failed());
    EXPECT_FALSE(result.failed());
    EXPECT_THAT(lpt.user.texts(), IsEmpty());
    EXPECT_THAT(lpt.eeprom().pageWrites(), ElementsAreArray(c.expected));
    EXPECT_EQ(lpt.sleeper.sleeps(), static_cast<int>(c.expected.size()) - 1) << "a write-cycle pause between transactions";
    EXPECT_EQ(lpt.pager(), image) << "the image holds what the pager now holds";
    expectCleanBus(lpt.board);
}

INSTANTIATE_TEST_SUITE_P(
    SerialArea, LptWriteTransactions,
    ::testing::Values(
        TransactionCase{"PagerKeepsItsOwnArea", true, true,
                        joined({pages(0, 112), singles(112, 119), singles(134, 143), pages(144, 256)})},
        TransactionCase{"InvalidAreaGetsTheStamp", true, false, joined({pages(0, 112), singles(112, 143), pages(144, 256)})},
        TransactionCase{"KeyedInSerialNumber", false, true, joined({pages(0, 112), singles(112, 143), pages(144, 256)})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LptWriteTransactions, CountsMatchTheSerialAreaRules)
{
    EXPECT_EQ(joined({pages(0, 112), singles(112, 119), singles(134, 143), pages(144, 256)}).size(), 46U);
    EXPECT_EQ(joined({pages(0, 112), singles(112, 143), pages(144, 256)}).size(), 60U);
}

struct SerialCase {
    const char* name;
    bool keepPagerSerial;
    std::string pagerSerial;
    int pagerHighCheckChange; // added to the pager's byte 132
    std::string imageSerial;
    std::string writtenSerial;
    int high;
    int low;
    friend void PrintTo(const SerialCase& c, std::ostream* os) { *os << c.name; }
};

class LptWriteSerialArea : public ::testing::TestWithParam<SerialCase> {};

TEST_P(LptWriteSerialArea, EndsInThePagerAndInTheImage)
{
    const SerialCase& c = GetParam();
    EepromImage::Bytes memory = pagerMemory("TQM07V5.09", c.pagerSerial);
    memory[kSerialCheckHighAddress] = static_cast<Byte>(memory[kSerialCheckHighAddress] + c.pagerHighCheckChange);
    SimulatedLpt lpt(888, memory);
    lpt.link.serialPolicy = c.keepPagerSerial ? SerialNumberPolicy::KeepPagerOwn : SerialNumberPolicy::WriteImageOwn;
    EepromImage image = imageToWrite();
    for (int i = 0; i < kSerialLength; ++i)
        image.setCell(kSerialAddress + i, static_cast<unsigned char>(c.imageSerial[i]));

    lpt.link.writeImage(image, 0, 255, lpt.progress);

    for (const EepromImage& written : {image, lpt.pager()}) {
        EXPECT_EQ(serialIn(written), c.writtenSerial);
        EXPECT_EQ(written.cell(kSerialCheckHighAddress), c.high);
        EXPECT_EQ(written.cell(kSerialCheckLowAddress), c.low);
        for (int cleared : {62, 63, 110, 111})
            EXPECT_EQ(written.cell(cleared), 0) << "address " << cleared;
    }
    EXPECT_EQ(lpt.pager(), image);
    expectCleanBus(lpt.board);
}

// "SN0012345678" sums to 677 (high 2, low 165); "Zelk0000000 " to 774 (3, 6);
// eight ':' and four ';' to 700 (2, 188).
INSTANTIATE_TEST_SUITE_P(
    Rules, LptWriteSerialArea,
    ::testing::Values(SerialCase{"ValidAreaIsKept", true, "SN0012345678", 0, "XXXXXXXXXXXX", "SN0012345678", 2, 165},
                      SerialCase{"WrongHighCheckByteGetsTheStamp", true, "SN0012345678", 1, "XXXXXXXXXXXX", "Zelk0000000 ", 3, 6},
                      SerialCase{"KeyedInSerialWithNewCheckBytes", false, "SN0012345678", 0, "::::::::;;;;", "::::::::;;;;", 2, 188}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LptWrite, ShowsHighlightProgressAtEachPageItStarts)
{
    SimulatedLpt lpt;
    EepromImage image = imageToWrite();

    lpt.link.writeImage(image, 0, 255, lpt.progress);

    // The pager keeps its area, so 120 and 128 are not written.
    std::vector<int> positions{0};
    for (int address = 0; address < 256; address += 8)
        if (address != 120 && address != 128)
            positions.push_back(address);
    EXPECT_THAT(lpt.progress.statusTexts, ElementsAre("Writing Now......."));
    EXPECT_THAT(lpt.progress.maximums, ElementsAre(247));
    EXPECT_THAT(lpt.progress.colours, ElementsAre(ProgressColour::Highlight));
    EXPECT_THAT(lpt.progress.positions, ElementsAreArray(positions));
    EXPECT_EQ(lpt.pump.pendingRuns(), 1);
}

TEST(LptWrite, SerialAreaThatCannotBeReadStopsTheWriteBeforeAnythingIsWritten)
{
    SimulatedLpt lpt;
    lpt.eeprom().stopRespondingAfter(5);
    EepromImage image = imageToWrite();

    const TransferResult result = lpt.link.writeImage(image, 0, 255, lpt.progress);

    EXPECT_EQ(result.outcome, TransferOutcome::ReadFailed);
    EXPECT_TRUE(result.failed());
    EXPECT_THAT(lpt.user.shown(), ElementsAre(Shown{Shown::Information, "Read error!"}));
    EXPECT_THAT(lpt.eeprom().pageWrites(), IsEmpty());
    EXPECT_EQ(lpt.pager(), EepromImage(pagerMemory()));
}

// The read of the model name and serial area (96 to 133) takes 76 control
// bytes; the memory then answers four transactions and goes quiet: the fifth
// waits 500 ms for it, then gives up.
TEST(LptWrite, MemoryThatStopsAnsweringIsAWriteErrorAfterHalfASecond)
{
    SimulatedLpt lpt;
    lpt.eeprom().stopRespondingAfter(76 + 4);
    EepromImage image = imageToWrite();
    const auto before = lpt.clock.now();

    const TransferResult result = lpt.link.writeImage(image, 0, 255, lpt.progress);

    EXPECT_EQ(result.outcome, TransferOutcome::WriteFailed);
    EXPECT_TRUE(result.failed());
    EXPECT_THAT(lpt.user.shown(), ElementsAre(Shown{Shown::Information, "Write error!"}));
    EXPECT_THAT(lpt.eeprom().pageWrites(), ElementsAreArray(pages(0, 32)));
    EXPECT_GT(lpt.clock.now() - before, 500ms);
    expectCleanBus(lpt.board);
}

} // namespace
} // namespace pager
