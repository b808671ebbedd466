#include "files/FileExists.h"

#include <filesystem>
#include <system_error>

namespace pager {

bool fileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error) && !error;
}

} // namespace pager
