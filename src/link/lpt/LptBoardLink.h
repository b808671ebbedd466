#pragma once

#include "core/AppState.h"
#include "core/UserPrompts.h"
#include "link/BoardLink.h"
#include "link/Clock.h"
#include "link/EventPump.h"
#include "link/lpt/LptBus.h"
#include "link/lpt/LptPins.h"
#include "link/lpt/LptTiming.h"
#include "link/lpt/ParallelPortRegisters.h"
#include "link/lpt/Sleeper.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pager {

// The parallel-port programming board: the pager's serial EEPROM driven bit
// by bit over the board's two-wire bus. The port state (lptBase,
// lptStatusPort, lptShadow) and the busy wait's spinCount live in the state.
class LptBoardLink final : public BoardLink {
public:
    // The port addresses searched, in this order.
    static constexpr std::array<int, 3> kPortAddresses{888, 632, 956};

    // What the last search found at one port address.
    struct PortSearch {
        int base = 0;
        bool answered = false;
        std::string reason; // why not: the port is missing or unusable, or no board answered
    };

    LptBoardLink(AppState& state, UserPrompts& user, ParallelPortRegisters& port, const Clock& clock,
                 EventPump& pump, Sleeper& sleeper);

    // LptFindBoard: probes 888, 632 and 956 in turn; the first that answers
    // becomes lptBase. With none, says "The Board is not responding!" and
    // leaves lptBase at 888.
    bool findBoard() override;

    // LptReadImage, LptWriteImage, LptVerifyImage.
    TransferResult readImage(int first, int last, ProgressView& progress) override;
    TransferResult writeImage(EepromImage& image, int first, int last, ProgressView& progress) override;
    TransferResult verifyImage(const EepromImage& image, int first, int last, ProgressView& progress) override;

    // LptStop between the steps of a write-series press.
    void endBusTransaction() override;
    // SdaHigh, then SclHigh: both lines released after each command.
    void releaseBusLines() override;

    // LptReadByte: a random read of one memory byte. Says "Read error!" and
    // sets transferFailed when the memory does not answer.
    std::optional<Byte> readByte(int address);

    // Each port address the last search tried, with why it had no board.
    const std::vector<PortSearch>& lastSearch() const { return m_lastSearch; }

private:
    PortSearch probePort(int base);

    TransferResult read(int first, int last, ProgressView& progress);
    TransferResult write(EepromImage& image, int first, int last, ProgressView& progress);
    TransferResult verify(const EepromImage& image, int first, int last, ProgressView& progress);

    bool beginWriteTransaction(int address, ProgressView& progress);

    // Runs a transfer; a port that fails under it ends the transfer with
    // `portFailure` ("Read error!" or "Write error!").
    TransferResult guarded(const char* portFailure, const std::function<TransferResult()>& transfer);
    TransferResult failed(TransferOutcome outcome, const std::string& message);
    TransferResult failedAfterMessage(TransferOutcome outcome, const std::string& message);
    static bool validRange(int first, int last);

    AppState& m_state;
    UserPrompts& m_user;
    ParallelPortRegisters& m_port;
    EventPump& m_pump;
    LptTiming m_timing;
    LptPins m_pins;
    LptBus m_bus;
    std::vector<PortSearch> m_lastSearch;
};

} // namespace pager
