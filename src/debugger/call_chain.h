// How the runners of code keep the running process's call chain. Each push is matched by one pop.
// The runner calls these for every method, so they must be quick; none yields.
#pragma once

#include <cstdint>

namespace kz {

struct MethodContext;

void PushProjectMethodFrame(int method);
void PushDatabaseMethodFrame(int index);
void PushTriggerFrame(int table);
void PopCallFrame();

// The method of the top frame has its locals and is about to run; it has ended.
void StartCallFrame(MethodContext& context);
void EndCallFrame();

void NoteFreeStack(int32_t freeBytes);

}  // namespace kz
