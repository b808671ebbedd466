#pragma once

#include "core/LinkKind.h"
#include "link/BoardDriver.h"
#include "operations/TransferResult.h"

#include <string>

namespace pager {

// What the link was doing when a transfer ended: reading (the model check,
// the serial-number area, the image), writing, or comparing for a verify.
// Compare is a read for Pager > Compare: it fails as a read does and says
// nothing when it succeeds (the comparison it shows is its result).
enum class TransferStep { Read, Write, Verify, Compare };

// How a driver's status ends the transfer at `step`.
TransferOutcome outcomeOf(LinkStatus status, TransferStep step);

// The program's message for a transfer that ended with `outcome` at `step`,
// and how it is shown. The one place the texts of a transfer are decided.
struct TransferMessage {
    enum class Kind {
        None,     // nothing is shown (a write that succeeded: its verify speaks)
        Note,     // a result: no icon; a quiet front end may leave it out
        Failure,  // a failure: no icon, always shown
        Warning,  // exclamation icon
        Mismatch, // a failure with the differences in its details part
        Busy,     // a failure with who holds the port in its details part
    };
    Kind kind = Kind::None;
    std::string text;
};
TransferMessage transferMessage(TransferOutcome outcome, TransferStep step);

// The question before writing a pager whose bytes 96 to 100 name another
// model: "This pager is not TQM07 !", the name, "Write anyway?".
std::string otherModelQuestion(const std::string& name);

// The details part of a failure: what the transfer was doing, on which
// pager addresses, and why the driver gave up, e.g. "While writing the pager
// (block from address 128): the board did not answer in time."
std::string failureCause(const LinkResult& link, const std::string& doing, int first, int last);

// The details part of "This pager is not TQM07 !": the model name found.
std::string modelFoundCause(const EepromImage::Bytes& pager);

// The details part of a transfer that found its port held by another
// program: "The port /dev/ttyUSB0 is in use by process 4321 (pagerctl)."
// `holder` as the driver gives it; "" when the system does not tell.
std::string portInUseText(const std::string& port, const std::string& holder);

// "The Programmed Board is not responding!" for the USB board, "The Board is
// not responding!" for the parallel-port board: a search that found no board.
std::string notRespondingMessage(LinkKind kind);

// The progress window's status texts.
inline constexpr const char* kReadingNow = "Reading Now.......";
inline constexpr const char* kWritingNow = "Writing Now.......";
inline constexpr const char* kVerifyingNow = "Verifying Now.....";

} // namespace pager
