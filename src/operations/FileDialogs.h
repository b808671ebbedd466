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
};

} // namespace pager
