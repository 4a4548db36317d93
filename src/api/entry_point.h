// The engine's one entry point, which plug-ins and the class library's bridge call.
#pragma once

#include <cstdint>

namespace kz {

struct EntryParamBlock;

// Runs the service of the selector, whose sign is ignored, on the block. May yield.
void EntryPointDispatcher(int32_t selector, EntryParamBlock* block);

}  // namespace kz
