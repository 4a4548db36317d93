// The command "kzbuild resources".
#pragma once

#include <string>

namespace kz::build {

// Compiles every .yaml file in and below the source folder into the resource files they name.
void BuildProgramResources(const std::string& sourceFolder, const std::string& outputFolder);

}  // namespace kz::build
