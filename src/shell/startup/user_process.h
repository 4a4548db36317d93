// The user process: the first one that the outer loop makes. It opens the structure, runs the
// start-up methods and then, while the application has a menu bar, the user environment's own
// event loop. When it has nothing more to do it marks itself finished and waits to be ended.
#pragma once

#include <functional>
#include <string>

namespace kz {

// Runs a method at the top of the user process: a start-up method, or a menu item's. The error of
// the last method does not reach it, and what the method left behind (its print job, its windows,
// its pushed records) goes with it. Yields.
void RunAtTopOfUserProcess(const std::function<void()>& run);
// The project method of that number, as above.
void RunStartupMethod(int method);

// The body given to NewProcess. It never returns.
[[noreturn]] void UserProcessBody();

// Opens the structure of the command line, or the one named after the program. A structure that
// cannot be opened is reported on standard error, and the program ends with a failure status.
void OpenStartupStructure();

// The structure that KZ opens when it is given none: the program's name with the extension KZC, in
// the program's folder. An engine path.
std::string DefaultStructurePath();

}  // namespace kz
