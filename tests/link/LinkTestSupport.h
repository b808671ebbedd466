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

// Records what a transfer showed in the progress window, in order, as
// "text ...", "max N", "position N" and "colour purple|highlight".
class RecordingProgress : public ProgressView {
public:
    void setStatusText(const std::string& text) override { shown.push_back("text " + text); }
    void setMaximum(int maximum) override { shown.push_back("max " + std::to_string(maximum)); }
    void setPosition(int position) override { shown.push_back("position " + std::to_string(position)); }
    void setFillColour(ProgressColour colour) override
    {
        shown.push_back(colour == ProgressColour::Purple ? "colour purple" : "colour highlight");
    }
    std::vector<std::string> shown;
};

class FakePortList : public PortList {
public:
    std::vector<std::string> ports() override { return entries; }
    std::vector<std::string> entries;
};

// The real serial port, clock and event pump with the exchanges on them.
struct RealExchanges {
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

// Requests as the simulated board records them.
inline SimRequest readOf(int address, int count) { return {SimRequest::Read, address, count}; }
inline SimRequest writeOf(int address, int count) { return {SimRequest::Write, address, count}; }

} // namespace pager::testing

namespace pager {
inline void PrintTo(const SimRequest& r, std::ostream* os)
{
    const char* kinds[] = {"query", "read", "write", "other"};
    *os << kinds[r.kind] << '(' << r.address << ", " << r.count << ')';
}
} // namespace pager
