#include "ui/HistoryTableModel.h"

#include "history/HistoryText.h"

#include <QBrush>
#include <QColor>

namespace pager {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

QColor outcomeColour(HistoryOutcome outcome)
{
    switch (outcome) {
    case HistoryOutcome::Ok: return QColor(0xC8, 0xF0, 0xC8);
    case HistoryOutcome::Failed: return QColor(0xF5, 0xB8, 0xB8);
    case HistoryOutcome::Cancelled: break;
    }
    return QColor(0xF0, 0xE0, 0xA0);
}

} // namespace

HistoryTableModel::HistoryTableModel(const HistoryStore& store, QObject* parent)
    : QAbstractTableModel(parent), m_store(store)
{
    m_records = nextPage();
}

void HistoryTableModel::setFilter(HistoryFilter filter)
{
    beginResetModel();
    m_filter = std::move(filter);
    m_filter.olderThan.reset();
    m_filter.limit.reset();
    m_records.clear();
    m_complete = false;
    m_error.clear();
    m_records = nextPage();
    endResetModel();
}

std::vector<HistoryRecord> HistoryTableModel::nextPage()
{
    HistoryFilter page = m_filter;
    page.limit = kPageSize;
    if (!m_records.empty())
        page.olderThan = m_records.back().id;
    try {
        std::vector<HistoryRecord> records = m_store.list(page);
        m_complete = records.size() < static_cast<std::size_t>(kPageSize);
        return records;
    } catch (const HistoryError& error) {
        m_error = error.what();
        m_complete = true;
        return {};
    }
}

int HistoryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_records.size());
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const HistoryRecord& r = record(index.row());
    if (role == Qt::BackgroundRole && index.column() == Outcome)
        return QBrush(outcomeColour(r.outcome));
    if (role == Qt::UserRole)
        return static_cast<qlonglong>(r.id);
    if (role != Qt::DisplayRole)
        return {};
    switch (static_cast<Column>(index.column())) {
    case Id: return static_cast<qlonglong>(r.id);
    case Time: return text(r.time);
    case Program: return text(historyName(r.program));
    case Command: return text(historyName(r.command));
    case Outcome: return text(historyName(r.outcome));
    case Serial: return text(r.serial);
    case Model: return text(r.model);
    case Capcodes: {
        QStringList capcodes;
        for (const std::uint32_t capcode : r.capcodes)
            capcodes << QString::number(capcode);
        return capcodes.join(' ');
    }
    case Frequency: return text(r.frequency);
    case Port: return text(r.port);
    case Images: return text(historyImagesText(r.imageKinds, " "));
    case Message: return text(r.message).replace('\n', " / ");
    case ColumnCount: break;
    }
    return {};
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const kHeaders[ColumnCount] = {"Id",     "Time (UTC)", "Program",   "Command",
                                                      "Outcome", "Serial number", "Model", "Capcodes 1-4",
                                                      "Frequency", "Port", "Images", "Message"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(kHeaders[section]);
}

bool HistoryTableModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !m_complete; }

void HistoryTableModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    std::vector<HistoryRecord> page = nextPage();
    if (page.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(page.size()) - 1);
    m_records.insert(m_records.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    endInsertRows();
}

} // namespace pager
