// What the opening of a database asks of the plug-in host.
#pragma once

namespace kz {

// Reads the list of package files from the structure, loads the packages of the package folders,
// and checks that their resource ids differ. Can yield.
void LoadPackages();

// Once the data file is open: reads the hot links and the environment of the class library, and
// sends selector -1 to every package. Can yield.
void InitialisePackages();

}  // namespace kz
