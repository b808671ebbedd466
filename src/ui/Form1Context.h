#pragma once

#include "core/AppState.h"
#include "core/UserPrompts.h"
#include "ui/Form1Widgets.h"

#include <functional>

namespace pager {

// What every editor group of the main window works with: the program-wide
// state with its image, the user, the window's controls, and the full editor
// refresh (init_ctl) for edits that change more than their own field.
struct Form1Context {
    AppState& state;
    UserPrompts& user;
    Form1Widgets& w;
    std::function<void()> initCtl;

    // The page background that takes the focus when an edit is committed.
    QWidget* background() const { return w.picTabBack; }
};

} // namespace pager
