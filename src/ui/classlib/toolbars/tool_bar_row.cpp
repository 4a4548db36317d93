/*
 * Builds a dockable row of controls from a resource, arranges its items and measures the space
 * they need. Construction runs in a fixed order: the description sets the side and the grip flag,
 * the entries become children behind the grip, and then the row is laid out, shown or hidden, and
 * docked. The current side chooses between line, column and wrapped block, both for the size of
 * the row and for the places of its items. The measures repeat the arithmetic of the layout
 * methods, so a margin or skipping rule changed in one must change in the other.
 */
#include "ui/classlib/toolbars/tool_bar_row.h"

#include <algorithm>
#include <cmath>

#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/controls/buttons.h"
#include "ui/classlib/controls/control_resources.h"
#include "ui/classlib/controls/display_controls.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/toolbars/floating_row.h"
#include "ui/classlib/toolbars/row_items.h"
#include "ui/classlib/toolbars/tool_bar.h"

namespace kz {

namespace {

constexpr FourCharCode kRowResource = "XBAR"_code;

// Margins of the item layout.
constexpr int32_t kMargin = 4;
constexpr int32_t kMenuBarTopMargin = 2;
constexpr int32_t kGripGap = 4;
constexpr int32_t kGripRoom = 12;
constexpr int32_t kEnds = 8;
constexpr int32_t kGripThickness = 8;
constexpr int32_t kMenuBarGripTop = 3;
constexpr int32_t kMenuBarGripInset = 6;
// Where panes that are not to show are put.
constexpr int32_t kOutOfSight = 1000;
constexpr int32_t kMinimumVerticalThickness = 24;
constexpr int32_t kMinimumHorizontalThickness = 16;
constexpr int32_t kMenuButtonPadding = 4;
constexpr int32_t kMinimumFloatingHeight = 24;
constexpr int32_t kWrapStep = 5;
constexpr int32_t kLowestWrapWidth = -5;
constexpr double kBestAspect = 1.33;

// Context menus of the class library's resources.
constexpr int16_t kFloatingRowMenu = 9000;
constexpr int16_t kDockedRowMenu = 9001;
constexpr int16_t kMenuFontRole = 0;

// Codes a side byte from a resource: anything beyond the bottom reads as the top.
DockSide SideOfByte(uint8_t side) {
    return side <= static_cast<uint8_t>(DockSide::Bottom) ? static_cast<DockSide>(side)
                                                          : DockSide::Top;
}

bool IsSpacer(const Pane* pane) {
    return pane->GetKindCode() == kSpacerKind;
}

}  // namespace

// Construction ------------------------------------------------------------------------------------

ToolBarRow::ToolBarRow(ToolBar* toolBar, GdiPort* port, ResourceFile* file, int16_t resourceId)
    : ContainerPane(toolBar), process_(CurrentEngineProcess()), resourceId_(resourceId) {
    SetId(resourceId);
    const ByteVector bytes = LoadControlResource(file, kRowResource, resourceId);
    const auto description = ReadRowDescription(bytes);
    if (!description) return;
    // The description must be taken before the items are made: MakeItems places the grip by side_
    // and shows it by the grip flag.
    TakeDescription(*description, file);
    MakeItems(port, file, description->items);
    FinishBuilding(*description);
}

ToolBarRow::ToolBarRow(ToolBar* toolBar, int16_t resourceId, Unfilled)
    : ContainerPane(toolBar), process_(CurrentEngineProcess()), resourceId_(resourceId) {
    SetId(resourceId);
}

ToolBarRow::ToolBarRow(ContainerPane* parent, GdiPort* port, const ToolBarRow& templateRow,
                       int32_t process)
    : ContainerPane(parent) {
    CopyRowState(templateRow, process);
    ContainerPane::CopyFrom(parent, templateRow, port);
    // The grip is found by its position, which holds because MakeItems creates it before the first
    // item. Until this line grip_ is null, so an AddChild during the copying does not lay the row
    // out.
    grip_ = GetChildAt(1);
}

ToolBarRow::~ToolBarRow() {
    CloseFloatingWindow();
}

void ToolBarRow::TakeDescription(const RowDescription& description, ResourceFile* file) {
    side_ = SideOfByte(description.side);
    MoveTo(description.left, description.top);
    SetWantsMouseDrag((description.flags & row_flag::kGrip) != 0);
    flag6_ = (description.flags & row_flag::kKept) != 0;
    if (!description.title.empty() && file != nullptr) {
        Text255 title;
        ResolveControlTitle(*file, description.title, title);
        SetTitle(title);
    }
}

void ToolBarRow::FinishBuilding(const RowDescription& description) {
    LayOutItems();
    SetRowShown((description.flags & row_flag::kShown) != 0, Remember::Yes);
    // Docking comes last, when the items and their measures exist. The layout is put off, so
    // whoever adds rows this way has to lay the tool bar out afterwards.
    if (ToolBar* toolBar = GetToolBar())
        toolBar->DockRow(this, side_, description.left, description.top, Layout::Later);
}

// The window, the parked message and the busy count are not taken over, so a copy starts with none
// of them. The process comes from the caller, since it need not be the template's.
void ToolBarRow::CopyRowState(const ToolBarRow& templateRow, int32_t process) {
    resourceId_ = templateRow.resourceId_;
    SetId(templateRow.GetId());
    side_ = templateRow.side_;
    flag6_ = templateRow.flag6_;
    savedSide_ = templateRow.savedSide_;
    savedLeft_ = templateRow.savedLeft_;
    savedTop_ = templateRow.savedTop_;
    process_ = process;
    building_ = templateRow.building_;
    requestedShown_ = templateRow.requestedShown_;
    SetWantsMouseDrag(templateRow.WantsMouseDrag());
    if (const String* title = templateRow.GetTitle(); title != nullptr) SetTitle(*title);
}

Pane* ToolBarRow::Clone(ContainerPane* parent, GdiPort* port) {
    return new ToolBarRow(parent, port, *this, process_);
}

ToolBar* ToolBarRow::GetToolBar() const {
    return dynamic_cast<ToolBar*>(GetParent());
}

// The factory -------------------------------------------------------------------------------------

void ToolBarRow::MakeItems(GdiPort* port, ResourceFile* file,
                           const std::vector<RowItemEntry>& entries) {
    // Keeps AddChild from laying out the row again for each item, and UpdateContentsAll from
    // reaching a half-built row. FinishBuilding does the one layout afterwards.
    building_ = true;
    // Must happen before the loop so that the grip is the first child; the layout methods and the
    // copying constructor count on that. An existing grip is kept.
    if (grip_ == nullptr) grip_ = new DragControl(this, port);
    PlaceGrip();
    grip_->SetShown(HasGrip());
    // A radio group: its command, and the member made last (null before the first).
    int32_t group = 0;
    ButtonControl* previous = nullptr;
    for (const RowItemEntry& entry : entries) {
        // For the entries group 500, button A, button B, text, button C, the buttons A and B are
        // bound to 500 and linked to each other. The text ends the group, so C stays on its own.
        if (entry.kind == kRadioGroupKind) {
            group = entry.id;
            previous = nullptr;
            continue;
        }
        Pane* item = MakeItem(port, file, entry);
        auto* button = entry.kind == kButtonKind ? dynamic_cast<ButtonControl*>(item) : nullptr;
        if (group == 0) continue;
        // Reached for an entry of another kind and also for a button that could not be made; in
        // both cases later buttons no longer join the group.
        if (button == nullptr) {
            group = 0;
            continue;
        }
        button->BindGroup(group);
        // The links form an open chain: the first button gets no predecessor here and the last no
        // successor.
        if (previous != nullptr) {
            previous->SetNextInGroup(button);
            button->SetPreviousInGroup(previous);
        }
        previous = button;
    }
    building_ = false;
}

Pane* ToolBarRow::MakeItem(GdiPort* port, ResourceFile* file, const RowItemEntry& entry) {
    // The tool bar is asked only when no stock item was made. A null result is allowed, and
    // MakeItems then goes on with the next entry.
    if (Pane* item = MakeStockItem(this, port, file, entry.kind, entry.id, ItemHost::Row))
        return item;
    ToolBar* toolBar = GetToolBar();
    return toolBar != nullptr ? toolBar->CreateCustomItem(this, port, file, entry.kind, entry.id)
                              : nullptr;
}

void ToolBarRow::AddChild(Pane* pane) {
    ContainerPane::AddChild(pane);
    if (!building_ && grip_ != nullptr) LayOutItems();
}

// Item layout -------------------------------------------------------------------------------------

int32_t ToolBarRow::TopMargin() const {
    // A docked menu bar adds only 4 to its tallest item, so a margin of 2 leaves equal room above
    // and below: an item 18 high gives a row of 22 and sits at 2. In a column or a floating block
    // it uses the usual margin.
    const bool line = side_ == DockSide::Top || side_ == DockSide::Bottom;
    return IsMenuBar() && line ? kMenuBarTopMargin : kMargin;
}

void ToolBarRow::PlaceGrip() {
    if (grip_ == nullptr) return;
    switch (side_) {
        // A floating row is moved by its window, so the grip is put out of sight; its shown state
        // stays as it is for the next docking.
        case DockSide::Floating: grip_->MoveTo(kOutOfSight, kOutOfSight); break;
        case DockSide::Top:
        case DockSide::Bottom:
            if (IsMenuBar()) {
                grip_->MoveTo(kMargin, kMenuBarGripTop);
                grip_->ResizeTo(kGripThickness, GetHeight() - kMenuBarGripInset);
            } else {
                grip_->MoveTo(kMargin, kMargin);
                // The grip's length follows the row's size, so it has to be placed again after
                // each resize. In a row 30 high it runs from 4 to 26.
                grip_->ResizeTo(kGripThickness, GetHeight() - kEnds);
            }
            break;
        case DockSide::Left:
        case DockSide::Right:
            grip_->MoveTo(kMargin, kMargin);
            grip_->ResizeTo(GetWidth() - kEnds, kGripThickness);
            break;
    }
}

bool ToolBarRow::IsLeadingSpacer(const Pane* child, bool placedOnLine) const {
    return !placedOnLine && IsSpacer(child);
}

void ToolBarRow::LayOutItems() {
    PlaceGrip();
    switch (side_) {
        case DockSide::Top:
        case DockSide::Bottom: LayOutLine(); break;
        case DockSide::Left:
        case DockSide::Right: LayOutColumn(); break;
        case DockSide::Floating: LayOutFloating(); break;
    }
}

// Docked rows place their items one after the other: the grip (when the row has the grip flag)
// and then each item; a leading spacer goes out of sight. `place` puts the child at the running
// offset and answers how far the offset moves on.
template <typename Place>
void ToolBarRow::PlaceInSequence(Place&& place) {
    // With a grip 8 wide, the first item starts at 4 + 8 + 4 = 16. Items 20 and 30 wide then stand
    // at 16 and 36 and end at 66, and GetLineLength gives 8 + 12 + 50 = 70, which leaves the
    // margin of 4 at the end.
    int32_t offset = kMargin;
    bool placed = false;
    for (BaseObject* object : GetChildren()) {
        auto* child = static_cast<Pane*>(object);
        if (child == grip_ && !HasGrip()) continue;
        // The grip does not set `placed`, so a spacer right behind it still counts as leading. A
        // skipped spacer does not move the offset, in step with ForCountedItems.
        if (child != grip_ && IsLeadingSpacer(child, placed)) {
            child->MoveTo(kOutOfSight, kOutOfSight);
            continue;
        }
        offset += place(*child, offset);
        if (child == grip_) {
            offset += kGripGap;
        } else {
            placed = true;
        }
    }
}

void ToolBarRow::LayOutLine() {
    const int32_t top = TopMargin();
    int32_t lineHeight = 0;
    PlaceInSequence([&](Pane& child, int32_t x) {
        // The grip comes first and is as high as the row less its margins, so in a row with a grip
        // even the first item is centred against nearly the full height. A height of 22 puts an
        // item 17 high 2 below the top margin, as the half is rounded down.
        lineHeight = std::max(lineHeight, child.GetHeight());
        child.MoveTo(x, top + (lineHeight - child.GetHeight()) / 2);
        return child.GetWidth();
    });
}

void ToolBarRow::LayOutColumn() {
    PlaceInSequence([](Pane& child, int32_t y) {
        child.MoveTo(kMargin, y);
        return child.GetHeight();
    });
}

// Centring uses the line height reached so far, so earlier items of a line are not moved again.
void ToolBarRow::LayOutFloating() {
    int32_t x = kMargin;
    int32_t y = TopMargin();
    int32_t lineHeight = 0;
    bool placed = false;
    for (BaseObject* object : GetChildren()) {
        auto* child = static_cast<Pane*>(object);
        if (child == grip_) continue;
        // HeightForWidth applies the same test for a row without a grip, and the two must agree or
        // the last line falls outside the window. At width 100, three items 40 wide stand at 4 and
        // 44, and the third would need 84 + 40 + 4 = 128, so it starts a new line.
        if (x + child->GetWidth() + kMargin > GetWidth()) {
            y += lineHeight + kMargin;
            lineHeight = 0;
            x = kMargin;
            // Makes a spacer that would begin the new line count as leading, so it disappears
            // instead of indenting the line.
            placed = false;
        }
        if (IsLeadingSpacer(child, placed)) {
            child->MoveTo(kOutOfSight, kOutOfSight);
            continue;
        }
        lineHeight = std::max(lineHeight, child->GetHeight());
        child->MoveTo(x, y + (lineHeight - child->GetHeight()) / 2);
        x += child->GetWidth();
        placed = true;
    }
}

// Measures ----------------------------------------------------------------------------------------

// What the measures marked so leave out besides the grip: a menu-bar row's close button.
bool ToolBarRow::IsCountedItem(const Pane* child) const {
    return child != grip_;
}

namespace {

// Visits the children that take up room in a docked row: the grip is left out, and so are all
// spacers before the first other item. Spacers after that item are visited like any other.
template <typename Visit>
void ForCountedItems(const ContainerPane& row, const Pane* grip, Visit&& visit) {
    bool first = true;
    for (BaseObject* object : row.GetChildren()) {
        auto* child = static_cast<Pane*>(object);
        if (child == grip) continue;
        if (first && IsSpacer(child)) continue;
        first = false;
        visit(*child);
    }
}

}  // namespace

int32_t ToolBarRow::GetLineLength() const {
    int32_t length = kEnds + (HasGrip() ? kGripRoom : 0);
    ForCountedItems(*this, grip_, [&](const Pane& item) { length += item.GetWidth(); });
    return length;
}

// Tests IsCountedItem where GetLineLength does not, so a child left out by an override adds to the
// length of a line but not to that of a column.
int32_t ToolBarRow::GetColumnLength() const {
    int32_t length = kEnds + (HasGrip() ? kGripRoom : 0);
    ForCountedItems(*this, grip_, [&](const Pane& item) {
        if (IsCountedItem(&item)) length += item.GetHeight();
    });
    return length;
}

int32_t ToolBarRow::GetVerticalThickness() const {
    int32_t widest = 0;
    ForCountedItems(*this, grip_,
                    [&](const Pane& item) { widest = std::max(widest, item.GetWidth()); });
    // Margins are added before the minimum is applied: a widest item of 10 gives 18 and is raised
    // to 24, one of 30 gives 38.
    return std::max(widest + kEnds, kMinimumVerticalThickness);
}

int32_t ToolBarRow::GetHorizontalThickness() const {
    int32_t tallest = 0;
    // Stays true for a row without items, but the minimum thickness then decides the result.
    bool allMenuButtons = true;
    ForCountedItems(*this, grip_, [&](const Pane& item) {
        if (!IsCountedItem(&item)) return;
        tallest = std::max(tallest, item.GetHeight());
        allMenuButtons = allMenuButtons && item.GetKindCode() == kMenuButtonKind;
    });
    const int32_t padding = IsMenuBar() || allMenuButtons ? kMenuButtonPadding : kEnds;
    return std::max(tallest + padding, kMinimumHorizontalThickness);
}

// Runs through the wrapping without moving anything. At width 100 without a grip, three items of
// 40 by 20 fill one line with two and a second with one: y goes from 8 to 8 + 20 + 4 = 32, and the
// height is 52.
int32_t ToolBarRow::HeightForWidth(int32_t width) const {
    const int32_t lineStart = HasGrip() ? kMargin + kGripRoom : kMargin;
    int32_t x = lineStart;
    int32_t y = kEnds;
    int32_t lineHeight = 0;
    ForCountedItems(*this, grip_, [&](const Pane& item) {
        if (!IsCountedItem(&item)) return;
        if (x + item.GetWidth() > width - kMargin) {
            x = lineStart;
            y += lineHeight + kMargin;
            lineHeight = 0;
        }
        lineHeight = std::max(lineHeight, item.GetHeight());
        x += item.GetWidth();
    });
    return std::max(y + lineHeight, kMinimumFloatingHeight);
}

// A line breaks only once it holds an item, so that no line stays empty.
void ToolBarRow::WrapWidth(int32_t width, int32_t& wrappedWidth, int32_t& wrappedHeight) const {
    int32_t widest = 0;
    int32_t x = kEnds;
    ForCountedItems(*this, grip_, [&](const Pane& item) {
        if (x + item.GetWidth() > width && x > kEnds) {
            widest = std::max(widest, x);
            x = kEnds;
        }
        x += item.GetWidth();
    });
    widest = std::max(widest, x);
    wrappedWidth = std::max(widest, GetVerticalThickness());
    wrappedHeight = HeightForWidth(wrappedWidth);
}

void ToolBarRow::GetBestFloatingSize(int32_t& width, int32_t& height) {
    const bool grip = WantsMouseDrag();
    // The measures add 12 for a grip, which a floating row does not show. The flag is therefore
    // cleared for the whole calculation, and each way out has to restore it or the docked row
    // loses its grip.
    SetWantsMouseDrag(false);
    if (IsMenuBar()) {
        // A menu bar gets the narrowest width that still holds its widest item, without a search
        // for a good shape.
        width = GetVerticalThickness();
        height = HeightForWidth(width);
        SetWantsMouseDrag(grip);
        return;
    }
    const auto distance = [](int32_t w, int32_t h) {
        return std::abs(static_cast<double>(w) / std::max(h, 1) - kBestAspect);
    };
    // The search starts with everything on one line and tries ever narrower wraps, keeping the one
    // nearest to the aspect. Three items of 40 by 20 give 128 by 28 (ratio 4.57), then 88 by 52
    // (1.69), then 48 by 76 (0.63); 88 by 52 is nearest to 1.33 and wins.
    width = GetLineLength();
    height = HeightForWidth(width);
    for (int32_t current = width;;) {
        int32_t candidateWidth = 0;
        int32_t candidateHeight = 0;
        int32_t step = current - kWrapStep;
        // Lowers the limit until the wrap really becomes narrower. `current` thus shrinks with
        // each turn of the outer loop, and with one item per line no limit helps any more, so the
        // steps run out and the search ends.
        for (; step >= kLowestWrapWidth; step -= kWrapStep) {
            WrapWidth(step, candidateWidth, candidateHeight);
            if (candidateWidth < current) break;
        }
        if (step < kLowestWrapWidth || step <= 0) break;
        current = candidateWidth;
        if (distance(candidateWidth, candidateHeight) < distance(width, height)) {
            width = candidateWidth;
            height = candidateHeight;
        }
    }
    SetWantsMouseDrag(grip);
}

// Natural size ------------------------------------------------------------------------------------

void ToolBarRow::ResizeTo(int32_t width, int32_t height) {
    ToolBar* toolBar = GetToolBar();
    if (IsMenuBar()) width = std::max(width, GetVerticalThickness());
    switch (side_) {
        case DockSide::Floating:
            if (width == 0 && height == 0) GetBestFloatingSize(width, height);
            break;
        case DockSide::Top:
        case DockSide::Bottom:
            if (toolBar == nullptr) return;
            width = IsMenuBar() ? toolBar->GetWidth() : GetLineLength();
            height = GetHorizontalThickness();
            break;
        case DockSide::Left:
        case DockSide::Right:
            if (toolBar == nullptr) return;
            width = GetVerticalThickness();
            height = GetColumnLength();
            break;
    }
    // An equal size skips the layout too, so after a change that may leave the size as it was, the
    // caller has to call LayOutItems itself.
    if (width == GetWidth() && height == GetHeight()) return;
    ContainerPane::ResizeTo(width, height);
    LayOutItems();
}

// State -------------------------------------------------------------------------------------------

DockSide ToolBarRow::SetSide(DockSide side) {
    // Each call overwrites the saved side, even when the new side equals the old one, so setting
    // the same side twice loses the side before it.
    savedSide_ = side_;
    side_ = side;
    return savedSide_;
}

void ToolBarRow::SetRowShown(bool shown, Remember remember) {
    // Only a remembered change alters what SaveState writes; other callers can hide the row for a
    // while without touching the user's choice.
    if (remember == Remember::Yes) requestedShown_ = shown;
    if (floatingWindow_ != nullptr) {
        floatingWindow_->SetShown(shown);
    } else {
        Pane::SetShown(shown);
    }
}

bool ToolBarRow::IsRowShown(ShownState which) const {
    if (which == ShownState::Requested) return requestedShown_;
    return floatingWindow_ != nullptr ? floatingWindow_->IsDisplayed() : IsDisplayed();
}

void ToolBarRow::SaveState(ResourceFile& file) {
    SaveStateOf(file, kRowResource);
}

// Updates an existing resource and never creates one. A floating row writes its saved side and
// place, so that the resource keeps describing a docked position.
void ToolBarRow::SaveStateOf(ResourceFile& file, FourCharCode type) {
    ResourceHandle resource = file.GetResource(type, resourceId_, nullptr);
    if (resource == nullptr) return;
    const bool floating = side_ == DockSide::Floating;
    // The bytes may be used only while the resource is locked, so the rewriting is finished before
    // the unlocking. A rewrite that fails writes nothing back, but the resource is still unlocked
    // and released.
    const auto bytes = std::span(reinterpret_cast<uint8_t*>(file.LockResource(resource)),
                                 static_cast<size_t>(file.GetResourceSize(resource)));
    const bool written =
        RewriteRowState(bytes, requestedShown_, static_cast<uint8_t>(floating ? savedSide_ : side_),
                        floating ? savedLeft_ : GetH(), floating ? savedTop_ : GetV());
    file.UnlockResource(resource);
    if (written) file.WriteResource(resource);
    file.ReleaseResource(resource);
}

// Drawing and input -------------------------------------------------------------------------------

void ToolBarRow::Draw(GdiPort& port) {
    DrawLookPart(port, look_part::kBackground, look_state::kNormal, nullptr);
    DrawLookPart(port, look_part::kRaisedFrame, look_state::kNormal, nullptr);
}

void ToolBarRow::MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) {
    if (button == MouseButton::Context) {
        // The release of the context button is swallowed as well, so no item sees half a click.
        if (transition == MouseTransition::Down) ContextClick(point);
        return;
    }
    ContainerPane::MouseEvent(point, button, transition);
}

void ToolBarRow::ContextClick(const PanePoint& point) {
    if (ApplicationResources == nullptr) return;
    const bool floating = side_ == DockSide::Floating;
    if (!floating && !HasGrip()) return;
    // The menu sends the chosen item's command to the row itself; sent twice, a floating row's
    // second Dock Again would wait in the float task for a row that no longer floats.
    static_cast<void>(PopUpMenuAt(*ApplicationResources,
                                  floating ? kFloatingRowMenu : kDockedRowMenu, point.GetH(),
                                  point.GetV(), kMenuFontRole));
}

bool ToolBarRow::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    ToolBar* toolBar = GetToolBar();
    // A grip message ends here even when the row cannot be dragged, and so never reaches the tool
    // bar as an unknown code.
    if (code == message::kGripDragged) {
        if (HasGrip() && toolBar != nullptr) static_cast<void>(toolBar->DragRow(this));
        return true;
    }
    // Only a docked row hides itself here; the same code from a floating row goes on to the tool
    // bar. The layout closes the gap before the change is announced, so receivers find the rows in
    // their new places.
    if (code == row_message::kHideRow && side_ != DockSide::Floating && toolBar != nullptr) {
        SetRowShown(false, Remember::Yes);
        toolBar->LayOut();
        Send(message::kRowsChanged, 0);
        return true;
    }
    if (toolBar != nullptr) return toolBar->HandleMessage(sender, code, data);
    return ContainerPane::HandleMessage(sender, code, data);
}

void ToolBarRow::Dispose() {
    CloseFloatingWindow();
    ContainerPane::Dispose();
}

// A hidden row passes the idle pass to itself only; a row being built to nobody.
void ToolBarRow::UpdateContentsAll(int32_t flag) {
    if (building_) return;
    if (!IsDisplayed()) {
        // This call has to stay for hidden rows: UpdateContents delivers what the floating window
        // parked, and the float task waits until that is done.
        UpdateContents(flag);
        return;
    }
    ContainerPane::UpdateContentsAll(flag);
}

// ToolBarSpacer -----------------------------------------------------------------------------------

ToolBarSpacer::ToolBarSpacer(ContainerPane* parent) : Pane(parent, nullptr) {
    // The size is the same both ways, so the gap is equally wide in a line and in a column.
    ResizeTo(kSize, kSize);
}

Pane* ToolBarSpacer::Clone(ContainerPane* parent, GdiPort* port) {
    auto* copy = new ToolBarSpacer(parent);
    copy->CopyFrom(parent, *this, port);
    return copy;
}

}  // namespace kz
