// The start-up and shut-down of the class library's core. The bridge to the engine runs them around
// its own steps: it makes itself, TheSystem and the objects of the user interface afterwards, in
// that order, and destroys them first.
#pragma once

namespace kz {

class ResourceFile;

// The application's resource file, from which the class library reads its texts and lists. Set by
// the bridge when it loads its settings; not owned here, and null until then.
inline ResourceFile* ApplicationResources = nullptr;

// Creates ObjectHeap, TheHandleManager and TheCharsetConverter. False when the character tables
// are not in the open resource files; Mac Roman and Windows-1252 still convert then.
bool StartClassLibraryCore();
void StopClassLibraryCore();

}  // namespace kz
