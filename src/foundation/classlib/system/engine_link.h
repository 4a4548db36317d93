// What the system services ask of the engine. The class library's bridge implements these; while
// there is no bridge, each does nothing.
#pragma once

#include <cstdint>

namespace kz {

class ResourceFile;
class String;

bool EngineLinked();
// The engine's attention alert with the text. Yields while it is shown.
void AlertThroughEngine(const String& text);
// The same with an item of a 'STR#' list of the file. Yields while it is shown.
void AlertResourceTextThroughEngine(ResourceFile& file, int16_t listId, int16_t index);
// The class library's own event routines in place of the engine's, so that a modal loop runs no
// engine process; Resume puts the engine's back.
void SuspendEngineEventPatches();
void ResumeEngineEventPatches();

}  // namespace kz
