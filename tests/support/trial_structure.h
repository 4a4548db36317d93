// What the programs that screen tests drive do first: each run opens a copy of its application of
// its own, in a folder of KZ_HOME (or of the temporary folder) named after the program and the
// run, so that runs side by side do not share a data file. Header only: the programs link the
// engine alone.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kz::test {

// The copy's structure file, or an empty path when the copy could not be made. The data file is
// made at the first opening, so a build that has not run the program has none to copy.
inline std::filesystem::path CopyStructureForRun(const std::filesystem::path& built,
                                                 const std::string& program) {
    namespace fs = std::filesystem;
    const char* home = std::getenv("KZ_HOME");
    const fs::path folder = fs::path(home != nullptr ? home : fs::temp_directory_path().c_str()) /
                            (program + "_" + std::to_string(getpid()));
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

}  // namespace kz::test
