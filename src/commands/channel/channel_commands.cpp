// Choosing the channel, sending and receiving packets of text through the byte filters, and the
// filters themselves.
#include <algorithm>
#include <iterator>

#include "commands/channel/channel_transport.h"
#include "commands/command_handlers.h"
#include "commands/command_process_state.h"
#include "commands/documents/document_access.h"
#include "commands/documents/document_choosers.h"
#include "db/files/structure_file.h"
#include "foundation/last_error.h"
#include "language/errors.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/serial.h"
#include "platform/toolbox/standard_types.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr RuntimeErrorItem kCreateChannelErrorItem = 26;
constexpr RuntimeErrorItem kOpenChannelErrorItem = 27;
constexpr RuntimeErrorItem kFilterErrorItem = 33;
constexpr FourCharCode kFilterType = "FILT"_code;
// Cap on what a delimited packet stores, not on what it reads: ReceivePacket goes on reading past
// this many bytes and drops the excess until the delimiter comes.
constexpr size_t kLongestDelimitedPacket = 32600;

// These four numbers lie outside both port ranges, so PortOf finds no port for them and SetChannel
// treats them as documents or as a plain close.
enum ChannelNumber : int32_t {
    kOpenAnyDocument = 10,
    kCloseOnly = 11,
    kCreateTextDocument = 12,
    kOpenTextDocument = 13,
};

// A serial channel's number gives the port and the flow control: 0 and 1 name the second and the
// first port, plus 20, 30 or 40 for the flow control; or from 101 to 499 the hundreds give the
// flow control and the rest the port.
constexpr int32_t kShortPortNumbers[] = {0, 1, 20, 21, 30, 31, 40, 41};
constexpr int32_t kFirstLongPortNumber = 101;
constexpr int32_t kLastLongPortNumber = 499;
constexpr int kFirstSerialPort = 1;
constexpr int kSecondSerialPort = 2;
enum FlowControl : int {
    kNoFlowControl = 0,
    kSoftwareFlowControl = 2,
    kHardwareFlowControl = 3,
    kHardwareFlowControlAlso = 4,
};

struct SerialPort {
    int pair = 0;
    SerialHandshake handshake;
    bool extendedHandshake = false;
};

// The port that a channel number names; none for a document or an invalid number.
std::optional<SerialPort> PortOf(int32_t number) {
    // The number splits into a port and a flow control family. 21 gives remainder 1, the first
    // port, and family 2; 20 gives remainder 0, the second port; 302 gives port 2 and family 3.
    int pair = 0;
    int family = kNoFlowControl;
    if (std::ranges::find(kShortPortNumbers, number) != std::end(kShortPortNumbers)) {
        pair = number % 10 == 0 ? kSecondSerialPort : kFirstSerialPort;
        family = number / 10;
    } else if (number >= kFirstLongPortNumber && number <= kLastLongPortNumber) {
        pair = number % 100;
        family = number / 100;
        // Numbers such as 200 or 300 are in the long range but leave no port, so they count as
        // invalid.
        if (pair == 0) return std::nullopt;
    } else {
        return std::nullopt;
    }
    SerialPort port{.pair = pair};
    // Families other than 2, 3 and 4, such as 0 from a short number or 1 from 101, switch on
    // neither kind of flow control.
    const uint8_t software = family == kSoftwareFlowControl ? 255 : 0;
    const uint8_t hardware =
        family == kHardwareFlowControl || family == kHardwareFlowControlAlso ? 255 : 0;
    port.handshake = {.outputXonXoff = software,
                      .clearToSend = hardware,
                      .errorMask = 112,
                      .eventMask = 128,
                      .inputXonXoff = software,
                      .dataTerminalReady = hardware};
    port.extendedHandshake = hardware != 0;
    return port;
}

// Opens the output driver, then the input driver. Each reference is recorded only once its driver
// is open, so if the input fails, the output is already noted and the next CloseChannel closes it.
bool OpenPort(const SerialPort& port) {
    ProcessRecord& process = *CurrentProcess;
    CommandProcessState& state = CommandState();
    ResultCode code = toolbox::OpenSerialDriver(SerialOutputDriver(port.pair));
    if (code == kNoError) {
        // The reference is kept twice because ChannelOverride can swap the process's copy for one
        // command, while CloseChannel needs to know which driver was really opened.
        process.serialOutput = state.openedOutputDriver = SerialOutputDriver(port.pair);
        code = toolbox::OpenSerialDriver(SerialInputDriver(port.pair));
        if (code == kNoError)
            process.serialInput = state.openedInputDriver = SerialInputDriver(port.pair);
    }
    if (code == kNoError) return true;
    SetOKVariable(false);
    RaiseRuntimeError(kOpenChannelErrorItem, code);
    return false;
}

void ConfigurePort(Frame frame, const SerialPort& port) {
    // The setting is narrowed to 16 bits, and the same value goes to both drivers of the port.
    const auto configuration =
        static_cast<int16_t>(GetParamLong(frame, parameters::SetChannel::kSetting));
    for (const int16_t driver : {SerialOutputDriver(port.pair), SerialInputDriver(port.pair)}) {
        LastError = toolbox::ResetSerialPort(driver, configuration);
        // The handshake is set only on a driver that accepted the reset.
        if (LastError == kNoError) LastError = toolbox::SetSerialHandshake(driver, port.handshake);
    }
    SetOKVariable(true);
}

// Expects SetChannel to have closed the previous channel, since the references are overwritten
// below without closing anything. OK starts as true and each failing path clears it before
// returning.
void OpenDocumentChannel(Frame frame, int32_t number) {
    SetOKVariable(true);
    DocumentReply.folder = kDefaultVolume;
    DefaultFolderScope folder(StructureFolder);
    PString255 path = GetParamPath(frame, parameters::SetChannel::kSetting);
    if (number == kCreateTextDocument) {
        ChooseSaveDocumentIfUnnamed(path, kTextType);
    } else {
        // Number 10 offers documents of any type, while 13 is limited to text.
        ChooseOpenDocument(path, number == kOpenAnyDocument ? document_types::kAnyType : kTextType,
                           DocumentVariable::Set);
    }
    if (!DocumentReply.good || path.empty()) return SetOKVariable(false);
    // Creation is tried first for every number, and an existing file then decides the rest. With
    // 12 the file is deleted and created again, so it starts empty; with 10 or 13 it is kept with
    // its contents, and a missing one has just been created.
    ResultCode code = toolbox::CreateFile(path, DocumentReply.folder, kDocumentCreator, kTextType);
    if (code == kFileExists && number == kCreateTextDocument) {
        code = toolbox::DeleteFile(path, DocumentReply.folder);
        if (code == kNoError)
            code = toolbox::CreateFile(path, DocumentReply.folder, kDocumentCreator, kTextType);
    } else if (code == kFileExists) {
        code = kNoError;
    }
    LastError = code;
    if (code != kNoError) {
        SetOKVariable(false);
        return RaiseErrorWithText(kCreateChannelErrorItem, code, path);
    }
    const auto [opened, file] =
        toolbox::OpenFileWithPermission(path, DocumentReply.folder, FilePermission::ReadWrite);
    LastError = opened;
    if (opened != kNoError) {
        SetOKVariable(false);
        return RaiseErrorWithText(kOpenChannelErrorItem, opened, path);
    }
    NoteOpenDocument(file);
    // Both directions share one file reference, which is why CloseChannel closes just one of them
    // for a document.
    CurrentProcess->serialOutput = file;
    CurrentProcess->serialInput = file;
    // Set only after the open has succeeded; from here on, reads, writes and closing go to the
    // file routines instead of the serial drivers.
    CommandState().channelIsDocument = true;
    LastError = toolbox::SetFilePosition(file, PositionMode::FromStart, 0);
}

void SetChannel(Frame frame) {
    const int32_t number = GetParamLong(frame, parameters::SetChannel::kChannel);
    const std::optional<SerialPort> port = PortOf(number);
    // The number is checked before the old channel is closed, so a bad one such as 14 raises the
    // error and leaves the current channel open.
    if (!port && (number < kOpenAnyDocument || number > kOpenTextDocument))
        return RaiseSyntaxError(SyntaxError::BadChannel);
    CloseChannel();
    // Number 11 stops here, before OK is touched.
    if (number == kCloseOnly) return;
    SetOKVariable(false);
    if (port && !OpenPort(*port)) return;
    // Without a setting a port remains open but unconfigured, a document number opens nothing, and
    // OK is false in both cases.
    if (!HasParam(frame, parameters::SetChannel::kSetting)) return SetOKVariable(false);
    // The type of the setting chooses its meaning: text is a document path, anything else is a
    // port configuration. Text given with a port number leaves the port open as it is.
    if (GetParamValue(frame, parameters::SetChannel::kSetting).IsText()) {
        if (!port) OpenDocumentChannel(frame, number);
        return;
    }
    if (port) ConfigurePort(frame, *port);
}

void SetChannelTimeout(Frame frame) {
    // Kept in ticks, 60 to the second, so 5 seconds become 300. Negative values become 0, which
    // MayGoOn takes as no time limit.
    CommandState().channelTimeout =
        std::max(0, GetParamLong(frame, parameters::SetChannelTimeout::kSeconds)) * 60;
}

// For one command the channel may be a document given by reference; the process's own comes back
// afterwards.
class ChannelOverride {
public:
    ChannelOverride(Frame frame) {
        if (!IsDocumentParam(frame, parameters::SendPacket::kDocument)) return;
        active_ = true;
        ProcessRecord& process = *CurrentProcess;
        // The order matters: the output is replaced first, and the next line copies the new output
        // into the input, so both directions use the given document.
        output_ = std::exchange(process.serialOutput,
                                GetParamDocument(frame, parameters::SendPacket::kDocument));
        input_ = std::exchange(process.serialInput, process.serialOutput);
        // ChannelRead and ChannelWrite choose between file and serial port by this flag, so it
        // must change together with the references.
        document_ = std::exchange(CommandState().channelIsDocument, true);
    }
    ~ChannelOverride() {
        // Without an override the saved fields still hold zeros, and writing them back would drop
        // the process's own channel.
        if (!active_) return;
        CurrentProcess->serialOutput = output_;
        CurrentProcess->serialInput = input_;
        CommandState().channelIsDocument = document_;
    }
    // A copy would run the restoring destructor a second time.
    ChannelOverride(const ChannelOverride&) = delete;
    ChannelOverride& operator=(const ChannelOverride&) = delete;

    // The index of the first parameter after the reference.
    int First() const { return active_ ? 2 : 1; }

private:
    bool active_ = false;
    int16_t output_ = 0;
    int16_t input_ = 0;
    bool document_ = false;
};

void SendPacket(Frame frame) {
    SetOKVariable(false);
    // The flag is shared and outlives a command, so a stop left by an earlier transfer has to be
    // cleared before this one.
    ChannelStopped = false;
    const ChannelOverride channel(frame);
    const std::string_view text = GetParamText(frame, channel.First());
    // Sending nothing succeeds even when no channel is open, because this test comes before the
    // channel check.
    if (text.empty()) return SetOKVariable(true);
    if (!HasChannel()) return RaiseRuntimeError(kSerialErrorItem, kSerialPortNotOpen);
    const CharacterMap& filter = CurrentProcess->outputMap;
    // The filter works on a copy, which leaves the caller's text unchanged. The cast to unsigned
    // matters: a character above 127 could otherwise give a negative index.
    std::vector<uint8_t> bytes(text.size());
    std::ranges::transform(text, bytes.begin(),
                           [&](char c) { return filter[static_cast<uint8_t>(c)]; });
    ChannelWrite(bytes);
    if (!ChannelStopped) SetOKVariable(true);
}

// Replaces each byte through the input filter in place, then cuts the result to the longest text a
// variable may hold. Callers must pass unfiltered bytes, or the filter would be applied twice.
void StoreFilteredText(Frame frame, int index, std::vector<uint8_t>& bytes) {
    const CharacterMap& filter = CurrentProcess->inputMap;
    for (uint8_t& byte : bytes) byte = filter[byte];
    bytes.resize(std::min(bytes.size(), kMaxTextLength));
    (void)SetParamVariableText(frame, index, AsText(bytes));
}

void ReceivePacket(Frame frame) {
    SetOKVariable(false);
    ChannelStopped = false;
    const ChannelOverride channel(frame);
    const int target = channel.First();
    const ValueCell& until = GetParamValue(frame, target + 1);
    std::vector<uint8_t> bytes;
    // A text as second parameter means read up to a delimiter; a number means read that many
    // bytes.
    if (until.IsText()) {
        const std::string_view delimiter = GetValueCellText(until);
        // Only the first character of the delimiter counts, and an empty delimiter means a zero
        // byte ends the packet.
        const uint8_t end = delimiter.empty() ? 0 : static_cast<uint8_t>(delimiter[0]);
        const CharacterMap& filter = CurrentProcess->inputMap;
        // While this is set, ReadDocument stops on a failed read without raising an error. It is
        // shared state, so it is cleared straight after the loop.
        ChannelQuietAtEnd = true;
        while (!ChannelStopped && ErrorVariable == 0) {
            uint8_t byte = 0;
            // Reading one byte at a time leaves everything after the delimiter for the next
            // command.
            if (ChannelRead(MutableByteSpan(&byte, 1)) < 1) break;
            // The delimiter is compared with the filtered byte, but the raw byte is stored, since
            // StoreFilteredText filters the whole packet later. The delimiter itself is consumed
            // and not stored.
            if (filter[byte] == end) break;
            if (bytes.size() < kLongestDelimitedPacket) bytes.push_back(byte);
        }
        ChannelQuietAtEnd = false;
    } else {
        // The count is taken as a signed 16-bit number and negatives become 0, so 40000 turns into
        // -25536 and then asks for nothing.
        const int32_t count =
            std::max<int32_t>(static_cast<int16_t>(GetParamLong(frame, target + 1)), 0);
        bytes.resize(static_cast<size_t>(count));
        const int32_t read = ChannelRead(bytes);
        // Shrinks the packet to what arrived. With 40 bytes left in a document and 100 requested,
        // the variable gets 40 bytes and OK is true; the next call gets none, ChannelStopped is
        // set and OK stays false.
        bytes.resize(static_cast<size_t>(std::max(read, 0)));
    }
    // After an error the target variable keeps its old value. A stop without an error, such as the
    // end of a document, still stores what was read.
    if (ErrorVariable != 0) return;
    StoreFilteredText(frame, target, bytes);
    if (!ChannelStopped) SetOKVariable(true);
}

void ReceiveBuffer(Frame frame) {
    std::vector<uint8_t> bytes;
    if (HasChannel() && !ChannelIsDocument()) {
        std::vector<uint8_t>& waiting = CommandState().receiveBuffer;
        // Takes the bytes an earlier ReadSerial fetched beyond its request and empties that store
        // in one step. They arrived first, so they must precede what the driver still holds.
        bytes.swap(waiting);
        const auto [code, available] =
            toolbox::CountSerialBytesWaiting(CurrentProcess->serialInput);
        if (code == kNoError && available > 0) {
            const size_t start = bytes.size();
            // With 3 bytes left over and 5 waiting, the driver's bytes go in at offset 3 and the
            // result has 8. This never waits for more to arrive.
            bytes.resize(start + static_cast<size_t>(available));
            int32_t count = available;
            LastError =
                toolbox::ReadSerialPort(CurrentProcess->serialInput, count, bytes.data() + start);
            bytes.resize(start + static_cast<size_t>(std::max(count, 0)));
        }
    }
    // Reached without a serial channel too, in which case the target receives an empty text.
    StoreFilteredText(frame, parameters::ReceiveBuffer::kTarget, bytes);
}

void UseFilter(Frame frame) {
    SetOKVariable(false);
    // A missing direction, or one below 1, selects the output filter.
    const bool input = HasParam(frame, parameters::UseFilter::kDirection) &&
                       GetParamLong(frame, parameters::UseFilter::kDirection) >= 1;
    CharacterMap& filter = input ? CurrentProcess->inputMap : CurrentProcess->outputMap;
    if (IsOptionMarkerParam(frame, parameters::UseFilter::kPath) ||
        GetParamText(frame, parameters::UseFilter::kPath) == "*") {
        filter = IdentityCharacterMap();
        return SetOKVariable(true);
    }
    PString255 path = GetParamPath(frame, parameters::UseFilter::kPath);
    ChooseOpenDocument(path, kFilterType, DocumentVariable::Set);
    if (path.empty()) return;
    ByteVector bytes;
    ResultCode code = ReadWholeDocument(path, bytes);
    // The document must supply a whole table, because the filter is indexed by byte value; a
    // shorter one is reported as an end of file, and extra bytes are ignored.
    if (code == kNoError && bytes.size() < filter.size()) code = kEndOfFile;
    LastError = code;
    if (code != kNoError) return RaiseErrorWithText(kFilterErrorItem, code, path);
    // Copied only after every check has passed, so a failed load leaves the previous filter in
    // force.
    std::copy_n(bytes.begin(), filter.size(), filter.begin());
    SetOKVariable(true);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::SetChannel, SetChannel},       {Command::SendPacket, SendPacket},
    {Command::ReceivePacket, ReceivePacket}, {Command::ReceiveBuffer, ReceiveBuffer},
    {Command::UseFilter, UseFilter},         {Command::SetChannelTimeout, SetChannelTimeout},
};

}  // namespace

// The span points into a constant table with static storage, so callers may keep it.
std::span<const CommandHandlerEntry> ChannelCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
