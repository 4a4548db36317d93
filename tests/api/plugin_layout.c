/* The plug-in header seen by a C compiler. */
#include "kz/plugin.h"

#include "plugin_layout.h"

static const size_t layout[] = {KZ_PLUGIN_LAYOUT(KZ_PLUGIN_LAYOUT_ITEM)};

const size_t* PluginLayoutSeenByC(size_t* count) {
    *count = sizeof layout / sizeof layout[0];
    return layout;
}

/* Calls the process procedure in the slot, as a package calls the engine's routines; 0 when the
 * slot decodes to no procedure. */
int32_t PluginCallsProcedureIn(uint32_t slot, int32_t parameter) {
    const KZProcessProcedure procedure = (KZProcessProcedure)KZSlotToProcedure(slot);
    if (procedure == NULL) return 0;
    procedure(parameter);
    return 1;
}
