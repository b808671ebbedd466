#include "lpt_sim/BusEeprom.h"

#include "link/lpt/LptEepromProtocol.h"

#include <iostream>

namespace pager {

BusEeprom::BusEeprom(const Memory& memory, const Clock& clock, BusEepromTiming timing)
    : m_memory(memory), m_clock(clock), m_timing(timing)
{
}

void BusEeprom::recordViolation(const std::string& what)
{
    std::cerr << "simulated bus EEPROM: protocol violation: " << what << '\n';
    m_violations.push_back(what);
}

void BusEeprom::resetCounts()
{
    m_pageWrites.clear();
    m_starts = 0;
    m_stops = 0;
    m_controlBytes = 0;
    m_bytesSent = 0;
}

void BusEeprom::drive(bool clockReleased, bool dataReleased)
{
    const Clock::time_point now = m_clock.now();
    if (clockReleased != m_masterClock && !clockReleased) {
        setClock(false, now);
        setData(dataReleased, now);
    } else {
        setData(dataReleased, now);
        setClock(clockReleased, now);
    }
}

void BusEeprom::setData(bool released, Clock::time_point now)
{
    if (released == m_masterData)
        return;
    const bool before = dataLineHigh();
    m_masterData = released;
    const bool after = dataLineHigh();
    if (before == after || !m_masterClock)
        return;
    if (after)
        onStop(now);
    else
        onStart(now);
}

void BusEeprom::setClock(bool released, Clock::time_point now)
{
    if (released == m_masterClock)
        return;
    m_masterClock = released;
    if (released)
        onClockRise(now);
    else
        onClockFall(now);
}

bool BusEeprom::receiving() const
{
    return m_phase == Phase::Control || m_phase == Phase::Address || m_phase == Phase::WriteData;
}

bool BusEeprom::active() const { return receiving() || m_phase == Phase::Sending; }

// A START or STOP may follow the clock rise that prepares it, but not the
// bits of a byte.
void BusEeprom::onStart(Clock::time_point now)
{
    ++m_starts;
    if (receiving() && (m_bits > 1 || m_ackSlot))
        recordViolation("START inside a byte");
    if (m_phase == Phase::Sending)
        recordViolation("START while the memory was sending");
    if (m_phase == Phase::WriteData && !m_page.empty())
        recordViolation("START before the STOP of a page write: the page is thrown away");
    if (m_phase != Phase::Idle)
        checkAtLeast(m_lastClockRise, now, m_timing.startSetup, "repeated START set-up time");

    m_phase = Phase::Control;
    m_bits = 0;
    m_ackSlot = false;
    m_shift = 0;
    m_pullsDataLow = false;
    m_page.clear();
    m_lastStart = now;
    m_startHoldPending = true;
}

void BusEeprom::onStop(Clock::time_point now)
{
    ++m_stops;
    const bool betweenBytes = m_bits <= 1 && !m_ackSlot;
    if (receiving() && !betweenBytes)
        recordViolation("STOP inside a byte");
    if (m_phase == Phase::Sending)
        recordViolation("STOP while the memory was sending");
    if (active())
        checkAtLeast(m_lastClockRise, now, m_timing.stopSetup, "STOP set-up time");
    if (m_phase == Phase::WriteData && !m_page.empty() && betweenBytes)
        storePage(now);

    m_phase = Phase::Idle;
    m_bits = 0;
    m_ackSlot = false;
    m_pullsDataLow = false;
    m_startHoldPending = false;
}

void BusEeprom::onClockRise(Clock::time_point now)
{
    if (active())
        checkAtLeast(m_lastClockFall, now, m_timing.clockLow, "clock low time");
    m_lastClockRise = now;

    if (receiving()) {
        if (m_ackSlot) {
            if (!m_masterData)
                recordViolation("the master held the data line low during the memory's acknowledge");
        } else if (m_bits < 8) {
            m_shift = (m_shift << 1) | (dataLineHigh() ? 1U : 0U);
            if (++m_bits == 8)
                m_acknowledging = acknowledges(now);
        }
    } else if (m_phase == Phase::Sending) {
        if (m_ackSlot)
            m_masterAcknowledged = !m_masterData;
        else if (!m_masterData)
            recordViolation("the master pulled the data line low while the memory was sending");
    }
}

void BusEeprom::onClockFall(Clock::time_point now)
{
    if (active())
        checkAtLeast(m_lastClockRise, now, m_timing.clockHigh, "clock high time");
    if (m_startHoldPending) {
        checkAtLeast(m_lastStart, now, m_timing.startHold, "START hold time");
        m_startHoldPending = false;
    }
    m_lastClockFall = now;

    if (receiving()) {
        if (m_ackSlot) {
            m_ackSlot = false;
            m_pullsDataLow = false;
            byteDone();
        } else if (m_bits == 8) {
            m_ackSlot = true;
            m_pullsDataLow = m_acknowledging;
        }
    } else if (m_phase == Phase::Sending) {
        if (m_ackSlot) {
            m_ackSlot = false;
            if (m_masterAcknowledged) {
                m_bits = 0;
                presentBit();
            } else {
                m_phase = Phase::Ignoring;
                m_pullsDataLow = false;
            }
        } else if (++m_bits < 8) {
            presentBit();
        } else {
            m_pullsDataLow = false;
            m_ackSlot = true;
            m_address = (m_address + 1) % EepromImage::kSize;
            ++m_bytesSent;
        }
    }
}

// Decided when the eighth bit of a byte has come in.
bool BusEeprom::acknowledges(Clock::time_point now)
{
    if (m_phase != Phase::Control)
        return m_responding;

    ++m_controlBytes;
    const Byte control = static_cast<Byte>(m_shift & 0xFF);
    if ((control & ~kReadBit) != kDeviceTypeBits)
        return false; // another device type, or a block this memory does not have
    if (!m_responding || now < m_writeCycleEnds)
        return false;
    if (m_refusals > 0) {
        --m_refusals;
        return false;
    }
    if (m_controlBytesLeft) {
        if (*m_controlBytesLeft == 0) {
            m_responding = false;
            return false;
        }
        --*m_controlBytesLeft;
    }
    return true;
}

// The end of a byte's acknowledge clock.
void BusEeprom::byteDone()
{
    const Byte value = static_cast<Byte>(m_shift & 0xFF);
    m_bits = 0;
    m_shift = 0;
    if (!m_acknowledging) {
        m_phase = Phase::Ignoring;
        return;
    }
    switch (m_phase) {
    case Phase::Control:
        if (value & kReadBit) {
            m_phase = Phase::Sending;
            presentBit();
        } else {
            m_phase = Phase::Address;
        }
        break;
    case Phase::Address:
        m_address = value;
        m_pageAddress = value;
        m_page.clear();
        m_phase = Phase::WriteData;
        break;
    case Phase::WriteData:
        m_page.push_back(value);
        break;
    default:
        break;
    }
}

// Puts bit m_bits (0 = most significant) of the byte at the address counter on the data line.
void BusEeprom::presentBit()
{
    const bool one = (m_memory[m_address] >> (7 - m_bits)) & 1;
    m_pullsDataLow = !one;
}

void BusEeprom::storePage(Clock::time_point now)
{
    const int length = static_cast<int>(m_page.size());
    if (length > kPageSize)
        recordViolation("a page write of " + std::to_string(length) + " bytes from address "
                        + std::to_string(m_pageAddress) + " wrapped round its page");
    const int pageStart = m_pageAddress - m_pageAddress % kPageSize;
    for (int i = 0; i < length; ++i)
        m_memory[pageStart + (m_pageAddress + i) % kPageSize] = m_page[i];
    m_pageWrites.push_back({m_pageAddress, length});
    m_writeCycleEnds = now + m_timing.writeCycle;
    m_page.clear();
}

void BusEeprom::checkAtLeast(Clock::time_point from, Clock::time_point to, std::chrono::nanoseconds minimum,
                             const char* what)
{
    const auto length = std::chrono::duration_cast<std::chrono::nanoseconds>(to - from);
    if (length < minimum)
        recordViolation(std::string(what) + " of " + std::to_string(length.count()) + " ns, below the "
                        + std::to_string(minimum.count()) + " ns the memory needs");
}

} // namespace pager
