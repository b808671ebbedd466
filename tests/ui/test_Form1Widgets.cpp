// The main window's controls in their design state: names the program looks
// up, list entries, field tags, places, fonts, captions and initial states.
#include "core/FieldMap.h"
#include "core/FieldTag.h"
#include "ui/Form1Widgets.h"
#include "ui/TiledBackground.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace pager {
namespace {

// Converts a QString to std::string so names and captions can be passed to SCOPED_TRACE and to
// gtest failure messages as standard strings.
std::string str(const QString& text) { return text.toStdString(); }

// Each test gets a fresh QMainWindow with the controls built into it, so every check sees the
// state left by the builder alone. The window member is declared before w, so it is constructed
// first and the builder receives a live parent.
class Form1WidgetsTest : public ::testing::Test {
protected:
    // Parent of everything the builder makes; every lookup in these tests searches its object
    // tree.
    QMainWindow window;
    Form1Widgets w = buildForm1Widgets(&window);

    // findChild searches all descendants, not only direct children, and returns nullptr when no
    // widget has the name; callers assert on that before use.
    QWidget* control(const char* name) const { return window.findChild<QWidget*>(QString::fromLatin1(name)); }

    // Yields the item texts in list order. A wrong name, a non-list control or an empty list all
    // give an empty QStringList, so a bad case fails the comparison instead of dereferencing null.
    QStringList entries(const char* name) const
    {
        QStringList texts;
        auto* list = qobject_cast<QComboBox*>(control(name));
        if (list)
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
        return texts;
    }

    // Matches on the exact text, so "Capcode #1:" and "Capcode #1" are different captions, and a
    // trailing space counts. Used where one caption may appear on several labels.
    std::vector<QLabel*> labelsWithText(const QString& text) const
    {
        std::vector<QLabel*> found;
        for (QLabel* label : window.findChildren<QLabel*>())
            if (label->text() == text)
                found.push_back(label);
        return found;
    }
};

// --- Names --------------------------------------------------------------------

struct Named {
    // The member pointer under test, the objectName it must carry, and a Qt class it must inherit;
    // inherits() also accepts subclasses.
    QObject* object;
    QString name;
    const char* className;
};

// Checks each named member and each array slot: it exists, carries the name the program looks up,
// has the expected kind, and no other object anywhere under the window shares that name.
TEST_F(Form1WidgetsTest, EveryNameTheProgramLooksUpIsItsMemberAndExistsOnce)
{
    std::vector<Named> named{
        {w.picTabBack, "picTabBack", "QWidget"},       {w.Label3, "Label3", "QLabel"},
        {w.Label4, "Label4", "QLabel"},                {w.Label5, "Label5", "QLabel"},
        {w.EMoptCode, "EMoptCode", "QPushButton"},     {w.EMoptStatus, "EMoptStatus", "QPushButton"},
        {w.EMoptPhrase, "EMoptPhrase", "QPushButton"}, {w.picSet1, "picSet1", "QWidget"},
        {w.picSet2, "picSet2", "QWidget"},             {w.picSet3, "picSet3", "QWidget"},
        {w.ModifyOpt, "ModifyOpt", "QRadioButton"},    {w.WriteOpt, "WriteOpt", "QRadioButton"},
        {w.lblMsg, "lblMsg", "QLabel"},                {w.textSN, "textSN", "QLineEdit"},
        {w.lblFirm, "lblFirm", "QLabel"},              {w.cboFirm, "cboFirm", "QComboBox"},
        {w.cboDefault, "cboDefault", "QComboBox"},     {w.txtFreq, "txtFreq", "QLineEdit"},
        {w.cboBaud, "cboBaud", "QComboBox"},           {w.optAuto1, "optAuto1", "QCheckBox"},
        {w.optAuto2, "optAuto2", "QCheckBox"},         {w.picPLL, "picPLL", "QWidget"},
        {w.lblPLLR, "lblPLLR", "QLabel"},              {w.lblPLLN, "lblPLLN", "QLabel"},
        {w.lblINCD, "lblINCD", "QLabel"},              {w.lblMUTL, "lblMUTL", "QLabel"},
        {w.picChannel, "picChannel", "QWidget"},       {w.lblCHANNEL, "lblCHANNEL", "QLabel"},
        {w.cboChannel, "cboChannel", "QComboBox"},     {w.Combo1, "Combo1", "QComboBox"},
        {w.txtPass, "txtPass", "QLineEdit"},           {w.chkPass, "chkPass", "QCheckBox"},
        {w.cboORC, "cboORC", "QComboBox"},             {w.cboSLC, "cboSLC", "QComboBox"},
        {w.txtControl0, "txtControl(0)", "QLineEdit"}, {w.chkSave, "chkSave", "QCheckBox"},
        {w.mnuFile, "mnuFile", "QMenu"},               {w.mnuOpen, "mnuOpen", "QAction"},
        {w.mnuSave, "mnuSave", "QAction"},             {w.mnuSA, "mnuSA", "QAction"},
        {w.mnuExit, "mnuExit", "QAction"},             {w.mnuPager, "mnuPager", "QMenu"},
        {w.mnuRead, "mnuRead", "QAction"},             {w.mnuWrite, "mnuWrite", "QAction"},
        {w.mnuVerify, "mnuVerify", "QAction"},         {w.mnuHelp, "mnuHelp", "QMenu"},
        {w.mnuAbout, "mnuAbout", "QAction"},           {w.mnuAdv, "mnuAdv", "QAction"},
    };
    // Array members are named with their index in parentheses, e.g. slot 2 of txtAddr must be
    // named "txtAddr(2)".
    for (int i = 0; i < 4; ++i)
        named.push_back({w.txtAddr[static_cast<std::size_t>(i)], QString("txtAddr(%1)").arg(i), "QLineEdit"});
    for (int i = 0; i < 10; ++i) {
        named.push_back({w.txtPhrase[static_cast<std::size_t>(i)], QString("txtPhrase(%1)").arg(i), "QLineEdit"});
        named.push_back({w.lblPhrase[static_cast<std::size_t>(i)], QString("lblPhrase(%1)").arg(i), "QLabel"});
    }
    // These are design indexes, not positions: chkCtl is read at index 134 while the size check
    // below expects 19 entries, so the arrays are keyed by these values.
    const std::set<int> checkIndexes{0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 103, 104, 113, 114, 123, 124, 133, 134};
    const std::set<int> listIndexes{1, 2, 5, 6, 7, 8};
    for (int i : checkIndexes)
        named.push_back({w.chkCtl[i], QString("chkCtl(%1)").arg(i), "QCheckBox"});
    for (int i : listIndexes)
        named.push_back({w.cboCtl[i], QString("cboCtl(%1)").arg(i), "QComboBox"});
    // The tune lists use indexes 2 to 5 and the tune lengths 4 to 7, four each.
    for (int i = 2; i <= 5; ++i)
        named.push_back({w.cboMusicType[i], QString("cboMusicType(%1)").arg(i), "QComboBox"});
    for (int i = 4; i <= 7; ++i)
        named.push_back({w.txtMusicLen[i], QString("txtMusicLen(%1)").arg(i), "QLineEdit"});

    // The control arrays hold exactly their indexes.
    EXPECT_EQ(w.chkCtl.size(), checkIndexes.size());
    // Together with the loop below, this rules out both extra slots and missing ones.
    EXPECT_EQ(w.cboCtl.size(), listIndexes.size());
    EXPECT_EQ(w.cboMusicType.size(), 4u);
    EXPECT_EQ(w.txtMusicLen.size(), 4u);

    // ASSERT_NE stops the current case on a null pointer, so the name and class checks never
    // dereference null.
    for (const Named& n : named) {
        SCOPED_TRACE(str(n.name));
        ASSERT_NE(n.object, nullptr);
        EXPECT_EQ(n.object->objectName(), n.name);
        EXPECT_TRUE(n.object->inherits(n.className)) << n.object->metaObject()->className();
        // findChildren with a name counts widgets, menus and actions alike, so a name must be
        // unique across all of them, not only among widgets; with two matches, findChild would
        // return just one of them.
        EXPECT_EQ(window.findChildren<QObject*>(n.name).size(), 1);
    }
}

// Anchored pattern listing every editor name exactly, with indexes limited to those the arrays
// hold: "txtAddr(3)" matches, while "txtAddr(4)" and "cboCtl(3)" do not.
bool isEditorName(const QString& name)
{
    static const QRegularExpression editor(
        R"(^(optAuto[12]|txtAddr\([0-3]\)|txtFreq|txtPass|txtControl\(0\)|txtPhrase\([0-9]\)|txtMusicLen\([4-7]\))"
        R"(|cboChannel|cboFirm|cboBaud|cboDefault|cboCtl\([125678]\)|cboMusicType\([2-5]\)|cboSLC|cboORC)"
        R"(|chkCtl\((0|1|2|3|4|5|6|10|11|12|13|103|104|113|114|123|124|133|134)\)|chkPass|chkSave)$)");
    return editor.match(name).hasMatch();
}

// The mode switch enables and disables by these prefixes: nothing else may carry one.
TEST_F(Form1WidgetsTest, OnlyTheEditorsCarryTheModeSwitchPrefixes)
{
    int editors = 0;
    for (QObject* object : window.findChildren<QObject*>()) {
        const QString name = object->objectName();
        // The first three characters decide: "optAuto1" gives "opt", while "ModifyOpt",
        // "EMoptCode" and "textSN" carry none of the four prefixes and are not counted.
        const QString prefix = name.left(3);
        if (prefix == "opt" || prefix == "txt" || prefix == "cbo" || prefix == "chk") {
            EXPECT_TRUE(isEditorName(name)) << str(name);
            ++editors;
        }
    }
    // 60 editors in all: 2 optAuto, 4 txtAddr, 3 single text boxes, 10 txtPhrase, 4 txtMusicLen, 4
    // single lists, 6 cboCtl, 4 cboMusicType, cboSLC and cboORC, 19 chkCtl, then chkPass and
    // chkSave. A missing editor changes the count even though the pattern still accepts every name
    // found.
    EXPECT_EQ(editors, 2 + 4 + 3 + 10 + 4 + 4 + 6 + 4 + 2 + 19 + 2);
}

// --- Lists ----------------------------------------------------------------------

struct ListCase {
    // Combo box name and its expected item texts in order.
    const char* name;
    QStringList entries;
};

// Entries are compared as whole lists, so order, spelling and spacing all matter (the leading
// space in " 512 bps" must be kept).
TEST_F(Form1WidgetsTest, ListsHoldTheirEntriesInOrderWithNothingSelected)
{
    // Shared by both alert-time lists, cboCtl(1) and cboCtl(2).
    const QStringList alertTimes{"Disable", "120 sec", "10 min", "60 min"};
    const std::vector<ListCase> cases{
        {"cboDefault",
         {"929-932MHz", "860-872MHz", "400-499MHz", "278-286MHz", "137-175MHz", "130-180MHz-GP(RoHS)"}},
        {"cboBaud", {"2400 bps", " 512 bps", "1200 bps"}},
        {"cboChannel", {"1.25KHz", "6.25KHz"}},
        {"Combo1", {"5KHz", "6.25KHz", "Auto"}},
        {"cboFirm", {"V5.03", "V5.08"}},
        {"cboORC", {"Disable", "60 sec", "120 sec", "5 min", "10 min"}},
        {"cboSLC", {"Disable", "30 sec", "60 sec", "120 sec", "180 sec"}},
        {"cboCtl(1)", alertTimes},
        {"cboCtl(2)", alertTimes},
        {"cboCtl(5)", {"Counter", "Direct"}},
        {"cboCtl(6)", {"Normal", "Invert"}},
        {"cboCtl(7)", {"Standard", "OEC(china)"}},
        {"cboCtl(8)", {"English", "Spanish"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entries(c.name), c.entries);
    }
    // Covers every combo box under the window, including the tune lists and the lists not named in
    // the cases. Each must be non-editable, and each must start with currentIndex -1, so nothing
    // is selected until the program picks an entry.
    for (QComboBox* list : window.findChildren<QComboBox*>()) {
        SCOPED_TRACE(str(list->objectName()));
        EXPECT_FALSE(list->isEditable());
        EXPECT_EQ(list->currentIndex(), -1);
    }
}

// Each of the four tune lists must hold the same 24 entries with a code in the item data, and
// carry its own tag.
TEST_F(Form1WidgetsTest, TuneListsCarryEachEntrysCodeAndTheirAddress)
{
    struct Tune {
        const char* text;
        int code;
    };
    // The codes are not in text order (Tone 4 carries 39, Tone 5 carries 25), so each item's data
    // must be set from the table rather than from its position.
    const Tune tunes[24] = {
        {"Tone 1", 36},   {"Tone 2", 37},   {"Tone 3", 38},   {"Tone 4", 39},   {"Tone 5", 25},   {"Tone 6", 32},
        {"Tone 7", 33},   {"Tone 8", 35},   {"Music 1", 0},   {"Music 2", 1},   {"Music 3", 2},   {"Music 4", 3},
        {"Music 5", 4},   {"Music 6", 5},   {"Music 7", 6},   {"Music 8", 7},   {"Music 9", 8},   {"Music 10", 9},
        {"Music 11", 16}, {"Music 12", 17}, {"Music 13", 18}, {"Music 14", 19}, {"Music 15", 20}, {"Music 16", 21},
    };
    // One tag per tune list, in list order: k = 0 checks cboMusicType(2) against "&H50", and k = 3
    // checks cboMusicType(5) against "&H56".
    const char* const addresses[4] = {"&H50", "&H52", "&H54", "&H56"};
    for (int k = 0; k < 4; ++k) {
        QComboBox* list = w.cboMusicType[2 + k];
        SCOPED_TRACE(str(list->objectName()));
        // ASSERT on the count keeps the loop from reading past the end of a short list.
        ASSERT_EQ(list->count(), 24);
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(list->itemText(i), tunes[i].text) << i;
            // The code travels in the item data, compared as an int QVariant; the visible text
            // alone does not carry it.
            EXPECT_EQ(list->itemData(i), QVariant(tunes[i].code)) << i;
        }
        // The tag is a dynamic property read as a string. A tune list has one, but it must not
        // parse as a field tag.
        const QString tag = list->property("tag").toString();
        EXPECT_EQ(tag, addresses[k]);
        EXPECT_FALSE(parseFieldTag(tag.toStdString())) << "the generic handlers must skip a tune list";
    }
}

// --- Bound controls -------------------------------------------------------------

// The field table itself is checked in the core tests; here the widgets must
// carry it: tag, caption and entries, in the window's order.
TEST_F(Form1WidgetsTest, BoundControlsCarryTheFieldTableInTheWindowsOrder)
{
    // Walks the control list in placement order and keeps only controls whose tag parses as a
    // field tag, so tune lists and untagged controls drop out.
    std::vector<std::string> boundInOrder;
    for (QWidget* c : w.controls)
        if (parseFieldTag(c->property("tag").toString().toStdString()))
            boundInOrder.push_back(str(c->objectName()));

    std::vector<std::string> expectedOrder;
    // boundFields() gives the table order. Each entry is found by its control name, then checked
    // for tag text, initial enabled state, caption or list entries, and tool tip.
    for (const BoundField& field : boundFields()) {
        expectedOrder.push_back(field.controlName());
        SCOPED_TRACE(field.controlName());
        QWidget* widget = control(field.controlName().c_str());
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->property("tag").toString().toStdString(), field.tagText());
        EXPECT_EQ(widget->isEnabled(), field.enabledAtStart);
        // A bound control is either a check box, checked by caption, or a list, checked by
        // entries; anything else fails the ASSERT below.
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            EXPECT_TRUE(field.isCheckBox());
            EXPECT_EQ(box->text().toStdString(), field.caption);
        } else {
            auto* list = qobject_cast<QComboBox*>(widget);
            // ASSERT stops this field before a null list pointer is used.
            ASSERT_TRUE(list && field.isList());
            // Counts are compared first so the entry loop cannot index past field.entries.
            ASSERT_EQ(static_cast<std::size_t>(list->count()), field.entries.size());
            for (int i = 0; i < list->count(); ++i)
                EXPECT_EQ(list->itemText(i).toStdString(), field.entries[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(widget->toolTip().toStdString(), field.toolTip);
    }
    // Order check: a bound control placed out of table order, or tagged but missing from the
    // table, shows up here even when every per-field check passed.
    EXPECT_EQ(boundInOrder, expectedOrder);
}

// --- Places ---------------------------------------------------------------------

QRect twipsOf(const QWidget* widget) { return widget->property("designTwips").toRect(); }

// The control list must start with the background, hold no duplicates, and match the set of placed
// controls, meaning those that carry designTwips.
TEST_F(Form1WidgetsTest, ControlListHoldsEveryPlacedControlOnceBackgroundFirst)
{
    ASSERT_FALSE(w.controls.empty());
    // The background comes first in the list, and it is also the window's central widget.
    EXPECT_EQ(w.controls.front(), w.picTabBack);
    EXPECT_EQ(window.centralWidget(), w.picTabBack);

    // Building a set removes duplicates, so a smaller set means some control was listed twice.
    const std::set<QWidget*> listed(w.controls.begin(), w.controls.end());
    EXPECT_EQ(listed.size(), w.controls.size()) << "a control is listed twice";
    // Descendants without designTwips, such as helper widgets inside a control, may be absent from
    // the list; every placed one must appear.
    for (QWidget* placed : w.picTabBack->findChildren<QWidget*>()) {
        if (placed->property("designTwips").isValid()) {
            EXPECT_TRUE(listed.count(placed)) << str(placed->objectName());
        }
    }
    // Conversely, each listed control lies under the background and carries a design rectangle.
    for (QWidget* c : w.controls) {
        EXPECT_TRUE(c == w.picTabBack || w.picTabBack->isAncestorOf(c)) << str(c->objectName());
        EXPECT_TRUE(c->property("designTwips").isValid()) << str(c->objectName());
    }
}

// Design rectangles are relative to the parent's own design rectangle, and pixel geometry is the
// twips value divided by 15 and rounded.
TEST_F(Form1WidgetsTest, EveryControlSitsInsideItsParentAtTwipsOverFifteen)
{
    const QRect client(0, 0, kDesignClientWidthTwips, kDesignClientHeightTwips);
    // Where the background sits in the client area; it shifts its direct children into client
    // coordinates.
    const QPoint backgroundOrigin = twipsOf(w.picTabBack).topLeft();
    for (QWidget* c : w.controls) {
        if (c == w.picTabBack)
            continue;
        SCOPED_TRACE(str(c->objectName()));
        const QRect twips = twipsOf(c);
        EXPECT_FALSE(twips.isEmpty());
        // The parent's area starts at (0,0) with the parent's twips size. A parent without
        // designTwips gives an empty area, which contains nothing, so its children fail.
        const QRect parentArea(QPoint(0, 0), twipsOf(c->parentWidget()).size());
        EXPECT_TRUE(parentArea.contains(twips)) << "outside its parent";
        // Only direct children of the background are checked against the client area; deeper
        // controls are bounded by their own parents.
        if (c->parentWidget() == w.picTabBack) {
            EXPECT_TRUE(client.contains(twips.translated(backgroundOrigin))) << "outside the client area";
        }

        // Each of x, y, width and height is converted on its own. For x = 1000 and width = 1000
        // twips, both give lround(66.67) = 67 px, not the 133 - 67 = 66 px that converting the
        // right edge would give.
        const auto px = [](int t) { return static_cast<int>(std::lround(t / 15.0)); };
        EXPECT_EQ(c->geometry(), QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
    }
}

// Captions, list entries and box contents are readable at the design size.
TEST_F(Form1WidgetsTest, CaptionsAndContentsFitTheirControls)
{
    // The first matching kind decides the check. Check boxes and radio buttons are caught before
    // the push button branch, although all three are buttons.
    for (QWidget* c : w.controls) {
        SCOPED_TRACE(str(c->objectName()));
        const QFontMetrics metrics(c->font());
        if (auto* label = qobject_cast<QLabel*>(c)) {
            // Usable text width is the label's width minus the frame on both sides and minus the
            // indent. QLabel reports -1 when no indent is set, so max() clamps it to 0.
            const int room = label->width() - 2 * label->frameWidth() - std::max(label->indent(), 0);
            EXPECT_LE(metrics.horizontalAdvance(label->text()), room);
            EXPECT_GE(label->height(), metrics.height());
        } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
            EXPECT_LE(c->sizeHint().width(), c->width());
        } else if (auto* button = qobject_cast<QPushButton*>(c)) {
            // A push button needs its caption width plus 8 pixels of slack; a group box title
            // needs 24.
            EXPECT_LE(metrics.horizontalAdvance(button->text()) + 8, button->width());
        } else if (auto* frame = qobject_cast<QGroupBox*>(c)) {
            EXPECT_LE(metrics.horizontalAdvance(frame->title()) + 24, frame->width());
        } else if (auto* list = qobject_cast<QComboBox*>(c)) {
            EXPECT_LE(list->sizeHint().width(), list->width());
        } else if (auto* box = qobject_cast<QLineEdit*>(c)) {
            // Room for the longest entry: digits for number boxes, letters for text.
            EXPECT_LE(metrics.horizontalAdvance(QString(box->maxLength(), QChar('W'))) + 8, box->width());
        }
    }
}

// A caption, how many labels must show it exactly, and the tool tip each of them must carry; an
// empty string means no tool tip.
struct CaptionCase {
    QString text;
    int count;
    QString toolTip;
};

TEST_F(Form1WidgetsTest, StaticCaptionsAndTheirToolTips)
{
    // Texts are matched exactly, including the trailing space in "Character Set Of Pager ". "Music
    // Type", "Music Length" and "Second" each appear four times, once per tune row.
    const std::vector<CaptionCase> cases{
        {"Serial Number", 1, ""},
        {"Firmware:", 1, ""},
        {"Range Of Frequency", 1, "You can select the range of frequency and all settings will load default value"},
        {"Frequency Of Pager", 1, "The frequency on which the pager operates"},
        {"0Hz", 1, ""},
        {"POCSAG Signal Baud Rate", 1, ""},
        {"Language", 1, ""},
        {"1st Decimal Address", 1, ""},
        {"2nd Decimal Address", 1, ""},
        {"3rd Decimal Address", 1, ""},
        {"4th Decimal Address", 1, ""},
        {"PLL-R(BASE):", 1, ""},
        {"PLL-N(RFHX):", 1, ""},
        {"INCD:", 1, ""},
        {"MUTL:", 1, ""},
        {"Channel:", 1, "Channel spacing for Frequency."},
        {"Password Code(4 Dec)", 1, "The password may or may not be required for writed or manual writed"},
        {"Out Of Service Time", 1,
         "When out of range for the time selected,the Out-of-Range indicator displays on the pager LCD and an alert "
         "is generated"},
        {"Reminder Tone Time", 1,
         "When page is not read within the selected time cause the pager to generate a reminder alert"},
        {"Low Battery Alter Time", 1,
         "The pager emits an alert when it enters a low-battery contion for the selected time"},
        {"Display Message Mode", 1, "When received message it can display on counter mode or direct show mode"},
        {"Sequential Lock Time", 1,
         "The pager ignores duplicate transmissions that occur within the selected time period"},
        {"Code Of Phrase Called", 1, "Code of phrase called and code=00 represent disable"},
        {"Pager Signal Polarity", 1, ""},
        {"Character Set Of Pager ", 1, ""},
        {"Capcode #1:", 1, ""},
        {"Capcode #4:", 1, ""},
        {"Music Type", 4, ""},
        {"Music Length", 4, ""},
        {"Second", 4, ""},
        {"Message:", 1, ""},
        {"Code and Features", 1, ""},
        {"Phrase 71", 1, ""},
        {"Phrase 80", 1, ""},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(str(c.text));
        const auto labels = labelsWithText(c.text);
        // ASSERT on the count stops this case before the tool tips of a wrong set of labels are
        // compared.
        ASSERT_EQ(static_cast<int>(labels.size()), c.count);
        for (QLabel* label : labels)
            EXPECT_EQ(label->toolTip(), c.toolTip);
    }
}

// Checks captions and tool tips of named controls, then the set of group box titles.
TEST_F(Form1WidgetsTest, ControlCaptionsAndToolTips)
{
    struct Case {
        const char* name;
        QString caption;
        QString toolTip;
    };
    const std::vector<Case> cases{
        {"chkCtl(10)", "1st Capcode Enable", "Enable or disable the 1st Capcode( address )"},
        {"chkCtl(11)", "2nd Capcode Enable", "Enable or disable the 2nd Capcode( address )"},
        {"chkCtl(12)", "3rd Capcode Enable", "Enable or disable the 3rd Capcode( address )"},
        {"chkCtl(13)", "4th Capcode Enable", "Enable or disable the 4th Capcode( address )"},
        {"txtAddr(0)", "", "Please input 1st Capcode( 7 Dec digits between 8 and 2097151 )"},
        {"txtAddr(1)", "", "Please input 2nd Capcode( 7 Dec digits between 8 and 2097151 )"},
        {"txtAddr(2)", "", "Please input 3rd Capcode( 7 Dec digits between 8 and 2097151 )"},
        {"txtAddr(3)", "", "Please input 4th Capcode( 7 Dec digits between 8 and 2097151 )"},
        {"optAuto1", "1st Capcode Auto Increase", "1st capcode always increments by one after writed"},
        {"optAuto2", "2rd Capcode Auto Increase", "2nd capcode always increments by one after writed"},
        {"chkPass", "Password Modification Enable ", ""},
        {"chkSave", "Battery Saving Without Time",
         "The time indicator on the pager LCD will disappear when the option selected"},
        {"chkCtl(3)", "Air Lock Of Pager", "Enable to use air command to disable to receive message"},
        {"chkCtl(4)", "Air Write Of Pager", "Enable to use air command to modify eeprom"},
        {"ModifyOpt", "Modify Mode", ""},
        {"WriteOpt", "Write Mode", ""},
        {"EMoptCode", "Code and Features", ""},
        {"EMoptStatus", "Alert and Phase", ""},
        {"EMoptPhrase", "Music and Tone", ""},
        {"Label4", "Alert and Phase", ""},
        {"Label5", "Music and Tone", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* widget = control(c.name);
        ASSERT_NE(widget, nullptr);
        // QAbstractButton covers check boxes, radio buttons and push buttons alike. Line edits are
        // neither buttons nor labels, so for txtAddr only the tool tip is checked.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), c.caption);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->text(), c.caption);
        }
        EXPECT_EQ(widget->toolTip(), c.toolTip);
    }

    // Titles are gathered from the control list and sorted, so placement order does not matter,
    // but a duplicated frame would add an extra entry.
    QStringList frames;
    for (QWidget* c : w.controls)
        if (auto* frame = qobject_cast<QGroupBox*>(c))
            frames << frame->title();
    frames.sort();
    EXPECT_EQ(frames, QStringList({"Alerts", "Auto Increase 1 After Write", "Capcode(Address)", "Frequency",
                                   "Manual Write", "Music and Tone", "Others", "Phrase", "Status"}));
}

// maxLength limits what can be typed; only textSN is read-only, and every other box listed must
// stay writable.
TEST_F(Form1WidgetsTest, TextBoxLengthsAndTheReadOnlySerialNumber)
{
    struct Case {
        const char* name;
        int maxLength;
    };
    const Case cases[] = {{"textSN", 12},       {"txtFreq", 8},        {"txtAddr(0)", 7},     {"txtAddr(3)", 7},
                          {"txtPass", 4},       {"txtControl(0)", 2},  {"txtPhrase(0)", 12},  {"txtPhrase(9)", 12},
                          {"txtMusicLen(4)", 3}, {"txtMusicLen(7)", 3}};
    for (const Case& c : cases) {
        auto* box = qobject_cast<QLineEdit*>(control(c.name));
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->maxLength(), c.maxLength) << c.name;
        EXPECT_EQ(box->isReadOnly(), std::string(c.name) == "textSN") << c.name;
    }
}

// --- Look -----------------------------------------------------------------------

TEST_F(Form1WidgetsTest, FontsFollowTheDesignAndFrameCaptionsDoNotEmboldenTheirContents)
{
    // The tab strip: three labels and three push buttons, drawn in bold Arial.
    const std::set<QString> tabs{"Label3", "Label4", "Label5", "EMoptCode", "EMoptStatus", "EMoptPhrase"};
    for (QWidget* c : w.controls) {
        const QString name = c->objectName();
        SCOPED_TRACE(str(name));
        const QFont font = c->font();
        // Default expectation is Courier New 9 pt, not bold. The first matching branch overrides
        // it: lblMsg expects Tahoma 8.25 pt not bold, and a label starting "Capcode #" expects
        // Arial 9 pt not bold.
        QString family = "Courier New";
        double points = 9;
        bool bold = false;
        if (qobject_cast<QGroupBox*>(c) || name == "ModifyOpt" || name == "WriteOpt") {
            bold = true;
        } else if (tabs.count(name)) {
            family = "Arial";
            bold = true;
        } else if (name == "lblMsg") {
            family = "Tahoma";
            points = 8.25;
        } else if (qobject_cast<QLabel*>(c) && static_cast<QLabel*>(c)->text().startsWith("Capcode #")) {
            family = "Arial";
        }
        EXPECT_EQ(font.family(), family);
        // Compared as a double so the fractional 8.25 must be kept, not rounded to a whole point
        // size.
        EXPECT_DOUBLE_EQ(font.pointSizeF(), points);
        EXPECT_EQ(font.bold(), bold);
    }
}

TEST_F(Form1WidgetsTest, ColoursOfPagesModesAndRowCaptions)
{
    // Each of the three pages fills its own background in (224,224,224); without
    // autoFillBackground the palette colour would not be painted.
    for (QWidget* page : {w.picSet1, w.picSet2, w.picSet3}) {
        EXPECT_TRUE(page->autoFillBackground());
        EXPECT_EQ(page->palette().color(QPalette::Window), QColor(224, 224, 224));
    }
    // The two mode buttons paint a (0,128,128) background with white text.
    for (QRadioButton* mode : {w.ModifyOpt, w.WriteOpt}) {
        EXPECT_TRUE(mode->autoFillBackground());
        EXPECT_EQ(mode->palette().color(QPalette::Window), QColor(0, 128, 128));
        EXPECT_EQ(mode->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
    for (QLabel* row : labelsWithText("Capcode #2:"))
        EXPECT_EQ(row->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    // The background must accept focus on click; the mask tests the ClickFocus bit, which
    // StrongFocus also includes.
    EXPECT_NE(w.picTabBack->focusPolicy() & Qt::ClickFocus, 0);
}

// --- Design state ---------------------------------------------------------------

TEST_F(Form1WidgetsTest, DesignEnabledAndVisibleStates)
{
    // isEnabled is also false when an ancestor is disabled; isHidden reports an explicit hide and
    // works while the window has never been shown.
    struct Case {
        const char* name;
        bool enabled;
        bool hidden;
    };
    const Case cases[] = {
        {"chkCtl(10)", false, false},     {"chkCtl(11)", true, false},       {"chkCtl(13)", true, false},
        {"chkCtl(103)", true, false},     {"chkCtl(104)", true, false},      {"cboMusicType(2)", true, false},
        {"txtMusicLen(4)", true, false},  {"chkCtl(113)", false, false},     {"chkCtl(114)", false, false},
        {"cboMusicType(3)", false, false}, {"txtMusicLen(5)", false, false}, {"chkCtl(123)", false, false},
        {"chkCtl(124)", false, false},    {"cboMusicType(4)", false, false}, {"txtMusicLen(6)", false, false},
        {"chkCtl(133)", false, false},    {"chkCtl(134)", false, false},     {"cboMusicType(5)", false, false},
        {"txtMusicLen(7)", false, false}, {"txtPhrase(0)", false, false},    {"txtPhrase(9)", false, false},
        {"lblPhrase(0)", false, false},   {"lblPhrase(9)", false, false},    {"chkCtl(6)", true, false},
        {"cboChannel", true, true},       {"Combo1", true, true},            {"lblCHANNEL", true, false},
        {"lblFirm", true, true},          {"cboFirm", true, true},           {"EMoptCode", true, true},
        {"EMoptStatus", true, false},     {"EMoptPhrase", true, false},      {"lblMsg", true, false},
        {"txtFreq", true, false},         {"optAuto1", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* widget = control(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->isEnabled(), c.enabled);
        EXPECT_EQ(widget->isHidden(), c.hidden);
    }
    // Every phrase box and label starts off (external phrases start unticked).
    for (std::size_t p = 0; p < 10; ++p)
        EXPECT_FALSE(w.txtPhrase[p]->isEnabled() || w.lblPhrase[p]->isEnabled()) << p;

    // Modify Mode starts selected and Write Mode clear; neither auto-increase box starts ticked.
    EXPECT_TRUE(w.ModifyOpt->isChecked());
    EXPECT_FALSE(w.WriteOpt->isChecked());
    EXPECT_FALSE(w.optAuto1->isChecked() || w.optAuto2->isChecked());
    EXPECT_EQ(w.lblMsg->text(), "Message:");

    // "Code and Features" lies in front of the other two pages.
    const QObjectList stack = w.picTabBack->children();
    // children() lists siblings in stacking order, so a later index is painted in front; picSet1
    // must come after both other pages.
    EXPECT_GT(stack.indexOf(w.picSet1), stack.indexOf(w.picSet2));
    EXPECT_GT(stack.indexOf(w.picSet1), stack.indexOf(w.picSet3));
    // The spacing lists lie over the spacing text.
    const QObjectList strip = w.picChannel->children();
    // The two spacing lists must come after lblCHANNEL in picChannel's children, so they paint
    // over the text.
    EXPECT_GT(strip.indexOf(w.cboChannel), strip.indexOf(w.lblCHANNEL));
    EXPECT_GT(strip.indexOf(w.Combo1), strip.indexOf(w.lblCHANNEL));
}

// --- Menus ----------------------------------------------------------------------

TEST_F(Form1WidgetsTest, MenusHoldTheirItemsInOrderWithShortcuts)
{
    // One expected menu entry: object name, caption with its & access key, and shortcut, which is
    // empty when there is none.
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    };
    struct Menu {
        QMenu* menu;
        const char* caption;
        std::vector<Item> items;
    };
    // The captions with their access keys ("&File": Alt+F).
    const std::vector<Menu> menus{
        {w.mnuFile, "&File",
         {{"mnuOpen", "&Open", QKeySequence("Ctrl+O")},
          {"mnuSave", "&Save ", QKeySequence("Ctrl+S")},
          {"mnuSA", "Save &As...", QKeySequence("Ctrl+A")},
          {"mnuRecentFiles", "&Recent Files", QKeySequence()},
          {"mnuDash", "", QKeySequence()},
          {"mnuExit", "E&xit", QKeySequence("Ctrl+X")}}},
        {w.mnuPager, "&Pager",
         {{"mnuRead", "&Read", QKeySequence("F3")},
          {"mnuWrite", "&Write", QKeySequence("F4")},
          {"mnuWriteList", "Write Series From &List...", QKeySequence()},
          {"mnuVerify", "&Verify", QKeySequence("F9")},
          {"mnuCompare", "&Compare", QKeySequence()},
          {"mnuBackUp", "&Back Up Before Writing", QKeySequence()},
          {"mnuHistory", "&History...", QKeySequence()}}},
        {w.mnuHelp, "&Help",
         {{"mnuAbout", "&About", QKeySequence()},
          {"mnuAdv", "Ad&min", QKeySequence()},
          {"mnuCheckPorts", "Check &Ports", QKeySequence()}}},
    };
    // The menu bar holds exactly three top-level entries, matched by position against each menu's
    // menuAction().
    const QList<QAction*> bar = window.menuBar()->actions();
    ASSERT_EQ(bar.size(), 3);
    for (std::size_t m = 0; m < menus.size(); ++m) {
        const Menu& menu = menus[m];
        SCOPED_TRACE(menu.caption);
        EXPECT_EQ(bar[static_cast<int>(m)], menu.menu->menuAction());
        EXPECT_EQ(menu.menu->title(), menu.caption);
        const QList<QAction*> items = menu.menu->actions();
        // ASSERT on the count keeps the loop from indexing past the menu's actions.
        ASSERT_EQ(items.size(), static_cast<qsizetype>(menu.items.size()));
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            const Item& item = menu.items[i];
            QAction* action = items[static_cast<int>(i)];
            EXPECT_EQ(action->objectName(), item.name);
            // Only mnuDash is a separator, which is why its expected caption is empty.
            EXPECT_EQ(action->isSeparator(), std::string(item.name) == "mnuDash") << item.name;
            EXPECT_EQ(action->text(), item.caption) << item.name;
            // Shortcuts are compared as key sequences; an empty QKeySequence means the item must
            // have none.
            EXPECT_EQ(action->shortcut(), item.shortcut) << item.name;
        }
    }
}

// --- Background -----------------------------------------------------------------

TEST(TiledBackgroundTest, RepeatsItsTileFromTheTopLeftOverTheWholeArea)
{
    // A tile whose every pixel differs, so a shifted or missing tile shows.
    QImage pattern(7, 5, QImage::Format_RGB32);
    // Red rises by 30 per column and green by 40 per row, so all 35 pixels of the 7 by 5 tile
    // differ.
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixelColor(x, y, QColor(30 * x, 40 * y, 100));
    TiledBackground background;
    background.setTile(QPixmap::fromImage(pattern));
    // 31 = 4 × 7 + 3 and 23 = 4 × 5 + 3, so the last column shows three tile columns and the last
    // row three tile rows.
    background.resize(31, 23); // not a multiple of the tile: the last column and row are partial

    // grab() renders the widget without showing it; converting to RGB32 makes the pixel values
    // comparable with the pattern's.
    const QImage shown = background.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(31, 23));
    // The tile is anchored at the top left: pixel (30,22) must equal pattern pixel (30 % 7, 22 %
    // 5) = (2,2).
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(shown.pixel(x, y), pattern.pixel(x % 7, y % 5)) << x << "," << y;
    // The background must take focus in some way; any policy but NoFocus passes.
    EXPECT_NE(background.focusPolicy(), Qt::NoFocus);
}

} // namespace
} // namespace pager
