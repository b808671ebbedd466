// The window's editors and `pagerctl set` are one settings table: every
// editor is a setting under its caption, and the same text typed or chosen in
// the window or given to set stores the same bytes.
#include "Form1Fixture.h"

#include "codecs/Alerts.h"
#include "operations/FieldAssignment.h"
#include "operations/ImageReport.h"
#include "operations/SettingsTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <map>
#include <set>

namespace pager {
namespace {

using testing::Form1Fixture;
using testing::ScriptedUser;

// Window controls that are not settings of the image: the write series'
// auto-increase switches and the firmware list (the pager model to program).
const std::set<QString> kNotSettings{"optAuto1", "optAuto2", "cboFirm"};

// The name a screen reader says for an editor: the name it was given after
// its caption, or a check box's own caption.
QString accessibleName(QWidget* widget)
{
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        return box->text();
    return {};
}

// A caption as a report names it: without the spaces around it and a closing ":".
std::string captionOf(const QString& shown)
{
    QString caption = shown.trimmed();
    if (caption.endsWith(':'))
        caption.chop(1);
    return caption.trimmed().toStdString();
}

class SettingsEditorsTest : public Form1Fixture {
protected:
    std::vector<QWidget*> editors()
    {
        std::vector<QWidget*> found;
        for (QWidget* widget : w().picTabBack->findChildren<QWidget*>())
            if ((qobject_cast<QLineEdit*>(widget) || qobject_cast<QCheckBox*>(widget)
                 || qobject_cast<QComboBox*>(widget))
                && !kNotSettings.contains(widget->objectName()) && !widget->objectName().isEmpty())
                found.push_back(widget);
        return found;
    }

    QWidget* control(const std::string& name) { return window().findChild<QWidget*>(QString::fromStdString(name)); }

    // What `set key=value` stores into a copy of the window's state.
    AppState setCopy(const std::string& key, const std::string& value, bool& accepted)
    {
        AppState copy = state();
        ScriptedUser quiet;
        accepted = assignField(copy, {key, value}, quiet).accepted;
        return copy;
    }

    void expectSameDocument(const AppState& set, const std::string& what)
    {
        EXPECT_EQ(image(), set.image) << what;
        EXPECT_EQ(state().band, set.band) << what;
        EXPECT_EQ(state().pllMultiplier, set.pllMultiplier) << what;
    }
};

TEST_F(SettingsEditorsTest, EveryEditorOfTheWindowIsAShownSettingUnderItsCaption)
{
    std::set<std::string> shownKeys;
    for (const ReportField& field : imageReport({image(), state().band, state().pllMultiplier}))
        shownKeys.insert(field.key);
    const std::vector<QWidget*> found = editors();
    ASSERT_GE(found.size(), 59u);
    for (QWidget* editor : found) {
        const std::string name = editor->objectName().toStdString();
        SCOPED_TRACE(name);
        const Setting* setting = findSettingOfControl(name);
        ASSERT_NE(setting, nullptr);
        EXPECT_EQ(setting->caption, captionOf(accessibleName(editor)));
        EXPECT_TRUE(shownKeys.contains(setting->key));
    }
    const Setting* mutl = findSettingOfControl("lblMUTL");
    ASSERT_NE(mutl, nullptr);
    EXPECT_TRUE(qobject_cast<QLabel*>(control("lblMUTL")));
}

// Sample texts for the text boxes, by the kind of value a box takes.
const std::map<ValueType, std::vector<std::string>> kSamples{
    {ValueType::Number, {"1234", "15306250", "3.5", "127", "255", "0", "12a"}},
    {ValueType::Code, {"42", "a", "0A", "7", "1.5"}},
    {ValueType::Text, {"hello", "A-1 =", "0123456789_?", "HELLO!", "OK"}},
};

// The verify details, Compare and the history give values as the window shows
// them, even where that drops stored bits: an image whose frequency has a
// fraction, a music length of 3.5 seconds and a phrase code with no character.
TEST_F(SettingsEditorsTest, EveryTextBoxAndLabelShowsTheWindowFormOfItsValue)
{
    image().setCell(60, 0x12); // a reference word that gives a frequency with a fraction
    image().setCell(61, 0x34);
    image().setCell(musicLengthAddress(kFirstMusicLengthBox), 7);
    image().setCell(147, 50);
    window().init_ctl();
    int compared = 0;
    for (const ReportField& field :
         imageReport({image(), state().band, state().pllMultiplier}, ValueForm::AsWindowShows)) {
        const QString text = [&] {
            if (auto* box = qobject_cast<QLineEdit*>(control(field.setting->control)))
                return box->text();
            if (auto* label = qobject_cast<QLabel*>(control(field.setting->control)))
                return label->text();
            return QStringLiteral("(not a text)");
        }();
        if (text == QStringLiteral("(not a text)"))
            continue;
        EXPECT_EQ(text.toStdString(), field.value) << field.key;
        ++compared;
    }
    EXPECT_GT(compared, 20);
    const std::vector<ReportField> exact = imageReport({image(), state().band, state().pllMultiplier});
    const auto exactValue = [&](const std::string& key) {
        return std::find_if(exact.begin(), exact.end(), [&](const ReportField& f) { return f.key == key; })->value;
    };
    const std::string boxText = w().txtFreq->text().toStdString();
    EXPECT_GT(exactValue("frequency").size(), boxText.size()) << "the exact form keeps what the box cannot hold";
    EXPECT_EQ(exactValue("frequency").substr(0, boxText.size()), boxText);
    EXPECT_EQ(exactValue("music-length1"), "3.5");
}

TEST_F(SettingsEditorsTest, ATextTypedIntoAnEditorAndGivenToSetStoresTheSameBytes)
{
    // "External Phrase Enable" and every capcode on: every box takes keys.
    for (const int index : {6, 10, 11, 12, 13})
        w().chkCtl.at(index)->setChecked(true);
    int compared = 0;
    int refused = 0;
    for (const Setting& setting : settingsTable()) {
        if (setting.editor != EditorKind::TextBox || setting.readOnly({image(), state().band, state().pllMultiplier}))
            continue;
        auto* box = qobject_cast<QLineEdit*>(control(setting.control));
        ASSERT_NE(box, nullptr) << setting.control;
        ASSERT_TRUE(box->isEnabled()) << setting.control;
        for (const std::string& text : kSamples.at(setting.type)) {
            if (static_cast<int>(text.size()) > box->maxLength())
                continue; // more than the box holds
            bool accepted = false;
            const AppState set = setCopy(setting.key, text, accepted);
            if (!accepted) {
                // The window checks every key, so what it stored on the way may
                // differ; but it refuses the text too.
                if (setting.key == "frequency")
                    continue; // a refused frequency keeps the focus until it is mended
                user.clear();
                typeInto(box, QString::fromStdString(text));
                leaveBox();
                EXPECT_FALSE(user.texts().empty()) << setting.key << "=" << text << " is refused by set only";
                ++refused;
                continue;
            }
            typeInto(box, QString::fromStdString(text));
            leaveBox();
            expectSameDocument(set, setting.key + "=" + text);
            ++compared;
        }
    }
    EXPECT_GT(compared, 40);
    EXPECT_GT(refused, 10);
}

TEST_F(SettingsEditorsTest, AListEntryOrCheckBoxChosenInTheWindowAndGivenToSetStoresTheSameBytes)
{
    int compared = 0;
    for (const Setting& setting : settingsTable()) {
        if (setting.editor == EditorKind::TextBox || setting.editor == EditorKind::Label)
            continue;
        SCOPED_TRACE(setting.key);
        if (setting.editor == EditorKind::CheckBox) {
            auto* box = qobject_cast<QCheckBox*>(control(setting.control));
            ASSERT_NE(box, nullptr);
            window().init_ctl(); // a box a spacing list hid may show a stale tick
            for (const bool on : {true, false, true}) {
                bool accepted = false;
                const AppState set = setCopy(setting.key, on ? "on" : "off", accepted);
                ASSERT_TRUE(accepted);
                box->setChecked(on);
                expectSameDocument(set, setting.key + (on ? "=on" : "=off"));
                ++compared;
            }
            continue;
        }
        const ImageSettings now{image(), state().band, state().pllMultiplier};
        if (setting.readOnly(now))
            continue; // the spacing of a band without a spacing list
        QComboBox* list = nullptr;
        for (const QString& name : QString::fromStdString(setting.control).split('|'))
            if (auto* candidate = qobject_cast<QComboBox*>(control(name.toStdString())); candidate && !candidate->isHidden())
                list = candidate;
        ASSERT_NE(list, nullptr) << setting.control;
        const std::vector<std::string> entries = setting.entries(now);
        // In order, so that the band list ends on a band with a spacing list for the spacing's turn.
        for (int entry = 0; entry < static_cast<int>(entries.size()); ++entry) {
            bool accepted = false;
            const AppState set = setCopy(setting.key, entries[static_cast<std::size_t>(entry)], accepted);
            if (!accepted)
                continue; // a tune held by its Tone Of Fun. Bit
            list->setCurrentIndex(entry);
            expectSameDocument(set, setting.key + "=" + entries[static_cast<std::size_t>(entry)]);
            ++compared;
        }
    }
    EXPECT_GT(compared, 80);
}

} // namespace
} // namespace pager
