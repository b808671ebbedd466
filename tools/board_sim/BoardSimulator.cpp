#include "board_sim/BoardSimulator.h"

#include "core/DefaultImage.h"
#include "link/usb/Frames.h"
#include "link/usb/LineTiming.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace pager {

namespace {

using Clock = std::chrono::steady_clock;

// Replies leave in small pieces, as a USB serial adapter hands them over.
constexpr std::size_t kChunkSize = 8;
// Time the program gets to finish its exchange with the last reply before the
// board drops off the bus.
constexpr auto kLastReplyGrace = std::chrono::milliseconds(200);

std::string systemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

std::string linkTarget(const std::string& link)
{
    char buffer[4096];
    const ssize_t size = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
    if (size < 0)
        return {};
    return std::string(buffer, static_cast<std::size_t>(size));
}

} // namespace

BoardSimSettings BoardSimSettings::defaults(std::string linkPath)
{
    BoardSimSettings settings;
    settings.linkPath = std::move(linkPath);
    settings.memory = DefaultImage().bytes();
    return settings;
}

BoardSimulator::BoardSimulator(BoardSimSettings settings)
    : m_settings(std::move(settings)), m_memory(m_settings.memory)
{
    m_replyDelayMs.store(m_settings.replyDelay.count());
    m_silent.store(m_settings.silent);
    m_badSum.store(m_settings.badSum);
}

BoardSimulator::~BoardSimulator()
{
    stop();
    if (m_wakeRead >= 0)
        ::close(m_wakeRead);
    if (m_wakeWrite >= 0)
        ::close(m_wakeWrite);
}

void BoardSimulator::start()
{
    if (m_thread.joinable() || m_master >= 0)
        throw std::runtime_error("the simulated board is already running");
    if (m_settings.linkPath.empty())
        throw std::runtime_error("no link path given");

    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(systemError("cannot create a pipe"));
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];

    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        throw std::runtime_error(systemError("cannot open a pseudo-terminal"));
    char name[256];
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || ::ptsname_r(m_master, name, sizeof name) != 0) {
        const std::string message = systemError("cannot prepare the pseudo-terminal");
        closeTerminal();
        throw std::runtime_error(message);
    }
    m_devicePath = name;

    m_slave = ::open(m_devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        const std::string message = systemError("cannot open " + m_devicePath);
        closeTerminal();
        throw std::runtime_error(message);
    }
    // Raw from the start: no echo, no line editing, no character translation.
    termios raw{};
    if (::tcgetattr(m_slave, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::cfsetispeed(&raw, B9600);
        ::cfsetospeed(&raw, B9600);
        ::tcsetattr(m_slave, TCSANOW, &raw);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);

    // A dangling link left behind by a board that was killed is replaced;
    // anything else at that path is left alone.
    struct stat linkStat {};
    if (::lstat(m_settings.linkPath.c_str(), &linkStat) == 0) {
        struct stat targetStat {};
        if (S_ISLNK(linkStat.st_mode) && ::stat(m_settings.linkPath.c_str(), &targetStat) != 0) {
            ::unlink(m_settings.linkPath.c_str());
        } else {
            closeTerminal();
            throw std::runtime_error(m_settings.linkPath + " already exists");
        }
    }
    if (::symlink(m_devicePath.c_str(), m_settings.linkPath.c_str()) != 0) {
        const std::string message = systemError("cannot create the link " + m_settings.linkPath);
        closeTerminal();
        throw std::runtime_error(message);
    }

    m_unplugged.store(false);
    m_stopRequested.store(false);
    m_thread = std::thread([this] { run(); });
}

void BoardSimulator::stop()
{
    m_stopRequested.store(true);
    wake();
    if (m_thread.joinable())
        m_thread.join();
    closeTerminal();
}

void BoardSimulator::wake()
{
    if (m_wakeWrite >= 0) {
        const Byte signal = 1;
        [[maybe_unused]] const auto ignored = ::write(m_wakeWrite, &signal, 1);
    }
}

void BoardSimulator::closeTerminal()
{
    if (m_master < 0 && m_slave < 0)
        return;
    if (!m_devicePath.empty() && linkTarget(m_settings.linkPath) == m_devicePath)
        ::unlink(m_settings.linkPath.c_str());
    // Off the bus from here on: the hang-up that follows is its visible sign.
    m_unplugged.store(true);
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = -1;
    m_master = -1;
}

EepromImage::Bytes BoardSimulator::memory() const
{
    std::lock_guard lock(m_memoryMutex);
    return m_memory;
}

void BoardSimulator::run()
{
    std::vector<Byte> pending;
    while (!m_stopRequested.load()) {
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        // While a frame is incomplete the board listens for its next byte
        // only so long; the time it spent answering does not count as a pause.
        const bool waitingForRestOfFrame = !pending.empty() && m_settings.frameGapLimit.count() > 0;
        const int timeoutMs = waitingForRestOfFrame ? static_cast<int>(m_settings.frameGapLimit.count()) : -1;
        const int ready = ::poll(fds, 2, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (ready == 0) {
            // Silence in the middle of a frame: the rest is not coming. Forget
            // the piece; the next frame is found by its header.
            pending.clear();
            continue;
        }
        if (fds[1].revents & POLLIN) {
            Byte drain[64];
            while (::read(m_wakeRead, drain, sizeof drain) > 0) {
            }
            continue;
        }
        if (fds[0].revents & POLLIN) {
            Byte buffer[4096];
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got > 0) {
                // The bytes cross the line one after another, after any still on it.
                m_requestLineFreeAt = std::max(Clock::now(), m_requestLineFreeAt) + LineTime(static_cast<std::size_t>(got));
                pending.insert(pending.end(), buffer, buffer + got);
                takeBytes(pending);
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            // Not expected while the board holds its own end open; do not spin.
            pauseUntil(Clock::now() + std::chrono::milliseconds(10));
        }
        if (m_settings.unplugAfter > 0 && m_framesReceived.load() >= m_settings.unplugAfter) {
            letLastReplyBeTaken();
            break;
        }
    }
    closeTerminal();
}

// Before dropping off the bus after its last frame, the board lets the program
// take the last reply: a hang-up throws away whatever the terminal still holds.
void BoardSimulator::letLastReplyBeTaken()
{
    const auto giveUp = Clock::now() + std::chrono::seconds(2);
    int waiting = 0;
    while (::ioctl(m_slave, FIONREAD, &waiting) == 0 && waiting > 0 && Clock::now() < giveUp) {
        if (!pauseUntil(Clock::now() + std::chrono::milliseconds(5)))
            return;
    }
    pauseUntil(Clock::now() + kLastReplyGrace);
}

// Takes every complete frame off the front of `pending`. A byte that cannot
// start a frame with a good sum is dropped, and the search goes on from the next.
void BoardSimulator::takeBytes(std::vector<Byte>& pending)
{
    for (;;) {
        const FrameScan scan = ScanFrame(pending);
        if (scan.status == FrameScan::NeedMore)
            return;
        if (scan.status == FrameScan::Invalid) {
            pending.erase(pending.begin());
            continue;
        }
        const std::vector<Byte> frame(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(scan.size));
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(scan.size));
        // The frame's last byte crossed the line before the bytes still pending.
        handleFrame(frame, m_requestLineFreeAt - LineTime(pending.size()));
        if (m_stopRequested.load())
            return;
        if (m_settings.unplugAfter > 0 && m_framesReceived.load() >= m_settings.unplugAfter)
            return;
    }
}

void BoardSimulator::handleFrame(const std::vector<Byte>& frame, Clock::time_point arrivedAt)
{
    record(frame);
    ++m_framesReceived;
    if (m_silent.load())
        return;
    // With pacing the board sees the request only once all of it has crossed the line.
    if (m_settings.pacing && !pauseUntil(arrivedAt))
        return;
    std::vector<Byte> reply = answer(frame);
    if (reply.empty())
        return;
    if (m_badSum.load())
        reply.back() = static_cast<Byte>(reply.back() ^ 0x01);
    if (!pauseUntil(Clock::now() + std::chrono::milliseconds(m_replyDelayMs.load())))
        return;
    std::vector<Byte> bytes = m_settings.strayBytes;
    bytes.insert(bytes.end(), reply.begin(), reply.end());
    if (send(bytes))
        ++m_repliesSent;
}

void BoardSimulator::record(const std::vector<Byte>& frame)
{
    const Byte unit = frame[10];
    const Byte operation = frame[11];
    const std::size_t length = frame[12];
    const Byte* payload = frame.data() + kFrameHeadSize;
    SimRequest request;
    if (unit == kUnitBoard && operation == kOperationRead) {
        request.kind = SimRequest::BoardQuery;
    } else if (unit == kUnitPagerMemory && operation == kOperationRead && length == 3) {
        request = {SimRequest::Read, payload[0] << 8 | payload[1], payload[2]};
    } else if (unit == kUnitPagerMemory && operation == kOperationWrite && length >= 2) {
        request = {SimRequest::Write, payload[0] << 8 | payload[1], static_cast<int>(length - 2)};
    }
    std::lock_guard lock(m_memoryMutex);
    m_requests.push_back(request);
}

std::vector<SimRequest> BoardSimulator::requests() const
{
    std::lock_guard lock(m_memoryMutex);
    return m_requests;
}

// The board's reply to one good frame; empty for a frame it does not answer.
std::vector<Byte> BoardSimulator::answer(const std::vector<Byte>& frame)
{
    const Byte unit = frame[10];
    const Byte operation = frame[11];
    const std::size_t length = frame[12];
    const Byte* payload = frame.data() + kFrameHeadSize;
    const Frame& header = FrameParts().header;

    if (unit == kUnitBoard && operation == kOperationRead && length == 3) {
        Frame reply = FrameParts().boardReplyHead;
        reply.push_back(0x01);
        reply.push_back(0x00);
        return SealFrame(std::move(reply));
    }
    if (unit == kUnitPagerMemory && operation == kOperationRead && length == 3) {
        const std::size_t address = static_cast<std::size_t>(payload[0] << 8 | payload[1]);
        const std::size_t count = payload[2];
        if (address + count > EepromImage::kSize)
            return {};
        if (m_settings.zeroReadReplies)
            return Frame(count + kFrameOverhead, 0);
        Frame reply = header;
        reply.insert(reply.end(), {kUnitPagerMemory, kOperationRead, static_cast<Byte>(count)});
        {
            std::lock_guard lock(m_memoryMutex);
            reply.insert(reply.end(), m_memory.begin() + static_cast<std::ptrdiff_t>(address),
                         m_memory.begin() + static_cast<std::ptrdiff_t>(address + count));
        }
        return SealFrame(std::move(reply));
    }
    if (unit == kUnitPagerMemory && operation == kOperationWrite && length >= 2) {
        const std::size_t address = static_cast<std::size_t>(payload[0] << 8 | payload[1]);
        const std::size_t count = length - 2;
        if (address + count > EepromImage::kSize)
            return {};
        {
            std::lock_guard lock(m_memoryMutex);
            std::copy(payload + 2, payload + 2 + count, m_memory.begin() + static_cast<std::ptrdiff_t>(address));
        }
        if (!pauseUntil(Clock::now() + m_settings.writeTime))
            return {};
        return WriteAck();
    }
    return {};
}

bool BoardSimulator::send(const std::vector<Byte>& bytes)
{
    if (!m_settings.pacing)
        return writeAll(bytes.data(), bytes.size());

    const auto start = Clock::now();
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const std::size_t chunk = std::min(kChunkSize, bytes.size() - sent);
        if (!pauseUntil(start + LineTime(sent + chunk)))
            return false;
        if (!writeAll(bytes.data() + sent, chunk))
            return false;
        sent += chunk;
    }
    return true;
}

bool BoardSimulator::writeAll(const Byte* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(m_master, data, size);
        if (written > 0) {
            data += written;
            size -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // The terminal's buffer is full: wait until it takes more, or until told to stop.
        pollfd fds[2] = {{m_master, POLLOUT, 0}, {m_wakeRead, POLLIN, 0}};
        if (::poll(fds, 2, 100) < 0 && errno != EINTR)
            return false;
        if (m_stopRequested.load())
            return false;
    }
    return true;
}

bool BoardSimulator::pauseUntil(Clock::time_point deadline)
{
    for (;;) {
        if (m_stopRequested.load())
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return true;
        // To the microsecond, so that line times do not pile up rounding.
        const long long nanoseconds = std::min<long long>(left.count(), 1'000'000'000LL);
        const timespec timeout{static_cast<time_t>(nanoseconds / 1'000'000'000LL),
                               static_cast<long>(nanoseconds % 1'000'000'000LL)};
        pollfd wake{m_wakeRead, POLLIN, 0};
        ::ppoll(&wake, 1, &timeout, nullptr);
    }
}

} // namespace pager
