#include "pagerctl/ReportOutput.h"

#include "pagerctl/JsonOutput.h"

namespace pager::ctl {

std::string reportText(const std::vector<ReportField>& report)
{
    std::string text;
    for (const ReportField& field : report) {
        const std::string value = field.isText ? "\"" + field.value + "\"" : field.value;
        text += "[" + std::string(pageName(field.page)) + "] " + field.caption + " (" + field.key + "): " + value
                + (field.readOnly ? " (read-only)" : "") + "\n";
    }
    return text;
}

std::string reportJson(const std::string& file, const ImageSettings& settings,
                       const std::vector<ReportField>& report)
{
    QJsonArray fields;
    for (const ReportField& field : report)
        fields.append(settingJson(field, settings));
    std::string image;
    for (const Byte byte : settings.image.bytes())
        image += hexByte(byte);
    const QJsonObject document{
        {"file", fileNameText(file)},
        {"band", settings.band},
        {"pllMultiplier", settings.pllMultiplier},
        {"fields", fields},
        {"image", QString::fromStdString(image)},
    };
    return jsonText(document);
}

} // namespace pager::ctl
