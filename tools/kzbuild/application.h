// The command "kzbuild application": a folder of text becomes a structure file. The source format
// is taught in docs/applications.md.
#pragma once

#include <string>

namespace kz::build {

// Reads application.yaml and the method files of the folder, and replaces the structure file at
// `output` in one step. A mistake stops the program with file, line and reason before anything is
// written, and so does a structure at `output` that is open or has tables or fields that the
// sources lack.
void BuildApplication(const std::string& sourceFolder, const std::string& output);

}  // namespace kz::build
