// The pager history on disk: real SQLite files in a temporary folder, a
// second process writing at the same time, a process killed right after a
// record was kept, files that are not a history.
#include "history/HistoryStore.h"
#include "history/HistoryText.h"

#include "files/FileTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace pager {
namespace {

using namespace pager::testing;

EepromImage::Bytes filled(Byte value)
{
    EepromImage::Bytes bytes{};
    bytes.fill(value);
    bytes[0] = 0x5A;
    return bytes;
}

HistoryRecord sampleRecord(const std::string& serial, std::uint32_t capcode)
{
    HistoryRecord record;
    record.program = HistoryProgram::Pagerctl;
    record.command = HistoryCommand::Write;
    record.outcome = HistoryOutcome::Failed;
    record.message = "Write failed!\nThe board did not answer.";
    record.port = "/dev/ttyUSB0";
    record.serial = serial;
    record.model = "TQM07";
    record.capcodes = {capcode, 0, 2097151, 7};
    record.frequency = "153.000";
    record.keepImage(HistoryImage::Before, filled(0x11));
    record.keepImage(HistoryImage::Written, filled(0x22));
    return record;
}

std::unique_ptr<HistoryStore> openStore(const std::string& path)
{
    HistoryStore::Opened opened = HistoryStore::open(path);
    EXPECT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(opened.error.empty(), opened.store != nullptr);
    return std::move(opened.store);
}

// A number the database file itself holds, read past the history's own code.
std::int64_t pragmaOf(const std::string& path, const char* pragma)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr);
    std::int64_t value = -1;
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

class HistoryStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.path("data/pager-programmer/journal.sqlite");
};

TEST_F(HistoryStoreTest, ARecordComesBackWithItsImagesAndTheFolderIsCreated)
{
    auto store = openStore(path);
    ASSERT_TRUE(store);
    HistoryRecord kept = sampleRecord("AB1234567890", 1234567);
    EXPECT_EQ(store->add(kept), std::nullopt);
    EXPECT_GT(kept.id, 0);
    EXPECT_EQ(kept.time.size(), 24u) << kept.time; // 2026-12-13T08:37:10.123Z
    EXPECT_EQ(kept.time.back(), 'Z');

    const auto back = store->get(kept.id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->time, kept.time);
    EXPECT_EQ(back->program, HistoryProgram::Pagerctl);
    EXPECT_EQ(back->command, HistoryCommand::Write);
    EXPECT_EQ(back->outcome, HistoryOutcome::Failed);
    EXPECT_EQ(back->message, kept.message);
    EXPECT_EQ(back->port, "/dev/ttyUSB0");
    EXPECT_EQ(back->serial, "AB1234567890");
    EXPECT_EQ(back->model, "TQM07");
    EXPECT_EQ(back->capcodes, kept.capcodes);
    EXPECT_EQ(back->frequency, "153.000");
    EXPECT_EQ(back->before, filled(0x11));
    EXPECT_EQ(back->written, filled(0x22));
    EXPECT_EQ(back->read, std::nullopt);
    EXPECT_EQ(back->imageKinds, (std::vector{HistoryImage::Before, HistoryImage::Written}));
    EXPECT_EQ(store->get(kept.id + 1), std::nullopt);
}

TEST_F(HistoryStoreTest, TheFileIsInWalModeAtTheCurrentLayout)
{
    auto store = openStore(path);
    ASSERT_TRUE(store);
    HistoryRecord record = sampleRecord("S", 1);
    ASSERT_EQ(store->add(record), std::nullopt);
    EXPECT_EQ(pragmaOf(path, "PRAGMA user_version"), HistoryStore::kSchemaVersion);
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(HistoryStoreTest, ListingsAreNewestFirstFilteredAndPaged)
{
    auto store = openStore(path);
    ASSERT_TRUE(store);
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 6; ++i) {
        HistoryRecord record = sampleRecord(i % 2 ? "ODD" : "EVEN", static_cast<std::uint32_t>(100 + i));
        if (i == 5)
            record = HistoryRecord{}; // no images, no serial
        ASSERT_EQ(store->add(record), std::nullopt);
        ids.push_back(record.id);
    }
    auto idsOf = [](const std::vector<HistoryRecord>& records) {
        std::vector<std::int64_t> result;
        for (const auto& r : records)
            result.push_back(r.id);
        return result;
    };
    const auto all = store->list({});
    EXPECT_EQ(idsOf(all), (std::vector{ids[5], ids[4], ids[3], ids[2], ids[1], ids[0]}));
    EXPECT_TRUE(all[0].imageKinds.empty());
    EXPECT_EQ(all[1].imageKinds, (std::vector{HistoryImage::Before, HistoryImage::Written}));
    EXPECT_FALSE(all[1].before) << "a listing leaves the bytes out";

    struct Case {
        HistoryFilter filter;
        std::vector<std::int64_t> expected;
        std::int64_t count;
    };
    const Case cases[] = {
        {{"ODD", {}, {}, {}, {}}, {ids[3], ids[1]}, 2},
        {{{}, 102u, {}, {}, {}}, {ids[2]}, 1},
        {{{}, 2097151u, {}, {}, {}}, {ids[4], ids[3], ids[2], ids[1], ids[0]}, 5}, // the third slot
        {{"EVEN", 102u, {}, {}, {}}, {ids[2]}, 1},
        {{"ODD", 102u, {}, {}, {}}, {}, 0},
        {{{}, {}, {}, 2, {}}, {ids[5], ids[4]}, 6},
        {{{}, {}, ids[4], 2, {}}, {ids[3], ids[2]}, 6},
        {{"EVEN", {}, ids[2], {}, {}}, {ids[0]}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(idsOf(store->list(c.filter)), c.expected);
        EXPECT_EQ(store->count(c.filter), c.count);
    }
}

TEST_F(HistoryStoreTest, ARecordKeptOutlivesTheProgramKilledRightAfter)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto opened = HistoryStore::open(path);
        HistoryRecord record = sampleRecord("KILLED", 42);
        if (!opened.store || opened.store->add(record))
            ::_exit(1);
        ::raise(SIGKILL); // as kill -9 while the result message is up
        ::_exit(2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not keep its record";
    auto store = openStore(path);
    ASSERT_TRUE(store);
    const auto records = store->list({"KILLED", {}, {}, {}, {}});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(store->get(records[0].id)->before, filled(0x11));
}

TEST_F(HistoryStoreTest, TwoProgramsWritingAtOnceBothKeepEveryRecord)
{
    constexpr int kEach = 40;
    ASSERT_TRUE(openStore(path)); // the file exists; both programs open it at once below
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            auto opened = HistoryStore::open(path);
            if (!opened.store)
                ::_exit(3);
            for (int i = 0; i < kEach; ++i) {
                HistoryRecord record = sampleRecord(c ? "SECOND" : "FIRST", static_cast<std::uint32_t>(i));
                if (opened.store->add(record))
                    ::_exit(4);
            }
            ::_exit(0);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
    }
    auto store = openStore(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->count({"FIRST", {}, {}, {}, {}}), kEach);
    EXPECT_EQ(store->count({"SECOND", {}, {}, {}, {}}), kEach);
}

// A file that cannot be a history: the message names it and the reason.
struct UnusableCase {
    const char* name;
    std::function<std::string(const TempFolder&)> make; // gives the path to open
    const char* reason;
    bool needsNonRoot = false;
};

class UnusableHistoryTest : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableHistoryTest, IsRefusedWithTheFileAndTheReason)
{
    if (GetParam().needsNonRoot && ::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop the superuser";
    TempFolder folder;
    const std::string path = GetParam().make(folder);
    const HistoryStore::Opened opened = HistoryStore::open(path);
    EXPECT_FALSE(opened.store);
    EXPECT_NE(opened.error.find(path), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find(GetParam().reason), std::string::npos) << opened.error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableHistoryTest,
    ::testing::Values(
        UnusableCase{"corrupt",
                     [](const TempFolder& f) {
                         writeBytes(f.path("journal.sqlite"), std::vector<Byte>(8192, 0xA5));
                         return f.path("journal.sqlite");
                     },
                     "file is not a database"},
        UnusableCase{"folder_is_a_file",
                     [](const TempFolder& f) {
                         writeBytes(f.path("data"), {1});
                         return f.path("data/pager-programmer/journal.sqlite");
                     },
                     "its folder cannot be created"},
        UnusableCase{"newer_layout",
                     [](const TempFolder& f) {
                         const std::string path = f.path("journal.sqlite");
                         sqlite3* db = nullptr;
                         sqlite3_open(path.c_str(), &db);
                         sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
                         sqlite3_close(db);
                         return path;
                     },
                     "newer version of the program"},
        UnusableCase{"unwritable_folder",
                     [](const TempFolder& f) {
                         std::filesystem::create_directory(f.path("locked"));
                         std::filesystem::permissions(f.path("locked"), std::filesystem::perms::owner_read
                                                                            | std::filesystem::perms::owner_exec);
                         return f.path("locked/journal.sqlite");
                     },
                     "unable to open database file", true},
        UnusableCase{"read_only_file",
                     [](const TempFolder& f) {
                         const std::string path = f.path("journal.sqlite");
                         HistoryStore::open(path);
                         std::filesystem::permissions(path, std::filesystem::perms::owner_read);
                         return path;
                     },
                     "cannot be written", true}),
    [](const ::testing::TestParamInfo<UnusableCase>& param) { return std::string(param.param.name); });

TEST_F(HistoryStoreTest, AnOlderLayoutIsBroughtUpAndKeepsWorking)
{
    // An empty file is a database at layout 0: the first layout is built in it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeBytes(path, {});
    auto store = openStore(path);
    ASSERT_TRUE(store);
    HistoryRecord record = sampleRecord("S", 1);
    EXPECT_EQ(store->add(record), std::nullopt);
    store.reset();
    store = openStore(path); // opening again runs no step twice
    ASSERT_TRUE(store);
    EXPECT_EQ(store->count({}), 1);
    EXPECT_EQ(pragmaOf(path, "PRAGMA user_version"), HistoryStore::kSchemaVersion);
}

// A history kept before records named their production list: its records
// stay, read as no list, and new records name theirs.
TEST_F(HistoryStoreTest, AFileOfTheFirstLayoutKeepsItsRecordsAndLearnsTheList)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE record(id INTEGER PRIMARY KEY, time TEXT NOT NULL, program TEXT NOT NULL,"
                               " command TEXT NOT NULL, outcome TEXT NOT NULL, message TEXT NOT NULL, port TEXT NOT NULL,"
                               " serial TEXT NOT NULL, model TEXT NOT NULL, capcode1 INTEGER NOT NULL,"
                               " capcode2 INTEGER NOT NULL, capcode3 INTEGER NOT NULL, capcode4 INTEGER NOT NULL,"
                               " frequency TEXT NOT NULL);"
                               "CREATE TABLE record_image(record_id INTEGER NOT NULL REFERENCES record(id) ON DELETE"
                               " CASCADE, kind TEXT NOT NULL, bytes BLOB NOT NULL, PRIMARY KEY(record_id, kind))"
                               " WITHOUT ROWID;"
                               "INSERT INTO record VALUES(1, '2026-01-02T03:04:05.000Z', 'window', 'write', 'ok', 'Verify"
                               " Success!', '/dev/ttyUSB0', 'OLD000000001', 'TQM07', 1, 2, 3, 4, '15300000');"
                               "PRAGMA user_version = 1;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    auto store = openStore(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(pragmaOf(path, "PRAGMA user_version"), HistoryStore::kSchemaVersion);
    const auto old = store->get(1);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->serial, "OLD000000001");
    EXPECT_EQ(old->listName, "");
    EXPECT_EQ(old->listRow, std::nullopt);

    // Rows 2 and 3 of one list verified (row 3 twice), row 1 only failed;
    // another list's row 1 verified.
    for (const auto& [hash, row, outcome] : {std::tuple{"aa", 1, HistoryOutcome::Failed},
                                             std::tuple{"aa", 2, HistoryOutcome::Ok},
                                             std::tuple{"aa", 3, HistoryOutcome::Ok},
                                             std::tuple{"aa", 3, HistoryOutcome::Ok},
                                             std::tuple{"bb", 1, HistoryOutcome::Ok}}) {
        HistoryRecord record = sampleRecord("S", 1);
        record.outcome = outcome;
        record.listName = "batch.csv";
        record.listHash = hash;
        record.listRow = row;
        ASSERT_EQ(store->add(record), std::nullopt);
    }
    EXPECT_EQ(store->listRowsWritten("aa"), (std::vector<int>{2, 3}));
    EXPECT_EQ(store->listRowsWritten("cc"), std::vector<int>{});
    HistoryFilter ofList;
    ofList.listHash = "aa";
    const std::vector<HistoryRecord> listed = store->list(ofList);
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed.front().listName, "batch.csv");
    EXPECT_EQ(listed.front().listHash, "aa");
    EXPECT_EQ(listed.front().listRow, 3);
    EXPECT_EQ(store->count(ofList), 4);
}

TEST(HistoryTextTest, CsvQuotesWhatNeedsItAndListsTheImages)
{
    HistoryRecord record = sampleRecord("A,B", 5);
    record.id = 7;
    record.time = "2026-12-13T08:00:00.000Z";
    record.message = "Say \"hi\"\nthen go";
    EXPECT_EQ(historyCsv({record}),
              "id,time,program,command,outcome,message,port,serial,model,capcode1,capcode2,capcode3,capcode4,"
              "frequency,images,list,row\r\n"
              "7,2026-12-13T08:00:00.000Z,pagerctl,write,failed,\"Say \"\"hi\"\"\nthen go\",/dev/ttyUSB0,\"A,B\","
              "TQM07,5,0,2097151,7,153.000,before written,,\r\n");
    EXPECT_EQ(historyLine(record), "7  2026-12-13T08:00:00.000Z  pagerctl write failed  serial A,B  capcodes 5 0 "
                                   "2097151 7  frequency 153.000  images before,written  \"Say \"hi\" / then go\"");
}

} // namespace
} // namespace pager
