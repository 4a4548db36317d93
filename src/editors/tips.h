// The tip of the day: one paragraph of a tips document at a time.
#pragma once

#include <string_view>

namespace kz {

// Shows the tips of the document at the engine path. At start-up, `byUser` is false and the user
// may have asked to see no more tips. Yields.
void ShowTipOfTheDay(std::string_view path, bool byUser);

}  // namespace kz
