// What the trial programs that screen tests drive share: each run opens a copy of its own of the
// structure that the build compiled for it, in a folder of the run's own below $KZ_HOME (or the
// temporary folder), so that runs side by side do not share a data file. Header only: the trials
// link the engine and nothing of the tests.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "shell/startup/program.h"

namespace kz::test {

// The copy's path; empty when it could not be made. The data file goes with the structure when
// the build has one: it is made at the first opening.
inline std::filesystem::path CopyTrialStructure(const std::filesystem::path& built,
                                                const std::string& trial) {
    namespace fs = std::filesystem;
    const char* home = std::getenv("KZ_HOME");
    const fs::path folder = fs::path(home != nullptr ? home : fs::temp_directory_path().c_str()) /
                            (trial + "_" + std::to_string(getpid()));
    std::error_code failed;
    fs::create_directories(folder, failed);
    for (const char* extension : {".KZB", ".KZD"}) {
        const fs::path file = fs::path(built).replace_extension(extension);
        if (!fs::exists(file)) continue;
        fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing, failed);
        if (failed) return {};
    }
    return folder / built.filename();
}

// The program's own start on a copy of the built structure, with the trial's body as the user
// process; answers the exit status, 6 when no copy could be made.
inline int RunTrialProgram(const std::filesystem::path& built, const std::string& trial,
                           const ProcessBody& userProcessBody) {
    const std::filesystem::path copy = CopyTrialStructure(built, trial);
    if (copy.empty()) return 6;
    std::string program = trial;
    std::string structure = copy.string();
    char* arguments[] = {program.data(), structure.data()};
    return RunProgram(arguments, userProcessBody);
}

}  // namespace kz::test
