#pragma once

#include "history/HistoryStore.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace pager {

// The records of the pager history as table rows, newest first. Rows are
// fetched a page at a time as the view scrolls, so a history of any size
// opens at once; the filter columns are indexed in the file.
class HistoryTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Id, Time, Program, Command, Outcome, Serial, Model, Capcodes, Frequency, Port, Images, Message,
                  ColumnCount };
    static constexpr int kPageSize = 200;

    explicit HistoryTableModel(const HistoryStore& store, QObject* parent = nullptr);

    // Shows only the records the filter selects (its page and limit are the model's own).
    void setFilter(HistoryFilter filter);
    const HistoryFilter& filter() const { return m_filter; }

    // The record of a row, without its image bytes.
    const HistoryRecord& record(int row) const { return m_records.at(static_cast<std::size_t>(row)); }
    // Why the history could not be read; empty while it can.
    const std::string& error() const { return m_error; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    std::vector<HistoryRecord> nextPage();

    const HistoryStore& m_store;
    HistoryFilter m_filter;
    std::vector<HistoryRecord> m_records;
    bool m_complete = false;
    std::string m_error;
};

} // namespace pager
