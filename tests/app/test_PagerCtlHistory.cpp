// pagerctl history as a script meets it: the built program run as a process
// on history files in a temporary folder.
#include "core/DefaultImage.h"
#include "files/FileTestSupport.h"
#include "files/TableFile.h"
#include "history/HistoryStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace pager {
namespace {

using namespace pager::testing;
using ::testing::HasSubstr;

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

class PagerCtlHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto opened = HistoryStore::open(journal);
        ASSERT_TRUE(opened.store) << opened.error;
        // A read of pager A, a write of pager B with its backup, a failed write of A.
        backup = DefaultImage().bytes();
        backup[200] = 0x77;
        HistoryRecord read;
        read.serial = "A0000000001";
        read.capcodes = {1111, 0, 0, 0};
        read.message = "Read success!";
        read.keepImage(HistoryImage::Read, DefaultImage().bytes());
        HistoryRecord write;
        write.program = HistoryProgram::Pagerctl;
        write.command = HistoryCommand::Write;
        write.serial = "B0000000002";
        write.model = "TQM07";
        write.capcodes = {2222, 3, 0, 4};
        write.frequency = "15300000";
        write.port = "/dev/ttyUSB0";
        write.message = "Verify Success!";
        write.keepImage(HistoryImage::Before, backup);
        write.keepImage(HistoryImage::Written, DefaultImage().bytes());
        HistoryRecord failed;
        failed.command = HistoryCommand::Write;
        failed.outcome = HistoryOutcome::Failed;
        failed.serial = "A0000000001";
        for (HistoryRecord* record : {&read, &write, &failed}) {
            ASSERT_EQ(opened.store->add(*record), std::nullopt);
            ids.push_back(record->id);
        }
    }

    Outcome pagerctl(QStringList args)
    {
        args.prepend(QString::fromStdString(journal));
        args.prepend("--journal");
        QProcess process;
        process.start(PAGERCTL_PROGRAM, args);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
    }

    TempFolder folder;
    std::string journal = folder.path("history/journal.sqlite");
    EepromImage::Bytes backup{};
    std::vector<std::int64_t> ids;
};

TEST_F(PagerCtlHistoryTest, JsonListsTheRecordsNewestFirstWithEveryField)
{
    const Outcome run = pagerctl({"history", "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    const QJsonArray records = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).array();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].toObject()["id"].toInteger(), ids[2]);
    const QJsonObject write = records[1].toObject();
    EXPECT_EQ(write["id"].toInteger(), ids[1]);
    EXPECT_EQ(write["program"].toString(), "pagerctl");
    EXPECT_EQ(write["command"].toString(), "write");
    EXPECT_EQ(write["outcome"].toString(), "ok");
    EXPECT_EQ(write["message"].toString(), "Verify Success!");
    EXPECT_EQ(write["port"].toString(), "/dev/ttyUSB0");
    EXPECT_EQ(write["serial"].toString(), "B0000000002");
    EXPECT_EQ(write["model"].toString(), "TQM07");
    EXPECT_EQ(write["capcodes"].toArray(), (QJsonArray{2222, 3, 0, 4}));
    EXPECT_EQ(write["frequency"].toString(), "15300000");
    EXPECT_EQ(write["images"].toArray(), (QJsonArray{"before", "written"}));
    EXPECT_TRUE(write["time"].toString().endsWith('Z'));
    EXPECT_EQ(records[2].toObject()["outcome"].toString(), "ok");
    EXPECT_EQ(records[0].toObject()["outcome"].toString(), "failed");
}

TEST_F(PagerCtlHistoryTest, FiltersLimitsAndWritesCsvOrLines)
{
    const Outcome serial = pagerctl({"history", "--serial", "A0000000001", "--csv"});
    ASSERT_EQ(serial.code, 0) << serial.err;
    EXPECT_EQ(std::count(serial.out.begin(), serial.out.end(), '\n'), 3) << serial.out; // header and two records
    EXPECT_THAT(serial.out, HasSubstr("\r\n" + std::to_string(ids[2]) + ","));
    const Outcome limited = pagerctl({"history", "--limit", "1"});
    ASSERT_EQ(limited.code, 0) << limited.err;
    EXPECT_EQ(limited.out.rfind(std::to_string(ids[2]) + "  ", 0), 0u) << limited.out;
    EXPECT_EQ(std::count(limited.out.begin(), limited.out.end(), '\n'), 1);
}

TEST_F(PagerCtlHistoryTest, GetGivesTheBackupByteForByteOrAsATableFile)
{
    const std::string raw = folder.path("before.bin");
    const Outcome rawRun = pagerctl(
        {"history", "get", QString::number(ids[1]), "--image", "before", "--raw", "-o", QString::fromStdString(raw)});
    ASSERT_EQ(rawRun.code, 0) << rawRun.err;
    EXPECT_EQ(readBytes(raw), std::vector<Byte>(backup.begin(), backup.end()));

    const std::string table = folder.path("before.tbl");
    const Outcome tableRun = pagerctl(
        {"history", "get", QString::number(ids[1]), "--image", "before", "-o", QString::fromStdString(table)});
    ASSERT_EQ(tableRun.code, 0) << tableRun.err;
    const auto bytes = readBytes(table);
    ASSERT_EQ(bytes.size(), 258u);
    EXPECT_TRUE(std::equal(backup.begin(), backup.end(), bytes.begin()));
    EXPECT_EQ(bytes[256], 4) << "the band recognised from the image";
}

TEST_F(PagerCtlHistoryTest, AnUnknownRecordOrImageIsBadInputAndABadCommandLineIsUsage)
{
    const QString out = QString::fromStdString(folder.path("x.tbl"));
    struct Case {
        QStringList args;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {{"history", "get", "999", "--image", "before", "-o", out}, 3, "has no record 999"},
        {{"history", "get", QString::number(ids[0]), "--image", "before", "-o", out}, 3, "keeps no before image"},
        {{"history", "get", QString::number(ids[1]), "--image", "after", "-o", out}, 3, "not \"after\""},
        {{"history", "get", "x", "--image", "before", "-o", out}, 4, "record's id"},
        {{"history", "get", "1"}, 4, "--image KIND and -o FILE"},
        {{"history", "--json", "--csv"}, 4, "do not go together"},
        {{"history", "--limit", "0"}, 4, "--limit"},
        {{"history", "--raw"}, 4, "go with history get"},
    };
    for (const Case& c : cases) {
        const Outcome run = pagerctl(c.args);
        EXPECT_EQ(run.code, c.code) << c.args.join(' ').toStdString() << ": " << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.says));
        EXPECT_FALSE(std::filesystem::exists(out.toStdString()));
    }
}

TEST_F(PagerCtlHistoryTest, AnUnusableHistoryIsNamedWithItsReason)
{
    const std::string corrupt = folder.path("corrupt.sqlite");
    writeBytes(corrupt, std::vector<Byte>(4096, 0x5A));
    QProcess process;
    process.start(PAGERCTL_PROGRAM, {"--journal", QString::fromStdString(corrupt), "history"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 3);
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_THAT(err, HasSubstr("warning: The pager history " + corrupt + " cannot be used: file is not a database"));
    EXPECT_THAT(err, HasSubstr("goes on without history"));
}

} // namespace
} // namespace pager
