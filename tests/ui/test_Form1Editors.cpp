// The editor boxes and option lists of the three pages, typed into key by key
// through the real widgets: every accepted key stores at once, a refused key
// warns and leaves the stored value as it was.
#include "Form1Fixture.h"

#include <QCheckBox>
#include <QComboBox>

#include <vector>

using namespace pager;
using pager::testing::Form1Fixture;
using pager::testing::ScriptedUser;

namespace {
// Returns `count` consecutive cell values starting at `from`, so a whole field can be compared at
// once. A count of 0 gives an empty vector.
std::vector<int> cells(const EepromImage& image, int from, int count)
{
    std::vector<int> values;
    for (int a = from; a < from + count; ++a)
        values.push_back(image.cell(a));
    return values;
}
} // namespace

TEST_F(Form1Fixture, CapcodeIsStoredOnEveryKeyAndShownPaddedWhenLeft)
{
    // 0x92 has its top bit set. After typing, the cell reads 0x80: that bit is kept and the
    // remaining bits are replaced by the capcode's top bits.
    image().setCell(12, 0x92); // capcode 2 enabled: the enable bit must stay
    typeInto(w().txtAddr[1], "123");
    // 123 fits in the low byte, so cells 12 to 14 of the second capcode read 0x80, 0x00, 123. Each
    // keystroke stores at once, before the box is left.
    EXPECT_EQ(cells(image(), 12, 3), (std::vector<int>{0x80, 0x00, 123}));
    leaveBox();
    // Leaving the box pads the shown value to seven digits.
    EXPECT_EQ(w().txtAddr[1]->text(), "0000123");
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(Form1Fixture, RefusedCapcodeKeyWarnsAndKeepsWhatWasStored)
{
    // 2097151 is 0x1FFFFF. Its top byte 0x1F combined with the kept 0x80 bit gives 0x9F.
    typeInto(w().txtAddr[0], "2097151");
    EXPECT_EQ(cells(image(), 8, 3), (std::vector<int>{0x9F, 0xFF, 0xFF}));
    leaveBox();
    typeInto(w().txtAddr[0], "209715");
    QTest::keyClick(w().txtAddr[0], Qt::Key_2); // 2097152 is one too many
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Please insert a number between 9 to 2097151"});
    // 209715 is 0x033333, stored as 0x83 0x33 0x33 together with the 0x80 bit. This is the last
    // value any keystroke got accepted for.
    EXPECT_EQ(cells(image(), 8, 3), (std::vector<int>{0x83, 0x33, 0x33})) << "209715 stays stored";
    EXPECT_EQ(w().txtAddr[0]->text(), "0209715");
    EXPECT_TRUE(w().txtAddr[0]->hasFocus());

    user.clear();
    leaveBox();
    // The "1" is stored as 0x80 0x00 0x01. The "x" is refused with the numeric warning.
    typeInto(w().txtAddr[0], "1x");
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Please insert a numeric!"});
    EXPECT_EQ(cells(image(), 8, 3), (std::vector<int>{0x80, 0x00, 0x01}));
}

TEST_F(Form1Fixture, TabbingIntoABoxDoesNotOverwriteIt)
{
    // Snapshot of the image, compared after focus has come and gone without typing.
    const EepromImage before = image();
    w().txtAddr[0]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Only a Tab release reaches the box. It must not count as a typed key that rewrites the
    // value.
    QTest::keyRelease(w().txtAddr[0], Qt::Key_Tab); // the tail of the key that brought the focus in
    leaveBox();
    EXPECT_EQ(image(), before);
    EXPECT_EQ(w().txtAddr[0]->text(), "1234567");
}

TEST_F(Form1Fixture, PasswordDigitsAreRightAligned)
{
    typeInto(w().txtPass, "42");
    // One digit per cell in cells 4 to 7, right-aligned: "42" becomes 0, 0, 4, 2.
    EXPECT_EQ(cells(image(), 4, 4), (std::vector<int>{0, 0, 4, 2}));
    leaveBox();
    EXPECT_EQ(w().txtPass->text(), "0042");

    // The "4" is stored as 0, 0, 0, 4. The "." is refused with the decimal warning, and the box
    // shows the stored value padded to four digits.
    typeInto(w().txtPass, "4.");
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Please insert a decimal numeric!"});
    EXPECT_EQ(cells(image(), 4, 4), (std::vector<int>{0, 0, 0, 4}));
    EXPECT_EQ(w().txtPass->text(), "0004");
}

TEST_F(Form1Fixture, PasswordModificationAndBatterySavingStoreWholeBytes)
{
    // Cell 28 holds a whole byte: 0 when unchecked and 14 when checked.
    w().chkPass->setChecked(false);
    EXPECT_EQ(image().cell(28), 0);
    w().chkPass->setChecked(true);
    EXPECT_EQ(image().cell(28), 14);

    image().setCell(29, 3);
    // init_ctl reloads the widgets from the image. The nonzero 3 in cell 29 then reads as checked,
    // and unchecking writes a whole 0 back.
    window().init_ctl();
    EXPECT_TRUE(w().chkSave->isChecked());
    w().chkSave->setChecked(false);
    EXPECT_EQ(image().cell(29), 0);
}

TEST_F(Form1Fixture, SerialNumberShowsOnlyWithMatchingCheckBytes)
{
    EXPECT_EQ(w().textSN->text(), "") << "the default stamp has no check bytes";
    // Twelve ASCII digits in cells 120 to 131, the last one '1', which matches the text expected
    // below.
    for (int i = 0; i < 12; ++i)
        image().setCell(120 + i, i == 11 ? '1' : '0');
    image().setCell(132, 0x02);
    image().setCell(133, 0x41);
    window().init_ctl();
    EXPECT_EQ(w().textSN->text(), "000000000001");
    EXPECT_TRUE(w().textSN->isReadOnly());
}

TEST_F(Form1Fixture, TimeListsAndBaudKeepTheirNeighbouringBits)
{
    image().setCell(32, 0xE1);
    image().setCell(36, 0x66);
    image().setCell(31, 0xFC);
    window().init_ctl();
    EXPECT_EQ(w().cboORC->currentText(), "5 min");
    EXPECT_EQ(w().cboSLC->currentText(), "Disable");
    EXPECT_EQ(w().cboBaud->currentText(), "1200 bps");

    // Choosing "30 sec" turns 0xE1 into 0xE3 in cell 32 (bit 1 set) and 0x66 into 0x64 in cell 36
    // (bit 1 cleared). Every other bit of both cells stays as loaded.
    w().cboSLC->setCurrentIndex(w().cboSLC->findText("30 sec"));
    EXPECT_EQ(image().cell(32), 0xE3);
    EXPECT_EQ(image().cell(36), 0x64);

    // 0xFC becomes 0xEC, so only bit 4 of cell 31 changes.
    w().cboBaud->setCurrentIndex(w().cboBaud->findText(" 512 bps"));
    EXPECT_EQ(image().cell(31), 0xEC);

    // Index 0 is chosen first so that index 4 is a real change. Both fields are then read back
    // through GetField.
    w().cboORC->setCurrentIndex(0);
    w().cboORC->setCurrentIndex(4);
    EXPECT_EQ(image().GetField(32, 0, 1), 1);
    EXPECT_EQ(image().GetField(36, 4, 2), 3);
}

TEST_F(Form1Fixture, TuneListsFollowTheirStoredCodes)
{
    const int codes[] = {0x24, 25, 16, 0x27};
    // Tune codes go in the even cells 80, 82, 84 and 86. The lists cboMusicType 2 to 5 show them
    // row by row.
    for (int row = 0; row < 4; ++row)
        image().setCell(80 + 2 * row, codes[row]);
    window().init_ctl();
    EXPECT_EQ(w().cboMusicType.at(2)->currentText(), "Tone 1");
    EXPECT_EQ(w().cboMusicType.at(3)->currentText(), "Tone 5");
    EXPECT_EQ(w().cboMusicType.at(4)->currentText(), "Music 11");
    EXPECT_EQ(w().cboMusicType.at(5)->currentText(), "Tone 4");

    w().cboMusicType.at(2)->setCurrentIndex(w().cboMusicType.at(2)->findText("Music 16"));
    EXPECT_EQ(image().cell(80), 21);
}

TEST_F(Form1Fixture, MusicLengthIsStoredInHalfSeconds)
{
    // "12" is stored as 24, twice the typed number.
    typeInto(w().txtMusicLen.at(4), "12");
    EXPECT_EQ(image().cell(81), 24);
    QTest::keyClick(w().txtMusicLen.at(4), Qt::Key_8); // 128 is refused
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Please insert a number between 000 to 127 or 255(continue)"});
    EXPECT_EQ(image().cell(81), 24);
    // After the refused 8, the box shows the still-stored 12 padded to three digits.
    EXPECT_EQ(w().txtMusicLen.at(4)->text(), "012");

    user.clear();
    leaveBox();
    typeInto(w().txtMusicLen.at(4), "255");
    ASSERT_FALSE(user.shown().empty());
    EXPECT_EQ(user.shown().back(),
              (ScriptedUser::Shown{ScriptedUser::Shown::Information,
                                   "Please disable the Reminder Tone Option,otherwise the music can not continue."}));
    // 255 is stored as it is, not doubled, and is followed by an information message rather than a
    // warning.
    EXPECT_EQ(image().cell(81), 255);
    leaveBox();
    EXPECT_EQ(w().txtMusicLen.at(4)->text(), "255");
}

TEST_F(Form1Fixture, PhrasesAreTypedInTheDisplayCharacters)
{
    w().chkCtl.at(6)->setChecked(true);
    typeInto(w().txtPhrase[0], "hello");
    // Each key is mapped to a display character: "hello" shows as "HELL0".
    EXPECT_EQ(w().txtPhrase[0]->text(), "HELL0");
    // One cell per typed character. The rest of the twelve-cell phrase holds 12.
    EXPECT_EQ(cells(image(), 136, 12), (std::vector<int>{23, 20, 26, 26, 0, 12, 12, 12, 12, 12, 12, 12}));

    typeInto(w().txtPhrase[1], "ok");
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Please insert a valid char!"});
    // The "o" is accepted as "0". The "k" is refused and nothing after it is stored.
    EXPECT_EQ(w().txtPhrase[1]->text(), "0");
    EXPECT_EQ(cells(image(), 148, 12), (std::vector<int>{0, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}));

    leaveBox();
    typeInto(w().txtPhrase[2], "Bus");
    EXPECT_EQ(w().txtPhrase[2]->text(), "buS");
    EXPECT_EQ(cells(image(), 160, 3), (std::vector<int>{17, 35, 33}));
}

TEST_F(Form1Fixture, AStoredNoEditedInPlaceStaysInsideItsPhrase)
{
    w().chkCtl.at(6)->setChecked(true);
    for (int i = 0; i < 12; ++i)
        image().setCell(136 + i, 10); // twelve "no": 24 characters on screen
    image().setCell(148, 1);
    window().init_ctl();
    EXPECT_EQ(w().txtPhrase[0]->text(), "nononononono") << "the box holds twelve characters";
    w().txtPhrase[0]->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // Puts the whole 24-character text into the box as if edited in place. The End key then drives
    // the store.
    w().txtPhrase[0]->setText(QString("no").repeated(12)); // as shown, edited in place
    QTest::keyClick(w().txtPhrase[0], Qt::Key_End);
    // Cell 148 is the first cell of the next phrase (136 + 12). Storing never spills past the
    // edited phrase's twelve cells.
    EXPECT_EQ(image().cell(148), 1) << "the next phrase is untouched";
    // The text is stored again one character per cell, so "no" becomes 28, 29 instead of the
    // single 10.
    EXPECT_EQ(cells(image(), 136, 4), (std::vector<int>{28, 29, 28, 29}));
}
