// The picture library window on a display, for a test to work it as a user on the sample order
// book: a picture file waits in the structure's folder, and the window opens over the structure's
// library until the user closes it. Started again with the path of the structure that an earlier
// run changed, it only tells that structure's library and ends; with "reopen" after the path, it
// opens the window over that structure again.
//
// It tells what happens on standard output, points in global coordinates:
//   structure PATH         the structure that this run opened
//   file NAME              the picture file to import, in the dialogs' folder
//   front FORM             a form came in front: the library or one of its dialogs
//   place NAME H V         the middle of an object of the form in front
//   corner NAME H V        the top left corner of that object
//   row N H V NAME         the middle of the library list's row N, from 1, and its name
//   bar L T R B            the command bar's rectangle
//   item N H V             the middle of the command bar's item of command N
//   tool N H V             the middle of the editor palette's item of command N
//   side R S SHOWN         row R of either bar: its side (0 floating, 1 left, 2 top, 3 right,
//                          4 bottom), and 1 while it shows, else 0
//   grip R H V             the middle of docked row R's grip
//   floating R H V W H     the top left corner and size of floating row R's window, whose items
//                          are told as the row's own
//   painting T             the canvas's tool
//   enabled N E            1 while the command bar's command N is enabled, else 0
//   view N                 1 while the thumbnails show in the list's place, else 0
//   window W H             the library window's size
//   panel P W H            the stored settings: 1 while the editor shows, and the window's size
//                          with it
//   check N H V C          while the tool bars dialog is in front: the middle of the check of
//                          its row N, from 1, and 1 while it is checked, else 0
//   focus NAME             the object of the library window with the focus
//   clipboard N            the bytes of 'PICT' data that the clipboard holds
//   count N                how many pictures the library has
//   entry I ID W H M C R NAME   entry I (from 0): its id, size, the matrix flag, columns and rows
//                          of its settings, then its name
//   closed                 the window was closed
//   pixels I B             the black pixels of entry I's picture, decoded
// It ends with 0.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "api/bridge/tasks/engine_task.h"
#include "db/files/structure_file.h"
#include "editors/pictures/picture_edit_document.h"
#include "editors/pictures/picture_library_store.h"
#include "editors/pictures/picture_library_window_calls.h"
#include "editors/pictures/picture_pixels.h"
#include "editors/pictures/window/picture_canvas.h"
#include "editors/pictures/window/picture_library_window.h"
#include "editors/pictures/window/picture_palettes.h"
#include "editors/users/current_user.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/classlib/arrays/handle_array.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/resources/res_file.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"
#include "support/tool_bars_dialog_list.h"
#include "support/trial_structure.h"
#include "ui/classlib/controls/control.h"
#include "ui/classlib/events/clipboard.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/toolbars/floating_row.h"
#include "ui/classlib/toolbars/tool_bar_row.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

// The picture of the file: 40 x 30, white, with the black rectangle (10, 10, 30, 20).
constexpr int16_t kFileWidth = 40;
constexpr int16_t kFileHeight = 30;
constexpr int32_t kFileHeader = 512;

// The objects of each form that the test works.
const std::map<std::string, std::vector<const char*>> kPlaces = {
    {"ice_PictureLibrary", {"tList1", "bNew", "bDelete", "bok", "gopage2", "plus", "r_edit"}},
    {"ice_NewPicture", {"vPictName", "vSizeH", "bPictArray", "vLine", "vCol", "bOK", "bCancel"}},
    {"ToolbarsUser", {"vCheckList", "bOK"}},
};
// Into the row from its left edge, clear of any disclosure triangle.
constexpr int kRowInset = 30;

std::map<std::string, std::string> Shown;
std::string FrontForm;
decltype(&toolbox::WaitNextEvent) Wrapped = nullptr;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(Point global) {
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

void Tell(const std::string& key, const std::string& value) {
    if (Shown[key] == value) return;
    Shown[key] = value;
    Say(key + " " + value);
}

// The file holds the picture's first ten bytes in the stored order, as every picture file does.
std::string WritePictureFile(const fs::path& folder) {
    std::unique_ptr<DibSectionPort> port = NewWhitePort(kFileWidth, kFileHeight);
    if (port == nullptr) return {};
    port->SetFillRGB(kPortBlack);
    port->FillRect(RectShape(10, 10, 20, 10));
    std::unique_ptr<PictureValue> picture = port->GetPicture();
    Handle data = picture != nullptr ? picture->DetachHandle() : nullptr;
    if (data == nullptr) return {};
    ByteVector bytes(HandleBytes(data).begin(), HandleBytes(data).end());
    toolbox::DisposeHandle(data);
    SwapPictureHeader(bytes);
    const std::string name =
        "harbour." + SystemServices::ExtensionText(TheSystem->MapFileType(kLibraryPictureType));
    std::ofstream out(folder / name, std::ios::binary);
    const std::string header(kFileHeader, '\0');
    out.write(header.data(), kFileHeader);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out ? name : std::string();
}

struct Settings {
    int16_t columns = 0;
    int16_t rows = 0;
    int16_t matrix = 0;
};

Settings SettingsOf(PictureLibraryStore& store, int index) {
    Handle record = store.GetCompanion(index, kPictureSettingsType);
    if (record == nullptr || toolbox::GetHandleSize(record) < 16) return {};
    ByteReader in(HandleBytes(record), kNativeOrder);
    in.Skip(10);
    Settings settings;
    settings.columns = in.I16();
    settings.rows = in.I16();
    settings.matrix = in.I16();
    return settings;
}

void TellLibrary() {
    const LibraryWindowSettings settings =
        ReadLibraryWindowSettings(StructureResourceFile, CurrentUserNumber);
    Tell("panel", std::to_string(static_cast<int>(settings.panel)) + " " +
                      std::to_string(settings.expandedWidth) + " " +
                      std::to_string(settings.expandedHeight));
    PictureLibraryStore store(StructureResourceFile);
    const CurrentResFileScope scope(StructureResourceFile);
    Tell("count", std::to_string(store.Count()));
    for (int index = 0; index < store.Count(); ++index) {
        Handle picture = store.GetPicture(index);
        const Rect frame = picture != nullptr ? PictureFrame(HandleBytes(picture)) : Rect();
        const Settings settings = SettingsOf(store, index);
        Tell("entry " + std::to_string(index),
             std::to_string(store.IdAt(index)) + " " + std::to_string(frame.Width()) + " " +
                 std::to_string(frame.Height()) + " " + std::to_string(settings.matrix) + " " +
                 std::to_string(settings.columns) + " " + std::to_string(settings.rows) + " " +
                 std::string(store.NameAt(index).View()));
    }
}

void TellPixels() {
    PictureLibraryStore store(StructureResourceFile);
    const CurrentResFileScope scope(StructureResourceFile);
    for (int index = 0; index < store.Count(); ++index) {
        Handle picture = store.GetPicture(index);
        if (picture == nullptr) continue;
        const ByteVector bytes(HandleBytes(picture).begin(), HandleBytes(picture).end());
        PictureEditDocument document(bytes, Acceptance::Accepted);
        if (document.IsDamaged() || !document.BeginEdit()) continue;
        const Surface& pixels = *document.GetWorkPort()->GetPixels();
        int black = 0;
        for (int16_t v = 0; v < document.GetHeight(); ++v) {
            for (int16_t h = 0; h < document.GetWidth(); ++h) {
                black += (pixels.ColorAt({v, h}) & 0xFFFFFF) == 0 ? 1 : 0;
            }
        }
        Say("pixels " + std::to_string(index) + " " + std::to_string(black));
    }
}

std::string Middle(const Pane& pane) {
    int32_t h = 0;
    int32_t v = 0;
    pane.GetScreenOrigin(h, v);
    return Place(Point(static_cast<int16_t>(v + pane.GetHeight() / 2),
                       static_cast<int16_t>(h + pane.GetWidth() / 2)));
}

// `bar` holds the commands, whose enabling its items show at their next redraw; `kind` names
// the items: "item" for the command bar's, "tool" for the editor palette's.
void TellItems(ContainerPane& pane, Pane& bar, const std::string& kind) {
    for (int32_t at = 1; at <= pane.CountChildren(); ++at) {
        Pane* child = pane.GetChildAt(at);
        if (!child->IsDisplayed()) continue;
        if (auto* container = dynamic_cast<ContainerPane*>(child)) TellItems(*container, bar, kind);
        auto* control = dynamic_cast<Control*>(child);
        if (control == nullptr || control->GetCommandId() == 0) continue;
        Tell(kind + " " + std::to_string(control->GetCommandId()), Middle(*control));
        if (kind == "item")
            Tell("enabled " + std::to_string(control->GetCommandId()),
                 bar.IsCommandEnabled(control->GetCommandId()) ? "1" : "0");
    }
}

// Each row: its side, its grip's middle while docked, and its floating window while it floats,
// whose items the test clicks as the row's own.
void TellRows(ToolBar& bar, const std::string& kind) {
    for (const DockSide side :
         {DockSide::Floating, DockSide::Left, DockSide::Top, DockSide::Right, DockSide::Bottom}) {
        for (ToolBarRow* row : bar.RowsOn(side)) {
            const std::string id = std::to_string(row->GetResourceId());
            const bool shown = row->IsRowShown(ShownState::Displayed);
            Tell("side " + id, std::to_string(static_cast<int>(side)) + " " + (shown ? "1" : "0"));
            ToolBarNativeItem* window = row->GetFloatingWindow();
            if (window == nullptr) {
                if (shown && row->GetGrip() != nullptr) Tell("grip " + id, Middle(*row->GetGrip()));
                continue;
            }
            int32_t h = 0;
            int32_t v = 0;
            window->GetScreenOrigin(h, v);
            Tell("floating " + id, Place(Point(static_cast<int16_t>(v), static_cast<int16_t>(h))) +
                                       " " + std::to_string(window->GetWidth()) + " " +
                                       std::to_string(window->GetHeight()));
            if (shown) TellItems(*window, bar, kind);
        }
    }
}

void TellBar(PictureLibraryCommandBar& bar) {
    int32_t h = 0;
    int32_t v = 0;
    bar.GetScreenOrigin(h, v);
    Tell("bar", std::to_string(h) + " " + std::to_string(v) + " " +
                    std::to_string(h + bar.GetWidth()) + " " + std::to_string(v + bar.GetHeight()));
}

void TellForm(DialogContext& dialog, const std::string& form) {
    const auto places = kPlaces.find(form);
    if (places == kPlaces.end()) return;
    const ScopedPort port(dialog.formWindow->window);
    for (const char* name : places->second) {
        const Rect rect = GetDialogVariableObjectRect(dialog, name);
        Tell(std::string("place ") + name, Place(toolbox::LocalToGlobal(rect.Center())));
        Tell(std::string("corner ") + name, Place(toolbox::LocalToGlobal(rect.TopLeft())));
    }
    if (form != "ice_PictureLibrary") return;
    Tell("view", std::to_string(GetDialogVariableLong(dialog, "gopage2")));
    const Rect window = dialog.formWindow->window->portRect;
    Tell("window", std::to_string(window.Width()) + " " + std::to_string(window.Height()));
    HierList* list = HierListFromReference(GetDialogVariableLong(dialog, "tList1"));
    for (int row = 1; list != nullptr && HierListRowItem(list, row) != nullptr; ++row) {
        const Rect rect = HierListRowRect(list, row);
        const Point inside(static_cast<int16_t>(rect.Center().v),
                           static_cast<int16_t>(rect.left + kRowInset));
        Tell("row " + std::to_string(row),
             Place(toolbox::LocalToGlobal(inside)) + " " +
                 std::string(HierListRowItem(list, row)->text.View()));
    }
}

// The tool bars dialog's rows, top rows first, then the left, right, bottom and floating ones.
void TellToolBarsDialog() {
    const CheckListPane* list = test::FrontToolBarsList();
    if (list == nullptr) return;
    const HandleArray* checks = list->GetColumnArray(1);
    for (int32_t row = 1; row <= list->CountRows(); ++row) {
        const bool checked = checks != nullptr && checks->GetBoolean(row) != 0;
        Tell("check " + std::to_string(row),
             Place(test::CheckOfRow(*list, row)) + (checked ? " 1" : " 0"));
    }
}

void TellLibraryWindow() {
    PictureLibraryWindow* window = GetPictureLibrary();
    if (window == nullptr) return;
    if (PictureLibraryCommandBar* bar = window->GetCommandBar()) {
        TellBar(*bar);
        TellItems(*bar, *bar, "item");
        TellRows(*bar, "item");
    }
    if (PictureEditorPalette* palette = window->GetPalette()) {
        TellItems(*palette, *palette, "tool");
        TellRows(*palette, "tool");
        if (const PictureCanvas* canvas = palette->GetCurrentCanvas())
            Tell("painting", std::to_string(static_cast<int>(canvas->GetTool())));
    }
    Text255 focus;
    window->GetFocusObjectName(focus);
    Tell("focus", focus.ToBytes());
    TellLibrary();
    Handle clipboard =
        TheClipboard != nullptr ? TheClipboard->GetData(kLibraryPictureType) : nullptr;
    Tell("clipboard", std::to_string(clipboard != nullptr ? toolbox::GetHandleSize(clipboard) : 0));
    toolbox::DisposeHandle(clipboard);
}

// The process of a floating row's window, which sees neither the library's form nor its focus.
bool InFloatTask() {
    PictureLibraryWindow* window = GetPictureLibrary();
    if (window == nullptr) return false;
    for (ToolBar* bar : {static_cast<ToolBar*>(window->GetCommandBar()),
                         static_cast<ToolBar*>(window->GetPalette())}) {
        const EngineTask* task = bar != nullptr ? bar->GetFloatTask() : nullptr;
        if (task != nullptr && task->GetProcessNumber() == CurrentProcess->number) return true;
    }
    return false;
}

bool Watch(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    const bool got = Wrapped(mask, event, sleepTicks);
    if (InFloatTask()) return got;
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    const std::string form = dialog != nullptr ? std::string(dialog->dialogName.View()) : "";
    if (dialog != nullptr) TellForm(*dialog, form);
    TellToolBarsDialog();
    TellLibraryWindow();
    if (form != FrontForm && !form.empty()) Say("front " + form);
    FrontForm = form;
    return got;
}

enum class Run { Fresh, TellOnly, Reopen };

void UserBody(const fs::path& structure, Run run) {
    const fs::path folder = structure.parent_path();
    OpenStartupStructure();
    Say("structure " + structure.string());
    CurrentProcess->startupPending = false;
    if (run == Run::TellOnly) {
        TellLibrary();
        TellPixels();
        ExitProgram(0);
    }
    if (SetDefaultFolder(folder.string()) != kNoError) ExitProgram(3);
    const std::string file = WritePictureFile(folder);
    if (file.empty()) ExitProgram(4);
    TellLibrary();
    Say("file " + file);
    Wrapped = WaitNextEventTrap.Installed();
    {
        const ScopedTrapPatch watch(WaitNextEventTrap, Watch);
        // The Edit menu's choice, as the user makes it; the window opens in a process of its own.
        OpenPictureLibrary();
        WaitUntil([] { return !IsPictureLibraryOpen(); });
    }
    Say("closed");
    TellLibrary();
    TellPixels();
    ExitProgram(0);
}

}  // namespace
}  // namespace kz

// As the other trials: what the host's libraries keep at exit is not this driver's business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

// With an argument, the structure to open again; with "reopen" after it, to work again.
int main(int count, char** arguments) {
    using kz::Run;
    const Run run = count > 2 && std::string(arguments[2]) == "reopen" ? Run::Reopen
                    : count > 1                                        ? Run::TellOnly
                                                                       : Run::Fresh;
    const kz::fs::path structure =
        run != Run::Fresh ? kz::fs::path(arguments[1])
                          : kz::test::CopyTrialStructure(KZ_PICTURE_LIBRARY_TRIAL_STRUCTURE,
                                                         "picture_library_trial");
    if (structure.empty()) return 6;
    std::string program = "picture_library_trial";
    std::string path = structure.string();
    char* passed[] = {program.data(), path.data()};
    return kz::RunProgram(passed, [structure, run] { kz::UserBody(structure, run); });
}
