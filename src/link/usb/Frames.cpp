#include "link/usb/Frames.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace pager {

namespace {

Frame makeHeader()
{
    const std::string text = "ZelkOmbrix";
    return Frame(text.begin(), text.end());
}

Frame concat(const Frame& head, std::initializer_list<Byte> tail)
{
    Frame frame = head;
    frame.insert(frame.end(), tail);
    return frame;
}

FrameTemplates buildTemplates()
{
    FrameTemplates t;
    t.header = makeHeader();
    t.readRequestHead = concat(t.header, {kUnitPagerMemory, kOperationRead, 3});
    t.writeRequestHead = concat(t.header, {kUnitPagerMemory, kOperationWrite});
    t.writeAck = SealFrame(concat(t.header, {kUnitPagerMemory, kOperationWrite, 1, 0x06}));
    t.boardQuery = SealFrame(concat(t.header, {kUnitBoard, kOperationRead, 3, 0, 0, 0}));
    t.boardReplyHead = concat(t.header, {kUnitBoard, kOperationRead, 2});
    return t;
}

void requireAddress(int address)
{
    if (address < 0 || address > 255)
        throw std::invalid_argument("pager memory address out of range: " + std::to_string(address));
}

void requireBlockSize(std::size_t n)
{
    if (n < 1 || n > static_cast<std::size_t>(kMaxBlockSize))
        throw std::invalid_argument("block size out of range: " + std::to_string(n));
}

bool sumMatches(std::span<const Byte> frame)
{
    const std::uint16_t sum = FrameSum(frame);
    return frame[frame.size() - 2] == static_cast<Byte>(sum >> 8)
        && frame[frame.size() - 1] == static_cast<Byte>(sum & 0xFF);
}

} // namespace

const FrameTemplates& FrameParts()
{
    static const FrameTemplates templates = buildTemplates();
    return templates;
}

std::uint16_t FrameSum(std::span<const Byte> frame)
{
    if (frame.size() < kFrameOverhead)
        throw std::invalid_argument("a frame has at least 15 bytes");
    unsigned sum = 0;
    for (std::size_t i = kFrameHeaderSize; i + 2 < frame.size(); ++i)
        sum += frame[i];
    return static_cast<std::uint16_t>(sum & 0xFFFF);
}

Frame SealFrame(Frame frame)
{
    frame.push_back(0);
    frame.push_back(0);
    const std::uint16_t sum = FrameSum(frame);
    frame[frame.size() - 2] = static_cast<Byte>(sum >> 8);
    frame[frame.size() - 1] = static_cast<Byte>(sum & 0xFF);
    return frame;
}

Frame ReadRequest(int address, int count)
{
    requireAddress(address);
    requireBlockSize(static_cast<std::size_t>(count < 0 ? 0 : count));
    Frame frame = FrameParts().readRequestHead;
    frame.push_back(static_cast<Byte>(address >> 8));
    frame.push_back(static_cast<Byte>(address & 0xFF));
    frame.push_back(static_cast<Byte>(count));
    return SealFrame(std::move(frame));
}

Frame WriteRequest(int address, std::span<const Byte> data)
{
    requireAddress(address);
    requireBlockSize(data.size());
    Frame frame = FrameParts().writeRequestHead;
    frame.push_back(static_cast<Byte>(data.size() + 2));
    frame.push_back(static_cast<Byte>(address >> 8));
    frame.push_back(static_cast<Byte>(address & 0xFF));
    frame.insert(frame.end(), data.begin(), data.end());
    return SealFrame(std::move(frame));
}

const Frame& WriteAck() { return FrameParts().writeAck; }

const Frame& BoardQuery() { return FrameParts().boardQuery; }

std::optional<std::vector<Byte>> CheckReadReply(std::span<const Byte> reply, int count)
{
    if (count < 0 || reply.size() != static_cast<std::size_t>(count) + kFrameOverhead)
        return std::nullopt;
    // A reply of zeros has a matching sum too: only a frame that starts with
    // the header and carries the count asked for is a reply.
    const Frame& header = FrameParts().header;
    if (!std::equal(header.begin(), header.end(), reply.begin()))
        return std::nullopt;
    if (reply[kFrameHeadSize - 1] != count)
        return std::nullopt;
    if (!sumMatches(reply))
        return std::nullopt;
    const auto data = reply.subspan(kFrameHeadSize, static_cast<std::size_t>(count));
    return std::vector<Byte>(data.begin(), data.end());
}

std::string ReadReplyFault(std::span<const Byte> reply, int count)
{
    if (count < 0 || reply.size() != static_cast<std::size_t>(count) + kFrameOverhead)
        return "the reply has " + std::to_string(reply.size()) + " bytes, not "
            + std::to_string(count + static_cast<int>(kFrameOverhead));
    const Frame& header = FrameParts().header;
    if (!std::equal(header.begin(), header.end(), reply.begin()))
        return "the reply does not start with the frame header";
    if (reply[kFrameHeadSize - 1] != count)
        return "the reply's length byte is " + std::to_string(reply[kFrameHeadSize - 1]) + ", not "
            + std::to_string(count);
    if (!sumMatches(reply)) {
        const auto hex = [](unsigned value) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            std::string text = "0x";
            for (int shift = 12; shift >= 0; shift -= 4)
                text += kHex[(value >> shift) & 0xF];
            return text;
        };
        const unsigned carried = (unsigned{reply[reply.size() - 2]} << 8) | reply[reply.size() - 1];
        return "the reply's sum is " + hex(carried) + ", its bytes add up to " + hex(FrameSum(reply));
    }
    return {};
}

bool CheckWriteAck(std::span<const Byte> reply)
{
    return std::ranges::equal(reply, WriteAck());
}

bool CheckBoardReply(std::span<const Byte> reply)
{
    if (reply.size() != kFrameOverhead + 2 || !sumMatches(reply))
        return false;
    return std::ranges::equal(reply.first(kFrameHeadSize), FrameParts().boardReplyHead);
}

FrameScan ScanFrame(std::span<const Byte> bytes)
{
    const Frame& header = FrameParts().header;
    const std::size_t compared = std::min(bytes.size(), header.size());
    if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(compared), header.begin()))
        return {FrameScan::Invalid};
    if (bytes.size() < kFrameHeadSize)
        return {FrameScan::NeedMore};
    const std::size_t size = kFrameOverhead + bytes[kFrameHeadSize - 1];
    if (bytes.size() < size)
        return {FrameScan::NeedMore};
    if (!sumMatches(bytes.first(size)))
        return {FrameScan::Invalid};
    return {FrameScan::Complete, size};
}

} // namespace pager
