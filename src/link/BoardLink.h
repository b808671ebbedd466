#pragma once

#include "core/EepromImage.h"
#include "link/ProgressView.h"
#include "link/TransferResult.h"

#include <functional>
#include <string>
#include <utility>

namespace pager {

// The link to the programming board, whichever kind this build drives: the
// four link operations every command goes through. Each transfer shows its
// own progress and its own result and error messages, leaves its outcome in
// the state's transferFailed and returns it.
class BoardLink {
public:
    virtual ~BoardLink() = default;

    // LinkFindBoard: looks for the board; true when one answered. Afterwards
    // the state's boardPort names the board or is empty.
    virtual bool findBoard() = 0;

    // LinkReadImage: on success the state's image holds pager addresses first..last
    // ("Read success!" shown). A failed read leaves the image as it was.
    virtual TransferResult readImage(int first, int last, ProgressView& progress) = 0;

    // LinkWriteImage: writes image[first..last] into the pager. Sets bytes 62,
    // 63, 110, 111 of the image to 0 and applies the serial-area rules (the
    // state's keepPagerSerial) to the image before sending it. No message on success.
    virtual TransferResult writeImage(EepromImage& image, int first, int last, ProgressView& progress) = 0;

    // LinkVerifyImage: compares the pager with image[first..last]; on success
    // refreshes the editors, then shows "Verify Success!".
    virtual TransferResult verifyImage(const EepromImage& image, int first, int last, ProgressView& progress) = 0;

    // The parallel-port board's bus: a STOP between the steps of a write
    // series press, and both lines released after each command. Nothing for
    // boards that have no bus of their own to tend.
    virtual void endBusTransaction() {}
    virtual void releaseBusLines() {}

    // What a successful verify runs before its message: the full editor
    // refresh (init_ctl) of the window, or nothing without one.
    void setEditorRefresh(std::function<void()> refresh) { m_refreshEditors = std::move(refresh); }

    // What "Verify Error!" tells in its details: the differences between the
    // image and what was read back from the pager. Nothing when not set.
    using MismatchReport = std::function<std::string(const EepromImage& image, const EepromImage& pager)>;
    void setMismatchReport(MismatchReport report) { m_mismatchReport = std::move(report); }

protected:
    void refreshEditors()
    {
        if (m_refreshEditors)
            m_refreshEditors();
    }
    std::string mismatchDetails(const EepromImage& image, const EepromImage& pager) const
    {
        return m_mismatchReport ? m_mismatchReport(image, pager) : std::string();
    }

private:
    std::function<void()> m_refreshEditors;
    MismatchReport m_mismatchReport;
};

} // namespace pager
