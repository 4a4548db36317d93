// Where a test finds things, and where it may write.
#pragma once

#include <filesystem>

namespace kz::test {

// A folder that belongs to this run of the test program and is removed when the run ends.
// $KZ_HOME is its subfolder "home".
const std::filesystem::path& ScratchFolder();

// The root of the repository.
std::filesystem::path SourceFolder();

// Holds the test program, KZ, kzbuild and the built resource files.
std::filesystem::path ProgramFolder();

}  // namespace kz::test
