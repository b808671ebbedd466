#include "app/JournalPath.h"

#include "app/ProgramName.h"

#include <cstdlib>

namespace pager {

std::string journalPathFor(const char* xdgDataHome, const char* home)
{
    std::string dataHome;
    if (xdgDataHome && xdgDataHome[0] == '/')
        dataHome = xdgDataHome;
    else if (home && home[0] != '\0')
        dataHome = std::string(home) + "/.local/share";
    else
        return {};
    return dataHome + "/" + kProgramName + "/journal.sqlite";
}

std::string defaultJournalPath() { return journalPathFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

} // namespace pager
