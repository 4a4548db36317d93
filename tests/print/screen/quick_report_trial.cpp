// The program with the quick report editor on a display, for a test to work it as a user: a method
// of the sample order book asks for the report of its last invoices with no document, the user
// gives up choosing one and the editor opens; once it is closed, the document the user saved is
// read back and printed to a PDF file beside the invoices it was printed from.
//
// It tells what happens on standard output, points in global coordinates:
//   asking                  the records are there, and a document is asked for next
//   front TITLE             another window came in front, or a modal dialog began to wait
//   field NAME H V          the middle of the field list's row of the invoices' field
//   past H V                a point of the grid right of its last column
//   header N H V            the middle of column N's header, N from 1
//   edge N H V              the right edge of column N's header
//   width N W               column N's width
//   switch NAME H V         a switch of the editor: sort, sum, automatic
//   columns N               the grid's column count, once it changed
//   layout COLUMN...        each column's field, with "+sum" where a total row sums it
//   sorts N...              the sort entries, as columns (negative: descending)
//   sortrow N H V           the middle of the sort list's row N
//   editor                  the editor is in front, first
//   done N                  the method's OK once the editor closed
//   column N FIELD W A S    each column of the saved document: field, width, automatic width, sums
//   sorts N                 the document's sort order, as the fields' columns
//   rows PATH               the invoices, a line each: status, customer, total
//   pdf PATH                the report, printed
//   printed N               the printing's OK
// It ends with 0.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "db/files/structure.h"
#include "forms/dialogs/criteria_pane.h"
#include "language/runtime/methods.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"
#include "print/quick/editor/report_grid.h"
#include "print/quick/editor/report_sort_list.h"
#include "print/quick/report_document.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"
#include "support/trial_structure.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/kit/kit_window.h"
#include "ui/toolkit/kit/simple_items.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(Point global) {
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

constexpr int32_t kWatchTicks = 3;
constexpr int32_t kWatcherStack = 64 * 1024;

std::map<std::string, std::string> Shown;
WindowPtr LastFront = nullptr;
bool Announced = false;
TableNumber Invoices = 0;

// Says the line of the key only when it differs from what was said for it last.
void Tell(const std::string& key, const std::string& value) {
    if (Shown[key] == value) return;
    Shown[key] = value;
    Say(key + " " + value);
}

Point Middle(const Rect& rect) {
    return rect.Center();
}

void TellFields(CriteriaPane& fields) {
    const Rect frame = fields.GetFrame();
    const FieldArray& invoiceFields = TableFields(Invoices);
    for (int v = frame.top + 2; v < frame.bottom - 2; v += 2) {
        const Point point{static_cast<int16_t>(v), static_cast<int16_t>(frame.left + 30)};
        Rect row;
        const int number = fields.RowAtPoint(point, &row);
        const HierListItem* item = number > 0 ? fields.RowItem(number) : nullptr;
        if (item == nullptr || item->reference < 1 ||
            item->reference > invoiceFields.FieldCount()) {
            continue;
        }
        const std::string name(invoiceFields.Field(static_cast<FieldNumber>(item->reference)).name);
        Tell("field " + name, Place(toolbox::LocalToGlobal(Middle(row))));
    }
}

void TellGrid(QuickReportGridPane& grid) {
    const int count = grid.Layout().ColumnCount();
    for (int column = 1; column <= count; ++column) {
        const Rect header = grid.HeaderRect(column);
        const std::string number = std::to_string(column);
        Tell("header " + number, Place(toolbox::LocalToGlobal(Middle(header))));
        Tell("edge " + number,
             Place(toolbox::LocalToGlobal(
                 {static_cast<int16_t>((header.top + header.bottom) / 2), header.right})));
        Tell("width " + number, std::to_string(header.Width()));
    }
    const Rect last = count > 0 ? grid.CellRect(count, kDetailRow) : grid.RowLabelRect(kDetailRow);
    Tell("past", Place(toolbox::LocalToGlobal({static_cast<int16_t>((last.top + last.bottom) / 2),
                                               static_cast<int16_t>(last.right + 30)})));
    Tell("columns", std::to_string(count));
}

void TellDefinition(const QuickReportDefinition& definition) {
    const FieldArray& fields = TableFields(Invoices);
    std::string layout;
    for (const QuickReportColumn& column : definition.columns) {
        const bool known = column.field >= 1 && column.field <= fields.FieldCount();
        layout += " " + (known ? std::string(fields.Field(column.field).name) : "?");
        for (const QuickReportTotalCell& cell : column.totals) {
            if ((cell.kinds & total_kind::kSum) == 0) continue;
            layout += "+sum";
            break;
        }
    }
    Tell("layout", layout.empty() ? "" : layout.substr(1));
    std::string sorts;
    for (const int16_t entry : definition.sortEntries) sorts += " " + std::to_string(entry);
    Tell("sorts", sorts.empty() ? "" : sorts.substr(1));
}

void TellSortRows(const QuickReportSortList& sort, int count) {
    for (int row = 1; row <= count; ++row) {
        const Rect rect = sort.RowRect(row);
        Tell("sortrow " + std::to_string(row),
             Place(toolbox::LocalToGlobal({static_cast<int16_t>((rect.top + rect.bottom) / 2),
                                           static_cast<int16_t>(rect.left + 40)})));
    }
}

void TellSwitch(PaneBase& pane) {
    static const std::map<int32_t, std::string> kNames = {
        {grid_command::kSortColumn, "sort"},
        {grid_command::kFirstTotalKind, "sum"},
        {grid_command::kToggleAutomaticWidth, "automatic"}};
    const auto named = kNames.find(pane.GetCommand());
    if (dynamic_cast<LookItem*>(&pane) == nullptr || named == kNames.end()) return;
    const Rect frame = pane.GetFrame();
    Tell("switch " + named->second,
         Place(toolbox::LocalToGlobal({static_cast<int16_t>((frame.top + frame.bottom) / 2),
                                       static_cast<int16_t>(frame.left + 8)})));
}

void AnnounceEditor(KitWindow& window) {
    const ScopedPort port(window.GetToolboxWindow());
    QuickReportGridPane* grid = nullptr;
    const QuickReportSortList* sort = nullptr;
    for (int item = 1; item <= window.CountItems(); ++item) {
        PaneBase* pane = window.GetItem(item);
        if (auto* fields = dynamic_cast<CriteriaPane*>(pane)) TellFields(*fields);
        if (auto* found = dynamic_cast<QuickReportGridPane*>(pane)) grid = found;
        if (auto* found = dynamic_cast<QuickReportSortList*>(pane)) sort = found;
        TellSwitch(*pane);
    }
    const bool isEditor = grid != nullptr;
    if (grid != nullptr) {
        TellGrid(*grid);
        const QuickReportDefinition& definition = grid->Layout().Definition();
        TellDefinition(definition);
        if (sort != nullptr) TellSortRows(*sort, std::ssize(definition.sortEntries));
    }
    if (isEditor && !Announced) Say("editor");
    Announced = Announced || isEditor;
}

void TellFront(WindowPtr front) {
    if (front == LastFront || front == nullptr) return;
    LastFront = front;
    Say("front " + std::string(toolbox::GetWindowTitle(front).View()));
}

decltype(&toolbox::ModalDialog) ModalDialogWrapped = nullptr;

// A modal dialog keeps the other processes waiting, the watcher too, so its filter tells it.
int WatchModalDialog(const ModalFilter& filter) {
    const ModalFilter telling = [&](DialogPtr dialog, EventRecord& event) -> std::optional<int> {
        TellFront(dialog);
        return filter ? filter(dialog, event) : std::nullopt;
    };
    return ModalDialogWrapped(telling);
}

// Runs beside the user process, which waits in the dialogs and the editor meanwhile.
void WatchForEditor() {
    CurrentProcess->startupPending = false;
    for (;;) {
        DelayCurrentProcess(kWatchTicks);
        TellFront(toolbox::FrontWindow());
        if (KitWindow* window = KitWindow::FromToolboxWindow(toolbox::FrontWindow())) {
            AnnounceEditor(*window);
        }
    }
}

void TellSaved(const fs::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    const std::string stored = bytes.str();
    const ResultOr<DecodedQuickReport> read = DecodeQuickReport(AsBytes(stored));
    if (!read.Ok()) ExitProgram(5);
    const QuickReportDefinition& saved = read.value.definition;
    const FieldArray& fields = TableFields(Invoices);
    for (int column = 0; column < saved.ColumnCount(); ++column) {
        const QuickReportColumn& shown = saved.columns[static_cast<size_t>(column)];
        int sums = 0;
        for (const QuickReportTotalCell& cell : shown.totals) {
            if ((cell.kinds & total_kind::kSum) != 0) ++sums;
        }
        const bool known = shown.field >= 1 && shown.field <= fields.FieldCount();
        Say("column " + std::to_string(column + 1) + " " +
            (known ? std::string(fields.Field(shown.field).name) : "?") + " " +
            std::to_string(shown.width) + " " + (shown.automaticWidth ? "1" : "0") + " " +
            std::to_string(sums));
    }
    std::string sorts;
    for (const int16_t entry : saved.sortEntries) sorts += " " + std::to_string(entry);
    Say("sorts" + sorts);
}

void UserBody(const fs::path& folder) {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        if (TableName(table) == "Invoices") Invoices = table;
    }
    if (Invoices == 0) ExitProgram(3);
    if (NewProcess(WatchForEditor, 1, kWatcherStack, PString31("Editor watcher")) <= 0) {
        ExitProgram(7);
    }
    ModalDialogWrapped = ModalDialogTrap.Installed();
    {
        const ScopedTrapPatch watch(ModalDialogTrap, WatchModalDialog);
        if (!RunProjectMethodByName("QuickReportFilled")) ExitProgram(4);
        Say("asking");
        if (!RunProjectMethodByName("QuickReportOpened")) ExitProgram(4);
    }
    Say("done " + std::to_string(GetValueCellLong(GetProcessVariableValue("vDone"))));

    const fs::path document = folder / "invoices.report";
    TellSaved(document);
    const fs::path rows = folder / "invoices.txt";
    const fs::path pdf = folder / "invoices.pdf";
    SetProcessVariableValue("vRows", OwnedValue::OfText("C:" + rows.string()));
    SetProcessVariableValue("vPath", OwnedValue::OfText("C:" + document.string()));
    toolbox::SetPrintDestination(pdf.string());
    if (!RunProjectMethodByName("QuickReportPrinted")) ExitProgram(6);
    toolbox::SetPrintDestination({});
    Say("rows " + rows.string());
    Say("pdf " + pdf.string());
    Say("printed " + std::to_string(GetValueCellLong(GetProcessVariableValue("vDone"))));
    ExitProgram(0);
}

}  // namespace
}  // namespace kz

// As the other trials: what the host's libraries keep at exit is not this driver's business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main() {
    const std::filesystem::path copy =
        kz::test::CopyTrialStructure(KZ_QUICK_REPORT_TRIAL_STRUCTURE, "quick_report_trial");
    if (copy.empty()) return 6;
    std::string program = "quick_report_trial";
    std::string structure = copy.string();
    char* arguments[] = {program.data(), structure.data()};
    const std::filesystem::path folder = copy.parent_path();
    return kz::RunProgram(arguments, [folder] { kz::UserBody(folder); });
}
