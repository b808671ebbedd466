#pragma once

#include "codecs/EditResult.h"
#include "ui/EditorBox.h"
#include "ui/Form1Context.h"

#include <QLineEdit>

#include <functional>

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

// Makes `box` an editor of one setting: after every key release the box's
// text goes through `enter` (a codec's text-to-image step) and what became of
// it is reported; leaving the box shows the stored value through `show`.
// `mapKey` may turn each typed character into another.
inline EditorBox* bindEditorBox(Form1Context& c, QLineEdit* box,
                                std::function<EditResult(EepromImage&, const std::string&)> enter,
                                std::function<void()> show,
                                std::function<QString(const QString&)> mapKey = {})
{
    return new EditorBox(box, c.background(),
                         {.mapKey = std::move(mapKey),
                          .keyPressed = {},
                          .keyUp = [&c, box, enter = std::move(enter), show]
                          { reportEdit(c, enter(c.state.image, box->text().toStdString()), box, show); },
                          .lostFocus = show});
}

} // namespace pager
