// Narrowing a caption's font to fit a tight design place: the widest stretch
// that fits, found without loading a font for every stretch on the way.
#include "ui/WidgetFactory.h"

#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

#include <ostream>

namespace pager {
namespace {

const QString kCaption = QStringLiteral("Code and Features");
constexpr int kOverhead = 4;

int widthAt(QFont font, int stretch)
{
    font.setStretch(stretch);
    return QFontMetrics(font).horizontalAdvance(kCaption);
}

struct RoomCase {
    const char* what;
    double room; // the place's width for the text, as a share of the text's normal width
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.what; }

class NarrowToFit : public ::testing::TestWithParam<RoomCase> {};

TEST_P(NarrowToFit, TakesTheWidestStretchThatFits)
{
    QLabel label;
    label.setFont(arialFont(9, true));
    const QFont normal = label.font();
    const int room = static_cast<int>(widthAt(normal, 100) * GetParam().room);
    label.resize(room + kOverhead, 20);

    narrowToFit(&label, kCaption, kOverhead);

    const int stretch = label.font().stretch();
    if (widthAt(normal, 100) <= room) {
        EXPECT_EQ(label.font(), normal) << "a caption that fits keeps its font";
        return;
    }
    ASSERT_GE(stretch, 80);
    ASSERT_LT(stretch, 100);
    if (stretch > 80) {
        EXPECT_LE(widthAt(normal, stretch), room) << stretch;
    }
    EXPECT_GT(widthAt(normal, stretch + 1), room) << "a wider stretch fits too: " << stretch + 1;
    EXPECT_EQ(label.font().family(), normal.family());
    EXPECT_EQ(label.font().pointSizeF(), normal.pointSizeF());
    EXPECT_EQ(label.font().bold(), normal.bold());
}

INSTANTIATE_TEST_SUITE_P(Rooms, NarrowToFit, ::testing::Values(
    RoomCase{"room to spare", 1.2},
    RoomCase{"just enough room", 1.0},
    RoomCase{"a little short", 0.97},
    RoomCase{"short by a tenth", 0.9},
    RoomCase{"short by a sixth", 0.83},
    RoomCase{"too short for any stretch", 0.5}));

} // namespace
} // namespace pager
