#include "operations/FieldAssignment.h"

#include "codecs/NumberText.h"
#include "operations/BandSettings.h"
#include "operations/SettingText.h"
#include "operations/SettingsTable.h"

#include <cctype>

namespace pager {

namespace {

// The spaces a phrase box fills its end with are no part of its text.
std::string_view withoutTrailingSpaces(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// A code without its leading zeros, in upper case: "0042" and "42", "0a" and "A" are one code.
std::string codeForm(std::string_view text)
{
    std::string code(trimSpaces(text));
    for (char& c : code)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::size_t first = code.find_first_not_of('0');
    return first == std::string::npos ? "0" : code.substr(first);
}

// True when `given` names the value a setting that shows `shown` has.
bool sameValue(const Setting& setting, std::string_view given, const std::string& shown)
{
    switch (setting.type) {
    case ValueType::Text:
        return withoutTrailingSpaces(given) == shown;
    case ValueType::Code:
    case ValueType::Number:
        return trimSpaces(given) == shown;
    case ValueType::Switch: {
        const auto on = readSwitch(given);
        return on && *on == (shown == "on");
    }
    case ValueType::Choice:
    case ValueType::Band:
        return lowerTrimmed(given) == lowerTrimmed(shown);
    }
    return false;
}

// True when a stored value shows as what was given, only written another way
// ("1234" as "0001234", "a" as "0A", "spanish" as "Spanish").
bool storedAsGiven(const Setting& setting, std::string_view given, const std::string& shown)
{
    switch (setting.type) {
    case ValueType::Text:
        return withoutTrailingSpaces(given) == shown;
    case ValueType::Code:
        return codeForm(given) == codeForm(shown);
    case ValueType::Number: {
        const auto a = readNumber(given);
        const auto b = readNumber(shown);
        return a && b && *a == *b;
    }
    case ValueType::Switch:
    case ValueType::Choice:
    case ValueType::Band:
        return true; // an entry or a switch is stored as named
    }
    return true;
}

} // namespace

std::optional<Assignment> parseAssignment(std::string_view text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    return Assignment{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

AssignmentResult assignField(ImageDocument& state, const Assignment& assignment, UserPrompts& user)
{
    const Setting* setting = findSetting(assignment.key);
    if (!setting)
        return {false, "no field is called \"" + assignment.key + "\"", {}, {}};
    const std::string before = setting->show({state.image, state.band, state.pllMultiplier});
    if (sameValue(*setting, assignment.value, before))
        return {true, {}, {}, {}};

    // A refused value leaves everything as it was, also what an editor had
    // already changed before it refused (a spacing list sets its spacing first).
    const EepromImage image = state.image;
    const int band = state.band;
    const std::uint8_t multiplier = state.pllMultiplier;
    const float spacing = state.channelSpacingKHz;
    // The editors show the image before each value: the spacing follows its words.
    followImageSpacing(state);
    const SettingResult result = setting->store(state, assignment.value, user);
    if (!result.accepted) {
        state.image = image;
        state.band = band;
        state.pllMultiplier = multiplier;
        state.channelSpacingKHz = spacing;
        return {false, result.message, {}, {}};
    }
    const std::string after = setting->show({state.image, state.band, state.pllMultiplier});
    std::string storedAs;
    if (!storedAsGiven(*setting, assignment.value, after))
        storedAs = assignment.key + " is stored as \"" + after + "\", not \"" + assignment.value + "\"";
    return {true, {}, result.note, storedAs};
}

} // namespace pager
