/*
 * Wraps single calls in what they need while they run: a current resource file, a menu bar or a
 * locked handle. The locked variant of the dialog call passes its text on to the plain one.
 */
#include "foundation/call_wrappers.h"

#include "foundation/editor_hooks.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/processes/scheduler.h"
#include "shell/shell_services.h"

namespace kz {

namespace {

constexpr int16_t kModeWithOwnMenus = 3;
constexpr int kUsersMenuBar = 3;

}  // namespace

void CallWithEngineResourceFile(void* parameter, void (*procedure)(void* parameter)) {
    const CurrentResourceFileScope engineFile(MainResourceFile());
    procedure(parameter);
}

void YieldIfSliceUsed() {
    SwitchToSchedulerIfDue();
}

void ShowUsersDialogText(void* dialog, int16_t mode, PStringView text, int32_t extra) {
    // Copied first, so the menu bar and the dialog work from text that no longer depends on the
    // caller's storage.
    const PString80 shown = text;
    if (mode == kModeWithOwnMenus) InstallMenuBar(kUsersMenuBar);
    RunUsersDialogText(dialog, mode, shown, extra);
}

void ShowUsersDialogTextLocked(void* dialog, int16_t mode, Handle text, int32_t extra) {
    // Holds the block in place until the dialog returns, because the text is read straight from
    // it.
    const ScopedHandleLock lock(text);
    ShowUsersDialogText(dialog, mode, ByteReader(HandleBytes(text)).ReadPString(), extra);
}

OptionsRecord& InitOptionsRecord(OptionsRecord& options) {
    options.flags = {true, true, false, true, true, true};
    for (OptionsRecord::Group& group : options.groups) group.first = group.second = 0;
    options.groupsInUse = false;
    return options;
}

}  // namespace kz
