// An idle window costs nothing: the presence monitor's ticks leave an
// unchanged status line alone, and the tiled background paints only the area
// a paint event exposes.
#include "board_sim/BoardSimulator.h"
#include "support/ScriptedUser.h"
#include "support/TestProgrammerOptions.h"
#include "ui/Form1.h"
#include "ui/TiledBackground.h"
#include "app/Programmer.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>

namespace pager {
namespace {

using pager::testing::ScriptedUser;

// Counts what reaches a widget: style changes and paint events.
class EventCounter : public QObject {
public:
    explicit EventCounter(QObject* watched) { watched->installEventFilter(this); }
    void reset() { styleChanges = paints = 0; }

    int styleChanges = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // The status colour may come as a style sheet or in the palette.
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
            ++styleChanges;
        else if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct IdleCase {
    const char* what;
    bool boardPlugged;
    const char* shown;
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.what; }

class IdleStatusLine : public ::testing::TestWithParam<IdleCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const std::string link = m_dir.filePath("board").toStdString();
        if (GetParam().boardPlugged) {
            BoardSimSettings settings = BoardSimSettings::defaults(link);
            settings.pacing = false;
            m_board = std::make_unique<BoardSimulator>(settings);
            m_board->start();
        }
        m_programmer = std::make_unique<Programmer>(LinkKind::Usb, &m_user, pager::testing::testProgrammerOptions(link));
        m_programmer->start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }

    // One tick of the presence monitor, as Timer1 runs it, and the repaints it causes.
    void tick()
    {
        QMetaObject::invokeMethod(&window().timer1(), "timeout");
        QApplication::processEvents();
        QApplication::processEvents();
    }

    Form1& window() { return m_programmer->window(); }
    QLabel* statusLine() { return window().widgets().lblMsg; }

    QTemporaryDir m_dir;
    ScriptedUser m_user;
    std::unique_ptr<BoardSimulator> m_board;
    std::unique_ptr<Programmer> m_programmer;
};

TEST_P(IdleStatusLine, TicksThatChangeNothingNeitherRestyleNorRepaintIt)
{
    EventCounter counter(statusLine());
    int pagerMenuChanges = 0;
    QObject::connect(window().widgets().mnuPager->menuAction(), &QAction::changed, [&] { ++pagerMenuChanges; });

    tick();
    ASSERT_EQ(statusLine()->text(), GetParam().shown);
    EXPECT_EQ(statusLine()->palette().color(QPalette::WindowText),
              GetParam().boardPlugged ? QColor(0, 0, 0) : QColor(192, 0, 0))
        << "the first tick shows the state";
    EXPECT_GT(counter.paints, 0) << "the first tick shows the state";

    counter.reset();
    pagerMenuChanges = 0;
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(statusLine()->text(), GetParam().shown);
    EXPECT_EQ(counter.styleChanges, 0);
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(pagerMenuChanges, 0);
}

INSTANTIATE_TEST_SUITE_P(States, IdleStatusLine, ::testing::Values(
    IdleCase{"connected", true, "  The Programmed Board Connect !"},
    IdleCase{"disconnected", false, "  The Programmed Board Disconnect !"}));

// --- Tiled background -----------------------------------------------------------

constexpr QRgb kUntouched = 0xff123456;

// A 7 x 5 tile whose every pixel differs, so a shifted tile shows.
QPixmap patternTile()
{
    QImage pattern(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixelColor(x, y, QColor(30 * x, 40 * y, 100));
    return QPixmap::fromImage(pattern);
}

struct ExposedCase {
    const char* what;
    QRegion exposed;
};

void PrintTo(const ExposedCase& c, std::ostream* os) { *os << c.what; }

class TiledBackgroundExposed : public ::testing::TestWithParam<ExposedCase> {};

// Painting a part draws exactly that part (within the widget), each pixel as
// the whole tiling from the top-left corner has it.
TEST_P(TiledBackgroundExposed, PaintsTheExposedPartWithTheWholeTilingsPixels)
{
    const QPixmap tile = patternTile();
    const QImage tileImage = tile.toImage().convertToFormat(QImage::Format_RGB32);
    TiledBackground background;
    background.setTile(tile);
    background.resize(31, 23);

    QImage canvas(40, 30, QImage::Format_RGB32); // larger than the widget: nothing may spill over
    canvas.fill(kUntouched);
    {
        QPainter painter(&canvas);
        background.paintTiles(painter, GetParam().exposed);
    }

    const QRegion expected = GetParam().exposed.intersected(background.rect());
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb wanted = expected.contains(QPoint(x, y)) ? tileImage.pixel(x % 7, y % 5) : kUntouched;
            ASSERT_EQ(canvas.pixel(x, y), wanted) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Parts, TiledBackgroundExposed, ::testing::Values(
    ExposedCase{"the whole widget", QRegion(0, 0, 31, 23)},
    ExposedCase{"a part starting inside a tile", QRegion(9, 4, 10, 6)},
    ExposedCase{"the partial last column and row", QRegion(28, 20, 3, 3)},
    ExposedCase{"two separate parts", QRegion(2, 3, 4, 4).united(QRegion(20, 12, 6, 9))},
    ExposedCase{"a part reaching past the widget's edges", QRegion(25, 18, 15, 12)},
    ExposedCase{"nothing", QRegion()}));

} // namespace
} // namespace pager
