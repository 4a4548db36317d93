// The methods that the engine calls by itself: on errors, for every event and when data wait at
// the serial port; and what a trigger may ask about the triggers that are running.
#include "commands/command_handlers.h"
#include "editors/users/access.h"
#include "language/process_state.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/process_bodies.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr RuntimeErrorItem kEventProcessErrorItem = 93;
constexpr RuntimeErrorItem kSerialProcessErrorItem = 94;
constexpr ResultCode kNoProcessMemory = -9958;
constexpr int kEventProcessNameItem = 4;
constexpr int kSerialProcessNameItem = 5;

PString31 MethodNameParam(Frame frame) {
    return PString31(GetParamText(frame, parameters::InstallEventMethod::kMethod).substr(0, 31));
}

PString31 ProcessNameParam(Frame frame, int fallbackItem) {
    if (HasParam(frame, parameters::InstallEventMethod::kProcess))
        return PString31(GetParamText(frame, parameters::InstallEventMethod::kProcess));
    PString31 name(toolbox::GetIndexedString(kProcessNamesListId, fallbackItem).View());
    return name;
}

void InstallErrorMethod(Frame frame) {
    CurrentLanguageState().errorMethod = MethodNameParam(frame);
}

// What installing again does to a handler process that runs: the event call's takes the new
// process name, the serial port's is left as it is.
enum class WhenRunning : bool { KeepName, Rename };

// A handler process is started once, and an empty name stops its calls.
void InstallHandlerProcess(Frame frame, HandlerProcess& handler, int nameItem, ProcessBody body,
                           StackKind stack, RuntimeErrorItem failure, WhenRunning whenRunning) {
    handler.methodName = MethodNameParam(frame);
    handler.stopRequested = handler.methodName.empty();
    if (handler.methodName.empty()) return;
    const PString31 name = ProcessNameParam(frame, nameItem);
    if (ProcessRecord* running = FindLiveProcess(handler.number)) {
        if (whenRunning == WhenRunning::Rename &&
            HasParam(frame, parameters::InstallEventMethod::kProcess))
            running->name = name;
        return;
    }
    handler.number = NewProcess(std::move(body), 1, GetProcessStackSize(stack), name);
    if (handler.number == 0) RaiseRuntimeError(failure, kNoProcessMemory);
}

void InstallSerialMethod(Frame frame) {
    int16_t input = CurrentProcess->serialInput;
    int16_t output = CurrentProcess->serialOutput;
    if (input == 0) {
        input = -6;
        output = -7;
    }
    InstallHandlerProcess(frame, SerialPortCall, kSerialProcessNameItem,
                          SerialPortProcessBody(input, output), StackKind::SerialPort,
                          kSerialProcessErrorItem, WhenRunning::KeepName);
}

void InstallEventMethod(Frame frame) {
    InstallHandlerProcess(frame, EventCall, kEventProcessNameItem, EventCallProcessBody,
                          StackKind::EventCall, kEventProcessErrorItem, WhenRunning::Rename);
}

enum class HandlerMethod { Error = 1, EventCall = 2, SerialPort = 3 };

template <HandlerMethod method>
void InstallHandlerMethod(Frame frame) {
    switch (method) {
        case HandlerMethod::Error: return InstallErrorMethod(frame);
        case HandlerMethod::EventCall: return InstallEventMethod(frame);
        case HandlerMethod::SerialPort: return InstallSerialMethod(frame);
    }
}

void GetTriggerEvent(Frame frame) {
    const std::vector<TriggerCall>& calls = CurrentLanguageState().triggerCalls;
    SetResultLong(frame, calls.empty() ? 0 : calls.back().event);
}

void GetTriggerCall(Frame frame) {
    const std::vector<TriggerCall>& calls = CurrentLanguageState().triggerCalls;
    const int32_t level = GetParamLong(frame, parameters::GetTriggerCall::kLevel);
    if (level < 1 || level > static_cast<int32_t>(calls.size())) return;
    const TriggerCall& call = calls[static_cast<size_t>(level - 1)];
    SetParamVariableLong(frame, parameters::GetTriggerCall::kEvent, call.event);
    SetParamVariableLong(frame, parameters::GetTriggerCall::kTable, call.table);
    SetParamVariableLong(frame, parameters::GetTriggerCall::kRecord, call.record);
}

void CountTriggerCalls(Frame frame) {
    SetResultLong(frame, static_cast<int32_t>(CurrentLanguageState().triggerCalls.size()));
}

struct TestUserInGroupParameter {
    enum : int { kGroup = 1 };
};

// The parameter is the group's number; group 0, and every group while passwords are off, holds
// everyone.
void TestUserInGroup(Frame frame) {
    SetResultBoolean(frame,
                     CurrentUserInGroup(GetParamLong(frame, TestUserInGroupParameter::kGroup)));
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::InstallErrorMethod, InstallHandlerMethod<HandlerMethod::Error>},
    {Command::InstallSerialMethod, InstallHandlerMethod<HandlerMethod::SerialPort>},
    {Command::InstallEventMethod, InstallHandlerMethod<HandlerMethod::EventCall>},
    {Command::GetTriggerEvent, GetTriggerEvent},
    {Command::CountTriggerCalls, CountTriggerCalls},
    {Command::GetTriggerCall, GetTriggerCall},
    {Command::TestUserInGroup, TestUserInGroup},
};

}  // namespace

std::span<const CommandHandlerEntry> HandlerCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
