// The new-chart dialog on a display, for a test to work it as a user on the sample order book: a
// chart window opens over an empty chart, its chart menu's new chart brings the dialog up, and
// once a graph is made the package's command 500 brings it up again over a text table that this
// program puts on the clipboard.
//
// It tells what happens on standard output, points in global coordinates:
//   ready              the order book is open and the chart window shown
//   place NAME H V     the middle of an object of the dialog in front: "tab:N" the Nth tab,
//                      "vListT:N" and "vListF:N" the Nth row of the lists of tables and fields,
//                      and the targets, "vClip", "vOK" and the pictures "vPict2" and "vPics2"
//                      by their names
//   front NAME         the dialog came to the front, its places told
//   graph T | C | S    a graph was made: its chart type, its categories (comma-separated) and each
//                      series as "name=v1,v2,..."; "failed N" when none was
//   drawn              the chart window shows it
//   total T            the sum of the invoices' totals, as the language's Sum finds it
// Typing "n" in the chart window goes on to the second dialog, "q" ends the program with 0.
#include <cstdio>
#include <string>

#include "chart/chart_services.h"
#include "chart/commands/command_dispatch.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/document/documents.h"
#include "chart/editor/chart_window.h"
#include "chart/graph/data_series.h"
#include "chart/objects/objects.h"
#include "chart/screen/chart_window_trial.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/field_value.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "language/code/tokenizer.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"
#include "support/trial_structure.h"

namespace kz {
namespace {

// The sample's invoices and their totals.
constexpr TableNumber kInvoices = 3;
constexpr FieldNumber kTotal = 5;
constexpr const char* kDialogName = "ct_GraphCreation";
// The lines' picture on the types page, and the second style's picture on the styles page.
constexpr const char* kObjects[] = {"vXAxis", "vListYAxis", "vClip", "vOK", "vPict2", "vPics2"};
// The rows of the lists, as the form draws them: a line of the form's font under a pixel of frame.
constexpr int kRowHeight = 15;
constexpr int kRows = 6;
// The tabs' middles from the strip's left, and how far down the strip they are.
constexpr int kTabMiddles[] = {18, 55, 92};
constexpr int kTabMiddleDown = 10;
constexpr int16_t kCommandNewGraph = 500;
// Two regions over two quarters.
constexpr std::string_view kTextTable = "Quarter\tNorth\tSouth\rQ1\t120\t80\rQ2\t150\t95\r";

using chart::trial::Place;
using chart::trial::Say;

decltype(&toolbox::WaitNextEvent) Wrapped = nullptr;
chart::trial::Teller Shown;

void TellRows(DialogContext& dialog, const char* list) {
    const Rect rect = GetDialogVariableObjectRect(dialog, list);
    if (rect.IsEmpty()) return;
    for (int row = 1; row <= kRows; ++row) {
        const auto v = static_cast<int16_t>(rect.top + 1 + (row - 1) * kRowHeight + kRowHeight / 2);
        Shown.Tell("place " + std::string(list) + ":" + std::to_string(row),
                   Place({v, static_cast<int16_t>(rect.Center().h)}));
    }
}

void TellDialog(DialogContext& dialog) {
    const ScopedPort port(dialog.formWindow->window);
    const Rect strip = GetDialogVariableObjectRect(dialog, "vTab");
    for (size_t tab = 0; tab < std::size(kTabMiddles); ++tab) {
        Shown.Tell("place tab:" + std::to_string(tab + 1),
                   Place({static_cast<int16_t>(strip.top + kTabMiddleDown),
                          static_cast<int16_t>(strip.left + kTabMiddles[tab])}));
    }
    TellRows(dialog, "vListT");
    TellRows(dialog, "vListF");
    for (const char* name : kObjects) {
        const Rect rect = GetDialogVariableObjectRect(dialog, name);
        if (!rect.IsEmpty()) Shown.Tell(std::string("place ") + name, Place(rect.Center()));
    }
    Shown.Tell("front", dialog.dialogName.ToString());
}

bool Watch(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    const bool got = Wrapped(mask, event, sleepTicks);
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    if (dialog != nullptr && dialog->dialogName.ToString() == kDialogName) TellDialog(*dialog);
    return got;
}

std::string Joined(const chart::DataSeries& series) {
    std::string text;
    for (int index = 1; index <= series.count; ++index) {
        if (index > 1) text += ",";
        const std::string_view label = chart::SeriesText(index, series);
        if (!label.empty()) {
            text += label;
        } else if (const auto value = chart::SeriesValue(index, series)) {
            char number[32];
            std::snprintf(number, sizeof number, "%.10g", *value);
            text += number;
        }
    }
    return text;
}

void TellGraph(chart::ChartDocument& document, ResultCode code) {
    Shown.Forget();
    if (code != kNoError || document.objectList.entries.empty()) {
        Say("failed " + std::to_string(code));
        return;
    }
    const chart::ChartObject* object = document.objectList.entries.back();
    const chart::Graph& graph = *object->As<chart::GraphContent>().graph;
    std::string line =
        "graph " + std::to_string(graph.chartType) + " | " + Joined(graph.categories);
    for (size_t entry = 0; entry < graph.seriesList.size(); ++entry) {
        const std::string_view name =
            chart::SeriesText(static_cast<int>(entry + 1), graph.seriesNames);
        line += " | " + std::string(name) + "=" + Joined(graph.seriesList[entry].values);
    }
    Say(line);
}

// The drawing area is drawn again at the next update, as the editor's loop has it drawn after
// an event that changed what it shows.
void RedrawArea(chart::ChartDocument& document) {
    document.redrawPending = 0;
    const ScopedPort port(document.window);
    toolbox::InvalidateRect(document.drawRect);
}

// The chart window's events until the key is typed there.
void RunWindowUntil(chart::ChartDocument& document, char key) {
    bool told = false;
    RedrawArea(document);
    for (;;) {
        EventRecord event;
        if (!toolbox::WaitNextEvent(kEveryEvent, event, 1)) {
            if (!told) Say("drawn");
            told = true;
            continue;
        }
        constexpr uint32_t kCharacter = 0xFF;
        if (event.what == EventKind::KeyDown &&
            static_cast<char>(event.message & kCharacter) == key) {
            return;
        }
        chart::HandleChartEvent(document, event);
        if (document.redrawPending != 0) RedrawArea(document);
    }
}

// The invoices' totals added up record by record.
double TotalOfInvoices() {
    const Selection& selection = TableStateOf(kInvoices).selection;
    double total = 0;
    for (int32_t index = 0; index < selection.Count(); ++index) {
        const RecordPtr record = ReadRecordIntoBuffer(selection.At(index), kInvoices);
        if (record) total += FieldValueNumber(GetRecordFieldValue(*record, kTotal));
    }
    return total;
}

void RunMethodText(std::string_view text) {
    static_cast<void>(ExecuteMethod(TokenizeMethod(std::string(text)).code, 0));
}

int ShowDialogs() {
    chart::ChartGlobals* globals = chart::CurrentGlobals();
    if (globals == nullptr) return 3;
    ResultOr<chart::ChartDocument*> made = chart::NewOffscreenDocument(*globals);
    if (!made.Ok()) return 3;
    chart::ChartDocument& document = *made.value;
    document.settings.confirmClose = 0;
    if (chart::OpenInChartWindow(document) != kNoError) return 3;
    toolbox::SetPort(document.window);
    Say("ready");
    Wrapped = WaitNextEventTrap.Installed();
    const ScopedTrapPatch watch(WaitNextEventTrap, Watch);
    TellGraph(document, chart::ChartMenuCommand(document, 1));
    RunWindowUntil(document, 'n');

    DiscardResult(toolbox::ClearScrap(), "an empty scrap is what the table replaces");
    DiscardResult(
        toolbox::PutScrap("TEXT"_code,
                          {reinterpret_cast<const uint8_t*>(kTextTable.data()), kTextTable.size()}),
        "the dialog says when the clipboard holds no table");
    int32_t reference = chart::ReferenceOfDocument(*globals, document);
    int16_t table = 0;
    int32_t result = 0;
    const Ref32<void> arguments[] = {Ref32<void>(static_cast<void*>(&reference)),
                                     Ref32<void>(static_cast<void*>(&table))};
    DiscardResult(
        chart::RunCommand(*globals->templateDocument, kCommandNewGraph, arguments, &result),
        "the command answers in its result");
    TellGraph(document, static_cast<ResultCode>(result));
    RunWindowUntil(document, 'q');
    chart::CloseChartWindow(document);
    return 0;
}

void UserBody() {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    // The order book is filled at its first opening, as its start-up method does.
    RunMethodText(
        "If (RecordsInTable([Customers]) = 0)\n  FillSampleData\nEndIf\n"
        "AllRecords([Invoices])\n");
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", TotalOfInvoices());
    Say(std::string("total ") + number);
    ExitProgram(ShowDialogs());
}

}  // namespace
}  // namespace kz

// As the other trials: what the host's libraries keep at exit is not this driver's business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main() {
    return kz::test::RunTrialProgram(KZ_GRAPH_CREATION_TRIAL_STRUCTURE, "graph_creation_trial",
                                     kz::UserBody);
}
