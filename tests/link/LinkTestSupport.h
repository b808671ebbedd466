#pragma once

#include "board_sim/BoardSimulator.h"
#include "link/BoardStatusView.h"
#include "link/MonitorTimer.h"
#include "link/ProgressView.h"
#include "link/usb/BoardExchanges.h"
#include "link/usb/Frames.h"
#include "link/usb/PortList.h"
#include "platform/QSerialPortAdapter.h"
#include "platform/QtEventPump.h"
#include "platform/SteadyClock.h"
#include "platform/SystemPortList.h"
#include "support/RecordingProgress.h"
#include "support/SimRequests.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace pager::testing {

// A frame for `unit` and `operation` carrying `payload`, with its length and sum.
inline Frame frameOf(Byte unit, Byte operation, const std::vector<Byte>& payload)
{
    Frame frame = FrameParts().header;
    frame.insert(frame.end(), {unit, operation, static_cast<Byte>(payload.size())});
    frame.insert(frame.end(), payload.begin(), payload.end());
    return SealFrame(std::move(frame));
}

// The board's reply to a read of pager memory, carrying `data`.
inline Frame readReply(const std::vector<Byte>& data) { return frameOf(kUnitPagerMemory, kOperationRead, data); }

// Records start/stop of the monitor timer in order.
class RecordingTimer : public MonitorTimer {
public:
    void start() override { events.push_back("start"); }
    void stop() override { events.push_back("stop"); }
    std::vector<std::string> events;
};

// Records what the status line and Pager menu were told to show.
class RecordingView : public BoardStatusView {
public:
    void showConnected() override { shown.push_back("connected"); }
    void showDisconnected() override { shown.push_back("disconnected"); }
    std::vector<std::string> shown;
};

class FakePortList : public PortList {
public:
    std::vector<std::string> ports() override { return entries; }
    std::vector<std::string> entries;
};

// The real serial port, clock and event pump with the exchanges on them.
struct RealExchanges {
    explicit RealExchanges(std::string lockFolder = deviceLockFolder()) : port(std::move(lockFolder)) {}

    QSerialPortAdapter port;
    SteadyClock clock;
    QtEventPump pump;
    BoardExchanges exchanges{port, clock, pump};
};

// Simulated boards linked inside a temporary folder of their own.
class BoardBench {
public:
    std::string path(const std::string& name) const { return m_dir.filePath(QString::fromStdString(name)).toStdString(); }

    // A well-behaved board without pacing, changed by `adjust`.
    template <typename Adjust>
    BoardSimulator& add(const std::string& name, Adjust adjust)
    {
        BoardSimSettings settings = BoardSimSettings::defaults(path(name));
        settings.pacing = false;
        settings.writeTime = std::chrono::milliseconds(0);
        adjust(settings);
        m_boards.push_back(std::make_unique<BoardSimulator>(settings));
        m_boards.back()->start();
        return *m_boards.back();
    }
    BoardSimulator& add(const std::string& name)
    {
        return add(name, [](BoardSimSettings&) {});
    }

private:
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<BoardSimulator>> m_boards;
};

} // namespace pager::testing
