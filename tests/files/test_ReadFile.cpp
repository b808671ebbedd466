// Reading the start of a file: as many bytes as asked for, whatever size the
// file says it has.
#include "files/ReadFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace pager;

namespace {

class ReadFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "read-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string fileOf(std::size_t size)
    {
        const std::string path = (m_folder / ("f" + std::to_string(size))).string();
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i)
            out.put(static_cast<char>(i % 251));
        return path;
    }
    std::filesystem::path m_folder;
};

TEST_F(ReadFileTest, GivesTheWholeFileOrItsFirstBytes)
{
    struct Case {
        std::size_t size;
        std::size_t limit;
    };
    for (const Case c : {Case{0, 10}, Case{5, 10}, Case{10, 10}, Case{11, 10}, Case{100000, 1u << 30},
                         Case{100000, 70000}}) {
        const FileRead read = readFileStart(fileOf(c.size), c.limit);
        ASSERT_TRUE(read.ok()) << c.size;
        const std::size_t expected = std::min(c.size, c.limit);
        ASSERT_EQ(read.bytes.size(), expected) << c.size << " of at most " << c.limit;
        for (std::size_t i = 0; i < expected; i += 997)
            EXPECT_EQ(read.bytes[i], i % 251) << "byte " << i;
    }
}

TEST_F(ReadFileTest, ReadsAFileThatSaysItIsEmptyToItsEnd)
{
    // The system's own files give a size of 0 and still have text.
    const FileRead read = readFileStart("/proc/self/status", 1u << 20);
    ASSERT_TRUE(read.ok());
    EXPECT_GT(read.bytes.size(), 100u);
    EXPECT_TRUE(std::string(read.bytes.begin(), read.bytes.end()).starts_with("Name:"));
}

} // namespace
