#include "link/lpt/LptBus.h"

#include "link/lpt/LptEepromProtocol.h"

namespace pager {

namespace {
constexpr int kProbeWaitMs = 50;
}

LptBus::LptBus(LptPins& pins, LptTiming& timing) : m_pins(pins), m_timing(timing) {}

void LptBus::start()
{
    for (Byte step : {kLinesReleased, kDataLow, kLinesLow}) {
        m_pins.writeLines(step);
        m_timing.bitDelay();
    }
}

void LptBus::stop()
{
    for (Byte step : {kLinesLow, kDataLow, kLinesReleased}) {
        m_pins.writeLines(step);
        m_timing.bitDelay();
    }
}

// Clock high for a bit delay, then low for one.
void LptBus::clockPulse()
{
    m_pins.sclHigh();
    m_timing.bitDelay();
    m_pins.sclLow();
    m_timing.bitDelay();
}

bool LptBus::sendByte(Byte value)
{
    for (int bit = 7; bit >= 0; --bit) {
        if ((value >> bit) & 1)
            m_pins.sdaHigh();
        else
            m_pins.sdaLow();
        m_timing.bitDelay();
        clockPulse();
    }

    m_pins.sdaHigh();
    m_timing.bitDelay();
    m_pins.sclHigh();
    m_timing.bitDelay();
    const bool acknowledged = m_pins.sdaIsLow();
    m_pins.sclLow();
    m_timing.bitDelay();
    return acknowledged;
}

Byte LptBus::receiveByte(bool noAck)
{
    m_pins.sdaHigh();
    unsigned value = 0;
    for (int i = 0; i < 8; ++i) {
        value <<= 1;
        m_pins.sclHigh();
        m_timing.bitDelay();
        if (!m_pins.sdaIsLow())
            value |= 1;
        m_pins.sclLow();
        m_timing.bitDelay();
    }

    if (noAck)
        m_pins.sdaHigh();
    else
        m_pins.sdaLow();
    m_timing.bitDelay();
    clockPulse();
    return static_cast<Byte>(value);
}

bool LptBus::sendWriteControlWithRetries(int address)
{
    int failures = 0;
    bool acknowledged = sendByte(writeControlByte(address));
    while (!acknowledged && failures < kControlByteFailures) {
        ++failures;
        start();
        acknowledged = sendByte(writeControlByte(address));
    }
    return failures < kControlByteFailures;
}

bool LptBus::beginRead(int address)
{
    start();
    if (!sendWriteControlWithRetries(address))
        return false;
    sendByte(wordAddress(address));
    start();
    sendByte(readControlByte(address));
    return true;
}

bool LptBus::probe()
{
    stop();
    m_timing.waitMs(kProbeWaitMs);
    stop();
    m_timing.waitMs(kProbeWaitMs);

    m_pins.sclLow();

    const Byte dataLow = m_pins.lines().dataLowBit;
    m_pins.writeDataRegister(static_cast<Byte>(m_pins.readDataRegister() | dataLow));
    m_timing.waitMs(kProbeWaitMs);
    m_pins.writeDataRegister(static_cast<Byte>(m_pins.readDataRegister() & ~dataLow));
    m_timing.waitMs(kProbeWaitMs);

    const bool lineLow = m_pins.sdaIsLowAt(m_pins.base() + 1);
    stop();
    return !lineLow;
}

} // namespace pager
