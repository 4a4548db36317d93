// The program with the formula editor on a display, for a test to work it as a user: the editor
// opens on an empty formula for the items of a small application, and tells what it accepted and
// what that computes for each item, beside what the same formula written as method text computes.
//
// It tells what happens on standard output, points in global coordinates:
//   item NAME H V      the centre of an object of the editor, of the field list's first row (row1)
//                      or of the routines' row of the theme of numbers (numbers)
//   first NAME         the first command of that theme, which its pop-up menu offers first
//   editor             the editor's window is in front
//   message TEXT       the check line, each time it changes
//   accepted N         1 when the editor was accepted
//   formula TEXT       the accepted formula's text
//   values V...        what it computes for each item, in the order of the selection
//   method V...        what the method text NAME([Items]Amount*(2+1)) computes, NAME the first
// It ends with 0.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "commands/table/command_table.h"
#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "editors/formula/formula_file.h"
#include "editors/formula/routine_list.h"
#include "editors/formula_editor.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "language/code/code_text.h"
#include "language/code/method_code.h"
#include "language/code/tokenizer.h"
#include "language/runtime/method_context.h"
#include "language/runtime/methods.h"
#include "language/values/value_cell.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

constexpr int16_t kGenericMode = 3;
constexpr TableNumber kItems = 1;
constexpr int32_t kNumbersTheme = static_cast<int32_t>(CommandTheme::Numbers);

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(Point global) {
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

fs::path Folder() {
    const char* home = std::getenv("KZ_HOME");
    return fs::path(home != nullptr ? home : fs::temp_directory_path().c_str()) /
           ("formula_trial_" + std::to_string(getpid()));
}

decltype(&toolbox::WaitNextEvent) Wrapped = nullptr;
std::map<std::string, std::string> Shown;
bool Announced = false;
std::string FirstNumberCommand;

// What the formula computes for each item of the selection.
std::string ValuesOf(const MethodCode& code) {
    TableState& items = TableStateOf(kItems);
    std::string values;
    char value[32];
    for (int32_t position = 0; position < items.selection.Count(); ++position) {
        items.position = position;
        LoadSelectedRecord(kItems);
        const OwnedValue result = EvaluateFormula(
            code, FormulaUse::Expression, {.fields = &TableFields(kItems), .table = kItems});
        std::snprintf(value, sizeof value, " %.6f", GetValueCellReal(*result));
        values += value;
    }
    return values;
}

void Tell(const std::string& item, const std::string& value) {
    if (Shown[item] == value) return;
    Shown[item] = value;
    Say(item + " " + value);
}

void AnnounceEditor(DialogContext& dialog) {
    WindowRecord* window = dialog.formWindow->window;
    const ScopedPort port(window);
    for (const char* object : {"vFormula", "d3", "a4", "a5", "bOK", "bCancel"}) {
        Tell(std::string("item ") + object,
             Place(toolbox::LocalToGlobal(GetDialogVariableObjectRect(dialog, object).Center())));
    }
    HierList* fields = HierListFromReference(GetDialogVariableLong(dialog, "tFields"));
    if (fields != nullptr) {
        const Rect row = HierListRowRect(fields, 1);
        Tell("item row1", Place(toolbox::LocalToGlobal({static_cast<int16_t>(row.Center().v),
                                                        static_cast<int16_t>(row.left + 30)})));
    }
    HierList* routines = HierListFromReference(GetDialogVariableLong(dialog, "tRoutines"));
    for (int row = 1; routines != nullptr; ++row) {
        const HierListItem* item = HierListRowItem(routines, row);
        if (item == nullptr) break;
        if (item->kind != kCommandThemeRow || item->reference != kNumbersTheme) continue;
        const Rect rect = HierListRowRect(routines, row);
        Tell("item numbers", Place(toolbox::LocalToGlobal({static_cast<int16_t>(rect.Center().v),
                                                           static_cast<int16_t>(rect.left + 30)})));
        const std::vector<std::string> names = GroupRoutineNames(*item);
        if (!names.empty()) Tell("first", FirstNumberCommand = names.front());
    }
    Tell("message", "[" + GetDialogVariableString(dialog, "vMessage").ToString() + "]");
    if (!Announced) Say("editor");
    Announced = true;
}

bool WatchForEditor(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    const bool got = Wrapped(mask, event, sleepTicks);
    if (DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow())) {
        if (dialog->dialogName.View() == "Calc Editor") AnnounceEditor(*dialog);
    }
    return got;
}

void UserBody() {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    if (!RunProjectMethodByName("Fill")) ExitProgram(4);
    Wrapped = WaitNextEventTrap.Installed();
    const OwnedHandle formula(NewHandleFrom(MethodCode().ToBlock()));
    const bool accepted = [&] {
        const ScopedTrapPatch watch(WaitNextEventTrap, WatchForEditor);
        return RunFormulaEditor(&TableFields(kItems), formula.get(), kGenericMode, 0,
                                FormulaFiles::LoadAndSave, kFormulaFileType);
    }();
    Say("accepted " + std::to_string(accepted ? 1 : 0));
    const std::optional<MethodCode> code = MethodCode::FromBlock(HandleBytes(formula.get()));
    if (!code) ExitProgram(5);
    Say("formula " + DetokenizeCode(*code, &TableFields(kItems)));
    Say("values" + ValuesOf(*code));
    const std::string text = FirstNumberCommand + "([Items]Amount*(2+1))";
    Say("method" + ValuesOf(TokenizeText(text, &TableFields(kItems)).code));
    ExitProgram(0);
}

}  // namespace
}  // namespace kz

// As the other trials: what the host's libraries keep at exit is not this driver's business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

// Each run opens a copy of its own, so that runs side by side do not share a data file.
int main() {
    const kz::fs::path folder = kz::Folder();
    const kz::fs::path built(KZ_FORMULA_TRIAL_STRUCTURE);
    std::error_code failed;
    kz::fs::create_directories(folder, failed);
    for (const char* extension : {".KZB", ".KZD"}) {
        const kz::fs::path file = kz::fs::path(built).replace_extension(extension);
        if (!kz::fs::exists(file)) continue;
        kz::fs::copy_file(file, folder / file.filename(), kz::fs::copy_options::overwrite_existing,
                          failed);
        if (failed) return 6;
    }
    std::string program = "formula_trial";
    std::string structure = (folder / built.filename()).string();
    char* arguments[] = {program.data(), structure.data()};
    return kz::RunProgram(arguments, kz::UserBody);
}
