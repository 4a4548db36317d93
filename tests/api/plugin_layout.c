/* The plug-in header seen by a C compiler. */
#include "kz/plugin.h"

#include "plugin_layout.h"

static const size_t layout[] = {KZ_PLUGIN_LAYOUT(KZ_PLUGIN_LAYOUT_ITEM)};

const size_t* PluginLayoutSeenByC(size_t* count) {
    *count = sizeof layout / sizeof layout[0];
    return layout;
}
