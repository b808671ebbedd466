// The frames of the USB board: the scanner that finds frames in received
// bytes and the checks of the three replies.
//
// Properties checked (any input):
// - ScanFrame says Complete only for a frame that lies within the input,
//   starts with "ZelkOmbrix", is as long as its length byte says and carries
//   its own sum; NeedMore only while the input is a true beginning of such a
//   frame and too short; Invalid only when the header is wrong or the sum of
//   a complete frame is.
// - Scanning a stream as the simulated board does (drop a byte on Invalid,
//   take the frame on Complete) ends, and each frame taken is a sealed frame.
// - CheckReadReply yields data exactly for a reply of count + 15 bytes whose
//   sum matches, and then the data are the bytes from offset 13.
// - CheckWriteAck holds exactly for the 16 bytes of the acknowledgement.
// - CheckBoardReply holds only for 17 bytes with the board-reply head and a
//   matching sum.
// - Requests built from any address 0..255 and block 1..128 scan as one
//   complete frame carrying them.
// None of them throws for a bad reply.
#include "FuzzCheck.h"
#include "link/usb/Frames.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

using namespace pager;

namespace {

const std::vector<Byte> kHeader{'Z', 'e', 'l', 'k', 'O', 'm', 'b', 'r', 'i', 'x'};

// The sum as the protocol defines it, written out here as the oracle.
bool sumMatches(std::span<const Byte> frame)
{
    if (frame.size() < 15)
        return false;
    unsigned sum = 0;
    for (std::size_t i = 10; i + 2 < frame.size(); ++i)
        sum += frame[i];
    sum &= 0xFFFF;
    return frame[frame.size() - 2] == (sum >> 8) && frame[frame.size() - 1] == (sum & 0xFF);
}

bool headerPrefixMatches(std::span<const Byte> bytes)
{
    const std::size_t n = std::min(bytes.size(), kHeader.size());
    return std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), kHeader.begin());
}

void checkScan(std::span<const Byte> bytes)
{
    const FrameScan scan = ScanFrame(bytes);
    const bool prefix = headerPrefixMatches(bytes);
    switch (scan.status) {
    case FrameScan::Complete: {
        FUZZ_CHECK(prefix && bytes.size() >= 15);
        FUZZ_CHECK(scan.size == 15u + bytes[12] && scan.size <= bytes.size());
        const auto frame = bytes.first(scan.size);
        FUZZ_CHECK(sumMatches(frame));
        const Frame resealed = SealFrame(Frame(frame.begin(), frame.end() - 2));
        FUZZ_CHECK(std::equal(resealed.begin(), resealed.end(), frame.begin(), frame.end()));
        break;
    }
    case FrameScan::NeedMore:
        FUZZ_CHECK(prefix);
        FUZZ_CHECK(bytes.size() < 13 || bytes.size() < 15u + bytes[12]);
        break;
    case FrameScan::Invalid:
        FUZZ_CHECK(!prefix || (bytes.size() >= 13 && bytes.size() >= 15u + bytes[12]
                               && !sumMatches(bytes.first(15u + bytes[12]))));
        break;
    }
}

void scanStream(std::span<const Byte> bytes)
{
    std::vector<Byte> pending(bytes.begin(), bytes.end());
    std::size_t steps = 0;
    while (!pending.empty()) {
        FUZZ_CHECK(++steps <= bytes.size() + 1); // every step consumes at least one byte
        const FrameScan scan = ScanFrame(pending);
        if (scan.status == FrameScan::NeedMore)
            break;
        const std::size_t drop = scan.status == FrameScan::Complete ? scan.size : 1;
        FUZZ_CHECK(drop >= 1 && drop <= pending.size());
        if (scan.status == FrameScan::Complete)
            FUZZ_CHECK(sumMatches(std::span(pending).first(drop)));
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(drop));
    }
}

void checkReplies(std::span<const Byte> bytes, int count)
{
    const auto data = CheckReadReply(bytes, count);
    // A read reply: the size asked for, the frame header "ZelkOmbrix", the
    // count as its length byte, and a matching sum (zeros match a sum too).
    const bool goodRead = count >= 0 && bytes.size() == static_cast<std::size_t>(count) + 15
        && std::equal(bytes.begin(), bytes.begin() + 10, reinterpret_cast<const Byte*>("ZelkOmbrix"))
        && bytes[12] == count && sumMatches(bytes);
    FUZZ_CHECK(data.has_value() == goodRead);
    if (data)
        FUZZ_CHECK(std::equal(data->begin(), data->end(), bytes.begin() + 13, bytes.begin() + 13 + count));

    FUZZ_CHECK(CheckWriteAck(bytes) == std::ranges::equal(bytes, WriteAck()));

    if (CheckBoardReply(bytes)) {
        FUZZ_CHECK(bytes.size() == 17 && sumMatches(bytes));
        FUZZ_CHECK(std::equal(kHeader.begin(), kHeader.end(), bytes.begin()));
        FUZZ_CHECK(bytes[10] == 0x35 && bytes[11] == 0x52 && bytes[12] == 0x02);
    }
}

void checkRequests(FuzzedDataProvider& input)
{
    const int address = input.ConsumeIntegralInRange(0, 255);
    const int count = input.ConsumeIntegralInRange(1, kMaxBlockSize);
    const Frame read = ReadRequest(address, count);
    FUZZ_CHECK(ScanFrame(read).status == FrameScan::Complete && ScanFrame(read).size == read.size());
    FUZZ_CHECK(read.size() == 18 && read[13] == 0 && read[14] == address && read[15] == count);

    const std::vector<Byte> data = input.ConsumeBytes<Byte>(static_cast<std::size_t>(count));
    if (data.empty())
        return;
    const Frame write = WriteRequest(address, data);
    FUZZ_CHECK(ScanFrame(write).status == FrameScan::Complete && ScanFrame(write).size == write.size());
    FUZZ_CHECK(write[12] == data.size() + 2 && write[14] == address);
    FUZZ_CHECK(std::equal(data.begin(), data.end(), write.begin() + 15));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const Byte> bytes(data, size);
    checkScan(bytes);
    scanStream(bytes);
    // The reply's own length byte, so that well-formed read replies are reached.
    const int count = size > 12 ? data[12] : static_cast<int>(size) - 15;
    checkReplies(bytes, count);
    checkReplies(bytes, static_cast<int>(size) - 15);

    FuzzedDataProvider input(data, size);
    checkRequests(input);
    return 0;
}
