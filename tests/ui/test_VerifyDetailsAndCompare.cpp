// What the user learns about a pager that differs from the image: the details
// of "Verify Error!" and Pager > Compare, through the real window, the real
// serial port and the simulated board.
#include "CommandFixture.h"

#include "ui/CompareDialog.h"

#include <QPlainTextEdit>
#include <QTextEdit>
#include <QScrollBar>
#include <QTimer>

using namespace pager;
using namespace pager::testing;

namespace {

// Splits on '\n' with no empty entry after a final newline, so "a\nb\n" gives {"a", "b"}, "a\n\nb"
// gives {"a", "", "b"} and empty text gives none; when no newline is left, substr(start, npos -
// start) takes the rest.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> all;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        all.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return all;
}

// The image differs from the pager at three settings: capcode 1, a phrase
// and a byte no editor shows.
void changeThreeSettings(EepromImage& image)
{
    // One more than the pager's first capcode: the tests below expect the line "image 1000002,
    // pager 1000001" from it.
    setCapcodeValue(image, 0, capcodeValue(image, 0) + 1);
    image.setCell(140, image.cell(140) + 1); // "Phrase 71"
    // An XOR flips one bit, so this byte differs from the pager whatever it held.
    image.setCell(1, image.cell(1) ^ 0x10);  // unused byte
}

} // namespace

TEST_F(CommandFixture, VerifyErrorListsExactlyTheSettingsThatDiffer)
{
    startWithBoard();
    // F3 reads the pager into the image first, so the three changes below are the only differences
    // the verify can find.
    press(Qt::Key_F3);
    ASSERT_EQ(user.texts(), std::vector<std::string>{kReadSuccess});
    changeThreeSettings(image());
    user.clear();

    press(Qt::Key_F9);
    ASSERT_EQ(user.texts(), std::vector<std::string>{"Verify Error!"});
    ASSERT_EQ(user.details().size(), 1u);
    const std::vector<std::string> shown = lines(user.details()[0]);
    // On failure the whole details text is printed, not just the line count.
    ASSERT_EQ(shown.size(), 3u) << user.details()[0];
    EXPECT_EQ(shown[0], "[Code and Features] 1st capcode: image 1000002, pager 1000001");
    EXPECT_NE(shown[1].find("Phrase 71"), std::string::npos) << shown[1];
    EXPECT_NE(shown[2].find("address 1"), std::string::npos) << shown[2];
}

TEST_F(CommandFixture, CompareShowsTheDifferencesAndChangesNothing)
{
    startWithBoard();
    press(Qt::Key_F3);
    changeThreeSettings(image());
    window().init_ctl();
    const EepromImage before = image();
    const QString capcodeShown = w().txtAddr[0]->text();
    user.clear();
    markRequests();

    QString differences;
    QString hex;
    // The comparison window is modal: read it when it is up, then close it.
    QTimer poll;
    // trigger() does not return while the modal dialog runs its own event loop; this timer fires
    // inside that loop every 10 ms, copies both views once the dialog is up, and rejects it so
    // that trigger() returns and the poll can stop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<CompareDialog*>(QApplication::activeModalWidget())) {
            differences = dialog->differences->toPlainText();
            hex = dialog->hexView->toHtml();
            dialog->reject();
        }
    });
    poll.start(10);
    w().mnuCompare->trigger();
    poll.stop();

    EXPECT_TRUE(user.texts().empty()) << "the comparison is its result: no \"Read success!\"";
    EXPECT_EQ(lines(differences.toStdString()).size(), 3u) << differences.toStdString();
    EXPECT_TRUE(differences.contains("1st capcode: image 1000002, pager 1000001"));
    // The HTML view marks differing bytes with this colour code, so its presence shows at least
    // one byte marked.
    EXPECT_TRUE(hex.contains("c00000")) << "differing bytes are marked";
    EXPECT_EQ(image(), before) << "Compare never changes the image";
    EXPECT_EQ(w().txtAddr[0]->text(), capcodeShown);
    // Exactly the requests of one read: no write is sent.
    EXPECT_EQ(requestsSinceMark(), kReadRequests) << "Compare only reads";
    EXPECT_TRUE(monitorRunning());
}

TEST_F(CommandFixture, CompareOfAnotherModelSaysSoAndShowsNoComparison)
{
    startWithBoard(otherModelPager());
    const EepromImage before = image();
    bool comparisonShown = false;
    QTimer poll;
    // Closes any comparison window that does come up, so the test records it instead of blocking
    // in trigger().
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<CompareDialog*>(QApplication::activeModalWidget())) {
            comparisonShown = true;
            dialog->reject();
        }
    });
    poll.start(10);
    w().mnuCompare->trigger();
    poll.stop();
    EXPECT_EQ(user.texts(), std::vector<std::string>{"This pager is not TQM07 !"});
    EXPECT_FALSE(comparisonShown);
    EXPECT_EQ(image(), before);
}

// Two default images that differ only at cell 17: one mark in each column makes the count 2.
TEST(SideBySideHexTest, MarksOnlyTheBytesThatDiffer)
{
    EepromImage image;
    EepromImage pager;
    pager.setCell(17, 0xAB);
    const QString html = sideBySideHex(image, pager);
    EXPECT_EQ(html.count("c00000"), 2) << "the byte is marked on both sides";
    EXPECT_TRUE(html.contains(">AB<"));
}

TEST(SideBySideHexTest, ShowsEachRowsBytesAsTextBesideThem)
{
    EepromImage image;
    const std::string model = "TQM07<&>";
    for (std::size_t i = 0; i < model.size(); ++i)
        image.setCell(96 + static_cast<int>(i), static_cast<unsigned char>(model[i]));
    image.setCell(104, 0x00);
    image.setCell(105, 0xFF);
    const QString html = sideBySideHex(image, image);
    // The text column is HTML-escaped, so "<&>" appears as "&lt;&amp;&gt;"; the count is 2 because
    // the same image fills both sides.
    EXPECT_EQ(html.count("TQM07&lt;&amp;&gt;.."), 2) << html.toStdString();
}

TEST_F(CommandFixture, TheCompareWindowFitsItsByteView)
{
    startWithBoard();
    bool fits = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<CompareDialog*>(QApplication::activeModalWidget())) {
            // Lets the dialog finish its layout before the scroll bar is checked, otherwise the
            // bar's state could be from before sizing.
            QApplication::processEvents();
            fits = !dialog->hexView->horizontalScrollBar()->isVisible();
            dialog->reject();
        }
    });
    poll.start(10);
    w().mnuCompare->trigger();
    poll.stop();
    EXPECT_TRUE(fits) << "no byte column is cut";
}
