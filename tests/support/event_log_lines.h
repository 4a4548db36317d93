// The event log writes to the program's standard error, and every run that opens a database says
// so there in two lines ("2026-12-29 09:00:48 KZ: The database orders.KZB is open." and "... KZ:
// The data file of orders.KZB has a cache of 65536 KB."). Tests that hold a run's standard error
// to be empty or exact take those lines out first, and nothing else.
#pragma once

#include <string>
#include <string_view>

namespace kz::test {

// The output without the lines that tell of a database opened.
std::string WithoutDatabaseOpened(std::string_view output);

// For a death test, which matches what the child wrote against a pattern: nothing at all, or only
// the lines of a database opened.
extern const char* const kNothingButDatabaseOpened;

}  // namespace kz::test
