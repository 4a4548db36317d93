// The program of the sample order book on a display, for a test to work its users and groups as its
// administrator: the order book, here with a password for its designer, lets its administrator in
// at the opening, and its menu opens the editor. Once the editor has closed, the user named "Ann"
// logs in twice through the log-in dialog: the test types a wrong password first, then the one it
// set in the editor.
//
// It tells what happens on standard output, points in global coordinates:
//   folder PATH           where the lists are printed and the users exported
//   menu H V              the middle of the title of the menu "Order book"
//   title N H V           the middle of the Nth title of the bar, the order book's being the first
//   front window K        a window of kind K that no dialog shows came to the front
//   front NAME            a dialog of the engine came to the front
//   user NAME H V         a row of the users
//   group NAME H V        a row of the groups
//   members H V           the middle of the list of the selected group's members
//   member NAME H V       a row of it
//   in GROUP: NAME...     the members of a group, each time they change
//   item NAME H V         the middle of an object of the dialog in front
//   closed                the editor closed
//   exported U G          the numbers of users and of groups in the exported file
//   login ANSWER USER     a log-in ended: accepted or cancelled, and who is the user then
// It ends with 0.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "db/files/login_hooks.h"
#include "db/files/structure.h"
#include "db/files/user_records.h"
#include "editors/users/current_user.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/desktop/menus/menu_bar.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/resources/resource_flipper.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"
#include "support/trial_structure.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEditorName = "Users and Groups";
constexpr int kSampleMenuTitle = 1;
constexpr int kLastSampleMenuTitle = 4;
constexpr int32_t kWatchTicks = 6;
constexpr int32_t kWatcherStack = 256 * 1024;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(Point global) {
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

std::map<std::string, std::string> Shown;
decltype(&toolbox::WaitNextEvent) Wrapped = nullptr;
WindowPtr EditorWindow = nullptr;
bool EditorGone = false;
fs::path Folder;

void Tell(const std::string& key, const std::string& value) {
    if (Shown[key] == value) return;
    Shown[key] = value;
    Say(key + " " + value);
}

// The bar shows the Edit menu first, then the application's titles, the order book's first.
void TellMenu() {
    const Rect title = MenuTitleRect(kSampleMenuTitle);
    if (!title.IsEmpty()) Tell("menu", Place(title.Center()));
    for (int index = kSampleMenuTitle + 1; index <= kLastSampleMenuTitle; ++index) {
        const Rect other = MenuTitleRect(index);
        if (!other.IsEmpty()) Tell("title " + std::to_string(index), Place(other.Center()));
    }
}

void TellRows(DialogContext& dialog, const char* list, const std::string& key) {
    HierList* rows = HierListFromReference(GetDialogVariableLong(dialog, list));
    if (rows == nullptr) return;
    for (int row = 1; row <= rows->rowCount; ++row) {
        const HierListItem* item = HierListRowItem(rows, row);
        if (item == nullptr) continue;
        const Rect rect = HierListRowRect(rows, row);
        Tell(key + " " + item->text.ToString(),
             Place(toolbox::LocalToGlobal(
                 {static_cast<int16_t>(rect.Center().v), static_cast<int16_t>(rect.left + 30)})));
    }
}

void TellGroups() {
    for (const UserTable& table : UserTables) {
        for (const GroupRecord& group : table.groups) {
            std::string names;
            for (const int16_t member : group.members) {
                const UserRecord* user = GetUserRecord(member);
                names += " " + (user != nullptr ? user->name.ToString() : std::to_string(member));
            }
            Tell("in " + group.name.ToString() + ":", names.empty() ? names : names.substr(1));
        }
    }
}

void TellDialog(DialogContext& dialog) {
    const std::string name = dialog.dialogName.ToString();
    Tell("front", name);
    const ScopedPort port(dialog.formWindow->window);
    for (const char* object : {"bNewUser", "bPrint", "bExport", "bImport", "bOK", "bChange",
                               "UserName", "Password", "pass1", "bNewGroup", "NameGroup"}) {
        const Rect rect = GetDialogVariableObjectRect(dialog, object);
        if (!rect.IsEmpty())
            Tell(std::string("item ") + object, Place(toolbox::LocalToGlobal(rect.Center())));
    }
    if (name != kEditorName) return;
    EditorWindow = dialog.formWindow->window;
    TellRows(dialog, "tUsers", "user");
    TellRows(dialog, "tGroups", "group");
    TellRows(dialog, "tMembers", "member");
    Tell("members",
         Place(toolbox::LocalToGlobal(GetDialogVariableObjectRect(dialog, "tMembers").Center())));
    TellGroups();
}

void LookAtTheScreen() {
    TellMenu();
    const WindowPtr front = toolbox::FrontWindow();
    if (DialogContext* dialog = DialogOfWindow(front)) {
        TellDialog(*dialog);
    } else if (front != nullptr) {
        Tell("front", "window " + std::to_string(front->kind));
    }
    // The print and file dialogs come in front of the editor without closing it.
    if (EditorWindow != nullptr && !toolbox::IsWindow(EditorWindow)) EditorGone = true;
}

bool Watch(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    const bool got = Wrapped(mask, event, sleepTicks);
    LookAtTheScreen();
    return got;
}

void TellExported() {
    ResultOr<ByteVector> bytes = host::ReadWholeFile((Folder / "ann.PWD").string());
    if (!bytes.Ok() || !ResConvertToNative(ByteOrder::Big, kUserTableType, bytes.value)) {
        Say("exported none");
        return;
    }
    const std::optional<UserTable> table = DecodeUserTable(bytes.value);
    if (!table) return Say("exported none");
    Say("exported " + std::to_string(table->users.size()) + " " +
        std::to_string(table->groups.size()));
}

void TellLogin() {
    const LoginResult result = Login(LoginOccasion::ChangeOfUser);
    const UserRecord* user = GetUserRecord(CurrentUserNumber);
    Say(std::string("login ") + (result == LoginResult::Accepted ? "accepted " : "cancelled ") +
        (user != nullptr ? user->name.ToString() : "nobody"));
}

// Waits in a process of its own for the editor, which runs in the process of the menu item, to
// come and go; then logs in as the test types.
void AfterTheEditor() {
    CurrentProcess->startupPending = false;
    while (!EditorGone) {
        DelayCurrentProcess(kWatchTicks);
        LookAtTheScreen();
    }
    Say("closed");
    TellExported();
    StructureHeader.typedNameLogin = true;
    TellLogin();
    TellLogin();
    ExitProgram(0);
}

void UserBody() {
    Say("folder " + Folder.string());
    toolbox::SetPrintDestination((Folder / "users.pdf").string());
    Wrapped = WaitNextEventTrap.Installed();
    const ScopedTrapPatch watch(WaitNextEventTrap, Watch);
    if (NewProcess(AfterTheEditor, 1, kWatcherStack, PString31("Log-in trial")) <= 0) {
        ExitProgram(7);
    }
    UserProcessBody();
}

}  // namespace
}  // namespace kz

// As the other trials: what the host's libraries keep at exit is not this driver's business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main() {
    const std::filesystem::path copy =
        kz::test::CopyTrialStructure(KZ_USERS_TRIAL_STRUCTURE, "users_trial");
    if (copy.empty()) return 6;
    kz::Folder = copy.parent_path();
    std::string program = "users_trial";
    std::string structure = copy.string();
    char* arguments[] = {program.data(), structure.data()};
    return kz::RunProgram(arguments, kz::UserBody);
}
