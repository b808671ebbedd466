// The write series through the real window and a simulated board: the
// progress window stays open with "Write" and "Exit", each press writes and
// verifies the pager on the board and raises the chosen capcodes, one pager
// after another (the board's pager is changed between presses).
#include "CommandFixture.h"

#include <QCheckBox>
#include <QPushButton>

#include <optional>

using namespace pager;
using namespace pager::testing;
using Shown = ScriptedUser::Shown;

namespace {

// One press of "Write", with the pager that is on the board for it.
struct Press {
    Memory pager;
    bool verifyFails = false; // the pager's last byte changes before it is read back
};

// What a pager holds after its press.
struct Written {
    std::uint32_t capcode1;
    std::uint32_t capcode2;
    std::string serial;
    friend bool operator==(const Written&, const Written&) = default;
};

void PrintTo(const Written& w, std::ostream* os)
{
    *os << "capcodes " << w.capcode1 << ", " << w.capcode2 << ", serial \"" << w.serial << '"';
}

enum class Opened { F4, ScannedSerial };

struct SeriesCase {
    const char* name;
    bool auto1;
    bool auto2;
    const char* capcode1; // typed in Modify Mode; nullptr keeps the start image's 1234567
    const char* capcode2;
    Opened opened;
    std::vector<Press> presses;
    std::vector<Written> written; // after each press, from the board
    std::vector<Shown> messages;
    const char* boxesAfter[2];    // txtAddr(0), txtAddr(1) after Exit
    const char* labelsAfter[2];   // lblAuto1, lblAuto2 captions after the last press
};

void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.name; }

Written writtenIn(const Memory& memory)
{
    const EepromImage pager(memory);
    return {capcodeValue(pager, 0), capcodeValue(pager, 1), serialBytes(memory)};
}

class WriteSeries : public CommandFixture, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(WriteSeries, RaisesTheCapcodesAfterEachVerifiedPager)
{
    const SeriesCase& c = GetParam();
    startWithBoard(c.presses.front().pager);
    if (c.auto1)
        w().optAuto1->click();
    if (c.auto2)
        w().optAuto2->click();
    if (c.capcode1)
        typeCapcode(0, c.capcode1);
    if (c.capcode2)
        typeCapcode(1, c.capcode2);
    selectWriteMode();
    user.clear();
    markRequests();

    // While a press runs its buttons are off, and the close box and Esc do nothing.
    bool buttonsOffDuringPress = false;
    bool openAfterCloseAndEsc = false;
    bool monitorRanDuringSeries = true;
    progress.onStatus(kStatusWriting, [&](Form2& form2) {
        buttonsOffDuringPress = !form2.cmdWrite->isEnabled() && !form2.cmdExit->isEnabled();
        form2.close();
        QTest::keyClick(&form2, Qt::Key_Escape);
        QApplication::processEvents();
        openAfterCloseAndEsc = form2.isVisible();
        monitorRanDuringSeries = monitorRunning();
    });
    bool labelsAsChosen = false;
    std::vector<std::string> labels;
    std::vector<Written> written;
    std::deque<ProgressWindowWatcher::Action> steps;
    steps.push_back([&](Form2& form2) {
        labelsAsChosen = form2.lblAuto1->isVisible() == c.auto1 && form2.lblAuto2->isVisible() == c.auto2
            && form2.cmdWrite->isVisible() && form2.cmdExit->isVisible();
        EXPECT_TRUE(requestsSinceMark().empty()) << "nothing is written before the first press";
    });
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
        const Press& p = c.presses[i];
        steps.push_back([&, i, p](Form2& form2) {
            if (i > 0)
                changePager(p.pager);
            if (p.verifyFails)
                progress.onStatus(kStatusVerifying, [&](Form2&) {
                    Memory changed = board->memory();
                    changed[255] = static_cast<Byte>(changed[255] ^ 0xFF);
                    changePager(changed);
                });
            pressWrite(form2);
            written.push_back(writtenIn(board->memory()));
            labels = {form2.lblAuto1->text().toStdString(), form2.lblAuto2->text().toStdString()};
            EXPECT_EQ(form2.PB1->value(), 0) << "the bar starts again for the next pager";
        });
    }
    steps.push_back(pressExit);
    progress.driveSeries(std::move(steps));

    if (c.opened == Opened::F4) {
        press(Qt::Key_F4);
    } else {
        w().picTabBack->setFocus(Qt::MouseFocusReason);
        emptyKeyBuffer(); // a second after the capcode was typed
        scan("ZK2024000099");
    }

    EXPECT_TRUE(labelsAsChosen);
    EXPECT_TRUE(buttonsOffDuringPress);
    EXPECT_TRUE(openAfterCloseAndEsc);
    EXPECT_FALSE(monitorRanDuringSeries);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(user.shown(), c.messages);
    EXPECT_EQ(labels, (std::vector<std::string>{c.labelsAfter[0], c.labelsAfter[1]}));
    EXPECT_EQ(progress.current(), nullptr) << "Exit closes the window";
    EXPECT_EQ(progress.windowsShown(), 1);
    EXPECT_EQ(w().txtAddr[0]->text(), c.boxesAfter[0]);
    EXPECT_EQ(w().txtAddr[1]->text(), c.boxesAfter[1]);
    EXPECT_EQ(capcodeValue(image(), 0), std::stoul(c.boxesAfter[0])) << "the image holds what the box shows";
    EXPECT_EQ(capcodeValue(image(), 1), std::stoul(c.boxesAfter[1]));
    EXPECT_TRUE(monitorRunning());
}

Memory pagerWithCapcodes(std::uint32_t capcode1, std::uint32_t capcode2, std::string_view serial)
{
    EepromImage image(tqm07Pager());
    setCapcodeValue(image, 0, capcode1);
    setCapcodeValue(image, 1, capcode2);
    putSerial(image, serial);
    return image.bytes();
}

// Two pagers as they come to the board, each with its own serial number.
const Memory kPagerA = pagerWithCapcodes(1000001, 7, "ZK2024000017");
const Memory kPagerB = pagerWithCapcodes(1500000, 8, "ZK2024000018");

const Shown kVerified{Shown::Information, "Verify Success!"};
const Shown kVerifyError{Shown::Information, "Verify Error!"};
Shown limitOf(int capcode)
{
    return {Shown::Warning, "Capcode " + std::to_string(capcode) + " > 2097151 so can not be increase!"};
}

// The start image holds 1234567 in capcode 2 as well (not enabled).
constexpr std::uint32_t kStartCapcode2 = 1234567;

INSTANTIATE_TEST_SUITE_P(Cases, WriteSeries, ::testing::Values(
    // 0000123 in the box becomes 124, then 125: plain numbers without leading zeros.
    SeriesCase{"FirstCapcodeRisesFromPagerToPager", true, false, "123", nullptr, Opened::F4,
               {{kPagerA}, {kPagerB}},
               {{123, kStartCapcode2, "ZK2024000017"}, {124, kStartCapcode2, "ZK2024000018"}},
               {kVerified, kVerified},
               {"125", "1234567"},
               {" 1st capcode : 124", " 2nd capcode : 1234567"}},
    SeriesCase{"FirstCapcodeStopsAtTheLimit", true, false, "2097150", nullptr, Opened::F4,
               {{kPagerA}, {kPagerB}},
               {{2097150, kStartCapcode2, "ZK2024000017"}, {2097151, kStartCapcode2, "ZK2024000018"}},
               {kVerified, kVerified, limitOf(1)},
               {"2097151", "1234567"},
               {" 1st capcode : 2097151", " 2nd capcode : 1234567"}},
    // lblAuto1 stays hidden, but its caption still follows the box. The labels
    // show the boxes' texts as they are: typed capcodes with leading zeros.
    SeriesCase{"OnlySecondCapcodeRises", false, true, nullptr, "100", Opened::F4,
               {{kPagerA}, {kPagerB}},
               {{1234567, 100, "ZK2024000017"}, {1234567, 101, "ZK2024000018"}},
               {kVerified, kVerified},
               {"1234567", "102"},
               {" 1st capcode : 1234567", " 2nd capcode : 101"}},
    SeriesCase{"OneCapcodeAtTheLimitTheOtherRises", true, true, "2097151", "5", Opened::F4,
               {{kPagerA}},
               {{2097151, 5, "ZK2024000017"}},
               {kVerified, limitOf(1)},
               {"2097151", "6"},
               {" 1st capcode : 2097151", " 2nd capcode : 0000005"}},
    // The same capcode is written again on the next press.
    SeriesCase{"FailedVerifyLeavesTheCapcodes", true, false, "500", nullptr, Opened::F4,
               {{kPagerA, true}, {kPagerA}},
               {{500, kStartCapcode2, "ZK2024000017"}, {500, kStartCapcode2, "ZK2024000017"}},
               {kVerifyError, kVerified},
               {"501", "1234567"},
               {" 1st capcode : 0000500", " 2nd capcode : 1234567"}},
    // A scanned serial number goes into every pager of its series.
    SeriesCase{"OpenedByAScannedSerialNumber", true, false, "600", nullptr, Opened::ScannedSerial,
               {{kPagerA}, {kPagerB}},
               {{600, kStartCapcode2, "ZK2024000099"}, {601, kStartCapcode2, "ZK2024000099"}},
               {kVerified, kVerified},
               {"602", "1234567"},
               {" 1st capcode : 601", " 2nd capcode : 1234567"}}),
    [](const ::testing::TestParamInfo<SeriesCase>& param) { return std::string(param.param.name); });

// The close box ends a series that waits for its next press, as "Exit" does.
TEST_F(CommandFixture, CloseBoxEndsAWaitingSeries)
{
    startWithBoard(tqm07Pager());
    w().optAuto1->click();
    selectWriteMode();
    progress.driveSeries({pressWrite, [](Form2& form2) { form2.close(); }});
    press(Qt::Key_F4);
    EXPECT_EQ(user.texts(), std::vector<std::string>{kVerifySuccess});
    EXPECT_EQ(progress.current(), nullptr);
    EXPECT_EQ(w().txtAddr[0]->text(), "1234568");
    EXPECT_TRUE(monitorRunning());
}

} // namespace
