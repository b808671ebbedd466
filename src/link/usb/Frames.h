#pragma once

#include "core/EepromImage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pager {

// The frames the USB programming board speaks, both ways:
//   "ZelkOmbrix" | unit | operation | length L | L payload bytes | sum high | sum low
// The sum (FrameSum) covers unit, operation, length and payload, modulo 65536.
using Frame = std::vector<Byte>;

inline constexpr std::size_t kFrameHeaderSize = 10;   // "ZelkOmbrix"
inline constexpr std::size_t kFrameHeadSize = 13;     // header, unit, operation, length
inline constexpr std::size_t kFrameOverhead = 15;     // head plus the two sum bytes
inline constexpr Byte kSyncByte = 0x5A;               // "Z", the first header byte
inline constexpr Byte kUnitPagerMemory = 0x33;        // "3"
inline constexpr Byte kUnitBoard = 0x35;              // "5"
inline constexpr Byte kOperationRead = 0x52;          // "R"
inline constexpr Byte kOperationWrite = 0x53;         // "S"
inline constexpr int kMaxBlockSize = 128;             // largest count / data length this program sends

// The constant parts of the frames, built once on first use and never changed.
struct FrameTemplates {
    Frame header;            // the 10 header bytes
    Frame readRequestHead;   // header, "3", "R", 3
    Frame writeRequestHead;  // header, "3", "S" (the length follows)
    Frame writeAck;          // the whole 16-byte acknowledgement of a write
    Frame boardQuery;        // the whole 18-byte question "is a board there?"
    Frame boardReplyHead;    // header, "5", "R", 2
};
const FrameTemplates& FrameParts();

// The 16-bit sum over offsets 10 to size - 3 of a frame (at least 15 bytes).
std::uint16_t FrameSum(std::span<const Byte> frame);

// The frame (head and payload, at least 13 bytes) with its two sum bytes appended, high byte first.
Frame SealFrame(Frame withoutSum);

// Requests. address 0..255, count 1..128, data 1..128 bytes; anything else
// throws std::invalid_argument (a caller's mistake, never the board's).
Frame ReadRequest(int address, int count);
Frame WriteRequest(int address, std::span<const Byte> data);
const Frame& WriteAck();
const Frame& BoardQuery();

// Checks of received replies. They never throw: a reply of the wrong size is a bad reply.
// ReadReply: `count` + 15 bytes that start with the header, carry `count` as
// their length byte and whose sum matches; yields the count data bytes. The
// unit and operation bytes are not examined.
std::optional<std::vector<Byte>> CheckReadReply(std::span<const Byte> reply, int count);
// Why CheckReadReply refused `reply`, in words for a failure's details: the
// size, the header, the length byte, or the sum it carries against the sum of
// its bytes ("its sum is 0x0102, its bytes add up to 0x0103"). Empty when
// the reply is good.
std::string ReadReplyFault(std::span<const Byte> reply, int count);
// WriteAck: all 16 bytes equal the constant acknowledgement.
bool CheckWriteAck(std::span<const Byte> reply);
// BoardReply: 17 bytes (the sync byte and 16 more) with a matching sum and the
// BoardReply head; bytes 13 and 14 are not examined.
bool CheckBoardReply(std::span<const Byte> reply);

// Finds a frame at the start of a stream of received bytes. `need more` while
// the bytes so far could still be the start of a frame; `invalid` when the
// first byte cannot start a frame with a good sum (drop it and look again).
struct FrameScan {
    enum Status { NeedMore, Complete, Invalid } status;
    std::size_t size = 0;  // frame length when Complete
};
FrameScan ScanFrame(std::span<const Byte> bytes);

} // namespace pager
