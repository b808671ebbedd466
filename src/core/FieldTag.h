#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pager {

// The binding of a check box or list to a bit field, written in the control's
// tag as "&H<address>,<bit>,<width>,<kind>" (for example "&H24,6,2,cbo"). The
// start-up layout suffix may follow after a further comma.
struct FieldTag {
    int address = 0;
    int bit = 0;
    int width = 1;
    std::string kind; // "chk" or "cbo"; compared exactly, case included

    bool isCheckBox() const { return kind == "chk"; }
    bool isList() const { return kind == "cbo"; }
};

// Parses a tag. A tag with fewer than four comma-separated parts, or whose
// numbers do not read, is not bound and yields nothing.
std::optional<FieldTag> parseFieldTag(std::string_view tag);

} // namespace pager
