#pragma once

#include "core/AppState.h"
#include "core/UserPrompts.h"
#include "link/BoardLink.h"
#include "link/BoardStatusView.h"
#include "link/EventPump.h"
#include "link/MonitorTimer.h"
#include "link/usb/BoardExchanges.h"
#include "link/usb/PortList.h"
#include "link/usb/UsbImageTransfer.h"

namespace pager {

// The USB programming board: a serial port on which the board answers a BoardQuery.
// `view` is where a transfer that loses the board shows the disconnected state.
class UsbBoardLink : public BoardLink {
public:
    UsbBoardLink(AppState& state, UserPrompts& user, MonitorTimer& timer, PortList& ports,
                 BoardExchanges& exchanges, EventPump& pump, BoardStatusView& view);

    // UsbFindBoard: probes the listed ports in order; the first that answers
    // becomes the board's port. During the start-up search (startupProbe) it
    // stops the monitor timer for its run, restarts it at the end and says
    // "The Programmed Board is not responding!" when no port answered, with a
    // line on the ports the user may not open that points at the port check.
    bool findBoard() override;

    // Where the user finds the port check: "Help > Check Ports" in the window.
    void setPortCheckPlace(std::string place) { m_portCheckPlace = std::move(place); }

    // Image transfers over the board's frames (UsbReadImage, UsbWriteImage,
    // UsbVerifyImage); see UsbImageTransfer.
    TransferResult readImage(int first, int last, ProgressView& progress) override;
    TransferResult writeImage(EepromImage& image, int first, int last, ProgressView& progress) override;
    TransferResult verifyImage(const EepromImage& image, int first, int last, ProgressView& progress) override;

private:
    AppState& m_state;
    UserPrompts& m_user;
    MonitorTimer& m_timer;
    PortList& m_ports;
    BoardExchanges& m_exchanges;
    EventPump& m_pump;
    UsbImageTransfer m_transfer;
    std::string m_portCheckPlace = "Help > Check Ports";
};

} // namespace pager
