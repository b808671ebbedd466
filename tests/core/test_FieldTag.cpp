#include "core/FieldTag.h"
#include "core/LayoutSuffix.h"

#include <gtest/gtest.h>

TEST(FieldTagTest, ReadsAddressBitWidthAndKind)
{
    const auto tag = pager::parseFieldTag("&H24,6,2,cbo");
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->address, 0x24);
    EXPECT_EQ(tag->bit, 6);
    EXPECT_EQ(tag->width, 2);
    EXPECT_TRUE(tag->isList());
}

TEST(FieldTagTest, KeepsItsMeaningWithTheLayoutSuffixBehind)
{
    const std::string tag = "&H8,7,1,chk" + pager::makeLayoutSuffix(pager::DesignGeometry{3600, 333, 2736, 225}, 9);
    EXPECT_EQ(tag, "&H8,7,1,chk,#3600#333#2736#225#9#");
    const auto parsed = pager::parseFieldTag(tag);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->address, 8);
    EXPECT_EQ(parsed->bit, 7);
    EXPECT_TRUE(parsed->isCheckBox());
}

TEST(FieldTagTest, UnboundTagsYieldNothing)
{
    for (const char* tag : {"", "&H50", "&H50,#1#2#3#4#9#", "&H8,7,1", "8,7,1,chk", "&HZZ,1,1,chk"})
        EXPECT_FALSE(pager::parseFieldTag(tag)) << tag;
    // An unknown kind still parses; the refresh skips it by its kind.
    const auto odd = pager::parseFieldTag("&H8,7,1,CHK");
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->isCheckBox());
}

TEST(LayoutSuffixTest, WritesWhatTheControlHas)
{
    EXPECT_EQ(pager::makeLayoutSuffix(std::nullopt, std::nullopt), ",#");
    EXPECT_EQ(pager::makeLayoutSuffix(pager::DesignGeometry{1, 2, 3, 4}, std::nullopt), ",#1#2#3#4#");
    EXPECT_EQ(pager::makeLayoutSuffix(pager::DesignGeometry{-12, -15, 9528, 6660}, 8.25),
              ",#-12#-15#9528#6660#8.25#");
}

TEST(LayoutSuffixTest, ReadsNumbersUntilOneIsNotClosed)
{
    using A = std::array<double, 5>;
    EXPECT_EQ(pager::readLayoutSuffix("&H8,7,1,chk,#3600#333#2736#225#9#"), (A{3600, 333, 2736, 225, 9}));
    EXPECT_EQ(pager::readLayoutSuffix(",#1#2#3#4#"), (A{1, 2, 3, 4, 0}));
    EXPECT_EQ(pager::readLayoutSuffix(",#1#2#3"), (A{1, 2, 0, 0, 0}));
    EXPECT_EQ(pager::readLayoutSuffix(",#"), (A{0, 0, 0, 0, 0}));
    EXPECT_EQ(pager::readLayoutSuffix("no suffix"), (A{0, 0, 0, 0, 0}));
}
