// Stand-ins for what is declared but not written yet.
#include "editors/choice_lists/choice_lists.h"
#include "editors/process_hooks.h"
#include "editors/query_editors.h"
#include "editors/tips.h"
#include "editors/users/users_editor.h"
#include "foundation/editor_hooks.h"
#include "foundation/resources.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "shell/event_log.h"
#include "shell/resources/res_file.h"

namespace kz {
namespace {

constexpr int16_t kTipTexts = 6990;
constexpr int16_t kTipsNotAvailableItem = 1;
constexpr int16_t kTipsProcessItem = 2;

}  // namespace

void ReleaseEditorGlobals() {}

bool RunUsersAndGroupsEditor() {
    RaiseNotAvailable();
    return false;
}

void RunUsersDialogText(void*, int16_t, PStringView, int32_t) {
    RaiseNotAvailable();
}

// The dialog is a form of the class library, which is not written. At start-up, which nobody asked
// for, the event log says so. Asked for from the Help menu, whose entries the frame's window
// procedure runs, the user is told from a process of its own.
void ShowTipOfTheDay(std::string_view path, bool byUser) {
    if (!byUser) {
        const PString255 document(path);
        WriteEventLogEntry(LogEvent::TipsNotShown, {PStringView(document)});
        return;
    }
    ShowAttentionAlertApart(GetIndStringCached(kTipTexts, kTipsProcessItem),
                            GetIndStringCached(kTipTexts, kTipsNotAvailableItem));
}

void RunIndexedSearchDialog(TableNumber) {
    RaiseNotAvailable();
}

}  // namespace kz
