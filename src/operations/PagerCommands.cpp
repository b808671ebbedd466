#include "operations/PagerCommands.h"

#include "codecs/Identity.h"
#include "operations/WriteSeries.h"

#include <optional>

namespace pager {

namespace {

constexpr int kFirst = 0;
constexpr int kLast = EepromImage::kSize - 1;

// Clears a flag however the scope ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

PagerCommands::PagerCommands(AppState& state, PagerTransfer& transfer, UserPrompts& user, MonitorTimer& monitor,
                             CommandFrontEnd& frontEnd)
    : m_state(state), m_transfer(transfer), m_user(user), m_monitor(monitor), m_frontEnd(frontEnd)
{
}

bool PagerCommands::run(PagerCommand command) { return run(command, SerialNumberPolicy::KeepPagerOwn); }

bool PagerCommands::run(PagerCommand command, SerialNumberPolicy policy)
{
    if (m_running)
        return false;
    return runInProgressWindow(
        [this, command, policy](ProgressWindow& window) { return activate(window, command, policy); }, policy);
}

bool PagerCommands::verify(VerifyComparison comparison)
{
    if (m_running)
        return false;
    return runInProgressWindow(
        [this, comparison](ProgressWindow& window) {
            return activate(window, PagerCommand::Verify, SerialNumberPolicy::KeepPagerOwn, comparison);
        },
        SerialNumberPolicy::KeepPagerOwn);
}

bool PagerCommands::compare()
{
    if (m_running)
        return false;
    std::optional<EepromImage> pager;
    runInProgressWindow(
        [&](ProgressWindow& window) {
            EepromImage read = m_state.image;
            remember(m_transfer.read(read, kFirst, kLast, window, TransferStep::Compare));
            if (!m_lastTransfer.failed())
                pager = read;
            return false;
        },
        SerialNumberPolicy::KeepPagerOwn);
    if (pager)
        m_frontEnd.showComparison(m_state.image, *pager);
    return true;
}

bool PagerCommands::runInProgressWindow(const std::function<bool(ProgressWindow&)>& activated,
                                        SerialNumberPolicy policy)
{
    const FlagScope running(m_running);
    m_monitor.stop();
    m_frontEnd.commitEdits();
    if (m_state.frequencyErrorPending) {
        m_state.frequencyErrorPending = false;
    } else {
        m_frontEnd.runProgressWindow(activated,
                                     [this, policy](ProgressWindow& window) { seriesPress(window, policy); });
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
        remember(m_transfer.verify(m_state.image, kFirst, kLast, window, comparison));
        return false;
    }
    return false;
}

void PagerCommands::read(ProgressWindow& window)
{
    remember(m_transfer.read(m_state.image, kFirst, kLast, window));
    if (m_lastTransfer.failed())
        return;
    showLoadedImage(m_state, m_frontEnd);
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
    remember(m_transfer.write(m_state.image, kFirst, kLast, policy, window));
    if (endTransactions)
        m_transfer.driver().endTransaction();
    if (!m_lastTransfer.failed())
        remember(m_transfer.verify(m_state.image, kFirst, kLast, window));
    if (endTransactions)
        m_transfer.driver().endTransaction();
    return m_lastTransfer;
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
    if (!serial || m_running)
        return false;
    writeWithSerialNumber(*serial);
    return true;
}

bool PagerCommands::writeWithSerialNumber(const std::string& serial)
{
    if (m_running)
        return false;
    m_frontEnd.showSerialNumber(serial);
    for (std::size_t i = 0; i < serial.size() && i < KeyedSerial::kLength; ++i)
        m_state.image.setCell(kSerialAddress + static_cast<int>(i), static_cast<unsigned char>(serial[i]));
    run(PagerCommand::Write, SerialNumberPolicy::WriteImageOwn);
    return true;
}

} // namespace pager
