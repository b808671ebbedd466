#pragma once

#include "core/EepromImage.h"

#include <optional>
#include <string>

namespace pager {

// How a read, write or verify of the pager memory ended.
enum class TransferOutcome {
    Ok,
    WrongModel,     // "This pager is not TQM07 !"
    TimeOut,        // "Read Time Out!"
    ReadFailed,     // "Read error!": bad reply, or a read the bus did not acknowledge
    WriteFailed,    // "Write error!": late or wrong acknowledgement
    BoardLost,      // the port failed during the transfer ("Read error!" / "Write error!")
    PortBusy,       // another program holds the port ("Read error!" / "Write error!")
    VerifyMismatch, // "Verify Error!"
    NotWritten,     // the user declined to write a pager that names another model
};

// The outcome of one pager transfer, for callers that need more than the
// message the transfer has already shown (a command-line front end, a verify
// report, the command that goes on or stops).
struct TransferResult {
    TransferOutcome outcome = TransferOutcome::Ok;
    std::string message;                       // the text shown to the user, "" when none
    std::optional<EepromImage::Bytes> pager;   // verify: the bytes read back from the pager, when read
    std::optional<int> firstDifference;        // verify: the first address that differs
    std::string linkReason;                    // a lost link: the system's words, when it gave any;
                                               // a busy port: who holds it
    std::string details;                       // a busy port: who holds it, as shown in the details part

    bool failed() const { return outcome != TransferOutcome::Ok; }
};

} // namespace pager
