/*
 * Tests SystemPortList. ports() turns a colon-separated list into the listed paths that exist at
 * the moment of the call, keeping the listed order. existingPaths treats a dangling symbolic link
 * as absent. naturalLess orders device paths so that runs of digits compare by their numeric
 * value.
 */
#include "LinkTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace pager {
namespace {

using namespace pager::testing;

TEST(SystemPortList, GivenListGivesExactlyTheExistingPathsInOrder)
{
    QTemporaryDir dir;
    auto file = [&](const char* name) {
        const std::string path = dir.filePath(name).toStdString();
        std::ofstream(path).put('x');
        return path;
    };
    const std::string b = file("b");
    const std::string a = file("a");
    const std::string gone = dir.filePath("gone").toStdString();

    // The empty entry from "::" and the trailing ':' are ignored, and `gone` is dropped because it
    // was never created.
    SystemPortList list{b + "::" + gone + ":" + a + ":"};
    EXPECT_EQ(list.ports(), (std::vector<std::string>{b, a}));

    // ports() checks existence again on every call, so removing a file drops it from the next
    // result.
    std::filesystem::remove(b);
    EXPECT_EQ(list.ports(), (std::vector<std::string>{a})) << "a path that disappears is an unplugged port";

    list.setListed("");
    EXPECT_TRUE(list.ports().empty());
}

TEST(SystemPortList, DanglingLinkIsNoPort)
{
    QTemporaryDir dir;
    const std::string link = dir.filePath("board").toStdString();
    // The link points at a file that does not exist; because existence is judged through the link,
    // the link does not count as a port.
    std::filesystem::create_symlink(dir.filePath("nothing").toStdString(), link);
    EXPECT_TRUE(SystemPortList::existingPaths(link).empty());
}

TEST(SystemPortList, NaturalOrderOfDevicePaths)
{
    // Expected results: "ttyS2" sorts before "ttyS10" and "ttyUSB2" before "ttyUSB10". "ttyS02"
    // lands between "ttyS1" and "ttyS2", just before the other path whose number is also 2.
    std::vector<std::string> paths = {"/dev/ttyUSB10", "/dev/ttyS10", "/dev/ttyUSB2", "/dev/ttyS2",
                                      "/dev/ttyACM0", "/dev/ttyS02", "/dev/ttyS1"};
    std::sort(paths.begin(), paths.end(), SystemPortList::naturalLess);
    EXPECT_EQ(paths, (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyS02", "/dev/ttyS2",
                                                "/dev/ttyS10", "/dev/ttyUSB2", "/dev/ttyUSB10"}));
}

} // namespace
} // namespace pager
