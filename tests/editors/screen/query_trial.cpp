// The program with the query editor on a display, for a test to work it as a user on the sample
// order book: the editor opens twice on the invoices through a search without criteria, and
// between the two the same search runs as a method.
//
// It tells what happens on standard output, points in global coordinates:
//   ready              the order book is open and filled
//   place NAME H V     the centre of an object of the editor; for a row of one of its lists,
//                      NAME is the list's name, a colon and the row's text with '_' for spaces
//   editor N           the editor's window is in front for the Nth time, its places told
//   found N: R...      the invoices that the first editor's search selected, by record number
//   method N: R...     those that the search written as a method selected
//   loaded N: R...     those that the second editor's search selected
//   file dialog N      the Nth open or save dialog is in front and takes the input from now on
// It ends with 0.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"
#include "support/trial_structure.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

// The sample's table of invoices.
constexpr TableNumber kInvoices = 3;
constexpr const char* kLists[] = {"lfields", "lcomp"};
constexpr const char* kObjects[] = {"rechval", "badd", "bins",   "bload",  "bsave",
                                    "bOK",     "bOK2", "llogic", "bCancel"};
// Into the row from its left edge, clear of any disclosure triangle.
constexpr int kRowInset = 30;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(Point global) {
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

decltype(&toolbox::WaitNextEvent) Wrapped = nullptr;
decltype(&toolbox::SelectWindow) WrappedSelect = nullptr;
int FileDialogs = 0;
std::map<std::string, std::string> Shown;
bool EditorInFront = false;
int Openings = 0;

void Tell(const std::string& item, const std::string& value) {
    if (Shown[item] == value) return;
    Shown[item] = value;
    Say(item + " " + value);
}

std::string Underscored(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

// The rows that the list shows within its object.
void TellRows(DialogContext& dialog, const char* name) {
    HierList* list = HierListFromReference(GetDialogVariableLong(dialog, name));
    if (list == nullptr) return;
    const Rect frame = GetDialogVariableObjectRect(dialog, name);
    for (int row = 1;; ++row) {
        const HierListItem* item = HierListRowItem(list, row);
        if (item == nullptr) return;
        const Rect rect = HierListRowRect(list, row);
        if (rect.bottom > frame.bottom) return;
        const Point inside{static_cast<int16_t>(rect.Center().v),
                           static_cast<int16_t>(rect.left + kRowInset)};
        Tell("place " + std::string(name) + ":" + Underscored(item->text.ToString()),
             Place(toolbox::LocalToGlobal(inside)));
    }
}

void AnnounceEditor(DialogContext& dialog) {
    const ScopedPort port(dialog.formWindow->window);
    for (const char* name : kLists) TellRows(dialog, name);
    for (const char* name : kObjects) {
        Tell(std::string("place ") + name,
             Place(toolbox::LocalToGlobal(GetDialogVariableObjectRect(dialog, name).Center())));
    }
}

bool WatchForEditor(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    const bool got = Wrapped(mask, event, sleepTicks);
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    const bool editor = dialog != nullptr && dialog->dialogName.View() == "Search Form";
    if (editor) AnnounceEditor(*dialog);
    if (editor && !EditorInFront) Say("editor " + std::to_string(++Openings));
    EditorInFront = editor;
    return got;
}

// The file dialogs run a loop of their own, which hears nothing of the patched event calls; the
// dialog of the layer's own comes to the front just before that loop starts.
void WatchForFileDialog(WindowPtr window) {
    WrappedSelect(window);
    if (toolbox::DialogFromWindow(window) != nullptr && DialogOfWindow(window) == nullptr)
        Say("file dialog " + std::to_string(++FileDialogs));
}

// "N: R..." with the record numbers in increasing order.
std::string SelectedInvoices() {
    const Selection& selection = TableStateOf(kInvoices).selection;
    std::vector<int32_t> records;
    for (int32_t index = 0; index < selection.Count(); ++index)
        records.push_back(selection.At(index));
    std::sort(records.begin(), records.end());
    std::string text = std::to_string(records.size()) + ":";
    for (const int32_t record : records) text += " " + std::to_string(record);
    return text;
}

void RunOrExit(const char* method, int status) {
    if (!RunProjectMethodByName(PString31(method))) ExitProgram(status);
    EditorInFront = false;
}

void UserBody(const fs::path& folder) {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    if (SetDefaultFolder(folder.string()) != kNoError) ExitProgram(3);
    RunOrExit("QueryTrialStart", 4);
    Say("ready");
    Wrapped = WaitNextEventTrap.Installed();
    const ScopedTrapPatch watch(WaitNextEventTrap, WatchForEditor);
    WrappedSelect = SelectWindowTrap.Installed();
    const ScopedTrapPatch watchDialogs(SelectWindowTrap, WatchForFileDialog);
    RunOrExit("QueryTrialEditor", 5);
    Say("found " + SelectedInvoices());
    RunOrExit("QueryTrialMethod", 7);
    Say("method " + SelectedInvoices());
    RunOrExit("QueryTrialEditor", 8);
    Say("loaded " + SelectedInvoices());
    ExitProgram(0);
}

}  // namespace
}  // namespace kz

// As the other trials: what the host's libraries keep at exit is not this driver's business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main() {
    const kz::fs::path copy = kz::test::CopyTrialStructure(KZ_QUERY_TRIAL_STRUCTURE, "query_trial");
    if (copy.empty()) return 6;
    std::string program = "query_trial";
    std::string structure = copy.string();
    char* arguments[] = {program.data(), structure.data()};
    const kz::fs::path folder = copy.parent_path();
    return kz::RunProgram(arguments, [folder] { kz::UserBody(folder); });
}
