#pragma once

#include "core/EepromImage.h"
#include "core/UserPrompts.h"
#include "link/BoardDriver.h"
#include "link/ProgressView.h"
#include "operations/TransferMessages.h"
#include "operations/TransferResult.h"

#include <functional>
#include <optional>
#include <string>

namespace pager {

// What a verify compares the pager with: the image as it stands, or the image
// as a write of it (keeping the pager's serial number) would have left the pager.
enum class VerifyComparison { Exact, AsWritten };

// What a write puts into the pager's serial-number area.
enum class SerialNumberPolicy {
    KeepPagerOwn,  // the pager's own area when it is valid, otherwise the blank serial number
    WriteImageOwn, // the image's serial number (one keyed in) with fresh check bytes
};

// Read, write and verify of the pager memory over whichever board's driver,
// with everything the pager itself asks of a transfer written once: the
// model check before a read, the write's preparation of the image and its
// serial-number policy, the comparison of a verify, the progress window's
// settings, and the message for each outcome (TransferMessages), shown
// through `user`. The driver only moves bytes.
class PagerTransfer {
public:
    PagerTransfer(BoardDriver& driver, UserPrompts& user);

    BoardDriver& driver() { return m_driver; }

    // Checks the pager model ("TQM07" at 96 to 100, read with the five bytes
    // after it), then reads first..last; only a wholly successful read
    // ("Read success!") copies them into `image`.
    TransferResult read(EepromImage& image, int first, int last, ProgressView& progress,
                        TransferStep step = TransferStep::Read);

    // Clears 62 and 63, reads the pager as it is: with `backup` all of it
    // (0..255, set into *backup once read), else its model name and serial-number area
    // (96 to 133) in one read. Asks before writing a pager that names another
    // model (No writes nothing: NotWritten, the question as its message),
    // settles the serial-number area by `policy` from what was read, clears
    // 110 and 111, then writes first..last. These changes stay in the image
    // even when the write then fails. No message on success.
    TransferResult write(EepromImage& image, int first, int last, SerialNumberPolicy policy,
                         ProgressView& progress, std::optional<EepromImage>* backup = nullptr);

    // Reads first..last and compares them with the image. On a match runs
    // the editor refresh, then says "Verify Success!"; otherwise "Verify
    // Error!" for the first address that differs, with the mismatch report
    // in its details. AsWritten compares with AsWritten(image, pager) of the
    // bytes read (a comparison that stops early is always Exact).
    TransferResult verify(const EepromImage& image, int first, int last, ProgressView& progress,
                          VerifyComparison comparison = VerifyComparison::Exact);

    // What a successful verify runs before its message: the window's full
    // editor refresh (init_ctl), or nothing without one.
    void setEditorRefresh(std::function<void()> refresh) { m_refreshEditors = std::move(refresh); }

    // What runs when a transfer has its outcome, before its message shows
    // (the pager commands keep their history record there). Nothing when not set.
    void setBeforeMessage(std::function<void(const TransferResult&)> kept) { m_beforeMessage = std::move(kept); }

    // What "Verify Error!" tells in its details: the differences between the
    // image and what was read back from the pager. Nothing when not set.
    using MismatchReport = std::function<std::string(const EepromImage& image, const EepromImage& pager)>;
    void setMismatchReport(MismatchReport report) { m_mismatchReport = std::move(report); }

private:
    // The transfer ends at `step` with the driver's failure while `doing`
    // first..last: its message with the cause in its details, its result.
    TransferResult failed(const LinkResult& link, TransferStep step, const std::string& doing, int first, int last);
    TransferResult ended(TransferOutcome outcome, TransferStep step, const std::string& details = {},
                         TransferResult result = {});
    void showProgress(ProgressView& progress, int maximum, int first, ProgressColour colour, const char* text);

    BoardDriver& m_driver;
    UserPrompts& m_user;
    std::function<void()> m_refreshEditors;
    MismatchReport m_mismatchReport;
    std::function<void(const TransferResult&)> m_beforeMessage;
};

// Shows a transfer's message through `user` as its kind asks.
void showTransferMessage(UserPrompts& user, const TransferMessage& message, const std::string& details = {});

} // namespace pager
