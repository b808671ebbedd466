// The bound check boxes and lists, their side effects, the code-of-phrase box
// and the band list, driven through the real widgets.
#include "Form1Fixture.h"

#include "core/FieldMap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>

using namespace pager;
using pager::testing::Form1Fixture;
using pager::testing::ScriptedUser;

namespace {

} // namespace

TEST_F(Form1Fixture, EveryBoundControlShowsAndStoresItsField)
{
    for (const BoundField& c : boundFields()) {
        SCOPED_TRACE(c.controlName());
        QWidget* control = window().findChild<QWidget*>(QString::fromStdString(c.controlName()));
        ASSERT_NE(control, nullptr);
        const int top = (1 << c.width) - 1;
        for (int value : {top, 0}) {
            user.answerNext(true); // a tone bit asks; OK keeps it
            image().SetField(c.address, c.bit, value, c.width);
            window().init_ctl();
            if (auto* box = qobject_cast<QCheckBox*>(control))
                EXPECT_EQ(box->isChecked(), value != 0);
            else
                EXPECT_EQ(qobject_cast<QComboBox*>(control)->currentIndex(), value);
            EXPECT_EQ(image().GetField(c.address, c.bit, c.width), value);
        }
        // The user's change goes into the image and nowhere else.
        const EepromImage before = image();
        user.answerNext(true);
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            box->setChecked(true);
        } else {
            qobject_cast<QComboBox*>(control)->setCurrentIndex(top);
        }
        EXPECT_EQ(image().GetField(c.address, c.bit, c.width), top);
        for (int a = 0; a < EepromImage::kSize; ++a) {
            if (a == c.address || (c.address == 88 && a == 80) || (c.address == 90 && a == 82)
                || (c.address == 92 && a == 84) || (c.address == 94 && a == 86))
                continue; // a tone bit also sets its row's tune to "Tone 1"
            ASSERT_EQ(image().cell(a), before.cell(a)) << "address " << a;
        }
        const int others = 0xFF ^ (top << c.bit);
        EXPECT_EQ(image().cell(c.address) & others, before.cell(c.address) & others);
    }
}

TEST_F(Form1Fixture, ReminderToneListSetsOnlyItsTwoBits)
{
    image().setCell(36, 0x15);
    window().init_ctl();
    w().cboCtl.at(2)->setCurrentIndex(w().cboCtl.at(2)->findText("60 min"));
    EXPECT_EQ(image().cell(36), 0xD5);
}

TEST_F(Form1Fixture, CapcodeEnableBoxesDriveTheirRowOnTheTonePage)
{
    image().SetField(16, 7, 1, 1); // capcode 3 on, its tone bit clear
    window().init_ctl();
    EXPECT_TRUE(w().chkCtl.at(12)->isChecked());
    for (QWidget* control : std::initializer_list<QWidget*>{w().txtMusicLen.at(6), w().chkCtl.at(123),
                                                            w().chkCtl.at(124), w().cboMusicType.at(4)})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(w().txtMusicLen.at(5)->isEnabled()) << "other rows are not touched";

    image().SetField(16, 7, 0, 1);
    window().init_ctl();
    for (QWidget* control : std::initializer_list<QWidget*>{w().txtMusicLen.at(6), w().chkCtl.at(123),
                                                            w().chkCtl.at(124), w().cboMusicType.at(4)})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(Form1Fixture, ToneBitQuestionOkLocksTheTuneToTone1)
{
    image().setCell(80, 0x27); // "Tone 4"
    window().init_ctl();
    user.answerNext(true);
    image().SetField(88, 3, 1, 1);
    window().init_ctl();
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0], (ScriptedUser::Shown{ScriptedUser::Shown::OkCancel,
                                                     "The Music Type will change to Tone 1 ! Are you sure ?"}));
    EXPECT_EQ(image().cell(80), 36);
    EXPECT_EQ(w().cboMusicType.at(2)->currentText(), "Tone 1");
    EXPECT_FALSE(w().cboMusicType.at(2)->isEnabled());
    EXPECT_EQ(image().GetField(88, 3, 1), 1);
}

TEST_F(Form1Fixture, ToneBitQuestionCancelClearsTheBitAgain)
{
    image().setCell(80, 0x27);
    window().init_ctl();
    user.answerNext(false);
    w().chkCtl.at(104)->setChecked(true);
    EXPECT_EQ(user.shown().size(), 1u);
    EXPECT_FALSE(w().chkCtl.at(104)->isChecked());
    EXPECT_EQ(image().GetField(88, 3, 1), 0);
    EXPECT_EQ(image().cell(80), 0x27) << "the tune stays as it was";
    EXPECT_TRUE(w().cboMusicType.at(2)->isEnabled());
}

TEST_F(Form1Fixture, ExternalPhraseEnableControlsThePhraseBoxes)
{
    w().chkCtl.at(6)->setChecked(true);
    for (int p = 0; p < 10; ++p) {
        EXPECT_TRUE(w().txtPhrase[p]->isEnabled());
        EXPECT_TRUE(w().lblPhrase[p]->isEnabled());
    }
    w().chkCtl.at(3)->setChecked(true);
    EXPECT_TRUE(w().txtPhrase[9]->isEnabled()) << "another box leaves them enabled";
    w().chkCtl.at(6)->setChecked(false);
    EXPECT_FALSE(w().txtPhrase[0]->isEnabled());
}

TEST_F(Form1Fixture, CodeOfPhraseCalledIsTypedInHexKeyByKey)
{
    w().txtControl0->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(w().txtControl0->text(), "") << "entering the box empties it";
    QTest::keyClick(w().txtControl0, Qt::Key_D, Qt::NoModifier);
    EXPECT_EQ(image().cell(38), 0x0D);
    QTest::keyClick(w().txtControl0, Qt::Key_0);
    EXPECT_EQ(image().cell(38), 0xD0);
    EXPECT_EQ(w().txtControl0->text(), "D0");
    leaveBox();
    EXPECT_EQ(w().txtControl0->text(), "D0");

    typeInto(w().txtControl0, "G");
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Please insert a heximal numeric!"});
    EXPECT_EQ(w().txtControl0->text(), "D0");
    EXPECT_EQ(image().cell(38), 0xD0);

    leaveBox();
    typeInto(w().txtControl0, "a");
    leaveBox();
    EXPECT_EQ(image().cell(38), 0x0A);
    EXPECT_EQ(w().txtControl0->text(), "0A");

    // A digit of another script is no hex digit here: warned, nothing stored.
    for (const QString& digit : {QString(QChar(0x0663)), QString(QChar(0xFF13))}) {
        user.clear();
        w().txtControl0->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        // QTest types ASCII keys only: send the key events by hand.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, digit);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, digit);
        QApplication::sendEvent(w().txtControl0, &press);
        QApplication::sendEvent(w().txtControl0, &release);
        EXPECT_EQ(user.texts(), std::vector<std::string>{"Please insert a heximal numeric!"});
        EXPECT_EQ(image().cell(38), 0x0A);
        leaveBox();
    }
}

TEST_F(Form1Fixture, ChangingTheBandKeepsEveryOtherSetting)
{
    typeInto(w().txtAddr[1], "42");
    image().setCell(38, 0x11);
    image().setCell(140, 3);
    const EepromImage before = image();

    w().cboDefault->setCurrentIndex(0); // "929-932MHz"
    EXPECT_EQ(w().txtFreq->text(), "93101250");
    EXPECT_EQ(w().lblMUTL->text(), "5");
    EXPECT_EQ(w().lblCHANNEL->text(), "12.5KHz");
    EXPECT_FALSE(w().cboChannel->isVisible());
    EXPECT_FALSE(w().Combo1->isVisible());
    EXPECT_TRUE(user.shown().empty());
    for (int a = 0; a < EepromImage::kSize; ++a) {
        if (a < 48 || a > 61) {
            EXPECT_EQ(image().cell(a), before.cell(a)) << "address " << a;
        }
    }

    w().cboDefault->setCurrentIndex(4); // back to 137-175MHz from 931 MHz: no message
    EXPECT_TRUE(user.shown().empty());
    EXPECT_EQ(w().txtFreq->text(), "15300000");
    EXPECT_EQ(image().cell(55), 0x50);
}

TEST_F(Form1Fixture, ChoosingTheShownBandAgainRetunesToItsDefault)
{
    typeInto(w().txtFreq, "15300125");
    leaveBox();
    ASSERT_EQ(w().txtFreq->text(), "15300125");
    emit w().cboDefault->activated(w().cboDefault->currentIndex()); // the user picks the same entry
    EXPECT_EQ(w().txtFreq->text(), "15300000");
    EXPECT_EQ(image().cell(54), 0);
}

TEST_F(Form1Fixture, TheRoHSBandEncodesWithItsOwnSpacingList)
{
    w().cboDefault->setCurrentIndex(5);
    EXPECT_EQ(w().Combo1->currentText(), "5KHz");
    EXPECT_TRUE(w().Combo1->isVisible());
    const int words[] = {0x33, 0x68, 0x00};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(image().cell(56 + i), words[i]);
    EXPECT_EQ(image().cell(3), 0x04);
    EXPECT_EQ(image().cell(59), 0x17);

    w().Combo1->setCurrentIndex(2); // "Auto"
    EXPECT_EQ(image().cell(55), 8);
    EXPECT_EQ(image().GetField(32, 6, 1), 0);
    EXPECT_FALSE(w().chkCtl.at(1)->isVisible());
}

TEST_F(Form1Fixture, RefreshGuardMakesABandSelectionDoNothing)
{
    const EepromImage before = image();
    state().refreshGuard = true;
    w().cboDefault->setCurrentIndex(2);
    EXPECT_FALSE(state().refreshGuard);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(w().txtFreq->text(), "15300000");
    EXPECT_EQ(state().pllMultiplier, 1);
}

struct FrequencyEntry {
    int band;
    const char* typed;
    const char* warning; // empty when accepted
};

void PrintTo(const FrequencyEntry& c, std::ostream* os) { *os << "band " << c.band << ", \"" << c.typed << '"'; }

class FrequencyBoxTest : public Form1Fixture, public ::testing::WithParamInterface<FrequencyEntry> {};

TEST_P(FrequencyBoxTest, ChecksTheBandAndSpacingWhenLeft)
{
    const auto c = GetParam();
    w().cboDefault->setCurrentIndex(c.band);
    const EepromImage before = image();
    typeInto(w().txtFreq, c.typed);
    leaveBox();
    if (std::string(c.warning).empty()) {
        EXPECT_TRUE(user.shown().empty());
        EXPECT_FALSE(state().frequencyErrorPending);
        EXPECT_EQ(w().txtFreq->text(), c.typed);
    } else {
        EXPECT_EQ(user.texts(), std::vector<std::string>{c.warning});
        EXPECT_TRUE(state().frequencyErrorPending);
        EXPECT_EQ(image(), before);
        EXPECT_TRUE(w().txtFreq->hasFocus());
        QTest::keyClick(w().txtFreq, Qt::Key_1);
        EXPECT_FALSE(state().frequencyErrorPending) << "any key clears the pending error";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FrequencyBoxTest,
    ::testing::Values(FrequencyEntry{4, "13700000", ""}, FrequencyEntry{4, "17500000", ""},
                      FrequencyEntry{4, "13699990", "Frequency setting error(13700000 < = Frequency < =17500000 )"},
                      FrequencyEntry{4, "17500010", "Frequency setting error(13700000 < = Frequency < =17500000 )"},
                      FrequencyEntry{4, "15300125", ""}, FrequencyEntry{2, "45401000", ""},
                      FrequencyEntry{2, "45400100", "Channel Spacing Error!"},
                      FrequencyEntry{0, "93200000", ""}));

TEST_F(Form1Fixture, FrequencyBoxRefusesLettersAtOnce)
{
    typeInto(w().txtFreq, "153x");
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Please insert a decimal numeric!"});
    EXPECT_EQ(w().txtFreq->text(), "15300000");
    EXPECT_TRUE(w().txtFreq->hasFocus());
}

TEST_F(Form1Fixture, LeavingTheFrequencyBoxEmptyShowsTheStoredFrequency)
{
    typeInto(w().txtFreq, "1");
    QTest::keyClick(w().txtFreq, Qt::Key_Backspace);
    leaveBox();
    EXPECT_EQ(w().txtFreq->text(), "15300000");
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(Form1Fixture, SwitchingTo625KHzTruncatesTheStoredFrequencyToTheGrid)
{
    typeInto(w().txtFreq, "15300125");
    leaveBox();
    w().cboChannel->setCurrentIndex(1);
    EXPECT_TRUE(user.shown().empty());
    EXPECT_EQ(w().txtFreq->text(), "15300000");
    const int digits[] = {1, 5, 3, 0, 0, 1, 2};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(image().cell(48 + i), digits[i]);
    EXPECT_EQ(image().cell(55), 16);
}

TEST_F(Form1Fixture, EnterInTheFrequencyBoxCommitsIt)
{
    typeInto(w().txtFreq, "15300125");
    QTest::keyClick(w().txtFreq, Qt::Key_Return);
    EXPECT_TRUE(w().picTabBack->hasFocus());
    EXPECT_EQ(image().cell(54), 2);
}
