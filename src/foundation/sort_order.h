// The direction of a sort, shared by the arrays and the lists that sort.
#pragma once

namespace kz {

enum class SortOrder { Descending, Ascending };

}  // namespace kz
