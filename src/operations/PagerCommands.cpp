#include "operations/PagerCommands.h"

#include "codecs/Identity.h"
#include "operations/FlagScope.h"
#include "operations/WriteSeries.h"

#include <optional>

namespace pager {

namespace {

constexpr int kFirst = 0;
constexpr int kLast = EepromImage::kSize - 1;

HistoryOutcome historyOutcomeOf(const TransferResult& result)
{
    switch (result.outcome) {
    case TransferOutcome::Ok: return HistoryOutcome::Ok;
    case TransferOutcome::NotWritten: return HistoryOutcome::Cancelled;
    default: return HistoryOutcome::Failed;
    }
}

std::optional<EepromImage> pagerReadBack(const TransferResult& result)
{
    if (result.pager)
        return EepromImage(*result.pager);
    return std::nullopt;
}

} // namespace

std::string writeWithoutBackupQuestion(const std::string& reason)
{
    return "The pager's settings cannot be kept as a backup before writing: " + reason
        + ".\nWrite without a backup?";
}

PagerCommands::PagerCommands(AppState& state, PagerTransfer& transfer, UserPrompts& user, MonitorTimer& monitor,
                             CommandFrontEnd& frontEnd)
    : m_state(state), m_transfer(transfer), m_user(user), m_monitor(monitor), m_frontEnd(frontEnd)
{
    m_transfer.setBeforeMessage([this](const TransferResult& result) {
        if (m_record)
            m_record(result);
    });
}

PagerCommands::~PagerCommands() { m_transfer.setBeforeMessage({}); }

void PagerCommands::attachJournal(PagerJournal& journal, std::function<std::string()> port)
{
    m_journal = &journal;
    m_port = std::move(port);
}

void PagerCommands::keepRecord(HistoryCommand command, const TransferResult& result,
                               const std::optional<EepromImage>& before, const std::optional<EepromImage>& written,
                               const std::optional<EepromImage>& read)
{
    if (!m_journal->available())
        return; // the front end said so when it started
    HistoryRecord record = pagerRecord(m_state, m_port ? m_port() : std::string(), command,
                                       historyOutcomeOf(result), result.message, before, written, read);
    if (m_listOfRecord)
        m_listOfRecord->nameIn(record, m_rowOfRecord);
    if (const auto why = m_journal->keep(record))
        m_user.warning(historyOffNote(*why));
}

TransferResult PagerCommands::recorded(const std::function<TransferResult()>& transfer,
                                       const std::function<void(const TransferResult&)>& record)
{
    m_record = record;
    TransferResult result = transfer();
    m_record = nullptr;
    return result;
}

bool PagerCommands::run(PagerCommand command) { return run(command, SerialNumberPolicy::KeepPagerOwn); }

bool PagerCommands::run(PagerCommand command, SerialNumberPolicy policy)
{
    if (m_running)
        return false;
    return runInProgressWindow(
        [this, command, policy](ProgressWindow& window) { return activate(window, command, policy); },
        [this, policy](ProgressWindow& window) { seriesPress(window, policy); }, command == PagerCommand::Read);
}

bool PagerCommands::verify(VerifyComparison comparison)
{
    if (m_running)
        return false;
    return runInProgressWindow(
        [this, comparison](ProgressWindow& window) {
            return activate(window, PagerCommand::Verify, SerialNumberPolicy::KeepPagerOwn, comparison);
        },
        [](ProgressWindow&) {});
}

bool PagerCommands::compare()
{
    if (m_running)
        return false;
    std::optional<EepromImage> pager;
    runInProgressWindow(
        [&](ProgressWindow& window) {
            EepromImage read = m_state.image;
            remember(recorded([&] { return m_transfer.read(read, kFirst, kLast, window, TransferStep::Compare); },
                              [&](const TransferResult& result) {
                                  keepRecord(HistoryCommand::Compare, result, std::nullopt, std::nullopt,
                                             result.failed() ? std::nullopt : std::optional<EepromImage>(read));
                              }));
            if (!m_lastTransfer.failed())
                pager = read;
            return false;
        },
        [](ProgressWindow&) {});
    if (pager)
        m_frontEnd.showComparison(m_state.image, *pager);
    return true;
}

bool PagerCommands::runInProgressWindow(const std::function<bool(ProgressWindow&)>& activated,
                                        const std::function<void(ProgressWindow&)>& writePressed, bool replacesImage)
{
    const FlagScope running(m_running);
    m_monitor.stop();
    m_frontEnd.commitEdits();
    if (m_state.frequencyErrorPending) {
        m_state.frequencyErrorPending = false;
    } else if (replacesImage && !m_frontEnd.confirmReplaceImage()) {
        // The user kept the changed image: nothing is read.
    } else {
        m_frontEnd.runProgressWindow(activated, writePressed);
    }
    m_transfer.driver().releaseLines();
    m_monitor.start();
    return true;
}

bool PagerCommands::activate(ProgressWindow& window, PagerCommand command, SerialNumberPolicy policy,
                             VerifyComparison comparison)
{
    switch (command) {
    case PagerCommand::Read:
        read(window);
        return false;
    case PagerCommand::Write:
        return write(window, policy);
    case PagerCommand::Verify:
        remember(recorded([&] { return m_transfer.verify(m_state.image, kFirst, kLast, window, comparison); },
                          [this](const TransferResult& result) {
                              keepRecord(HistoryCommand::Verify, result, std::nullopt, std::nullopt,
                                         pagerReadBack(result));
                          }));
        return false;
    }
    return false;
}

void PagerCommands::read(ProgressWindow& window)
{
    remember(recorded([&] { return m_transfer.read(m_state.image, kFirst, kLast, window); },
                      [this](const TransferResult& result) {
                          keepRecord(HistoryCommand::Read, result, std::nullopt, std::nullopt,
                                     result.failed() ? std::nullopt : std::optional<EepromImage>(m_state.image));
                      }));
    if (m_lastTransfer.failed())
        return;
    showLoadedImage(m_state, m_frontEnd);
    m_frontEnd.imageKept();
}

bool PagerCommands::write(ProgressWindow& window, SerialNumberPolicy policy)
{
    if (m_frontEnd.inModifyMode()) {
        m_user.warning(kModifyModeCannotWrite);
        return false;
    }
    if (m_state.autoIncrement1 || m_state.autoIncrement2) {
        // The series takes over: nothing is written until "Write" is pressed.
        window.showSeriesControls(m_state.autoIncrement1, m_state.autoIncrement2);
        // The capcodes the first press will write.
        window.setSeriesCaptions(m_frontEnd.capcodeText(0), m_frontEnd.capcodeText(1));
        return true;
    }
    writeAndVerify(window, policy, false);
    return false;
}

TransferResult PagerCommands::writeAndVerify(ProgressWindow& window, SerialNumberPolicy policy,
                                             bool endTransactions)
{
    bool backUp = m_backUp;
    if (!mayWrite(backUp)) {
        TransferResult declined;
        declined.outcome = TransferOutcome::NotWritten;
        remember(declined);
        return m_lastTransfer;
    }
    // A write sets the pager's own serial number and sums into the image; they
    // belong to that pager, not to the user's settings, so an image that was
    // kept before stays kept whatever the write's outcome.
    const bool wasKept = !m_frontEnd.imageChanged();
    std::optional<EepromImage> before;
    remember(recorded(
        [&] { return m_transfer.write(m_state.image, kFirst, kLast, policy, window, backUp ? &before : nullptr); },
        [&](const TransferResult& result) {
            // A write that ends here keeps its record now; one that succeeded
            // keeps it with its verify's outcome.
            if (result.outcome == TransferOutcome::NotWritten)
                keepRecord(HistoryCommand::Write, result, before, std::nullopt, std::nullopt);
            else if (result.failed())
                keepRecord(HistoryCommand::Write, result, before, m_state.image, std::nullopt);
        }));
    if (endTransactions)
        m_transfer.driver().endTransaction();
    if (wasKept)
        m_frontEnd.imageKept();
    if (!m_lastTransfer.failed()) {
        remember(recorded([&] { return m_transfer.verify(m_state.image, kFirst, kLast, window); },
                          [&](const TransferResult& result) {
                              keepRecord(HistoryCommand::Write, result, before, m_state.image,
                                         pagerReadBack(result));
                          }));
        if (!m_lastTransfer.failed())
            m_frontEnd.imageKept();
    }
    if (endTransactions)
        m_transfer.driver().endTransaction();
    return m_lastTransfer;
}

bool PagerCommands::mayWrite(bool& backUp)
{
    if (!backUp || m_journal->available())
        return true;
    if (!m_user.yesNoDefaultNo(writeWithoutBackupQuestion(m_journal->unavailableReason())))
        return false;
    backUp = false;
    return true;
}

void PagerCommands::seriesPress(ProgressWindow& window, SerialNumberPolicy policy)
{
    window.setSeriesButtonsEnabled(false);
    window.setSeriesCaptions(m_frontEnd.capcodeText(0), m_frontEnd.capcodeText(1));

    const TransferResult pressed = writeAndVerify(window, policy, true);

    if (!pressed.failed()) {
        const bool raise[kSeriesCapcodes] = {m_state.autoIncrement1, m_state.autoIncrement2};
        for (int n = 0; n < kSeriesCapcodes; ++n) {
            if (!raise[n])
                continue;
            const CapcodeRaise raised = raiseCapcode(m_state.image, n, m_frontEnd.capcodeText(n));
            if (raised.newText)
                m_frontEnd.showCapcode(n, *raised.newText);
            else
                m_user.warning(raised.limitMessage);
        }
    }

    window.showSeriesOutcome(!pressed.failed(), m_frontEnd.capcodeText(0), m_frontEnd.capcodeText(1));
    window.setSeriesButtonsEnabled(true);
    window.setPosition(0);
    m_transfer.driver().releaseLines();
}

bool PagerCommands::keyTyped(std::string_view character, bool enter)
{
    if (!enter) {
        m_keyed.append(character);
        return false;
    }
    const auto serial = m_keyed.enter();
    if (!serial)
        return false;
    if (m_scanList && m_scanList->list().hasSerials()) {
        // In the list's own series window a scanned row is written there, as
        // a press of "Write" would; not while a pager is being written.
        if (m_running && (!m_listWindow || m_listPressing))
            return false;
        const ListSeries::Scan scan = m_scanList->rowForSerial(*serial);
        if (!scan.row)
            m_user.warning(scan.refusal);
        else if (m_listWindow)
            listPress(*m_listWindow, *m_scanList, scan.row);
        else
            writeListRow(*m_scanList, scan.row);
        return true;
    }
    if (m_running)
        return false;
    writeWithSerialNumber(*serial);
    return true;
}

bool PagerCommands::writeWithSerialNumber(const std::string& serial)
{
    if (m_running)
        return false;
    // A keyed-in serial number belongs to the pager it is written to, not to
    // the user's settings: it leaves a kept image kept.
    const bool wasKept = !m_frontEnd.imageChanged();
    m_frontEnd.showSerialNumber(serial);
    putKeyedSerial(m_state.image, serial);
    if (wasKept)
        m_frontEnd.imageKept();
    run(PagerCommand::Write, SerialNumberPolicy::WriteImageOwn);
    return true;
}

} // namespace pager
