// The field table: every bound check box and list with its field, in the
// window's order, and the map that names every byte of the image.
#include "core/FieldMap.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace pager;

namespace {

struct Expected {
    const char* control;
    const char* tag;
    Page page;
    const char* caption;
    bool enabledAtStart;
};

constexpr Page P1 = Page::CodeAndFeatures;
constexpr Page P2 = Page::AlertAndPhase;
constexpr Page P3 = Page::MusicAndTone;

// In the window's order of controls.
const Expected kExpected[] = {
    {"chkCtl(10)", "&H8,7,1,chk", P1, "1st Capcode Enable", false},
    {"chkCtl(13)", "&H14,7,1,chk", P1, "4th Capcode Enable", true},
    {"chkCtl(12)", "&H10,7,1,chk", P1, "3rd Capcode Enable", true},
    {"chkCtl(11)", "&HC,7,1,chk", P1, "2nd Capcode Enable", true},
    {"cboCtl(8)", "&H48,4,1,cbo", P1, "Language", true},
    {"chkCtl(103)", "&H58,7,1,chk", P3, "Vibrate Then Beep", true},
    {"chkCtl(133)", "&H5E,7,1,chk", P3, "Vibrate Then Beep", false},
    {"chkCtl(134)", "&H5E,3,1,chk", P3, "Tone Of Fun. Bit", false},
    {"chkCtl(104)", "&H58,3,1,chk", P3, "Tone Of Fun. Bit", true},
    {"chkCtl(114)", "&H5A,3,1,chk", P3, "Tone Of Fun. Bit", false},
    {"chkCtl(113)", "&H5A,7,1,chk", P3, "Vibrate Then Beep", false},
    {"chkCtl(124)", "&H5C,3,1,chk", P3, "Tone Of Fun. Bit", false},
    {"chkCtl(123)", "&H5C,7,1,chk", P3, "Vibrate Then Beep", false},
    {"chkCtl(5)", "&H20,5,1,chk", P2, "Password Required Enable", true},
    {"chkCtl(2)", "&H20,7,1,chk", P2, "Manual Programming Enable", true},
    {"chkCtl(1)", "&H20,6,1,chk", P2, "Frequency Modification Enable", true},
    {"chkCtl(3)", "&H20,3,1,chk", P2, "Air Lock Of Pager", true},
    {"cboCtl(6)", "&H1E,7,1,cbo", P2, "Pager Signal Polarity", true},
    {"cboCtl(7)", "&H21,6,1,cbo", P2, "Character Set Of Pager ", true},
    {"chkCtl(0)", "&H44,0,1,chk", P2, "Disable LCD Invert", true},
    {"cboCtl(5)", "&H21,5,1,cbo", P2, "Display Message Mode", true},
    {"chkCtl(6)", "&H48,6,1,chk", P2, "External Phrase Enable", true},
    {"cboCtl(2)", "&H24,6,2,cbo", P2, "Reminder Tone Time", true},
    {"cboCtl(1)", "&H24,2,2,cbo", P2, "Low Battery Alter Time", true},
    {"chkCtl(4)", "&H20,2,1,chk", P2, "Air Write Of Pager", true},
};

std::vector<std::string> texts(std::span<const std::string_view> entries)
{
    return {entries.begin(), entries.end()};
}

} // namespace

TEST(FieldMapTest, BoundFieldsAreTheWindowsControlsInOrder)
{
    const auto fields = boundFields();
    ASSERT_EQ(fields.size(), std::size(kExpected));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const BoundField& f = fields[i];
        const Expected& e = kExpected[i];
        SCOPED_TRACE(e.control);
        EXPECT_EQ(f.controlName(), e.control);
        EXPECT_EQ(f.tagText(), e.tag);
        EXPECT_EQ(f.page, e.page);
        EXPECT_EQ(f.caption, e.caption);
        EXPECT_EQ(f.enabledAtStart, e.enabledAtStart);
        // Every position of a list fits its field; a check box is one bit.
        if (f.isList())
            EXPECT_LE(f.entries.size(), std::size_t{1} << f.width);
        else
            EXPECT_EQ(f.width, 1);
        EXPECT_EQ(findBoundField(f.kind, f.index), &f);
    }
}

TEST(FieldMapTest, ListEntriesAreDeclaredOnceInTheirOrder)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(texts(findBoundField(BoundField::Kind::List, 8)->entries), (V{"English", "Spanish"}));
    EXPECT_EQ(texts(findBoundField(BoundField::Kind::List, 6)->entries), (V{"Normal", "Invert"}));
    EXPECT_EQ(texts(findBoundField(BoundField::Kind::List, 7)->entries), (V{"Standard", "OEC(china)"}));
    EXPECT_EQ(texts(findBoundField(BoundField::Kind::List, 5)->entries), (V{"Counter", "Direct"}));
    for (int reminderOrBattery : {2, 1})
        EXPECT_EQ(texts(findBoundField(BoundField::Kind::List, reminderOrBattery)->entries),
                  (V{"Disable", "120 sec", "10 min", "60 min"}));
    EXPECT_EQ(findBoundField(BoundField::Kind::CheckBox, 7), nullptr);
    EXPECT_EQ(findBoundField(BoundField::Kind::List, 10), nullptr);
}

TEST(FieldMapTest, ImageAreasNameEveryAddressOnceInOrder)
{
    int next = 0;
    for (const ImageArea& area : imageAreas()) {
        EXPECT_EQ(area.first, next) << area.name;
        EXPECT_LE(area.first, area.last) << area.name;
        EXPECT_FALSE(area.name.empty());
        next = area.last + 1;
    }
    EXPECT_EQ(next, 256);
    EXPECT_THROW(imageAreaAt(256), std::out_of_range);
    EXPECT_THROW(imageAreaAt(-1), std::out_of_range);
}

TEST(FieldMapTest, ABytesAreaAndFieldsNameWhatDiffersThere)
{
    struct Case {
        int address;
        const char* area;
        Page page;
    };
    const Case cases[] = {
        {9, "1st capcode", P1},       {14, "2nd capcode", P1},         {6, "Password Code", P2},
        {50, "Frequency digits", P1}, {98, "Model ID", Page::None},    {125, "Serial Number", P1},
        {133, "Serial number check bytes", Page::None}, {136, "Phrase 71", P2},
        {255, "Phrase 80", P2},       {85, "Capcode #3: Music Length", P3}, {1, "Unused bytes", Page::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(imageAreaAt(c.address).name, c.area) << c.address;
        EXPECT_EQ(imageAreaAt(c.address).page, c.page) << c.address;
    }

    std::vector<std::string> at32;
    for (const BoundField* field : boundFieldsAt(32))
        at32.push_back(field->controlName());
    EXPECT_EQ(at32, (std::vector<std::string>{"chkCtl(5)", "chkCtl(2)", "chkCtl(1)", "chkCtl(3)", "chkCtl(4)"}));
    EXPECT_EQ(boundFieldsAt(90).front()->readableName(), "Capcode #2: Tone Of Fun. Bit");
    EXPECT_TRUE(boundFieldsAt(120).empty());
}

TEST(FieldMapTest, PagesHaveTheirNames)
{
    EXPECT_EQ(pageName(P1), "Code and Features");
    EXPECT_EQ(pageName(P2), "Alert and Phase");
    EXPECT_EQ(pageName(P3), "Music and Tone");
    EXPECT_EQ(pageName(Page::None), "");
}
