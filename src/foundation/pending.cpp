// Stand-ins for calls into parts of the foundation that are not written yet.
#include "foundation/call_wrappers.h"
#include "foundation/classlib/base_object.h"
#include "platform/result_code.h"

namespace kz {

// With HandleStream and BufferStream: open the stream, call ReadFrom or WriteTo, close it.
Status BaseObject::LoadFromHandle(Handle, int32_t) {
    return kNotAvailable;
}
Status BaseObject::SaveToHandle(Handle&, int32_t) {
    return kNotAvailable;
}
Status BaseObject::LoadFromBuffer(const void*, int32_t, int32_t) {
    return kNotAvailable;
}

// Until there is a ThermometerWindow, no process has one whose title could change.
void ProgressSetTemporaryTitle(PStringView) {}
void ProgressRestoreTitle() {}

}  // namespace kz
