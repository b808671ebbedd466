// Start-up of the real program: the image, the window's first state, the
// single board warning, the modes, the pages and the re-layout.
#include "Form1Fixture.h"

#include "core/DefaultImage.h"
#include "platform/PpdevParallelPort.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <map>

using namespace pager;
using pager::testing::Form1Fixture;
using pager::testing::ScriptedUser;

// With no board answering, start-up shows exactly one warning. It chooses no board port but still
// runs timer1.
TEST(Form1StartupTest, WarnsOnceWhenNoBoardAnswers)
{
    ScriptedUser user;
    Programmer programmer(LinkKind::Usb, &user, pager::testing::testProgrammerOptions());
    programmer.start();
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0], (ScriptedUser::Shown{ScriptedUser::Shown::Warning,
                                                     "The Programmed Board is not responding!"}));
    EXPECT_TRUE(programmer.boardPort().empty());
    EXPECT_TRUE(programmer.window().timer1().isActive());
}

TEST(Form1StartupTest, TheParallelPortBuildHasItsOwnCaptionAndNoStatusLine)
{
    ScriptedUser user;
    // A machine without a parallel port: the test never touches the real ones.
    ProgrammerOptions options = pager::testing::testProgrammerOptions();
    // The port factory is replaced by a ppdev port whose two folders do not exist, so it finds no
    // device.
    options.link.parallelPort = [](const Clock&) -> std::unique_ptr<ParallelPortRegisters> {
        return std::make_unique<PpdevParallelPort>(PpdevFolders{"/nonexistent/parport", "/nonexistent/dev"});
    };
    Programmer programmer(LinkKind::Lpt, &user, std::move(options));
    programmer.start();
    // The LPT build's caption has no "USB" in it.
    EXPECT_EQ(programmer.window().windowTitle(), "Zelk Ombrix TQM07 V5.13");
    EXPECT_TRUE(programmer.window().widgets().lblMsg->isHidden());
    // The LPT build uses a different no-board text from the USB one.
    EXPECT_EQ(user.texts(), std::vector<std::string>{"The Board is not responding!"});
}

TEST_F(Form1Fixture, StartsOnBand137WithTheDefaultImageTunedTo153MHz)
{
    // The expected start image is DefaultImage with cells 48 to 61 replaced by the fourteen tuned
    // bytes and cell 3 set to 0.
    EepromImage expected = DefaultImage();
    const int tuned[] = {0x01, 0x05, 0x03, 0x00, 0x00, 0x00, 0x00, 0x50, 0x03, 0x36, 0x80, 0x97, 0x82, 0xF1};
    for (int i = 0; i < 14; ++i)
        expected.setCell(48 + i, tuned[i]);
    expected.setCell(3, 0);
    // Compares every address and reports each mismatch by its address.
    for (int a = 0; a < EepromImage::kSize; ++a)
        EXPECT_EQ(image().cell(a), expected.cell(a)) << "address " << a;

    EXPECT_EQ(window().windowTitle(), "Zelk Ombrix USB TQM07 V5.13");
    EXPECT_EQ(w().cboDefault->currentText(), "137-175MHz");
    EXPECT_EQ(w().txtFreq->text(), "15300000");
    EXPECT_EQ(w().lblMUTL->text(), "1");
    EXPECT_EQ(w().lblPLLR->text(), "82F1");
    EXPECT_EQ(w().lblPLLN->text(), "33680");
    EXPECT_EQ(w().lblINCD->text(), "50");
    EXPECT_EQ(w().cboChannel->currentText(), "1.25KHz");
    EXPECT_TRUE(w().cboChannel->isVisible());
    EXPECT_EQ(w().lblMsg->text(), "Message:");
    EXPECT_TRUE(w().ModifyOpt->isChecked());
    // The button of the page in front is hidden. The first page starts in front, so its button is
    // not visible.
    EXPECT_FALSE(w().EMoptCode->isVisible());
    EXPECT_EQ(w().txtAddr[0]->text(), "1234567");
    EXPECT_TRUE(w().chkCtl.at(10)->isChecked());
    EXPECT_EQ(w().txtControl0->text(), "D0");
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(Form1Fixture, EveryTagEndsWithItsLayoutAfterStartUp)
{
    for (QWidget* control : w().controls) {
        // After start-up, every control's "tag" property ends with '#'.
        const QString tag = control->property("tag").toString();
        EXPECT_TRUE(tag.endsWith('#')) << control->objectName().toStdString() << " " << tag.toStdString();
    }
}

TEST_F(Form1Fixture, WriteModeLocksExactlyThePrefixedEditors)
{
    // Records each control's enabled state before the switch, because non-editors must keep
    // theirs.
    std::map<QWidget*, bool> enabledBefore;
    for (QWidget* control : w().controls)
        enabledBefore[control] = control->isEnabled();
    w().WriteOpt->click();
    for (QWidget* control : w().controls) {
        const QString prefix = control->objectName().left(3);
        // Editors are the controls whose names start with opt, txt, cbo or chk. Write mode
        // disables every one of them and leaves every other control as it was.
        const bool editor = prefix == "opt" || prefix == "txt" || prefix == "cbo" || prefix == "chk";
        const bool expected = editor ? false : enabledBefore[control];
        EXPECT_EQ(control->isEnabled(), expected) << control->objectName().toStdString();
    }
    // These three names begin with none of the four prefixes, so they stay enabled.
    EXPECT_TRUE(w().Combo1->isEnabled());
    EXPECT_TRUE(w().textSN->isEnabled());
    EXPECT_TRUE(w().ModifyOpt->isEnabled());

    w().ModifyOpt->click();
    // Switching back to Modify Mode enables editors that start disabled, not just the ones write
    // mode turned off.
    EXPECT_TRUE(w().chkCtl.at(10)->isEnabled()) << "Modify Mode enables even the design-disabled editors";
    EXPECT_TRUE(w().txtPhrase[0]->isEnabled());
    EXPECT_TRUE(w().cboMusicType.at(5)->isEnabled());
}

TEST_F(Form1Fixture, PageButtonsCommitTheOpenEditBeforeShowingThePage)
{
    // The typed frequency has not been committed yet. Clicking the page button has to commit it
    // first.
    typeInto(w().txtFreq, "15300125");
    w().EMoptStatus->click();
    EXPECT_FALSE(w().EMoptStatus->isVisible());
    EXPECT_TRUE(w().EMoptCode->isVisible());
    EXPECT_EQ(image().cell(54), 2) << "the frequency was checked and stored before the page changed";
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(Form1Fixture, ARefusedEditKeepsItsPageInFront)
{
    // Out of range, so committing it fails and the page change is refused.
    typeInto(w().txtFreq, "99999999");
    w().EMoptStatus->click();
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Frequency setting error(13700000 < = Frequency < =17500000 )"});
    EXPECT_TRUE(w().picSet1->isVisible());
    EXPECT_FALSE(w().EMoptCode->isVisible());
    EXPECT_TRUE(w().txtFreq->hasFocus());
    // The refusal leaves the pending-error flag set.
    EXPECT_TRUE(state().frequencyErrorPending);
}

TEST_F(Form1Fixture, ExitEndsTheProgramEvenFromATextBox)
{
    // Counts how many times programEnded is emitted.
    QSignalSpy ended(&window(), &Form1::programEnded);
    w().txtPass->setFocus();
    // Ctrl+X inside a text box still reaches Exit and does not act on the box itself.
    QTest::keyClick(w().txtPass, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ended.count(), 1);
}

struct ResizeCase {
    double fx, fy;
};

// Names each parameter by its factors in test names and failure messages.
void PrintTo(const ResizeCase& c, std::ostream* os) { *os << "design size times " << c.fx << " x " << c.fy; }

class Form1ResizeTest : public Form1Fixture, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(Form1ResizeTest, PlacesScaleWithTheWindowAndListsGrowOnlyOnATallerWindow)
{
    const auto [fx, fy] = GetParam();
    QLabel* freqFrameLabel = w().lblMsg;
    QComboBox* list = w().cboDefault;
    const QRect design = freqFrameLabel->property("designTwips").toRect();
    const double designFont = 8.25;
    // The design client size converted from twips to pixels.
    const QSize base(kDesignClientWidthTwips / kTwipsPerPixel, kDesignClientHeightTwips / kTwipsPerPixel);
    window().showNormal();
    // The list's height at the design size.
    window().resize(window().size() - w().picTabBack->size() + base);
    QApplication::processEvents();
    // The list's height at the design size is the reference for the final check.
    const int listHeight = list->height();
    for (int round = 0; round < 3; ++round) { // repeated resizes must not drift
        // Each round first passes through an off-target size. Placement must come from the design
        // each time and not build on the previous size.
        window().resize(window().size() + QSize(37, 11));
        QApplication::processEvents();
        window().resize(window().size() - w().picTabBack->size()
                        + QSize(int(base.width() * fx), int(base.height() * fy)));
        QApplication::processEvents();
    }
    // rx and ry are the scales reached in each direction, measured from picTabBack's actual size
    // against the design size in twips.
    const double rx = w().picTabBack->width() * double(kTwipsPerPixel) / kDesignClientWidthTwips;
    const double ry = w().picTabBack->height() * double(kTwipsPerPixel) / kDesignClientHeightTwips;
    EXPECT_NEAR(freqFrameLabel->x(), design.x() * rx / kTwipsPerPixel, 1.0);
    EXPECT_NEAR(freqFrameLabel->y(), design.y() * ry / kTwipsPerPixel, 1.0);
    EXPECT_NEAR(freqFrameLabel->width(), design.width() * rx / kTwipsPerPixel, 1.0);
    EXPECT_NEAR(freqFrameLabel->height(), design.height() * ry / kTwipsPerPixel, 1.0);
    // The font follows the smaller scale. For 2.0 × 1.0 the expected size stays 8.25 points.
    EXPECT_NEAR(freqFrameLabel->font().pointSizeF(), designFont * std::min(rx, ry), 0.05);
    // Lists keep their height, but grow with the text boxes on a taller window.
    EXPECT_EQ(list->height(), std::max(listHeight, int(std::lround(listHeight * ry))));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Form1ResizeTest,
                         ::testing::Values(ResizeCase{0.5, 0.5}, ResizeCase{2.0, 1.0}, ResizeCase{2.0, 2.0}));
