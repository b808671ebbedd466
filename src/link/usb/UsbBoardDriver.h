#pragma once

#include "link/BoardDriver.h"
#include "link/BoardStatusView.h"
#include "link/EventPump.h"
#include "link/usb/BoardExchanges.h"
#include "link/usb/PortList.h"
#include "link/usb/UsbLinkState.h"

#include <optional>
#include <string>

namespace pager {

// The USB programming board: a serial port on which the board answers a
// BoardQuery, and pager memory moved in blocks of 128 bytes, one ReadRequest
// or WriteRequest each. Every read and write opens the board's port at its
// start and closes it at its end.
//
// When the port fails during a transfer the board counts as lost: the port
// is let go, the board's port forgotten, the port count refreshed from the
// port list and the status line shows the disconnected state, so that the
// presence monitor searches again once the board has been plugged in anew,
// or asks at the lost board's port when it is listed again.
//
// A port that another program holds when a transfer opens it is busy: the
// result names the holder, and the board stays known.
class UsbBoardDriver final : public BoardDriver {
public:
    static constexpr int kBlockSize = 128;

    // `view` is where a transfer that loses the board shows the disconnected state.
    UsbBoardDriver(UsbLinkState& link, PortList& ports, BoardExchanges& exchanges, EventPump& pump,
                   BoardStatusView& view);

    LinkKind kind() const override { return LinkKind::Usb; }

    // UsbFindBoard: probes the listed ports in order; the first that answers
    // becomes the board's port. When no port answered, the advice names the
    // ports the user may not open and points at the port check.
    SearchResult findBoard() override;

    // Probes `port` alone (the port a lost board was on).
    SearchResult findBoardAt(const std::string& port) override;

    // Where the user finds the port check: "Help > Check Ports" in the window.
    void setPortCheckPlace(std::string place) { m_portCheckPlace = std::move(place); }

    // UsbReadBlocks: block by block; a run that starts at address 0 moves the
    // progress bar to the address after each block (Check reads never start there).
    LinkResult readBlock(int first, int last, ReadKind kind, EepromImage& into, ProgressView& progress) override;
    LinkResult openForWrite() override;
    // UsbWriteBlocks: block by block, the progress bar at the address after each.
    LinkResult writeBlock(const EepromImage& image, int first, int last, std::optional<AddressRange> unchanged,
                          ProgressView& progress) override;

    UsbLinkState& linkState() { return m_link; }
    const UsbLinkState& linkState() const { return m_link; }

private:
    // Opens the board's port if it is not open and empties it: nothing when
    // ready, else a busy port (another program holds it) or a lost board.
    std::optional<LinkResult> makeReady();
    // A reply that came late or wrong: the port is closed, the board kept.
    LinkResult blockFailed(LinkStatus status, int address, std::string fault = {});
    // The port failed: the board is lost.
    LinkResult boardLost(std::string reason = {});

    UsbLinkState& m_link;
    PortList& m_ports;
    BoardExchanges& m_exchanges;
    EventPump& m_pump;
    BoardStatusView& m_view;
    std::string m_portCheckPlace = "Help > Check Ports";
};

} // namespace pager
