#pragma once

#include "core/AppState.h"
#include "core/UserPrompts.h"
#include "link/BoardStatusView.h"
#include "link/EventPump.h"
#include "link/ProgressView.h"
#include "link/TransferResult.h"
#include "link/usb/BoardExchanges.h"
#include "link/usb/PortList.h"

#include <functional>

namespace pager {

// Moves the pager memory between the pager on the USB programming board and
// the program, in blocks of 128 bytes, one ReadRequest or WriteRequest each.
// Every operation opens the board's port at its start and closes it at its
// end, shows its own messages and leaves its outcome in the state's
// transferFailed.
//
// When the port fails during a transfer the board counts as lost: the port is
// let go, boardPort is cleared, lastPortCount is refreshed from the port list
// and the main window shows the disconnected state, so that the presence
// monitor searches again only once the board has been plugged in anew.
class UsbImageTransfer {
public:
    static constexpr int kBlockSize = 128;

    UsbImageTransfer(AppState& state, UserPrompts& user, BoardExchanges& exchanges, PortList& ports,
                     BoardStatusView& view, EventPump& pump);

    // UsbReadBlocks: reads pager addresses first..last into the state's
    // readBuffer, block by block. A run that starts at address 0 moves the
    // progress bar to the address after each block. Sets transferFailed.
    TransferResult readBlocks(int first, int last, int blockSize, ProgressView& progress);

    // UsbWriteBlocks: writes image[first..last] block by block, with the
    // "Writing Now......." progress. Leaves transferFailed to the caller,
    // except that a lost board sets it.
    TransferResult writeBlocks(const EepromImage& image, int first, int last, int blockSize, ProgressView& progress);

    // UsbReadImage: checks the pager model ("TQM07" at 96 to 100), then reads
    // first..last; only a wholly successful read ("Read success!") copies them
    // into the state's image.
    TransferResult readImage(int first, int last, ProgressView& progress);

    // UsbWriteImage: clears 62 and 63, settles the serial-number area (the
    // pager's own when keepPagerSerial and it is valid, else the blank stamp;
    // the image's own with new check bytes when not keepPagerSerial), clears
    // 110 and 111, then writes first..last. These changes stay in the image
    // even when the write then fails. No message on success.
    TransferResult writeImage(EepromImage& image, int first, int last, ProgressView& progress);

    // UsbVerifyImage: reads first..last and compares them with the image. On a
    // match runs `refreshEditors`, then shows "Verify Success!"; otherwise
    // "Verify Error!" for the first address that differs.
    TransferResult verifyImage(const EepromImage& image, int first, int last, ProgressView& progress,
                               const std::function<void()>& refreshEditors,
                               const std::function<std::string(const EepromImage& pager)>& mismatchDetails = {});

private:
    // A reply that came late or wrong: the port is closed, the board kept.
    TransferResult blockFailed(TransferOutcome outcome, const char* message, bool reading);
    // The port failed: board-lost handling with `message`.
    TransferResult boardLost(const char* message, bool reading);

    AppState& m_state;
    UserPrompts& m_user;
    BoardExchanges& m_exchanges;
    PortList& m_ports;
    BoardStatusView& m_view;
    EventPump& m_pump;
};

} // namespace pager
