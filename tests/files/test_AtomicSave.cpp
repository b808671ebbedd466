// A save that cannot be completed leaves the old file exactly as it was and
// no temporary file behind, and says why.
#include "files/AtomicSave.h"

#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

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

} // namespace
} // namespace pager
