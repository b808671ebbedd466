#include "operations/KeyedSerial.h"

namespace pager {

std::optional<std::string> KeyedSerial::enter()
{
    if (m_buffer.size() == kLength - 1)
        m_buffer += ' ';
    if (m_buffer.size() != kLength)
        return std::nullopt;
    return m_buffer;
}

} // namespace pager
