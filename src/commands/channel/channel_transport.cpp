/*
 * Moves bytes between the current process's channel and memory, sending each transfer to either a
 * document or a serial driver according to one flag in the command state. Failures end in a shared
 * stopped flag, usually along with a runtime error, and callers test that flag rather than a
 * result code. Serial transfers loop, giving time to other processes and watching for an interrupt
 * or time-out, while document transfers are single file calls. Serial bytes read beyond a request
 * wait in the command state for the next read. The coded variants send each byte as two over a
 * serial port and unchanged to a document.
 */
#include "commands/channel/channel_transport.h"

#include <algorithm>

#include "commands/command_process_state.h"
#include "commands/process_hooks.h"
#include "foundation/last_error.h"
#include "language/errors.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/serial.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"

namespace kz {
namespace {

constexpr ResultCode kTimedOut = -9990;
constexpr ResultCode kInterruptedByUser = -9994;
// Pause between looks at an idle port, a sixth of a second at 60 ticks to the second.
constexpr int32_t kIdleTicks = 10;
constexpr uint8_t kNibbleBase = 64;

// Raises the error and sets the flag together; the flag is what keeps the calling command from
// reporting success.
void Stop(RuntimeErrorItem item, ResultCode code) {
    RaiseRuntimeError(item, code);
    ChannelStopped = true;
}

bool InterruptKeysHeld() {
    const KeyMap keys = toolbox::GetKeys();
    return keys.IsDown(kCommandKeyCode) && keys.IsDown(kShiftKeyCode) &&
           keys.IsDown(kOptionKeyCode);
}

// False, with the transfer stopped, when the user interrupts or the time-out has passed.
bool MayGoOn(uint32_t start) {
    // Tested before the time-out, so the user can break off a transfer even when no time limit is
    // set.
    if (InterruptKeysHeld()) {
        Stop(kSerialErrorItem, kInterruptedByUser);
        return false;
    }
    const int32_t timeout = CommandState().channelTimeout;
    if (timeout > 0 && TicksSince(start) > timeout) {
        Stop(kSerialErrorItem, kTimedOut);
        return false;
    }
    return true;
}

void WriteSerial(ByteSpan bytes) {
    // Taken once and never renewed, so the time-out covers the whole write, unlike in ReadSerial.
    const uint32_t start = toolbox::TickCount();
    while (!bytes.empty() && ErrorVariable == 0) {
        int32_t written = 0;
        if (const ResultCode code =
                toolbox::WriteSerialPort(CurrentProcess->serialOutput, bytes, written)) {
            return Stop(kSerialErrorItem, code);
        }
        // The driver may accept part of the data: of 1000 bytes with 400 written, the next round
        // sends the remaining 600.
        bytes = bytes.subspan(static_cast<size_t>(written));
        // Completion is tested first, so a write that has just finished is not reported as timed
        // out.
        if (bytes.empty() || !MayGoOn(start)) return;
        YieldToScheduler();
    }
}

void WriteDocument(ByteSpan bytes) {
    const FileRef file = CurrentProcess->serialOutput;
    auto count = static_cast<int32_t>(bytes.size());
    ResultCode code = toolbox::WriteFile(file, count, bytes.data());
    if (code == kIoError) {
        // An I/O error gets one more try. The call returns its result in the count, so the full
        // size must be set again first.
        count = static_cast<int32_t>(bytes.size());
        code = toolbox::WriteFile(file, count, bytes.data());
    }
    LastError = code;
    if (code != kNoError) Stop(kChannelWriteErrorItem, code);
}

// Fills the buffer from the waiting store, and refills the store from the driver when it is empty.
// Returns fewer bytes than asked for if the transfer stops.
int32_t ReadSerial(MutableByteSpan buffer) {
    std::vector<uint8_t>& waiting = CommandState().receiveBuffer;
    uint32_t start = toolbox::TickCount();
    size_t delivered = 0;
    while (delivered < buffer.size() && ErrorVariable == 0) {
        if (!MayGoOn(start)) break;
        if (!waiting.empty()) {
            // With 10 bytes waiting and 4 wanted, 4 are delivered and 6 stay for the next read or
            // for ReceiveBuffer.
            const size_t taken = std::min(waiting.size(), buffer.size() - delivered);
            std::copy_n(waiting.begin(), taken, buffer.begin() + static_cast<ptrdiff_t>(delivered));
            waiting.erase(waiting.begin(), waiting.begin() + static_cast<ptrdiff_t>(taken));
            delivered += taken;
            continue;
        }
        const int16_t input = CurrentProcess->serialInput;
        const auto [counted, available] = toolbox::CountSerialBytesWaiting(input);
        if (counted != kNoError) {
            Stop(kSerialErrorItem, counted);
            break;
        }
        if (available > 0) {
            // The store is empty at this point, so resizing it and reading from its start
            // overwrites nothing.
            waiting.resize(static_cast<size_t>(available));
            int32_t count = available;
            const ResultCode code = toolbox::ReadSerialPort(input, count, waiting.data());
            // Trimmed before the error test, so bytes that came in ahead of a failure are kept
            // without unread filler.
            waiting.resize(static_cast<size_t>(std::max(count, 0)));
            if (code != kNoError) {
                Stop(kSerialErrorItem, code);
                break;
            }
            // Each arrival restarts the clock, so the time-out measures silence on the line and
            // not the length of the transfer.
            start = toolbox::TickCount();
            continue;
        }
        DelayCurrentProcess(kIdleTicks);
    }
    return static_cast<int32_t>(delivered);
}

int32_t ReadDocument(MutableByteSpan buffer) {
    auto count = static_cast<int32_t>(buffer.size());
    const ResultCode code = toolbox::ReadFile(CurrentProcess->serialInput, count, buffer.data());
    ChannelBytesRead = count;
    LastError = code;
    if (code == kEndOfFile) {
        // Reaching the end with some bytes read is still a good read; the stop is set only when
        // nothing came.
        if (count == 0 && !buffer.empty()) ChannelStopped = true;
    } else if (code != kNoError) {
        if (!ChannelQuietAtEnd) RaiseRuntimeError(kChannelReadErrorItem, code);
        ChannelStopped = true;
    }
    return count;
}

}  // namespace

ResultOr<int32_t> CountSerialInput(int16_t inputReference) {
    return toolbox::CountSerialBytesWaiting(inputReference);
}

bool HasChannel() {
    return CurrentProcess->serialOutput != 0 || CurrentProcess->serialInput != 0;
}

bool ChannelIsDocument() {
    return CommandState().channelIsDocument;
}

// Closes whichever kind of channel is open and resets the shared state, so calling it again or
// with no channel closes nothing.
void CloseChannel() {
    CommandProcessState& state = CommandState();
    ProcessRecord& process = *CurrentProcess;
    if (state.channelIsDocument) {
        // Input and output hold the same file reference here, so it is closed once.
        LastError = CloseNotedDocument(process.serialOutput);
        DiscardResult(toolbox::FlushVolume(kDefaultVolume),
                      "the channel is already closed; flushing the volume is a courtesy");
        state.channelIsDocument = false;
    } else {
        // Closes by the references OpenPort noted, and zero means that driver was never opened.
        if (state.openedOutputDriver != 0)
            DiscardResult(toolbox::CloseSerialDriver(state.openedOutputDriver),
                          "the channel is closing; the port has nothing left to send");
        if (state.openedInputDriver != 0)
            DiscardResult(toolbox::CloseSerialDriver(state.openedInputDriver),
                          "the channel is closing; the port has nothing left to send");
    }
    state.openedOutputDriver = 0;
    state.openedInputDriver = 0;
    // Bytes left from the old port must not turn up in the next channel's first read.
    state.receiveBuffer.clear();
    process.serialOutput = 0;
    process.serialInput = 0;
}

void ChannelWrite(ByteSpan bytes) {
    // Comes before the channel check, so writing nothing raises no error even without a channel.
    if (bytes.empty()) return;
    if (!HasChannel()) return Stop(kSerialErrorItem, kSerialPortNotOpen);
    if (ChannelIsDocument()) return WriteDocument(bytes);
    WriteSerial(bytes);
}

int32_t ChannelRead(MutableByteSpan buffer) {
    if (!HasChannel()) {
        Stop(kSerialErrorItem, kSerialPortNotOpen);
        return 0;
    }
    return ChannelIsDocument() ? ReadDocument(buffer) : ReadSerial(buffer);
}

// Turns each byte into two in the range 64 to 79, high half first, so no control characters go
// over the line. 167 is 10 times 16 plus 7 and becomes 74 and 71.
std::vector<uint8_t> EncodeNibbles(ByteSpan bytes) {
    std::vector<uint8_t> encoded;
    encoded.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) {
        encoded.push_back(static_cast<uint8_t>(kNibbleBase + byte / 16));
        encoded.push_back(static_cast<uint8_t>(kNibbleBase + byte % 16));
    }
    return encoded;
}

std::vector<uint8_t> DecodeNibbles(ByteSpan encoded) {
    std::vector<uint8_t> bytes;
    bytes.reserve(encoded.size() / 2);
    // Takes whole pairs, so an odd last byte is ignored. 74 and 71 give 10 times 16 plus 7, which
    // is 167 again.
    for (size_t i = 0; i + 1 < encoded.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>((encoded[i] - kNibbleBase) * 16 +
                                             ((encoded[i + 1] - kNibbleBase) & 15)));
    }
    return bytes;
}

void ChannelWriteCoded(ByteSpan bytes) {
    if (ChannelIsDocument()) return ChannelWrite(bytes);
    ChannelWrite(EncodeNibbles(bytes));
}

bool ChannelReadCoded(MutableByteSpan buffer) {
    if (ChannelIsDocument()) {
        const int32_t count = ChannelRead(buffer);
        // A coded read is all or nothing for the caller, so a short document read also counts as
        // stopped.
        if (count < static_cast<int32_t>(buffer.size())) ChannelStopped = true;
        return !ChannelStopped;
    }
    std::vector<uint8_t> encoded(buffer.size() * 2);
    // On a short serial read the caller's buffer is left untouched. Otherwise the decoded bytes
    // fill it exactly, as two were read for each one wanted.
    if (ChannelRead(encoded) < static_cast<int32_t>(encoded.size())) {
        ChannelStopped = true;
        return false;
    }
    const std::vector<uint8_t> decoded = DecodeNibbles(encoded);
    std::copy(decoded.begin(), decoded.end(), buffer.begin());
    return !ChannelStopped;
}

}  // namespace kz
