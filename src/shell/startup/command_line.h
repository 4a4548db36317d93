// What the program is asked to do when it starts: `KZ` alone opens the structure named after the
// program, `KZ FILE` opens that one.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kz {

struct CommandLine {
    // An engine path, made absolute from the folder the program was started in; empty for the
    // structure named after the program.
    std::string structurePath;
};

// Empty, with the reason in `problem`, for anything but one file or none.
std::optional<CommandLine> ParseCommandLine(std::span<const std::string_view> arguments,
                                            std::string& problem);

// The one that start-up parsed. Read by the user process when it opens the structure.
const CommandLine& StartupCommandLine();
void SetStartupCommandLine(CommandLine commandLine);

}  // namespace kz
