#include "pagerctl/ReportOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pager::ctl {

std::string reportText(const std::vector<ReportField>& report)
{
    std::string text;
    for (const ReportField& field : report) {
        const std::string value = field.isText ? "\"" + field.value + "\"" : field.value;
        text += "[" + std::string(pageName(field.page)) + "] " + field.name + " (" + field.key + "): " + value
                + "\n";
    }
    return text;
}

std::string reportJson(const std::string& file, const ImageSettings& settings,
                       const std::vector<ReportField>& report)
{
    QJsonArray fields;
    for (const ReportField& field : report) {
        fields.append(QJsonObject{
            {"key", QString::fromStdString(field.key)},
            {"name", QString::fromStdString(field.name)},
            {"page", QString::fromUtf8(pageName(field.page).data(), static_cast<qsizetype>(pageName(field.page).size()))},
            // Phrases and serial numbers are single-byte characters.
            {"value", QString::fromLatin1(field.value.data(), static_cast<qsizetype>(field.value.size()))},
        });
    }
    std::string image;
    for (const Byte byte : settings.image.bytes())
        image += hexByte(byte);
    const QJsonObject document{
        {"file", QString::fromStdString(file)},
        {"band", settings.band},
        {"pllMultiplier", settings.pllMultiplier},
        {"fields", fields},
        {"image", QString::fromStdString(image)},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Indented).toStdString();
}

} // namespace pager::ctl
