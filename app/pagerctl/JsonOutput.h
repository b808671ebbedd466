#pragma once

#include "link/usb/PortCheck.h"
#include "operations/ImageReport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <string>
#include <vector>

namespace pager::ctl {

// pagerctl's output for programs (--json): one JSON document per command, its
// values typed: a number as a number, "on" and "off" as true and false, the
// band by its name with its index beside it, anything else as a string.

// A setting's value, typed by the setting's kind; a value that does not read
// as its kind ("none", "code 99", an empty box) stays a string.
QJsonValue typedValue(ValueType type, const std::string& text);

// Text kept as the image's single-byte characters (phrases, serial numbers).
QString imageText(const std::string& text);

// A file name as the system gives it, for a JSON string.
QString fileNameText(const std::string& path);

// One setting of the report: key, caption, page, value (typed), text (the
// value as `pagerctl set` takes it back), readOnly; the band also its index.
QJsonObject settingJson(const ReportField& field, const ImageSettings& settings);

// The differences between two sides named `first` and `second`: per
// difference its key and caption (or the address of a byte no editor shows),
// the window's name for it, its page and both values.
QJsonArray differencesJson(const std::vector<FieldDifference>& differences);

// The port check: per port its path, what the system says of it and what was found.
QJsonObject portCheckJson(const PortCheckReport& report);

// The document as indented JSON text ending in a newline.
std::string jsonText(const QJsonObject& document);

} // namespace pager::ctl
