#pragma once

#include "codecs/Identity.h"
#include "core/AppState.h"
#include "link/ProgressView.h"
#include "link/lpt/LptBoardDriver.h"
#include "lpt_sim/SimulatedLptBoard.h"
#include "lpt_sim/SimulatedTime.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedUser.h"
#include "support/TransferUnderTest.h"

#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

namespace pager::testing {

// A pager memory whose every byte tells its address apart, with the model
// identifier "TQM07V5.09" and a valid serial-number area.
inline EepromImage::Bytes pagerMemory(std::string_view model = "TQM07V5.09", std::string_view serial = "SN0012345678")
{
    EepromImage image;
    for (int address = 0; address < EepromImage::kSize; ++address)
        image.setCell(address, (address * 7 + 3) & 0xFF);
    for (std::size_t i = 0; i < model.size(); ++i)
        image.setCell(96 + static_cast<int>(i), static_cast<unsigned char>(model[i]));
    for (std::size_t i = 0; i < serial.size(); ++i)
        image.setCell(kSerialAddress + static_cast<int>(i), static_cast<unsigned char>(serial[i]));
    stampSerialChecksum(image);
    return image.bytes();
}

// The parallel-port link on a simulated board, on simulated time. The board
// sits at `base`; the link has already found it unless told not to search,
// and the board's counts start after the search.
struct SimulatedLpt {
    explicit SimulatedLpt(int base = 888, const EepromImage::Bytes& memory = pagerMemory(), bool search = true)
        : board(base, memory, clock)
    {
        if (search) {
            driver.findBoard();
            user.clear();
            board.eeprom().resetCounts();
        }
    }

    BusEeprom& eeprom() { return board.eeprom(); }
    EepromImage pager() const { return EepromImage(board.eeprom().memory()); }

    SimulatedClock clock;
    SimulatedSleeper sleeper{clock};
    SimulatedEventPump pump{clock};
    SimulatedLptBoard board;
    AppState state{LinkKind::Lpt};
    ScriptedUser user;
    IdleTimer timer;
    LptBoardDriver driver{board, clock, pump, sleeper};
    TransferUnderTest link{driver, user, state.image, timer};
    RecordingProgress progress;
};

// Fails the test when the simulated board saw anything a correct program never does.
inline void expectCleanBus(const SimulatedLptBoard& board)
{
    EXPECT_THAT(board.violations(), ::testing::IsEmpty());
}

} // namespace pager::testing
