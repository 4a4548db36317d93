// A window of the class library with text to edit, for a test to drive on a real display: a
// styled text pane in a scroller with a vertical bar, an edit field below it, and a menu bar with
// an Edit menu whose items follow the focused pane's edit commands and a Style menu whose command
// F2 turns off and on.
//
// It tells what happens on standard output, one line at a time, points in the layer's global
// coordinates:
//   item NAME H V        a point to aim at: text (the first line's start), text-below (under the
//                        text's view), field, menu-edit and menu-style (the bar's titles)
//   text LENGTH S E      the styled text's length and selection, after each change
//   scrolled V           the styled text's scroll position changed
//   field TEXT           the edit field's text changed
//   status BITS          the focused pane's edit commands, in hexadecimal, when they change
//   style ON             the Style menu's command was enabled (1) or disabled (0)
//   command ID           a menu item sent a command that is not an edit command
//   ready                once the window is shown and input is awaited
// Escape, SIGTERM and SIGINT end it with 0; without a display it ends with 2.
#include <cstdio>
#include <string>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "platform/desktop/menus/menu_bar.h"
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
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/menus/menu_bar.h"
#include "ui/classlib/menus/menu_resource.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/shapes/shape.h"
#include "ui/classlib/text/plain_text_pane.h"
#include "ui/classlib/text/styled_text_pane.h"

namespace kz {
namespace {

constexpr int32_t kEditMenuCommand = 40;
constexpr int32_t kStyleMenuCommand = 41;
constexpr int32_t kBoldCommand = 42;
constexpr int32_t kFieldCommand = 50;
constexpr int16_t kEditMenu = 500;
constexpr int16_t kStyleMenu = 501;
constexpr int16_t kMenuBarId = 600;
constexpr int16_t kEscapeKey = 153;
constexpr int16_t kToggleStyleKey = 159;  // F2

bool Quit = false;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string GlobalPointOf(Pane& pane, int32_t h, int32_t v) {
    const ScopedPort port(pane.GetNativeWindow());
    const Point global = toolbox::LocalToGlobal(Point(static_cast<int16_t>(pane.GetWindowV() + v),
                                                      static_cast<int16_t>(pane.GetWindowH() + h)));
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

// The menus of the bar, in a resource file of their own.
class MenuResources {
public:
    MenuResources() : image_(HandleManager::NewEmptyHandle()), file_(image_, PackedImage::Create) {
        auto item = [](const char* text, int32_t command) {
            return MenuResourceItem{.text = text, .commandId = command, .kind = menu_kind::kText};
        };
        Add(kEditMenu,
            {.title = "Edit",
             .commandId = kEditMenuCommand,
             .items = {item("Undo", CommandTable::kUndo), item("Cut", CommandTable::kCut),
                       item("Copy", CommandTable::kCopy), item("Paste", CommandTable::kPaste),
                       item("Clear", CommandTable::kClear),
                       item("Select All", CommandTable::kSelectAll)}});
        Add(kStyleMenu, {.title = "Style",
                         .commandId = kStyleMenuCommand,
                         .items = {item("Bold", kBoldCommand)}});
        const ByteVector bar = WriteMenuBarResource({kEditMenu, kStyleMenu}, kNativeOrder);
        static_cast<void>(file_.AddResource("XMBR"_code, kMenuBarId, nullptr, bar.data(),
                                            static_cast<int32_t>(bar.size())));
    }
    ~MenuResources() { HandleManager::DisposeHandle(image_); }
    ResourceFile& File() { return file_; }

private:
    void Add(int16_t id, const MenuResource& menu) {
        const ByteVector bytes = WriteMenuResource(menu, kNativeOrder);
        static_cast<void>(file_.AddResource("XMNU"_code, id, nullptr, bytes.data(),
                                            static_cast<int32_t>(bytes.size())));
    }

    Handle image_;
    PackedResourceFile file_;
};

// Tells when its scroll position changes.
class TrialText final : public StyledTextPane {
public:
    explicit TrialText(ContainerPane* parent)
        : StyledTextPane(parent, StyledTextFlags{.userFlagA = true}) {}
    void ScrollTo(int32_t h, int32_t v, TellScroller tell) override {
        StyledTextPane::ScrollTo(h, v, tell);
        Report();
    }
    void OffsetScroll(int32_t dh, int32_t dv) override {
        StyledTextPane::OffsetScroll(dh, dv);
        Report();
    }

private:
    void Report() {
        if (GetScrollV() == reported_) return;
        reported_ = GetScrollV();
        Say("scrolled " + std::to_string(reported_));
    }
    int32_t reported_ = 0;
};

// The editor of the field takes the focus with its first click, as its control would give it.
class TrialEditor final : public PlainTextPane {
public:
    TrialEditor(ContainerPane* parent, const RectShape& frame) : PlainTextPane(parent, &frame) {
        SetActive(true);
    }
    void Click(const PanePoint& point) override {
        if (!IsFocused() && !RequestFocus()) return;
        PlainTextPane::Click(point);
    }
    void Draw(GdiPort& port) override {
        PlainTextPane::Draw(port);
        port.SetPenRGB(IsFocused() ? 0xCC0000 : 0x808080);
        port.FrameArea(0, 0, GetWidth(), GetHeight());
    }
};

class FieldControl final : public Control {
public:
    FieldControl(ContainerPane* parent, const RectShape& frame) : Control(parent, kFieldCommand) {
        MoveTo(frame.GetLeft(), frame.GetTop());
        ResizeTo(frame.GetWidth(), frame.GetHeight());
        editor = new TrialEditor(this, RectShape(0, 0, frame.GetWidth(), frame.GetHeight()));
        editor->RevertToControlValue();
    }
    TrialEditor* editor = nullptr;
};

class TextWindow final : public NativeControlPane {
public:
    TextWindow()
        : NativeControlPane(static_cast<Pane*>(nullptr), kDocumentWindowType,
                            {.sizable = false, .closeBox = true}),
          commands_(nullptr, 0) {
        const char* editNames[] = {"Undo", "Redo", "Cut", "Copy", "Paste", "Clear", "Select All"};
        for (int32_t id = CommandTable::kUndo; id <= CommandTable::kSelectAll; ++id)
            commands_.AddCommand(id, Text255(editNames[id - 1]));
        commands_.AddCommand(kEditMenuCommand, Text255("Edit"));
        commands_.AddCommand(kStyleMenuCommand, Text255("Style"));
        commands_.AddCommand(kBoldCommand, Text255("Bold"));
        commands_.AddCommand(kFieldCommand, Text255("Field"))
            ->SetText(nullptr, Text255("Hello"), Redraw::Later);
        MoveTo(60, 80);
        ResizeTo(340, 290);
        SetTitle(Text255("Text"));
        auto* scroller = new ScrollerPane(this, ScrollBars::Vertical);
        scroller->MoveTo(10, 10);
        scroller->ResizeTo(320, 220);
        text = new TrialText(scroller);
        scroller->SetContent(text);
        std::string lines;
        for (int line = 1; line <= 40; ++line)
            lines += "Line " + std::to_string(line) + " of the styled text\r";
        text->SetTextBytes(lines, TextPlacement::ReplaceAll);
        text->SetSelection(0, 0);
        field = new FieldControl(this, RectShape(10, 250, 320, 24));
    }
    ~TextWindow() override { Dispose(); }

    NamedCommand* GetCommandAt(int32_t id) override { return commands_.GetAt(id); }

    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
        if (code >= CommandTable::kUndo && code <= CommandTable::kLastEditCommand) {
            if (Pane* focus = GetFocusPane()) return focus->HandleMessage(focus, code, data);
            return true;
        }
        if (code > 0) {
            Say("command " + std::to_string(code));
            return true;
        }
        if (code == message::kClose) {
            Quit = true;
            return true;
        }
        return NativeControlPane::HandleMessage(sender, code, data);
    }

    // Control with X, C, V, Z or A is an edit command for the focused pane.
    bool HandleKey(const KeyEvent& key) override {
        if ((key.GetModifiers() & key_modifier::kCommand) != 0) {
            const struct {
                int16_t key;
                int32_t command;
            } shortcuts[] = {{'X', CommandTable::kCut},
                             {'C', CommandTable::kCopy},
                             {'V', CommandTable::kPaste},
                             {'Z', CommandTable::kUndo},
                             {'A', CommandTable::kSelectAll}};
            for (const auto& [letter, command] : shortcuts) {
                if (key.GetKey() == letter && commands_.GetAt(command)->IsEnabled())
                    return HandleMessage(this, command, 0);
            }
        }
        if (key.GetKey() == kToggleStyleKey) {
            NamedCommand* style = commands_.GetAt(kStyleMenuCommand);
            style->SetEnabled(!style->IsEnabled(), Redraw::Now);
            Say(std::string("style ") + (style->IsEnabled() ? "1" : "0"));
            return true;
        }
        if (NativeControlPane::HandleKey(key)) return true;
        if (key.GetKey() == kEscapeKey) Quit = true;
        return true;
    }

    // Edit commands follow the focused pane; what changed is told.
    void Idle() {
        Pane* focus = GetFocusPane();
        const uint32_t status = focus != nullptr ? focus->GetCommandStatus() : 0;
        for (int32_t id = CommandTable::kUndo; id <= CommandTable::kLastEditCommand; ++id) {
            const bool enabled = (status & (1u << (id - 1))) != 0;
            if (commands_.GetAt(id)->IsEnabled() != enabled)
                commands_.GetAt(id)->SetEnabled(enabled, Redraw::Now);
        }
        Tell(status_, status, [status] {
            char bits[16];
            std::snprintf(bits, sizeof bits, "%X", status);
            return std::string("status ") + bits;
        });
        int32_t start = 0;
        int32_t end = 0;
        text->GetSelection(start, end);
        const std::string shown = std::to_string(text->GetTextLength(TextScope::All)) + " " +
                                  std::to_string(start) + " " + std::to_string(end);
        Tell(textShown_, shown, [&shown] { return "text " + shown; });
        MacHandleString value;
        field->editor->GetText(value);
        const std::string fieldText = value.ToBytes();
        Tell(fieldShown_, fieldText, [&fieldText] { return "field " + fieldText; });
    }

    void Announce() {
        Say("item text " + GlobalPointOf(*text, 3, 8));
        Say("item text-below " + GlobalPointOf(*text, 60, text->GetHeight() + 40));
        Say("item field " + GlobalPointOf(*field, 160, 12));
        const Rect edit = MenuTitleRect(0);
        const Rect style = MenuTitleRect(1);
        Say("item menu-edit " + std::to_string(edit.Center().h) + " " +
            std::to_string(edit.Center().v));
        Say("item menu-style " + std::to_string(style.Center().h) + " " +
            std::to_string(style.Center().v));
    }

    TrialText* text = nullptr;
    FieldControl* field = nullptr;

private:
    template <typename Value, typename Line>
    static void Tell(Value& shown, const Value& now, Line line) {
        if (shown == now) return;
        shown = now;
        Say(line());
    }

    CommandTable commands_;
    uint32_t status_ = 0xFFFFFFFF;
    std::string textShown_;
    std::string fieldShown_ = "\x01";
};

int Run() {
    static_cast<void>(toolbox::InitializeLayer({}));
    if (!ShowOwnDesktop("Text trial")) return 2;
    static_cast<void>(OpenProgramResourceFile());
    StartInterfaceDrawing();
    SystemServices system;
    TheSystem = &system;
    system.EnumerateFonts();
    CreateMenuIdTable();
    InstallFrameMenuHook();
    {
        MenuResources menus;
        TextWindow window;
        window.SetShown(true);
        MenuBar bar(&window, &menus.File(), kMenuBarId);
        bar.Show();
        window.text->RequestFocus();
        window.Announce();
        RunTrialEventLoop(Quit, [&] { window.Idle(); });
        bar.Hide();
    }
    RemoveFrameMenuHook();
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
