// pagerctl as a script meets it: the built program run as a process against
// simulated boards on pseudo-terminals, found through PAGER_PROGRAMMER_PORTS
// or named with --port.
#include "app/ProgramEnvironment.h"
#include "files/TableFileStore.h"
#include "link/LinkTestSupport.h"

#include "codecs/Identity.h"
#include "codecs/Phrases.h"
#include "core/BandPreset.h"
#include "core/DefaultImage.h"
#include "history/HistoryStore.h"
#include "operations/BandSettings.h"
#include "support/StartState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <unistd.h>

namespace pager {
namespace {

using namespace pager::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// The image of a pager as the window leaves it after start-up: the default
// image on 153.000 MHz in 137-175MHz, with a valid serial-number area and the
// bytes a write clears already clear, so that writing it back changes nothing.
EepromImage::Bytes tunedImage()
{
    AppState state = pager::testing::startState();
    for (const int address : {62, 63, 110, 111})
        state.image.setCell(address, 0);
    const std::string serial = "ZO2024000001";
    for (std::size_t i = 0; i < serial.size(); ++i)
        state.image.setCell(kSerialAddress + static_cast<int>(i), static_cast<unsigned char>(serial[i]));
    stampSerialChecksum(state.image);
    return state.image.bytes();
}

std::vector<Byte> fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class PagerCtlTest : public ::testing::Test {
protected:
    // Runs pagerctl with `args`; the port list is `ports` (paths joined by ":").
    Outcome pagerctl(const QStringList& args, const std::string& input = {}, const QString& outputFile = {})
    {
        QProcess process;
        if (!outputFile.isEmpty())
            process.setStandardOutputFile(outputFile);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kPortsVariable, QString::fromStdString(ports));
        process.setProcessEnvironment(environment);
        process.start(PAGERCTL_PROGRAM, args);
        EXPECT_TRUE(process.waitForStarted());
        process.write(input.data(), static_cast<qint64>(input.size()));
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
    }

    BoardSimulator& addBoard(const std::string& name, const EepromImage::Bytes& memory)
    {
        BoardSimulator& board = bench.add(name, [&](BoardSimSettings& s) { s.memory = memory; });
        ports = board.linkPath();
        return board;
    }

    // A table file of `image` in the band 137-175MHz.
    QString table(const std::string& name, const EepromImage::Bytes& image)
    {
        const std::string path = bench.path(name);
        EXPECT_FALSE(saveTableFile(path, image, kStartBand, 1).has_value());
        return QString::fromStdString(path);
    }
    QString path(const std::string& name) const { return QString::fromStdString(bench.path(name)); }

    BoardBench bench;
    std::string ports = "/nonexistent-port-list";
};

TEST_F(PagerCtlTest, ReadsThePagerIntoATableFileAndRawImageThatVerifyAndWriteBackByteForByte)
{
    const EepromImage::Bytes memory = tunedImage();
    BoardSimulator& board = addBoard("board", memory);

    const Outcome read = pagerctl({"read", "-o", path("pager.tbl")});
    ASSERT_EQ(read.code, 0) << read.err;
    EXPECT_THAT(read.out, IsEmpty());
    EXPECT_THAT(read.err, HasSubstr("Read success!"));
    const std::vector<Byte> saved = fileBytes(bench.path("pager.tbl"));
    ASSERT_EQ(saved.size(), 258u);
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 256, memory.begin()));
    EXPECT_EQ(saved[256], kStartBand); // the band recognised from the image
    EXPECT_EQ(saved[257], 1);

    ASSERT_EQ(pagerctl({"--quiet", "read", "--raw", "-o", path("pager.bin")}).code, 0);
    const std::vector<Byte> raw = fileBytes(bench.path("pager.bin"));
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), memory.begin(), memory.end()));

    EXPECT_EQ(pagerctl({"verify", path("pager.tbl")}).code, 0);
    const Outcome write = pagerctl({"write", path("pager.tbl")});
    EXPECT_EQ(write.code, 0) << write.err;
    EXPECT_THAT(write.err, HasSubstr("Verify Success!"));
    EXPECT_EQ(board.memory(), memory);
}

TEST_F(PagerCtlTest, WritesAndVerifiesKeepingThePagersSerialNumber)
{
    BoardSimulator& board = addBoard("board", tunedImage());
    EepromImage image(tunedImage());
    setCapcodeValue(image, 0, 1765432);
    enterPhrase(image, 2, "HELL0");
    for (const int address : {120, 121, 122})
        image.setCell(address, 'X'); // the file's serial area, not valid
    const QString file = table("new.tbl", image.bytes());

    const Outcome write = pagerctl({"write", file});

    ASSERT_EQ(write.code, 0) << write.err;
    const EepromImage pager(board.memory());
    EXPECT_EQ(capcodeValue(pager, 0), 1765432u);
    EXPECT_EQ(phraseText(pager, 2), "HELL0");
    EXPECT_EQ(serialText(pager), "ZO2024000001");
}

TEST_F(PagerCtlTest, WritesAKeyedInSerialNumber)
{
    BoardSimulator& board = addBoard("board", tunedImage());

    const Outcome write = pagerctl({"write", table("f.tbl", tunedImage()), "--serial", "SCAN0000042"});

    ASSERT_EQ(write.code, 0) << write.err;
    EXPECT_EQ(serialText(EepromImage(board.memory())), "SCAN0000042 ");
    EXPECT_EQ(pagerctl({"write", table("g.tbl", tunedImage()), "--serial", "SHORT"}).code, 3);
}

// pagerctl write: the backup read into the history, --no-backup, the refusal
// without a history, the model check and --force.
struct BackupCase {
    const char* name;
    std::string model;         // the pager's bytes 96 to 100
    bool historyUsable;
    QStringList options;
    int code;
    std::vector<SimRequest> requests;
    std::optional<HistoryOutcome> record; // the write's record, if one is kept
};

void PrintTo(const BackupCase& c, std::ostream* os) { *os << c.name; }

const std::vector<SimRequest> kBackedUpWrite{readOf(0, 128),    readOf(128, 128), writeOf(0, 128),
                                             writeOf(128, 128), readOf(0, 128),   readOf(128, 128)};
const std::vector<SimRequest> kPlainWrite{readOf(96, 38), writeOf(0, 128), writeOf(128, 128), readOf(0, 128),
                                          readOf(128, 128)};

class WriteBackup : public PagerCtlTest, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(WriteBackup, ReadsKeepsAndChecksBeforeWriting)
{
    const BackupCase& c = GetParam();
    EepromImage memory(tunedImage());
    for (std::size_t i = 0; i < c.model.size(); ++i)
        memory.setCell(static_cast<int>(96 + i), static_cast<Byte>(c.model[i]));
    BoardSimulator& board = addBoard("board", memory.bytes());
    EepromImage image(tunedImage());
    setCapcodeValue(image, 0, 1765432);
    std::string journal = bench.path("history/journal.sqlite");
    if (!c.historyUsable) {
        std::ofstream(bench.path("plain")) << "a file, not a folder";
        journal = bench.path("plain/journal.sqlite");
    }

    const Outcome write = pagerctl(QStringList{"--journal", QString::fromStdString(journal), "write",
                                               table("f.tbl", image.bytes())}
                                   + c.options);

    EXPECT_EQ(write.code, c.code) << write.err;
    std::vector<SimRequest> transfers; // the search's query left out
    for (const SimRequest& r : board.requests())
        if (r.kind == SimRequest::Read || r.kind == SimRequest::Write)
            transfers.push_back(r);
    EXPECT_EQ(transfers, c.requests);
    EXPECT_EQ(board.memory() == memory.bytes(), c.code != 0) << "written exactly when it succeeded";
    if (c.model == "XPG22") {
        EXPECT_THAT(write.err, HasSubstr("This pager is not TQM07 !\nXPG22\nWrite anyway?"));
    }
    if (!c.historyUsable)
        return;
    auto opened = HistoryStore::open(journal);
    ASSERT_TRUE(opened.store) << opened.error;
    const std::vector<HistoryRecord> records = opened.store->list({});
    ASSERT_EQ(records.size(), c.record ? 1u : 0u);
    if (!c.record)
        return;
    const auto record = opened.store->get(records[0].id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->command, HistoryCommand::Write);
    EXPECT_EQ(record->outcome, *c.record);
    EXPECT_EQ(record->program, HistoryProgram::Pagerctl);
    if (c.requests.front() == readOf(0, 128)) {
        EXPECT_EQ(record->before, memory.bytes()) << "the backup is the pager as it was";
    } else {
        EXPECT_FALSE(record->before);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteBackup, ::testing::Values(
    BackupCase{"BackedUp", "TQM07", true, {}, 0, kBackedUpWrite, HistoryOutcome::Ok},
    BackupCase{"NoBackup", "TQM07", true, {"--no-backup"}, 0, kPlainWrite, HistoryOutcome::Ok},
    BackupCase{"NoHistoryRefuses", "TQM07", false, {}, 2, {}, std::nullopt},
    BackupCase{"NoHistoryNoBackup", "TQM07", false, {"--no-backup"}, 0, kPlainWrite, std::nullopt},
    BackupCase{"OtherModelRefused", "XPG22", true, {}, 2, {readOf(0, 128), readOf(128, 128)},
               HistoryOutcome::Cancelled},
    BackupCase{"OtherModelForced", "XPG22", true, {"--force"}, 0, kBackedUpWrite, HistoryOutcome::Ok},
    BackupCase{"ErasedNameWritten", std::string(5, '\xFF'), true, {"--no-backup"}, 0, kPlainWrite,
               HistoryOutcome::Ok}),
    [](const ::testing::TestParamInfo<BackupCase>& param) { return std::string(param.param.name); });

// A table file verified against the pager it was written to: the bytes a
// write clears and the serial number it keeps do not count, except with --exact.
TEST_F(PagerCtlTest, VerifyComparesWithTheFileAsAWriteWouldHaveLeftThePager)
{
    addBoard("board", tunedImage());
    EepromImage file(tunedImage());
    for (const int address : {62, 63, 110, 111})
        file.setCell(address, 0x5A);
    const std::string otherSerial = "OTHER0000042";
    for (std::size_t i = 0; i < otherSerial.size(); ++i)
        file.setCell(kSerialAddress + static_cast<int>(i), static_cast<unsigned char>(otherSerial[i]));
    const QString path = table("f.tbl", file.bytes());

    const Outcome asWritten = pagerctl({"verify", path});
    EXPECT_EQ(asWritten.code, 0) << asWritten.err;
    EXPECT_THAT(asWritten.err, HasSubstr("Verify Success!"));

    const Outcome exact = pagerctl({"verify", path, "--exact"});
    EXPECT_EQ(exact.code, 1) << exact.err;
    EXPECT_THAT(exact.err, HasSubstr("Verify Error!"));

    file.setCell(0, static_cast<unsigned char>(file.cell(0) ^ 0x01));
    const Outcome changed = pagerctl({"verify", table("g.tbl", file.bytes())});
    EXPECT_EQ(changed.code, 1) << "a setting that differs still counts";
}

TEST_F(PagerCtlTest, VerifyListsEveryDifferingFieldWithItsPage)
{
    addBoard("board", tunedImage());
    EepromImage image(tunedImage());
    setCapcodeValue(image, 1, 1234568);
    enterPhrase(image, 0, "HELL0");
    image.setCell(101, 0x57);

    const Outcome verify = pagerctl({"verify", table("f.tbl", image.bytes())});

    EXPECT_EQ(verify.code, 1);
    EXPECT_THAT(verify.err, HasSubstr("Verify Error!"));
    EXPECT_EQ(verify.out, "[Code and Features] 2nd capcode: image 1234568, pager 1234567\n"
                          "[Alert and Phase] Phrase 71: image \"HELL0\", pager \"\"\n"
                          "[no page] Firmware version (address 101): image 57, pager 56\n");
}

TEST_F(PagerCtlTest, ASeriesOfThreePagersRaisesTheCapcodesAfterEach)
{
    BoardSimulator& board = addBoard("board", tunedImage());
    EepromImage image(tunedImage());
    setCapcodeValue(image, 0, 1000);
    setCapcodeValue(image, 1, 5000);

    const QString file = table("f.tbl", image.bytes());
    // Enter before the second and the third pager; a fourth Enter is never asked for.
    const Outcome series = pagerctl({"write", file, "--series", "both", "--count", "3"}, "\n\n\n");

    ASSERT_EQ(series.code, 0) << series.err;
    EXPECT_EQ(series.out, "pager 1: 1st capcode 0001000, 2nd capcode 0005000\n"
                          "pager 2: 1st capcode 0001001, 2nd capcode 0005001\n"
                          "pager 3: 1st capcode 0001002, 2nd capcode 0005002\n"
                          "series: 3 written, 0 failed, next 1st capcode 0001003, 2nd capcode 0005003\n");
    EXPECT_THAT(series.err, HasSubstr("Place pager 3 on the board and press Enter"));
    EXPECT_THAT(series.err, Not(HasSubstr("Place pager 4")));
    EXPECT_EQ(capcodeValue(EepromImage(board.memory()), 0), 1002u);
    int writes = 0;
    for (const SimRequest& request : board.requests())
        writes += request.kind == SimRequest::Write ? 1 : 0;
    EXPECT_EQ(writes, 6);

    // The file holds the capcodes the next pager gets, so a second run goes on
    // where this one stopped; the rest of the file is as it was.
    const auto kept = readTableFile(file.toStdString());
    ASSERT_TRUE(kept.ok());
    EepromImage next(image.bytes());
    setCapcodeValue(next, 0, 1003);
    setCapcodeValue(next, 1, 5003);
    EXPECT_EQ(kept.table->image, next.bytes());
    const Outcome again = pagerctl({"write", file, "--series", "1", "--count", "1"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_THAT(again.out, HasSubstr("pager 1: 1st capcode 0001003"));
}

TEST_F(PagerCtlTest, ASeriesWithoutWaitingGoesOnAtOnceForARig)
{
    addBoard("board", tunedImage());
    EepromImage image(tunedImage());
    setCapcodeValue(image, 0, 1000);

    const Outcome series = pagerctl({"write", table("f.tbl", image.bytes()), "--series", "1", "--count", "2", "--no-wait"});

    ASSERT_EQ(series.code, 0) << series.err;
    EXPECT_THAT(series.out, HasSubstr("series: 2 written, 0 failed, next 1st capcode 0001002"));
    EXPECT_THAT(series.err, Not(HasSubstr("press Enter")));
    EXPECT_EQ(pagerctl({"write", table("g.tbl", image.bytes()), "--series", "1", "--no-wait"}).code, 4)
        << "--no-wait needs --count";
}

TEST_F(PagerCtlTest, ASeriesWaitsForEnterBeforeEachNextPager)
{
    addBoard("board", tunedImage());
    const Outcome series = pagerctl({"write", table("f.tbl", tunedImage()), "--series", "2"}, "\n");

    ASSERT_EQ(series.code, 0) << series.err;
    EXPECT_EQ(series.out, "pager 1: 1st capcode 1234567, 2nd capcode 1234567\n"
                          "pager 2: 1st capcode 1234567, 2nd capcode 1234568\n"
                          "series: 2 written, 0 failed, next 1st capcode 1234567, 2nd capcode 1234569\n");
    EXPECT_THAT(series.err, HasSubstr("Place pager 2 on the board and press Enter"));
}

// The board is pulled out during the first pager and plugged in again while
// the series waits for Enter: the series searches for it again and goes on.
// The board pulled out during pager 1 and plugged in again: the next pager
// finds it, by a search or, with --port, on the port given.
TEST_F(PagerCtlTest, ASeriesFindsTheBoardAgainAfterItWasLost)
{
    for (const bool givePort : {false, true}) {
        SCOPED_TRACE(givePort ? "--port" : "search");
        const std::string name = givePort ? "given" : "searched";
        BoardSimulator& first = bench.add(name, [&](BoardSimSettings& s) {
            s.memory = tunedImage();
            // (the search,) the serial-area read and the first block of the write
            s.unplugAfter = givePort ? 2 : 3;
        });
        ports = givePort ? "/nonexistent-port-list" : first.linkPath();
        const QString file = table("f.tbl", tunedImage());

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kPortsVariable, QString::fromStdString(ports));
        process.setProcessEnvironment(environment);
        QStringList args{"write", file, "--series", "1"};
        if (givePort)
            args.prepend(QString::fromStdString("--port=" + first.linkPath()));
        process.start(PAGERCTL_PROGRAM, args);
        ASSERT_TRUE(process.waitForStarted());
        process.setReadChannel(QProcess::StandardError);
        std::string err;
        const auto waitFor = [&](const std::string& text, int occurrences) {
            const auto count = [&] {
                int n = 0;
                for (std::size_t at = err.find(text); at != std::string::npos; at = err.find(text, at + 1))
                    ++n;
                return n;
            };
            while (count() < occurrences && process.waitForReadyRead(30000))
                err += process.readAllStandardError().toStdString();
            return count() >= occurrences;
        };

        ASSERT_TRUE(waitFor("Place pager 1 on the board", 1)) << err;
        EXPECT_THAT(err, HasSubstr("The Programmed Board Disconnect !"));
        bench.add(name, [](BoardSimSettings& s) { s.memory = tunedImage(); });
        process.write("\n");
        ASSERT_TRUE(waitFor("Place pager 2 on the board", 1)) << err;
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(60000));
        err += process.readAllStandardError().toStdString();

        EXPECT_EQ(process.exitCode(), 0) << err;
        EXPECT_EQ(process.readAllStandardOutput().toStdString(),
                  "pager 1: 1st capcode 1234567, 2nd capcode 1234567\n"
                  "series: 1 written, 1 failed, next 1st capcode 1234568, 2nd capcode 1234567\n");
    }
}

TEST_F(PagerCtlTest, ASeriesStopsWithTheLimitMessageAtTheLargestCapcode)
{
    addBoard("board", tunedImage());
    EepromImage image(tunedImage());
    setCapcodeValue(image, 0, 2097150);

    const Outcome series =
        pagerctl({"write", table("f.tbl", image.bytes()), "--series", "1", "--count", "5", "--no-wait"});

    EXPECT_EQ(series.code, 3);
    EXPECT_EQ(series.out, "pager 1: 1st capcode 2097150, 2nd capcode 1234567\n"
                          "pager 2: 1st capcode 2097151, 2nd capcode 1234567\n"
                          "series: 2 written, 0 failed, next 1st capcode 2097151, 2nd capcode 1234567\n");
    EXPECT_THAT(series.err, HasSubstr("Capcode 1 > 2097151 so can not be increase!"));
}

struct LinkFailureCase {
    const char* name;
    std::function<void(BoardSimSettings&)> board;
    bool givePort; // --port instead of the search
    QStringList command;
    std::string message;
};

class PagerCtlLinkFailureTest : public PagerCtlTest, public ::testing::WithParamInterface<LinkFailureCase> {};

TEST_P(PagerCtlLinkFailureTest, EndsWithExitCode2AndTheLinksMessage)
{
    const LinkFailureCase& c = GetParam();
    BoardSimulator& board = bench.add("board", [&](BoardSimSettings& s) {
        s.memory = tunedImage();
        c.board(s);
    });
    ports = board.linkPath();
    QStringList args = c.command;
    for (QString& arg : args)
        arg.replace("DIR/", path("") + "/");
    if (c.givePort)
        args.prepend(QString::fromStdString("--port=" + board.linkPath()));
    table("f.tbl", tunedImage());

    const Outcome run = pagerctl(args);

    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.message));
    EXPECT_FALSE(QFile::exists(path("out.tbl")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PagerCtlLinkFailureTest,
    ::testing::Values(
        LinkFailureCase{"NoBoard", [](BoardSimSettings& s) { s.silent = true; }, false, {"read", "-o", "DIR/out.tbl"},
                        "The Programmed Board is not responding!"},
        LinkFailureCase{"LateReply", [](BoardSimSettings& s) { s.replyDelay = std::chrono::milliseconds(2500); },
                        true, {"read", "-o", "DIR/out.tbl"}, "Read Time Out!"},
        LinkFailureCase{"BadSum", [](BoardSimSettings& s) { s.badSum = true; }, true,
                        {"read", "-o", "DIR/out.tbl"}, "Read error!"},
        LinkFailureCase{"OtherModel", [](BoardSimSettings& s) { s.memory[96] = 'X'; }, false,
                        {"read", "-o", "DIR/out.tbl"}, "This pager is not TQM07 !"},
        // The two blocks of the backup and the first written block.
        LinkFailureCase{"BoardLostDuringAWrite", [](BoardSimSettings& s) { s.unplugAfter = 3; }, true,
                        {"write", "DIR/f.tbl"}, "Write error!"},
        LinkFailureCase{"NoSuchPort", [](BoardSimSettings&) {}, false,
                        {"--port", "DIR/nothing", "verify", "DIR/f.tbl"}, "nothing: no such port"}),
    [](const ::testing::TestParamInfo<LinkFailureCase>& test) { return std::string(test.param.name); });

// Another program has the board's device open under another name (the
// udev link against the kernel's name): pagerctl is told the port is in use,
// by whom, and exits 2, whether it searched or was given the port.
TEST_F(PagerCtlTest, APortHeldByAnotherProgramUnderAnotherNameIsInUse)
{
    QTemporaryDir locks;
    ASSERT_TRUE(locks.isValid());
    ::setenv("PAGER_PROGRAMMER_LOCK_DIR", locks.path().toStdString().c_str(), 1);
    BoardSimulator& board = addBoard("board", tunedImage());
    const std::string alias = bench.path("pager-board");
    std::filesystem::create_symlink(board.devicePath(), alias);
    ports = alias;
    const std::string holder = "in use by process " + std::to_string(::getpid());

    QSerialPortAdapter otherProgram{locks.path().toStdString()};
    ASSERT_TRUE(otherProgram.open(board.linkPath()));

    const Outcome given = pagerctl({"--port", QString::fromStdString(alias), "read", "-o", path("out.tbl")});
    EXPECT_EQ(given.code, 2) << given.err;
    EXPECT_THAT(given.err, HasSubstr("Read error!\nThe port is " + holder));

    const Outcome searched = pagerctl({"read", "-o", path("out.tbl")});
    EXPECT_EQ(searched.code, 2) << searched.err;
    EXPECT_THAT(searched.err, HasSubstr("The Programmed Board is not responding!\nThe port " + alias + " is " + holder));
    EXPECT_FALSE(QFile::exists(path("out.tbl")));

    ASSERT_TRUE(otherProgram.close());
    EXPECT_EQ(pagerctl({"--port", QString::fromStdString(alias), "read", "-o", path("out.tbl")}).code, 0);
    ::unsetenv("PAGER_PROGRAMMER_LOCK_DIR");
}

TEST_F(PagerCtlTest, AQuietFailureStillSaysWhy)
{
    addBoard("board", tunedImage());
    const Outcome run = pagerctl({"--quiet", "--port", QString::fromStdString(ports), "read", "-o", path("a")});
    EXPECT_EQ(run.code, 0);
    EXPECT_THAT(run.err, IsEmpty());

    ports = "/nonexistent-port-list";
    const Outcome failed = pagerctl({"--quiet", "read", "-o", path("b")});
    EXPECT_EQ(failed.code, 2);
    EXPECT_THAT(failed.err, HasSubstr("The Programmed Board is not responding!"));
}

TEST_F(PagerCtlTest, SetRefusesAFrequencyOutsideTheBandWithTheWindowsTextAndKeepsTheFile)
{
    const QString file = table("f.tbl", tunedImage());
    const std::vector<Byte> before = fileBytes(file.toStdString());

    const Outcome run = pagerctl({"set", file, "capcode1=1234", "frequency=15300000", "frequency=18000000"});

    EXPECT_EQ(run.code, 3);
    EXPECT_THAT(run.err, HasSubstr("frequency=18000000: Frequency setting error(13700000 < = Frequency < =17500000 )"));
    EXPECT_EQ(fileBytes(file.toStdString()), before);
}

TEST_F(PagerCtlTest, SetChangesFieldsThatShowReadsBackAsJson)
{
    const QString file = table("f.tbl", tunedImage());
    ASSERT_EQ(pagerctl({"set", file, "capcode1=1234", "phrase71=hello", "language=Spanish", "band=400-499MHz",
                        "frequency=45401000"})
                  .code,
              0);

    const Outcome show = pagerctl({"show", "--json", file});

    ASSERT_EQ(show.code, 0) << show.err;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(show.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << show.out;
    const QJsonObject root = document.object();
    EXPECT_EQ(root["band"].toInt(), 2);
    EXPECT_EQ(root["pllMultiplier"].toInt(), 3);
    std::map<QString, QString> values;
    std::map<QString, QJsonValue> typed;
    for (const QJsonValue& field : root["fields"].toArray()) {
        values[field["key"].toString()] = field["text"].toString();
        typed[field["key"].toString()] = field["value"];
    }
    EXPECT_EQ(values["capcode1"], "0001234");
    EXPECT_EQ(values["phrase71"], "HELL0");
    EXPECT_EQ(values["language"], "Spanish");
    EXPECT_EQ(values["frequency"], "45401000");
    EXPECT_EQ(values["spacing"], "10KHz");
    // Typed for programs: numbers as numbers, on/off as booleans.
    EXPECT_EQ(typed["capcode1"], QJsonValue(1234));
    EXPECT_EQ(typed["frequency"], QJsonValue(45401000));
    EXPECT_EQ(typed["1st-capcode-enable"], QJsonValue(true));
    EXPECT_EQ(typed["phrase71"], QJsonValue("HELL0"));
    EXPECT_EQ(typed["password"], QJsonValue("5183")) << "a code keeps its leading digits";
    EXPECT_EQ(root["image"].toString().size(), 512);
    EXPECT_THAT(pagerctl({"show", file}).out,
                HasSubstr("[Code and Features] Frequency Of Pager (frequency): 45401000\n"));
}

TEST_F(PagerCtlTest, DiffListsTheFieldsThatDifferBetweenFilesAndThePager)
{
    addBoard("board", tunedImage());
    EepromImage changed(tunedImage());
    setCapcodeValue(changed, 3, 42);
    const QString a = table("a.tbl", tunedImage());
    const QString b = table("b.tbl", changed.bytes());

    const Outcome files = pagerctl({"diff", a, b});
    EXPECT_EQ(files.code, 1);
    EXPECT_EQ(files.out, "[Code and Features] 4th capcode: A 1234567, B 0000042\n");

    const Outcome withPager = pagerctl({"diff", "-", b});
    EXPECT_EQ(withPager.code, 1) << withPager.err;
    EXPECT_EQ(withPager.out, "[Code and Features] 4th capcode: pager 1234567, B 0000042\n");

    const Outcome same = pagerctl({"diff", a, "-"});
    EXPECT_EQ(same.code, 0) << same.err;
    EXPECT_THAT(same.out, IsEmpty());
}

// The fields of `show --json FILE` by key.
std::map<QString, QJsonObject> shownFields(const std::string& json)
{
    std::map<QString, QJsonObject> fields;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    for (const QJsonValue& field : document.object()["fields"].toArray())
        fields[field["key"].toString()] = field.toObject();
    return fields;
}

TEST_F(PagerCtlTest, ShowNamesEachSettingByTheWindowsCaptionAndMarksTheReadOnlyOnes)
{
    const QString file = table("f.tbl", tunedImage());

    const Outcome text = pagerctl({"show", file});
    ASSERT_EQ(text.code, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("[Code and Features] 1st Decimal Address (capcode1): 1234567\n"));
    EXPECT_THAT(text.out, HasSubstr("[Alert and Phase] Password Code(4 Dec) (password): "));
    EXPECT_THAT(text.out, HasSubstr("[Code and Features] MUTL (multiplier): 1 (read-only)\n"));

    const auto fields = shownFields(pagerctl({"show", "--json", file}).out);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.at("capcode1")["caption"].toString(), "1st Decimal Address");
    EXPECT_EQ(fields.at("capcode1")["readOnly"], QJsonValue(false));
    for (const char* derived : {"multiplier", "serial-number"})
        EXPECT_EQ(fields.at(derived)["readOnly"], QJsonValue(true)) << derived;
    EXPECT_EQ(fields.at("spacing")["readOnly"], QJsonValue(false)) << "137-175MHz chooses its spacing";
    EXPECT_EQ(fields.at("band")["value"], QJsonValue("137-175MHz"));
    EXPECT_EQ(fields.at("band")["bandIndex"], QJsonValue(kStartBand));

    ASSERT_EQ(pagerctl({"set", file, "band=929-932MHz"}).code, 0);
    EXPECT_EQ(shownFields(pagerctl({"show", "--json", file}).out).at("spacing")["readOnly"], QJsonValue(true))
        << "in 929-932MHz the spacing follows the band";
}

TEST_F(PagerCtlTest, EveryShownSettingNotReadOnlyGoesBackThroughSetWithTheFileUnchanged)
{
    EepromImage image(tunedImage());
    image.setCell(81, 7);  // capcode 1's music: 3.5 seconds
    image.setCell(140, 50); // a phrase code with no character to type
    image.setCell(141, 29); // "o", which a typed "o" does not give
    image.setCell(82, 99);  // a tune code no list entry has
    const QString file = table("f.tbl", image.bytes());
    const std::vector<Byte> before = fileBytes(file.toStdString());

    const auto fields = shownFields(pagerctl({"show", "--json", file}).out);
    ASSERT_GT(fields.size(), 55u);
    EXPECT_EQ(fields.at("music-length1")["value"], QJsonValue(3.5));
    EXPECT_EQ(fields.at("phrase71")["text"].toString(), "    \\x32\\x1D");
    QStringList args{"set", file};
    for (const auto& [key, field] : fields)
        if (!field["readOnly"].toBool())
            args.append(key + "=" + field["text"].toString());

    const Outcome set = pagerctl(args);
    EXPECT_EQ(set.code, 0) << set.err;
    EXPECT_THAT(set.err, IsEmpty());
    EXPECT_EQ(fileBytes(file.toStdString()), before);

    // band=<its band> keeps a frequency that is not the band's default.
    ASSERT_EQ(pagerctl({"set", file, "frequency=15306250"}).code, 0);
    const std::vector<Byte> tuned = fileBytes(file.toStdString());
    ASSERT_EQ(pagerctl({"set", file, "band=137-175MHz"}).code, 0);
    EXPECT_EQ(fileBytes(file.toStdString()), tuned);
}

TEST_F(PagerCtlTest, SetSaysOnStandardErrorWhatItStoresOtherwiseAndWhichCharacterItRefuses)
{
    const QString file = table("f.tbl", tunedImage());

    const Outcome changed = pagerctl({"set", file, "phrase71=HELLO"});
    EXPECT_EQ(changed.code, 0);
    EXPECT_THAT(changed.err, HasSubstr("phrase71 is stored as \"HELL0\", not \"HELLO\""));
    EXPECT_THAT(pagerctl({"--quiet", "set", file, "phrase72=HELLO"}).err, HasSubstr("stored as"))
        << "said even with --quiet";

    const std::vector<Byte> before = fileBytes(file.toStdString());
    const Outcome refused = pagerctl({"set", file, QString::fromUtf8("phrase73=AB\u00C9")});
    EXPECT_EQ(refused.code, 3);
    EXPECT_THAT(refused.err, HasSubstr("\"\xC3\x89\" at position 3"));
    EXPECT_EQ(fileBytes(file.toStdString()), before);
}

TEST_F(PagerCtlTest, DiffVerifyAndPortsGiveTypedJson)
{
    BoardSimulator& board = addBoard("board", tunedImage());
    EepromImage changed(tunedImage());
    setCapcodeValue(changed, 3, 42);
    const QString a = table("a.tbl", tunedImage());
    const QString b = table("b.tbl", changed.bytes());

    const Outcome diff = pagerctl({"diff", "--json", a, b});
    EXPECT_EQ(diff.code, 1);
    const QJsonObject differences = QJsonDocument::fromJson(QByteArray::fromStdString(diff.out)).object();
    EXPECT_EQ(differences["equal"], QJsonValue(false));
    EXPECT_EQ(differences["first"]["file"].toString(), a);
    ASSERT_EQ(differences["differences"].toArray().size(), 1);
    const QJsonObject capcode = differences["differences"].toArray()[0].toObject();
    EXPECT_EQ(capcode["key"].toString(), "capcode4");
    EXPECT_EQ(capcode["caption"].toString(), "4th Decimal Address");
    EXPECT_EQ(capcode["first"], QJsonValue(1234567));
    EXPECT_EQ(capcode["second"], QJsonValue(42));

    const Outcome withPager = pagerctl({"diff", "--json", "-", a});
    EXPECT_EQ(withPager.code, 0) << withPager.err;
    const QJsonObject same = QJsonDocument::fromJson(QByteArray::fromStdString(withPager.out)).object();
    EXPECT_EQ(same["equal"], QJsonValue(true));
    EXPECT_EQ(same["first"]["name"].toString(), "pager");
    EXPECT_TRUE(same["first"]["file"].isNull());

    const Outcome verify = pagerctl({"verify", "--json", b});
    EXPECT_EQ(verify.code, 1);
    const QJsonObject verified = QJsonDocument::fromJson(QByteArray::fromStdString(verify.out)).object();
    EXPECT_EQ(verified["equal"], QJsonValue(false));
    EXPECT_FALSE(verified["differences"].toArray().isEmpty());
    EXPECT_EQ(verified["second"]["name"].toString(), "pager");

    const Outcome verifiedSame = pagerctl({"verify", "--json", a});
    EXPECT_EQ(verifiedSame.code, 0) << verifiedSame.err;
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(verifiedSame.out)).object()["equal"], QJsonValue(true));

    const Outcome check = pagerctl({"ports", "--json"});
    EXPECT_EQ(check.code, 0);
    const QJsonObject found = QJsonDocument::fromJson(QByteArray::fromStdString(check.out)).object();
    EXPECT_EQ(found["board"].toString().toStdString(), board.linkPath());
    const QJsonArray listed = found["ports"].toArray();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).toObject()["state"].toString(), "board");
}

TEST_F(PagerCtlTest, ReadToADashWritesTheTableFileToStandardOutput)
{
    const EepromImage::Bytes memory = tunedImage();
    addBoard("board", memory);

    const Outcome read = pagerctl({"read", "-o", "-"});
    ASSERT_EQ(read.code, 0) << read.err;
    ASSERT_EQ(read.out.size(), 258u);
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), read.out.begin(),
                           [](Byte a, char b) { return a == static_cast<Byte>(b); }));
    EXPECT_EQ(static_cast<Byte>(read.out[256]), kStartBand);
    EXPECT_FALSE(QFile::exists("-"));

    const Outcome raw = pagerctl({"--quiet", "read", "--raw", "-o", "-"});
    ASSERT_EQ(raw.code, 0) << raw.err;
    EXPECT_EQ(raw.out.size(), 256u);
}

TEST_F(PagerCtlTest, AnOutputThatCannotBeWrittenIsAnErrorWithExitCode5)
{
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "the system has no /dev/full";
    const QString file = table("f.tbl", tunedImage());
    for (const QStringList& args : {QStringList{"show", file}, QStringList{"show", "--json", file},
                                    QStringList{"--help"}, QStringList{"set", "--help"}}) {
        const Outcome run = pagerctl(args, {}, "/dev/full");
        EXPECT_EQ(run.code, 5) << args.join(' ').toStdString();
        EXPECT_THAT(run.err, HasSubstr("the output could not be written"));
    }
    EXPECT_THAT(pagerctl({"--help"}).out, HasSubstr("  5  the output could not be written"));
}

TEST_F(PagerCtlTest, FileNamesAreTheSystemsBytes)
{
    addBoard("board", tunedImage());
    const std::string name = bench.path("") + "/out\xff.tbl";
    // The name reaches pagerctl as bytes through the shell; no UTF-8 form of it exists.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kPortsVariable, QString::fromStdString(ports));
    process.setProcessEnvironment(environment);
    process.start("/bin/sh", {"-c", "name=\"$(printf '%s/out\\377.tbl' \"$1\")\"; \"$0\" --quiet read -o \"$name\" && "
                                    "\"$0\" show \"$name\" > /dev/null",
                              PAGERCTL_PROGRAM, path("")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(fileBytes(name).size(), 258u) << "saved under exactly the name given";
}

TEST_F(PagerCtlTest, PortsListsEachPortAndSaysWhereTheBoardIs)
{
    BoardSimulator& quiet = bench.add("quiet", [](BoardSimSettings& s) { s.silent = true; });
    BoardSimulator& board = bench.add("board");
    ports = quiet.linkPath() + ":" + bench.path("gone") + ":" + board.linkPath();

    const Outcome found = pagerctl({"ports"});
    EXPECT_EQ(found.code, 0);
    EXPECT_THAT(found.out, HasSubstr(quiet.linkPath() + " - no description\n  Opens, but no programming board answers."));
    EXPECT_THAT(found.out, HasSubstr(bench.path("gone") + " - no description\n  Vanished"));
    EXPECT_THAT(found.out, HasSubstr("The programming board is on " + board.linkPath() + "."));

    ports = quiet.linkPath();
    EXPECT_EQ(pagerctl({"ports"}).code, 2);
}

TEST_F(PagerCtlTest, ABadFileIsBadInput)
{
    EepromImage other(tunedImage());
    other.setCell(96, 'X');
    const QString foreign = table("other.tbl", other.bytes());

    const Outcome wrongModel = pagerctl({"show", foreign});
    EXPECT_EQ(wrongModel.code, 3);
    EXPECT_THAT(wrongModel.err,
                HasSubstr("The [" + foreign.toStdString() + "] is not correct format, the file will discard !"));

    const Outcome missing = pagerctl({"set", path("missing.tbl"), "capcode1=1"});
    EXPECT_EQ(missing.code, 3);
    EXPECT_THAT(missing.err, HasSubstr("could not be opened"));
}

class PagerCtlUsageTest : public PagerCtlTest, public ::testing::WithParamInterface<QStringList> {};

TEST_P(PagerCtlUsageTest, GivesExitCode4)
{
    table("f.tbl", tunedImage());
    QStringList args = GetParam();
    for (QString& arg : args)
        arg.replace("DIR/", path("") + "/");
    const Outcome run = pagerctl(args);
    EXPECT_EQ(run.code, 4) << run.err;
    EXPECT_THAT(run.err, HasSubstr("pagerctl"));
    EXPECT_THAT(run.out, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PagerCtlUsageTest,
                         ::testing::Values(QStringList{}, QStringList{"frob"}, QStringList{"read"},
                                           QStringList{"read", "-o"}, QStringList{"read", "-o", "x", "--json"},
                                           QStringList{"write"}, QStringList{"show", "DIR/f.tbl", "DIR/f.tbl"},
                                           QStringList{"write", "DIR/f.tbl", "--count", "3"},
                                           QStringList{"write", "DIR/f.tbl", "--series", "3"},
                                           QStringList{"write", "DIR/f.tbl", "--series", "1", "--count", "0"},
                                           QStringList{"set", "DIR/f.tbl"},
                                           QStringList{"set", "DIR/f.tbl", "capcode1"},
                                           QStringList{"diff", "-", "-"}, QStringList{"--bogus", "ports"}));

TEST_F(PagerCtlTest, HelpAndVersionGoToStandardOutput)
{
    const Outcome help = pagerctl({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, HasSubstr("Exit codes:\n  0  success\n"));
    const Outcome setHelp = pagerctl({"set", "--help"});
    EXPECT_EQ(setHelp.code, 0);
    EXPECT_THAT(setHelp.out, HasSubstr("phrase71"));
    EXPECT_THAT(pagerctl({"--version"}).out, HasSubstr("pagerctl "));
}

} // namespace
} // namespace pager

namespace pager {
namespace {

// pagerctl write FILE --list L.csv against a board that answers at 9600
// bit/s: every pager a record naming the list and its row, a failed pager's
// row given to the next one, a second run going on where the first stopped,
// and a list with a refused value writing nothing.
class PagerCtlListTest : public PagerCtlTest {
protected:
    QString list(const std::string& text)
    {
        std::ofstream(bench.path("batch.csv"), std::ios::binary) << text;
        return path("batch.csv");
    }
    Outcome listWrite(const std::string& enters, const QStringList& more = {})
    {
        QStringList args{"--journal", QString::fromStdString(journal), "write", table("f.tbl", tunedImage()),
                         "--list", path("batch.csv")};
        return pagerctl(args + more, enters);
    }
    // The list's records, oldest first.
    std::vector<HistoryRecord> records()
    {
        auto opened = HistoryStore::open(journal);
        EXPECT_TRUE(opened.store) << opened.error;
        std::vector<HistoryRecord> all = opened.store->list({});
        std::reverse(all.begin(), all.end());
        return all;
    }

    std::string journal = bench.path("journal.sqlite");
    const std::string threeRows = "capcode1,capcode2,serial\n"
                                  "1000001,1000002,PGR00000001\n"
                                  "# the second pager\n"
                                  "1000011,1000012,PGR000000002\n"
                                  "1000021,1000022,PGR00000003\n";
};

TEST_F(PagerCtlListTest, ThreeRowsAndThreeEntersLeaveThreeRecordsNamingTheirRows)
{
    BoardSimulator& board = addBoard("board", tunedImage());
    list(threeRows);

    const Outcome run = listWrite("\n\n\n");

    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "batch.csv: 0 of 3 rows done, starting at row 1\n"
                       "row 1: written\nrow 2: written\nrow 3: written\n"
                       "list: written 3, failed attempts 0, rows left 0\n");
    const std::vector<HistoryRecord> kept = records();
    ASSERT_EQ(kept.size(), 3u);
    const std::string serials[] = {"PGR00000001", "PGR000000002", "PGR00000003"};
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kept[i].command, HistoryCommand::Write);
        EXPECT_EQ(kept[i].outcome, HistoryOutcome::Ok);
        EXPECT_EQ(kept[i].listName, "batch.csv");
        EXPECT_EQ(kept[i].listRow, static_cast<int>(i) + 1);
        EXPECT_EQ(kept[i].capcodes[0], 1000001u + 10 * i);
        EXPECT_EQ(kept[i].capcodes[1], 1000002u + 10 * i);
        EXPECT_EQ(kept[i].serial, serials[i]);
        EXPECT_EQ(kept[i].imageKinds.front(), HistoryImage::Before) << "each pager was backed up";
    }
    EXPECT_EQ(serialText(EepromImage(board.memory())), "PGR00000003 ");
    std::vector<SimRequest> transfers; // the search's query left out
    for (const SimRequest& r : board.requests())
        if (r.kind == SimRequest::Read || r.kind == SimRequest::Write)
            transfers.push_back(r);
    std::vector<SimRequest> threeWrites;
    for (int pager = 0; pager < 3; ++pager)
        threeWrites.insert(threeWrites.end(), kBackedUpWrite.begin(), kBackedUpWrite.end());
    EXPECT_EQ(transfers, threeWrites) << "a list row costs the line what a single write costs";
    EXPECT_EQ(capcodeValue(EepromImage(board.memory()), 0), 1000021u);

    const Outcome report =
        pagerctl({"--journal", QString::fromStdString(journal), "history", "--list", path("batch.csv"), "--csv"});
    ASSERT_EQ(report.code, 0) << report.err;
    EXPECT_THAT(report.out, HasSubstr("row,capcode1,capcode2,serial,state,attempts,time,outcome,serial written,port"));
    EXPECT_THAT(report.out, HasSubstr("2,1000011,1000012,PGR000000002,written,1,"));
    const Outcome json = pagerctl({"--journal", QString::fromStdString(journal), "history", "--json", "--limit", "1"});
    const QJsonObject last = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array().at(0).toObject();
    EXPECT_EQ(last["list"].toString(), "batch.csv");
    EXPECT_EQ(last["row"].toInt(), 3);
}

TEST_F(PagerCtlListTest, ASecondRunContinuesAtTheFirstRowNotDoneAndRestartBeginsAgain)
{
    addBoard("board", tunedImage());
    list(threeRows);

    const Outcome interrupted = listWrite("\n"); // the input ends after one pager
    ASSERT_EQ(interrupted.code, 0) << interrupted.err;
    EXPECT_THAT(interrupted.out, HasSubstr("list: written 1, failed attempts 0, rows left 2"));

    const Outcome again = listWrite("\n\n");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, "batch.csv: 1 of 3 rows done, continuing at row 2\n"
                         "row 2: written\nrow 3: written\n"
                         "list: written 2, failed attempts 0, rows left 0\n");

    const Outcome restarted = listWrite("\n", {"--restart"});
    EXPECT_THAT(restarted.out, HasSubstr("batch.csv: 0 of 3 rows done, starting at row 1\nrow 1: written\n"));
    std::vector<int> rows;
    for (const HistoryRecord& record : records())
        rows.push_back(record.listRow.value_or(0));
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(PagerCtlListTest, AScannedSerialNumberWritesItsRowAndAnotherIsRefused)
{
    addBoard("board", tunedImage());
    list(threeRows);

    const Outcome run = listWrite("PGR000000002\nNOTINLIST01\nPGR000000002\n\n");

    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "batch.csv: 0 of 3 rows done, starting at row 1\n"
                       "row 2: written\nrow 1: written\n"
                       "list: written 2, failed attempts 0, rows left 1\n");
    EXPECT_THAT(run.err, HasSubstr("Serial number NOTINLIST01 is not in batch.csv; nothing was written."));
    EXPECT_THAT(run.err, HasSubstr("Serial number PGR000000002 of batch.csv row 2 is already written"));
}

TEST_F(PagerCtlListTest, ARefusedValueInRowThreeWritesNothing)
{
    BoardSimulator& board = addBoard("board", tunedImage());
    list("capcode1,serial\n1000001,PGR00000001\n1000011,PGR00000002\n8,PGR00000003\n");

    const Outcome run = listWrite("\n\n\n");

    EXPECT_EQ(run.code, 3);
    EXPECT_THAT(run.err, HasSubstr("batch.csv: row 3, column capcode1"));
    EXPECT_THAT(board.requests(), IsEmpty()) << "not even the search: the list is checked first";
    EXPECT_EQ(board.memory(), tunedImage());
}

// The board pulled out during row 2 and plugged in again: the next pager
// gets row 2.
TEST_F(PagerCtlListTest, ABoardPulledOutDuringARowGivesThatRowToTheNextPager)
{
    // The search, then row 1's six frames and row 2's backup read of two.
    BoardSimulator& first = bench.add("board", [&](BoardSimSettings& s) {
        s.memory = tunedImage();
        s.unplugAfter = 9;
    });
    ports = first.linkPath();
    list(threeRows);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kPortsVariable, QString::fromStdString(ports));
    process.setProcessEnvironment(environment);
    process.start(PAGERCTL_PROGRAM, {"--journal", QString::fromStdString(journal), "write",
                                     table("f.tbl", tunedImage()), "--list", path("batch.csv")});
    ASSERT_TRUE(process.waitForStarted());
    process.setReadChannel(QProcess::StandardError);
    std::string err;
    const auto waitFor = [&](const std::string& text) {
        while (err.find(text) == std::string::npos && process.waitForReadyRead(30000))
            err += process.readAllStandardError().toStdString();
        return err.find(text) != std::string::npos;
    };
    ASSERT_TRUE(waitFor("Place the pager for row 1")) << err;
    process.write("\n");
    ASSERT_TRUE(waitFor("Place the pager for row 2")) << err;
    process.write("\n");
    ASSERT_TRUE(waitFor("The Programmed Board Disconnect !")) << err;
    err.clear();
    ASSERT_TRUE(waitFor("Place the pager for row 2")) << err;
    bench.add("board", [](BoardSimSettings& s) { s.memory = tunedImage(); });
    process.write("\n\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));

    EXPECT_EQ(process.exitCode(), 0) << err;
    EXPECT_EQ(process.readAllStandardOutput().toStdString(),
              "batch.csv: 0 of 3 rows done, starting at row 1\n"
              "row 1: written\nrow 2: failed, the next pager gets it\nrow 2: written\nrow 3: written\n"
              "list: written 3, failed attempts 1, rows left 0\n");
    std::vector<std::pair<int, HistoryOutcome>> rows;
    for (const HistoryRecord& record : records())
        rows.emplace_back(record.listRow.value_or(0), record.outcome);
    EXPECT_EQ(rows, (std::vector<std::pair<int, HistoryOutcome>>{{1, HistoryOutcome::Ok},
                                                                 {2, HistoryOutcome::Failed},
                                                                 {2, HistoryOutcome::Ok},
                                                                 {3, HistoryOutcome::Ok}}));
}

} // namespace
} // namespace pager
