// Stand-ins for what is declared but not written yet.
#include "editors/choice_lists/choice_lists.h"
#include "editors/process_hooks.h"
#include "editors/query_editors.h"
#include "foundation/editor_hooks.h"
#include "foundation/resources.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "shell/event_log.h"
#include "shell/resources/res_file.h"

namespace kz {

// What the picture library and the menus of tables and fields keep until quit is for their owners
// to release here; this stand-in releases nothing.
void ReleaseEditorGlobals() {}

// The users and groups dialog over a text: no editor shows one yet.
void RunUsersDialogText(void*, int16_t, PStringView, int32_t) {
    RaiseNotAvailable();
}

}  // namespace kz
