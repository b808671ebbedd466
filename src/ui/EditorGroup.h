#pragma once

#include "codecs/EditResult.h"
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

} // namespace pager
