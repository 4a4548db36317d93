/*
 * Opens, sets up, reads and writes a serial port through termios without ever waiting for data.
 * The descriptor from OpenSerialDevice goes into the other calls, and its holder ends with
 * CloseSerialDevice. Opening puts the port in raw mode; speed, parity and flow control come with
 * ConfigureSerialDevice. A transfer that cannot go on yet gives 0, not a failure.
 */
#include "platform/host/serial_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kz::host {
namespace {

// Has to run straight after the call that failed, before another can change errno.
ResultCode CodeFromErrno() {
    switch (errno) {
        case ENOENT:
        case ENXIO:
        case ENODEV: return kFileNotFound;
        case EACCES:
        case EPERM: return kPermissionDenied;
        case ENOTTY:
        case EINVAL: return kBadParameter;
        case EBUSY: return kFileBusy;
        default: return kIoError;
    }
}

// The highest listed rate that is not above the one asked for: 14400 gives 9600, and 230400 gives
// 115200. Below 300 none fits, and 9600 stays. The table must remain in rising order.
speed_t SpeedOf(int32_t baud) {
    constexpr struct {
        int32_t baud;
        speed_t speed;
    } kSpeeds[] = {{300, B300},     {600, B600},      {1200, B1200},   {2400, B2400},
                   {4800, B4800},   {9600, B9600},    {19200, B19200}, {38400, B38400},
                   {57600, B57600}, {115200, B115200}};
    speed_t chosen = B9600;
    for (const auto& [rate, speed] : kSpeeds) {
        if (rate <= baud) chosen = speed;
    }
    return chosen;
}

}  // namespace

ResultOr<int> OpenSerialDevice(const std::string& path) {
    // O_NOCTTY keeps the port from becoming the program's controlling terminal, O_NONBLOCK keeps
    // the open from waiting for a carrier, and O_CLOEXEC keeps the port out of programs started
    // later.
    const int device = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (device < 0) return Failure{CodeFromErrno()};
    termios terminal{};
    if (::tcgetattr(device, &terminal) != 0) {
        // Kept first, because close may change errno.
        const ResultCode code = CodeFromErrno();
        ::close(device);
        return Failure{code};
    }
    ::cfmakeraw(&terminal);
    // With both at zero, a read takes what has arrived and returns at once.
    terminal.c_cc[VMIN] = 0;
    terminal.c_cc[VTIME] = 0;
    if (::tcsetattr(device, TCSANOW, &terminal) != 0) {
        const ResultCode code = CodeFromErrno();
        ::close(device);
        return Failure{code};
    }
    return device;
}

void CloseSerialDevice(int device) {
    if (device >= 0) ::close(device);
}

ResultCode ConfigureSerialDevice(int device, const SerialSettings& settings) {
    termios terminal{};
    if (::tcgetattr(device, &terminal) != 0) return CodeFromErrno();
    ::cfmakeraw(&terminal);
    terminal.c_cc[VMIN] = 0;
    terminal.c_cc[VTIME] = 0;
    ::cfsetispeed(&terminal, SpeedOf(settings.baud));
    ::cfsetospeed(&terminal, SpeedOf(settings.baud));
    // The lines below only add flags, so those of an earlier setup are cleared first.
    terminal.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // 7 data bits pick the third entry, CS7; 9 is taken as 8. CREAD turns the receiver on, and
    // CLOCAL ignores the modem's carrier line.
    terminal.c_cflag |= kSizes[std::clamp(settings.dataBits, 5, 8) - 5] | CREAD | CLOCAL;
    if (settings.parity != SerialParity::None) terminal.c_cflag |= PARENB;
    // Even parity is PARENB without PARODD.
    if (settings.parity == SerialParity::Odd) terminal.c_cflag |= PARODD;
    if (settings.stopBits == 2) terminal.c_cflag |= CSTOPB;
    if (settings.hardwareFlowControl) terminal.c_cflag |= CRTSCTS;
    if (settings.softwareFlowControl) terminal.c_iflag |= IXON | IXOFF;
    return ::tcsetattr(device, TCSANOW, &terminal) == 0 ? kNoError : CodeFromErrno();
}

ResultOr<int32_t> CountSerialBytesWaiting(int device) {
    int waiting = 0;
    if (::ioctl(device, FIONREAD, &waiting) != 0) return Failure{CodeFromErrno()};
    return static_cast<int32_t>(waiting);
}

ResultOr<int32_t> ReadSerialDevice(int device, MutableByteSpan buffer) {
    if (buffer.empty()) return 0;
    const ssize_t count = ::read(device, buffer.data(), buffer.size());
    if (count >= 0) return static_cast<int32_t>(count);
    // Nothing there yet, or a signal came first: the caller can simply ask again.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return Failure{CodeFromErrno()};
}

ResultOr<int32_t> WriteSerialDevice(int device, ByteSpan bytes) {
    if (bytes.empty()) return 0;
    const ssize_t count = ::write(device, bytes.data(), bytes.size());
    // May be fewer than were given: when 4 of 10 bytes fit, the result is 4, and the caller still
    // has 6 to send.
    if (count >= 0) return static_cast<int32_t>(count);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return Failure{CodeFromErrno()};
}

}  // namespace kz::host
