/*
 * Tracks whether the image, band and multiplier differ from a snapshot taken at construction and
 * refreshed by markClean. It wraps Open, Save and Save As, so each success refreshes the snapshot.
 * mayReplaceImage asks the save question only while the snapshot differs.
 */
#include "operations/UnsavedChanges.h"

#include "operations/TableCommands.h"

namespace pager {

std::string titleWithChangeMark(const std::string& title, bool changed)
{
    std::string marked = title;
    // Every trailing '*' is stripped first, so the mark is never doubled: "T**" with changed gives
    // "T*".
    while (!marked.empty() && marked.back() == '*')
        marked.pop_back();
    if (changed)
        marked += '*';
    return marked;
}

UnsavedChanges::UnsavedChanges(AppState& state, TableCommands& tables, UserPrompts& user)
    : m_state(state), m_tables(tables), m_user(user), m_clean(current())
{
}

ImageSettings UnsavedChanges::current() const { return {m_state.image, m_state.band, m_state.pllMultiplier}; }

void UnsavedChanges::markClean() { m_clean = current(); }

bool UnsavedChanges::changed() const
{
    const ImageSettings now = current();
    return now.image != m_clean.image || now.band != m_clean.band || now.pllMultiplier != m_clean.pllMultiplier;
}

bool UnsavedChanges::mayReplaceImage()
{
    if (!changed())
        return true;
    switch (m_user.yesNoCancel(std::string(kSaveChangesQuestion))) {
    case Answer::Yes:
        // A save that fails or is cancelled in its dialog blocks the command; the snapshot is
        // refreshed only after a successful save.
        if (!m_tables.saveChanges())
            return false;
        markClean();
        return true;
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

bool UnsavedChanges::open()
{
    // The question comes before the dialog, so cancelling the Open after answering No leaves the
    // snapshot as it was.
    if (!mayReplaceImage() || !m_tables.open())
        return false;
    markClean();
    return true;
}

bool UnsavedChanges::save()
{
    if (!m_tables.save())
        return false;
    markClean();
    return true;
}

bool UnsavedChanges::saveAs()
{
    if (!m_tables.saveAs())
        return false;
    markClean();
    return true;
}

} // namespace pager
