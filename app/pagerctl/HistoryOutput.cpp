/*
 * Turns pager history records and production-list progress into indented JSON arrays for
 * pagerctl's --json output. Each function builds one object per entry, converting text fields from
 * UTF-8 through the local helper, and writes JSON null for any value that is absent. The array is
 * serialised with QJsonDocument at the end.
 */
#include "pagerctl/HistoryOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pager::ctl {

namespace {

// The length is passed explicitly, so the view need not end in a null character and may hold
// embedded ones.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

} // namespace

std::string historyJson(const std::vector<HistoryRecord>& records)
{
    QJsonArray array;
    for (const HistoryRecord& record : records) {
        QJsonArray capcodes;
        // Each capcode goes in as qint64 rather than int, so a 32-bit value above 2147483647 stays
        // positive in the JSON.
        for (const std::uint32_t capcode : record.capcodes)
            capcodes.append(static_cast<qint64>(capcode));
        QJsonArray images;
        for (const HistoryImage kind : record.imageKinds)
            images.append(text(historyName(kind)));
        // list, listHash and row all depend on record.listRow. A record outside a production list
        // therefore has all three null together, never just one of them.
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
    // Indented output, the same layout that jsonText gives the other documents.
    return QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
}

std::string listProgressJson(const std::vector<ListRowState>& rows)
{
    // Turns an absent capcode of the row into null, and a present one into a number widened to
    // qint64.
    auto number = [](const std::optional<std::uint32_t>& value) {
        return value ? QJsonValue(static_cast<qint64>(*value)) : QJsonValue();
    };
    QJsonArray array;
    for (const ListRowState& state : rows) {
        // Every state must point at a row, because it is dereferenced without a check.
        const ListRow& row = *state.row;
        const std::optional<HistoryRecord>& last = state.last;
        // time, outcome, serialWritten and port come from the row's last record. A row that was
        // never attempted has none, so those four are null while state and attempts are still
        // filled in.
        array.append(QJsonObject{
            {"row", row.number},
            {"capcode1", number(row.capcode1)},
            {"capcode2", number(row.capcode2)},
            {"serial", row.serial ? QJsonValue(text(*row.serial)) : QJsonValue()},
            {"state", text(listRowStateName(state))},
            {"attempts", state.attempts},
            {"time", last ? QJsonValue(text(last->time)) : QJsonValue()},
            {"outcome", last ? QJsonValue(text(historyName(last->outcome))) : QJsonValue()},
            {"serialWritten", last ? QJsonValue(text(last->serial)) : QJsonValue()},
            {"port", last ? QJsonValue(text(last->port)) : QJsonValue()},
        });
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
}

} // namespace pager::ctl
