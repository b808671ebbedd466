// What a screen reader says for each editor of the main window: its caption,
// with its row on the tone page, where the captions repeat. Read through the
// accessibility interface as an assistive technology reads it.
#include "core/FieldMap.h"
#include "ui/Form1Widgets.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pager {
namespace {

std::string str(const QString& text) { return text.toStdString(); }

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

class AccessibleNames : public ::testing::Test {
protected:
    QMainWindow window;
    Form1Widgets w = buildForm1Widgets(&window);

    QWidget* control(const std::string& name) const
    {
        return window.findChild<QWidget*>(QString::fromStdString(name));
    }

    // The label whose buddy `editor` is, if any.
    QLabel* buddyLabelOf(const QWidget* editor) const
    {
        for (QLabel* label : window.findChildren<QLabel*>())
            if (label->buddy() == editor)
                return label;
        return nullptr;
    }

    // Every editor by object name, with the name a screen reader must say.
    std::map<std::string, QString> expectedNames() const
    {
        std::map<std::string, QString> names{
            {"textSN", "Serial Number"},
            {"cboDefault", "Range Of Frequency"},
            {"cboFirm", "Firmware:"},
            {"txtFreq", "Frequency Of Pager"},
            {"cboBaud", "POCSAG Signal Baud Rate"},
            {"optAuto1", "1st Capcode Auto Increase"},
            {"optAuto2", "2rd Capcode Auto Increase"},
            {"cboChannel", "Channel:"},
            {"Combo1", "Channel:"},
            {"txtPass", "Password Code(4 Dec)"},
            {"chkPass", "Password Modification Enable "}, // a check box is named by its own caption
            {"cboORC", "Out Of Service Time"},
            {"cboSLC", "Sequential Lock Time"},
            {"txtControl(0)", "Code Of Phrase Called"},
            {"chkSave", "Battery Saving Without Time"},
        };
        static const char* const kOrdinal[4] = {"1st", "2nd", "3rd", "4th"};
        for (int i = 0; i < 4; ++i)
            names[str(QString("txtAddr(%1)").arg(i))] = QString("%1 Decimal Address").arg(kOrdinal[i]);
        for (int p = 0; p < 10; ++p)
            names[str(QString("txtPhrase(%1)").arg(p))] = QString("Phrase %1").arg(71 + p);
        for (int k = 0; k < 4; ++k) {
            names[str(QString("cboMusicType(%1)").arg(2 + k))] = QString("Capcode #%1: Music Type").arg(k + 1);
            names[str(QString("txtMusicLen(%1)").arg(4 + k))] = QString("Capcode #%1: Music Length").arg(k + 1);
        }
        // The bound check boxes and lists: "Language", "Capcode #2: Vibrate Then Beep", ...
        for (const BoundField& field : boundFields())
            names[field.controlName()] = QString::fromStdString(field.readableName()).trimmed();
        return names;
    }
};

TEST_F(AccessibleNames, EveryEditorIsNamedAfterItsCaption)
{
    const std::map<std::string, QString> expected = expectedNames();
    for (const auto& [name, spoken] : expected) {
        SCOPED_TRACE(name);
        QWidget* editor = control(name);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(str(accessibleName(editor)), str(spoken));
    }

    // Nothing the user edits is left out of the table.
    for (QWidget* c : w.controls) {
        const bool editor = qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QCheckBox*>(c);
        if (editor) {
            EXPECT_TRUE(expected.count(str(c->objectName()))) << str(c->objectName()) << " has no expected name";
        }
    }
}

// A text box or list has a caption beside it, which is its buddy: the caption
// a screen reader relates to it and the text its name is taken from.
TEST_F(AccessibleNames, TextBoxesAndListsHaveTheirCaptionAsBuddy)
{
    for (QWidget* c : w.controls) {
        if (!qobject_cast<QLineEdit*>(c) && !qobject_cast<QComboBox*>(c))
            continue;
        SCOPED_TRACE(str(c->objectName()));
        if (c == w.Combo1) // lies at cboChannel's place and shares its caption
            continue;
        const QLabel* caption = buddyLabelOf(c);
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(accessibleName(c).endsWith(caption->text().trimmed())) << str(caption->text());
    }
}

} // namespace
} // namespace pager
