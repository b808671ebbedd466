// Reading, writing and verifying the pager image through the USB link, end to
// end: the real QSerialPort against the simulated board on a pseudo-terminal.
#include "LinkTestSupport.h"

#include "codecs/Identity.h"
#include "core/DefaultImage.h"
#include "link/usb/UsbBoardDriver.h"
#include "support/TransferUnderTest.h"
#include "support/ScriptedUser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace pager {
namespace {

using namespace pager::testing;
using std::chrono::milliseconds;
using Shown = ScriptedUser::Shown;

constexpr int kSomePortCount = 5;  // lastPortCount before a transfer, to see it refreshed

// A TQM07 pager whose serial-number area holds `serial` with valid check
// bytes, and whose bytes 62, 63, 110 and 111 are not 0.
EepromImage::Bytes pagerMemory(std::string_view serial = "PGR000004711")
{
    // Starts from the default image, writes `serial` into the serial area and stamps its check
    // bytes, then sets the four marker cells so the write tests can see them cleared. `serial` is
    // indexed without a bounds check, so it must hold at least kSerialLength characters.
    EepromImage memory = DefaultImage();
    for (int i = 0; i < kSerialLength; ++i)
        memory.setCell(kSerialAddress + i, static_cast<unsigned char>(serial[static_cast<std::size_t>(i)]));
    stampSerialChecksum(memory);
    for (const int addr : {62, 63, 110, 111})
        memory.setCell(addr, 0xA5);
    return memory.bytes();
}

// The image the program holds: the pager's memory with other settings in it.
EepromImage programImage(const EepromImage::Bytes& pager)
{
    // Addresses 0 to 47 and 200 to 255 differ from the pager, so a read visibly overwrites the
    // image and a verify against the pager fails. For example, cell 10 becomes 10 * 7 + 3 = 73 and
    // cell 200 becomes 55.
    EepromImage image(pager);
    for (int addr = 0; addr < 48; ++addr)
        image.setCell(addr, (addr * 7 + 3) & 0xFF);
    for (int addr = 200; addr < 256; ++addr)
        image.setCell(addr, 255 - addr);
    return image;
}

// `last` is inclusive here, unlike memoryRange in the exchange tests, which takes a count.
std::vector<Byte> range(const EepromImage::Bytes& bytes, int first, int last)
{
    return std::vector<Byte>(bytes.begin() + first, bytes.begin() + last + 1);
}

// The serial text followed by its high and then its low check byte.
std::vector<Byte> serialArea(std::string_view serial, Byte high, Byte low)
{
    std::vector<Byte> area(serial.begin(), serial.end());
    area.push_back(high);
    area.push_back(low);
    return area;
}

// Members are open to the failure table's recovery steps.
class UsbTransfer : public ::testing::Test {
public:
    // Puts a board with a pager on the bus and lets the link know it, as a
    // successful search would. The port list holds it and /dev/null.
    BoardSimulator& plugIn(const std::function<void(BoardSimSettings&)>& adjust = [](BoardSimSettings&) {})
    {
        // The pointer is kept so that tests and recovery steps can reach the current board,
        // including after a replug. `adjust` runs after the pager memory is set, so a case can
        // still change that memory.
        board = &bench.add("board", [&](BoardSimSettings& s) {
            s.memory = pagerMemory();
            adjust(s);
        });
        // Listing /dev/null as a second port makes a refreshed port count come out as 2.
        portList.setListed(board->linkPath() + ":/dev/null");
        // Setting the port directly stands in for a search, so the board's request log starts
        // empty.
        usb.boardPort = board->linkPath();
        return *board;
    }

    // The same board taken off the bus and put back with a TQM07 pager on it.
    void replug()
    {
        // plugIn adds a fresh simulator with the default pager settings and repoints `board` at
        // it. Any fault configured on the old board is therefore gone.
        board->unplug();
        plugIn();
    }

    // All three operations cover addresses 0 to 255 and report into the same progress recorder.
    TransferResult read() { return link.readImage(0, 255, progress); }
    TransferResult write() { return link.writeImage(state.image, 0, 255, progress); }
    TransferResult verify() { return link.verifyImage(state.image, 0, 255, progress); }

    BoardBench bench;
    BoardSimulator* board = nullptr;
    AppState state{LinkKind::Usb};
    ScriptedUser user;
    RecordingTimer timer;
    RecordingView view;
    SystemPortList portList{std::string{}};
    RealExchanges real;
    UsbLinkState usb;
    UsbBoardDriver driver{usb, portList, real.exchanges, real.pump, view};
    TransferUnderTest link{driver, user, state.image, timer};
    RecordingProgress progress;
};

// --- What goes over the line --------------------------------------------------

enum class Operation { Read, Write, WriteNewSerial, Verify };

// One row of the request table: the operation, the board setup, the exact requests the board must
// log, and the messages shown to the user.
struct SequenceCase {
    const char* name;
    Operation operation;
    std::function<void(BoardSimSettings&)> adjust;
    std::vector<SimRequest> requests;
    std::vector<Shown> shown;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class RequestSequence : public UsbTransfer, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(RequestSequence, IsTheOneTheOperationPrescribes)
{
    const SequenceCase& c = GetParam();
    plugIn(c.adjust);
    // programImage differs from the pager, so the Verify row ends in "Verify Error!".
    state.image = programImage(board->memory());
    // Only WriteNewSerial uses WriteImageOwn; every other operation keeps the pager's own serial
    // number.
    link.serialPolicy = (c.operation != Operation::WriteNewSerial) ? SerialNumberPolicy::KeepPagerOwn : SerialNumberPolicy::WriteImageOwn;

    switch (c.operation) {
    case Operation::Read: read(); break;
    case Operation::Write:
    case Operation::WriteNewSerial: write(); break;
    case Operation::Verify: verify(); break;
    }

    EXPECT_EQ(board->requests(), c.requests);
    EXPECT_EQ(user.shown(), c.shown);
    EXPECT_FALSE(real.exchanges.portIsOpen());
}

// Rewrites the five model bytes at 96 to "TQM08", so the model check rejects the pager.
void otherModel(BoardSimSettings& s)
{
    for (int i = 0; i < 5; ++i)
        s.memory[static_cast<std::size_t>(96 + i)] = static_cast<Byte>("TQM08"[i]);
}

// A read sends the 10-byte model read and then two 128-byte block reads. Another model stops after
// the model read with a warning. Both kinds of write read 38 bytes from 96, up to address 133, and
// then write two blocks without showing anything. A verify reads only the two blocks.
INSTANTIATE_TEST_SUITE_P(Cases, RequestSequence, ::testing::Values(
    SequenceCase{"Read", Operation::Read, [](BoardSimSettings&) {},
                 {readOf(96, 10), readOf(0, 128), readOf(128, 128)},
                 {{Shown::Information, "Read success!"}}},
    SequenceCase{"ReadOfAnotherModel", Operation::Read, otherModel,
                 {readOf(96, 10)},
                 {{Shown::Warning, "This pager is not TQM07 !"}}},
    SequenceCase{"WriteKeepingThePagersSerial", Operation::Write, [](BoardSimSettings&) {},
                 {readOf(96, 38), writeOf(0, 128), writeOf(128, 128)}, {}},
    SequenceCase{"WriteWithANewSerial", Operation::WriteNewSerial, [](BoardSimSettings&) {},
                 {readOf(96, 38), writeOf(0, 128), writeOf(128, 128)}, {}},
    SequenceCase{"Verify", Operation::Verify, [](BoardSimSettings&) {},
                 {readOf(0, 128), readOf(128, 128)},
                 {{Shown::Information, "Verify Error!"}}}),
    [](const ::testing::TestParamInfo<SequenceCase>& param) { return std::string(param.param.name); });

TEST_F(UsbTransfer, ReadTakesThePagerMemoryIntoTheImage)
{
    plugIn();
    state.image = programImage(board->memory());

    const TransferResult result = read();

    EXPECT_EQ(result.outcome, TransferOutcome::Ok);
    EXPECT_EQ(result.message, "Read success!");
    // A full read replaces the whole image with the pager's memory.
    EXPECT_EQ(state.image.bytes(), board->memory());
    EXPECT_FALSE(result.failed());
}

TEST_F(UsbTransfer, ReadOfPartOfTheMemoryTakesOnlyThatPart)
{
    plugIn();
    state.image = programImage(board->memory());
    const EepromImage imageBefore = state.image;

    // Reading 0 to 99 sends the model read and then a single 100-byte read. Bytes 100 to 255 of
    // the image stay as they were.
    ASSERT_EQ(link.readImage(0, 99, progress).outcome, TransferOutcome::Ok);

    EXPECT_EQ(board->requests(), (std::vector<SimRequest>{readOf(96, 10), readOf(0, 100)}));
    EXPECT_EQ(range(state.image.bytes(), 0, 99), range(board->memory(), 0, 99));
    EXPECT_EQ(range(state.image.bytes(), 100, 255), range(imageBefore.bytes(), 100, 255));
}

// --- The serial-number area of a write ----------------------------------------

struct SerialAreaCase {
    const char* name;
    bool keepPagerSerial;
    std::function<void(EepromImage::Bytes&)> pagerArea;  // changes the pager's serial area
    std::string_view imageSerial;                         // the image's own serial number
    std::vector<Byte> written;                            // bytes 120 to 133 afterwards
};

void PrintTo(const SerialAreaCase& c, std::ostream* os) { *os << c.name; }

class WrittenSerialArea : public UsbTransfer, public ::testing::WithParamInterface<SerialAreaCase> {};

TEST_P(WrittenSerialArea, FollowsTheSerialRules)
{
    const SerialAreaCase& c = GetParam();
    // The case edits the simulated memory before the board starts.
    plugIn([&](BoardSimSettings& s) { c.pagerArea(s.memory); });
    state.image = programImage(board->memory());
    // Only the serial text is replaced in the image. Its check bytes stay as copied from the
    // pager, so they do not match the new text.
    for (int i = 0; i < kSerialLength; ++i)
        state.image.setCell(kSerialAddress + i, static_cast<unsigned char>(c.imageSerial[static_cast<std::size_t>(i)]));
    link.serialPolicy = (c.keepPagerSerial) ? SerialNumberPolicy::KeepPagerOwn : SerialNumberPolicy::WriteImageOwn;

    const TransferResult result = write();
    ASSERT_EQ(result.outcome, TransferOutcome::Ok);

    EXPECT_EQ(range(state.image.bytes(), 120, 133), c.written);
    // The write clears these four cells in the image before sending it.
    for (const int addr : {62, 63, 110, 111})
        EXPECT_EQ(state.image.cell(addr), 0) << "image byte " << addr;
    EXPECT_EQ(board->memory(), state.image.bytes()) << "the pager holds the image as written";
    EXPECT_FALSE(result.failed());

    // The verify that follows a write reads back exactly what was written.
    int refreshes = 0;
    // The refresh callback checks that it runs before any message is shown.
    link.transfer.setEditorRefresh([&] {
        ++refreshes;
        EXPECT_TRUE(user.shown().empty()) << "the editors are refreshed before the message";
    });
    EXPECT_EQ(verify().outcome, TransferOutcome::Ok);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(user.shown(), (std::vector<Shown>{{Shown::Information, "Verify Success!"}}));
}

// A valid pager area is kept over the image's serial. Changing the low check byte (133) or the
// high one (132) makes the pager area invalid, and the fixed area is stamped instead; its bytes
// add up to 774 = 3 * 256 + 6.
INSTANTIATE_TEST_SUITE_P(Cases, WrittenSerialArea, ::testing::Values(
    SerialAreaCase{"ValidAreaIsKept", true, [](EepromImage::Bytes&) {}, "IMAGE0000001",
                   range(pagerMemory(), 120, 133)},
    SerialAreaCase{"InvalidAreaIsStamped", true,
                   [](EepromImage::Bytes& m) { m[133] = static_cast<Byte>(m[133] + 1); }, "IMAGE0000001",
                   serialArea("Zelk0000000 ", 3, 6)},
    SerialAreaCase{"WrongHighCheckByteCountsAsInvalid", true,
                   [](EepromImage::Bytes& m) { m[132] = static_cast<Byte>(m[132] + 1); }, "IMAGE0000001",
                   serialArea("Zelk0000000 ", 3, 6)},
    // "KEYED0000012" adds up to 709 = 2 * 256 + 197.
    SerialAreaCase{"NewSerialIsWrittenWithItsSum", false, [](EepromImage::Bytes&) {}, "KEYED0000012",
                   serialArea("KEYED0000012", 2, 197)}),
    [](const ::testing::TestParamInfo<SerialAreaCase>& param) { return std::string(param.param.name); });

// --- Failures -------------------------------------------------------------------

struct FailureCase {
    const char* name;
    Operation operation;
    std::function<void(BoardSimSettings&)> adjust;
    Shown shown;
    TransferOutcome outcome;
    // When set, the board must be forgotten, "disconnected" shown, and the port count refreshed.
    // When clear, all three must stay as they were.
    bool boardLost;
    // Takes the fault away again, so that the next transfer can work.
    std::function<void(UsbTransfer&)> recover;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedTransfer : public UsbTransfer, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedTransfer, IsReportedAndTheNextTransferWorks)
{
    const FailureCase& c = GetParam();
    plugIn(c.adjust);
    const std::string boardPort = usb.boardPort;
    // A port count unlike any real list shows whether the failure refreshed it.
    usb.lastPortCount = kSomePortCount;
    // Built from pagerMemory rather than the board's memory, so in the other-model cases the image
    // still carries the TQM07 name.
    state.image = programImage(pagerMemory());
    const EepromImage imageBefore = state.image;
    link.serialPolicy = (c.operation != Operation::WriteNewSerial) ? SerialNumberPolicy::KeepPagerOwn : SerialNumberPolicy::WriteImageOwn;

    TransferResult result;
    switch (c.operation) {
    case Operation::Read: result = read(); break;
    case Operation::Write:
    case Operation::WriteNewSerial: result = write(); break;
    case Operation::Verify: result = verify(); break;
    }

    EXPECT_EQ(user.shown(), std::vector<Shown>{c.shown});
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.message, c.shown.text);
    EXPECT_TRUE(result.failed());
    EXPECT_FALSE(real.exchanges.portIsOpen());
    // Only reads and verifies are checked for an unchanged image, because a write prepares the
    // image before sending it.
    if (c.operation == Operation::Read || c.operation == Operation::Verify) {
        EXPECT_EQ(state.image, imageBefore) << "a failed read leaves the image alone";
    }
    if (c.boardLost) {
        EXPECT_FALSE(usb.hasBoard());
        EXPECT_EQ(view.shown, std::vector<std::string>{"disconnected"});
        // The count must match the list as it stands now, which shows the list was read again.
        EXPECT_EQ(usb.lastPortCount, static_cast<int>(portList.ports().size()));
        EXPECT_NE(usb.lastPortCount, kSomePortCount);
    } else {
        EXPECT_EQ(usb.boardPort, boardPort);
        EXPECT_TRUE(view.shown.empty());
        EXPECT_EQ(usb.lastPortCount, kSomePortCount);
    }

    // After recovery, a plain read must succeed end to end and bring the image in line with the
    // board's memory.
    c.recover(*this);
    user.clear();
    state.image = programImage(pagerMemory());
    const TransferResult next = read();
    EXPECT_EQ(next.outcome, TransferOutcome::Ok);
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Read success!"});
    EXPECT_FALSE(next.failed());
    EXPECT_EQ(state.image.bytes(), board->memory());
}

// A late reply still arrives after the transfer gave up; the next transfer
// starts once it is in, as a user pressing the next command would.
void afterTheLateReply(UsbTransfer& t)
{
    // Pumps the event loop in 20 ms steps until the board has sent a reply for every request it
    // logged, then removes the delay for the next transfer.
    while (t.board->repliesSent() < static_cast<int>(t.board->requests().size()))
        t.real.pump.runFor(milliseconds(20));
    t.board->setReplyDelay(milliseconds(0));
}
// The board stays plugged in; only its bad sums are switched off.
void withGoodSums(UsbTransfer& t) { t.board->setBadSum(false); }
// Used where the fault lives in the old board's settings (zero replies, another model,
// unplugging), since a replug brings a default board.
void pagerReplugged(UsbTransfer& t) { t.replug(); }

void late(BoardSimSettings& s) { s.replyDelay = milliseconds(2500); }
void badSum(BoardSimSettings& s) { s.badSum = true; }
void zeroReplies(BoardSimSettings& s) { s.zeroReadReplies = true; }
void pulledOutAfterOneFrame(BoardSimSettings& s) { s.unplugAfter = 1; }
void pulledOutAfterTwoFrames(BoardSimSettings& s) { s.unplugAfter = 2; }

const Shown kReadTimeOut{Shown::Information, "Read Time Out!"};
const Shown kReadError{Shown::Information, "Read error!"};
const Shown kWriteError{Shown::Information, "Write error!"};

// Late replies give TimeOut with "Read Time Out!", whether on a read or on a write's opening read.
// Bad sums and zero replies give ReadFailed. Boards pulled out mid-transfer give BoardLost with
// the failing operation's message. Another model gives WrongModel with a warning.
INSTANTIATE_TEST_SUITE_P(Cases, FailedTransfer, ::testing::Values(
    FailureCase{"ReadReplyLate", Operation::Read, late, kReadTimeOut, TransferOutcome::TimeOut, false,
                afterTheLateReply},
    FailureCase{"ReadReplyWithBadSum", Operation::Read, badSum, kReadError, TransferOutcome::ReadFailed, false,
                withGoodSums},
    FailureCase{"ReadAnsweredWithZeros", Operation::Read, zeroReplies, kReadError, TransferOutcome::ReadFailed, false,
                pagerReplugged},
    FailureCase{"SerialAreaAnsweredWithZeros", Operation::Write, zeroReplies, kReadError, TransferOutcome::ReadFailed,
                false, pagerReplugged},
    FailureCase{"ReadOfAnotherModel", Operation::Read, otherModel, {Shown::Warning, "This pager is not TQM07 !"},
                TransferOutcome::WrongModel, false, pagerReplugged},
    FailureCase{"BoardPulledOutDuringRead", Operation::Read, pulledOutAfterTwoFrames, kReadError,
                TransferOutcome::BoardLost, true, pagerReplugged},
    FailureCase{"SerialAreaReadLate", Operation::Write, late, kReadTimeOut, TransferOutcome::TimeOut, false,
                afterTheLateReply},
    // A write with a keyed-in serial number opens with the same read of the
    // model name and serial area (the model check), so a late or bad reply
    // fails there and nothing is written; bad write acknowledgements are
    // covered on the fake driver (test_PagerTransfer).
    FailureCase{"KeyedSerialWriteOpeningReadLate", Operation::WriteNewSerial, late, kReadTimeOut,
                TransferOutcome::TimeOut, false, afterTheLateReply},
    FailureCase{"KeyedSerialWriteOpeningReadWithBadSum", Operation::WriteNewSerial, badSum, kReadError,
                TransferOutcome::ReadFailed, false, withGoodSums},
    FailureCase{"BoardPulledOutDuringWrite", Operation::Write, pulledOutAfterTwoFrames, kWriteError,
                TransferOutcome::BoardLost, true, pagerReplugged},
    FailureCase{"VerifyReplyWithBadSum", Operation::Verify, badSum, kReadError, TransferOutcome::ReadFailed, false,
                withGoodSums},
    FailureCase{"BoardPulledOutDuringVerify", Operation::Verify, pulledOutAfterOneFrame, kReadError,
                TransferOutcome::BoardLost, true, pagerReplugged}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// Count + 15 zero bytes pass the sum check (0 = 0) but are no reply: a write
// that opens with such a read of the serial-number area writes nothing.
TEST_F(UsbTransfer, AWriteWhoseSerialAreaReadIsAnsweredWithZerosWritesNothing)
{
    // The board logs only the 38-byte read, and its memory is unchanged afterwards.
    plugIn(zeroReplies);
    const EepromImage::Bytes pagerBefore = board->memory();
    state.image = programImage(pagerBefore);

    const TransferResult result = write();

    EXPECT_EQ(result.outcome, TransferOutcome::ReadFailed);
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Read error!"});
    EXPECT_EQ(board->requests(), std::vector<SimRequest>{readOf(96, 38)});
    EXPECT_EQ(board->memory(), pagerBefore);
}

// "Read error!" after a reply with a wrong sum says so, with both sums.
TEST_F(UsbTransfer, ABadSumIsToldWithBothSumsInTheDetails)
{
    plugIn([](BoardSimSettings& s) { s.badSum = true; });
    const TransferResult result = read();
    EXPECT_EQ(result.outcome, TransferOutcome::ReadFailed);
    ASSERT_EQ(user.details().size(), 1u);
    // Each sum appears as four upper-case hexadecimal digits.
    EXPECT_THAT(user.details()[0], ::testing::ContainsRegex("the reply's sum is 0x[0-9A-F]{4}, its bytes add up to "
                                                            "0x[0-9A-F]{4}"));
}

// With no board known the port cannot be opened: the board-lost handling
// reports the error of the first block run.
struct NoBoardCase {
    const char* name;
    Operation operation;
    const char* message;
};

void PrintTo(const NoBoardCase& c, std::ostream* os) { *os << c.name; }

class TransferWithoutBoard : public UsbTransfer, public ::testing::WithParamInterface<NoBoardCase> {};

TEST_P(TransferWithoutBoard, FailsWithTheFirstBlockRunsError)
{
    plugIn();
    // With no board port known, no request ever reaches the board. The refresh that follows counts
    // the board's path and /dev/null, which makes the 2.
    usb.boardPort.clear();
    link.serialPolicy = (GetParam().operation != Operation::WriteNewSerial) ? SerialNumberPolicy::KeepPagerOwn : SerialNumberPolicy::WriteImageOwn;
    usb.lastPortCount = kSomePortCount;

    TransferResult result;
    switch (GetParam().operation) {
    case Operation::Read: result = read(); break;
    case Operation::Write:
    case Operation::WriteNewSerial: result = write(); break;
    case Operation::Verify: result = verify(); break;
    }

    EXPECT_EQ(user.texts(), std::vector<std::string>{GetParam().message});
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(view.shown, std::vector<std::string>{"disconnected"});
    EXPECT_EQ(usb.lastPortCount, 2);
    EXPECT_TRUE(board->requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TransferWithoutBoard, ::testing::Values(
    NoBoardCase{"Read", Operation::Read, "Read error!"},
    NoBoardCase{"Write", Operation::Write, "Read error!"},
    NoBoardCase{"WriteWithANewSerial", Operation::WriteNewSerial, "Read error!"}, // every write reads first
    NoBoardCase{"Verify", Operation::Verify, "Read error!"}),
    [](const ::testing::TestParamInfo<NoBoardCase>& param) { return std::string(param.param.name); });

TEST_F(UsbTransfer, FailedWriteStillChangesTheImageAsPrepared)
{
    // The board answers the read of the model name and serial area, then is
    // gone during the first written block.
    plugIn([](BoardSimSettings& s) { s.unplugAfter = 2; });
    state.image = programImage(board->memory());
    // The constant false selects WriteImageOwn.
    link.serialPolicy = (false) ? SerialNumberPolicy::KeepPagerOwn : SerialNumberPolicy::WriteImageOwn;

    ASSERT_EQ(write().outcome, TransferOutcome::BoardLost);

    for (const int addr : {62, 63, 110, 111})
        EXPECT_EQ(state.image.cell(addr), 0) << "image byte " << addr;
    // The image keeps its cleared cells and a valid serial area even though the write was lost
    // partway through.
    EXPECT_TRUE(serialAreaValid(state.image));
}

// --- Verify ---------------------------------------------------------------------

TEST_F(UsbTransfer, VerifyDifferingOnlyAtTheLastAddressReadsBothBlocks)
{
    plugIn();
    state.image = EepromImage(board->memory());
    // Flipping bit 0 of the last cell forces both blocks to be read before the difference is
    // found. A mismatch leaves the editors unrefreshed, and the result still carries the whole
    // pager memory.
    state.image.setCell(255, state.image.cell(255) ^ 0x01);
    bool refreshed = false;
    link.transfer.setEditorRefresh([&] { refreshed = true; });

    const TransferResult result = verify();

    EXPECT_EQ(board->requests(), (std::vector<SimRequest>{readOf(0, 128), readOf(128, 128)}));
    EXPECT_EQ(user.shown(), (std::vector<Shown>{{Shown::Information, "Verify Error!"}}));
    EXPECT_EQ(result.outcome, TransferOutcome::VerifyMismatch);
    EXPECT_EQ(result.firstDifference, 255);
    EXPECT_EQ(result.pager, board->memory());
    EXPECT_TRUE(result.failed());
    EXPECT_FALSE(refreshed);
}

TEST_F(UsbTransfer, VerifyReportsTheFirstOfSeveralDifferences)
{
    plugIn();
    state.image = EepromImage(board->memory());
    // The cells 17, 130 and 200 are all inverted, and the reported difference is the lowest
    // address, 17.
    for (const int addr : {17, 130, 200})
        state.image.setCell(addr, state.image.cell(addr) ^ 0xFF);

    EXPECT_EQ(verify().firstDifference, 17);
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Verify Error!"});
}

// --- Progress window ----------------------------------------------------------

struct ProgressCase {
    const char* name;
    Operation operation;
    std::vector<std::string> shown;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class TransferProgress : public UsbTransfer, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(TransferProgress, FollowsTheBlocks)
{
    plugIn();
    // The image equals the pager, so the write and the verify both succeed.
    state.image = EepromImage(board->memory());

    TransferResult result;
    switch (GetParam().operation) {
    case Operation::Read: result = read(); break;
    case Operation::Write:
    case Operation::WriteNewSerial: result = write(); break;
    case Operation::Verify: result = verify(); break;
    }

    EXPECT_FALSE(result.failed());
    EXPECT_EQ(progress.shown, GetParam().shown);
}

// The read sets a maximum of 247, while the write and the verify set 239. The position then moves
// from 0 to 128 to 256, one step per 128-byte block. The read and the verify use purple and the
// write uses the highlight colour.
INSTANTIATE_TEST_SUITE_P(Cases, TransferProgress, ::testing::Values(
    ProgressCase{"Read", Operation::Read,
                 {"max 247", "position 0", "colour purple", "text Reading Now.......", "position 128", "position 256"}},
    ProgressCase{"Write", Operation::Write,
                 {"max 239", "position 0", "colour highlight", "text Writing Now.......", "position 128",
                  "position 256"}},
    ProgressCase{"Verify", Operation::Verify,
                 {"max 239", "position 0", "colour purple", "text Verifying Now.....", "position 128",
                  "position 256"}}),
    [](const ::testing::TestParamInfo<ProgressCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace pager
