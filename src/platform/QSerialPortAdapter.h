#pragma once

#include "link/usb/SerialPort.h"
#include "platform/DeviceLock.h"

#include <QPointer>
#include <QSerialPort>

namespace pager {

// The board's serial port on QSerialPort: 9600 bit/s, 8 data bits, no parity,
// 1 stop bit, nothing else set. A fresh QSerialPort is made for every open.
//
// A port that cannot be opened says why: no permission (with the device's
// group), busy (with the processes holding it), gone, or the system's reason.
// An opened port is locked with DeviceLock, so that a second program of this
// project finds it busy under any of its names.
//
// The first read, write or resource error marks the port as failed and closes
// it (a pulled board: on a pseudo-terminal Qt reports endless read errors and
// never a resource error while isOpen() stays true). An operation the device
// does not support (modem lines on a pseudo-terminal) is not a failure.
class QSerialPortAdapter final : public SerialPort {
public:
    // `lockFolder`: where the devices' lock files lie (every program sharing a device uses the same).
    explicit QSerialPortAdapter(std::string lockFolder = deviceLockFolder()) : m_lock(std::move(lockFolder)) {}
    ~QSerialPortAdapter() override;
    QSerialPortAdapter(const QSerialPortAdapter&) = delete;
    QSerialPortAdapter& operator=(const QSerialPortAdapter&) = delete;

    bool open(const std::string& port) override;
    PortOpenError lastOpenError() const override { return m_openError; }
    bool isOpen() const override;
    bool discard() override;
    bool write(std::span<const Byte> bytes) override;
    int bytesWaiting() override;
    int read(std::span<Byte> into) override;
    int readByte() override;
    bool close() override;
    void waitForBytes(std::chrono::milliseconds maxWait) override;

private:
    static PortOpenError openErrorOf(const QSerialPort& serial, const std::string& port);
    void onError(QSerialPort::SerialPortError error);
    void release();

    QPointer<QSerialPort> m_port;
    DeviceLock m_lock;
    bool m_failed = false;
    PortOpenError m_openError;
};

} // namespace pager
