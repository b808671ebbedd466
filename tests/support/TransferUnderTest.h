#pragma once

#include "link/BoardDriver.h"
#include "link/MonitorTimer.h"
#include "operations/PagerTransfer.h"
#include "operations/Startup.h"

namespace pager::testing {

// A monitor timer nobody watches.
class IdleTimer : public MonitorTimer {
public:
    void start() override {}
    void stop() override {}
};

// The pager transfer over one board's driver, with the image a read fills
// and the serial-number policy of the next write: what a test of a board
// calls, in the order a command would.
class TransferUnderTest {
public:
    TransferUnderTest(BoardDriver& driver, UserPrompts& user, EepromImage& image, MonitorTimer& timer)
        : transfer(driver, user), m_driver(driver), m_user(user), m_image(image), m_timer(timer)
    {
    }

    // The start-up's search: the monitor paused, a warning when no board answers.
    bool findBoard() { return searchForBoardAtStartup(m_driver, m_user, m_timer); }
    // The presence monitor's search: silent.
    bool findBoardQuietly() { return m_driver.findBoard().found; }

    TransferResult readImage(int first, int last, ProgressView& progress)
    {
        return transfer.read(m_image, first, last, progress);
    }
    TransferResult writeImage(EepromImage& image, int first, int last, ProgressView& progress)
    {
        return transfer.write(image, first, last, serialPolicy, progress);
    }
    TransferResult verifyImage(const EepromImage& image, int first, int last, ProgressView& progress)
    {
        return transfer.verify(image, first, last, progress);
    }
    void endBusTransaction() { m_driver.endTransaction(); }
    void releaseBusLines() { m_driver.releaseLines(); }

    PagerTransfer transfer;
    SerialNumberPolicy serialPolicy = SerialNumberPolicy::KeepPagerOwn;

private:
    BoardDriver& m_driver;
    UserPrompts& m_user;
    EepromImage& m_image;
    MonitorTimer& m_timer;
};

} // namespace pager::testing
