/*
 * Reads free text given for a setting: it is lower-cased and trimmed, then matched against list
 * entries or on/off words, and window captions are turned into script keys.
 */
#include "operations/SettingText.h"

#include "codecs/NumberText.h"

#include <cctype>

namespace pager {

std::string lowerTrimmed(std::string_view text)
{
    std::string result(trimSpaces(text));
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

int entryIndexOf(const std::vector<std::string>& entries, std::string_view value)
{
    const std::string wanted = lowerTrimmed(value);
    // Both sides are normalised, so "  ON " matches an entry "On". With duplicate entries, the
    // first position wins.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (lowerTrimmed(entries[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

std::optional<bool> readSwitch(std::string_view value)
{
    const std::string word = lowerTrimmed(value);
    if (word == "on" || word == "1" || word == "yes" || word == "true")
        return true;
    if (word == "off" || word == "0" || word == "no" || word == "false")
        return false;
    return std::nullopt;
}

std::string keyOfName(std::string_view name)
{
    std::string key;
    for (const char c : name) {
        // Each run of other characters becomes one dash, and a leading run becomes none because
        // key is still empty: " #1 " gives "1" once the trailing dash is trimmed.
        if (std::isalnum(static_cast<unsigned char>(c)))
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!key.empty() && key.back() != '-')
            key += '-';
    }
    while (!key.empty() && key.back() == '-')
        key.pop_back();
    return key;
}

} // namespace pager
