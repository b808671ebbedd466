#include "link/lpt/LptBoardLink.h"

#include "link/lpt/LptLines.h"
#include "link/lpt/LptTexts.h"

namespace pager {

using namespace lpt_texts;

LptBoardLink::LptBoardLink(AppState& state, UserPrompts& user, ParallelPortRegisters& port, const Clock& clock,
                           EventPump& pump, Sleeper& sleeper)
    : m_state(state), m_user(user), m_port(port), m_pump(pump), m_timing(clock, pump, sleeper, state.spinCount),
      m_pins(state, port), m_bus(m_pins, m_timing)
{
}

bool LptBoardLink::findBoard()
{
    m_state.lptShadow = kLinesReleased;
    m_lastSearch.clear();
    for (int base : kPortAddresses) {
        m_state.lptBase = base;
        m_lastSearch.push_back(probePort(base));
        if (m_lastSearch.back().answered) {
            m_state.lptStatusPort = base + 1;
            return true;
        }
    }
    m_user.warning(kNotResponding);
    m_state.lptBase = kPortAddresses.front();
    m_state.lptStatusPort = kPortAddresses.front() + 1;
    return false;
}

// A port that is missing or cannot be used has no board; its probe (and the
// 200 ms it waits) is skipped.
LptBoardLink::PortSearch LptBoardLink::probePort(int base)
{
    const PortAvailability availability = m_port.available(base);
    if (!availability.available)
        return {base, false, availability.reason};
    try {
        if (m_bus.probe())
            return {base, true, {}};
        return {base, false, "no board answered on the port"};
    } catch (const ParallelPortError& error) {
        return {base, false, error.what()};
    }
}

std::optional<Byte> LptBoardLink::readByte(int address)
{
    if (!m_bus.beginRead(address)) {
        m_user.information(kReadError);
        m_state.transferFailed = true;
        return std::nullopt;
    }
    const Byte value = m_bus.receiveByte(true);
    m_bus.stop();
    return value;
}

// A port that fails here is reported by the next transfer.
void LptBoardLink::endBusTransaction()
{
    try {
        m_bus.stop();
    } catch (const ParallelPortError&) {
    }
}

void LptBoardLink::releaseBusLines()
{
    try {
        m_pins.sdaHigh();
        m_pins.sclHigh();
    } catch (const ParallelPortError&) {
    }
}

TransferResult LptBoardLink::readImage(int first, int last, ProgressView& progress)
{
    if (!validRange(first, last))
        return failed(TransferOutcome::ReadFailed, kReadError);
    return guarded(kReadError, [&] { return read(first, last, progress); });
}

TransferResult LptBoardLink::writeImage(EepromImage& image, int first, int last, ProgressView& progress)
{
    if (!validRange(first, last))
        return failed(TransferOutcome::WriteFailed, kWriteError);
    return guarded(kWriteError, [&] { return write(image, first, last, progress); });
}

TransferResult LptBoardLink::verifyImage(const EepromImage& image, int first, int last, ProgressView& progress)
{
    if (!validRange(first, last))
        return failed(TransferOutcome::ReadFailed, kReadError);
    return guarded(kReadError, [&] { return verify(image, first, last, progress); });
}

TransferResult LptBoardLink::guarded(const char* portFailure, const std::function<TransferResult()>& transfer)
{
    try {
        return transfer();
    } catch (const ParallelPortError&) {
        return failed(TransferOutcome::BoardLost, portFailure);
    }
}

TransferResult LptBoardLink::failed(TransferOutcome outcome, const std::string& message)
{
    m_user.information(message);
    return failedAfterMessage(outcome, message);
}

TransferResult LptBoardLink::failedAfterMessage(TransferOutcome outcome, const std::string& message)
{
    m_state.transferFailed = true;
    return {outcome, message, std::nullopt, std::nullopt};
}

bool LptBoardLink::validRange(int first, int last)
{
    return 0 <= first && first <= last && last < EepromImage::kSize;
}

} // namespace pager
