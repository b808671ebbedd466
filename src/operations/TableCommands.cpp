/*
 * Carries out the table-file commands. Open reads a file, refuses one without the pager model id,
 * and copies its image, band and multiplier into the shared state. Save and Save As write the
 * state's image, band byte and multiplier. Each takes its path from currentTablePath or from a
 * dialog loop that asks again after a missing file (open) or a refused overwrite (save). Success
 * records the path and puts it in the title's bracketed part, while a pending frequency error
 * cancels either command before any file is touched and clears the flag.
 */
#include "operations/TableCommands.h"

#include "core/BandPreset.h"
#include "files/FileExists.h"
#include "files/TableFileStore.h"
#include "operations/BandSettings.h"

#include <filesystem>

namespace pager {

namespace {

// Band byte saved when no band is selected; an open ignores it and leaves the
// band to the image's own words.
constexpr Byte kNoBand = 0xFF;

// Band indices outside 0 to kBandCount - 1, such as -1 for no selection, are saved as kNoBand.
Byte bandByte(int band) { return band >= 0 && band < kBandCount ? static_cast<Byte>(band) : kNoBand; }

} // namespace

std::string wrongFormatMessage(const std::string& path)
{
    return "The [" + path + "] is not correct format, the file will discard !";
}

std::string saveFailedMessage(const std::string& path, const std::string& reason)
{
    return path + " could not be saved: " + reason;
}

std::string titleWithTablePath(const std::string& title, const std::string& path)
{
    // Everything after the first "[" is replaced: "Pager - [old.tbl]" with "new.tbl" gives "Pager
    // - [new.tbl]", and "A [x] [y]" gives "A [new.tbl]".
    const auto bracket = title.find('[');
    if (bracket == std::string::npos)
        return title + " - [" + path + "]";
    return title.substr(0, bracket + 1) + path + "]";
}

bool titleNamesTableFile(const std::string& title) { return title.find('[') != std::string::npos; }

std::string withTableSuffix(const std::string& path)
{
    // Only the file name is checked, so "v1.2/batch" still gets ".tbl" despite the dot in its
    // folder.
    if (std::filesystem::path(path).filename().has_extension())
        return path;
    return path + ".tbl";
}

TableCommands::TableCommands(AppState& state, TableFrontEnd& frontEnd, FileDialogs& dialogs, UserPrompts& user,
                             SaveCalls& saveCalls)
    : m_state(state), m_frontEnd(frontEnd), m_dialogs(dialogs), m_user(user), m_saveCalls(saveCalls)
{
}

bool TableCommands::open(TablePath which)
{
    // Waiting window events run before the flag is read; a set flag cancels only this command and
    // is cleared, so the next attempt goes ahead.
    m_frontEnd.letEventsRun();
    if (m_state.frequencyErrorPending) {
        m_state.frequencyErrorPending = false;
        return false;
    }

    std::optional<std::string> path;
    if (which == TablePath::Current) {
        path = m_state.currentTablePath;
    } else {
        // Focus leaves any field being edited, so its value commits before the dialog opens.
        m_frontEnd.focusBackground();
        path = chooseFileToOpen();
    }
    if (!path)
        return false;

    // A file that cannot be read (also one removed since it was chosen) ends
    // the command with nothing changed.
    const TableFileRead read = readTableFile(*path);
    if (!read.ok())
        return false;
    const TableFile& table = *read.table;
    if (!hasPagerModelId(table.image)) {
        m_user.information(wrongFormatMessage(*path));
        return false;
    }

    m_state.image = EepromImage(table.image);
    m_state.currentTablePath = *path;
    // The guard is raised before the band is selected, so that selection runs under it.
    m_state.refreshGuard = true;
    // A band index of kBandCount or more, such as the kNoBand a save writes for no selection,
    // leaves the band as it was.
    if (table.bandIndex && *table.bandIndex < kBandCount) {
        m_state.band = *table.bandIndex;
        m_frontEnd.selectBand(*table.bandIndex);
    }
    if (table.pllMultiplier)
        m_state.pllMultiplier = *table.pllMultiplier;

    // The selection above may have taken the guard; the image's own words
    // decide the band in the end, and no selection may tune a band default.
    showLoadedImage(m_state, m_frontEnd);
    showTablePath(*path);
    // Only a chosen file is reported to tableOpened; an open of the current path is not.
    if (which == TablePath::Choose)
        m_frontEnd.tableOpened(*path);
    return true;
}

bool TableCommands::saveAs(TablePath which)
{
    if (m_state.frequencyErrorPending) {
        m_state.frequencyErrorPending = false;
        return false;
    }

    std::optional<std::string> path;
    if (which == TablePath::Current) {
        // The box being typed in keeps its focus: a frequency not yet
        // committed is not saved.
        path = m_state.currentTablePath;
    } else {
        m_frontEnd.focusBackground();
        // For a chosen file the commit is forced and its events run before the dialog; the Current
        // path skips both.
        m_frontEnd.letEventsRun();
        path = chooseFileToSave();
    }
    if (!path)
        return false;

    // On failure, currentTablePath and the title stay unchanged.
    if (const auto failure = saveTableFile(*path, m_state.image.bytes(), bandByte(m_state.band),
                                           m_state.pllMultiplier, m_saveCalls)) {
        m_user.warning(saveFailedMessage(*path, failure->reason));
        return false;
    }
    m_state.currentTablePath = *path;
    showTablePath(*path);
    m_frontEnd.tableSaved(*path);
    return true;
}

bool TableCommands::save() { return saveAs(TablePath::Current); }

bool TableCommands::saveChanges()
{
    // A "[" anywhere in the title counts as a named file.
    return titleNamesTableFile(m_frontEnd.title()) ? save() : saveAs();
}

std::optional<std::string> TableCommands::chooseFileToOpen()
{
    // Loops until Cancel or an existing file; each missing choice gets a warning and the dialog
    // again.
    for (;;) {
        auto chosen = m_dialogs.chooseFileToOpen(m_state.appFolder);
        if (!chosen || fileExists(*chosen))
            return chosen;
        m_user.warning(std::string(kFileNotThere));
    }
}

std::optional<std::string> TableCommands::chooseFileToSave()
{
    for (;;) {
        auto chosen = m_dialogs.chooseFileToSave(m_state.appFolder);
        // The suffix is added before the existence check, so "batch1" is checked as "batch1.tbl".
        if (chosen)
            chosen = withTableSuffix(*chosen);
        // Answering No to the overwrite question reopens the dialog rather than ending the
        // command.
        if (!chosen || !fileExists(*chosen) || m_user.yesNoDefaultNo(std::string(kOverwriteQuestion)))
            return chosen;
    }
}

void TableCommands::showTablePath(const std::string& path)
{
    m_frontEnd.setTitle(titleWithTablePath(m_frontEnd.title(), path));
}

} // namespace pager
