#pragma once

#include "history/HistoryRecord.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace pager {

// A history that could not be read; the text names the file and the reason.
class HistoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which records a listing gives, newest first.
struct HistoryFilter {
    std::string serial;                    // only this serial number; any when empty
    std::optional<std::uint32_t> capcode;  // only records with this capcode in one of the four slots
    std::optional<std::int64_t> olderThan; // only records with a smaller id (the next page)
    std::optional<int> limit;              // at most this many
    std::string listHash;                  // only the pagers of this production list; any when empty
};

// The pager history on disk: an SQLite database in WAL mode, shared by every
// program that opens the same file. Each record is committed to disk before
// add() returns; a second program writing at the same time waits its turn.
class HistoryStore {
public:
    // The database's layout; an older file is brought up to it when opened.
    static constexpr int kSchemaVersion = 2;

    struct Opened {
        std::unique_ptr<HistoryStore> store;
        std::string error; // set exactly when there is no store: the file and the reason
    };

    // Opens the history at `path`, creating it and its folders when missing.
    static Opened open(const std::string& path);

    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    const std::string& path() const { return m_path; }

    // Keeps the record and sets its id (and its time when empty); the file
    // and the reason when it could not be kept.
    std::optional<std::string> add(HistoryRecord& record);
    // Keeps several records in one transaction (an import, a test's
    // fixture): all of them, or none and the reason.
    std::optional<std::string> addAll(std::vector<HistoryRecord>& records);

    // The records the filter selects, newest first, without the image bytes
    // (imageKinds lists those kept). Throws HistoryError.
    std::vector<HistoryRecord> list(const HistoryFilter& filter) const;
    // How many records the filter selects (its limit and page ignored). Throws HistoryError.
    std::int64_t count(const HistoryFilter& filter) const;
    // One record with its images; nothing for an unknown id. Throws HistoryError.
    std::optional<HistoryRecord> get(std::int64_t id) const;
    // The rows of the production list with this hash that a write verified,
    // in order, each once. Throws HistoryError.
    std::vector<int> listRowsWritten(const std::string& listHash) const;

private:
    std::optional<std::string> insert(HistoryRecord& record);

    HistoryStore(std::string path, sqlite3* db) : m_path(std::move(path)), m_db(db) {}

    std::string m_path;
    sqlite3* m_db;
};

// "The pager history <path> cannot be used: <reason>"
std::string historyErrorMessage(const std::string& path, const std::string& reason);

} // namespace pager
