// A window with a hierarchical list, for a test to drive on a real display.
//
// It tells what happens on standard output, one line at a time, points in screen coordinates:
//   bar H V            the middle of the scroll bar's down arrow
//   page H V           a point of the scroll bar's page-down area
//   row N H V          where row N's text lies, for each row in view, after every change
//   box N H V          the middle of the box that opens row N, when it has one
//   state ROWS TOP SELECTED TEXT     after every change
//   highlight H V RRGGBB             a point of the selected row's highlight, and its colour
//   edit open          when an edit in place has begun
//   text ROW TEXT      when an edit has stored its text
//   ready              once all of that is shown and input is awaited
// It ends with 0 when Command-Q is typed, and with 2 without a display.
#include <array>
#include <cstdio>
#include <string>

#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/hier/hier_list_drawing.h"
#include "ui/toolkit/hier/hier_list_events.h"
#include "ui/toolkit/hier/item_icons.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {
namespace {

constexpr Rect kListBox{20, 20, 260, 300};

struct Trial {
    WindowPtr window = nullptr;
    HierList list;
    TextEditRecord** activeEdit = nullptr;
    bool quit = false;
    std::string lastState;
};
Trial trial;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string At(Point local) {
    const Point global = toolbox::LocalToGlobal(local);
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

HierListItem* Add(HierListItem*& first, HierListItem*& last, std::string_view text) {
    HierListItem* item = AppendHierListItem(&trial.list, {.text = text}, first, last);
    item->editable = true;
    return item;
}

void Fill() {
    HierList& list = trial.list;
    InitHierList(&list, PresetSelection::No, 255);
    list.inDialog = false;
    list.editingAllowed = true;
    struct Group {
        const char* parent;
        std::array<const char*, 3> children;
    };
    for (const Group& group : {Group{"Fruit", {"Apple", "Banana", "Cherry"}},
                               Group{"Vegetables", {"Bean", "Carrot", "Leek"}}}) {
        HierListItem* item = Add(list.firstItem, list.lastItem, group.parent);
        HierListItem* last = nullptr;
        for (const char* child : group.children) Add(item->firstChild, last, child);
    }
    for (int i = 1; i <= 30; ++i) {
        const std::string text = (i < 10 ? "Item 0" : "Item ") + std::to_string(i);
        Add(list.firstItem, list.lastItem, text);
    }
    Add(list.firstItem, list.lastItem, "Zebra");
    list.itemBox = kListBox;
}

void Report() {
    HierList& list = trial.list;
    const ScopedPort port(trial.window);
    const HierListItem* selected = GetSelectedHierListItem(&list);
    const std::string state = "state " + std::to_string(list.rowCount) + " " +
                              std::to_string(list.topRow) + " " + std::to_string(list.selectedRow) +
                              " " + (selected != nullptr ? selected->text.ToString() : "-");
    if (state == trial.lastState) return;
    trial.lastState = state;
    for (int row = list.topRow + 1; row <= list.topRow + list.visibleRows - 1; ++row) {
        Point start;
        (void)GetHierListRowTextRect(&list, row, &start);
        Say("row " + std::to_string(row) + " " + At({start.v - 4, start.h + 10}));
        const HierListItem* item = HierListRowItem(&list, row);
        if (HierItemHasChildren(item)) {
            const int h = list.content.left + item->level * GetHierListIndent(&list) + 9;
            const Rect whole = HierListRowRect(&list, row);
            Say("box " + std::to_string(row) + " " + At({(whole.top + whole.bottom) / 2, h}));
        }
    }
    if (HasValidSelection(&list)) {
        const Rect text = GetHierListRowTextRect(&list, list.selectedRow, nullptr);
        RGBColor colour;
        {
            const ScopedColors saved;
            SetLookRoleBackColor(30, CurrentLookDrawer);
            colour = toolbox::GetBackgroundColor();
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", colour.Packed());
        Say("highlight " + At({text.bottom - 2, text.right - 4}) + " " + hex);
    }
    Say(state);
}

void Draw() {
    const ScopedPort port(trial.window);
    toolbox::EraseRect(trial.window->portRect);
    DrawHierList(&trial.list);
    toolbox::DrawControls(trial.window);
}

void HandleMouseDown(const EventRecord& event) {
    const auto [part, window] = toolbox::FindWindow(event.where);
    if (part == WindowPart::Drag) return toolbox::DragWindow(window, event.where);
    if (part == WindowPart::GoAway) {
        if (toolbox::TrackGoAway(window, event.where)) trial.quit = true;
        return;
    }
    if (part != WindowPart::Content || window != trial.window) return;
    const ScopedPort port(trial.window);
    EventRecord local = event;
    local.where = toolbox::GlobalToLocal(event.where);
    if (!trial.list.itemBox.Contains(local.where)) return;
    const bool hadEdit = trial.list.edit != nullptr;
    int hit = 0;
    (void)HierListClick(&trial.list, local, hit);
    if (!hadEdit && trial.list.edit != nullptr) Say("edit open");
}

void HandleKey(const EventRecord& event) {
    if ((event.modifiers & kCommandKey) != 0 && (event.Character() | 0x20) == 'q') {
        trial.quit = true;
        return;
    }
    const ScopedPort port(trial.window);
    HierList& list = trial.list;
    const bool hadEdit = list.edit != nullptr;
    const int row = list.selectedRow;
    EventRecord key = event;
    (void)HierListKey(&list, key);
    if (hadEdit && list.edit == nullptr) {
        const HierListItem* item = HierListRowItem(&list, row);
        Say("text " + std::to_string(row) + " " + (item != nullptr ? item->text.ToString() : ""));
    }
}

int Run() {
    (void)toolbox::InitializeLayer({});
    if (!ShowOwnDesktop("List trial")) return 2;
    (void)OpenProgramResourceFile();
    (void)GetItemIconCache();
    trial.window = toolbox::NewColorWindow(nullptr, {80, 60, 380, 420}, "Tree", WindowShown::Yes,
                                           kZoomDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
    Fill();
    {
        const ScopedPort port(trial.window);
        LayoutHierListInDialog(&trial.list, 0, nullptr, &trial.activeEdit, CharacterSetMode::Keep,
                               nullptr);
        const Rect bar = (*trial.list.scrollBar)->bounds;
        Say("bar " + At({bar.bottom - 6, bar.left + 8}));
        Say("page " + At({bar.bottom - 30, bar.left + 8}));
    }
    Report();

    bool announced = false;
    while (!trial.quit) {
        EventRecord event;
        toolbox::WaitNextEvent(kEveryEvent, event, 6);
        switch (event.what) {
            case EventKind::MouseDown: HandleMouseDown(event); break;
            case EventKind::KeyDown:
            case EventKind::AutoKey: HandleKey(event); break;
            case EventKind::Update:
                toolbox::BeginUpdate(event.Window());
                if (event.Window() == trial.window) Draw();
                toolbox::EndUpdate(event.Window());
                break;
            case EventKind::Null:
                if (!announced) Say("ready");
                announced = true;
                break;
            default: break;
        }
        if (trial.list.edit != nullptr) {
            const ScopedPort port(trial.window);
            toolbox::TextEditIdle(trial.list.edit);
        }
        if (announced) Report();
    }
    DisposeHierList(&trial.list);
    ResetItemIconCache();
    toolbox::ShutdownLayer();
    return 0;
}

}  // namespace
}  // namespace kz

int main() {
    return kz::Run();
}
