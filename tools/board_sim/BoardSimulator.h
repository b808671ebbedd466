#pragma once

#include "core/EepromImage.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pager {

// How the simulated board behaves.
struct BoardSimSettings {
    std::string linkPath;                          // path linked to the terminal's device
    EepromImage::Bytes memory{};                   // the pager memory behind the board
    bool pacing = true;                            // model the 9600 bit/s line both ways: a request is
                                                   // answered once its bytes have crossed the line, and
                                                   // the reply leaves at line pace
    std::chrono::milliseconds replyDelay{0};       // extra time before every reply
    std::chrono::milliseconds writeTime{20};       // EEPROM write time of one written block
    bool badSum = false;                           // corrupt the sum of every reply
    bool silent = false;                           // never reply
    bool zeroReadReplies = false;                  // answer every read with count + 15 zero bytes
    std::vector<Byte> strayBytes;                  // sent before every reply
    int unplugAfter = 0;                           // drop off the bus after this many frames (shortly
                                                   // after the last reply was taken); 0 = never
    std::chrono::milliseconds frameGapLimit{5};   // a pause this long inside a frame drops the frame
                                                   // (about 5 byte times at 9600 bit/s); 0 = never

    // The settings of a well-behaved board holding the built-in default image.
    static BoardSimSettings defaults(std::string linkPath);
};

// One frame the board received, as the tests check the sequence of requests.
struct SimRequest {
    enum Kind { BoardQuery, Read, Write, Other };
    Kind kind = Other;
    int address = 0;  // Read, Write: the pager address
    int count = 0;    // Read: the count asked for; Write: the number of data bytes

    friend bool operator==(const SimRequest&, const SimRequest&) = default;
};

// A simulated USB programming board: a pseudo-terminal whose device path is
// linked at `linkPath`, answering BoardQuery, ReadRequest and WriteRequest
// frames from a 256-byte pager memory on a thread of its own. Stray bytes and
// frames with a wrong sum get no reply. Like a real board's receiver, it
// forgets a frame cut off by a pause (frameGapLimit) and waits for the next header.
class BoardSimulator {
public:
    explicit BoardSimulator(BoardSimSettings settings);
    ~BoardSimulator();
    BoardSimulator(const BoardSimulator&) = delete;
    BoardSimulator& operator=(const BoardSimulator&) = delete;

    // Opens the terminal, links it and starts answering. Throws
    // std::runtime_error with a message for the user when that cannot be done.
    void start();
    // Stops answering, removes the link and closes the terminal.
    void stop();
    // The same as stop: the board drops off the bus (as if pulled out).
    void unplug() { stop(); }

    const std::string& linkPath() const { return m_settings.linkPath; }
    const std::string& devicePath() const { return m_devicePath; }
    // True once the board has dropped off the bus (stopped, or after unplugAfter frames).
    bool unplugged() const { return m_unplugged.load(); }

    // Changes of behaviour while running.
    void setReplyDelay(std::chrono::milliseconds delay) { m_replyDelayMs.store(delay.count()); }
    void setSilent(bool silent) { m_silent.store(silent); }
    void setBadSum(bool badSum) { m_badSum.store(badSum); }

    EepromImage::Bytes memory() const;
    // Every good frame received so far, in order.
    std::vector<SimRequest> requests() const;
    int framesReceived() const { return m_framesReceived.load(); }
    int repliesSent() const { return m_repliesSent.load(); }

private:
    void run();
    void takeBytes(std::vector<Byte>& pending);
    void handleFrame(const std::vector<Byte>& frame, std::chrono::steady_clock::time_point arrivedAt);
    void record(const std::vector<Byte>& frame);
    std::vector<Byte> answer(const std::vector<Byte>& frame);
    bool send(const std::vector<Byte>& bytes);
    bool writeAll(const Byte* data, std::size_t size);
    // Sleeps until `deadline` unless asked to stop; false when asked to stop.
    bool pauseUntil(std::chrono::steady_clock::time_point deadline);
    void letLastReplyBeTaken();
    void wake();
    void closeTerminal();

    BoardSimSettings m_settings;
    std::string m_devicePath;
    int m_master = -1;
    int m_slave = -1;      // held open so that the terminal never hangs up while no program has it open
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::thread m_thread;

    mutable std::mutex m_memoryMutex;
    EepromImage::Bytes m_memory{};
    std::vector<SimRequest> m_requests;  // guarded by m_memoryMutex
    // When the last byte read from the program has crossed the line (pacing).
    std::chrono::steady_clock::time_point m_requestLineFreeAt{};

    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_unplugged{false};
    std::atomic<long long> m_replyDelayMs{0};
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_badSum{false};
    std::atomic<int> m_framesReceived{0};
    std::atomic<int> m_repliesSent{0};
};

} // namespace pager
