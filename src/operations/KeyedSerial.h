#pragma once

#include "core/EepromImage.h"

#include <optional>
#include <string>
#include <string_view>

namespace pager {

// A serial number keyed in on the main window, usually by a barcode scanner:
// 11 or 12 characters and Enter within one period of the clearing timer.
// Characters other than Enter pile up in the buffer (and still go to the
// focused control); the buffer is emptied only by the timer.
class KeyedSerial {
public:
    static constexpr std::size_t kLength = 12;

    // A typed character other than Enter.
    void append(std::string_view character) { m_buffer += character; }

    // Enter: 11 characters get a space appended; with exactly 12 the serial
    // number is returned and the Enter is the program's. Anything else gives
    // nothing, and the Enter goes on to the focused control.
    std::optional<std::string> enter();

    // Timer2, every 1000 ms.
    void clear() { m_buffer.clear(); }

    const std::string& buffer() const { return m_buffer; }

private:
    std::string m_buffer;
};

// A serial number given whole rather than key by key (a production list's
// cell, `pagerctl write --serial`): 11 or 12 printable ASCII characters, the
// 11 getting the trailing space as at the keyboard. Nothing for other text.
std::optional<std::string> keyedSerialNumber(std::string_view text);

// Puts a keyed-in serial number (12 characters) into the serial-number area,
// cells 120 to 131. Its check bytes are written with the image (the write's
// own serial-number handling), not here.
void putKeyedSerial(EepromImage& image, const std::string& serial);

// A serial number as messages and reports show it: without the trailing
// spaces (the one an 11-character serial number gets, and the padding of an
// area read from a pager).
std::string shownSerial(std::string_view serial);

} // namespace pager
