#pragma once

#include "operations/ImageReport.h"

#include <string>
#include <vector>

namespace pager::ctl {

// The field report as lines: "[Code and Features] Frequency Of Pager (frequency): 15300000".
std::string reportText(const std::vector<ReportField>& report);

// The field report as a JSON document: the file, the band entry, the
// multiplier, every field (key, name, page, value) and the image in hexadecimal.
std::string reportJson(const std::string& file, const ImageSettings& settings,
                       const std::vector<ReportField>& report);


} // namespace pager::ctl
