// A window of the class library's lists, to drive on a real display with a mouse and keys: a list
// pane of 100,000 rows and 30 columns with both headers, a check list of tool bars, and a button
// that opens the colour grid.
//
// It tells what happens on standard output, one line at a time, points in the layer's global
// coordinates:
//   item NAME H V        a point to aim at
//   list V               the list's content scrolled to that vertical position
//   column N WIDTH       a column edge was dragged or reset
//   checks BITS ROW      the check list's boxes, 1 or 0 each, and its current row
//   colour VALUE         the colour grid stored that value in its command
//   look INDEX           the window took the look of that index (the L key goes to the next)
//   ready                once the window is shown and input is awaited
// The End and Home keys scroll the list; the arrows and the space bar go to the check list.
// Escape, SIGTERM and SIGINT end it with 0; without a display it ends with 2.
#include <cstdio>
#include <string>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/keys/key_tables.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "platform/graphics/image_resources.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "trial_program.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/controls/control.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/lists/check_list_pane.h"
#include "ui/classlib/lists/list_pane.h"
#include "ui/classlib/lists/list_strips.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/menus/grid_menus.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {
namespace {

constexpr int32_t kColour = 30;
constexpr int32_t kChecksChanged = 31;
constexpr int32_t kRows = 100000;
constexpr int32_t kColumns = 30;
constexpr int16_t kNextLookKey = 'L';

bool Quit = false;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string GlobalPointOf(Pane& pane, int32_t h, int32_t v) {
    const ScopedPort port(pane.GetNativeWindow());
    const Point global =
        toolbox::LocalToGlobal(Point(pane.GetWindowV() + v, pane.GetWindowH() + h));
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

// Tells of every column it resizes.
class TrialList final : public ListPane {
public:
    explicit TrialList(ContainerPane* parent)
        : ListPane(parent, ScrollBars::Both, SplitBoxes::None, kColumns, kRows, ListHeaders::Both) {
    }

    bool ColumnHeaderMouseEvent(ListScrollPane&, const PanePoint& point, MouseButton button,
                                MouseTransition transition) override {
        if (button != MouseButton::Main || transition != MouseTransition::Down) return false;
        int32_t column = 0;
        int16_t size = 0;
        if (!TrackColumnEdge(point, column, size)) return false;
        ResizeColumn(size, column);
        Say("column " + std::to_string(column) + " " + std::to_string(GetColumnWidth(column)));
        return true;
    }
};

// Opens the colour grid under itself.
class ColourButton final : public Control {
public:
    ColourButton(ContainerPane* parent, const RectShape& frame) : Control(parent, kColour) {
        MoveTo(frame.GetLeft(), frame.GetTop());
        ResizeTo(frame.GetWidth(), frame.GetHeight());
        SetTitleC("Colour");
    }
    void Draw(GdiPort& port) override {
        DrawLookPartTitled(port, look_part::kPushButton, look_state::kNormal, GetTitle(), nullptr);
    }
    void Click(const PanePoint&) override {
        PalettePopupMenu grid(this, nullptr, kColour);
        int32_t h = 0;
        int32_t v = 0;
        GetScreenOrigin(h, v);
        grid.TrackPopup(h, v + GetHeight());
    }
};

class ListWindow final : public NativeControlPane {
public:
    ListWindow()
        : NativeControlPane(static_cast<Pane*>(nullptr), kDocumentWindowType,
                            {.sizable = false, .closeBox = true}),
          commands_(nullptr, 0) {
        MoveTo(40, 60);
        ResizeTo(660, 340);
        Text255 title;
        title.SetCText("List trial");
        SetTitle(title);
        Text255 name;
        name.SetCText("Colour");
        commands_.AddCommand(kColour, name)->SetLong(nullptr, 0xFFFFFF, Redraw::Later);

        list = new TrialList(this);
        list->MoveTo(10, 10);
        list->ResizeTo(400, 320);

        auto* scroller = new ScrollerPane(this, ScrollBars::Vertical);
        scroller->MoveTo(430, 10);
        scroller->ResizeTo(200, 100);
        checks = new CheckListPaneB(scroller, kChecksChanged, 0);
        scroller->SetContent(checks);
        checks->ResizeTo(184, 100);
        const char* const bars[] = {"Standard", "Formatting", "Drawing", "Forms",
                                    "Tables",   "Web",        "Debug",   "Structure"};
        for (const char* bar : bars) {
            Text255 text;
            text.SetCText(bar);
            names_.AppendString(text);
            shown_.AppendBoolean(names_.GetCount() <= 2 ? 1 : 0);
        }
        checks->SetCheckAndTextColumns(&shown_, &names_);

        colour = new ColourButton(this, RectShape(430, 130, 100, 24));
    }
    ~ListWindow() override { Dispose(); }

    NamedCommand* GetCommandAt(int32_t id) override { return commands_.GetAt(id); }
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
        if (code == kChecksChanged) {
            SayChecks();
            return true;
        }
        if (code == message::kClose) {
            Quit = true;
            return true;
        }
        if (code == kColour) {
            Say("colour " + std::to_string(commands_.GetAt(kColour)->GetLong()));
            return true;
        }
        return NativeControlPane::HandleMessage(sender, code, data);
    }
    bool HandleKey(const KeyEvent& key) override {
        switch (key.GetKey()) {
            case extended_char::kEscape: Quit = true; return true;
            case kNextLookKey: Say("look " + std::to_string(ShowNextLook(*this))); return true;
            case extended_char::kEnd:
            case extended_char::kHome: {
                ScrollPane& content = *list->GetContent(WhichContent::Shown);
                content.HandleScrollKey(key);
                Say("list " + std::to_string(content.GetScrollV()));
                return true;
            }
            default: break;
        }
        return checks->HandleKey(key) || NativeControlPane::HandleKey(key);
    }

    void SayChecks() {
        std::string bits;
        for (int32_t n = 1; n <= shown_.GetCount(); ++n) bits += shown_.GetBoolean(n) ? '1' : '0';
        Say("checks " + bits + " " + std::to_string(shown_.GetCurrent()));
    }

    void Announce() {
        ListScrollPane& header = *list->GetColumnHeaderStrip();
        Say("item edge-a " + GlobalPointOf(header, list->GetColumnWidth(1) - 1, 10));
        Say("item header-b " + GlobalPointOf(header, list->GetColumnWidth(1) + 30, 10));
        Say("item list " + GlobalPointOf(*list, 200, 150));
        const int32_t rowHeight = checks->GetRowHeight();
        Say("item check-2 " + GlobalPointOf(*checks, 10, rowHeight + rowHeight / 2));
        Say("item name-4 " + GlobalPointOf(*checks, 80, 3 * rowHeight + rowHeight / 2));
        Say("item colour " + GlobalPointOf(*colour, 50, 12));
        Say("item colour-grid " + GlobalPointOf(*colour, 0, 24));
    }

    TrialList* list = nullptr;
    CheckListPaneB* checks = nullptr;
    ColourButton* colour = nullptr;

private:
    CommandTable commands_;
    BoolArray shown_;
    ObjectArray names_;
};

int Run() {
    static_cast<void>(toolbox::InitializeLayer({}));
    if (!ShowOwnDesktop("List trial")) return 2;
    static_cast<void>(OpenProgramResourceFile());
    StartInterfaceDrawing();
    SystemServices system;
    TheSystem = &system;
    system.EnumerateFonts();
    CreateMenuIdTable();
    Handle image = HandleManager::NewEmptyHandle();
    {
        PackedResourceFile resources(image, PackedImage::Create);
        const ByteVector palette = EncodePalette(*StandardColorTable(8));
        static_cast<void>(resources.AddResource("pltt"_code, 9000, nullptr, palette.data(),
                                                static_cast<int32_t>(palette.size())));
        ApplicationResources = &resources;
        ListWindow window;
        window.SetShown(true);
        window.Announce();
        RunTrialEventLoop(Quit);
        ApplicationResources = nullptr;
    }
    HandleManager::DisposeHandle(image);
    FreeMenuGlobals();
    TheSystem = nullptr;
    StopInterfaceDrawing();
    toolbox::ShutdownLayer();
    return 0;
}

}  // namespace
}  // namespace kz

int main() {
    return kz::Run();
}
