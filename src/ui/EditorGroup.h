#pragma once

#include "codecs/EditResult.h"
#include "operations/SettingsTable.h"
#include "ui/EditorBox.h"
#include "ui/Form1Context.h"

#include <QLineEdit>

#include <functional>
#include <stdexcept>
#include <string>

namespace pager {

// Shows what became of an edit typed into `box`: a note before a stored
// value, or a warning for a refused one, after which `showStored` puts the
// stored values back and the box keeps the focus.
inline void reportEdit(Form1Context& c, const EditResult& result, QLineEdit* box,
                       const std::function<void()>& showStored)
{
    if (result.isStored() && !result.note.empty())
        c.user.information(result.note);
    if (!result.isRefused())
        return;
    c.user.warning(result.warning);
    showStored();
    box->setFocus(Qt::OtherFocusReason);
}

// The entry of the settings table that `control` shows, found by the
// control's object name ("txtAddr(0)", "chkCtl(10)", "cboBaud").
inline const Setting& settingOf(const QObject* control)
{
    const std::string name = control->objectName().toStdString();
    const Setting* setting = findSettingOfControl(name);
    if (!setting)
        throw std::logic_error("no setting is shown in " + name);
    return *setting;
}

// Makes `box` the editor of its setting in the settings table: after every
// key release the box's text goes through the setting's `enter` step (the
// codec's check and store) and what became of it is reported; leaving the box
// shows the stored value through `show`. `mapKey` may turn each typed
// character into another.
inline EditorBox* bindEditorBox(Form1Context& c, QLineEdit* box, std::function<void()> show,
                                std::function<QString(const QString&)> mapKey = {})
{
    const Setting& setting = settingOf(box);
    return new EditorBox(box, c.background(),
                         {.mapKey = std::move(mapKey),
                          .keyPressed = {},
                          .keyUp = [&c, box, &setting, show]
                          { reportEdit(c, setting.enter(c.state.image, box->text().toStdString()), box, show); },
                          .lostFocus = show});
}

// Makes a list or check box of the window store through its setting's `choose`
// step: the list's position, or 1 and 0 for a ticked and a cleared box.
template <typename Control, typename Signal>
void bindChoice(Form1Context& c, Control* control, Signal changed)
{
    const Setting& setting = settingOf(control);
    QObject::connect(control, changed, control,
                     [&c, &setting](auto value) { setting.choose(c.state.image, static_cast<int>(value)); });
}

} // namespace pager
