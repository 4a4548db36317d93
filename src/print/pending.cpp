// Stand-ins for what is declared but not written yet.
#include "print/process_hooks.h"

namespace kz {

void EndProcessPrinting() {}
void ReleasePrintGlobals() {}

}  // namespace kz
