// The picture editor on a display, for a test to work it as a user: a method of the sample order
// book opens the stapler's card, the user double-clicks its picture and edits it in the editor
// window; once the card is saved, the stored picture is read back from the data file and its
// pixels written to a file.
//
// It tells what happens on standard output, points in global coordinates:
//   front TITLE          another window came in front, or a modal dialog began to wait
//   photo H V            the middle of the card's picture
//   editor W H           the editor is open, on a picture of that size
//   pixel H V            where the picture's pixel (0, 0) is on the screen
//   zoom Z               the canvas's zoom
//   item N H V           the middle of the palette's item of command N
//   tool T               the canvas's tool
//   colours F B P        foreground and background (RRGGBB) and the pattern's eight rows in hex
//   editing E W          whether the picture is being edited, and whether it has its bitmap
//   probe RRGGBB         the colour of the work bitmap's pixel (120, 100)
//   floating F H V W H   whether a selection floats, and its rectangle in the picture
//   done N               the method's OK once the card closed
//   stored W H PATH      the stored picture's size, its pixels in PATH: a line of RRGGBB words
//                        to a row
// It ends with 0.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "api/engine_bridge.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "editors/pictures/window/picture_canvas.h"
#include "editors/pictures/window/picture_editor_alone.h"
#include "editors/pictures/window/picture_palettes.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/runtime/events/picture_tracking.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/classlib/containers/object_list.h"
#include "language/runtime/methods.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_bodies.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"
#include "support/trial_structure.h"
#include "ui/classlib/controls/control.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kWatchTicks = 3;
constexpr int32_t kWatcherStack = 512 * 1024;
// The palette's items that the test works.
constexpr int32_t kToldItems[] = {picture_command::kUndo,          picture_command::kToolItems + 3,
                                  picture_command::kToolItems + 4, picture_command::kToolItems + 11,
                                  picture_command::kForeground,    picture_command::kPattern};

// A pixel of the picture on the left edge of the rectangle that the test fills.
constexpr PicturePoint kProbe{120, 100};

std::map<std::string, std::string> Shown;
WindowPtr LastFront = nullptr;
bool Announced = false;
TableNumber Products = 0;
FieldNumber Photo = 0;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(int32_t h, int32_t v) {
    return std::to_string(h) + " " + std::to_string(v);
}

void Tell(const std::string& key, const std::string& value) {
    if (Shown[key] == value) return;
    Shown[key] = value;
    Say(key + " " + value);
}

std::string Hex(uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", colour & 0xFFFFFF);
    return text;
}

// Port colours are 0x00BBGGRR.
std::string PortHex(WindowsColor colour) {
    const uint32_t c = colour;
    return Hex(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

void TellFront(WindowPtr front) {
    if (front == LastFront || front == nullptr) return;
    LastFront = front;
    Say("front " + std::string(toolbox::GetWindowTitle(front).View()));
}

void TellPhoto(FormWindow& window) {
    for (Handle object = GetPageObjects(window.formObjects, window.currentPage); object != nullptr;
         object = ObjectOf(object).next) {
        if (ObjectOf(object).kind != FormObjectKind::Field) continue;
        if (ObjectAs<FieldObject>(object).field != Photo) continue;
        const ScopedPort port(window.window);
        const Point middle = toolbox::LocalToGlobal(ObjectOf(object).rect.Center());
        Tell("photo", Place(middle.h, middle.v));
    }
}

PictureEditorAloneDialog* OpenEditor() {
    if (LiveControllers == nullptr) return nullptr;
    for (int32_t at = 1; at <= LiveControllers->Count(); ++at) {
        auto* editor = dynamic_cast<PictureEditorAloneDialog*>(LiveControllers->GetAt(at));
        if (editor != nullptr && editor->GetWindow() == toolbox::FrontWindow()) return editor;
    }
    return nullptr;
}

void TellItems(ContainerPane& pane) {
    for (int32_t at = 1; at <= pane.CountChildren(); ++at) {
        Pane* child = pane.GetChildAt(at);
        if (auto* container = dynamic_cast<ContainerPane*>(child)) TellItems(*container);
        auto* control = dynamic_cast<Control*>(child);
        if (control == nullptr) continue;
        for (const int32_t command : kToldItems) {
            if (control->GetCommandId() != command) continue;
            int32_t h = 0;
            int32_t v = 0;
            control->GetScreenOrigin(h, v);
            Tell("item " + std::to_string(command),
                 Place(h + control->GetWidth() / 2, v + control->GetHeight() / 2));
        }
    }
}

void TellEditor(PictureEditorAloneDialog& editor) {
    PictureEditorPalette* palette = editor.GetPalette();
    PictureCanvas* canvas = palette != nullptr ? palette->GetCurrentCanvas() : nullptr;
    PictureEditDocument* document = editor.GetDocument();
    if (canvas == nullptr || document == nullptr) return;
    int32_t h = 0;
    int32_t v = 0;
    canvas->GetScreenOrigin(h, v);
    const RectShape origin = canvas->PictureToPane(RectShape(0, 0, 1, 1));
    TellItems(*palette);
    Tell("pixel", Place(h + origin.GetLeft(), v + origin.GetTop()));
    Tell("zoom", std::to_string(canvas->GetZoom()));
    Tell("tool", std::to_string(static_cast<int>(canvas->GetTool())));
    const PaintSettings& settings = canvas->Settings();
    std::string pattern;
    for (const uint8_t row : settings.pattern) pattern += Hex(row).substr(4);
    Tell("colours",
         PortHex(settings.foreground) + " " + PortHex(settings.background) + " " + pattern);
    Tell("editing", std::to_string(document->IsEditing()) + " " +
                        std::to_string(document->GetWorkPort() != nullptr));
    if (const DibSectionPort* work = document->GetWorkPort()) {
        Tell("probe", Hex(work->GetPixels()->ColorAt({kProbe.v, kProbe.h})));
    }
    const PictureTool* selection = document->GetSelection();
    const RectShape frame = selection != nullptr ? selection->GetBounds() : RectShape();
    Tell("floating", std::string(selection != nullptr ? "1 " : "0 ") +
                         Place(frame.GetLeft(), frame.GetTop()) + " " +
                         Place(frame.GetWidth(), frame.GetHeight()));
    if (!Announced) Say("editor " + Place(document->GetWidth(), document->GetHeight()));
    Announced = true;
}

void WatchTheScreen() {
    CurrentProcess->startupPending = false;
    for (;;) {
        DelayCurrentProcess(kWatchTicks);
        TellFront(toolbox::FrontWindow());
        if (PictureEditorAloneDialog* editor = OpenEditor()) {
            TellEditor(*editor);
        } else if (FormWindow* window = FindFormWindowOf(toolbox::FrontWindow())) {
            TellPhoto(*window);
        }
    }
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

// The stored picture, decoded as the editor decodes a picture it opens.
void TellStored(const fs::path& file) {
    const TableState& state = TableStateOf(Products);
    Handle value = state.record != nullptr ? GetRecordFieldHandle(*state.record, Photo) : nullptr;
    const int32_t size = value != nullptr ? toolbox::GetHandleSize(value) : 0;
    if (size <= static_cast<int32_t>(kPictureSuffixSize)) ExitProgram(5);
    const ByteVector bytes(reinterpret_cast<const uint8_t*>(*value),
                           reinterpret_cast<const uint8_t*>(*value) + size - kPictureSuffixSize);
    PictureEditDocument document(bytes, Acceptance::Accepted);
    if (document.IsDamaged() || !document.BeginEdit()) ExitProgram(5);
    const Surface& pixels = *document.GetWorkPort()->GetPixels();
    std::ofstream out(file);
    for (int v = 0; v < document.GetHeight(); ++v) {
        for (int h = 0; h < document.GetWidth(); ++h) {
            out << (h > 0 ? " " : "")
                << Hex(pixels.ColorAt({static_cast<int16_t>(v), static_cast<int16_t>(h)}));
        }
        out << "\n";
    }
    Say("stored " + Place(document.GetWidth(), document.GetHeight()) + " " + file.string());
}

void UserBody(const fs::path& folder) {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        if (TableName(table) == "Products") Products = table;
    }
    if (Products == 0) ExitProgram(3);
    const FieldArray& fields = TableFields(Products);
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
        if (fields.Field(field).name.View() == "Photo") Photo = field;
    }
    if (Photo == 0) ExitProgram(3);
    if (NewProcess(WatchTheScreen, 1, kWatcherStack, PString31("Screen watcher")) <= 0) {
        ExitProgram(7);
    }
    ModalDialogWrapped = ModalDialogTrap.Installed();
    {
        const ScopedTrapPatch watch(ModalDialogTrap, WatchModalDialog);
        if (!RunProjectMethodByName("PictureSampleFilled")) ExitProgram(4);
        Say("filled");
        // The card is shown in a window of the process's own, with the menus that a menu item's
        // process has.
        MakeProcessWindow(ProcessWindowPlace::Staggered);
        GiveProcessItsMenus();
        if (!RunProjectMethodByName("PictureProductOpened")) ExitProgram(4);
    }
    Say("done " + std::to_string(GetValueCellLong(GetProcessVariableValue("vDone"))));
    if (!RunProjectMethodByName("PictureProductStored")) ExitProgram(4);
    TellStored(folder / "stored_picture.txt");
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
        kz::test::CopyTrialStructure(KZ_PICTURE_TRIAL_STRUCTURE, "picture_editor_trial");
    if (copy.empty()) return 6;
    std::string program = "picture_editor_trial";
    std::string structure = copy.string();
    char* arguments[] = {program.data(), structure.data()};
    const std::filesystem::path folder = copy.parent_path();
    return kz::RunProgram(arguments, [folder] { kz::UserBody(folder); });
}
