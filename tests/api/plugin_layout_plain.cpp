// The plug-in header seen by a C++ package, without the engine's typed address slots.
#include <cstddef>

#include "kz/plugin.h"
#include "plugin_layout.h"

namespace {
const size_t layout[] = {KZ_PLUGIN_LAYOUT(KZ_PLUGIN_LAYOUT_ITEM)};
}

const size_t* PluginLayoutSeenByPackage(size_t* count) {
    *count = std::size(layout);
    return layout;
}
