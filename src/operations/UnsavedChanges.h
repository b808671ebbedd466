#pragma once

#include "core/AppState.h"
#include "core/UserPrompts.h"
#include "operations/ImageReport.h"

#include <string>
#include <string_view>

namespace pager {

class TableCommands;

inline constexpr std::string_view kSaveChangesQuestion = "The settings have changed. Save them?";

// The window title with "*" after its file part while the image is changed:
// any "*" already there goes first.
std::string titleWithChangeMark(const std::string& title, bool changed);

// Whether the user changed the image (with its band and multiplier) since it
// was last opened, saved, read or written, and the question asked before an
// Exit, an Open or a Read would lose such changes.
class UnsavedChanges {
public:
    UnsavedChanges(AppState& state, TableCommands& tables, UserPrompts& user);

    // The image as it is now counts as kept: after an Open, a Save, a Read
    // and a successful Write, and at start-up.
    void markClean();
    bool changed() const;

    // Before an Exit, Open or Read replaces the image: while it is changed,
    // asks "The settings have changed. Save them?". True when the command may
    // go on: nothing changed, No, or Yes and the image was saved (Save, or
    // Save As when no file is named yet). Cancel, and a save that failed or
    // was cancelled, keep the command from running.
    bool mayReplaceImage();

    // File > Open after the question; true when a file was opened (it is then clean).
    bool open();
    // File > Save and Save As; true when saved (the image is then clean).
    bool save();
    bool saveAs();

private:
    ImageSettings current() const;

    AppState& m_state;
    TableCommands& m_tables;
    UserPrompts& m_user;
    ImageSettings m_clean;
};

} // namespace pager
