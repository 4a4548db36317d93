// Stand-ins for calls into parts of the foundation that are not written yet.
#include "foundation/call_wrappers.h"
#include "foundation/classlib/base_object.h"
#include "platform/result_code.h"

namespace kz {

// Until there is a ThermometerWindow, no process has one whose title could change.
void ProgressSetTemporaryTitle(PStringView) {}
void ProgressRestoreTitle() {}

}  // namespace kz
