/*
 * Runs reads, writes and verifies of a pager range over the board driver and turns each link
 * outcome into a TransferResult with a message for the user. read checks the model text in a short
 * read, then reads the range into a copy, so the caller's image changes only when every byte has
 * arrived. write first reads the pager (all of it as a backup, or just its head), asks before
 * writing over another model, settles the serial area and check bytes, and only then opens the
 * port. verify reads the range back and compares it byte by byte. Every path ends in ended, which
 * runs the before-message hook and then shows the message.
 */
#include "operations/PagerTransfer.h"

#include "codecs/Identity.h"
#include "core/PagerModel.h"
#include "operations/WritePreparation.h"

#include <stdexcept>
#include <string>

namespace pager {

namespace {

// The model name at 96 to 100, read together with the five bytes after it.
constexpr int kModelFirst = static_cast<int>(kModelIdAddress);
constexpr int kModelLast = kModelFirst + 9;

// The pager's serial-number area with its check bytes.
constexpr AddressRange kSerialArea{kSerialAddress, kSerialCheckLowAddress};

// How far short of the last address the progress bar's maximum stops.
constexpr int kReadBarShort = 8;
constexpr int kVerifyBarShort = 16;
// With a last address of 255, a USB link's bar ends at 239 and any other link's at 247.
int writeBarShort(LinkKind kind) { return kind == LinkKind::Usb ? 16 : 8; }

} // namespace

// Failure and Warning use the details form only when there are details. Mismatch and Busy always
// use it, even with empty details. None shows nothing.
void showTransferMessage(UserPrompts& user, const TransferMessage& message, const std::string& details)
{
    using Kind = TransferMessage::Kind;
    switch (message.kind) {
    case Kind::None: return;
    case Kind::Note: user.note(message.text); return;
    case Kind::Failure:
        if (details.empty())
            user.information(message.text);
        else
            user.informationWithDetails(message.text, details);
        return;
    case Kind::Warning:
        if (details.empty())
            user.warning(message.text);
        else
            user.warningWithDetails(message.text, details);
        return;
    case Kind::Mismatch:
    case Kind::Busy: user.informationWithDetails(message.text, details); return;
    }
}

PagerTransfer::PagerTransfer(BoardDriver& driver, UserPrompts& user) : m_driver(driver), m_user(user) {}

TransferResult PagerTransfer::read(EepromImage& image, int first, int last, ProgressView& progress,
                                   TransferStep step)
{
    requirePagerRange(first, last);

    // The model text first, in one short read that leaves the progress alone.
    EepromImage model;
    const LinkResult modelRead = m_driver.readBlock(kModelFirst, kModelLast, ReadKind::Check, model, progress);
    // A failure here names the model range, not the range the caller asked for.
    if (!modelRead.ok())
        return failed(modelRead, step, "reading the model name", kModelFirst, kModelLast);
    // A wrong model ends before the range is read, so the image is left untouched.
    if (!hasPagerModelId(model.bytes()))
        return ended(TransferOutcome::WrongModel, step, modelFoundCause(model.bytes()));

    showProgress(progress, last - kReadBarShort, first, ProgressColour::Purple, kReadingNow);
    // The pager's bytes become the image only when every one has arrived.
    EepromImage pager = image;
    const LinkResult imageRead = m_driver.readBlock(first, last, ReadKind::Image, pager, progress);
    if (!imageRead.ok())
        return failed(imageRead, step, "reading the pager", first, last);
    image = pager;
    return ended(TransferOutcome::Ok, step);
}

TransferResult PagerTransfer::write(EepromImage& image, int first, int last, SerialNumberPolicy policy,
                                    ProgressView& progress, std::optional<EepromImage>* backup)
{
    requirePagerRange(first, last);
    // From this point the caller's image is changed, whatever the outcome of the write.
    ClearWriteStartBytes(image);

    // The pager as found: all of it as the backup, else its model name and
    // serial-number area in one read.
    EepromImage pagerFound;
    if (backup) {
        const LinkResult backupRead =
            m_driver.readBlock(0, EepromImage::kSize - 1, ReadKind::Check, pagerFound, progress);
        if (!backupRead.ok())
            return failed(backupRead, TransferStep::Read, "reading the pager for its backup", 0,
                          EepromImage::kSize - 1);
        *backup = pagerFound;
        progress.setPosition(0); // the bar starts again with the write

    } else {
        const LinkResult headRead =
            m_driver.readBlock(kModelFirst, kSerialArea.last, ReadKind::Check, pagerFound, progress);
        if (!headRead.ok())
            return failed(headRead, TransferStep::Read, "reading the model name and serial-number area",
                          kModelFirst, kSerialArea.last);
    }
    if (const auto otherModel = otherModelName(pagerFound.bytes())) {
        const std::string question = otherModelQuestion(*otherModel);
        // Declining ends with NotWritten before the port is opened, so nothing is written. ended
        // may replace the question with the outcome's own message if that outcome has one.
        if (!m_user.warningYesNo(question)) {
            TransferResult declined;
            declined.message = question; // the question was its message
            return ended(TransferOutcome::NotWritten, TransferStep::Write, {}, std::move(declined));
        }
    }

    // A pager's own valid area is kept: it already holds those bytes.
    std::optional<AddressRange> unchanged;
    // KeepPagerOwn keeps a valid area the pager already holds and passes that range to writeBlock
    // as unchanged. Every other policy seals the image's own serial area into the image.
    if (policy == SerialNumberPolicy::KeepPagerOwn) {
        if (KeepOrStampSerialArea(image, pagerFound))
            unchanged = kSerialArea;
    } else {
        SealImageSerialArea(image);
    }
    // The check-byte pair is cleared only after the serial area has been settled.
    ClearCheckBytePair(image);

    // The port is opened for writing only after every read and question.
    const LinkResult opened = m_driver.openForWrite();
    if (!opened.ok())
        return failed(opened, TransferStep::Write, "opening the port for the write", first, last);
    showProgress(progress, last - writeBarShort(m_driver.kind()), first, ProgressColour::Highlight, kWritingNow);
    const LinkResult written = m_driver.writeBlock(image, first, last, unchanged, progress);
    if (!written.ok())
        return failed(written, TransferStep::Write, "writing the pager", first, last);
    return ended(TransferOutcome::Ok, TransferStep::Write);
}

TransferResult PagerTransfer::verify(const EepromImage& given, int first, int last, ProgressView& progress,
                                     VerifyComparison comparison)
{
    requirePagerRange(first, last);
    showProgress(progress, last - kVerifyBarShort, first, ProgressColour::Purple, kVerifyingNow);

    // Bytes a comparison that stopped early never read stay as the image has them.
    EepromImage pager = given;
    const LinkResult read = m_driver.readBlock(first, last, ReadKind::Compare, pager, progress);
    if (!read.ok())
        return failed(read, TransferStep::Verify, "reading the pager back for the verify", first, last);
    const EepromImage image =
        comparison == VerifyComparison::AsWritten && !read.endedEarly ? AsWritten(given, pager) : given;

    TransferResult result;
    // The read-back bytes are handed out only when the read covered the whole range.
    if (!read.endedEarly)
        result.pager = pager.bytes();
    // The loop stops at the first differing address: differences at 40 and 41 report 40. The
    // report callback, when set, receives both whole images.
    for (int addr = first; addr <= last; ++addr) {
        if (image.cell(addr) != pager.cell(addr)) {
            const std::string details = m_mismatchReport ? m_mismatchReport(image, pager) : std::string();
            TransferResult mismatch;
            mismatch.pager = result.pager;
            mismatch.firstDifference = addr;
            return ended(TransferOutcome::VerifyMismatch, TransferStep::Verify, details, std::move(mismatch));
        }
    }

    // The editors are refreshed only when every byte matched.
    if (m_refreshEditors)
        m_refreshEditors();
    return ended(TransferOutcome::Ok, TransferStep::Verify, {}, std::move(result));
}

TransferResult PagerTransfer::failed(const LinkResult& link, TransferStep step, const std::string& doing, int first,
                                     int last)
{
    // A busy port gets the port-in-use text. Any other failure names what was being done and the
    // range.
    const std::string details = link.status == LinkStatus::Busy ? portInUseText({}, link.reason)
                                                                : failureCause(link, doing, first, last);
    TransferResult result;
    result.linkReason = link.reason;
    result.details = details;
    return ended(outcomeOf(link.status, step), step, details, std::move(result));
}

TransferResult PagerTransfer::ended(TransferOutcome outcome, TransferStep step, const std::string& details,
                                    TransferResult result)
{
    const TransferMessage message = transferMessage(outcome, step);
    result.outcome = outcome;
    if (message.kind != TransferMessage::Kind::None)
        result.message = message.text;
    // The outcome is kept (a history record) before its message shows.
    if (m_beforeMessage)
        m_beforeMessage(result);
    showTransferMessage(m_user, message, details);
    return result;
}

void PagerTransfer::showProgress(ProgressView& progress, int maximum, int first, ProgressColour colour,
                                 const char* text)
{
    progress.setMaximum(maximum);
    progress.setPosition(first);
    progress.setFillColour(colour);
    progress.setStatusText(text);
}

} // namespace pager
