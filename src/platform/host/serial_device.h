// Terminal devices used as serial ports: a real port or a pseudo-terminal. Nothing here waits:
// reads take what has arrived and writes what the device accepts at once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/byte_io.h"
#include "platform/result_or.h"

namespace kz::host {

enum class SerialParity : uint8_t { None, Odd, Even };

struct SerialSettings {
    int32_t baud = 9600;
    int dataBits = 8;  // 5 to 8
    SerialParity parity = SerialParity::None;
    int stopBits = 1;  // 1 or 2
    bool softwareFlowControl = false;
    bool hardwareFlowControl = false;
};

// A device opened in raw mode; the number is the host's descriptor. kFileNotFound when there is no
// such device, kPermissionDenied when it may not be opened, kBadParameter when it is no terminal.
ResultOr<int> OpenSerialDevice(const std::string& path);
void CloseSerialDevice(int device);
[[nodiscard]] ResultCode ConfigureSerialDevice(int device, const SerialSettings& settings);

ResultOr<int32_t> CountSerialBytesWaiting(int device);
// The bytes that have arrived, at most the buffer's size; 0 when none.
ResultOr<int32_t> ReadSerialDevice(int device, MutableByteSpan buffer);
// The number of bytes the device took, which may be fewer than given, or 0.
ResultOr<int32_t> WriteSerialDevice(int device, ByteSpan bytes);

}  // namespace kz::host
