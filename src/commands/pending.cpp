// Stand-ins for what is declared but not written yet.
#include "commands/opening_hooks.h"
#include "commands/process_hooks.h"

namespace kz {

void NewLanguageResFileTable() {}
void CloseLanguageResFiles() {}

ResultOr<int32_t> CountSerialInput(int16_t) {
    return Failure{kFileNotOpen};
}
void ReleaseSystemState() {}

}  // namespace kz
