// The pager's serial-number area through the real window and a simulated
// board: a Write from the menu keeps a valid area and stamps an invalid one; a
// serial number scanned on the main window (11 or 12 characters and Enter
// within one period of Timer2) is written with its sum; anything else leaves
// the Enter to the focused control.
#include "CommandFixture.h"

#include <QKeyEvent>

#include <optional>

using namespace pager;
using namespace pager::testing;

namespace {

// Counts the Enter keys that reach a control.
class EnterCounter final : public QObject {
public:
    explicit EnterCounter(QWidget* control) : m_control(control) { control->installEventFilter(this); }
    ~EnterCounter() override { m_control->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
            ++count;
        return false;
    }

private:
    QWidget* m_control;
};

Memory pagerWithSerialArea(const std::function<void(Memory&)> change)
{
    Memory memory = tqm07Pager();
    change(memory);
    return memory;
}

// A pager whose high check byte is wrong while the low one is right.
Memory pagerWithWrongHighCheckByte()
{
    return pagerWithSerialArea([](Memory& m) { m[132] = static_cast<Byte>(m[132] + 1); });
}

// A new pager: its serial area was never written.
Memory newPager()
{
    return pagerWithSerialArea([](Memory& m) { std::fill(m.begin() + 120, m.begin() + 134, Byte{0xFF}); });
}

std::pair<int, int> checkBytesOf(const std::string& serial)
{
    int sum = 0;
    for (const char c : serial)
        sum += static_cast<unsigned char>(c);
    sum %= 65536;
    return {sum >> 8, sum & 0xFF};
}

enum class Entry { F4, Scan };

struct SerialCase {
    const char* name;
    std::function<Memory()> pager;
    bool writeMode;
    Entry entry;
    const char* scanned;                   // Entry::Scan: the characters before Enter
    bool timerTickBeforeEnter;             // Timer2 empties the buffer between the characters and Enter
    std::vector<std::string> messages;
    std::vector<SimRequest> requests;
    std::optional<std::string> pagerSerial; // what the pager holds at 120 to 131 afterwards, when written
    const char* shownSerial;               // textSN afterwards
    bool enterReachesFocusedControl;
};

void PrintTo(const SerialCase& c, std::ostream* os) { *os << c.name; }

class SerialArea : public CommandFixture, public ::testing::WithParamInterface<SerialCase> {};

TEST_P(SerialArea, IsWrittenAsTheWriteDecides)
{
    const SerialCase& c = GetParam();
    startWithBoard(c.pager());
    if (c.writeMode)
        selectWriteMode();
    const Memory pagerBefore = board->memory();
    const EepromImage imageBefore = image();
    const QString serialShownBefore = w().textSN->text();
    w().picTabBack->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EnterCounter enters(w().picTabBack);

    if (c.entry == Entry::F4) {
        press(Qt::Key_F4);
    } else {
        activateMainWindow();
        QTest::keyClicks(w().picTabBack, QString::fromLatin1(c.scanned));
        if (c.timerTickBeforeEnter)
            QMetaObject::invokeMethod(&window().timer2(), "timeout");
        QTest::keyClick(w().picTabBack, Qt::Key_Return);
    }

    EXPECT_EQ(user.texts(), c.messages);
    EXPECT_EQ(requestsSinceMark(), c.requests);
    EXPECT_EQ(enters.count, c.enterReachesFocusedControl ? 1 : 0);
    // That a later menu Write keeps the pager's serial number again is
    // tested on fakes (test_PagerCommandsFakes): the policy is each write's argument.
    EXPECT_EQ(w().textSN->text(), c.shownSerial ? QString::fromLatin1(c.shownSerial) : serialShownBefore);
    if (c.pagerSerial) {
        const Memory pager = board->memory();
        EXPECT_EQ(serialBytes(pager), *c.pagerSerial);
        EXPECT_EQ(std::make_pair(int(pager[132]), int(pager[133])), checkBytesOf(*c.pagerSerial));
        EXPECT_EQ(pager, image().bytes()) << "the window holds what was written";
    } else {
        EXPECT_EQ(board->memory(), pagerBefore);
        if (c.shownSerial) {
            EXPECT_EQ(serialBytes(image().bytes()), c.shownSerial) << "a refused serial number stays in the image";
        }
    }
    if (c.messages.empty()) {
        EXPECT_EQ(image(), imageBefore);
    }
}

// A keyed-in serial number is written after the same backup read as any write.
const std::vector<SimRequest> kKeyedWriteRequests = kWriteRequests;
const std::vector<std::string> kVerified{kVerifySuccess};

INSTANTIATE_TEST_SUITE_P(Cases, SerialArea, ::testing::Values(
    SerialCase{"ValidAreaKept", tqm07Pager, true, Entry::F4, "", false, kVerified, kWriteRequests,
               "ZK2024000017", "ZK2024000017", false},
    SerialCase{"WrongHighCheckByteStamped", pagerWithWrongHighCheckByte, true, Entry::F4, "", false, kVerified,
               kWriteRequests, "Zelk0000000 ", "Zelk0000000 ", false},
    SerialCase{"NewPagerStamped", newPager, true, Entry::F4, "", false, kVerified, kWriteRequests,
               "Zelk0000000 ", "Zelk0000000 ", false},
    SerialCase{"ElevenCharactersScanned", tqm07Pager, true, Entry::Scan, "ZK202400002", false, kVerified,
               kKeyedWriteRequests, "ZK202400002 ", "ZK202400002 ", false},
    SerialCase{"TwelveCharactersScanned", tqm07Pager, true, Entry::Scan, "ZK2024000021", false, kVerified,
               kKeyedWriteRequests, "ZK2024000021", "ZK2024000021", false},
    SerialCase{"ScannedInModifyModeIsKeptButNotWritten", tqm07Pager, false, Entry::Scan, "ZK2024000021", false,
               {"Modify Mode can not write! Please check!"}, {}, std::nullopt, "ZK2024000021", false},
    SerialCase{"TenCharactersDoNothing", tqm07Pager, true, Entry::Scan, "ZK20240000", false, {}, {},
               std::nullopt, nullptr, true},
    SerialCase{"ThirteenCharactersDoNothing", tqm07Pager, true, Entry::Scan, "ZK20240000211", false, {}, {},
               std::nullopt, nullptr, true},
    SerialCase{"Timer2EmptiedTheBufferBeforeEnter", tqm07Pager, true, Entry::Scan, "ZK2024000021", true, {}, {},
               std::nullopt, nullptr, true}),
    [](const ::testing::TestParamInfo<SerialCase>& param) { return std::string(param.param.name); });

} // namespace
