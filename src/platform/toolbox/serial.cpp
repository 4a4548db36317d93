/*
 * Maps pairs of serial driver references onto host devices. A reference yields its pair number,
 * which selects an entry holding the device's descriptor and settings, shared by the output and
 * input drivers. Opening either driver opens the device if needed, and the last one closed closes
 * it. The other calls need an open descriptor and return kSerialPortNotOpen without one.
 */
#include "platform/toolbox/serial.h"

#include <array>

#include "platform/host/serial_device.h"
#include "platform/win32/profile.h"

namespace kz {
namespace {

constexpr int kPairCount = 200;
constexpr int32_t kSpeedBase = 115200;

struct SerialPair {
    std::string device;  // Named by SetSerialDevice.
    int descriptor = -1;
    bool outputOpen = false;
    bool inputOpen = false;
    host::SerialSettings settings;
};

// One entry more than there are pairs, so that pair numbers index directly; entry 0 stays unused
// because 0 means no driver.
std::array<SerialPair, kPairCount + 1>& Pairs() {
    static std::array<SerialPair, kPairCount + 1> pairs;
    return pairs;
}

SerialPair* PairOf(int16_t reference) {
    const int pair = SerialPairOf(reference);
    return pair == 0 ? nullptr : &Pairs()[static_cast<size_t>(pair)];
}

std::string DevicePath(int pair) {
    const SerialPair& entry = Pairs()[static_cast<size_t>(pair)];
    if (!entry.device.empty()) return entry.device;
    // Host ports count from 0 and pairs from 1: pair 1 looks up "COM1" and falls back to
    // /dev/ttyS0.
    const std::string fallback = "/dev/ttyS" + std::to_string(pair - 1);
    return win32::GetPrivateProfileString("Serial", "COM" + std::to_string(pair), fallback,
                                          "KZ.INI");
}

bool IsOutput(int16_t reference) {
    // Output references are odd and input references even, as with -7 and -6.
    return (-reference) % 2 == 1;
}

}  // namespace

int SerialPairOf(int16_t reference) {
    if (reference > SerialInputDriver(1)) return 0;
    // Integer division brings both drivers to one number: -6 gives 2 / 2 and -7 gives 3 / 2, both
    // 1. The last pair, 200, ends at -405, and -406 already gives 0.
    const int pair = (-reference - 4) / 2;
    return pair <= kPairCount ? pair : 0;
}

void SetSerialDevice(int pair, std::string hostPath) {
    if (pair >= 1 && pair <= kPairCount)
        Pairs()[static_cast<size_t>(pair)].device = std::move(hostPath);
}

ResultCode TbOpenSerialDriver(int16_t reference) {
    SerialPair* pair = PairOf(reference);
    if (pair == nullptr) return kBadParameter;
    // The second driver of a pair joins the open device and leaves its settings alone. They return
    // to defaults only when the device is opened anew.
    if (pair->descriptor < 0) {
        const auto [code, descriptor] = host::OpenSerialDevice(DevicePath(SerialPairOf(reference)));
        if (code != kNoError) return code;
        pair->descriptor = descriptor;
        pair->settings = {};
    }
    (IsOutput(reference) ? pair->outputOpen : pair->inputOpen) = true;
    return kNoError;
}

ResultCode TbCloseSerialDriver(int16_t reference) {
    SerialPair* pair = PairOf(reference);
    if (pair == nullptr || pair->descriptor < 0) return kSerialPortNotOpen;
    (IsOutput(reference) ? pair->outputOpen : pair->inputOpen) = false;
    // The device stays open while the other driver still uses it.
    if (!pair->outputOpen && !pair->inputOpen) {
        host::CloseSerialDevice(pair->descriptor);
        pair->descriptor = -1;
    }
    return kNoError;
}

ResultCode TbSerReset(int16_t reference, int16_t configuration) {
    SerialPair* pair = PairOf(reference);
    if (pair == nullptr || pair->descriptor < 0) return kSerialPortNotOpen;
    // Unsigned, so that shifting a negative configuration brings in no sign bits: -16384 shifted
    // right by 14 gives 3, two stop bits.
    const auto word = static_cast<uint16_t>(configuration);
    // Adding 2 keeps the divisor above zero. The word 19466 is 16384 + 3072 + 10: speed 115200 /
    // 12 = 9600, eight data bits, no parity and one stop bit.
    pair->settings.baud = kSpeedBase / (static_cast<int32_t>(word & 0x3FF) + 2);
    // Indexed by the two-bit code, in which 1 means seven bits and 2 means six.
    constexpr int kDataBits[] = {5, 7, 6, 8};
    pair->settings.dataBits = kDataBits[(word >> 10) & 3];
    const int parity = (word >> 12) & 3;
    pair->settings.parity = parity == 1   ? host::SerialParity::Odd
                            : parity == 3 ? host::SerialParity::Even
                                          : host::SerialParity::None;
    pair->settings.stopBits = (word >> 14) == 3 ? 2 : 1;
    return host::ConfigureSerialDevice(pair->descriptor, pair->settings);
}

ResultCode TbSerHShake(int16_t reference, const SerialHandshake& handshake) {
    SerialPair* pair = PairOf(reference);
    if (pair == nullptr || pair->descriptor < 0) return kSerialPortNotOpen;
    // A request for either direction turns flow control on for the whole device. Speed and framing
    // are kept from the shared settings, so this and TbSerReset can come in either order.
    pair->settings.softwareFlowControl =
        handshake.outputXonXoff != 0 || handshake.inputXonXoff != 0;
    pair->settings.hardwareFlowControl =
        handshake.clearToSend != 0 || handshake.dataTerminalReady != 0;
    return host::ConfigureSerialDevice(pair->descriptor, pair->settings);
}

ResultOr<int32_t> TbSerGetBuf(int16_t inputReference) {
    SerialPair* pair = PairOf(inputReference);
    if (pair == nullptr || pair->descriptor < 0) return Failure{kSerialPortNotOpen};
    return host::CountSerialBytesWaiting(pair->descriptor);
}

ResultCode TbSerRead(int16_t inputReference, int32_t& count, void* buffer) {
    SerialPair* pair = PairOf(inputReference);
    const int32_t wanted = count;
    // `count` is both the limit and the result, so the limit is saved first and every early return
    // leaves 0.
    count = 0;
    if (pair == nullptr || pair->descriptor < 0) return kSerialPortNotOpen;
    const auto [code, read] = host::ReadSerialDevice(
        pair->descriptor,
        MutableByteSpan(static_cast<uint8_t*>(buffer), static_cast<size_t>(wanted)));
    count = read;
    return code;
}

ResultCode TbSerWrite(int16_t outputReference, ByteSpan bytes, int32_t& written) {
    SerialPair* pair = PairOf(outputReference);
    written = 0;
    if (pair == nullptr || pair->descriptor < 0) return kSerialPortNotOpen;
    const auto [code, count] = host::WriteSerialDevice(pair->descriptor, bytes);
    written = count;
    return code;
}

}  // namespace kz
