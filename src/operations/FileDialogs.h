#pragma once

#include <optional>
#include <string>

namespace pager {

// The file dialogs of the table-file commands: they start in `folder`, offer
// "Table files (*.tbl)" and give the chosen path, or nothing on Cancel. They
// do not check whether the file exists; the commands do.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<std::string> chooseFileToOpen(const std::string& folder) = 0;
    virtual std::optional<std::string> chooseFileToSave(const std::string& folder) = 0;
    // A production list to write a series from, or to report on: on screen
    // the dialog offers "Production lists (*.csv)".
    virtual std::optional<std::string> chooseListToOpen(const std::string& folder)
    {
        return chooseFileToOpen(folder);
    }
};

} // namespace pager
