// What the engine gives back when memory runs short.
#pragma once

#include <cstdint>

namespace kz {

// The routine that the memory layer calls when an allocation fails: it gives back what can be
// read or made again, that is resources that nobody changed, the data file's pages that nobody
// holds, pictures that no form shows, and the web server's idle processes; then it asks the
// packages. Nothing while PurgeAllowed is off. Answers the bytes freed, or at least a sign that
// something was, since the allocation is tried again for as long as that is not 0. Does not yield.
int32_t EngineGrowZone(int32_t bytesNeeded);

}  // namespace kz
