/*
 * Checks the USB link's byte frames against worked examples and spoiled copies. Every frame shown
 * is the fixed ten-byte header, then a unit and an operation byte, a length, the payload and a
 * two-byte sum. The builders are compared byte for byte, and each checker gets a good frame plus
 * frames with exactly one part changed. Every expected frame is written through headed, so the
 * header bytes appear only once.
 */
#include "LinkTestSupport.h"

#include "link/usb/Frames.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <stdexcept>

namespace pager {
namespace {

using namespace pager::testing;

// The worked sums below add up only the bytes after these ten, so the header never counts towards
// a sum.
const Frame kHeader = {0x5A, 0x65, 0x6C, 0x6B, 0x4F, 0x6D, 0x62, 0x72, 0x69, 0x78};

// Appends tail to a copy of the header, so each expected frame is written as just the part after
// it.
Frame headed(std::initializer_list<Byte> tail)
{
    Frame frame = kHeader;
    frame.insert(frame.end(), tail);
    return frame;
}

TEST(FrameParts, ConstantFramesAreTheBoardsBytes)
{
    // The last two bytes of a tail are the sum of the bytes before them, high byte first: 0x35 +
    // 0x52 + 0x03 = 0x8A, and 0x33 + 0x53 + 0x01 + 0x06 = 0x8D for the acknowledge.
    EXPECT_EQ(BoardQuery(), headed({0x35, 0x52, 0x03, 0x00, 0x00, 0x00, 0x00, 0x8A}));
    EXPECT_EQ(WriteAck(), headed({0x33, 0x53, 0x01, 0x06, 0x00, 0x8D}));
    EXPECT_EQ(FrameParts().boardReplyHead, headed({0x35, 0x52, 0x02}));
    EXPECT_EQ(FrameParts().readRequestHead, headed({0x33, 0x52, 0x03}));
    EXPECT_EQ(FrameParts().writeRequestHead, headed({0x33, 0x53}));
    // Built once: the same bytes every time.
    EXPECT_EQ(&FrameParts(), &FrameParts());
}

struct ReadRequestCase {
    int address;
    int count;
    Frame expected;
};

// Lets a failing case print its address and count rather than its raw bytes.
void PrintTo(const ReadRequestCase& c, std::ostream* os) { *os << "address " << c.address << ", count " << c.count; }

class ReadRequestBytes : public ::testing::TestWithParam<ReadRequestCase> {};

TEST_P(ReadRequestBytes, MatchTheWorkedExamples)
{
    const auto& c = GetParam();
    EXPECT_EQ(ReadRequest(c.address, c.count), c.expected);
}

// The address goes in two bytes, high first, and the count in one: for 120 and 14 the sum is 0x33
// + 0x52 + 0x03 + 0x78 + 0x0E = 270 = 0x010E. The last two cases use the largest count, 128.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, ReadRequestBytes,
    ::testing::Values(ReadRequestCase{96, 10, headed({0x33, 0x52, 0x03, 0x00, 0x60, 0x0A, 0x00, 0xF2})},
                      ReadRequestCase{120, 14, headed({0x33, 0x52, 0x03, 0x00, 0x78, 0x0E, 0x01, 0x0E})},
                      ReadRequestCase{0, 128, headed({0x33, 0x52, 0x03, 0x00, 0x00, 0x80, 0x01, 0x08})},
                      ReadRequestCase{128, 128, headed({0x33, 0x52, 0x03, 0x00, 0x80, 0x80, 0x01, 0x88})}));

TEST(WriteRequest, MatchesTheWorkedExample)
{
    const Byte data[] = {0x12, 0x34};
    // Length 4 counts the two address bytes and the two data bytes, and 0x33 + 0x53 + 0x04 + 0x10
    // + 0x12 + 0x34 = 0xE0.
    EXPECT_EQ(WriteRequest(16, data), headed({0x33, 0x53, 0x04, 0x00, 0x10, 0x12, 0x34, 0x00, 0xE0}));
}

TEST(WriteRequest, WholeBlockCarriesLengthAndSum)
{
    std::vector<Byte> data(128, 0xFF);
    const Frame frame = WriteRequest(128, data);
    // The header, unit, operation, length, two address bytes, 128 data bytes and two sum bytes
    // make 145, and index 12 is the length byte.
    ASSERT_EQ(frame.size(), 145u);
    EXPECT_EQ(frame[12], 130);
    // 0x33 + 0x53 + 130 + 0x00 + 0x80 + 128 * 0xFF = 33032 = 0x8108
    EXPECT_EQ(frame[143], 0x81);
    EXPECT_EQ(frame[144], 0x08);
}

TEST(Requests, OutOfRangeArgumentsAreRefused)
{
    // Addresses run from 0 to 255 and read counts and write sizes from 1 to 128. FrameSum refuses
    // a 14-byte frame.
    EXPECT_THROW(ReadRequest(-1, 1), std::invalid_argument);
    EXPECT_THROW(ReadRequest(256, 1), std::invalid_argument);
    EXPECT_THROW(ReadRequest(0, 0), std::invalid_argument);
    EXPECT_THROW(ReadRequest(0, 129), std::invalid_argument);
    EXPECT_THROW(WriteRequest(0, std::vector<Byte>{}), std::invalid_argument);
    EXPECT_THROW(WriteRequest(0, std::vector<Byte>(129)), std::invalid_argument);
    EXPECT_THROW(FrameSum(Frame(14)), std::invalid_argument);
}

TEST(CheckReadReply, TakesTheDataOfAReplyWithAGoodSum)
{
    const std::vector<Byte> data = {'T', 'Q', 'M', '0', '7', 'V', '5', '.', '0', '9'};
    EXPECT_EQ(CheckReadReply(readReply(data), 10), data);
}

TEST(CheckReadReply, IgnoresUnitAndOperationButNotTheHeaderLengthOrData)
{
    const std::vector<Byte> data = {1, 2, 3, 4};
    // A different unit and operation byte still passes, so those two bytes go unchecked.
    EXPECT_EQ(CheckReadReply(frameOf('9', 'Q', data), 4), data);

    Frame otherHeader = readReply(data);
    otherHeader[0] = 'X';
    EXPECT_FALSE(CheckReadReply(otherHeader, 4));
    otherHeader = readReply(data);
    otherHeader[5] = 'y';
    EXPECT_FALSE(CheckReadReply(otherHeader, 4));

    Frame otherLength = readReply(data);
    otherLength[12] = 5;
    // The sum is cut off and the frame resealed, so the sum matches and only the length is wrong.
    otherLength = SealFrame(Frame(otherLength.begin(), otherLength.end() - 2));
    EXPECT_FALSE(CheckReadReply(otherLength, 4)) << "a length byte other than the count asked for";

    Frame changedData = readReply(data);
    // Index 14 is the second data byte, so the carried sum no longer matches.
    changedData[14] ^= 0x01;
    EXPECT_FALSE(CheckReadReply(changedData, 4));
}

// Count + 15 zero bytes have a matching sum (0 = 0) but are no reply.
TEST(CheckReadReply, ZerosAreABadReply)
{
    // kFrameOverhead is the 15 bytes a reply holds besides its data. All zeros fail on the header
    // even though their sum matches.
    for (const int count : {4, 10, 14, 128})
        EXPECT_FALSE(CheckReadReply(std::vector<Byte>(static_cast<std::size_t>(count) + kFrameOverhead, 0), count));
}

TEST(CheckReadReply, WrongSizeIsABadReply)
{
    const Frame reply = readReply({1, 2, 3, 4});
    EXPECT_FALSE(CheckReadReply(reply, 3));
    EXPECT_FALSE(CheckReadReply(reply, 5));
    EXPECT_FALSE(CheckReadReply(std::span(reply).first(10), 4));
}

// A failed read says what was wrong with the reply: one reason per way it can be bad.
TEST(ReadReplyFault, NamesWhatIsWrongWithTheReply)
{
    const Frame good = readReply({1, 2, 3, 4});
    EXPECT_EQ(ReadReplyFault(good, 4), "");
    // Four data bytes plus the 15 of overhead make 19, and asking for 5 expects 20.
    EXPECT_EQ(ReadReplyFault(good, 5), "the reply has 19 bytes, not 20");
    Frame otherHeader = good;
    otherHeader[0] = 'z';
    EXPECT_EQ(ReadReplyFault(otherHeader, 4), "the reply does not start with the frame header");
    Frame otherLength = good;
    // kFrameHeadSize - 1 is the length byte and kFrameHeadSize is the first data byte.
    otherLength[kFrameHeadSize - 1] = 3;
    EXPECT_EQ(ReadReplyFault(otherLength, 4), "the reply's length byte is 3, not 4");
    Frame changedData = good;
    changedData[kFrameHeadSize] = 2; // the bytes now add up to one more than the sum carried
    // The carried sum is rebuilt from the last two bytes, high first, so the expected text follows
    // the reply's actual sum.
    const unsigned carried = (unsigned{good[good.size() - 2]} << 8) | good[good.size() - 1];
    char expected[80];
    std::snprintf(expected, sizeof expected, "the reply's sum is 0x%04X, its bytes add up to 0x%04X", carried,
                  carried + 1);
    EXPECT_EQ(ReadReplyFault(changedData, 4), expected);
}

TEST(CheckWriteAck, AnyChangedByteIsABadReply)
{
    EXPECT_TRUE(CheckWriteAck(WriteAck()));
    // Flipping bit 0x20 of any byte, header and sum included, must fail, so the acknowledge is
    // matched whole.
    for (std::size_t i = 0; i < WriteAck().size(); ++i) {
        Frame changed = WriteAck();
        changed[i] ^= 0x20;
        EXPECT_FALSE(CheckWriteAck(changed)) << "byte " << i;
    }
    EXPECT_FALSE(CheckWriteAck(std::span(WriteAck()).first(15)));
}

TEST(CheckBoardReply, NeedsTheHeadAndTheSumButNotTheTwoDataBytes)
{
    // The two bytes after 0x02 are free: 0x35 + 0x52 + 0x02 + 0x01 = 0x8A, and with 0xAB and 0xCD
    // the sum becomes 0x0201.
    const Frame good = headed({0x35, 0x52, 0x02, 0x01, 0x00, 0x00, 0x8A});
    EXPECT_TRUE(CheckBoardReply(good));
    EXPECT_TRUE(CheckBoardReply(headed({0x35, 0x52, 0x02, 0xAB, 0xCD, 0x02, 0x01})));

    Frame otherHead = good;
    otherHead[3] = 'K';
    EXPECT_FALSE(CheckBoardReply(otherHead));
    // Unit 0x33 with its own correct sum 0x88 still fails, so the head is checked and not only the
    // sum.
    Frame otherUnit = headed({0x33, 0x52, 0x02, 0x01, 0x00, 0x00, 0x88});
    EXPECT_FALSE(CheckBoardReply(otherUnit));
    Frame badSum = good;
    badSum.back() ^= 0x01;
    EXPECT_FALSE(CheckBoardReply(badSum));
    EXPECT_FALSE(CheckBoardReply(std::span(good).first(16)));
}

TEST(ScanFrame, FindsFramesAndResynchronises)
{
    const Frame query = BoardQuery();
    EXPECT_EQ(ScanFrame(query).status, FrameScan::Complete);
    EXPECT_EQ(ScanFrame(query).size, 18u);
    EXPECT_EQ(ScanFrame({}).status, FrameScan::NeedMore);
    // Twelve bytes end before the length byte and seventeen lack the last sum byte. Both ask for
    // more instead of failing.
    EXPECT_EQ(ScanFrame(std::span(query).first(12)).status, FrameScan::NeedMore);
    EXPECT_EQ(ScanFrame(std::span(query).first(17)).status, FrameScan::NeedMore);

    Frame stray = {'Z'};
    stray.insert(stray.end(), query.begin(), query.end());
    // One stray byte before the header is Invalid at once, and skipping that byte gives a complete
    // frame.
    EXPECT_EQ(ScanFrame(stray).status, FrameScan::Invalid);
    EXPECT_EQ(ScanFrame(std::span(stray).subspan(1)).status, FrameScan::Complete);

    Frame badSum = query;
    badSum.back() ^= 0x01;
    EXPECT_EQ(ScanFrame(badSum).status, FrameScan::Invalid);
}

} // namespace
} // namespace pager
