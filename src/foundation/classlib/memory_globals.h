// The first two steps of the class library's start-up and the last two of its shut-down. Its other
// shared objects are declared beside their classes.
#pragma once

namespace kz {

class BlockHeap;

// Where every BaseObject lives. The engine's own arrays are such objects and may be made before
// the class library starts, so the first allocation creates the heap too.
inline BlockHeap* ObjectHeap = nullptr;

// Creates ObjectHeap and TheHandleManager.
void StartClassLibraryMemory();
// Destroys TheHandleManager, and ObjectHeap unless objects are still alive in it.
void StopClassLibraryMemory();

}  // namespace kz
