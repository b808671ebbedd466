#include "link/usb/UsbBoardDriver.h"

#include "link/usb/BoardPortName.h"
#include "link/usb/Frames.h"
#include "link/usb/PortCheck.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace pager {

namespace {

// The length of the block at `address`: a whole block, or what remains up to `last`.
int blockLength(int address, int last, int blockSize)
{
    return address + blockSize - 1 <= last ? blockSize : last - address + 1;
}

} // namespace

UsbBoardDriver::UsbBoardDriver(UsbLinkState& link, PortList& ports, BoardExchanges& exchanges, EventPump& pump,
                               BoardStatusView& view)
    : m_link(link), m_ports(ports), m_exchanges(exchanges), m_pump(pump), m_view(view)
{
}

SearchResult UsbBoardDriver::findBoard()
{
    m_pump.processPending();
    const std::vector<std::string> entries = m_ports.ports();

    // Ports the user may not open, so that the start-up warning can say why.
    std::vector<std::string> refused;
    std::vector<SearchResult::BusyPort> busy;
    for (const std::string& entry : entries) {
        const auto boardPort = BoardPortOf(entry);
        if (!boardPort)
            continue;
        m_link.boardPort = *boardPort;
        const PortProbe probe = probeBoardPort(m_exchanges, *boardPort);
        if (!probe.opened && probe.openError.kind == PortOpenError::Kind::NoPermission)
            refused.push_back(*boardPort);
        if (!probe.opened && probe.openError.kind == PortOpenError::Kind::Busy)
            busy.push_back({*boardPort, holderList(probe.openError.holders)});
        if (probe.answered) {
            m_link.lastPortCount = static_cast<int>(entries.size());
            m_link.recheckPort.clear();
            return {true, {}, {}};
        }
    }

    SearchResult result;
    if (!refused.empty())
        result.advice = noPermissionPointer(refused, m_portCheckPlace);
    if (!busy.empty())
        m_link.recheckPort = busy.front().port;
    result.busyPorts = std::move(busy);
    m_link.boardPort.clear();
    return result;
}

SearchResult UsbBoardDriver::findBoardAt(const std::string& port)
{
    m_pump.processPending();
    const PortProbe probe = probeBoardPort(m_exchanges, port);
    SearchResult result;
    if (probe.answered) {
        m_link.boardPort = port;
        m_link.recheckPort.clear();
        m_link.lastPortCount = static_cast<int>(m_ports.ports().size());
        result.found = true;
    } else if (!probe.opened && probe.openError.kind == PortOpenError::Kind::Busy) {
        result.busyPorts.push_back({port, holderList(probe.openError.holders)});
    } else if (m_link.recheckPort == port) {
        // Free, and no board answers there: the count of ports decides again.
        m_link.recheckPort.clear();
    }
    return result;
}

std::optional<LinkResult> UsbBoardDriver::makeReady()
{
    // A port that another program holds is busy, not lost: the board stays known.
    if (!m_exchanges.portIsOpen() && !m_exchanges.openBoardPort(m_link.boardPort)) {
        const PortOpenError error = m_exchanges.lastOpenError();
        if (error.kind == PortOpenError::Kind::Busy) {
            LinkResult busy;
            busy.status = LinkStatus::Busy;
            busy.reason = holderList(error.holders);
            return busy;
        }
        return boardLost(error.reason);
    }
    if (!m_exchanges.makeReady(m_link.boardPort))
        return boardLost();
    return std::nullopt;
}

// The port's own failures are runtime errors; a logic error (a request the
// frames cannot carry) is the program's mistake and goes on up.
LinkResult UsbBoardDriver::readBlock(int first, int last, ReadKind, EepromImage& into, ProgressView& progress)
{
    requirePagerRange(first, last);
    m_pump.processPending();
    const bool fromStart = first == 0;

    try {
        if (auto failed = makeReady())
            return *failed;
        for (int a = first; a <= last; a += kBlockSize) {
            const int n = blockLength(a, last, kBlockSize);
            const ExchangeResult block = m_exchanges.readExchange(a, n);
            switch (block.outcome) {
            case ExchangeOutcome::LinkFailure: return boardLost();
            case ExchangeOutcome::TimeOut: return blockFailed(LinkStatus::TimeOut, a);
            case ExchangeOutcome::BadReply: return blockFailed(LinkStatus::BadReply, a, block.fault);
            case ExchangeOutcome::Ok: break;
            }
            for (int i = 0; i < n; ++i)
                into.setCell(a + i, block.reply[static_cast<std::size_t>(i)]);
            if (fromStart)
                progress.setPosition(a + kBlockSize);
        }
        if (!m_exchanges.closePort())
            return boardLost();
    } catch (const std::runtime_error& error) {
        return boardLost(error.what());
    }
    return {};
}

LinkResult UsbBoardDriver::openForWrite()
{
    try {
        if (auto failed = makeReady())
            return *failed;
    } catch (const std::runtime_error& error) {
        return boardLost(error.what());
    }
    return {};
}

LinkResult UsbBoardDriver::writeBlock(const EepromImage& image, int first, int last, std::optional<AddressRange>,
                                      ProgressView& progress)
{
    requirePagerRange(first, last);
    m_pump.processPending();
    try {
        std::vector<Byte> data;
        for (int a = first; a <= last;) {
            const int n = blockLength(a, last, kBlockSize);
            data.clear();
            for (int addr = a; addr < a + n; ++addr)
                data.push_back(CellByte(image, addr));
            switch (m_exchanges.writeExchange(a, data).outcome) {
            case ExchangeOutcome::LinkFailure: return boardLost();
            case ExchangeOutcome::TimeOut: return blockFailed(LinkStatus::TimeOut, a);
            case ExchangeOutcome::BadReply: return blockFailed(LinkStatus::BadReply, a);
            case ExchangeOutcome::Ok: break;
            }
            a += n;
            progress.setPosition(a);
        }
        if (!m_exchanges.closePort())
            return boardLost();
    } catch (const std::runtime_error& error) {
        return boardLost(error.what());
    }
    return {};
}

LinkResult UsbBoardDriver::blockFailed(LinkStatus status, int address, std::string fault)
{
    // Let go of the port before the message box holds the operation up.
    m_exchanges.closeIfOpen();
    return {status, std::move(fault), false, address};
}

LinkResult UsbBoardDriver::boardLost(std::string reason)
{
    try {
        m_exchanges.closeIfOpen();
    } catch (const std::runtime_error&) {
        // The port is gone either way.
    }
    m_link.lastPortCount = static_cast<int>(m_ports.ports().size());
    m_link.recheckPort = m_link.boardPort;
    m_link.boardPort.clear();
    m_view.showDisconnected();
    return {LinkStatus::LinkLost, std::move(reason), false};
}

} // namespace pager
