// Stand-ins for what is declared but not written yet.
#include "commands/process_hooks.h"

namespace kz {

void ReleaseSystemState() {}

}  // namespace kz
