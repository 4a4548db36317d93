// The bridge's use of the engine's printer, alerts, users, paths and patches.
#include <array>
#include <cstring>

#include "api/bridge/bridge_call.h"
#include "api/engine_bridge.h"
#include "foundation/classlib/files/win32_file.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/classlib/values/value_base.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

// The engine's answers of the text comparison.
enum TextOrderAnswer : int32_t { kTextsEqual = 0, kFirstBefore = 1, kFirstAfter = 2 };
// The engine's wildcard character, which matches only in the first text it is given.
constexpr uint8_t kWildcard = '@';

// The engine asked for the folder of its maker tools answers it into a buffer of this size.
constexpr FourCharCode kPathRequest = "PATH"_code;
// The engine is told this size in number4 along with the buffer's address, so the two must agree.
// NewMakerFolderScan keeps the last byte for the terminator, which leaves 259 bytes of path.
constexpr int32_t kPathBufferSize = 260;

constexpr int32_t kFirstEngineLook = 1;
constexpr int32_t kLastEngineLook = 4;

// The engine's answer to a request for the user's text has room for 80 characters.
constexpr size_t kLongestAnswer = 80;

// A text that the engine reads at an address of the caller's.
struct CountedText {
    // A null text is allowed and leaves bytes as constructed. Ask uses this for its optional texts
    // and for the buffer that takes the reply.
    explicit CountedText(const String* text) {
        if (text != nullptr) text->GetPascal(PStringRef(bytes), TextEncoding::Mac);
    }
    // The address points into this object, so the object must live until Send has returned.
    // Callers keep it as a local of the method that sends.
    int32_t Address() const { return BridgeCall::AddressValue(bytes.Stored()); }
    PString255 bytes;
};

// For selectors that take no parameters. The result is dropped with the block, so a caller of
// these methods learns nothing of a failure.
void SendAlone(int16_t selector) {
    BridgeCall call;
    call.Send(selector);
}

}  // namespace

// True means that this call made the reservation. False with alreadyOwner set means that the
// running process had it before, and false without it that another process has it. If process 5
// runs and tries, owner 0 gives true, owner 5 gives false with alreadyOwner, and owner 7 gives
// false without.
bool EngineBridge::ReservePrinter(PrinterWait wait, bool& alreadyOwner) {
    BridgeCall call;
    call.Send(wait == PrinterWait::UntilFree ? KZEpReservePrinter : KZEpTryReservePrinter);
    const int32_t owner = call->number1;
    // In the waiting form any owner but the running process counts as success, so false comes only
    // with alreadyOwner set.
    if (wait == PrinterWait::UntilFree) {
        alreadyOwner = owner == GetCurrentProcess();
        return !alreadyOwner;
    }
    if (owner == 0) {
        alreadyOwner = false;
        return true;
    }
    alreadyOwner = owner == GetCurrentProcess();
    return false;
}

void EngineBridge::ReleasePrinter() {
    SendAlone(KZEpReleasePrinter);
}

int32_t EngineBridge::GetPrinterResourceFile() {
    BridgeCall call;
    call.Send(KZEpGetPrinterResourceFile);
    // This answer comes back in number4, not in number1 as with most selectors here.
    return call->number4;
}

void EngineBridge::Alert(const String& text) {
    const CountedText message(&text);
    BridgeCall call;
    call->number1 = message.Address();
    call.Send(KZEpAlert);
}

bool EngineBridge::Confirm(const String& text) {
    const CountedText message(&text);
    BridgeCall call;
    call->number1 = message.Address();
    call.Send(KZEpConfirm);
    // A failed call counts as a refusal, so the caller goes ahead only on an explicit 1.
    return call.Succeeded() && call->number2 == 1;
}

// The engine gets four addresses: the question, room for the reply, and two further texts that may
// be null. The answer is changed only when the method returns true.
bool EngineBridge::Ask(const String& prompt, ValueBase& answer, const String* second,
                       const String* third) {
    const CountedText question(&prompt);
    const CountedText reply(nullptr);
    const CountedText secondText(second);
    const CountedText thirdText(third);
    BridgeCall call;
    call->number1 = question.Address();
    call->number2 = reply.Address();
    call->number3 = secondText.Address();
    call->number4 = thirdText.Address();
    // Cleared before sending, because a nonzero value afterwards is what tells that a reply was
    // given.
    call->flag1 = 0;
    call.Send(KZEpAsk);
    if (!call.Succeeded() || call->flag1 == 0) return false;
    Text255 text;
    // A reply is cut to its first 80 characters, whatever length its length byte claims.
    text.SetPascal(reply.bytes.View().substr(0, kLongestAnswer));
    answer.AssignFromString(text);
    return true;
}

// The engine matches the wildcard only in its first text, so a text a that holds one is sent
// second and the answer turned round.
int32_t EngineBridge::CompareText(const uint8_t* textA, int32_t lengthA, const uint8_t* textB,
                                  int32_t lengthB) {
    // The length is tested first, since a negative one would become a huge count in the cast to
    // size_t.
    const bool exchanged = lengthA > 0 && textA != nullptr &&
                           std::memchr(textA, kWildcard, size_t(lengthA)) != nullptr;
    BridgeCall call;
    // Each address travels with its length, number1 with number3 and number2 with number4, so an
    // exchange must swap both pairs.
    call->number1 = BridgeCall::AddressValue(exchanged ? textB : textA);
    call->number3 = exchanged ? lengthB : lengthA;
    call->number2 = BridgeCall::AddressValue(exchanged ? textA : textB);
    call->number4 = exchanged ? lengthA : lengthB;
    call.Send(KZEpCompareText);
    // The engine writes its answer over the first address. A positive result means that a comes
    // before b. With a "x@" and b "xy", b is sent first, so kFirstBefore means b comes before a
    // and gives -1.
    switch (call->number1) {
        case kFirstBefore: return exchanged ? -1 : 1;
        case kFirstAfter: return exchanged ? 1 : -1;
        default: return 0;
    }
}

int16_t EngineBridge::GetCurrentUser() {
    BridgeCall call;
    call.Send(KZEpGetCurrentUser);
    return static_cast<int16_t>(call->number1);
}

std::unique_ptr<String> EngineBridge::GetCurrentUserName() {
    BridgeCall call;
    call.Send(KZEpGetCurrentUserName);
    auto name = std::make_unique<Text255>();
    call.TakeName(*name);
    return name;
}

// The engine numbers its looks from 1; the class library's codes are those numbers less one.
int16_t EngineBridge::GetInterfaceLook() {
    BridgeCall call;
    call.Send(KZEpGetInterfaceLook);
    const int32_t number = call->number1;
    // Look 3 gives 2, while a failed call or a number outside 1 to 4 gives -1.
    if (!call.Succeeded() || number < kFirstEngineLook || number > kLastEngineLook) return -1;
    return static_cast<int16_t>(number - kFirstEngineLook);
}

namespace {

void TakePath(int16_t selector, String& path) {
    BridgeCall call;
    call.Send(selector);
    if (call.Succeeded()) {
        call.TakeName(path);
    } else {
        // Clearing keeps the caller from taking an earlier path for the answer; an empty path is
        // the only sign of failure.
        path.ClearText();
    }
}

}  // namespace

void EngineBridge::GetApplicationPath(String& path) {
    TakePath(KZEpGetApplicationPath, path);
}

void EngineBridge::GetMakerFolderPath(String& path) {
    TakePath(KZEpGetMakerFolderPath, path);
}

void EngineBridge::GetStructureFolderPath(String& path) {
    TakePath(KZEpGetStructureFolderPath, path);
}

std::unique_ptr<DirectoryScan> EngineBridge::NewMakerFolderScan() {
    std::array<char, kPathBufferSize> buffer{};
    BridgeCall call;
    call->number2 = static_cast<int32_t>(kPathRequest);
    call->number3 = BridgeCall::AddressValue(buffer.data());
    call->number4 = kPathBufferSize;
    call.Send(KZEpGetEngineResourceFile);
    if (!call.Succeeded()) return nullptr;
    // The view below is measured up to the first zero byte, so this stops it inside the buffer
    // even if the engine filled all of it.
    buffer.back() = 0;
    return std::make_unique<DirectoryScan>(
        TextRun(std::string_view(buffer.data()), TextEncoding::Mac));
}

void EngineBridge::SuspendEventPatches() {
    SendAlone(KZEpSuspendEventPatches);
}

void EngineBridge::ResumeEventPatches() {
    SendAlone(KZEpResumeEventPatches);
}

void EngineBridge::RemoveTrapPatches() {
    SendAlone(KZEpRemoveTrapPatches);
}

void EngineBridge::InstallTrapPatches() {
    SendAlone(KZEpInstallTrapPatches);
}

int32_t EngineBridge::RunFormController(ValueBase& value, int16_t table, const String& formName) {
    BridgeCall call;
    // The engine works on the caller's own object through this address, so the value must stay
    // alive until Send returns.
    call->reference = Ref32<void>(static_cast<void*>(&value));
    call->number4 = table;
    call.PutName(formName);
    call.Send(KZEpRunFormController);
    return call->number1;
}

namespace {

FourCharCode MappedType(FourCharCode type) {
    return TheSystem != nullptr ? TheSystem->MapTypeToAlternate(type) : 0;
}

// Without TheSystem the extension is empty, and MappedType likewise falls back to 0.
std::string MappedExtension(FourCharCode type) {
    return TheSystem != nullptr ? SystemServices::ExtensionText(TheSystem->MapFileType(type)) : "";
}

// Asks for the data of the name; a handle that comes back with an error is the engine's to lose.
bool AskNamedData(BridgeCall& call, const std::string& name) {
    // GetNamedData may use the same block twice. Clearing the reference first means that a handle
    // found after a failure came from this send.
    call->reference = Ref32<void>(nullptr);
    PStringRef(call->name.text, kLongestBlockName).Assign(name);
    call.Send(KZEpGetNamedData);
    if (call.Succeeded()) return true;
    if (const Handle lost = LiveHandleFromValue(call->reference.Value()))
        toolbox::DisposeHandle(lost);
    call->reference = Ref32<void>(nullptr);
    return false;
}

}  // namespace

// The name is tried as given and, only if that fails, with the extension of the type: "Logo", then
// "Logo.txt" for an extension of txt. The data handle is resized to fit the answer and
// overwritten.
bool EngineBridge::GetNamedData(Handle data, const String& name, FourCharCode type) {
    const std::string plain = name.ToBytes();
    BridgeCall call;
    if (!AskNamedData(call, plain) && !AskNamedData(call, plain + "." + MappedExtension(type))) {
        return false;
    }
    const Handle answer = LiveHandleFromValue(call->reference.Value());
    // The name was found but brought no handle; this counts as success and leaves data untouched.
    if (answer == nullptr) return true;
    const OwnedHandle owned(answer);
    const int32_t size = toolbox::GetHandleSize(answer);
    if (data == nullptr || toolbox::SetHandleSize(data, size) != kNoError) return false;
    // Both handles are dereferenced only now, because the resizing above may move the block of
    // data.
    std::memcpy(*data, *answer, static_cast<size_t>(size));
    return true;
}

bool EngineBridge::PutNamedData(Handle data, const String& name, FourCharCode type, int32_t value) {
    if (data == nullptr) return false;
    // The engine gets the plain pointer of the block, which would go stale if the block moved
    // during the call, so the handle stays locked until the method returns.
    const ScopedHandleLock locked(data);
    BridgeCall call;
    call.PutName(name);
    call->reference = Ref32<void>(static_cast<void*>(*data));
    call->number2 = toolbox::GetHandleSize(data);
    call->number3 = static_cast<int32_t>(MappedType(type));
    call->number4 = value;
    call.Send(KZEpPutNamedData);
    return call.Succeeded();
}

bool EngineBridge::QueryName(const String& name) {
    BridgeCall call;
    call.PutName(name);
    call.Send(KZEpUnsupported127);
    return call.Succeeded() && call->number1 != 0;
}

void EngineBridge::SetReserved415(int32_t a, int16_t b, const String& name) {
    BridgeCall call;
    call->number1 = a;
    call->number2 = b;
    call.PutName(name);
    call.Send(KZEpNoOp415);
}

}  // namespace kz
