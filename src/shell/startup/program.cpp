/*
 * Takes the program through its start in a fixed order and turns each early failure into a message
 * and an exit status. The command line is parsed first, then the settings folder is claimed, and
 * only the copy that holds the claim goes on to the debug switches, the folder, the window
 * classes, the frame and the main routine. Once creating the frame has been tried, both ways out
 * pass through ShutdownShell; the earlier returns do not.
 */
#include "shell/startup/program.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/system_info.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/paths.h"
#include "shell/shell_services.h"
#include "shell/startup/command_line.h"
#include "shell/startup/frame.h"
#include "shell/startup/main_routine.h"
#include "shell/startup/one_copy.h"
#include "shell/startup/user_process.h"

namespace kz {
namespace {

constexpr std::string_view kProductName = "KZ";

// Each row pairs a type code with an extension and a description. A code is not a unique key:
// 'paTH' has one row for PTH and another for PAT.
const FileTypeRow kFileTypes[] = {
    {"BAS5"_code, "KZB", "Database v5"},
    {"dat5"_code, "KZD", "Data file"},
    {"BASY"_code, "KZC", "Compiled databases"},
    {"paTH"_code, "PTH", "Path file"},
    {"REPT"_code, "RPT", "Report file"},
    {"VAR1"_code, "VAR", "Variables file"},
    {"SETT"_code, "SET", "Set file"},
    {"RECH"_code, "FND", "Search file"},
    {"KZET"_code, "LBL", "Label file"},
    {"KZUG"_code, "PWD", "Password file"},
    {"KLOG"_code, "LOG", "Log file"},
    {"paTH"_code, "PAT", "Connection path file"},
    {"dax5"_code, "DAX", "Secondary segment file"},
    {"KZpx"_code, "KZX", "External Packages"},
    {"CTDC"_code, "KCT", "Chart document"},
    {"TEXT"_code, "TXT", "Text file"},
    {"DIFF"_code, "DIF", "DIF file"},
    {"SYLK"_code, "SLK", "SYLK file"},
    {"DBFF"_code, "DBF", "dBASE file"},
    {"KZIE"_code, "KZI", "Interchange file"},
    {"KZST"_code, "KZS", "Transfer settings"},
};

void Say(std::string_view text) {
    host::WriteDiagnostic("KZ: " + std::string(text));
}

}  // namespace

std::span<const FileTypeRow> ProgramFileTypes() {
    return kFileTypes;
}

int RunProgram(std::span<char* const> arguments) {
    return RunProgram(arguments, UserProcessBody);
}

int RunProgram(std::span<char* const> arguments, const ProcessBody& userProcessBody) {
    // Drops the program's own name, the first argument. An empty span gives no words, since
    // stepping past its start would be invalid.
    const std::vector<std::string_view> words(arguments.begin() + (arguments.empty() ? 0 : 1),
                                              arguments.end());
    std::string problem;
    std::optional<CommandLine> commandLine = ParseCommandLine(words, problem);
    if (!commandLine) {
        Say(problem + "; usage: KZ [STRUCTURE]");
        return kExitBadCommandLine;
    }
    // A holder that has not yet written its id is answered as 0, which still counts as a value, so
    // this copy leaves in that case too.
    if (const std::optional<uint32_t> other = ClaimSettingsFolder()) {
        Say("already running as process " + std::to_string(*other) + " with the settings in " +
            host::HomeFolder());
        return EXIT_SUCCESS;
    }
    SetStartupCommandLine(std::move(*commandLine));
    if (!ReadDebugSwitches()) {
        Say("stopped at start, as KZDEBUG.INI asks");
        return EXIT_FAILURE;
    }

    ApplicationFolder = host::ProgramFolder();
    // The classes are registered only if the folder could be set, because the second test is
    // skipped when the first fails.
    if (SetDefaultFolder(ApplicationFolder) != kNoError || !RegisterWindowClasses()) {
        Say("cannot set up its windows");
        return EXIT_FAILURE;
    }
    toolbox::SetFileTypeTable(ProgramFileTypes());
    if (CreateFrameWindow(kProductName) != kNoError) {
        Say("cannot read its resource file KZ.RSR in " + ApplicationFolder);
        ShutdownShell();
        return EXIT_FAILURE;
    }
    MainRoutineRunning = true;
    const int status = MainRoutine(userProcessBody);
    MainRoutineRunning = false;
    ShutdownShell();
    return status;
}

}  // namespace kz
