#include "platform/QSerialPortAdapter.h"

#include "platform/DeviceAccess.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <thread>

namespace pager {

QSerialPortAdapter::~QSerialPortAdapter()
{
    if (m_port) {
        QObject::disconnect(m_port, nullptr, nullptr, nullptr);
        m_lock.release();
        m_port->close();
        delete m_port;
    }
}

bool QSerialPortAdapter::open(const std::string& port)
{
    release();

    auto* serial = new QSerialPort();
    serial->setPortName(QString::fromStdString(port));
    serial->setBaudRate(QSerialPort::Baud9600);
    serial->setDataBits(QSerialPort::Data8);
    serial->setParity(QSerialPort::NoParity);
    serial->setStopBits(QSerialPort::OneStop);
    m_openError = {};
    if (port.empty()) {
        delete serial;
        m_openError = {PortOpenError::Kind::NotFound, {}, GroupMembership::Unknown, "no port named", false, {}};
        return false;
    }
    if (!serial->open(QIODevice::ReadWrite)) {
        m_openError = openErrorOf(*serial, port);
        delete serial;
        return false;
    }

    // Another program of this project may have the same device open under
    // another name (a udev link, the kernel's name): the device lock refuses
    // a second user, root included.
    switch (m_lock.lock(static_cast<int>(serial->handle()), port)) {
    case DeviceLock::Result::Locked:
        break;
    case DeviceLock::Result::Held:
        serial->close();
        delete serial;
        m_openError = heldOpen(port, m_lock.reason());
        return false;
    case DeviceLock::Result::Failed:
        serial->close();
        delete serial;
        m_openError = {PortOpenError::Kind::Other, {}, GroupMembership::Unknown,
                       "the port could not be locked: " + m_lock.reason(), false, {}};
        return false;
    }

    m_port = serial;
    m_failed = false;
    QObject::connect(serial, &QSerialPort::errorOccurred, serial,
                     [this](QSerialPort::SerialPortError error) { onError(error); });
    return true;
}

PortOpenError QSerialPortAdapter::openErrorOf(const QSerialPort& serial, const std::string& port)
{
    std::string reason = serial.errorString().toStdString();
    switch (serial.error()) {
    case QSerialPort::DeviceNotFoundError:
        return {PortOpenError::Kind::NotFound, {}, GroupMembership::Unknown, std::move(reason), false, {}};
    case QSerialPort::PermissionError:
        // Qt gives a missing permission, a port another program holds and a
        // port locked by another program as one error.
        return refusedOpen(port, std::move(reason));
    default:
        return {PortOpenError::Kind::Other, {}, GroupMembership::Unknown, std::move(reason), false, {}};
    }
}

void QSerialPortAdapter::onError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::UnsupportedOperationError:
    case QSerialPort::TimeoutError:
        return;
    default:
        break;
    }
    if (m_failed || !m_port)
        return;
    m_failed = true;
    // Closing the port inside its own notification is not safe; close it as
    // soon as control is back in the event loop. Until then every operation
    // reports failure, and the wait in progress (if any) wakes up.
    // The device lock goes first, while its descriptor is still this port's.
    QPointer<QSerialPort> port = m_port;
    QMetaObject::invokeMethod(
        port, [this, port] {
            if (port && port->isOpen()) {
                if (port == m_port)
                    m_lock.release();
                port->close();
            }
        },
        Qt::QueuedConnection);
}

bool QSerialPortAdapter::isOpen() const { return m_port && m_port->isOpen() && !m_failed; }

bool QSerialPortAdapter::discard()
{
    if (!isOpen())
        return false;
    return m_port->clear(QSerialPort::AllDirections);
}

bool QSerialPortAdapter::write(std::span<const Byte> bytes)
{
    if (!isOpen())
        return false;
    const qint64 written =
        m_port->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    if (written < 0 || !isOpen())
        return false;
    m_port->flush();
    return isOpen();
}

int QSerialPortAdapter::bytesWaiting()
{
    if (!isOpen())
        return -1;
    return static_cast<int>(std::min<qint64>(m_port->bytesAvailable(), INT_MAX));
}

int QSerialPortAdapter::read(std::span<Byte> into)
{
    if (!isOpen())
        return -1;
    const qint64 got = m_port->read(reinterpret_cast<char*>(into.data()), static_cast<qint64>(into.size()));
    if (got < 0)
        return -1;
    return static_cast<int>(got);
}

int QSerialPortAdapter::readByte()
{
    if (!isOpen())
        return -1;
    char c = 0;
    if (!m_port->getChar(&c))
        return -1;
    return static_cast<unsigned char>(c);
}

bool QSerialPortAdapter::close()
{
    const bool healthy = isOpen();
    release();
    return healthy;
}

void QSerialPortAdapter::release()
{
    if (!m_port) {
        m_failed = false;
        return;
    }
    QSerialPort* port = m_port;
    m_port = nullptr;
    m_failed = false;
    m_lock.release();
    // Closing first wakes a wait of an outer caller that may still be running
    // on this port (aboutToClose); the object itself goes once control is back
    // in the event loop.
    if (port->isOpen())
        port->close();
    QObject::disconnect(port, nullptr, nullptr, nullptr);
    port->deleteLater();
}

void QSerialPortAdapter::waitForBytes(std::chrono::milliseconds maxWait)
{
    if (maxWait.count() <= 0)
        return;
    const QDeadlineTimer deadline(static_cast<qint64>(maxWait.count()), Qt::PreciseTimer);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (isOpen()) {
        QSerialPort* port = m_port;
        QObject::connect(port, &QSerialPort::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(port, &QSerialPort::errorOccurred, &loop, &QEventLoop::quit);
        QObject::connect(port, &QSerialPort::aboutToClose, &loop, &QEventLoop::quit);
        QObject::connect(port, &QObject::destroyed, &loop, &QEventLoop::quit);
    }
    timer.start(static_cast<int>(std::min<qint64>(maxWait.count(), INT_MAX)));
    if (loop.exec() < 0) {
        // No event loop can run (the application is shutting down): sleep
        // instead of letting the caller spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime())));
    }
}

} // namespace pager
