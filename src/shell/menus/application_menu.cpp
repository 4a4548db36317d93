#include "shell/menus/application_menu.h"

#include <array>
#include <vector>

#include "commands/screen/process_windows.h"
#include "db/engine/data_file.h"
#include "db/engine/records/record_stack.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "debugger/process_hooks.h"
#include "editors/about_box.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "foundation/resources.h"
#include "language/runtime/methods.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "print/process_hooks.h"
#include "shell/menus/help_menu.h"
#include "shell/processes/process_record.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {
namespace {

constexpr const char* kAboutForm = "About";
constexpr const char* kTableListVariable = "List1";
constexpr int16_t kAboutRowHeight = 16;
constexpr int16_t kTableNameLength = 31;
constexpr int16_t kAboutItem = 1;

// The buttons of the About form and the items of the list that hold the addresses they open.
constexpr int16_t kAboutAddresses = 1001;
struct AddressButton {
    const char* button;
    int16_t item;
};
constexpr std::array<AddressButton, 4> kAddressButtons = {{
    {"vwww1", 38},
    {"vwww2", 39},
    {"vwww3", 40},
    {"vwww4", 41},
}};

bool AboutShowing = false;

void OpenAddressOfButton(PStringView button) {
    for (const auto& [name, item] : kAddressButtons) {
        if (button != std::string_view(name)) continue;
        const PString255 address = GetIndStringCached(kAboutAddresses, item);
        if (!address.empty()) static_cast<void>(OpenAddressOnDesktop(address.View()));
    }
}

// The method's printing ends with it, and the windows it opened and the records it pushed and
// left go; those of the method that was running when About was chosen stay.
void RunAboutMethod(int method) {
    const ScopedPort port;
    const int windowsBefore = ProcessWindowDepth();
    const std::vector<size_t> pushedBefore = PushedRecordDepths();
    {
        const ScopedValue running(CurrentProcess->runningAboutMethod, true);
        static_cast<void>(RunTopLevelMethod(method));
    }
    EndProcessPrinting();
    while (ProcessWindowDepth() > windowsBefore) {
        if (WindowRecord* window = CurrentProcessWindow()) toolbox::DisposeWindow(window);
        PopProcessWindow();
    }
    ClearPushedRecordsAbove(pushedBefore);
}

void RunAboutForm() {
    DialogContext* const context = NewDialogContext();
    if (context == nullptr) return;
    HierList list;
    InitHierList(&list, PresetSelection::No, kTableNameLength);
    FillAboutTableList(&list);
    SetDialogVariableLong(*context, kTableListVariable, HierListReference(&list));
    const ScopedPort port;
    DialogContext* const dialog = OpenFormDialog(kAboutForm, {}, context);
    if (dialog == nullptr) {
        DisposeDialogContext(context);
        DisposeHierList(&list);
        return;
    }
    DialogRound round;
    while (!round.ended) {
        round = RunDialogModal(*dialog);
        if (!round.ended) OpenAddressOfButton(round.object);
    }
    CloseFormDialog(dialog);
    DisposeHierList(&list);
}

}  // namespace

bool IsAboutShowing() {
    return AboutShowing;
}

void FillAboutTableList(HierList* list) {
    ClearHierList(list);
    // Laying the list out takes its row height from its font, but never below the minimum.
    list->rowHeight = kAboutRowHeight;
    list->minimumRowHeight = kAboutRowHeight;
    HierListItem* last = nullptr;
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        if (AppendHierListItem(list, {.text = TableName(table)}, list->firstItem, last) == nullptr)
            return;
    }
}

void ShowAbout() {
    HideDebuggerWindow();
    if (AboutShowing || CurrentProcess->inDialog || CurrentProcess->runningAboutMethod) return;
    const ScopedValue showing(AboutShowing, true);
    if (const int method = AboutMethodName.empty() ? 0 : FindMethodByName(AboutMethodName)) {
        return RunAboutMethod(method);
    }
    if (StructureResourceFile == kNoResFile || !IsDataFileOpen()) return;
    RunAboutForm();
}

bool HandleAppMenuChoice(MenuChoice choice) {
    if (choice.menuId == kHelpMenuId || choice.menuId == -kHelpMenuId) {
        static_cast<void>(HandleHelpMenuCommand(choice));
        return true;
    }
    if (choice.menuId != kApplicationMenuId) return false;
    // The other items of the menu would open desk accessories, which this platform has none of.
    if (choice.item == kAboutItem) ShowAbout();
    return true;
}

}  // namespace kz
