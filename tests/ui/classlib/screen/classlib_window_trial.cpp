// Windows of the class library, for a test to drive on a real display. The first has nested
// panes, buttons bound to two named commands (one of them shown twice, in different containers),
// three panes that take the focus, and a strip of the look's standard parts in several states. The
// second has a scroller over a grid larger than itself, with both bars, whose context menu has a
// checked item, a submenu, the colour grid and the font names, and a scroller whose content fits,
// so that its bars are disabled.
// The third is a scroll view with a column header and split boxes.
//
// It tells what happens on standard output, one line at a time, points in the layer's global
// coordinates:
//   item NAME H V        the middle of a pane
//   click NAME H V       a pane was clicked at that point of its own
//   focus NAME           a pane took the focus
//   command ID VALUE     a button or a menu sent its command up the tree, with the command's new
//                        value as text
//   look INDEX           the windows took the look of that index (the L key goes to the next)
//   scrolled H V         the grid's scroll position changed
//   chosen ID            a context menu closed, having sent that command (0 for none)
//   split H V            the split view split, its splitter now at that point of the view
//   joined               the split view is one view again
//   ready                once the windows are shown and input is awaited
// Escape, SIGTERM and SIGINT end it with 0; without a display it ends with 2.
#include <cstdio>
#include <functional>
#include <string>

#include "foundation/classlib/class_library.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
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
#include "ui/classlib/drawing/offscreen_port.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/menus/menu.h"
#include "ui/classlib/menus/menu_resource.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/scroll/scroll_bar_pane.h"
#include "ui/classlib/scroll/scroll_pane.h"
#include "ui/classlib/scroll/scroll_view_pane.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/shapes/shape.h"

namespace kz {
namespace {

constexpr int32_t kBold = 20;
constexpr int32_t kItalic = 21;
constexpr int32_t kMore = 24;
constexpr int32_t kFont = 26;
constexpr int32_t kColour = 27;
constexpr int16_t kGridMenu = 400;
constexpr int16_t kMoreMenu = 401;
constexpr int16_t kEscapeKey = 153;
constexpr int16_t kNextLookKey = 'L';
constexpr WindowsColor kOnColour = 0x993300;     // a dark blue
constexpr WindowsColor kOffColour = 0xFFFFFF;    // white
constexpr WindowsColor kFocusColour = 0xCC0000;  // a blue

bool Quit = false;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The value as its text: a number, or a name such as the font menu's.
void SayCommand(int32_t code, const NamedCommand* command) {
    Text255 text;
    if (command != nullptr) command->GetText(text);
    Say("command " + std::to_string(code) + " " + text.ToBytes());
}

std::string GlobalMiddleOf(Pane& pane) {
    const ScopedPort port(pane.GetNativeWindow());
    const Point global = toolbox::LocalToGlobal(
        Point(pane.GetWindowV() + pane.GetHeight() / 2, pane.GetWindowH() + pane.GetWidth() / 2));
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

class TrialButton final : public Control {
public:
    TrialButton(ContainerPane* parent, int32_t commandId, const char* title, const RectShape& frame,
                std::string name)
        : Control(parent, commandId), name_(std::move(name)) {
        MoveTo(frame.GetLeft(), frame.GetTop());
        ResizeTo(frame.GetWidth(), frame.GetHeight());
        SetTitleC(title);
    }

    // The command's value decides the state of the look's push button or, without a look
    // object, the face: on dark, off white.
    void Draw(GdiPort& port) override {
        const bool on = GetCommand() != nullptr && GetCommand()->GetLong() != 0;
        ClearDirty();
        if (GetLook() != nullptr) {
            DrawLookPartTitled(port, look_part::kPushButton,
                               on ? look_state::kOn : look_state::kNormal, GetTitle(), nullptr);
            return;
        }
        port.SetFillRGB(on ? kOnColour : kOffColour);
        port.SetPenRGB(0);
        port.DrawFilledArea(0, 0, GetWidth(), GetHeight());
        port.SetColorRGB(on ? kOffColour : 0);
        if (GetTitle() != nullptr)
            port.DrawStringTruncated(*GetTitle(), text_align::kCentre, text_align::kMiddle, 0, 0,
                                     GetWidth(), GetHeight(), BoxText::CutWithEllipsis);
    }

    void Click(const PanePoint& point) override {
        Say("click " + name_ + " " + std::to_string(point.GetH()) + " " +
            std::to_string(point.GetV()));
        if (NamedCommand* command = GetCommand()) {
            command->SetLong(this, command->GetLong() != 0 ? 0 : 1, Redraw::Now);
            InvalidateAll(Redraw::Now);
        }
        Control::Click(point);
    }

private:
    std::string name_;
};

class FocusPane final : public Pane {
public:
    FocusPane(ContainerPane* parent, const RectShape& frame, std::string name)
        : Pane(parent, &frame), name_(std::move(name)) {
        SetActive(true);
    }

    void Draw(GdiPort& port) override {
        port.SetFillRGB(kOffColour);
        port.SetPenRGB(IsFocused() ? kFocusColour : 0);
        port.SetPenWidth(IsFocused() ? 3 : 1);
        port.DrawFilledArea(0, 0, GetWidth(), GetHeight());
        port.SetPenWidth(1);
    }
    void Click(const PanePoint& point) override {
        Say("click " + name_ + " " + std::to_string(point.GetH()) + " " +
            std::to_string(point.GetV()));
        RequestFocus();
    }
    void OnGainFocus() override {
        Pane::OnGainFocus();
        Say("focus " + name_);
        InvalidateAll(Redraw::Later);
    }
    void OnLoseFocus(Pane* newFocus) override {
        Pane::OnLoseFocus(newFocus);
        InvalidateAll(Redraw::Later);
    }

private:
    std::string name_;
};

// The standard parts in a few states each, drawn by the look object of the window's look index
// itself, so that the flat look, which no port selects, shows too.
class PartsPane final : public Pane {
public:
    PartsPane(ContainerPane* parent, const RectShape& frame) : Pane(parent, &frame) {}

    void Draw(GdiPort& port) override {
        ControlLook* look = GetLookObject(LookIndexShown());
        if (look == nullptr) return;
        struct Sample {
            int16_t part;
            LookState state;
            RectShape frame;
            const char* title;
        };
        const Sample samples[] = {
            {look_part::kBackground, look_state::kNormal, RectShape(0, 0, 400, 100), nullptr},
            {look_part::kCheckBox, look_state::kNormal, RectShape(0, 4, 90, 18), "Off"},
            {look_part::kCheckBox, look_state::kOn, RectShape(0, 24, 90, 18), "On"},
            {look_part::kCheckBox, look_state::kMixed, RectShape(0, 44, 90, 18), "Mixed"},
            {look_part::kCheckBox, look_state::kDisabled, RectShape(0, 64, 90, 18), "Disabled"},
            {look_part::kRadioButton, look_state::kNormal, RectShape(95, 4, 90, 18), "Off"},
            {look_part::kRadioButton, look_state::kOn, RectShape(95, 24, 90, 18), "On"},
            {look_part::kRadioButton, look_state::kPressed, RectShape(95, 44, 90, 18), "Pressed"},
            {look_part::kRadioButton, look_state::kDisabledOn, RectShape(95, 64, 90, 18),
             "Disabled"},
            {look_part::kEditFrame, look_state::kNormal, RectShape(190, 4, 100, 22), "Text"},
            {look_part::kPushButton, look_state::kDisabled, RectShape(190, 32, 100, 22),
             "Disabled"},
            {look_part::kProgressFill, look_state::kNormal, RectShape(190, 62, 60, 10), nullptr},
            {look_part::kSunkenFrame, look_state::kNormal, RectShape(190, 60, 100, 14), nullptr},
            {look_part::kArrowLeft, look_state::kNormal, RectShape(300, 4, 16, 16), nullptr},
            {look_part::kHorizontalThumb, look_state::kNormal, RectShape(316, 4, 40, 16), nullptr},
            {look_part::kHorizontalTrack, look_state::kNormal, RectShape(356, 4, 20, 16), nullptr},
            {look_part::kArrowRight, look_state::kNormal, RectShape(376, 4, 16, 16), nullptr},
            {look_part::kArrowUp, look_state::kPressed, RectShape(300, 28, 16, 16), nullptr},
            {look_part::kArrowDown, look_state::kDisabled, RectShape(320, 28, 16, 16), nullptr},
            {look_part::kDropDownArrow, look_state::kNormal, RectShape(340, 28, 16, 16), nullptr},
            {look_part::kEtchedFrame, look_state::kNormal, RectShape(300, 52, 92, 40), nullptr},
            {look_part::kSeparator, look_state::kNormal, RectShape(306, 72, 80, 0), nullptr},
        };
        for (const auto& [part, state, frame, title] : samples) {
            Text255 text;
            if (title != nullptr) text.SetCText(title);
            look->DrawPart(port, part, state, frame.GetLeft(), frame.GetTop(), frame.GetWidth(),
                           frame.GetHeight(), title != nullptr ? &text : nullptr);
        }
    }

private:
    int16_t LookIndexShown() const {
        const int16_t index = GetEffectiveLookIndex();
        return index < 0 ? look_index::kSystem : index;
    }
};

class TrialWindow final : public NativeControlPane {
public:
    TrialWindow()
        : NativeControlPane(static_cast<Pane*>(nullptr), kDocumentWindowType,
                            {.sizable = true, .closeBox = true}),
          commands_(nullptr, 0) {
        Text255 name;
        name.SetCText("Bold");
        commands_.AddCommand(kBold, name);
        name.SetCText("Italic");
        commands_.AddCommand(kItalic, name);
        name.SetCText("More");
        commands_.AddCommand(kMore, name);
        name.SetCText("Font");
        commands_.AddCommand(kFont, name);
        name.SetCText("Colour");
        commands_.AddCommand(kColour, name);
        MoveTo(60, 80);
        ResizeTo(420, 250);
        Text255 title;
        title.SetCText("Panes");
        SetTitle(title);

        auto* left = Group(this, RectShape(10, 10, 190, 120));
        buttons.push_back(new TrialButton(left, kBold, "Bold", RectShape(10, 10, 80, 24), "bold"));
        buttons.push_back(
            new TrialButton(left, kItalic, "Italic", RectShape(10, 44, 80, 24), "italic"));
        fields.push_back(new FocusPane(left, RectShape(100, 10, 80, 24), "a"));

        auto* right = Group(this, RectShape(210, 10, 190, 120));
        auto* inner = Group(right, RectShape(10, 10, 170, 90));
        buttons.push_back(
            new TrialButton(inner, kBold, "Bold too", RectShape(10, 10, 80, 24), "bold2"));
        fields.push_back(new FocusPane(inner, RectShape(10, 44, 70, 24), "b"));
        fields.push_back(new FocusPane(inner, RectShape(90, 44, 70, 24), "c"));
        new PartsPane(this, RectShape(10, 140, 400, 100));
    }
    ~TrialWindow() override { Dispose(); }

    NamedCommand* GetCommandAt(int32_t id) override { return commands_.GetAt(id); }

    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
        if (code > 0) {
            SayCommand(code, commands_.GetAt(code));
            return true;
        }
        if (code == message::kClose) {
            Quit = true;
            return true;
        }
        return NativeControlPane::HandleMessage(sender, code, data);
    }

    // Keys come to the window in front, and each trial window hands them here. While the window of
    // the scroller has the focus, its scrolling keys scroll.
    bool HandleKey(const KeyEvent& key) override {
        if (scrollKeys && scrollKeys(key)) return true;
        if (NativeControlPane::HandleKey(key)) return true;
        if (key.GetKey() == kEscapeKey) Quit = true;
        if (key.GetKey() == kNextLookKey) NextLook();
        return true;
    }

    // The windows take the next look index, 0 to 3, and their panes, which inherit it, repaint.
    void NextLook() {
        const int16_t look =
            GetLookIndex() < 0 ? int16_t{0} : static_cast<int16_t>((GetLookIndex() + 1) % 4);
        for (NativeControlPane* window : {static_cast<NativeControlPane*>(this), other, third}) {
            if (window == nullptr) continue;
            window->SetLook(look);
            for (int32_t position = 1; position <= window->CountChildren(); ++position)
                window->GetChildAt(position)->InvalidateAll(Redraw::Later);
        }
        Say("look " + std::to_string(look));
    }

    NativeControlPane* other = nullptr;
    NativeControlPane* third = nullptr;

    std::vector<TrialButton*> buttons;
    std::vector<FocusPane*> fields;
    static TrialWindow* first;
    std::function<bool(const KeyEvent&)> scrollKeys;

private:
    // A plain container in the window's grey.
    class GroupPane final : public ContainerPane {
    public:
        explicit GroupPane(ContainerPane* parent) : ContainerPane(parent) {}
        void Draw(GdiPort& port) override {
            port.SetFillRGB(0xDDDDDD);
            port.SetPenRGB(0x888888);
            port.DrawFilledArea(0, 0, GetWidth(), GetHeight());
        }
    };

    static ContainerPane* Group(ContainerPane* parent, const RectShape& frame) {
        auto* group = new GroupPane(parent);
        group->MoveTo(frame.GetLeft(), frame.GetTop());
        group->ResizeTo(frame.GetWidth(), frame.GetHeight());
        return group;
    }

    CommandTable commands_;
};

std::string GlobalPointOf(Pane& pane, int32_t h, int32_t v) {
    const ScopedPort port(pane.GetNativeWindow());
    const Point global = toolbox::LocalToGlobal(Point(static_cast<int16_t>(pane.GetWindowV() + v),
                                                      static_cast<int16_t>(pane.GetWindowH() + h)));
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

// The menus of the grid, in a resource file of their own: Bold, checkable, a line, More, a
// submenu with Italic and Bold again, Colour, the colour grid, and Font, the font names.
class MenuResources {
public:
    MenuResources() : image_(HandleManager::NewEmptyHandle()), file_(image_, PackedImage::Create) {
        auto item = [](const char* text, int32_t command, FourCharCode kind) {
            return MenuResourceItem{.text = text,
                                    .commandId = command,
                                    .kind = kind,
                                    .checkable = kind == menu_kind::kText};
        };
        Add(kGridMenu,
            {.title = "Grid",
             .items = {item("Bold", kBold, menu_kind::kText), item("", 0, menu_kind::kLine),
                       item("401", kMore, menu_kind::kHier),
                       item("Colour", kColour, menu_kind::kColors),
                       item("Font", kFont, menu_kind::kAllFonts)}});
        Add(kMoreMenu, {.title = "More",
                        .items = {item("Italic", kItalic, menu_kind::kText),
                                  item("Bold", kBold, menu_kind::kText)}});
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

// Squares of 50 pixels in two greys, each with its row and column, so that any scroll shows.
class GridContent final : public ScrollPane {
public:
    GridContent(ContainerPane* parent, ResourceFile& menus) : ScrollPane(parent), menus_(menus) {}

    void Draw(GdiPort& port) override {
        constexpr int32_t kSide = 50;
        for (int32_t row = 0; row * kSide < GetContentHeight(); ++row) {
            for (int32_t column = 0; column * kSide < GetContentWidth(); ++column) {
                port.SetFillRGB((row + column) % 2 == 0 ? 0xF0F0F0 : 0xC8C8C8);
                port.FillArea(column * kSide, row * kSide, kSide, kSide);
                port.SetColorRGB(0x404040);
                Text255 label;
                label.SetCText((std::to_string(row) + "," + std::to_string(column)).c_str());
                port.DrawStringTruncated(label, text_align::kCentre, text_align::kMiddle,
                                         column * kSide, row * kSide, kSide, kSide,
                                         BoxText::CutWithEllipsis);
            }
        }
    }
    void OffsetScroll(int32_t dh, int32_t dv) override {
        ScrollPane::OffsetScroll(dh, dv);
        if (dh != 0 || dv != 0) Report();
    }
    void ScrollTo(int32_t h, int32_t v, TellScroller tell) override {
        const bool moved = h != GetScrollH() || v != GetScrollV();
        ScrollPane::ScrollTo(h, v, tell);
        if (moved) Report();
    }
    Pane* Clone(ContainerPane* parent, GdiPort* port) override {
        auto* copy = new GridContent(parent, menus_);
        copy->CopyFrom(parent, *this, port);
        return copy;
    }
    void ContextClick(const PanePoint& point) override {
        Say("chosen " +
            std::to_string(PopUpMenuAt(menus_, kGridMenu, point.GetH(), point.GetV(), 0)));
    }

private:
    void Report() {
        if (reporting)
            Say("scrolled " + std::to_string(GetScrollH()) + " " + std::to_string(GetScrollV()));
    }

    ResourceFile& menus_;

public:
    bool reporting = false;  // once the window is laid out
};

// The numbers of the grid's columns, scrolled along with it.
class ColumnNumbers final : public ScrollPane {
public:
    explicit ColumnNumbers(ContainerPane* parent) : ScrollPane(parent) { ResizeTo(0, 18); }
    void Draw(GdiPort& port) override {
        constexpr int32_t kSide = 50;
        port.SetFillRGB(0xDDDDDD);
        port.FillArea(0, 0, GetContentWidth(), GetHeight());
        port.SetColorRGB(0);
        for (int32_t column = 0; column * kSide < GetContentWidth(); ++column) {
            Text255 label;
            label.SetCText(std::to_string(column).c_str());
            port.DrawStringTruncated(label, text_align::kCentre, text_align::kMiddle,
                                     column * kSide, 0, kSide, GetHeight(),
                                     BoxText::CutWithEllipsis);
        }
    }
};

// Tells when it splits and when it is one view again.
class TrialView final : public ScrollViewPane {
public:
    explicit TrialView(ContainerPane* parent)
        : ScrollViewPane(parent, ScrollBars::Both, SplitBoxes::Both) {}
    bool Split(SplitOrientation orientation, int32_t position) override {
        if (!ScrollViewPane::Split(orientation, position)) return false;
        Say("split " + std::to_string(GetSplitter()->GetH()) + " " +
            std::to_string(GetSplitter()->GetV()));
        return true;
    }
    void MoveSplitter(int32_t delta) override {
        ScrollViewPane::MoveSplitter(delta);
        if (!IsSplit()) Say("joined");
    }
};

class SplitWindow final : public NativeControlPane {
public:
    explicit SplitWindow(ResourceFile& menus)
        : NativeControlPane(static_cast<Pane*>(nullptr), kDocumentWindowType,
                            {.sizable = false, .closeBox = true}) {
        MoveTo(60, 380);
        ResizeTo(420, 250);
        Text255 title;
        title.SetCText("Split view");
        SetTitle(title);
        view = new TrialView(this);
        view->MoveTo(10, 10);
        view->ResizeTo(400, 230);
        auto* grid = new GridContent(view, menus);
        view->SetContent(grid);
        view->SetColumnHeader(new ColumnNumbers(view));
        grid->SetContentSize(800, 1200, TellScroller::Yes);
    }
    ~SplitWindow() override { Dispose(); }

    // The first window's keys work in front of this one too.
    bool HandleKey(const KeyEvent& key) override {
        return TrialWindow::first != nullptr && TrialWindow::first->HandleKey(key);
    }

    // The split box at the left end of the horizontal bar, in global coordinates.
    void Announce() {
        SplitterPaneA& box = *view->GetHSplitBox();
        Say("item split-box " + GlobalPointOf(box, 2, box.GetHeight() / 2));
    }

    TrialView* view = nullptr;
};

class ScrollWindow final : public NativeControlPane {
public:
    explicit ScrollWindow(NamedCommand* (*commandAt)(int32_t))
        : NativeControlPane(static_cast<Pane*>(nullptr), kDocumentWindowType,
                            {.sizable = false, .closeBox = true}),
          commandAt_(commandAt) {
        MoveTo(500, 80);
        ResizeTo(300, 330);
        Text255 title;
        title.SetCText("Scrolling");
        SetTitle(title);
        scroller = Scroller(RectShape(10, 10, 220, 220));
        grid = new GridContent(scroller, menus_.File());
        scroller->SetContent(grid);
        grid->SetContentSize(800, 1200, TellScroller::Yes);
        ScrollerPane* small = Scroller(RectShape(10, 240, 220, 80));
        auto* fits = new ScrollPane(small);
        small->SetContent(fits);
        fits->SetContentSize(100, 40, TellScroller::Yes);
    }
    ~ScrollWindow() override { Dispose(); }

    // The first window's keys work in front of this one too.
    bool HandleKey(const KeyEvent& key) override {
        return TrialWindow::first != nullptr && TrialWindow::first->HandleKey(key);
    }

    NamedCommand* GetCommandAt(int32_t id) override { return commandAt_(id); }
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override {
        if (code > 0) {
            SayCommand(code, GetCommandAt(code));
            return true;
        }
        return NativeControlPane::HandleMessage(sender, code, data);
    }
    // The points a test aims at, in global coordinates.
    void Announce() {
        ScrollBarPane& bar = *scroller->GetVScrollBar();
        const BarSpan thumb = bar.GetThumbSpan();
        Say("item down-arrow " + GlobalPointOf(bar, 8, bar.GetHeight() - 8));
        Say("item page-down " + GlobalPointOf(bar, 8, (thumb.bottom + bar.GetHeight() - 16) / 2));
        Say("item thumb " + GlobalPointOf(bar, 8, (thumb.top + thumb.bottom) / 2));
        Say("item grid " + GlobalMiddleOf(*grid));
        Say("item right-arrow " + GlobalPointOf(*scroller->GetHScrollBar(),
                                                scroller->GetHScrollBar()->GetWidth() - 8, 8));
        grid->reporting = true;
    }

    ScrollerPane* scroller = nullptr;
    GridContent* grid = nullptr;
    ResourceFile& Menus() { return menus_.File(); }

private:
    ScrollerPane* Scroller(const RectShape& frame) {
        auto* scroller = new ScrollerPane(this, ScrollBars::Both);
        scroller->MoveTo(frame.GetLeft(), frame.GetTop());
        scroller->ResizeTo(frame.GetWidth(), frame.GetHeight());
        return scroller;
    }

    MenuResources menus_;
    NamedCommand* (*commandAt_)(int32_t);
};

TrialWindow* TrialWindow::first = nullptr;

NamedCommand* FirstWindowCommand(int32_t id) {
    return TrialWindow::first != nullptr ? TrialWindow::first->GetCommandAt(id) : nullptr;
}

int Run() {
    static_cast<void>(toolbox::InitializeLayer({}));
    if (!ShowOwnDesktop("Class library trial")) return 2;
    static_cast<void>(OpenProgramResourceFile());
    // The colour grid takes its colours from the program's resources.
    ToolboxResourceFile program(toolbox::CurrentResourceFile());
    ApplicationResources = &program;
    StartInterfaceDrawing();
    SystemServices system;
    TheSystem = &system;
    system.EnumerateFonts();
    {
        TrialWindow window;
        TrialWindow::first = &window;
        window.SetShown(true);
        ScrollWindow scrolling(FirstWindowCommand);
        window.other = &scrolling;
        scrolling.SetShown(true);
        window.scrollKeys = [&scrolling](const KeyEvent& key) {
            return scrolling.IsFocused() && scrolling.grid->HandleScrollKey(key);
        };
        SplitWindow splitting(scrolling.Menus());
        splitting.SetShown(true);
        window.third = &splitting;
        splitting.Announce();
        scrolling.Announce();
        for (TrialButton* button : window.buttons)
            Say("item " + std::string(button->GetTitle()->ToBytes()) + " " +
                GlobalMiddleOf(*button));
        const char* names[] = {"a", "b", "c"};
        for (size_t i = 0; i < window.fields.size(); ++i)
            Say("item " + std::string(names[i]) + " " + GlobalMiddleOf(*window.fields[i]));
        RunTrialEventLoop(Quit);
    }
    TheSystem = nullptr;
    StopInterfaceDrawing();
    ApplicationResources = nullptr;
    toolbox::ShutdownLayer();
    return 0;
}

}  // namespace
}  // namespace kz

int main() {
    return kz::Run();
}
