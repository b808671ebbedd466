/*
 * Small factories that the settings table combines into each Setting: fixed bit lists, constant
 * read-only tests, result builders and three `store` functions for text boxes, lists and check
 * boxes. Each store function returns a closure that reads the given text and then either refuses
 * it with a message naming the setting's key or writes it into the document's image and accepts
 * it.
 */
#include "operations/SettingParts.h"

#include "operations/SettingText.h"

namespace pager {

// The range is inclusive: wholeBytes(5, 7) gives three entries, 5, 6 and 7, each with mask 0xFF.
// When first is above last the list is empty.
std::vector<FieldBits> wholeBytes(int first, int last)
{
    std::vector<FieldBits> bits;
    for (int address = first; address <= last; ++address)
        bits.push_back({address, kWholeByte});
    return bits;
}

SettingBits fixedBits(std::vector<FieldBits> bits)
{
    return [bits = std::move(bits)](const ImageSettings&) { return bits; };
}

SettingTest never() { return [](const ImageSettings&) { return false; }; }
SettingTest always() { return [](const ImageSettings&) { return true; }; }

std::string onOff(bool on) { return on ? "on" : "off"; }


// A list entry as the window shows it, or "none" when the stored value is no entry's.
std::string entryText(const std::vector<std::string>& entries, int index)
{
    // A negative index, or one past the end of the list, shows "none" rather than reading outside
    // the vector.
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return "none";
    return entries[static_cast<std::size_t>(index)];
}

// Bare settings carry no spacing, so 0.0f is passed; the document overload passes its own channel
// spacing instead.
PllReading readingOf(const ImageSettings& s) { return decodePll(s.image, s.band, s.pllMultiplier, 0.0f); }
PllReading readingOf(const ImageDocument& s)
{
    return decodePll(s.image, s.band, s.pllMultiplier, s.channelSpacingKHz);
}
ImageSettings settingsOf(const ImageDocument& s) { return {s.image, s.band, s.pllMultiplier}; }

SettingResult accepted(std::string note) { return {true, {}, std::move(note)}; }
SettingResult refused(std::string message) { return {false, std::move(message), {}}; }

SettingResult fromEdit(const EditResult& edit, const std::string& key)
{
    if (edit.isRefused())
        return refused(edit.warning);
    // An edit that is neither refused nor stored gets this generic message built from the
    // setting's key.
    if (!edit.isStored())
        return refused(key + " needs a value");
    return accepted(edit.note);
}

SettingResult notAnEntry(const std::string& key, std::string_view value, const std::vector<std::string>& entries)
{
    std::string list;
    for (const std::string& entry : entries)
        list += (list.empty() ? "\"" : ", \"") + entry + "\"";
    return refused(key + " has no entry \"" + std::string(value) + "\": choose one of " + list);
}

// A text box: the text goes through the box's own key-release step.
SettingStore storeThroughEditor(std::string key, std::function<EditResult(EepromImage&, std::string_view)> enter)
{
    return [key = std::move(key), enter = std::move(enter)](ImageDocument& state, std::string_view value, UserPrompts&) {
        // The text is trimmed before the editor sees it, so " 123 " is entered as "123".
        return fromEdit(enter(state.image, trimSpaces(value)), key);
    };
}

// A list: one of its entries by text.
SettingStore storeEntry(std::string key, std::function<std::vector<std::string>(const ImageSettings&)> entries,
                std::function<void(EepromImage&, int)> choose)
{
    return [key = std::move(key), entries = std::move(entries), choose = std::move(choose)](
               ImageDocument& state, std::string_view value, UserPrompts&) {
        // The entries are asked for at call time with the document's current image, band and
        // multiplier, so a list may follow them.
        const std::vector<std::string> texts = entries(settingsOf(state));
        const int entry = entryIndexOf(texts, value);
        if (entry < 0)
            return notAnEntry(key, value, texts);
        choose(state.image, entry);
        return accepted();
    };
}

// A check box: "on" or "off".
SettingStore storeSwitch(std::string key, std::function<void(EepromImage&, int)> choose)
{
    return [key = std::move(key), choose = std::move(choose)](ImageDocument& state, std::string_view value,
                                                              UserPrompts&) {
        const auto on = readSwitch(value);
        if (!on)
            return refused(key + " is \"on\" or \"off\", not \"" + std::string(value) + "\"");
        choose(state.image, *on ? 1 : 0);
        return accepted();
    };
}

} // namespace pager
