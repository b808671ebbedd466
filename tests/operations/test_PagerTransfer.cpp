// The pager transfer over a scripted driver: which outcome each failure of
// the driver becomes and what it says, the model check, the write's
// serial-number policy, the comparison of a verify and the progress settings.
#include "codecs/Identity.h"
#include "core/DefaultImage.h"
#include "operations/PagerTransfer.h"
#include "operations/WritePreparation.h"
#include "support/FakeBoardDriver.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedUser.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string_view>

namespace pager {
namespace {

using namespace pager::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Shown = ScriptedUser::Shown;

// A TQM07 pager with a valid serial-number area holding `serial`.
EepromImage::Bytes pagerWith(std::string_view serial = "PGR000004711")
{
    // `serial` must hold at least kSerialLength characters, because every cell is taken by index
    // with no bound check. The checksum is stamped last so that it matches the new serial.
    EepromImage memory = DefaultImage();
    for (int i = 0; i < kSerialLength; ++i)
        memory.setCell(kSerialAddress + i, static_cast<Byte>(serial[static_cast<std::size_t>(i)]));
    stampSerialChecksum(memory);
    return memory.bytes();
}

// Takes the raw cells, pad spaces included, so the result compares against full-length serials
// such as kBlankSerial.
std::string serialOf(const EepromImage& image)
{
    std::string serial;
    for (int i = 0; i < kSerialLength; ++i)
        serial += static_cast<char>(image.cell(kSerialAddress + i));
    return serial;
}

class PagerTransferTest : public ::testing::Test {
protected:
    FakeBoardDriver driver{pagerWith()};
    ScriptedUser user;
    // Members are built in declaration order, so `driver` and `user` already exist when `transfer`
    // is built around them.
    PagerTransfer transfer{driver, user};
    RecordingProgress progress;
    EepromImage image = DefaultImage();
};

// WriteNewSerial is a write with SerialNumberPolicy::WriteImageOwn, and Write is one with
// KeepPagerOwn.
enum class Operation { Read, Write, WriteNewSerial, Verify };

// A driver failing at one step, and what the transfer makes of it.
struct FailureCase {
    const char* name;
    Operation operation;
    // Steps are counted from 1 over the driver's calls. A read is 1 model check and 2 image. A
    // write is 1 serial-area read, 2 open and 3 write.
    int failAt; // the driver's step that fails
    LinkStatus status;
    TransferOutcome outcome;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class DriverFailure : public PagerTransferTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DriverFailure, EndsWithTheOutcomeAndItsOneMessage)
{
    const FailureCase& c = GetParam();
    // The remaining call is the image read, and it sets the `image` argument, which is why the
    // check below compares against a copy taken first.
    driver.failAt = c.failAt;
    driver.failure = {c.status, "Input/output error", false};
    const EepromImage before = image;

    TransferResult result;
    switch (c.operation) {
    case Operation::Read: result = transfer.read(image, 0, 255, progress); break;
    case Operation::Write: result = transfer.write(image, 0, 255, SerialNumberPolicy::KeepPagerOwn, progress); break;
    case Operation::WriteNewSerial:
        result = transfer.write(image, 0, 255, SerialNumberPolicy::WriteImageOwn, progress);
        break;
    case Operation::Verify: result = transfer.verify(image, 0, 255, progress); break;
    }

    EXPECT_EQ(result.outcome, c.outcome);
    // Each failure shows exactly one message, the same text as result.message, and it is shown as
    // information rather than a warning.
    EXPECT_EQ(result.message, c.message);
    EXPECT_THAT(user.shown(), ElementsAre(Shown{Shown::Information, c.message}));
    EXPECT_EQ(result.linkReason, "Input/output error") << "the system's words go up with the outcome";
    if (c.operation == Operation::Read || c.operation == Operation::Verify) {
        EXPECT_EQ(image, before) << "a failed read or verify leaves the image alone";
    }
}

// The outcome depends on both the status and the step. TimeOut while reading gives TimeOut with
// "Read Time Out!", but TimeOut on the write step gives WriteFailed. BadReply on the model check
// gives ReadFailed. LinkLost gives BoardLost and Busy gives PortBusy. The message follows the
// step, so a lost link while opening for the write still says "Write error!".
INSTANTIATE_TEST_SUITE_P(Table, DriverFailure, ::testing::Values(
    FailureCase{"ModelCheckTimesOut", Operation::Read, 1, LinkStatus::TimeOut, TransferOutcome::TimeOut, "Read Time Out!"},
    FailureCase{"ModelCheckBadReply", Operation::Read, 1, LinkStatus::BadReply, TransferOutcome::ReadFailed, "Read error!"},
    FailureCase{"ImageReadLost", Operation::Read, 2, LinkStatus::LinkLost, TransferOutcome::BoardLost, "Read error!"},
    FailureCase{"ImageReadBusy", Operation::Read, 2, LinkStatus::Busy, TransferOutcome::PortBusy, "Read error!"},
    FailureCase{"SerialAreaTimesOut", Operation::Write, 1, LinkStatus::TimeOut, TransferOutcome::TimeOut, "Read Time Out!"},
    FailureCase{"SerialAreaLost", Operation::Write, 1, LinkStatus::LinkLost, TransferOutcome::BoardLost, "Read error!"},
    FailureCase{"ModelAndSerialAreaReadLost", Operation::WriteNewSerial, 1, LinkStatus::LinkLost, TransferOutcome::BoardLost, "Read error!"},
    FailureCase{"OpeningForTheWriteLost", Operation::WriteNewSerial, 2, LinkStatus::LinkLost, TransferOutcome::BoardLost, "Write error!"},
    FailureCase{"WriteTimesOut", Operation::Write, 3, LinkStatus::TimeOut, TransferOutcome::WriteFailed, "Write error!"},
    FailureCase{"WriteBadAcknowledge", Operation::WriteNewSerial, 3, LinkStatus::BadReply, TransferOutcome::WriteFailed, "Write error!"},
    FailureCase{"WriteBusy", Operation::WriteNewSerial, 3, LinkStatus::Busy, TransferOutcome::PortBusy, "Write error!"},
    FailureCase{"VerifyTimesOut", Operation::Verify, 1, LinkStatus::TimeOut, TransferOutcome::TimeOut, "Read Time Out!"},
    FailureCase{"VerifyLost", Operation::Verify, 1, LinkStatus::LinkLost, TransferOutcome::BoardLost, "Read error!"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

TEST_F(PagerTransferTest, ReadChecksTheModelThenReadsTheImageAndSaysSo)
{
    const TransferResult result = transfer.read(image, 0, 255, progress);

    EXPECT_FALSE(result.failed());
    EXPECT_EQ(image.bytes(), driver.memory);
    // The model area 96..105 is checked before the full range is read.
    EXPECT_THAT(driver.calls, ElementsAre("read 96..105 check", "read 0..255 image"));
    EXPECT_THAT(user.shown(), ElementsAre(Shown{Shown::Information, "Read success!"}));
    // The bar's maximum is 247, yet the read ends by setting position 256, past that maximum.
    EXPECT_THAT(progress.shown, ElementsAre("max 247", "position 0", "colour purple", "text Reading Now.......",
                                            "position 256"));
}

TEST_F(PagerTransferTest, AnotherModelIsRefusedWithAWarningAndNothingMoreIsRead)
{
    // Changing one byte of the model area at 96 is enough for the model check to fail.
    driver.memory[96] = 'X';

    const TransferResult result = transfer.read(image, 0, 255, progress);

    EXPECT_EQ(result.outcome, TransferOutcome::WrongModel);
    EXPECT_THAT(user.shown(), ElementsAre(Shown{Shown::Warning, "This pager is not TQM07 !"}));
    // Only the check was read, so the image keeps its start value and the progress bar is never
    // touched.
    EXPECT_THAT(driver.calls, ElementsAre("read 96..105 check"));
    EXPECT_EQ(image, DefaultImage());
    EXPECT_THAT(progress.shown, IsEmpty());
}

// The serial-number policy of a write, on both kinds of board.
struct SerialCase {
    const char* name;
    SerialNumberPolicy policy;
    bool pagerAreaValid;
    std::vector<std::string> calls;
    const char* written; // serial number the pager then holds
};

void PrintTo(const SerialCase& c, std::ostream* os) { *os << c.name; }

class WriteSerialPolicy : public PagerTransferTest, public ::testing::WithParamInterface<SerialCase> {};

TEST_P(WriteSerialPolicy, SettlesTheSerialAreaOnce)
{
    const SerialCase& c = GetParam();
    // Flipping the low bit of a check byte makes the pager's own serial area invalid without
    // changing its serial.
    if (!c.pagerAreaValid)
        driver.memory[kSerialCheckLowAddress] ^= 1;
    const std::string keyed = "NEW000000042";
    for (int i = 0; i < kSerialLength; ++i)
        image.setCell(kSerialAddress + i, static_cast<Byte>(keyed[static_cast<std::size_t>(i)]));

    const TransferResult result = transfer.write(image, 0, 255, c.policy, progress);

    EXPECT_FALSE(result.failed());
    // Success shows nothing; the message comes from the verify that follows.
    EXPECT_THAT(user.shown(), IsEmpty()) << "a write that succeeded says nothing; its verify speaks";
    EXPECT_EQ(driver.calls, c.calls);
    EXPECT_EQ(serialOf(EepromImage(driver.memory)), c.written);
    EXPECT_TRUE(serialAreaValid(EepromImage(driver.memory)));
    // The write also zeroes these cells in the caller's `image`, not just on the pager.
    for (const int address : {62, 63, 110, 111})
        EXPECT_EQ(image.cell(address), 0) << address;
}

// Every write first reads 96..133, which covers the model and serial areas in one read.
// KeepPagerOwn with a valid area writes everything except 120..133, so the pager keeps
// PGR000004711. With an invalid area it writes the whole range with kBlankSerial stamped in.
// WriteImageOwn writes the keyed-in serial over a valid one.
INSTANTIATE_TEST_SUITE_P(Policies, WriteSerialPolicy, ::testing::Values(
    SerialCase{"KeepsAValidPagerArea", SerialNumberPolicy::KeepPagerOwn, true,
               {"read 96..133 check", "open", "write 0..255 keeping 120..133"}, "PGR000004711"},
    SerialCase{"StampsTheBlankSerialOverAnInvalidOne", SerialNumberPolicy::KeepPagerOwn, false,
               {"read 96..133 check", "open", "write 0..255"}, kBlankSerial},
    SerialCase{"WritesTheKeyedInSerialOverThePagersOwn", SerialNumberPolicy::WriteImageOwn, true,
               {"read 96..133 check", "open", "write 0..255"}, "NEW000000042"}),
    [](const ::testing::TestParamInfo<SerialCase>& param) { return std::string(param.param.name); });

TEST(PagerTransferProgress, TheWriteBarStopsShortByTheBoardsOwnMeasure)
{
    // The write's bar maximum depends on the board kind: 239 for a USB board and 247 for an LPT
    // one.
    for (const auto& [kind, maximum] : {std::pair{LinkKind::Usb, 239}, std::pair{LinkKind::Lpt, 247}}) {
        FakeBoardDriver driver(pagerWith(), kind);
        ScriptedUser user;
        PagerTransfer transfer(driver, user);
        RecordingProgress progress;
        EepromImage image = DefaultImage();
        transfer.write(image, 0, 255, SerialNumberPolicy::KeepPagerOwn, progress);
        EXPECT_THAT(progress.maximums, ElementsAre(maximum));
        EXPECT_THAT(progress.colours, ElementsAre(ProgressColour::Highlight));
        EXPECT_THAT(progress.statusTexts, ElementsAre("Writing Now......."));
    }
}

TEST_F(PagerTransferTest, VerifyOfAMatchingPagerRefreshesTheEditorsThenSaysSo)
{
    image = EepromImage(driver.memory);
    std::vector<std::string> events;
    // The callback records how many texts have been shown so far. "refresh after 0" therefore
    // proves the editors are refreshed before "Verify Success!" is shown.
    transfer.setEditorRefresh([&] { events.push_back("refresh after " + std::to_string(user.texts().size())); });

    const TransferResult result = transfer.verify(image, 0, 255, progress);

    EXPECT_FALSE(result.failed());
    // result.pager carries the bytes read back from the pager.
    EXPECT_EQ(result.pager, driver.memory);
    EXPECT_THAT(events, ElementsAre("refresh after 0"));
    EXPECT_THAT(user.texts(), ElementsAre("Verify Success!"));
    EXPECT_THAT(progress.maximums, ElementsAre(239));
}

TEST_F(PagerTransferTest, VerifyNamesTheFirstDifferenceAndReportsTheDetails)
{
    image = EepromImage(driver.memory);
    // Two differences are made, at 200 and at 30. The reported first difference is the lowest
    // address, 30, not the first one changed.
    image.setCell(200, static_cast<Byte>(image.cell(200) ^ 0xFF));
    image.setCell(30, static_cast<Byte>(image.cell(30) ^ 0x01));
    // The report receives the image and the pager read. The string it returns becomes the
    // message's details.
    transfer.setMismatchReport([](const EepromImage& mine, const EepromImage& pager) {
        return std::to_string(mine.cell(30)) + " against " + std::to_string(pager.cell(30));
    });
    bool refreshed = false;
    transfer.setEditorRefresh([&] { refreshed = true; });

    const TransferResult result = transfer.verify(image, 0, 255, progress);

    EXPECT_EQ(result.outcome, TransferOutcome::VerifyMismatch);
    EXPECT_EQ(result.firstDifference, 30);
    EXPECT_EQ(result.pager, driver.memory);
    EXPECT_EQ(user.details(), std::vector<std::string>{std::to_string(image.cell(30)) + " against "
                                                       + std::to_string(driver.memory[30])});
    // The editors are refreshed only when the verify matches.
    EXPECT_FALSE(refreshed);
}

TEST_F(PagerTransferTest, VerifyAsWrittenLeavesOutWhatAWriteWouldHaveChanged)
{
    // These four cells are zeroed the way a write from this program leaves them (see the
    // serial-policy cases).
    for (const int address : {62, 63, 110, 111}) // a pager that was written by this program
        driver.memory[address] = 0;
    image = EepromImage(driver.memory);
    image.setCell(62, 0x11);
    image.setCell(kSerialAddress, 'X');

    // AsWritten ignores both changes, at 62 and in the serial cells. Exact stops at 62, the lowest
    // differing address.
    EXPECT_FALSE(transfer.verify(image, 0, 255, progress, VerifyComparison::AsWritten).failed());
    EXPECT_EQ(transfer.verify(image, 0, 255, progress, VerifyComparison::Exact).firstDifference, 62);
    EXPECT_THAT(user.texts(), ElementsAre("Verify Success!", "Verify Error!"));
}

// What failed, where, and why, in the details part of the message.
TEST_F(PagerTransferTest, AFailureTellsItsCauseInTheDetails)
{
    // The failure's fourth field is where it happened: 128 shows as "block from address 128". The
    // -1 below shows as the whole range, "addresses 0 to 255".
    driver.failAt = 2;
    driver.failure = {LinkStatus::LinkLost, "No such device", false, 128};
    transfer.read(image, 0, 255, progress);

    // The step count carries on across calls. The read used steps 1 and 2, so the write's
    // serial-area read is 3, the opening 4 and the write 5.
    driver.failAt = 5; // after the model and serial-number area read and the opening
    // An empty reason leaves the parenthesised system text out of the details.
    driver.failure = {LinkStatus::TimeOut, {}, false, -1};
    transfer.write(image, 0, 255, SerialNumberPolicy::WriteImageOwn, progress);

    EXPECT_THAT(user.texts(), ElementsAre("Read error!", "Write error!"));
    EXPECT_THAT(user.details(),
                ElementsAre("While reading the pager (block from address 128): the port was lost (No such device).",
                            "While writing the pager (addresses 0 to 255): the board did not answer in time."));
}

TEST_F(PagerTransferTest, AnotherModelTellsTheNameFound)
{
    const std::string name = "XYZ99V1.00";
    for (std::size_t i = 0; i < name.size(); ++i)
        driver.memory[96 + i] = static_cast<Byte>(name[i]);
    // Overwriting the name's last byte shows how an unprintable byte is reported: escaped as \xFF
    // rather than dropped.
    driver.memory[105] = 0xFF;

    transfer.read(image, 0, 255, progress);

    EXPECT_THAT(user.shown(), ElementsAre(Shown{Shown::Warning, "This pager is not TQM07 !"}));
    EXPECT_THAT(user.details(), ElementsAre("The pager reports the model \"XYZ99V1.0\\xFF\"."));
}

TEST_F(PagerTransferTest, AProgrammingErrorIsNotALostBoard)
{
    // An invalid_argument from the driver goes up to the caller instead of being turned into an
    // outcome or a message.
    driver.beforeRead = [](int, int, ReadKind) { throw std::invalid_argument("block size out of range"); };

    EXPECT_THROW(transfer.read(image, 0, 255, progress), std::invalid_argument);
    // A start past the end throws the same way and also shows nothing.
    EXPECT_THROW(transfer.read(image, 10, 5, progress), std::invalid_argument);
    EXPECT_THAT(user.shown(), IsEmpty());
}

} // namespace
} // namespace pager
