#pragma once

#include <string>

namespace pager {

// What became of one edit typed into an editor box (checked after every key).
struct EditResult {
    enum class Outcome {
        Unchanged, // nothing to do (for example an empty box)
        Stored,    // the value went into the image
        Refused,   // the image is unchanged; `warning` says why
    };

    Outcome outcome = Outcome::Unchanged;
    std::string warning; // Refused: shown in a warning box (exclamation, OK)
    std::string note;    // Stored: shown first in a plain box with OK, if not empty

    static EditResult unchanged() { return {}; }
    static EditResult stored(std::string noteText = {}) { return {Outcome::Stored, {}, std::move(noteText)}; }
    static EditResult refused(std::string warningText) { return {Outcome::Refused, std::move(warningText), {}}; }

    bool isRefused() const { return outcome == Outcome::Refused; }
    bool isStored() const { return outcome == Outcome::Stored; }
};

} // namespace pager
