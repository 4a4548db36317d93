// The program with the order-by editor on a display, for a test to work it as a user on the sample
// order book: the editor opens on the invoices through a sort without criteria, the formula editor
// opens from it for a formula criterion, and afterwards the same sort runs as a method.
//
// It tells what happens on standard output, points in global coordinates:
//   ready              the order book is open and filled
//   place NAME H V     the centre of an object of the dialog in front; for a row of one of its
//                      lists, NAME is the list's name, a colon and the row's text with '_' for
//                      spaces; "mark:N" is the direction mark of the Nth criterion
//   front NAME         a dialog came to the front, its places told
//   criteria C | ...   the criteria that the editor shows, each "up" or "down" and its text, each
//                      time they change
//   sorted R...        the invoices as the editor's sort left them, each "customer:total"
//   method R...        the same after the sort written as a method
// It ends with 0.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "db/engine/records/current_record.h"
#include "db/engine/records/field_value.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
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

// The sample's table of invoices, and its fields that the sorts use.
constexpr TableNumber kInvoices = 3;
constexpr FieldNumber kCustomer = 2;
constexpr FieldNumber kTotal = 5;
constexpr const char* kOrderByForm = "Order By";
constexpr const char* kLists[] = {"tFields", "tSortedFields", "tRoutines"};
constexpr const char* kObjects[] = {"tSortedFields", "bAdd", "bOK", "bCancel", "vFormula"};
// Into the row from its left edge, clear of any disclosure triangle.
constexpr int kRowInset = 30;
// The middle of the direction mark, from the right edge of the criteria list's rows.
constexpr int kMarkFromRight = 13;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(Point global) {
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

decltype(&toolbox::WaitNextEvent) Wrapped = nullptr;
std::map<std::string, std::string> Shown;

void Tell(const std::string& item, const std::string& value) {
    if (Shown[item] == value) return;
    Shown[item] = value;
    Say(item + " " + value);
}

std::string Underscored(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

// The rows that the list shows within its object; for the criteria, their direction marks too.
void TellRows(DialogContext& dialog, const char* name) {
    HierList* list = HierListFromReference(GetDialogVariableLong(dialog, name));
    if (list == nullptr) return;
    const Rect frame = GetDialogVariableObjectRect(dialog, name);
    const bool criteria = std::string_view(name) == "tSortedFields";
    std::string shown;
    for (int row = 1;; ++row) {
        const HierListItem* item = HierListRowItem(list, row);
        if (item == nullptr) break;
        const Rect rect = HierListRowRect(list, row);
        if (rect.bottom > frame.bottom) break;
        const auto middle = static_cast<int16_t>(rect.Center().v);
        Tell("place " + std::string(name) + ":" + Underscored(item->text.ToString()),
             Place(toolbox::LocalToGlobal({middle, static_cast<int16_t>(rect.left + kRowInset)})));
        if (!criteria) continue;
        const auto mark = static_cast<int16_t>(list->content.right - kMarkFromRight);
        Tell("place mark:" + std::to_string(row), Place(toolbox::LocalToGlobal({middle, mark})));
        shown += (row > 1 ? " | " : "") + std::string(item->value != 0 ? "up " : "down ") +
                 item->text.ToString();
    }
    if (criteria) Tell("criteria", shown);
}

void TellDialog(DialogContext& dialog) {
    const ScopedPort port(dialog.formWindow->window);
    for (const char* name : kLists) TellRows(dialog, name);
    for (const char* name : kObjects) {
        const Rect rect = GetDialogVariableObjectRect(dialog, name);
        if (!rect.IsEmpty()) {
            Tell(std::string("place ") + name, Place(toolbox::LocalToGlobal(rect.Center())));
        }
    }
    Tell("front", dialog.dialogName.ToString());
}

bool Watch(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    const bool got = Wrapped(mask, event, sleepTicks);
    if (DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow())) TellDialog(*dialog);
    return got;
}

// "customer:total" for each invoice, in the order of the selection.
std::string SortedInvoices() {
    const Selection& selection = TableStateOf(kInvoices).selection;
    std::string text;
    for (int32_t index = 0; index < selection.Count(); ++index) {
        const RecordPtr record = ReadRecordIntoBuffer(selection.At(index), kInvoices);
        if (!record) return text + " ?";
        char total[32];
        std::snprintf(total, sizeof total, "%.2f",
                      FieldValueNumber(GetRecordFieldValue(*record, kTotal)));
        text += " " + std::string(FieldValueText(GetRecordFieldValue(*record, kCustomer))) + ":" +
                total;
    }
    return text;
}

void RunOrExit(const char* method, int status) {
    if (!RunProjectMethodByName(PString31(method))) ExitProgram(status);
}

void UserBody() {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    RunOrExit("OrderByTrialStart", 4);
    Say("ready");
    Wrapped = WaitNextEventTrap.Installed();
    {
        const ScopedTrapPatch watch(WaitNextEventTrap, Watch);
        RunOrExit("OrderByTrialEditor", 5);
    }
    Say("sorted" + SortedInvoices());
    RunOrExit("OrderByTrialMethod", 7);
    Say("method" + SortedInvoices());
    ExitProgram(0);
}

}  // namespace
}  // namespace kz

// As the other trials: what the host's libraries keep at exit is not this driver's business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main() {
    return kz::test::RunTrialProgram(KZ_ORDER_BY_TRIAL_STRUCTURE, "order_by_trial", kz::UserBody);
}
