// The simulated board on its own: it answers good frames from its memory and
// gets through any input without a reply or a crash.
#include "LinkTestSupport.h"

#include "link/usb/Frames.h"
#include "link/usb/LineTiming.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace pager {
namespace {

using namespace pager::testing;

// The program's end of the terminal, opened directly.
class Terminal {
public:
    explicit Terminal(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY))
    {
        termios raw{};
        ::tcgetattr(m_fd, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_fd, TCSANOW, &raw);
    }
    ~Terminal()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }
    void send(const std::vector<Byte>& bytes) { ASSERT_EQ(::write(m_fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    // Takes exactly `count` bytes, giving up after a generous 5 s.
    std::vector<Byte> take(std::size_t count)
    {
        std::vector<Byte> bytes;
        while (bytes.size() < count) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                break;
            Byte buffer[256];
            const ssize_t got = ::read(m_fd, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (got <= 0)
                break;
            bytes.insert(bytes.end(), buffer, buffer + got);
        }
        return bytes;
    }

private:
    int m_fd;
};

TEST(BoardSimulator, GetsThroughAnyInputAndStillAnswersTheNextGoodFrame)
{
    BoardBench bench;
    BoardSimulator& board = bench.add("board");
    const auto memoryBefore = board.memory();
    Terminal terminal(board.linkPath());
    ASSERT_TRUE(terminal.isOpen());

    std::vector<Byte> junk;
    for (int b = 0; b < 256; ++b)
        junk.push_back(static_cast<Byte>(b));
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i)
        junk.push_back(static_cast<Byte>(random()));
    Frame badSum = ReadRequest(0, 16);
    badSum.back() ^= 0x01;
    const std::vector<Frame> unanswered = {
        badSum,
        frameOf(kUnitPagerMemory, kOperationRead, {0x00, 250, 10}),          // beyond the memory
        frameOf(kUnitPagerMemory, kOperationRead, {0x01, 0x00, 1}),          // address 256
        frameOf(kUnitPagerMemory, kOperationWrite, {0x00, 250, 1, 2, 3, 4, 5, 6, 7}),
        frameOf(kUnitPagerMemory, kOperationRead, {0x00}),                   // too short
        frameOf(0x34, kOperationRead, {0, 0, 0}),                            // no such unit
        frameOf(kUnitBoard, kOperationWrite, {0, 0, 0}),
    };
    for (const auto& frame : unanswered)
        junk.insert(junk.end(), frame.begin(), frame.end());
    junk.insert(junk.end(), {'Z', 'e', 'l', 'k'});  // a header cut short
    terminal.send(junk);
    terminal.send(BoardQuery());

    // Frames are answered in order: had anything before the query been
    // answered, its reply would come first.
    const std::vector<Byte> reply = terminal.take(17);
    EXPECT_TRUE(CheckBoardReply(reply));
    EXPECT_EQ(board.memory(), memoryBefore);
}

// A frame cut off by a pause: the first 40 bytes of a 145-byte write arrive,
// the line goes quiet, then the rest of that frame and a board query follow.
struct CutOffCase {
    const char* name;
    std::chrono::milliseconds gapLimit; // the board's setting
    std::chrono::milliseconds pause;    // the quiet time after the piece
    bool pieceKept;                     // the pause was short enough to finish the frame
};

void PrintTo(const CutOffCase& c, std::ostream* os) { *os << c.name; }

class CutOffFrameTest : public ::testing::TestWithParam<CutOffCase> {};

TEST_P(CutOffFrameTest, APauseLongerThanTheGapLimitForgetsThePiece)
{
    const CutOffCase& c = GetParam();
    BoardBench bench;
    BoardSimulator& board = bench.add("board", [&](BoardSimSettings& s) { s.frameGapLimit = c.gapLimit; });
    const auto memoryBefore = board.memory();
    Terminal terminal(board.linkPath());

    const Frame write = WriteRequest(0, std::vector<Byte>(128, 0x77));
    const std::vector<Byte> piece(write.begin(), write.begin() + 40);
    std::vector<Byte> rest(write.begin() + 40, write.end());
    ASSERT_EQ(std::count(rest.begin(), rest.end(), kSyncByte), 0) << "the rest must not look like a header";
    rest.insert(rest.end(), BoardQuery().begin(), BoardQuery().end());

    terminal.send(piece);
    std::this_thread::sleep_for(c.pause);
    terminal.send(rest);

    if (c.pieceKept) {
        EXPECT_EQ(terminal.take(16), WriteAck());
        EXPECT_TRUE(CheckBoardReply(terminal.take(17)));
        EXPECT_EQ(board.memory()[0], 0x77);
    } else {
        // The rest of the write is stray bytes now; the query is the first
        // frame the board sees after the pause, found by its header.
        EXPECT_TRUE(CheckBoardReply(terminal.take(17)));
        EXPECT_EQ(board.memory(), memoryBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, CutOffFrameTest,
    ::testing::Values(
        CutOffCase{"LongPauseDropsThePiece", std::chrono::milliseconds(5), std::chrono::milliseconds(200), false},
        // A limit far above the pause, so that a slow machine cannot make it look long.
        CutOffCase{"ShortPauseKeepsThePiece", std::chrono::milliseconds(10'000), std::chrono::milliseconds(50), true}),
    [](const ::testing::TestParamInfo<CutOffCase>& param) { return std::string(param.param.name); });

TEST(BoardSimulator, StoresWrittenBlocksAndReadsThemBack)
{
    BoardBench bench;
    BoardSimulator& board = bench.add("board");
    Terminal terminal(board.linkPath());

    std::vector<Byte> block(128);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<Byte>(255 - i);
    terminal.send(WriteRequest(128, block));
    EXPECT_EQ(terminal.take(16), WriteAck());

    terminal.send(ReadRequest(128, 128));
    const auto data = CheckReadReply(terminal.take(143), 128);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, block);
}

TEST(BoardSimulator, RecordsTheRequestsItReceived)
{
    BoardBench bench;
    BoardSimulator& board = bench.add("board");
    Terminal terminal(board.linkPath());

    terminal.send(BoardQuery());
    terminal.take(17);
    terminal.send(ReadRequest(96, 10));
    terminal.take(25);
    terminal.send(WriteRequest(16, std::vector<Byte>{1, 2, 3}));
    terminal.take(16);
    terminal.send(frameOf(0x34, kOperationRead, {0, 0, 0}));  // no such unit: no reply
    terminal.send(BoardQuery());
    terminal.take(17);

    const SimRequest query{SimRequest::BoardQuery, 0, 0};
    EXPECT_EQ(board.requests(), (std::vector<SimRequest>{query, readOf(96, 10), writeOf(16, 3),
                                                         {SimRequest::Other, 0, 0}, query}));
}

// A lower bound only: the board never answers before the request and its
// reply could have crossed a 9600 bit/s line.
TEST(BoardSimulator, WithPacingAnswersOnlyOnceRequestAndReplyHaveCrossedTheLine)
{
    BoardBench bench;
    BoardSimulator& board = bench.add("board", [](BoardSimSettings& s) {
        s.pacing = true;
        s.writeTime = std::chrono::milliseconds(20);
    });
    Terminal terminal(board.linkPath());
    const Frame request = WriteRequest(0, std::vector<Byte>(128, 0x5A));

    const auto start = std::chrono::steady_clock::now();
    terminal.send(request);
    EXPECT_EQ(terminal.take(16), WriteAck());
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_GE(elapsed, LineTime(request.size()) + std::chrono::milliseconds(20) + LineTime(WriteAck().size()));
}

TEST(BoardSimulator, DropsOffTheBusAfterItsFrames)
{
    BoardBench bench;
    BoardSimulator& board = bench.add("board", [](BoardSimSettings& s) { s.unplugAfter = 2; });
    Terminal terminal(board.linkPath());

    terminal.send(BoardQuery());
    EXPECT_EQ(terminal.take(17).size(), 17u);
    EXPECT_FALSE(board.unplugged());
    terminal.send(ReadRequest(0, 1));
    EXPECT_EQ(terminal.take(16).size(), 16u);
    // The terminal hangs up: reading ends.
    EXPECT_TRUE(terminal.take(1).empty());
    EXPECT_TRUE(board.unplugged());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(board.linkPath())));
}

TEST(BoardSimulator, StopRemovesItsLinkButNotSomeoneElsesFile)
{
    BoardBench bench;
    const std::string taken = bench.path("taken");
    std::ofstream(taken).put('x');
    BoardSimulator blocked(BoardSimSettings::defaults(taken));
    EXPECT_THROW(blocked.start(), std::runtime_error);
    EXPECT_TRUE(std::filesystem::exists(taken));

    BoardSimulator& board = bench.add("board");
    const std::string link = board.linkPath();
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    board.stop();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

} // namespace
} // namespace pager
