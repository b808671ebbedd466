/*
 * Builds the typed JSON values that pagerctl's --json output uses: setting values, the settings of
 * a report, field differences and the port check. It also prints a whole document as indented
 * text. typedValue picks a JSON type from the setting's ValueType and falls back to the plain text
 * when the value does not read as that type. settingJson and differencesJson use typedValue for
 * every value they show. portCheckJson lists each port and names the first one whose board
 * answered.
 */
#include "pagerctl/JsonOutput.h"

#include "codecs/NumberText.h"

#include <QFile>
#include <QJsonDocument>

#include <cmath>

namespace pager::ctl {

namespace {

// Decodes keys, captions and messages as UTF-8. Text taken from the image goes through imageText
// instead.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

const char* stateName(PortState state)
{
    // These are the state names in the "state" field of each port.
    switch (state) {
    case PortState::BoardAnswers: return "board";
    case PortState::NoBoard: return "no-board";
    case PortState::NoPermission: return "no-permission";
    case PortState::Busy: return "busy";
    case PortState::Vanished: return "vanished";
    case PortState::CannotOpen: return "cannot-open";
    }
    // Reached only for a value outside the listed enumerators.
    return "cannot-open";
}

QJsonValue optionalNumber(const std::optional<int>& value)
{
    // Gives null when the system reports no vendor or product ID for the port.
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonValue typedValue(ValueType type, const std::string& text)
{
    switch (type) {
    case ValueType::Number:
        // A number that is not finite falls through to the string form, because JSON has no number
        // for NaN or infinity.
        if (const auto number = readNumber(text); number && std::isfinite(*number))
            return *number;
        break;
    case ValueType::Switch:
        // Only the exact lowercase words become booleans. Any other text, such as "On" or an empty
        // value, stays a string.
        if (text == "on" || text == "off")
            return text == "on";
        break;
    case ValueType::Text:
        // Image text is decoded one byte per character, so a byte above 0x7F becomes a character
        // rather than an invalid UTF-8 sequence.
        return imageText(text);
    case ValueType::Code:
    // Code, Choice and Band values stay as their text. The band's number is added separately, as
    // bandIndex, by settingJson.
    case ValueType::Choice:
    case ValueType::Band:
        break;
    }
    return qs(text);
}

QString imageText(const std::string& text)
{
    // Latin-1 maps each byte to one character, so the text can be turned back into the same bytes.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Decodes the name with Qt's file-name encoding, so a path shows as the system spells it.
QString fileNameText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

QJsonObject settingJson(const ReportField& field, const ImageSettings& settings)
{
    // A field with no setting is treated as text: its value becomes a Latin-1 string with no
    // typing.
    const ValueType type = field.setting ? field.setting->type : ValueType::Text;
    // The caption is written twice, under "caption" and under "name".
    QJsonObject object{
        {"key", qs(field.key)},
        {"caption", qs(field.caption)},
        {"name", qs(field.caption)},
        {"page", qs(pageName(field.page))},
        {"value", typedValue(type, field.value)},
        {"text", imageText(field.value)},
        {"readOnly", field.readOnly},
    };
    // Only the band field gets bandIndex, and it comes from settings.band rather than from the
    // field's text.
    if (type == ValueType::Band)
        object.insert("bandIndex", settings.band);
    return object;
}

QJsonArray differencesJson(const std::vector<FieldDifference>& differences)
{
    QJsonArray list;
    for (const FieldDifference& difference : differences) {
        QJsonObject object{
            {"name", qs(difference.name)},
            {"page", difference.page == Page::None ? QJsonValue(QJsonValue::Null) : qs(pageName(difference.page))},
        };
        // An address means a byte that no editor shows. Its two sides must be hexadecimal text,
        // e.g. "1f" becomes 31; std::stoi throws if the text is not a number.
        if (difference.address) {
            // A byte no editor shows: both bytes as numbers.
            object.insert("address", *difference.address);
            object.insert("first", std::stoi(difference.first, nullptr, 16));
            object.insert("second", std::stoi(difference.second, nullptr, 16));
        } else {
            const ValueType type = difference.setting ? difference.setting->type : ValueType::Text;
            object.insert("key", qs(difference.key));
            object.insert("caption", qs(difference.caption));
            object.insert("first", typedValue(type, difference.first));
            object.insert("second", typedValue(type, difference.second));
        }
        // Raw bytes are added only when firstBytes holds something, and secondBytes is added
        // alongside it.
        if (!difference.firstBytes.empty()) {
            object.insert("firstBytes", qs(difference.firstBytes));
            object.insert("secondBytes", qs(difference.secondBytes));
        }
        list.append(object);
    }
    return list;
}

QJsonObject portCheckJson(const PortCheckReport& report)
{
    QJsonArray ports;
    QJsonValue board = QJsonValue::Null;
    for (const PortFinding& finding : report.ports) {
        QJsonArray holders;
        for (const PortHolder& holder : finding.holders)
            holders.append(QJsonObject{{"pid", holder.pid}, {"command", qs(holder.command)}});
        ports.append(QJsonObject{
            {"path", fileNameText(finding.path)},
            {"description", qs(finding.identity.description)},
            {"manufacturer", qs(finding.identity.manufacturer)},
            {"vendorId", optionalNumber(finding.identity.vendorId)},
            {"productId", optionalNumber(finding.identity.productId)},
            {"state", stateName(finding.state)},
            {"holders", holders},
        });
        // Only the first port whose board answers is kept as "board". Later answering ports leave
        // it unchanged, and it stays null when no board answered.
        if (board.isNull() && finding.state == PortState::BoardAnswers)
            board = fileNameText(finding.path);
    }
    return QJsonObject{
        {"portsVariable", report.portsVariable ? QJsonValue(qs(*report.portsVariable)) : QJsonValue(QJsonValue::Null)},
        {"ports", ports},
        {"board", board},
    };
}

std::string jsonText(const QJsonObject& document)
{
    return QJsonDocument(document).toJson(QJsonDocument::Indented).toStdString();
}

} // namespace pager::ctl
