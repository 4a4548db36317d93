// Processes, windows, the printer, named data, tips and the engine's message windows.
#include <algorithm>
#include <cstring>

#include "chart/document/chart_document.h"
#include "chart/engine/engine_calls.h"
#include "chart/engine/engine_gate.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"

namespace kz::chart {
namespace {

// The engine's answer when its printer is taken.
constexpr ResultCode kPrinterTaken = -1;
// Has the same value as kPrinterTaken but answers a different call, so the two are kept apart.
constexpr ResultCode kNoToolBarState = -1;
// The layer option that the default print record is made with; it is off for that call.
constexpr int kPrintDefaultOption = 61;
constexpr uint32_t kVersionMask = 0xFFFF;

Ref32<void> RefOf(void* address) {
    return Ref32<void>(address);
}

// A cleared print record filled with the printing manager's defaults.
Handle NewDefaultPrintRecord() {
    const Handle record = toolbox::NewHandleClear(kPrintRecordLength);
    if (record == nullptr) return nullptr;
    // The old option value is kept and put back straight after the call, so the change does not
    // reach later layer calls.
    const intptr_t saved = toolbox::LayerOption(OptionAccess::Set, kPrintDefaultOption, 0);
    toolbox::SetDefaultPrintRecord(record);
    toolbox::LayerOption(OptionAccess::Set, kPrintDefaultOption, saved);
    return record;
}

}  // namespace

// A failure gives process 0, as in ChartEpGetWindowProcess, so a number left from an earlier call
// cannot be taken for the answer.
ResultCode ChartEpGetCurrentProcess(int32_t& process) {
    EngineCall call;
    const ResultCode code = call.Run(KZEpGetCurrentProcess);
    process = code == kNoError ? call.Block().number1 : 0;
    return code;
}

ResultCode ChartEpGetWindowProcess(void* window, int32_t& process) {
    EngineCall call;
    call.Block().reference = RefOf(window);
    const ResultCode code = call.Run(KZEpGetWindowProcess);
    process = code == kNoError ? call.Block().number1 : 0;
    return code;
}

bool ChartEpProcessAskedToEnd() {
    EngineCall call;
    call.Block().number1 = 0;  // the running process
    DiscardResult(call.Run(KZEpGetProcessQuitFlag), "the byte is the answer");
    return call.Block().flag1 != 0;
}

int16_t ChartEpGetFormPage() {
    EngineCall call;
    DiscardResult(call.Run(KZEpGetFormPage), "the page is the whole answer");
    return static_cast<int16_t>(call.Block().number1);
}

ResultCode ChartEpSetExternalWindowTitle(void* window, std::string_view title) {
    EngineCall call;
    call.Block().reference = RefOf(window);
    call.SetName(title);
    return call.Run(KZEpSetExternalWindowTitle);
}

// The bytes needed go in through number1 and the free bytes come back in number2, so the caller
// compares the two itself.
int32_t ChartEpCheckStack(int32_t needed) {
    EngineCall call;
    call.Block().number1 = needed;
    DiscardResult(call.Run(KZEpCheckStack), "the free bytes are the whole answer");
    return call.Block().number2;
}

ResultCode ChartEpGetEngineResourceFile(std::string& name, int16_t& folder) {
    EngineCall call;
    const ResultCode code = call.Run(KZEpGetEngineResourceFile);
    // On failure the name and the folder keep the caller's values, because the return comes before
    // either is written.
    if (code != kNoError) return code;
    name = call.Name();
    folder = static_cast<int16_t>(call.Block().number1);
    return code;
}

// Tells whether the printing manager left its default record all zero. A record that could not be
// allocated counts as empty too, which lets ChartEpReservePrinter carry on.
bool DefaultPrintRecordEmpty() {
    const OwnedHandle record(NewDefaultPrintRecord());
    if (record == nullptr) return true;
    const auto bytes = HandleBytes(record.get());
    return std::ranges::all_of(bytes, [](uint8_t byte) { return byte == 0; });
}

ResultCode ChartEpReservePrinter() {
    EngineCall call;
    // The engine's refusal holds only together with a default print record that has content. With
    // an empty one, or with any other code from the engine, printing is opened and its own error
    // becomes the answer.
    if (call.Run(KZEpReservePrinter) == kPrinterTaken && !DefaultPrintRecordEmpty()) {
        return kPrinterTaken;
    }
    toolbox::OpenPrinting();
    return toolbox::PrintError();
}

// Undoes ChartEpReservePrinter in reverse: printing is closed first, and only then does the engine
// get its printer back.
ResultCode ChartEpReleasePrinter() {
    toolbox::ClosePrinting();
    EngineCall call;
    return call.Run(KZEpReleasePrinter);
}

// Gives the caller a new handle in either case, never the engine's own. An engine without a
// record, or a failed call, is not an error here: a default record takes its place and the code is
// kNoError. Only a failed allocation is reported, and the record is then null.
ResultCode ChartEpGetPrintRecordCopy(Handle& record) {
    EngineCall call;
    const ResultCode code = call.Run(KZEpGetPrintRecord);
    const auto engineRecord = static_cast<Handle>(call.Block().reference.Get());
    if (code != kNoError || engineRecord == nullptr) {
        record = NewDefaultPrintRecord();
        return record != nullptr ? kNoError : toolbox::MemoryError();
    }
    record = toolbox::NewHandleClear(kPrintRecordLength);
    if (record == nullptr) return toolbox::MemoryError();
    const auto from = HandleBytes(engineRecord);
    // The shorter length wins. A longer engine record is cut at kPrintRecordLength, and a shorter
    // one leaves the rest at the zeros the new handle started with.
    std::memcpy(HandleBytes(record).data(), from.data(),
                std::min<size_t>(from.size(), kPrintRecordLength));
    return kNoError;
}

// An engine without a tool bar state gives 0, which a caller cannot tell from a state that is
// itself 0.
int32_t ChartEpGetToolBarState() {
    EngineCall call;
    return call.Run(KZEpGetToolBarState) != kNoToolBarState ? call.Block().number1 : 0;
}

ResultCode ChartEpShowToolBar(int32_t mode) {
    EngineCall call;
    call.Block().number1 = mode;
    return call.Run(KZEpShowToolBar);
}

ResultCode ChartEpGetNamedData(std::string_view name, Handle& handle) {
    EngineCall call;
    call.SetName(name);
    const ResultCode code = call.Run(KZEpGetNamedData);
    handle = code == kNoError ? static_cast<Handle>(call.Block().reference.Get()) : nullptr;
    return code;
}

// The slots do not follow the order of the parameters: the value goes to number4, the type to
// number3 and the size to number2.
ResultCode ChartEpPutNamedData(std::string_view name, int32_t value, int32_t type, Handle data,
                               int32_t size) {
    EngineCall call;
    call.SetName(name);
    call.Block().number4 = value;
    call.Block().number3 = type;
    call.Block().reference = RefOf(data);
    call.Block().number2 = size;
    return call.Run(KZEpPutNamedData);
}

ResultCode ChartEpUnsupported127(std::string_view name, int32_t a, int32_t b, uint8_t& flag) {
    EngineCall call;
    call.SetName(name);
    call.Block().number3 = a;
    call.Block().number4 = b;
    const ResultCode code = call.Run(KZEpUnsupported127);
    flag = static_cast<uint8_t>(call.Block().number1);
    return code;
}

ResultCode ChartEpGetEnvironment(EngineEnvironment& environment) {
    EngineCall call;
    const ResultCode code = call.Run(KZEpGetEnvironment);
    // Keeps the low 16 bits of the answer, so 0x00021104 gives version 0x1104. The cast to
    // unsigned comes first so that the mask works on plain bits.
    environment.version =
        static_cast<uint16_t>(static_cast<uint32_t>(call.Block().number2) & kVersionMask);
    environment.flags = static_cast<uint32_t>(call.Block().number1);
    return code;
}

// The tip's slot holds 80 characters; a longer tip is cut there rather than copied past it.
ResultCode ChartEpShowTip(std::string_view text, const Rect& anchor) {
    // The engine is handed an address, so the rectangle is copied to a local that lives until the
    // call has returned.
    Rect rectangle = anchor;
    EngineCall call;
    call.SetAlpha(text);
    call.Block().number1 = Ref32<void>(&rectangle).Value();
    return call.Run(KZEpShowTip);
}

void ChartEpAlert(std::string_view message) {
    // The engine expects a length byte followed by the characters, so the message is cut to the
    // longest such string before its length goes in front. "Save" becomes the byte 4 and four
    // letters. The text must stay alive and unmoved until the call returns, since only its address
    // is passed.
    std::string text(message.substr(0, kMaxPStringLength));
    text.insert(text.begin(), static_cast<char>(text.size()));
    EngineCall call;
    call.Block().number1 = Ref32<void>(text.data()).Value();
    DiscardResult(call.Run(KZEpAlert), "an alert has no answer");
}

bool ChartEpConfirm(std::string_view message) {
    std::string text(message.substr(0, kMaxPStringLength));
    text.insert(text.begin(), static_cast<char>(text.size()));
    EngineCall call;
    call.Block().number1 = Ref32<void>(text.data()).Value();
    DiscardResult(call.Run(KZEpConfirm), "the byte is the answer");
    // The message goes in by address through number1, but the choice comes back in the low byte of
    // number2.
    return static_cast<uint8_t>(call.Block().number2) != 0;
}

}  // namespace kz::chart
