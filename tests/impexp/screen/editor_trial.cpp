// The program with the import and export editors on a display, for a test to work them as a user:
// a method shows the import editor over a comma-separated file that the trial writes, lists the
// records that came in, then shows the export editor for them, and the import editor again over a
// file that makes a table of its own, and once more over a fixed-width file with settings that
// cut it.
//
// It tells what happens on standard output, points in global coordinates:
//   file import PATH | file export PATH   the file read, and the file to write
//   editor NAME                           the editor's window is in front
//   item NAME H V                         a place of that editor, again whenever it moves: the
//                                         top left of the strip and of the field list, the
//                                         centre of an object; "tabTITLE" the centre of the
//                                         tab of a page, its title without spaces
//   imported OK                           the import's OK
//   record NAME|AGE                       a record of the import's selection
//   exported OK                           the export's OK
//   table NAME FIELD,FIELD COUNT          the table that a third import made, and its records;
//                                         each field as NAME:TYPE:ALPHA LENGTH
//   character WIDTH                       after each editor: its preview's character, in pixels
// It ends with 0 once the four editors were used.
//
// With the argument "stopped" it imports a file of many records twice and exports them twice, the
// first time of each stopped by the user, and tells besides:
//   item stop H V                         the centre of the thermometer's Stop button, once shown
//   left WHAT                             after each transfer: "nothing", or what it left behind
//   imported OK COUNT BROKEN              the records of the selection, and the place of the
//                                         first that is not the file's line there (0 for none)
//   file stopped PATH                     a copy of the file that the stopped export left
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "db/engine/records/record_locks.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "impexp/editor_tabs.h"
#include "impexp/editors/column_strip.h"
#include "impexp/transfer_session.h"
#include "impexp/transfer_settings.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/progress.h"
#include "shell/progress/progress_state.h"
#include "shell/progress/thermometer.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"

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

fs::path Folder() {
    const char* home = std::getenv("KZ_HOME");
    return fs::path(home != nullptr ? home : fs::temp_directory_path().c_str()) /
           ("editor_trial_" + std::to_string(getpid()));
}

// Each editor's places, told again whenever one moves (a hidden object lies far outside the
// window until it is shown), and the editor itself once its places are known.
decltype(&toolbox::WaitNextEvent) Wrapped = nullptr;
std::set<std::string> Announced;
std::map<std::string, std::string> Shown;

void AnnounceEditor(DialogContext& dialog) {
    const std::string name(dialog.dialogName.View());
    WindowRecord* window = dialog.formWindow->window;
    const ScopedPort port(window);
    const auto tell = [&](const std::string& item, const Rect& rect, bool centre) {
        const std::string place =
            Place(toolbox::LocalToGlobal(centre ? rect.Center() : rect.TopLeft()));
        if (Shown[item] == place) return;
        Shown[item] = place;
        Say("item " + item + " " + place);
    };
    tell("strip", GetDialogVariableObjectRect(dialog, name), false);
    tell("fields", GetDialogVariableObjectRect(dialog, "l_Fields"), false);
    for (const char* object : {"v_EndField", "b_OK", "b_Cancel", "ck_Create", "ck_ColumnTitle",
                               "v_TableName", "ck_Advanced"})
        tell(object, GetDialogVariableObjectRect(dialog, object), true);
    for (const char* title :
         {"General", "Delimiters", "Fill Characters", "Values", "Formats", "Titles"}) {
        const std::optional<Point> tab = test::TabOfPage(dialog, title);
        if (!tab) continue;
        std::string item = std::string("tab") + title;
        std::erase(item, ' ');
        tell(item, Rect(tab->v, tab->h, tab->v, tab->h), false);
    }
    if (!Announced.insert(name).second) return;
    Say("editor " + name);
    Say("character " + std::to_string(PreviewCharacterWidth()));
}

bool WatchForEditors(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    const bool got = Wrapped(mask, event, sleepTicks);
    if (DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow())) {
        const std::string_view name = dialog->dialogName.View();
        if (name == "ImportView" || name == "ExportView") AnnounceEditor(*dialog);
    }
    return got;
}

std::string Text(PStringView variable) {
    return std::string(GetValueCellText(GetProcessVariableValue(variable)));
}

// Names cut a letter short, the letter left to a column of its own, then the ages.
bool ImportFixedWidth(const fs::path& folder) {
    const fs::path fixed = folder / "people.txt";
    std::ofstream(fixed, std::ios::binary) << "Anne41\nBobs 7\n";
    ImportExportSession settings(false);
    settings.tableNumber = 1;
    settings.formatKind = FormatKind::FormatTextFixed;
    settings.importColumns = {{.table = 1, .fieldNumber = 1, .width = 3},
                              {.width = 1},
                              {.table = 1, .fieldNumber = 2, .width = 2}};
    const std::string bytes = WriteTransferSettings(settings, TransferDirection::Import);
    SetProcessVariableValue("vSettings",
                            OwnedValue::OfBlob(NewHandleFrom(
                                {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})));
    Announced.clear();
    Shown.clear();
    Say("file import " + fixed.string());
    SetProcessVariableValue("vPath", OwnedValue::OfText("C:" + fixed.string()));
    if (!RunProjectMethodByName("ImportFixed")) return false;
    Say("imported " + std::to_string(GetValueCellLong(GetProcessVariableValue("vDone"))));
    if (!RunProjectMethodByName("ListPeople")) return false;
    std::istringstream lines(Text("vList"));
    for (std::string line; std::getline(lines, line);) Say("record " + MacRomanToUtf8(line));
    return true;
}

// Sixty lines of twelve columns, more than the preview shows either way and more than it holds;
// the editor is left with Cancel.
bool ImportWideFile(const fs::path& folder) {
    const fs::path wide = folder / "wide.csv";
    std::ofstream file(wide, std::ios::binary);
    for (int line = 1; line <= 60; ++line) {
        for (int column = 1; column <= 12; ++column)
            file << (column > 1 ? "," : "") << "r" << line << "c" << column;
        file << "\n";
    }
    file.close();
    Announced.clear();
    Shown.clear();
    Say("file import " + wide.string());
    SetProcessVariableValue("vPath", OwnedValue::OfText("C:" + wide.string()));
    if (!RunProjectMethodByName("ImportPeople")) return false;
    Say("imported " + std::to_string(GetValueCellLong(GetProcessVariableValue("vDone"))));
    return true;
}

// --- Transfers stopped from their thermometer

std::string Number(PStringView variable) {
    return std::to_string(GetValueCellLong(GetProcessVariableValue(variable)));
}

constexpr int kStoppedRecords = 30000;

ThermometerWindow* ShownThermometer(ProcessNumber process) {
    ProcessRecord* record = FindLiveProcess(process);
    ProgressProcessState* state = record != nullptr ? record->progress.IfMade() : nullptr;
    auto* thermometer =
        state != nullptr ? dynamic_cast<ThermometerWindow*>(state->thermometer.get()) : nullptr;
    if (thermometer == nullptr || thermometer->Window() == nullptr) return nullptr;
    return thermometer->Window()->visible != 0 ? thermometer : nullptr;
}

// A process of its own tells where the Stop button of this process's thermometer lies once the
// thermometer is on the screen. It gives up after half a minute.
void TellStopButtonOnceShown() {
    constexpr int kPatienceTicks = 30 * 60;
    const ProcessNumber watched = CurrentProcessNumber;
    const auto watch = [watched] {
        for (int waited = 0; waited < kPatienceTicks; ++waited) {
            if (ThermometerWindow* thermometer = ShownThermometer(watched)) {
                const Point origin = thermometer->Window()->contentRegion.Bounds().TopLeft();
                Say("item stop " + Place(origin + thermometer->StopButton().Center()));
                return;
            }
            DelayCurrentProcess(1);
        }
    };
    static_cast<void>(NewProcess(watch, -1, kDefaultStackSize, "Stop button"));
}

size_t OpenFileCount() {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Runs the method, after which nothing of the transfer may be left in the process: "left
// nothing", or what was left.
bool RunTransfer(const char* method) {
    const size_t files = OpenFileCount();
    const int32_t locks = CountLockedRecords(1);
    if (!RunProjectMethodByName(method)) return false;
    std::string left;
    if (CurrentProcess->progress->thermometer) left += " thermometer";
    if (OpenProgressCount != 0) left += " progress";
    if (UserInterrupt) left += " stop";
    if (ErrorVariable != 0) left += " error";
    if (CountLockedRecords(1) > locks) left += " locks";
    if (OpenFileCount() != files) left += " files";
    Say("left " + (left.empty() ? std::string("nothing") : left.substr(1)));
    return true;
}

// Imported OK COUNT BROKEN: the import's OK, the records of its selection, and the place of the
// first of them that is not the line of the file at that place (0 when none).
bool ImportPeopleText(bool stopped) {
    if (stopped) TellStopButtonOnceShown();
    if (!RunTransfer("ImportPeopleText")) return false;
    const std::string done = Number("vDone");
    if (!RunProjectMethodByName("CheckPeople")) return false;
    Say("imported " + done + " " + Number("vCount") + " " + Number("vBroken"));
    return true;
}

// An import of many records stopped half-way, then run again; an export of them all stopped
// half-way, whose file is kept as "file stopped PATH", then run again.
void StoppedTransfersBody() {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    const fs::path input = Folder() / "many.txt";
    {
        std::ofstream file(input, std::ios::binary);
        for (int number = 1; number <= kStoppedRecords; ++number)
            file << "Person " << number << "\t" << number << "\n";
    }
    Say("file import " + input.string());
    SetProcessVariableValue("vPath", OwnedValue::OfText("C:" + input.string()));
    if (!ImportPeopleText(true) || !ImportPeopleText(false)) ExitProgram(10);

    const fs::path output = Folder() / "many_out.txt";
    Say("file export " + output.string());
    SetProcessVariableValue("vPath", OwnedValue::OfText("C:" + output.string()));
    for (const bool stopped : {true, false}) {
        if (stopped) TellStopButtonOnceShown();
        if (!RunTransfer("ExportPeopleText")) ExitProgram(11);
        Say("exported " + Number("vDone"));
        if (!stopped) continue;
        const fs::path kept = Folder() / "many_stopped.txt";
        std::error_code failed;
        fs::copy_file(output, kept, fs::copy_options::overwrite_existing, failed);
        Say("file stopped " + kept.string());
    }
    ExitProgram(0);
}

void UserBody() {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    Wrapped = WaitNextEventTrap.Installed();
    const ScopedTrapPatch watch(WaitNextEventTrap, WatchForEditors);

    // Ages first; the third column is left out. "\xC3\xAB" is e with diaeresis in UTF-8.
    const fs::path input = Folder() / "people.csv";
    std::ofstream(input, std::ios::binary) << "41,Ann,x\n7,Zo\xC3\xAB,y\n12,Cy,z\n";
    Say("file import " + input.string());
    SetProcessVariableValue("vPath", OwnedValue::OfText("C:" + input.string()));
    if (!RunProjectMethodByName("ImportPeople")) ExitProgram(4);
    Say("imported " + std::to_string(GetValueCellLong(GetProcessVariableValue("vDone"))));
    if (!RunProjectMethodByName("ListPeople")) ExitProgram(5);
    std::istringstream lines(Text("vList"));
    for (std::string line; std::getline(lines, line);) Say("record " + MacRomanToUtf8(line));

    const fs::path output = Folder() / "people_out.csv";
    Announced.clear();
    Shown.clear();
    Say("file export " + output.string());
    SetProcessVariableValue("vPath", OwnedValue::OfText("C:" + output.string()));
    if (!RunProjectMethodByName("ExportPeople")) ExitProgram(6);
    Say("exported " + std::to_string(GetValueCellLong(GetProcessVariableValue("vDone"))));

    // A file whose columns become a new table, named by its line of titles.
    const fs::path visits = Folder() / "visits.csv";
    std::ofstream(visits, std::ios::binary) << "Who;Years\nAnn;41\nBob;7\n";
    Announced.clear();
    Shown.clear();
    Say("file import " + visits.string());
    SetProcessVariableValue("vPath", OwnedValue::OfText("C:" + visits.string()));
    if (!RunProjectMethodByName("ImportPeople")) ExitProgram(7);
    Say("imported " + std::to_string(GetValueCellLong(GetProcessVariableValue("vDone"))));
    const TableNumber made = TableCount();
    std::string fields;
    for (FieldNumber field = 1; field <= TableFields(made).FieldCount(); ++field) {
        const FieldDescriptor& descriptor = TableFields(made).Field(field);
        fields += std::string(fields.empty() ? "" : ",") + std::string(descriptor.name.View()) +
                  ":" + std::to_string(static_cast<int>(descriptor.type)) + ":" +
                  std::to_string(descriptor.alphaLength);
    }
    Say("table " + std::string(TableName(made)) + " " + fields + " " +
        std::to_string(TableStateOf(made).selection.Count()));
    if (!ImportFixedWidth(Folder())) ExitProgram(8);
    if (!ImportWideFile(Folder())) ExitProgram(9);
    ExitProgram(0);
}

}  // namespace
}  // namespace kz

// As the other trials: what the host's libraries keep at exit is not this driver's business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

// Each run opens a copy of its own, so that runs side by side do not share a data file. With the
// argument "stopped" it runs the stopped transfers instead of the editors.
int main(int count, char** given) {
    const bool stopped = count > 1 && std::string_view(given[1]) == "stopped";
    const kz::fs::path folder = kz::Folder();
    const kz::fs::path built(KZ_EDITOR_TRIAL_STRUCTURE);
    std::error_code failed;
    kz::fs::create_directories(folder, failed);
    for (const char* extension : {".KZB", ".KZD"}) {
        const kz::fs::path file = kz::fs::path(built).replace_extension(extension);
        if (!kz::fs::exists(file)) continue;
        kz::fs::copy_file(file, folder / file.filename(), kz::fs::copy_options::overwrite_existing,
                          failed);
        if (failed) return 6;
    }
    std::string program = "editor_trial";
    std::string structure = (folder / built.filename()).string();
    char* arguments[] = {program.data(), structure.data()};
    return kz::RunProgram(arguments, stopped ? kz::StoppedTransfersBody : kz::UserBody);
}
