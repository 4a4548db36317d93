// The routines of the packages that an application will load, so that its methods may call them
// by name as they call commands.
#pragma once

#include <string>
#include <vector>

namespace kz::build {

// Enters the routines that the packages' resource files in `folders` declare, in the order in
// which the engine finds them: each folder in turn, its files by name. As when they load, of two
// packages with one id below the file-bound range the first found keeps it. A file that is no
// package's resource file is passed over, since the engine refuses it at run time.
void DeclarePackageRoutines(const std::vector<std::string>& folders);

}  // namespace kz::build
