// The main window on a high-density screen. The same tests run twice: at
// 100 % and, through the environment (QT_SCALE_FACTOR=2 on a screen of twice
// the pixels), at 200 %. At both the maximised window must fill the screen,
// keep every control inside its parent and every text readable in its
// control, and draw at the screen's full resolution.
#include "Form1Fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace pager {
namespace {

using Form1Scaling = pager::testing::Form1Fixture;

std::string str(const QString& text) { return text.toStdString(); }

// The scale the environment asks for: 1 at 100 %, 2 at 200 %.
double expectedScale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}

// Shows page `index` (0 to 2) as its tab does.
void showPage(Form1Widgets& w, int index)
{
    QPushButton* tabs[3] = {w.EMoptCode, w.EMoptStatus, w.EMoptPhrase};
    if (tabs[index]->isVisible())
        tabs[index]->click();
    QApplication::processEvents();
}

TEST_F(Form1Scaling, WindowDrawsAtTheScreensScaleAndFillsIt)
{
    const double scale = expectedScale();
    EXPECT_DOUBLE_EQ(window().devicePixelRatioF(), scale);
    EXPECT_TRUE(window().isMaximized());
    const QRect screen = window().screen()->availableGeometry();
    EXPECT_EQ(window().frameGeometry().size(), screen.size()) << "the maximised window fills the screen";

    // Drawn at the screen's own pixels, not enlarged from a smaller picture.
    const QPixmap shot = window().grab();
    EXPECT_DOUBLE_EQ(shot.devicePixelRatio(), scale);
    EXPECT_EQ(shot.size(), window().size() * scale);
}

TEST_F(Form1Scaling, EveryControlStaysInsideItsParentOnEveryPage)
{
    for (int page = 0; page < 3; ++page) {
        showPage(w(), page);
        for (QWidget* c : w().controls) {
            if (c == w().picTabBack || !c->isVisible())
                continue;
            SCOPED_TRACE(str(c->objectName()));
            EXPECT_FALSE(c->geometry().isEmpty());
            EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry()))
                << "at " << c->geometry().x() << "," << c->geometry().y() << " size " << c->width() << "x"
                << c->height() << " in " << c->parentWidget()->width() << "x" << c->parentWidget()->height();
        }
    }
}

// The same checks the design-size tests make, on the window laid out for the screen.
TEST_F(Form1Scaling, CaptionsAndContentsFitTheirControls)
{
    for (QWidget* c : w().controls) {
        SCOPED_TRACE(str(c->objectName()));
        const QFontMetrics metrics(c->font());
        if (auto* label = qobject_cast<QLabel*>(c)) {
            const int room = label->width() - 2 * label->frameWidth() - std::max(label->indent(), 0);
            EXPECT_LE(metrics.horizontalAdvance(label->text()), room);
            EXPECT_GE(label->height(), metrics.height());
        } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
            EXPECT_LE(c->sizeHint().width(), c->width());
        } else if (auto* button = qobject_cast<QPushButton*>(c)) {
            EXPECT_LE(metrics.horizontalAdvance(button->text()) + 8, button->width());
        } else if (auto* frame = qobject_cast<QGroupBox*>(c)) {
            EXPECT_LE(metrics.horizontalAdvance(frame->title()) + 24, frame->width());
        } else if (auto* list = qobject_cast<QComboBox*>(c)) {
            EXPECT_LE(list->sizeHint().width(), list->width());
        } else if (auto* box = qobject_cast<QLineEdit*>(c)) {
            EXPECT_LE(metrics.horizontalAdvance(QString(box->maxLength(), QChar('W'))) + 8, box->width());
        }
    }
}

// Lists and check marks grow with the fonts: no list is much lower than the
// text boxes of its page, no list cuts its text, and each check mark is at
// least as tall as its caption's capitals.
TEST_F(Form1Scaling, ListsAndMarksGrowWithTheirFonts)
{
    for (int page = 0; page < 3; ++page) {
        showPage(w(), page);
        QWidget* pages[3] = {w().picSet1, w().picSet2, w().picSet3};
        int boxHeight = 0;
        for (QLineEdit* box : pages[page]->findChildren<QLineEdit*>())
            if (box->isVisible() && !qobject_cast<QComboBox*>(box->parentWidget()))
                boxHeight = std::max(boxHeight, box->height());
        for (QComboBox* list : pages[page]->findChildren<QComboBox*>()) {
            if (!list->isVisible())
                continue;
            SCOPED_TRACE(str(list->objectName()));
            EXPECT_GE(list->height(), 0.8 * boxHeight);
            EXPECT_GE(list->height(), QFontMetrics(list->font()).height());
        }
        for (QCheckBox* mark : pages[page]->findChildren<QCheckBox*>()) {
            if (!mark->isVisible())
                continue;
            SCOPED_TRACE(str(mark->objectName()));
            QStyleOptionButton option;
            option.initFrom(mark);
            const QRect indicator = mark->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, mark);
            EXPECT_GE(indicator.height(), QFontMetrics(mark->font()).capHeight());
        }
    }
}

} // namespace
} // namespace pager
