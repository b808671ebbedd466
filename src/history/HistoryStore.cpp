#include "history/HistoryStore.h"

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace pager {

namespace {

// How long a writer waits for another program's transaction to end.
constexpr int kBusyTimeoutMs = 10000;

// The steps from one schema version to the next: step n brings version n to
// n + 1. A later layout adds a step; existing files run only the steps they lack.
constexpr std::array<std::string_view, HistoryStore::kSchemaVersion> kMigrations{
    R"sql(
CREATE TABLE record(
    id INTEGER PRIMARY KEY,
    time TEXT NOT NULL,
    program TEXT NOT NULL,
    command TEXT NOT NULL,
    outcome TEXT NOT NULL,
    message TEXT NOT NULL,
    port TEXT NOT NULL,
    serial TEXT NOT NULL,
    model TEXT NOT NULL,
    capcode1 INTEGER NOT NULL,
    capcode2 INTEGER NOT NULL,
    capcode3 INTEGER NOT NULL,
    capcode4 INTEGER NOT NULL,
    frequency TEXT NOT NULL);
CREATE TABLE record_image(
    record_id INTEGER NOT NULL REFERENCES record(id) ON DELETE CASCADE,
    kind TEXT NOT NULL,
    bytes BLOB NOT NULL,
    PRIMARY KEY(record_id, kind)) WITHOUT ROWID;
CREATE INDEX record_by_serial ON record(serial);
CREATE INDEX record_by_capcode1 ON record(capcode1);
CREATE INDEX record_by_capcode2 ON record(capcode2);
CREATE INDEX record_by_capcode3 ON record(capcode3);
CREATE INDEX record_by_capcode4 ON record(capcode4);
)sql",
    // The production list a pager's values came from.
    R"sql(
ALTER TABLE record ADD COLUMN list_name TEXT NOT NULL DEFAULT '';
ALTER TABLE record ADD COLUMN list_hash TEXT NOT NULL DEFAULT '';
ALTER TABLE record ADD COLUMN list_row INTEGER;
CREATE INDEX record_by_list ON record(list_hash, list_row);
)sql",
};

constexpr char kRecordColumns[] =
    "id, time, program, command, outcome, message, port, serial, model, capcode1, capcode2, capcode3, capcode4, "
    "frequency, list_name, list_hash, list_row";
// The column after kRecordColumns in a listing: the kinds of image kept.
constexpr int kImageKindsColumn = 17;

// One prepared statement, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr) != SQLITE_OK)
            m_statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_statement != nullptr; }
    bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    void bindNull(int index) { sqlite3_bind_null(m_statement, index); }
    void bind(int index, std::string_view text)
    {
        sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, std::int64_t value) { sqlite3_bind_int64(m_statement, index, value); }
    void bind(int index, const EepromImage::Bytes& bytes)
    {
        sqlite3_bind_blob(m_statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return m_statement ? sqlite3_step(m_statement) : SQLITE_ERROR; }

    std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::string text(int column) const
    {
        const auto* value = sqlite3_column_text(m_statement, column);
        return value ? std::string(reinterpret_cast<const char*>(value),
                                   static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                     : std::string();
    }
    std::optional<EepromImage::Bytes> bytes(int column) const
    {
        const void* blob = sqlite3_column_blob(m_statement, column);
        if (blob == nullptr || sqlite3_column_bytes(m_statement, column) != EepromImage::kSize)
            return std::nullopt;
        EepromImage::Bytes image{};
        std::memcpy(image.data(), blob, image.size());
        return image;
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

std::string reasonOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::optional<std::int64_t> pragmaNumber(sqlite3* db, const char* sql)
{
    Statement statement(db, sql);
    if (statement.step() != SQLITE_ROW)
        return std::nullopt;
    return statement.integer(0);
}

// Brings the file's layout up to kSchemaVersion inside one write
// transaction, so that two programs opening a new file at once build it once.
std::optional<std::string> migrate(sqlite3* db)
{
    // A file at the current layout needs no write lock at all.
    if (pragmaNumber(db, "PRAGMA user_version") == HistoryStore::kSchemaVersion)
        return std::nullopt;
    if (!execute(db, "BEGIN IMMEDIATE"))
        return reasonOf(db);
    const auto version = pragmaNumber(db, "PRAGMA user_version");
    if (!version) {
        std::string reason = reasonOf(db);
        execute(db, "ROLLBACK");
        return reason;
    }
    if (*version > HistoryStore::kSchemaVersion) {
        execute(db, "ROLLBACK");
        return "it was made by a newer version of the program (layout " + std::to_string(*version) + ")";
    }
    for (auto step = static_cast<std::size_t>(*version); step < kMigrations.size(); ++step) {
        const std::string sql = std::string(kMigrations[step]) + "PRAGMA user_version = " + std::to_string(step + 1);
        if (!execute(db, sql.c_str())) {
            std::string reason = reasonOf(db);
            execute(db, "ROLLBACK");
            return reason;
        }
    }
    if (!execute(db, "COMMIT")) {
        std::string reason = reasonOf(db);
        execute(db, "ROLLBACK");
        return reason;
    }
    return std::nullopt;
}

// The WHERE part for a filter: fixed texts only, the values are bound by
// bindFilter in the same order.
std::string whereOf(const HistoryFilter& filter, bool paged)
{
    std::string where;
    auto add = [&where](const char* clause) { where += where.empty() ? " WHERE " : " AND "; where += clause; };
    if (!filter.serial.empty())
        add("serial = ?");
    if (filter.capcode)
        add("(capcode1 = ? OR capcode2 = ? OR capcode3 = ? OR capcode4 = ?)");
    if (!filter.listHash.empty())
        add("list_hash = ?");
    if (paged && filter.olderThan)
        add("id < ?");
    return where;
}

int bindFilter(Statement& statement, const HistoryFilter& filter, bool paged)
{
    int index = 1;
    if (!filter.serial.empty())
        statement.bind(index++, filter.serial);
    if (filter.capcode)
        for (int slot = 0; slot < 4; ++slot)
            statement.bind(index++, static_cast<std::int64_t>(*filter.capcode));
    if (!filter.listHash.empty())
        statement.bind(index++, filter.listHash);
    if (paged && filter.olderThan)
        statement.bind(index++, *filter.olderThan);
    return index;
}

HistoryRecord recordFrom(const Statement& row)
{
    HistoryRecord record;
    record.id = row.integer(0);
    record.time = row.text(1);
    record.program = historyProgramNamed(row.text(2)).value_or(HistoryProgram::Window);
    record.command = historyCommandNamed(row.text(3)).value_or(HistoryCommand::Read);
    record.outcome = historyOutcomeNamed(row.text(4)).value_or(HistoryOutcome::Failed);
    record.message = row.text(5);
    record.port = row.text(6);
    record.serial = row.text(7);
    record.model = row.text(8);
    for (int slot = 0; slot < 4; ++slot)
        record.capcodes[static_cast<std::size_t>(slot)] = static_cast<std::uint32_t>(row.integer(9 + slot));
    record.frequency = row.text(13);
    record.listName = row.text(14);
    record.listHash = row.text(15);
    if (!row.isNull(16))
        record.listRow = static_cast<int>(row.integer(16));
    return record;
}

// The kinds listed by group_concat: "before,read".
std::vector<HistoryImage> kindsFrom(const std::string& names)
{
    std::vector<HistoryImage> kinds;
    for (const HistoryImage kind : kHistoryImages)
        for (std::size_t start = 0; start <= names.size();) {
            const std::size_t end = std::min(names.find(',', start), names.size());
            if (names.compare(start, end - start, historyName(kind)) == 0) {
                kinds.push_back(kind);
                break;
            }
            start = end + 1;
        }
    return kinds;
}

} // namespace

std::string historyErrorMessage(const std::string& path, const std::string& reason)
{
    return "The pager history " + path + " cannot be used: " + reason;
}

HistoryStore::Opened HistoryStore::open(const std::string& path)
{
    const std::filesystem::path file(path);
    if (file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error)
            return {nullptr, historyErrorMessage(path, "its folder cannot be created: " + error.message())};
    }

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::string reason = reasonOf(db);
        sqlite3_close(db);
        return {nullptr, historyErrorMessage(path, reason)};
    }
    auto fail = [&](std::string reason) {
        sqlite3_close(db);
        return Opened{nullptr, historyErrorMessage(path, reason)};
    };
    if (sqlite3_db_readonly(db, "main") == 1)
        return fail("the file cannot be written");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);

    // WAL lets a reader and a writer work at once; FULL makes every commit
    // reach the disk before it returns, so a record survives the program being killed.
    {
        Statement journal(db, "PRAGMA journal_mode = WAL");
        if (journal.step() != SQLITE_ROW)
            return fail(reasonOf(db));
        if (journal.text(0) != "wal")
            return fail("it cannot be kept in WAL mode (" + journal.text(0) + ")");
    }
    if (!execute(db, "PRAGMA synchronous = FULL") || !execute(db, "PRAGMA foreign_keys = ON"))
        return fail(reasonOf(db));
    if (const auto failure = migrate(db))
        return fail(*failure);
    return {std::unique_ptr<HistoryStore>(new HistoryStore(path, db)), {}};
}

HistoryStore::~HistoryStore() { sqlite3_close(m_db); }

std::optional<std::string> HistoryStore::add(HistoryRecord& record)
{
    std::vector<HistoryRecord> one{record};
    if (auto failure = addAll(one))
        return failure;
    record = std::move(one.front());
    return std::nullopt;
}

std::optional<std::string> HistoryStore::addAll(std::vector<HistoryRecord>& records)
{
    if (!execute(m_db, "BEGIN IMMEDIATE"))
        return historyErrorMessage(m_path, reasonOf(m_db));
    std::vector<HistoryRecord> kept = records;
    for (HistoryRecord& record : kept) {
        if (auto failure = insert(record)) {
            execute(m_db, "ROLLBACK");
            return failure;
        }
    }
    if (!execute(m_db, "COMMIT")) {
        std::string reason = reasonOf(m_db);
        execute(m_db, "ROLLBACK");
        return historyErrorMessage(m_path, reason);
    }
    records = std::move(kept);
    return std::nullopt;
}

// Inserts one record and its images inside the open transaction.
std::optional<std::string> HistoryStore::insert(HistoryRecord& record)
{
    if (record.time.empty())
        record.time = historyTimeNow();
    {
        Statement insert(m_db, "INSERT INTO record(time, program, command, outcome, message, port, serial, model, "
                               "capcode1, capcode2, capcode3, capcode4, frequency, list_name, list_hash, list_row) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, record.time);
        insert.bind(2, historyName(record.program));
        insert.bind(3, historyName(record.command));
        insert.bind(4, historyName(record.outcome));
        insert.bind(5, record.message);
        insert.bind(6, record.port);
        insert.bind(7, record.serial);
        insert.bind(8, record.model);
        for (int slot = 0; slot < 4; ++slot)
            insert.bind(9 + slot, static_cast<std::int64_t>(record.capcodes[static_cast<std::size_t>(slot)]));
        insert.bind(13, record.frequency);
        insert.bind(14, record.listName);
        insert.bind(15, record.listHash);
        if (record.listRow)
            insert.bind(16, static_cast<std::int64_t>(*record.listRow));
        else
            insert.bindNull(16);
        if (insert.step() != SQLITE_DONE)
            return historyErrorMessage(m_path, reasonOf(m_db));
    }
    const std::int64_t id = sqlite3_last_insert_rowid(m_db);
    std::vector<HistoryImage> kinds;
    for (const HistoryImage kind : kHistoryImages) {
        const auto& bytes = record.image(kind);
        if (!bytes)
            continue;
        Statement insert(m_db, "INSERT INTO record_image(record_id, kind, bytes) VALUES (?, ?, ?)");
        insert.bind(1, id);
        insert.bind(2, historyName(kind));
        insert.bind(3, *bytes);
        if (insert.step() != SQLITE_DONE)
            return historyErrorMessage(m_path, reasonOf(m_db));
        kinds.push_back(kind);
    }
    record.id = id;
    record.imageKinds = std::move(kinds);
    return std::nullopt;
}

std::vector<HistoryRecord> HistoryStore::list(const HistoryFilter& filter) const
{
    std::string sql = std::string("SELECT ") + kRecordColumns
        + ", (SELECT group_concat(kind) FROM record_image WHERE record_id = record.id) FROM record"
        + whereOf(filter, true) + " ORDER BY id DESC";
    if (filter.limit)
        sql += " LIMIT ?";
    Statement select(m_db, sql);
    if (!select.ok())
        throw HistoryError(historyErrorMessage(m_path, reasonOf(m_db)));
    const int next = bindFilter(select, filter, true);
    if (filter.limit)
        select.bind(next, static_cast<std::int64_t>(*filter.limit));
    std::vector<HistoryRecord> records;
    int result = SQLITE_ROW;
    while ((result = select.step()) == SQLITE_ROW) {
        records.push_back(recordFrom(select));
        records.back().imageKinds = kindsFrom(select.text(kImageKindsColumn));
    }
    if (result != SQLITE_DONE)
        throw HistoryError(historyErrorMessage(m_path, reasonOf(m_db)));
    return records;
}

std::int64_t HistoryStore::count(const HistoryFilter& filter) const
{
    Statement select(m_db, "SELECT count(*) FROM record" + whereOf(filter, false));
    bindFilter(select, filter, false);
    if (select.step() != SQLITE_ROW)
        throw HistoryError(historyErrorMessage(m_path, reasonOf(m_db)));
    return select.integer(0);
}

std::vector<int> HistoryStore::listRowsWritten(const std::string& listHash) const
{
    Statement select(m_db, "SELECT DISTINCT list_row FROM record WHERE list_hash = ? AND command = ? "
                           "AND outcome = ? AND list_row IS NOT NULL ORDER BY list_row");
    select.bind(1, listHash);
    select.bind(2, historyName(HistoryCommand::Write));
    select.bind(3, historyName(HistoryOutcome::Ok));
    std::vector<int> rows;
    int result = SQLITE_ROW;
    while ((result = select.step()) == SQLITE_ROW)
        rows.push_back(static_cast<int>(select.integer(0)));
    if (result != SQLITE_DONE)
        throw HistoryError(historyErrorMessage(m_path, reasonOf(m_db)));
    return rows;
}

std::optional<HistoryRecord> HistoryStore::get(std::int64_t id) const
{
    Statement select(m_db, std::string("SELECT ") + kRecordColumns + " FROM record WHERE id = ?");
    select.bind(1, id);
    const int found = select.step();
    if (found == SQLITE_DONE)
        return std::nullopt;
    if (found != SQLITE_ROW)
        throw HistoryError(historyErrorMessage(m_path, reasonOf(m_db)));
    HistoryRecord record = recordFrom(select);

    Statement images(m_db, "SELECT kind, bytes FROM record_image WHERE record_id = ?");
    images.bind(1, id);
    int result = SQLITE_ROW;
    while ((result = images.step()) == SQLITE_ROW) {
        const auto kind = historyImageNamed(images.text(0));
        const auto bytes = images.bytes(1);
        if (kind && bytes)
            record.keepImage(*kind, *bytes);
    }
    if (result != SQLITE_DONE)
        throw HistoryError(historyErrorMessage(m_path, reasonOf(m_db)));
    return record;
}

} // namespace pager
