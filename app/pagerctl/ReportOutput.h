#pragma once

#include "operations/ImageReport.h"

#include <string>
#include <vector>

namespace pager::ctl {

// The field report as lines, each setting under its caption in the window:
// "[Code and Features] 1st Decimal Address (capcode1): 1234567".
std::string reportText(const std::vector<ReportField>& report);

// The field report as a JSON document: the file, the band entry, the
// multiplier, every setting (see settingJson) and the image in hexadecimal.
std::string reportJson(const std::string& file, const ImageSettings& settings,
                       const std::vector<ReportField>& report);

} // namespace pager::ctl
