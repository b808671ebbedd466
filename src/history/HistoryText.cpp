#include "history/HistoryText.h"

namespace pager {

std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

namespace {

// A message on one line: its line breaks become " / ".
std::string oneLine(const std::string& text)
{
    std::string line;
    for (const char c : text) {
        if (c == '\r')
            continue;
        line += c == '\n' ? std::string(" / ") : std::string(1, c);
    }
    return line;
}

} // namespace

std::string historyImagesText(const std::vector<HistoryImage>& kinds, const std::string& separator)
{
    std::string text;
    for (const HistoryImage kind : kinds)
        text += (text.empty() ? "" : separator) + std::string(historyName(kind));
    return text;
}

std::string historyCsv(const std::vector<HistoryRecord>& records)
{
    std::string csv = "id,time,program,command,outcome,message,port,serial,model,capcode1,capcode2,capcode3,"
                      "capcode4,frequency,images,list,row\r\n";
    for (const HistoryRecord& record : records) {
        csv += std::to_string(record.id) + "," + csvField(record.time) + "," + std::string(historyName(record.program))
            + "," + std::string(historyName(record.command)) + "," + std::string(historyName(record.outcome)) + ","
            + csvField(record.message) + "," + csvField(record.port) + "," + csvField(record.serial) + ","
            + csvField(record.model);
        for (const std::uint32_t capcode : record.capcodes)
            csv += "," + std::to_string(capcode);
        csv += "," + csvField(record.frequency) + "," + historyImagesText(record.imageKinds, " ") + ","
            + csvField(record.listName) + "," + (record.listRow ? std::to_string(*record.listRow) : std::string())
            + "\r\n";
    }
    return csv;
}

std::string historyLine(const HistoryRecord& record)
{
    std::string line = std::to_string(record.id) + "  " + record.time + "  " + std::string(historyName(record.program))
        + " " + std::string(historyName(record.command)) + " " + std::string(historyName(record.outcome));
    if (!record.serial.empty())
        line += "  serial " + record.serial;
    line += "  capcodes";
    for (const std::uint32_t capcode : record.capcodes)
        line += " " + std::to_string(capcode);
    if (!record.frequency.empty())
        line += "  frequency " + record.frequency;
    if (!record.imageKinds.empty())
        line += "  images " + historyImagesText(record.imageKinds);
    if (record.listRow)
        line += "  list " + record.listName + " row " + std::to_string(*record.listRow);
    if (!record.message.empty())
        line += "  \"" + oneLine(record.message) + "\"";
    return line;
}

} // namespace pager
