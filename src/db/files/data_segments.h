// Spreading the data file over further files.
#pragma once

#include <optional>
#include <string>

#include "platform/pstring.h"

namespace kz {

// Asks the user for a new segment. From then on the data grow there, and no longer in the segments
// that had no limit. True when one was added; a failure is raised. Yields.
bool RunDataSegmentsDialog();

// The shell's part: the engine path that the user chose, or none. Yields.
std::optional<std::string> AskForDataSegmentPath(PStringView proposedName);

}  // namespace kz
