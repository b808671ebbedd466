// Table files on the disk: what reading a file of any length gives, why a
// file cannot be read, and that a save reopens as the same configuration.
#include "files/TableFileStore.h"

#include "FileTestSupport.h"
#include "core/DefaultImage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace pager {
namespace {

using namespace pager::testing;

std::vector<Byte> countingBytes(std::size_t size)
{
    std::vector<Byte> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<Byte>(i * 7 + 1);
    return bytes;
}

struct LengthCase {
    const char* name;
    std::size_t fileSize;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class TableFileLengthTest : public ::testing::TestWithParam<LengthCase> {};

// The first up to 258 bytes count: missing image bytes read as 0, the band
// and multiplier are there only when the file holds them, the rest is ignored.
TEST_P(TableFileLengthTest, TakesTheFirst258BytesAndFillsTheImageWithZeros)
{
    TempFolder folder;
    const std::string path = folder.path("file.tbl");
    const std::vector<Byte> bytes = countingBytes(GetParam().fileSize);
    writeBytes(path, bytes);

    const TableFileRead read = readTableFile(path);
    ASSERT_TRUE(read.ok()) << read.failure->reason;
    EXPECT_FALSE(read.failure);
    const TableFile& table = *read.table;
    for (std::size_t addr = 0; addr < table.image.size(); ++addr)
        ASSERT_EQ(table.image[addr], addr < bytes.size() ? bytes[addr] : 0) << "address " << addr;
    EXPECT_EQ(table.bandIndex, bytes.size() > 256 ? std::optional<Byte>(bytes[256]) : std::nullopt);
    EXPECT_EQ(table.pllMultiplier, bytes.size() > 257 ? std::optional<Byte>(bytes[257]) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Lengths, TableFileLengthTest,
                         ::testing::Values(LengthCase{"Empty", 0}, LengthCase{"ShortWithModel", 150},
                                           LengthCase{"ImageOnly", 256}, LengthCase{"BandWithoutMultiplier", 257},
                                           LengthCase{"Whole", 258}, LengthCase{"Longer", 1000}),
                         caseName<LengthCase>);

TEST(TableFileRead, AShortFileKeepsItsModelAndAnotherModelIsTold)
{
    TempFolder folder;
    std::vector<Byte> bytes = countingBytes(150);
    const std::string model = "TQM07";
    std::copy(model.begin(), model.end(), bytes.begin() + 96);
    writeBytes(folder.path("short.tbl"), bytes);
    bytes[100] = '8';
    writeBytes(folder.path("other.tbl"), bytes);

    EXPECT_TRUE(hasPagerModelId(readTableFile(folder.path("short.tbl")).table->image));
    EXPECT_FALSE(hasPagerModelId(readTableFile(folder.path("other.tbl")).table->image));
}

struct ReadFailureCase {
    const char* name;
    // Makes the thing that cannot be read in the folder and gives its path.
    std::string (*make)(const TempFolder&);
    FileFailure::Kind kind;
    const char* reasonPart;
};

void PrintTo(const ReadFailureCase& c, std::ostream* os) { *os << c.name; }

class TableFileReadFailureTest : public ::testing::TestWithParam<ReadFailureCase> {};

TEST_P(TableFileReadFailureTest, GivesAReasonAndNoTable)
{
    TempFolder folder;
    const std::string path = GetParam().make(folder);
    if (path.empty())
        GTEST_SKIP() << "needs a user other than root: the superuser reads a file whatever its permission bits say";
    TableFileRead read;
    EXPECT_NO_THROW(read = readTableFile(path));
    EXPECT_FALSE(read.ok());
    ASSERT_TRUE(read.failure);
    EXPECT_EQ(read.failure->kind, GetParam().kind);
    EXPECT_NE(read.failure->reason.find(GetParam().reasonPart), std::string::npos) << read.failure->reason;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TableFileReadFailureTest,
    ::testing::Values(
        // Also what a file removed between the dialog and the read gives.
        ReadFailureCase{"Missing", [](const TempFolder& f) { return f.path("gone.tbl"); },
                        FileFailure::Kind::NotFound, "does not exist"},
        ReadFailureCase{"InAMissingFolder", [](const TempFolder& f) { return f.path("no/such.tbl"); },
                        FileFailure::Kind::NotFound, "does not exist"},
        ReadFailureCase{"Folder",
                        [](const TempFolder& f) {
                            std::filesystem::create_directory(f.path("folder.tbl"));
                            return f.path("folder.tbl");
                        },
                        FileFailure::Kind::IsFolder, "folder"},
        // A named pipe would keep a plain open waiting for a writer for ever.
        ReadFailureCase{"NamedPipe",
                        [](const TempFolder& f) {
                            ::mkfifo(f.path("pipe.tbl").c_str(), 0600);
                            return f.path("pipe.tbl");
                        },
                        FileFailure::Kind::NotAFile, "not a plain file"},
        // The superuser reads a file whatever its permission bits say: the
        // case is skipped when the tests run as root.
        ReadFailureCase{"Unreadable",
                        [](const TempFolder& f) {
                            if (runningAsRoot())
                                return std::string();
                            writeBytes(f.path("locked.tbl"), countingBytes(258));
                            ::chmod(f.path("locked.tbl").c_str(), 0200);
                            return f.path("locked.tbl");
                        },
                        FileFailure::Kind::NoPermission, "permission denied"},
        // A plain file whose reading fails: this process's memory, read at
        // address 0, which is never mapped.
        ReadFailureCase{"ReadingFails",
                        [](const TempFolder&) {
                            return std::filesystem::exists("/proc/self/mem") ? std::string("/proc/self/mem")
                                                                             : std::string();
                        },
                        FileFailure::Kind::InputOutput, "input/output error"}),
    caseName<ReadFailureCase>);

EepromImage::Bytes sampleImage()
{
    EepromImage::Bytes image = DefaultImage().bytes();
    image[0] = 0xFF;
    image[255] = 0x80;
    return image;
}

TEST(TableFileSave, ReopensAsTheSameConfigurationIn258Bytes)
{
    TempFolder folder;
    const std::string path = folder.path("saved.tbl");
    ASSERT_FALSE(saveTableFile(path, sampleImage(), 2, 3));

    EXPECT_EQ(std::filesystem::file_size(path), 258u);
    const TableFileRead read = readTableFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read.table, (TableFile{sampleImage(), Byte{2}, Byte{3}}));
    EXPECT_TRUE(hasPagerModelId(read.table->image));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"saved.tbl"});
}

TEST(TableFileSave, ReplacesALongerFileWithExactly258Bytes)
{
    TempFolder folder;
    const std::string path = folder.path("long.tbl");
    writeBytes(path, countingBytes(4000));
    ASSERT_FALSE(saveTableFile(path, sampleImage(), 4, 1));
    EXPECT_EQ(readBytes(path).size(), 258u);
    EXPECT_EQ(readTableFile(path).table->image, sampleImage());
}

TEST(TableFileSave, KeepsThePermissionsOfTheFileItReplaces)
{
    TempFolder folder;
    const std::string path = folder.path("shared.tbl");
    writeBytes(path, countingBytes(258));
    ::chmod(path.c_str(), 0604);
    ASSERT_FALSE(saveTableFile(path, sampleImage(), 4, 1));
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                  | std::filesystem::perms::others_read);
}

TEST(TableFileSave, ThroughASymbolicLinkUpdatesItsFileAndKeepsTheLink)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.path("real"));
    const std::string file = folder.path("real/default.tbl");
    writeBytes(file, countingBytes(258));
    const std::string link = folder.path("default.tbl");
    std::filesystem::create_symlink(file, link);

    ASSERT_FALSE(saveTableFile(link, sampleImage(), 4, 1));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readTableFile(file).table->image, sampleImage());
}

} // namespace
} // namespace pager
