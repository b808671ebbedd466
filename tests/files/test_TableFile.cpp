#include "files/TableFile.h"

#include "FileTestSupport.h"
#include "core/DefaultImage.h"

#include <gtest/gtest.h>

#include <string>

namespace pager {
namespace {

using pager::testing::caseName;

EepromImage::Bytes imageNaming(const std::string& model)
{
    EepromImage::Bytes image = DefaultImage().bytes();
    for (std::size_t i = 0; i < model.size(); ++i)
        image[kModelIdAddress + i] = static_cast<Byte>(model[i]);
    return image;
}

struct ModelCase {
    const char* name;
    std::string model; // written from address 96 on
    bool accepted;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

class ModelIdTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelIdTest, OnlyTQM07IsAccepted)
{
    EXPECT_EQ(hasPagerModelId(imageNaming(GetParam().model)), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Models, ModelIdTest,
    ::testing::Values(ModelCase{"TQM07", "TQM07", true},
                      ModelCase{"OtherFirmwareVersionIgnored", "TQM07X9.99", true},
                      ModelCase{"OtherModel", "TQM08", false},
                      ModelCase{"LowerCase", "tqm07", false},
                      ModelCase{"ShiftedByOne", std::string("\0TQM07", 6), false},
                      ModelCase{"BlankBytes", std::string(5, '\0'), false}),
    caseName<ModelCase>);

TEST(ModelIdTest, AnImageOfZerosIsNoPager)
{
    EXPECT_FALSE(hasPagerModelId(EepromImage::Bytes{}));
}

TEST(TableFileFormat, ImageThenBandThenMultiplier)
{
    EepromImage::Bytes image{};
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<Byte>(255 - i);
    const TableFileBytes bytes = encodeTableFile(image, 4, 3);
    EXPECT_EQ(bytes.size(), 258u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), bytes.begin()));
    EXPECT_EQ(bytes[256], 4);
    EXPECT_EQ(bytes[257], 3);
    EXPECT_EQ(decodeTableFile(bytes), (TableFile{image, Byte{4}, Byte{3}}));
}

} // namespace
} // namespace pager
