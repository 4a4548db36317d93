// The remote file service: what a port does with the file requests of the engine at the other end,
// on one file of its own at a time, beneath the service's folder.
//
//   'ct__' path, 'kind', 'crat'  makes the file object          result (-2 when there is one)
//   'dt__' path                  drops it                        result 0
//   'crea' 'ovrw'  'open' 'acss'  'cloz'  'delt'                 pair 'stat' and result
//   'gsiz'  'gpos'                                               the size, the position
//   'ssiz' 'size'  'spos' 'posi'  'pdat' bytes                   result
//   'gdat' 'size'   per part of 2048 bytes: 'dumy' with 'size' and 'err_', then the bytes
//   'helo' 'quit' 'redy' one beep, 'err_' three, 'ntyp' nothing: no reply
//   anything else                                                result -2
//
// Without a file object the file requests answer -2, the size 0 and the position 0, and a read
// sends nothing.
#include <algorithm>
#include <array>

#include "platform/toolbox/events.h"
#include "web/client_server/net_client_port.h"
#include "web/client_server/service_files.h"

namespace kz {
namespace {

constexpr FileResult kRefused = kFileNotAvailable;
constexpr int32_t kPartSize = 2048;
constexpr int kBeepTicks = 1;
constexpr int kErrorBeeps = 3;

ByteVector NumberBytes(int32_t number) {
    ByteWriter writer(kNativeOrder);
    writer.I32(number);
    return writer.Take();
}

int32_t PairValue(const NetClientPort& port, FourCharCode key) {
    int32_t value = 0;
    static_cast<void>(port.GetParam(key, value));
    return value;
}

bool IsFileRequest(FourCharCode code) {
    switch (code) {
        case "crea"_code:
        case "open"_code:
        case "cloz"_code:
        case "delt"_code:
        case "spos"_code:
        case "pdat"_code: return true;
        default: return false;
    }
}

// The pair that carries a file request's one argument.
FourCharCode ArgumentKey(FourCharCode code) {
    switch (code) {
        case "open"_code: return "acss"_code;
        case "crea"_code: return "ovrw"_code;
        default: return "posi"_code;
    }
}

}  // namespace

int32_t NetClientPort::Reply(int32_t result, std::initializer_list<NetPair> pairs) {
    ClearParams();
    for (const NetPair& pair : pairs) static_cast<void>(PutParam(pair.key, pair.value));
    static_cast<void>(SendTyped(NumberBytes(result), kDataIsNumber));
    return result;
}

int32_t NetClientPort::ReplyNumber(FourCharCode code, int32_t number) {
    ClearParams();
    static_cast<void>(SendMessage(code, NumberBytes(number), kDataIsNumber));
    return 0;
}

int32_t NetClientPort::MakeServiceFile(ByteSpan data) {
    if (serviceFile_ != nullptr) return Reply(kRefused);
    // The path ends at its zero byte, which must be there.
    const auto zero = std::ranges::find(data, uint8_t{0});
    if (zero == data.end()) return Reply(kRefused);
    const std::string_view path = AsText(data.first(static_cast<size_t>(zero - data.begin())));
    serviceFile_ = ServiceFileBeneath(settings_.serviceFolder, path,
                                      static_cast<FourCharCode>(PairValue(*this, "kind"_code)),
                                      static_cast<FourCharCode>(PairValue(*this, "crat"_code)));
    return Reply(serviceFile_ != nullptr ? kNoError : kRefused);
}

int32_t NetClientPort::OnServiceFile(FourCharCode code, int32_t argument, ByteSpan data) {
    FileObject& file = *serviceFile_;
    const auto withState = [&](FileResult result) {
        return Reply(result, {{"stat"_code, static_cast<int32_t>(file.GetState())}});
    };
    switch (code) {
        case "crea"_code:
            return withState(
                file.Create(argument != 0 ? IfFileExists::Replace : IfFileExists::Fail));
        case "open"_code:
            if (argument < 0 || argument > static_cast<int32_t>(FileOpenMode::SharedReadWrite))
                return Reply(kRefused);
            return withState(file.Open(static_cast<FileOpenMode>(argument)));
        case "cloz"_code: return withState(file.Close());
        case "delt"_code: return withState(file.Delete());
        case "spos"_code: return Reply(file.SetPosition(argument));
        case "pdat"_code: return Reply(file.Write(data.data(), static_cast<int32_t>(data.size())));
        default: return Reply(kRefused);
    }
}

// Each part goes out as its pairs, then its bytes; a part that fails ends the read.
int32_t NetClientPort::SendFileBytes(int32_t size) {
    std::array<uint8_t, kPartSize> part{};
    for (int32_t left = std::max(size, 0); left > 0;) {
        int32_t count = std::min(left, kPartSize);
        const FileResult result = serviceFile_->Read(part.data(), count);
        ClearParams();
        static_cast<void>(PutParam("size"_code, count));
        static_cast<void>(PutParam("err_"_code, result));
        if (Send("dumy"_code, {}) != 0) return kNetPortFailure;
        ClearParams();
        if (SendTyped(ByteSpan(part.data(), static_cast<size_t>(count)), 0) != 0)
            return kNetPortFailure;
        if (result != 0) return result;
        left -= count;
    }
    return 0;
}

int32_t NetClientPort::RemoteFileService(const NetMessageHeader& header, ByteSpan data) {
    const FourCharCode code = header.code;
    switch (code) {
        case "ct__"_code: return MakeServiceFile(data);
        case "dt__"_code: serviceFile_.reset(); return Reply(0);
        case "helo"_code:
        case "quit"_code:
        case "redy"_code: toolbox::SystemBeep(kBeepTicks); return 0;
        case "err_"_code:
            for (int beep = 0; beep < kErrorBeeps; ++beep) toolbox::SystemBeep(kBeepTicks);
            return 0;
        case "ntyp"_code: return 0;
        default: break;
    }
    const bool hasFile = serviceFile_ != nullptr;
    switch (code) {
        case "gsiz"_code: return Reply(hasFile ? serviceFile_->GetSize() : 0);
        case "gpos"_code:
            return ReplyNumber("gpos"_code, hasFile ? serviceFile_->GetPosition() : 0);
        case "ssiz"_code:
            // The result, which the asker reads as such.
            return Reply(hasFile ? serviceFile_->SetSize(PairValue(*this, "size"_code)) : kRefused);
        case "gdat"_code: return hasFile ? SendFileBytes(PairValue(*this, "size"_code)) : 0;
        default: break;
    }
    if (!IsFileRequest(code) || !hasFile) return Reply(kRefused);
    return OnServiceFile(code, PairValue(*this, ArgumentKey(code)), data);
}

}  // namespace kz
