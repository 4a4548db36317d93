// Output drivers kept as 'DEVK' code resources, one at a time. This platform cannot run such code,
// so a driver that exists opens successfully, ignores every request and answers zeros.
//
// While no driver is loaded every request does nothing.
#pragma once

#include <cstdint>

#include "platform/byte_io.h"
#include "platform/toolbox/resources.h"

namespace kz {

struct [[gnu::packed]] DriverRequest {
    int16_t selector = 0;
    // Arguments on the way in, results on the way out.
    int16_t first = 0;
    int16_t second = 0;
    // A number, or the value of a Ref32.
    int32_t value = 0;
    int16_t result = 0;  // a result code, in the two bytes that drivers write
};
static_assert(sizeof(DriverRequest) == 12);

// Runs the driver's code; for a platform that can to set.
extern void (*DriverCall)(Ptr code, DriverRequest& request, Handle& storage);

// Closes the current driver first. False when the resource is missing or the driver refuses.
[[nodiscard]] bool LoadDeviceDriver(ResourceId id);
void UnloadDeviceDriver();

// What a numbered request means is between the caller and the driver.
struct DriverPair {
    int16_t first = 0;
    int16_t second = 0;
};

void DriverSetPointer(const void* pointer);
void DriverSetValue(int32_t value);
void DriverCommand3(int16_t argument);
void DriverCommand4(int16_t argument);
void DriverCommand7();
void DriverCommand8();
DriverPair DriverGetPair5();
DriverPair DriverGetPair6();
DriverPair DriverGetPair9();
bool DriverCheck11();
bool DriverCheck13();
void DriverSetPair254(int16_t first, int32_t value);

// Bits 1, 2 and 4 of `flags` choose among the driver's four ways of sending.
void DriverSend(const void* data, int16_t value, int16_t count, unsigned flags);
void DriverSendString(PStringView text, unsigned flags);

}  // namespace kz
