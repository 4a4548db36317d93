#include "shell/startup/command_line.h"

#include "platform/toolbox/paths.h"

namespace kz {
namespace {

CommandLine Startup;

}  // namespace

std::optional<CommandLine> ParseCommandLine(std::span<const std::string_view> arguments,
                                            std::string& problem) {
    if (arguments.empty()) return CommandLine{};
    if (arguments.size() > 1) {
        problem = "give at most one structure file";
        return std::nullopt;
    }
    const std::string_view file = arguments.front();
    // A name that begins with a dash would be taken for an option by anyone reading the line.
    if (file.empty() || file.starts_with('-')) {
        problem = "unknown option " + std::string(file);
        return std::nullopt;
    }
    // The layer's default folder becomes the program's, so a relative name must be resolved now.
    return CommandLine{.structurePath = EnginePathOf(file)};
}

const CommandLine& StartupCommandLine() {
    return Startup;
}

void SetStartupCommandLine(CommandLine commandLine) {
    Startup = std::move(commandLine);
}

}  // namespace kz
