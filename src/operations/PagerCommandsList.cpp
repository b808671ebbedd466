// The write series from a production list, one of the pager commands.
#include "operations/FlagScope.h"
#include "operations/PagerCommands.h"

namespace pager {

bool PagerCommands::writeList(ListSeries& series)
{
    if (m_running)
        return false;
    runInProgressWindow(
        [this, &series](ProgressWindow& window) {
            if (m_frontEnd.inModifyMode()) {
                m_user.warning(kModifyModeCannotWrite);
                return false;
            }
            window.showSeriesControls(false, false);
            showListRow(window, series);
            m_listWindow = &window;
            return true;
        },
        [this, &series](ProgressWindow& window) { listPress(window, series, nullptr); });
    m_listWindow = nullptr;
    return true;
}

bool PagerCommands::writeListRow(ListSeries& series, const ListRow* row)
{
    if (m_running)
        return false;
    return runInProgressWindow(
        [this, &series, row](ProgressWindow& window) {
            if (m_frontEnd.inModifyMode())
                m_user.warning(kModifyModeCannotWrite);
            else
                listPress(window, series, row);
            return false;
        },
        [](ProgressWindow&) {});
}

void PagerCommands::listPress(ProgressWindow& window, ListSeries& series, const ListRow* row)
{
    if (!row)
        row = series.next();
    if (!row || m_listPressing)
        return;
    const FlagScope pressing(m_listPressing);
    window.setSeriesButtonsEnabled(false);
    // The row's values go into a copy of the image that is written; the
    // editors keep the image as it was.
    const ImageDocument editorImage = m_state;
    const bool wasKept = !m_frontEnd.imageChanged();
    if (const auto refused = applyListRow(m_state, *row, m_user)) {
        m_user.warning(*refused);
    } else {
        m_listOfRecord = &series;
        m_rowOfRecord = row->number;
        const TransferResult pressed = writeAndVerify(
            window, row->serial ? SerialNumberPolicy::WriteImageOwn : SerialNumberPolicy::KeepPagerOwn, true);
        m_listOfRecord = nullptr;
        series.recordOutcome(row->number, !pressed.failed());
        window.showPressOutcome(!pressed.failed());
    }
    static_cast<ImageDocument&>(m_state) = editorImage;
    // A verified write showed the written image in the editors: they show
    // the image they edit again.
    m_frontEnd.refreshEditors();
    if (wasKept)
        m_frontEnd.imageKept();
    showListRow(window, series);
    window.setSeriesButtonsEnabled(!series.finished());
    window.setPosition(0);
    m_transfer.driver().releaseLines();
}

void PagerCommands::showListRow(ProgressWindow& window, const ListSeries& series)
{
    const ListRow* next = series.next();
    window.showListRow(series.list().name, next ? listRowText(*next) : std::string(), series.tallyText());
}

} // namespace pager
