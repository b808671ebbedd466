#pragma once

#include "core/AppState.h"
#include "core/UserPrompts.h"
#include "link/MonitorTimer.h"
#include "link/ProgressView.h"
#include "operations/BandSettings.h"
#include "operations/KeyedSerial.h"
#include "operations/ListSeries.h"
#include "operations/LoadedImage.h"
#include "operations/PagerJournal.h"
#include "operations/PagerTransfer.h"

#include <functional>
#include <string>

namespace pager {

// The commands of the "Pager" menu.
enum class PagerCommand { Read, Write, Verify };

// The progress window ("Pager Program") as a command drives it: the status
// line and bar, and for a write series the capcode labels and the "Write" and
// "Exit" buttons.
class ProgressWindow : public ProgressView {
public:
    // Shows the labels of the capcodes a series raises, and both buttons.
    virtual void showSeriesControls(bool capcode1Label, bool capcode2Label) = 0;
    // " 1st capcode : " + box text, " 2nd capcode : " + box text.
    virtual void setSeriesCaptions(const std::string& capcode1, const std::string& capcode2) = 0;
    virtual void setSeriesButtonsEnabled(bool enabled) = 0;
    // After a press: whether its pager was written and verified, and the
    // capcode boxes' texts, which the next press writes.
    virtual void showSeriesOutcome(bool written, const std::string& nextCapcode1, const std::string& nextCapcode2)
    {
        (void)written, (void)nextCapcode1, (void)nextCapcode2;
    }
    // After a press of a list series: whether its pager was written and
    // verified, in place of the last transfer's status.
    virtual void showPressOutcome(bool written) { (void)written; }
    // A series from a production list: the list, the row the next press
    // writes ("row 3: 1st capcode ..."; empty when every row is done) and the
    // count of rows written, failed and left.
    virtual void showListRow(const std::string& list, const std::string& nextRow, const std::string& tally)
    {
        (void)list, (void)nextRow, (void)tally;
    }
};

// What a pager command needs of the front end it runs in.
class CommandFrontEnd : public LoadedImageView {
public:
    // Moves the focus to the page background and lets pending window events
    // run, so that a field being edited commits its value (or reports its
    // frequency error) now.
    virtual void commitEdits() = 0;
    // True while Modify Mode is selected (a window program); false otherwise.
    virtual bool inModifyMode() const = 0;

    // Shows the progress window modally and returns when it has closed.
    // `activated` runs once when the window is first shown; the window then
    // closes itself unless `activated` returned true (a write series), in
    // which case each "Write" runs `writePressed` until "Exit" closes it.
    virtual void runProgressWindow(const std::function<bool(ProgressWindow&)>& activated,
                                   const std::function<void(ProgressWindow&)>& writePressed) = 0;

    // The serial-number box shows a keyed-in serial number.
    virtual void showSerialNumber(const std::string& serial) = 0;
    // Text of capcode box n (0 or 1), and showing a raised capcode there.
    virtual std::string capcodeText(int n) const = 0;
    virtual void showCapcode(int n, const std::string& text) = 0;
    // Compare: what the pager holds beside the image, once the progress
    // window has closed. The image itself is unchanged.
    virtual void showComparison(const EepromImage& image, const EepromImage& pager) = 0;
    // Before a Read replaces the image (after the field being edited has
    // committed): whether it may. A window asks to save a changed image.
    virtual bool confirmReplaceImage() { return true; }
    // After a successful Read or Write: the image is as the pager holds it.
    virtual void imageKept() {}
    // Whether the image holds changes that are not kept anywhere yet.
    virtual bool imageChanged() const { return false; }
};

// The question before a write whose backup cannot be kept: the reason, then
// whether to write without it.
std::string writeWithoutBackupQuestion(const std::string& reason);

// Read, Write and Verify with the steps around them: the presence monitor is
// stopped for the whole command, the field being edited commits first, a
// frequency error just reported drops the command, and the command runs in
// the progress window. Also the serial number keyed in on the main window,
// and the write series.
//
// Commands do not nest: while one runs (its transfers let window events
// run), another one asked for by a key, a scanned serial number or a menu
// shortcut is refused and does nothing.
class PagerCommands {
public:
    PagerCommands(AppState& state, PagerTransfer& transfer, UserPrompts& user, MonitorTimer& monitor,
                  CommandFrontEnd& frontEnd);
    ~PagerCommands();
    PagerCommands(const PagerCommands&) = delete;
    PagerCommands& operator=(const PagerCommands&) = delete;

    // Where each Read, Write (with its verify), Verify and Compare keeps its
    // record, and the board's port the records name. Without one nothing is kept.
    void attachJournal(PagerJournal& journal, std::function<std::string()> port);
    // Whether every write first reads the whole pager and keeps it as the
    // record's `before` image (the backup). When the journal cannot keep it,
    // the user is asked whether to write without it (No writes nothing).
    void setBackUpBeforeWriting(bool backUp) { m_backUp = backUp; }
    bool backUpBeforeWriting() const { return m_backUp; }

    // The menu commands (F3, F4, F9). False when refused because a command runs.
    bool run(PagerCommand command);
    // Verify comparing by `comparison` (pagerctl verify); the menu's Verify is Exact.
    bool verify(VerifyComparison comparison);
    // Pager > Compare: reads the pager as Read does (same model check and
    // messages) but leaves the image as it was, and shows how the pager
    // differs from it. Nothing is written. False when refused.
    bool compare();
    bool running() const { return m_running; }

    // The main window's key preview, for every typed character; `enter` for
    // Enter. True when the key was the program's (a complete serial number
    // started a write) and must not reach the focused control.
    bool keyTyped(std::string_view character, bool enter);
    // Timer2, every 1000 ms.
    void clearKeyBuffer() { m_keyed.clear(); }

    // A serial number keyed in (12 characters): shown in the serial-number
    // box, put into the image's serial-number area and written into the pager
    // by the Write command, with its own check bytes instead of the pager's
    // serial-number area. False when refused because a command runs.
    bool writeWithSerialNumber(const std::string& serial);

    // A write series from a production list (Write Mode, as the write
    // series): the progress window shows the list's next row, and each press
    // of "Write" writes the image with that row's values applied (see
    // applyListRow; a row with a serial number writes it as a keyed-in one),
    // verifies, and on success moves on to the next row. A failed pager
    // leaves its row for the next one. The image in the editors stays as it
    // was. Every pager's record names the list and the row. False when refused.
    bool writeList(ListSeries& series);
    // One pager of a list outside the series window (pagerctl, a scanned
    // serial number): `row`, else the series' next row, as one Write command.
    bool writeListRow(ListSeries& series, const ListRow* row = nullptr);
    // The list whose rows a scanned serial number selects while it is set:
    // a keyed-in serial number then writes the row with that serial at once,
    // and one not in the list, or whose row is done, is refused with a
    // message. None: a keyed-in serial number is written as it is. While
    // writeList's window is open, the scanned row is written in it.
    void scanInto(ListSeries* series) { m_scanList = series; }

    // The last transfer of the last command, for callers that want more than
    // the messages (a verify report).
    const TransferResult& lastTransfer() const { return m_lastTransfer; }

private:
    bool run(PagerCommand command, SerialNumberPolicy policy);
    bool activate(ProgressWindow& window, PagerCommand command, SerialNumberPolicy policy,
                  VerifyComparison comparison = VerifyComparison::Exact);
    // The steps around every command: monitor stopped, edits committed, a
    // frequency error dropping the command, the progress window. Each press
    // of a series' "Write" runs `writePressed`.
    // A Read (`replacesImage`) first asks the front end whether the image may be replaced.
    bool runInProgressWindow(const std::function<bool(ProgressWindow&)>& activated,
                             const std::function<void(ProgressWindow&)>& writePressed, bool replacesImage = false);
    void read(ProgressWindow& window);
    bool write(ProgressWindow& window, SerialNumberPolicy policy);
    // Write, then verify when the write succeeded; the last result.
    TransferResult writeAndVerify(ProgressWindow& window, SerialNumberPolicy policy, bool endTransactions);
    void seriesPress(ProgressWindow& window, SerialNumberPolicy policy);
    // One pager of a list series: `row` (else the next) applied, written and verified.
    void listPress(ProgressWindow& window, ListSeries& series, const ListRow* row);
    void showListRow(ProgressWindow& window, const ListSeries& series);
    void remember(TransferResult result) { m_lastTransfer = std::move(result); }
    // Keeps the record of `command` ending as `result` says (run by the
    // transfer before it shows its message).
    void keepRecord(HistoryCommand command, const TransferResult& result, const std::optional<EepromImage>& before,
                    const std::optional<EepromImage>& written, const std::optional<EepromImage>& read);
    // Runs `transfer` with `record` called with its outcome before its message.
    TransferResult recorded(const std::function<TransferResult()>& transfer,
                            const std::function<void(const TransferResult&)>& record);
    // Whether a write may go on: with the backup on and no journal to keep
    // it, the user's answer to writeWithoutBackupQuestion. `backUp` says
    // whether it is read.
    bool mayWrite(bool& backUp);

    AppState& m_state;
    PagerTransfer& m_transfer;
    UserPrompts& m_user;
    MonitorTimer& m_monitor;
    CommandFrontEnd& m_frontEnd;
    KeyedSerial m_keyed;
    TransferResult m_lastTransfer;
    bool m_running = false;
    NoJournal m_noJournal;
    PagerJournal* m_journal = &m_noJournal;
    std::function<std::string()> m_port;
    bool m_backUp = false;
    std::function<void(const TransferResult&)> m_record;
    // While a list row is written: the list and the row its records name.
    const ListSeries* m_listOfRecord = nullptr;
    int m_rowOfRecord = 0;
    ListSeries* m_scanList = nullptr;
    // The series window of writeList while it is open, and whether one of
    // its pagers is being written (a scanned row waits for neither).
    ProgressWindow* m_listWindow = nullptr;
    bool m_listPressing = false;
};

inline constexpr const char* kModifyModeCannotWrite = "Modify Mode can not write! Please check!";

} // namespace pager
