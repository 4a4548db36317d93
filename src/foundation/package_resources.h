// Where the resources of a loaded package are. The plug-in host answers.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/toolbox/resources.h"

namespace kz {

struct PackageThemeList {
    ResourceFileRef file = kNoResourceFile;  // when the package has none of its own
    ResourceId id = 0;                       // of its 'THM#' resource
};

// Empty when no such package is loaded.
std::optional<PackageThemeList> FindPackageThemeList(int16_t packageNumber);

}  // namespace kz
