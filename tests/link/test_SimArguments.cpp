/*
 * Tests the simulator's command-line layer: LoadSimImage reads a pager memory image from a file,
 * and ParseSimArguments turns an argument list into BoardSimSettings. Both report failure by
 * returning an empty result and filling the error string, and the tests check that string for the
 * file path and a fixed phrase. The fixture writes throwaway files of a chosen size into a
 * temporary directory, so each case controls exactly how many bytes the loader sees.
 */
#include "board_sim/SimArguments.h"

#include "core/DefaultImage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace pager {
namespace {

// The temporary directory belongs to the fixture, so every file made in it is deleted when the
// test ends.
class SimImageFiles : public ::testing::Test {
protected:
    // Writes `size` bytes: the first 256 are `fill` and any after them are 4. A 258-byte file
    // therefore holds 256 fill bytes and then two bytes of 4. The file is named after its decimal
    // size, so two calls with the same size write to the same path.
    std::string fileOf(std::size_t size, Byte fill)
    {
        const std::string path = m_dir.filePath(QString::number(size)).toStdString();
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i)
            out.put(static_cast<char>(i < 256 ? fill : 4));
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(SimImageFiles, RawImageAndTableFileAreAccepted)
{
    // Only the first and last of the 256 image bytes are checked, so the two extra bytes of the
    // 258-byte file take no part in what is asserted about the image.
    for (const std::size_t size : {std::size_t{256}, std::size_t{258}}) {
        std::string error;
        const auto image = LoadSimImage(fileOf(size, 0xA5), error);
        ASSERT_TRUE(image) << size;
        EXPECT_EQ((*image)[0], 0xA5);
        EXPECT_EQ((*image)[255], 0xA5);
        EXPECT_TRUE(error.empty());
    }
}

TEST_F(SimImageFiles, OtherFilesAreRefusedWithAMessage)
{
    // Together with the accepted cases, this shows that only files of exactly 256 or 258 bytes
    // load. Every refusal must name the offending path in its message.
    for (const std::size_t size : {std::size_t{0}, std::size_t{255}, std::size_t{257}, std::size_t{259},
                                   std::size_t{4096}}) {
        std::string error;
        const std::string path = fileOf(size, 0);
        EXPECT_FALSE(LoadSimImage(path, error)) << size;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("not a pager image"), std::string::npos) << error;
    }
    std::string error;
    // A file that was never created gets a different message from a file of the wrong size.
    EXPECT_FALSE(LoadSimImage(m_dir.filePath("missing").toStdString(), error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST(SimArguments, OptionsSetTheBoard)
{
    std::string error;
    // "--no-pacing", "--bad-sum" and "--silent" take no value, and every other option here takes
    // the next argument. "--stray Z" yields the single stray byte 'Z'.
    const auto parsed = ParseSimArguments({"--link", "/tmp/b", "--no-pacing", "--delay-ms", "700", "--write-ms",
                                           "5", "--bad-sum", "--silent", "--model", "XY9", "--unplug-after", "3",
                                           "--stray", "Z"},
                                          error);
    ASSERT_TRUE(parsed) << error;
    const BoardSimSettings& s = parsed->settings;
    EXPECT_EQ(s.linkPath, "/tmp/b");
    EXPECT_FALSE(s.pacing);
    EXPECT_EQ(s.replyDelay.count(), 700);
    EXPECT_EQ(s.writeTime.count(), 5);
    EXPECT_TRUE(s.badSum);
    EXPECT_TRUE(s.silent);
    EXPECT_EQ(s.unplugAfter, 3);
    EXPECT_EQ(s.strayBytes, std::vector<Byte>{'Z'});
    // "XY9" is padded with spaces to five bytes at offset 96. The five bytes from 101 still hold
    // "V5.09", so --model rewrites only the name field and leaves the version alone.
    EXPECT_EQ(std::string(s.memory.begin() + 96, s.memory.begin() + 101), "XY9  ");
    EXPECT_EQ(std::string(s.memory.begin() + 101, s.memory.begin() + 106), "V5.09");
}

TEST(SimArguments, DefaultsAreAWellBehavedBoardWithTheDefaultImage)
{
    std::string error;
    // Only --link is required; everything else falls back to its default.
    const auto parsed = ParseSimArguments({"--link", "/tmp/b"}, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->settings.memory, DefaultImage().bytes());
    EXPECT_TRUE(parsed->settings.pacing);
    EXPECT_FALSE(parsed->settings.silent);
    EXPECT_EQ(parsed->settings.unplugAfter, 0);
}

TEST(SimArguments, BadCommandLinesAreRefusedWithAMessage)
{
    // The cases are: no --link at all, --link without a path, a non-numeric or negative delay, a
    // delay option without its value, a model longer than five bytes ("TOOLONG" has seven), an
    // empty model, and an unknown option. An explicit "--unplug-after 0" is refused even though 0
    // is the default.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--no-pacing"},
        {"--link"},
        {"--link", "/tmp/b", "--delay-ms", "soon"},
        {"--link", "/tmp/b", "--delay-ms", "-5"},
        {"--link", "/tmp/b", "--delay-ms"},
        {"--link", "/tmp/b", "--model", "TOOLONG"},
        {"--link", "/tmp/b", "--model", ""},
        {"--link", "/tmp/b", "--unplug-after", "0"},
        {"--link", "/tmp/b", "--frobnicate"},
    };
    for (const auto& args : bad) {
        std::string error;
        // The case is labelled only by its argument count, so two failing cases of the same length
        // print the same label.
        EXPECT_FALSE(ParseSimArguments(args, error)) << args.size();
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace pager
