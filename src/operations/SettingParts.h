#pragma once

#include "codecs/EditResult.h"
#include "codecs/Frequency.h"
#include "codecs/NumberText.h"
#include "operations/SettingsTable.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pager {

// The pieces the entries of the settings table are made of (see SettingsTable.h).

using SettingBits = std::function<std::vector<FieldBits>(const ImageSettings&)>;
using SettingTest = std::function<bool(const ImageSettings&)>;
using SettingStore = std::function<SettingResult(ImageDocument&, std::string_view, UserPrompts&)>;

inline constexpr Byte kWholeByte = 0xFF;

// Every bit of the bytes first..last.
std::vector<FieldBits> wholeBytes(int first, int last);
// The same bits in every image.
SettingBits fixedBits(std::vector<FieldBits> bits);
SettingTest never();
SettingTest always();

std::string onOff(bool on);

// Texts declared elsewhere without the spaces around them (" 512 bps" is "512 bps").
template <typename Texts>
std::vector<std::string> trimmedTexts(const Texts& texts)
{
    std::vector<std::string> entries;
    for (const std::string_view text : texts)
        entries.emplace_back(trimSpaces(text));
    return entries;
}

// A list entry as the window shows it, or "none" when the stored value is no entry's.
std::string entryText(const std::vector<std::string>& entries, int index);

// What the frequency editor shows for the image (the current spacing of the state, where it has one).
PllReading readingOf(const ImageSettings& s);
PllReading readingOf(const ImageDocument& s);
ImageSettings settingsOf(const ImageDocument& s);

SettingResult accepted(std::string note = {});
SettingResult refused(std::string message);
// An editor's result as a setting's: an empty box is refused ("capcode1 needs a value").
SettingResult fromEdit(const EditResult& edit, const std::string& key);
SettingResult notAnEntry(const std::string& key, std::string_view value, const std::vector<std::string>& entries);

// A text box: the text goes through the box's own key-release step.
SettingStore storeThroughEditor(std::string key, std::function<EditResult(EepromImage&, std::string_view)> enter);
// A list: one of its entries by text.
SettingStore storeEntry(std::string key, std::function<std::vector<std::string>(const ImageSettings&)> entries,
                        std::function<void(EepromImage&, int)> choose);
// A check box: "on" or "off".
SettingStore storeSwitch(std::string key, std::function<void(EepromImage&, int)> choose);

// The settings of the band and the frequency (FrequencySettings.cpp):
// "Range Of Frequency", MUTL, "Frequency Of Pager" and "Channel".
Setting bandSetting();
Setting multiplierSetting();
Setting frequencySetting();
Setting spacingSetting();

} // namespace pager
