// The program's resources, for tests that do not start the whole engine.
#pragma once

namespace kz::test {

// Opens the built KZ.RSR as the current resource file, with the program's byte-order conversion and
// its templates in place, as start-up does. Calling it again does no harm.
void UseProgramResources();

}  // namespace kz::test
