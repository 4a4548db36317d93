// The serial drivers. They come in pairs, one for output and one for input, named by negative
// references: pair n (n from 1) has the output driver -(2n + 5) and the input driver -(2n + 4), so
// that pair 1 is -7 and -6 and pair 2 is -9 and -8. Both drivers of a pair use one host device:
// the one that SetSerialDevice names, else the one that the settings file names in section
// "Serial" under "COMn", else the host's n-th serial port.
//
// Nothing here waits: callers poll and yield.
#pragma once

#include <cstdint>
#include <string>

#include "platform/byte_io.h"
#include "platform/result_or.h"

namespace kz {

constexpr ResultCode kSerialPortNotOpen = -28;

// 0 for a reference that is no serial driver.
int SerialPairOf(int16_t reference);
constexpr int16_t SerialOutputDriver(int pair) {
    return static_cast<int16_t>(-(2 * pair + 5));
}
constexpr int16_t SerialInputDriver(int pair) {
    return static_cast<int16_t>(-(2 * pair + 4));
}

// Where the pair's drivers read and write from their next opening; empty restores the default.
void SetSerialDevice(int pair, std::string hostPath);

// Opening a driver opens its pair's device unless the other driver has; closing both closes it.
[[nodiscard]] ResultCode TbOpenSerialDriver(int16_t reference);
[[nodiscard]] ResultCode TbCloseSerialDriver(int16_t reference);

// The configuration word: bits 0-9 the speed code (115200 / speed - 2), 10-11 the data bits
// (0 five, 2048 six, 1024 seven, 3072 eight), 12-13 the parity (4096 odd, 12288 even), 14-15 the
// stop bits (16384 one, -16384 two).
[[nodiscard]] ResultCode TbSerReset(int16_t reference, int16_t configuration);

struct SerialHandshake {
    uint8_t outputXonXoff = 0;
    uint8_t clearToSend = 0;
    uint8_t xonCharacter = 17;
    uint8_t xoffCharacter = 19;
    uint8_t errorMask = 0;
    uint8_t eventMask = 0;
    uint8_t inputXonXoff = 0;
    uint8_t dataTerminalReady = 0;
};
[[nodiscard]] ResultCode TbSerHShake(int16_t reference, const SerialHandshake& handshake);

// The bytes waiting at an input driver.
ResultOr<int32_t> TbSerGetBuf(int16_t inputReference);
// Up to `count` of the waiting bytes; `count` becomes the number read, perhaps 0.
[[nodiscard]] ResultCode TbSerRead(int16_t inputReference, int32_t& count, void* buffer);
// As many of the bytes as the port takes now; `written` becomes their number, perhaps 0.
[[nodiscard]] ResultCode TbSerWrite(int16_t outputReference, ByteSpan bytes, int32_t& written);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

[[nodiscard]] inline ResultCode OpenSerialDriver(int16_t reference) {
    return TbOpenSerialDriver(reference);
}
[[nodiscard]] inline ResultCode CloseSerialDriver(int16_t reference) {
    return TbCloseSerialDriver(reference);
}
[[nodiscard]] inline ResultCode ResetSerialPort(int16_t reference, int16_t configuration) {
    return TbSerReset(reference, configuration);
}
[[nodiscard]] inline ResultCode SetSerialHandshake(int16_t reference,
                                                   const SerialHandshake& handshake) {
    return TbSerHShake(reference, handshake);
}
inline ResultOr<int32_t> CountSerialBytesWaiting(int16_t inputReference) {
    return TbSerGetBuf(inputReference);
}
[[nodiscard]] inline ResultCode ReadSerialPort(int16_t inputReference, int32_t& count,
                                               void* buffer) {
    return TbSerRead(inputReference, count, buffer);
}
[[nodiscard]] inline ResultCode WriteSerialPort(int16_t outputReference, ByteSpan bytes,
                                                int32_t& written) {
    return TbSerWrite(outputReference, bytes, written);
}

}  // namespace toolbox

}  // namespace kz
