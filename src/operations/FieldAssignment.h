#pragma once

#include "core/ImageDocument.h"
#include "core/UserPrompts.h"

#include <optional>
#include <string>
#include <string_view>

namespace pager {

// "capcode1=1234": a setting of the image, by its key in the settings table,
// and the value to give it.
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
    // Accepted, but the setting now shows another value than the one given
    // ("phrase71 is stored as \"HELL0\", not \"HELLO\""); empty otherwise.
    std::string storedAs;
};

// Gives one setting of the state's image (or its band) a value as if the user
// had typed or chosen it in that setting's editor, with the same checks and
// messages (see Setting::store): "frequency=15300000" goes through the
// frequency box's check for the band and spacing, "capcode1=1234" through the
// capcode box's, a list takes one of its entries by text ("baud-rate=1200
// bps", case and spaces around aside), a check box "on" or "off" (also 1/0,
// yes/no, true/false), "band=" a band's text ("137-175MHz") and sets the
// band's default frequency as the band list does. Ticking a "Tone Of Fun. Bit"
// asks the window's question through `user`; Cancel refuses it.
// The value the setting already shows changes nothing (band=<its band> keeps
// the frequency). A refused value changes nothing.
AssignmentResult assignField(ImageDocument& state, const Assignment& assignment, UserPrompts& user);

} // namespace pager
