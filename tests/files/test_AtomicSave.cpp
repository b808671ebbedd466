// A save that cannot be completed leaves the old file exactly as it was and
// no temporary file behind, and says why.
#include "files/AtomicSave.h"

#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pager {
namespace {

using namespace pager::testing;

const std::vector<Byte> kOldContent(300, 0x11);
const std::vector<Byte> kNewContent(258, 0x22);

// The machine's calls, with one step made to fail as a full disk, a failing
// disk or a refused rename would. A failing write first writes half of what
// it was given, so the temporary file is left half-written.
class FailingCalls : public SystemSaveCalls {
public:
    enum class Step { Create, Write, Flush, Close, Rename };

    FailingCalls(Step step, int error) : m_step(step), m_error(error) {}

    int createNew(const std::string& path, mode_t mode, int& fd) override
    {
        return m_step == Step::Create ? m_error : SystemSaveCalls::createNew(path, mode, fd);
    }
    int write(int fd, std::span<const Byte> bytes, std::size_t& written) override
    {
        if (m_step != Step::Write)
            return SystemSaveCalls::write(fd, bytes, written);
        if (m_halfWritten)
            return m_error;
        m_halfWritten = true;
        return SystemSaveCalls::write(fd, bytes.first(bytes.size() / 2), written);
    }
    int flush(int fd) override { return m_step == Step::Flush ? m_error : SystemSaveCalls::flush(fd); }
    int close(int fd) override
    {
        const int error = SystemSaveCalls::close(fd);
        return m_step == Step::Close ? m_error : error;
    }
    int rename(const std::string& from, const std::string& to) override
    {
        return m_step == Step::Rename ? m_error : SystemSaveCalls::rename(from, to);
    }

private:
    Step m_step;
    int m_error;
    bool m_halfWritten = false;
};

struct InjectedCase {
    const char* name;
    FailingCalls::Step step;
    int error;
    FileFailure::Kind kind;
    const char* reasonPart;
};

void PrintTo(const InjectedCase& c, std::ostream* os) { *os << c.name; }

class InjectedSaveFailureTest : public ::testing::TestWithParam<InjectedCase> {};

TEST_P(InjectedSaveFailureTest, LeavesTheOldFileAndNoTemporaryFile)
{
    const InjectedCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.path("pager.tbl");
    writeBytes(path, kOldContent);

    FailingCalls calls(c.step, c.error);
    const auto failure = saveFileAtomically(path, kNewContent, calls);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, c.kind);
    EXPECT_NE(failure->reason.find(c.reasonPart), std::string::npos) << failure->reason;
    EXPECT_EQ(readBytes(path), kOldContent);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"pager.tbl"});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, InjectedSaveFailureTest,
    ::testing::Values(
        InjectedCase{"CreateInAReadOnlyFolder", FailingCalls::Step::Create, EACCES, FileFailure::Kind::NoPermission,
                     "permission denied"},
        InjectedCase{"CreateOnAReadOnlyDisk", FailingCalls::Step::Create, EROFS, FileFailure::Kind::ReadOnlyDisk,
                     "read-only"},
        InjectedCase{"DiskFullHalfWay", FailingCalls::Step::Write, ENOSPC, FileFailure::Kind::DiskFull, "full"},
        InjectedCase{"QuotaUsedUpHalfWay", FailingCalls::Step::Write, EDQUOT, FileFailure::Kind::DiskFull, "quota"},
        InjectedCase{"DiskFailsOnFlush", FailingCalls::Step::Flush, EIO, FileFailure::Kind::InputOutput,
                     "input/output"},
        InjectedCase{"CloseReportsALateError", FailingCalls::Step::Close, ENOSPC, FileFailure::Kind::DiskFull,
                     "full"},
        InjectedCase{"RenameRefused", FailingCalls::Step::Rename, EPERM, FileFailure::Kind::NoPermission,
                     "permission denied"},
        InjectedCase{"RenameFailsOtherwise", FailingCalls::Step::Rename, EBUSY, FileFailure::Kind::Other,
                     "busy"}),
    caseName<InjectedCase>);

TEST(AtomicSave, ANewFileInAFullDiskIsNotLeftBehind)
{
    TempFolder folder;
    FailingCalls calls(FailingCalls::Step::Write, ENOSPC);
    ASSERT_TRUE(saveFileAtomically(folder.path("new.tbl"), kNewContent, calls));
    EXPECT_TRUE(folder.names().empty());
}

struct RefusalCase {
    const char* name;
    // Prepares the folder and gives the path to save to; nothing when the
    // case cannot be made here.
    std::optional<std::string> (*make)(const TempFolder&);
    FileFailure::Kind kind;
    const char* reasonPart;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class SaveRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SaveRefusalTest, SaysWhyAndChangesNothing)
{
    TempFolder folder;
    writeBytes(folder.path("other.tbl"), kOldContent);
    const auto path = GetParam().make(folder);
    if (!path)
        GTEST_SKIP() << "the superuser writes whatever the permission bits say";
    const auto namesBefore = folder.names();

    const auto failure = saveFileAtomically(*path, kNewContent);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, GetParam().kind);
    EXPECT_NE(failure->reason.find(GetParam().reasonPart), std::string::npos) << failure->reason;
    EXPECT_EQ(folder.names(), namesBefore);
    EXPECT_EQ(readBytes(folder.path("other.tbl")), kOldContent);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, SaveRefusalTest,
    ::testing::Values(
        RefusalCase{"FolderMissing", [](const TempFolder& f) -> std::optional<std::string> { return f.path("missing/pager.tbl"); },
                    FileFailure::Kind::FolderMissing, "folder does not exist"},
        RefusalCase{"FolderIsAFile", [](const TempFolder& f) -> std::optional<std::string> { return f.path("other.tbl/pager.tbl"); },
                    FileFailure::Kind::FolderMissing, "folder does not exist"},
        RefusalCase{"TargetIsAFolder",
                    [](const TempFolder& f) -> std::optional<std::string> {
                        std::filesystem::create_directory(f.path("folder.tbl"));
                        return f.path("folder.tbl");
                    },
                    FileFailure::Kind::IsFolder, "folder"},
        RefusalCase{"NoFileName", [](const TempFolder&) -> std::optional<std::string> { return ""; }, FileFailure::Kind::NotFound,
                    "no file name"},
        // Skipped as root: the superuser ignores permission bits.
        RefusalCase{"ReadOnlyFolder",
                    [](const TempFolder& f) -> std::optional<std::string> {
                        if (runningAsRoot())
                            return std::nullopt;
                        ::chmod(f.folder().c_str(), 0500);
                        return f.path("other.tbl");
                    },
                    FileFailure::Kind::NoPermission, "permission denied"},
        RefusalCase{"WriteProtectedFile",
                    [](const TempFolder& f) -> std::optional<std::string> {
                        if (runningAsRoot())
                            return std::nullopt;
                        ::chmod(f.path("other.tbl").c_str(), 0444);
                        return f.path("other.tbl");
                    },
                    FileFailure::Kind::NoPermission, "write-protected"}),
    caseName<RefusalCase>);

// A legal name, up to the system's limit on a file name, saves under exactly
// that name, although its temporary file's name must be shortened.
class LongNameTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LongNameTest, SavesUnderExactlyThatName)
{
    TempFolder folder;
    const std::string name = std::string(GetParam() - 4, 'n') + ".tbl";
    ASSERT_FALSE(saveFileAtomically(folder.path(name), kNewContent));
    EXPECT_EQ(folder.names(), std::vector<std::string>{name});
    EXPECT_EQ(readBytes(folder.path(name)), kNewContent);

    ASSERT_FALSE(saveFileAtomically(folder.path(name), kOldContent)) << "replacing it too";
    EXPECT_EQ(readBytes(folder.path(name)), kOldContent);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongNameTest, ::testing::Values(8u, 238u, 239u, 244u, 250u, std::size_t{NAME_MAX}),
                         [](const auto& tested) { return "Length" + std::to_string(tested.param); });

struct LinkCase {
    const char* name;
    bool targetExists;
    bool relative; // the link names its target relative to its own folder
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class SaveThroughLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SaveThroughLinkTest, WritesTheTargetAndKeepsTheLink)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.path("real"));
    const std::string file = folder.path("real/pager.tbl");
    if (GetParam().targetExists)
        writeBytes(file, kOldContent);
    const std::string link = folder.path("pager.tbl");
    std::filesystem::create_symlink(GetParam().relative ? std::string("real/pager.tbl") : file, link);

    ASSERT_FALSE(saveFileAtomically(link, kNewContent));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBytes(file), kNewContent);
    EXPECT_EQ(std::filesystem::directory_iterator(folder.path("real"))->path().filename(), "pager.tbl")
        << "no temporary file left beside the target";
}

INSTANTIATE_TEST_SUITE_P(Links, SaveThroughLinkTest,
                         ::testing::Values(LinkCase{"Live", true, false}, LinkCase{"LiveRelative", true, true},
                                           LinkCase{"Dangling", false, false}, LinkCase{"DanglingRelative", false, true}),
                         caseName<LinkCase>);

TEST(AtomicSave, RemovesLeftoversOfKilledSavesOfTheSameNameOnly)
{
    TempFolder folder;
    writeBytes(folder.path("pager.tbl"), kOldContent);
    const std::vector<std::string> leftovers{".pager.tbl.saving-abcd1234", ".pager.tbl.saving-0000zzzz"};
    for (const std::string& name : leftovers)
        writeBytes(folder.path(name), kOldContent);
    // Not leftovers of this name: another file's, and names that only look alike.
    const std::vector<std::string> others{".other.tbl.saving-abcd1234", ".pager.tbl.saving-abcd", "pager.tbl.saving-abcd1234",
                                          ".pager.tbl.saving-ABCD1234"};
    for (const std::string& name : others)
        writeBytes(folder.path(name), kOldContent);
    // The temporary file of a save still running (it holds its lock) stays.
    const std::string running = folder.path(".pager.tbl.saving-run12345");
    writeBytes(running, kOldContent);
    const int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    ASSERT_FALSE(saveFileAtomically(folder.path("pager.tbl"), kNewContent));
    ::close(held);

    std::vector<std::string> expected = others;
    expected.push_back("pager.tbl");
    expected.push_back(".pager.tbl.saving-run12345");
    std::vector<std::string> names = folder.names();
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(readBytes(folder.path("pager.tbl")), kNewContent);
}

TEST(AtomicSave, KeepsTheModeOfTheFileItReplaces)
{
    TempFolder folder;
    const std::string path = folder.path("pager.tbl");
    writeBytes(path, kOldContent);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_FALSE(saveFileAtomically(path, kNewContent));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(AtomicSave, KeepsTheOwnerOfTheFileItReplaces)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs root: only the superuser may give a file to another user";
    TempFolder folder;
    const std::string path = folder.path("pager.tbl");
    writeBytes(path, kOldContent);
    constexpr uid_t kOwner = 65534; // nobody
    constexpr gid_t kGroup = 65534;
    ASSERT_EQ(::chown(path.c_str(), kOwner, kGroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);

    ASSERT_FALSE(saveFileAtomically(path, kNewContent));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kOwner);
    EXPECT_EQ(status.st_gid, kGroup);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    EXPECT_EQ(readBytes(path), kNewContent);
}

} // namespace
} // namespace pager
