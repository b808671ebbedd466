#pragma once

#include "operations/ImageReport.h"

#include <optional>
#include <string>

namespace pager::ctl {

// A table file as the window's Open takes it, or why it could not be.
struct OpenedTable {
    std::optional<ImageSettings> settings;
    std::string error; // set exactly when there are no settings
};

// Reads the table file at `path` as the window's Open does: a file that does
// not name the TQM07 model is refused with the window's message; the band
// entry the file holds (0 to 5), then the multiplier it holds, then the band
// recognised from the image.
OpenedTable openTable(const std::string& path);

// Saves the settings as a table file, atomically; the reason when it could not be saved.
std::optional<std::string> saveTable(const std::string& path, const ImageSettings& settings);


} // namespace pager::ctl
