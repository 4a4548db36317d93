// The program from its start to its exit: the command line, the one running copy of each settings
// folder, the frame and the layer, the main routine and the shut-down.
#pragma once

#include <span>

#include "platform/toolbox/files.h"
#include "shell/processes/process_creation.h"

namespace kz {

constexpr int kExitBadCommandLine = 2;

// The file types of the program's own documents and of the files it exchanges, with the
// extensions their files are named with; the layer takes them at the start.
std::span<const FileTypeRow> ProgramFileTypes();

// What main does, with its arguments; answers the exit status. A start that fails says why on
// standard error and ends the program with a failure status, often from inside a process.
int RunProgram(std::span<char* const> arguments);

// The same with another body for the user process, for a program built on the engine.
int RunProgram(std::span<char* const> arguments, const ProcessBody& userProcessBody);

}  // namespace kz
