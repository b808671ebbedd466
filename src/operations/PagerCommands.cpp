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

PagerCommands::PagerCommands(AppState& state, BoardLink& link, UserPrompts& user, MonitorTimer& monitor,
                             CommandFrontEnd& frontEnd)
    : m_state(state), m_link(link), m_user(user), m_monitor(monitor), m_frontEnd(frontEnd)
{
}

bool PagerCommands::run(PagerCommand command)
{
    if (m_running)
        return false;
    m_state.pagerCommand = static_cast<int>(command);
    return runInProgressWindow([this](ProgressWindow& window) { return activate(window); });
}

bool PagerCommands::compare()
{
    if (m_running)
        return false;
    std::optional<EepromImage> pager;
    const EepromImage image = m_state.image;
    runInProgressWindow([&](ProgressWindow& window) {
        remember(m_link.readImage(kFirst, kLast, window));
        if (!m_state.transferFailed) {
            pager = m_state.image;
            m_state.image = image;
        }
        return false;
    });
    if (pager)
        m_frontEnd.showComparison(m_state.image, *pager);
    return true;
}

bool PagerCommands::runInProgressWindow(const std::function<bool(ProgressWindow&)>& activated)
{
    const FlagScope running(m_running);
    m_monitor.stop();
    m_frontEnd.commitEdits();
    if (m_state.frequencyErrorPending) {
        m_state.frequencyErrorPending = false;
    } else {
        m_frontEnd.runProgressWindow(activated, [this](ProgressWindow& window) { seriesPress(window); });
    }
    m_link.releaseBusLines();
    m_monitor.start();
    return true;
}

bool PagerCommands::activate(ProgressWindow& window)
{
    switch (static_cast<PagerCommand>(m_state.pagerCommand)) {
    case PagerCommand::Read:
        read(window);
        return false;
    case PagerCommand::Write:
        return write(window);
    case PagerCommand::Verify:
        remember(m_link.verifyImage(m_state.image, kFirst, kLast, window));
        return false;
    }
    return false;
}

void PagerCommands::read(ProgressWindow& window)
{
    remember(m_link.readImage(kFirst, kLast, window));
    if (m_state.transferFailed)
        return;
    showLoadedImage(m_state, m_frontEnd);
}

bool PagerCommands::write(ProgressWindow& window)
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
    writeAndVerify(window);
    return false;
}

void PagerCommands::writeAndVerify(ProgressWindow& window)
{
    remember(m_link.writeImage(m_state.image, kFirst, kLast, window));
    if (!m_state.transferFailed)
        remember(m_link.verifyImage(m_state.image, kFirst, kLast, window));
}

void PagerCommands::seriesPress(ProgressWindow& window)
{
    window.setSeriesButtonsEnabled(false);
    window.setSeriesCaptions(m_frontEnd.capcodeText(0), m_frontEnd.capcodeText(1));

    remember(m_link.writeImage(m_state.image, kFirst, kLast, window));
    m_link.endBusTransaction();
    if (!m_state.transferFailed)
        remember(m_link.verifyImage(m_state.image, kFirst, kLast, window));
    m_link.endBusTransaction();

    if (!m_state.transferFailed) {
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

    window.showSeriesOutcome(!m_state.transferFailed, m_frontEnd.capcodeText(0), m_frontEnd.capcodeText(1));
    window.setSeriesButtonsEnabled(true);
    window.setPosition(0);
    m_link.releaseBusLines();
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
    m_state.keepPagerSerial = false;
    run(PagerCommand::Write);
    m_state.keepPagerSerial = true;
    return true;
}

} // namespace pager
