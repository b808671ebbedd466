/*
 * Builds every control of the main window. buildForm1Widgets sets the window font and adds the
 * menus, then makes the tiled background the central widget. One WidgetFactory, built over
 * w.controls, then creates the page tabs, the mode buttons and status line, and the three pages,
 * so the creation order is the window's control order. That is why the pages are built in the
 * order 1, 3, 2. The factory's current font is state the builders share; each builder that changes
 * it sets Courier 9 again before returning.
 */
#include "ui/Form1Widgets.h"

#include "ui/Contrast.h"
#include "ui/Form1Pages.h"
#include "ui/TiledBackground.h"
#include "ui/WidgetFactory.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace pager {

namespace {

const QColor kPageGrey(224, 224, 224);
const QColor kModeTeal(0, 128, 128);

// One page tab: a label that shows while its page is in front, and a button of
// the same text over it that shows while it is not.
struct PageTab {
    const char* labelName;
    const char* buttonName;
    const char* text;
    QRect twips;
};

// All three tabs share the same top and size, with lefts at 288, 2130 and 3975 twips. Each tab's
// label and button use the same rectangle, so one covers the other.
constexpr PageTab kPageTabs[3] = {
    {"Label3", "EMoptCode", "Code and Features", {288, 72, 1848, 252}},
    {"Label4", "EMoptStatus", "Alert and Phase", {2130, 72, 1848, 252}},
    {"Label5", "EMoptPhrase", "Music and Tone", {3975, 72, 1848, 252}},
};

void buildPageTabs(WidgetFactory& make, Form1Widgets& w, QWidget* background)
{
    make.setFont(arialFont(9, true));
    // All labels are made before any button, so every button lies above the labels in stacking
    // order and comes after them in control order. Hiding a tab's button bares its label.
    QLabel* labels[3] = {};
    QPushButton* buttons[3] = {};
    for (int i = 0; i < 3; ++i) {
        const PageTab& tab = kPageTabs[i];
        QLabel* label = make.label(background, tab.labelName, tab.text, tab.twips);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        narrowToFit(label, label->text(), 2 * label->frameWidth() + 2);
        const QPalette system = QApplication::palette();
        // Only the third tab takes its text colour from the system palette's HighlightedText; the
        // first two use white.
        const QColor text = i == 2 ? system.color(QPalette::HighlightedText) : QColor(Qt::white);
        // The button-shadow grey, darkened where light text on it would be
        // hard to read.
        paintSolid(label, darkenedFor(system.color(QPalette::Dark), text), text);
        labels[i] = label;
    }
    for (int i = 0; i < 3; ++i) {
        const PageTab& tab = kPageTabs[i];
        QPushButton* button = make.button(background, tab.buttonName, tab.text, tab.twips);
        button->setCursor(Qt::PointingHandCursor);
        narrowToFit(button, button->text(), 8);
        buttons[i] = button;
    }
    make.setFont(courierFont(9));
    w.Label3 = labels[0];
    w.Label4 = labels[1];
    w.Label5 = labels[2];
    w.EMoptCode = buttons[0];
    w.EMoptStatus = buttons[1];
    w.EMoptPhrase = buttons[2];
    // "Code and Features" is in front: its tab shows as the pressed label.
    w.EMoptCode->hide();
}

void buildModesAndStatusLine(WidgetFactory& make, Form1Widgets& w, QWidget* background)
{
    make.setFont(courierFont(9, true));
    w.ModifyOpt = make.optionButton(background, "ModifyOpt", "Modify Mode", {6132, 120, 1488, 204});
    w.WriteOpt = make.optionButton(background, "WriteOpt", "Write Mode", {7740, 120, 1488, 204});
    for (QRadioButton* mode : {w.ModifyOpt, w.WriteOpt}) {
        paintSolid(mode, kModeTeal, Qt::white);
        // The room the radio mark and its gap take: for example, a size hint 120 pixels wide with
        // text 90 pixels wide leaves 30 as the margin kept beside the text.
        const int indicator = mode->sizeHint().width() - mode->fontMetrics().horizontalAdvance(mode->text());
        narrowToFit(mode, mode->text(), indicator);
    }
    // The selected mode's mark is a white disc with its dot; the other's is
    // an empty ring on the teal, so that which mode is on cannot be mistaken.
    for (QRadioButton* mode : {w.ModifyOpt, w.WriteOpt}) {
        QObject::connect(mode, &QRadioButton::toggled, mode, [mode](bool on) {
            QPalette palette = mode->palette();
            palette.setColor(QPalette::Base, on ? QColor(Qt::white) : kModeTeal);
            mode->setPalette(palette);
        });
        // Both buttons start with the teal ring. Without this, WriteOpt would never receive a
        // toggled signal and would keep the palette's default Base.
        emit mode->toggled(false);
    }
    // Checking ModifyOpt emits toggled(true) through the connection just made, which paints its
    // disc white. The connections must therefore exist before this line.
    w.ModifyOpt->setChecked(true);

    make.setFont(tahomaFont(8.25));
    w.lblMsg = make.label(background, "lblMsg", "Message:", {288, 6285, 8955, 255});
    w.lblMsg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    w.lblMsg->setIndent(4);
    // A plain white panel, so that the status text does not lie on the
    // patterned background.
    paintSolid(w.lblMsg, Qt::white, Qt::black);
    make.setFont(courierFont(9));
}

QWidget* makePage(WidgetFactory& make, QWidget* background, const char* name, const QRect& twips)
{
    QWidget* page = make.picture(background, name, twips);
    paintSolid(page, kPageGrey);
    return page;
}

QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {})
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    return item;
}

QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

void buildMenus(Form1Widgets& w, QMainWindow* window)
{
    QMenuBar* bar = window->menuBar();
    bar->setFont(QApplication::font(bar)); // menus keep the desktop's font

    // Every menu and item has an access key (Alt+F, then O), beside the
    // shortcuts of the items.
    w.mnuFile = addMenu(bar, "mnuFile", "&File");
    w.mnuOpen = addItem(w.mnuFile, "mnuOpen", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O));
    w.mnuSave = addItem(w.mnuFile, "mnuSave", "&Save ", QKeySequence(Qt::CTRL | Qt::Key_S));
    w.mnuSA = addItem(w.mnuFile, "mnuSA", "Save &As...", QKeySequence(Qt::CTRL | Qt::Key_A));
    w.mnuRecent = w.mnuFile->addMenu(QStringLiteral("&Recent Files"));
    w.mnuRecent->setObjectName("mnuRecent");
    // The submenu itself is named "mnuRecent", and its entry in the File menu is named
    // "mnuRecentFiles".
    w.mnuRecent->menuAction()->setObjectName("mnuRecentFiles");
    // addSeparator returns the separator's action, which gets its own object name like the items.
    w.mnuFile->addSeparator()->setObjectName("mnuDash");
    w.mnuExit = addItem(w.mnuFile, "mnuExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_X));

    w.mnuPager = addMenu(bar, "mnuPager", "&Pager");
    w.mnuRead = addItem(w.mnuPager, "mnuRead", "&Read", QKeySequence(Qt::Key_F3));
    w.mnuWrite = addItem(w.mnuPager, "mnuWrite", "&Write", QKeySequence(Qt::Key_F4));
    w.mnuWriteList = addItem(w.mnuPager, "mnuWriteList", "Write Series From &List...");
    w.mnuVerify = addItem(w.mnuPager, "mnuVerify", "&Verify", QKeySequence(Qt::Key_F9));
    w.mnuCompare = addItem(w.mnuPager, "mnuCompare", "&Compare");
    w.mnuBackUp = addItem(w.mnuPager, "mnuBackUp", "&Back Up Before Writing");
    // Backing up is on from the start; each click flips the check.
    w.mnuBackUp->setCheckable(true);
    w.mnuBackUp->setChecked(true);
    w.mnuHistory = addItem(w.mnuPager, "mnuHistory", "&History...");

    w.mnuHelp = addMenu(bar, "mnuHelp", "&Help");
    w.mnuAbout = addItem(w.mnuHelp, "mnuAbout", "&About");
    w.mnuAdv = addItem(w.mnuHelp, "mnuAdv", "Ad&min");
    w.mnuCheckPorts = addItem(w.mnuHelp, "mnuCheckPorts", "Check &Ports");
}

} // namespace

void chainTabOrder(std::initializer_list<QWidget*> widgets)
{
    // Links each adjacent pair: {a, b, c} gives setTabOrder(a, b) then setTabOrder(b, c). An empty
    // or one-item list sets nothing.
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

Form1Widgets buildForm1Widgets(QMainWindow* window)
{
    Form1Widgets w;
    window->setFont(courierFont(9));
    buildMenus(w, window);

    WidgetFactory make(w.controls);
    // The window is the background's parent. adopt must come before any other factory call so that
    // picTabBack is the first entry of w.controls.
    auto* background = new TiledBackground(window);
    make.adopt(background, "picTabBack", {-12, -15, 9528, 6660});
    window->setCentralWidget(background);
    w.picTabBack = background;

    // Tabs, modes and the status line are built before the pages so that they precede every page
    // control in w.controls.
    buildPageTabs(make, w, background);
    buildModesAndStatusLine(make, w, background);

    // The pages in the order the window visits their bound controls.
    w.picSet1 = makePage(make, background, "picSet1", {288, 345, 8952, 5928});
    buildCodeAndFeaturesPage(make, w, w.picSet1);
    w.picSet3 = makePage(make, background, "picSet3", {288, 351, 8952, 5916});
    buildMusicAndTonePage(make, w, w.picSet3);
    w.picSet2 = makePage(make, background, "picSet2", {288, 345, 8952, 5928});
    buildAlertAndPhasePage(make, w, w.picSet2);
    // picSet2 was created last and would otherwise lie on top. Raising picSet1 puts "Code and
    // Features" in front, matching its hidden tab button.
    w.picSet1->raise();

    // The menu bar takes height from the window, so its height is added to the design client
    // height. At 15 twips per pixel this is 634 by 440 pixels plus the bar.
    window->resize(twipsToPixels(kDesignClientWidthTwips),
                   twipsToPixels(kDesignClientHeightTwips) + window->menuBar()->sizeHint().height());
    return w;
}

} // namespace pager
