#include "pagerctl/HistoryOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pager::ctl {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

} // namespace

std::string historyJson(const std::vector<HistoryRecord>& records)
{
    QJsonArray array;
    for (const HistoryRecord& record : records) {
        QJsonArray capcodes;
        for (const std::uint32_t capcode : record.capcodes)
            capcodes.append(static_cast<qint64>(capcode));
        QJsonArray images;
        for (const HistoryImage kind : record.imageKinds)
            images.append(text(historyName(kind)));
        array.append(QJsonObject{
            {"id", static_cast<qint64>(record.id)},
            {"time", text(record.time)},
            {"program", text(historyName(record.program))},
            {"command", text(historyName(record.command))},
            {"outcome", text(historyName(record.outcome))},
            {"message", text(record.message)},
            {"port", text(record.port)},
            {"serial", text(record.serial)},
            {"model", text(record.model)},
            {"capcodes", capcodes},
            {"frequency", text(record.frequency)},
            {"images", images},
            {"list", record.listRow ? QJsonValue(text(record.listName)) : QJsonValue()},
            {"listHash", record.listRow ? QJsonValue(text(record.listHash)) : QJsonValue()},
            {"row", record.listRow ? QJsonValue(*record.listRow) : QJsonValue()},
        });
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
}

} // namespace pager::ctl
