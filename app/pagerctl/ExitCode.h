#pragma once

#include "operations/TransferResult.h"

namespace pager::ctl {

// What pagerctl's exit status says; listed in --help and the README.
enum ExitCode : int {
    kSuccess = 0,
    kDifferent = 1,   // verify found a difference, or diff found differences
    kLinkFailure = 2, // no board, a late or bad reply, a lost board, a pager of another model
    kBadInput = 3,    // a file, field or value that cannot be used
    kUsage = 4,       // the command line itself is wrong
    kOutputFailure = 5, // standard output could not be written (a full disk, a closed pipe)
};

// The exit status for how a transfer ended.
inline ExitCode exitCodeOf(const TransferResult& result)
{
    switch (result.outcome) {
    case TransferOutcome::Ok:
        return kSuccess;
    case TransferOutcome::VerifyMismatch:
        return kDifferent;
    case TransferOutcome::WrongModel:
    case TransferOutcome::TimeOut:
    case TransferOutcome::ReadFailed:
    case TransferOutcome::WriteFailed:
    case TransferOutcome::BoardLost:
    case TransferOutcome::PortBusy:
    case TransferOutcome::NotWritten:
        break;
    }
    return kLinkFailure;
}

} // namespace pager::ctl
