#pragma once

#include "core/AppState.h"
#include "core/UserPrompts.h"

#include <optional>
#include <string>
#include <string_view>

namespace pager {

// "capcode1=1234": a field of the image, by its key in the field report, and
// the value to give it.
struct Assignment {
    std::string key;
    std::string value;
};

// Splits "key=value" at its first "="; nothing when there is none or the key is empty.
std::optional<Assignment> parseAssignment(std::string_view text);

struct AssignmentResult {
    bool accepted = false;
    std::string message; // refused: why (the window's own warning where its editor has one)
    std::string note;    // accepted: a note the window shows first (music length 255)
};

// Gives one field of the state's image (or its band) a value as if the user
// had typed or chosen it in that field's editor, with the same checks and
// messages: "frequency=15300000" goes through the frequency box's check for
// the band and spacing, "capcode1=1234" through the capcode box's, a list
// takes one of its entries by text ("baud-rate=1200 bps", case and spaces
// around aside), a check box "on" or "off" (also 1/0, yes/no, true/false),
// "band=" a band's text ("137-175MHz") and sets the band's default frequency
// as the band list does. Ticking a "Tone Of Fun. Bit" asks the window's
// question through `user`; Cancel refuses it. A refused value changes nothing.
AssignmentResult assignField(AppState& state, const Assignment& assignment, UserPrompts& user);

} // namespace pager
