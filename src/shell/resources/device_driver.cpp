#include "shell/resources/device_driver.h"

#include <optional>

#include "foundation/resources.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

constexpr int16_t kOpen = 1;
constexpr int16_t kClose = 2;
constexpr int16_t kUnload = 12;
constexpr int16_t kSetPointer = 17;
constexpr int16_t kSetValue = 18;

Handle currentDriver = nullptr;
Handle driverStorage = nullptr;

// Nothing without a driver, which includes one whose file has been closed.
std::optional<DriverRequest> Ask(DriverRequest request) {
    if (currentDriver == nullptr) return std::nullopt;
    toolbox::LoadResource(currentDriver);
    if (toolbox::ResourceError() != kNoError) return std::nullopt;

    const ScopedHandleLock lock(currentDriver);
    DriverCall(*currentDriver, request, driverStorage);
    return request;
}

bool Succeeds(int16_t selector) {
    const std::optional<DriverRequest> answer = Ask({selector});
    return answer && answer->result == kNoError;
}

DriverPair AskForPair(int16_t selector) {
    const DriverRequest answer = Ask({selector}).value_or(DriverRequest{});
    return {answer.first, answer.second};
}

int32_t AddressValue(const void* pointer) {
    return Ref32<const void>(pointer).Value();
}

int16_t SendSelector(unsigned flags) {
    if (flags & 1) return flags & 2 ? 16 : 14;
    return flags & 4 ? 15 : 10;
}

}  // namespace

void (*DriverCall)(Ptr, DriverRequest&, Handle&) = [](Ptr, DriverRequest&, Handle&) {};

bool LoadDeviceDriver(ResourceId id) {
    if (Ask({kClose})) toolbox::MakeHandlePurgeable(currentDriver);
    currentDriver = GetResourceChecked("DEVK"_code, id);
    if (currentDriver != nullptr) toolbox::MakeHandleUnpurgeable(currentDriver);
    return Succeeds(kOpen);
}

void UnloadDeviceDriver() {
    if (Ask({kUnload})) toolbox::MakeHandlePurgeable(currentDriver);
}

void DriverSetPointer(const void* pointer) {
    Ask({.selector = kSetPointer, .value = AddressValue(pointer)});
}

void DriverSetValue(int32_t value) {
    Ask({.selector = kSetValue, .value = value});
}

void DriverCommand3(int16_t argument) {
    Ask({3, argument});
}

void DriverCommand4(int16_t argument) {
    Ask({4, argument});
}

void DriverCommand7() {
    Ask({7});
}

void DriverCommand8() {
    Ask({8});
}

DriverPair DriverGetPair5() {
    return AskForPair(5);
}

DriverPair DriverGetPair6() {
    return AskForPair(6);
}

DriverPair DriverGetPair9() {
    return AskForPair(9);
}

bool DriverCheck11() {
    return Succeeds(11);
}

bool DriverCheck13() {
    return Succeeds(13);
}

void DriverSetPair254(int16_t first, int32_t value) {
    Ask({.selector = 254, .first = first, .value = value});
}

void DriverSend(const void* data, int16_t value, int16_t count, unsigned flags) {
    Ask({SendSelector(flags), value, count, AddressValue(data)});
}

void DriverSendString(PStringView text, unsigned flags) {
    DriverSend(text.data(), 1, static_cast<int16_t>(text.size()), flags);
}

}  // namespace kz
