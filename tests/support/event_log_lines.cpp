/*
 * Recognises the log lines of an opened database, by line for removal and as a whole for a
 * pattern.
 */
#include "support/event_log_lines.h"

#include <regex>

namespace kz::test {

namespace {

// A source name, then the text of the event, as the program's resources give it.
const std::regex kDatabaseOpened(
    "^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [^:\n]+: (The database [^\n]+ is "
    "open|The data file of [^\n]+ has a cache of [0-9]+ KB)\\.$");

}  // namespace

// The group is optional as a whole: both lines in this order, or neither.
const char* const kNothingButDatabaseOpened =
    "^([0-9-]+ [0-9:]+ [^:\n]+: The database [^\n]+ is open\\.\n"
    "[0-9-]+ [0-9:]+ [^:\n]+: The data file of [^\n]+ has a cache of [0-9]+ KB\\.\n)?$";

std::string WithoutDatabaseOpened(std::string_view output) {
    std::string kept;
    while (!output.empty()) {
        const size_t end = output.find('\n');
        const std::string_view line = output.substr(0, end);
        // A last line without a newline is taken whole, so `output` shrinks at each pass and the
        // loop ends.
        const std::string_view withEnd =
            end == std::string_view::npos ? output : output.substr(0, end + 1);
        if (!std::regex_match(line.begin(), line.end(), kDatabaseOpened)) kept += withEnd;
        output.remove_prefix(withEnd.size());
    }
    return kept;
}

}  // namespace kz::test
