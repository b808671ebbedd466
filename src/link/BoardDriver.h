#pragma once

#include <stdexcept>
#include <string>

#include "core/EepromImage.h"
#include "core/LinkKind.h"
#include "link/ProgressView.h"

#include <optional>
#include <string>
#include <vector>

namespace pager {

// A block range the program itself asks a transfer for: within the pager's
// 256 bytes and in order. Anything else is a mistake of the caller, never
// something the board did, so it throws std::invalid_argument.
inline void requirePagerRange(int first, int last)
{
    if (first < 0 || last >= EepromImage::kSize || first > last)
        throw std::invalid_argument("pager address range out of order: " + std::to_string(first) + ".."
                                    + std::to_string(last));
}

// How one step of a board driver ended. A driver never tells the user: the
// pager transfer above it turns each status into the program's message.
enum class LinkStatus {
    Ok,
    TimeOut,   // the board did not answer in time
    BadReply,  // the board answered wrong, or the memory did not acknowledge
    LinkLost,  // the port failed under the transfer: `reason` says how, where the system tells
    Busy,      // another program holds the port
};

struct LinkResult {
    LinkStatus status = LinkStatus::Ok;
    // LinkLost: the system's words, when it gave any. Busy: who holds the
    // port ("process 4321 (pagerctl)"), "" when the system does not tell.
    // BadReply: what was wrong with the reply, where the driver can tell.
    std::string reason;
    bool endedEarly = false; // a compare read that stopped at the first differing byte
    int failedAt = -1;       // the first pager address of the block that failed, where known

    bool ok() const { return status == LinkStatus::Ok; }
};

// What a read is for; the parallel-port board addresses its memory
// differently for each. A USB board reads every kind in blocks of 128 bytes.
enum class ReadKind {
    Check,   // a few bytes looked at before a transfer (model name, serial-number area)
    Image,   // the pager image, with the progress bar
    Compare, // a verify: `into` holds what is expected, and the read may end at the first difference
};

struct SearchResult {
    bool found = false;
    // Why a port could not be tried, in the user's terms (ports the user may
    // not open and how to be allowed); empty when there is nothing to say.
    std::string advice;
    // Ports another program held, so that no board could be asked there:
    // each with who holds it, as a busy LinkResult gives it.
    struct BusyPort {
        std::string port;
        std::string holder;
    };
    std::vector<BusyPort> busyPorts;
};

// The addresses first..last, both included.
struct AddressRange {
    int first = 0;
    int last = 0;
    bool contains(int address) const { return first <= address && address <= last; }
};

// One programming board: how to find it and move blocks of pager memory over
// it. Everything the pager itself requires of a transfer (model check,
// serial-number area, comparison, messages) lies above, in PagerTransfer.
class BoardDriver {
public:
    virtual ~BoardDriver() = default;

    virtual LinkKind kind() const = 0;

    // Looks for the board; afterwards the driver talks to the one found.
    // Silent: whoever searches decides what to tell.
    virtual SearchResult findBoard() = 0;
    // Asks only at `port` whether the board is there (the port a lost board
    // was on); afterwards the driver talks to it when found. Silent.
    virtual SearchResult findBoardAt(const std::string& port)
    {
        (void)port;
        return {};
    }

    // Reads pager addresses first..last into the same addresses of `into`,
    // leaving its other bytes alone. An Image or Compare read starting at 0
    // moves the progress bar as its blocks arrive. On failure `into` may hold
    // part of the range.
    virtual LinkResult readBlock(int first, int last, ReadKind kind, EepromImage& into, ProgressView& progress) = 0;

    // Readies the board for a write (the USB board's port opened and
    // emptied); the write's progress is set up after it.
    virtual LinkResult openForWrite() = 0;

    // Writes image[first..last] and ends the write's transaction. `unchanged`
    // are addresses the pager already holds as the image has them; a driver
    // may leave them out.
    virtual LinkResult writeBlock(const EepromImage& image, int first, int last,
                                  std::optional<AddressRange> unchanged, ProgressView& progress) = 0;

    // Ends the bus transaction between the steps of a write-series press
    // (the parallel-port board's STOP). Nothing for a board without a bus of its own.
    virtual void endTransaction() {}
    // Releases the board's lines after each command (parallel-port board).
    virtual void releaseLines() {}
};

} // namespace pager
