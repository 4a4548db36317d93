/*
 * Holds a stopped process in a debugger window and turns what the user does there into the way the
 * method goes on. RunDebuggerStop opens or reuses the current process's window, shows a frame and
 * runs the window modally. Buttons, keys and clicks on the call chain meet in Obey, where the
 * commands that let the method run set the dismiss code. ShowFrame refills lines_, locator_ and
 * record_, which the source view reads, and gives both value lists the same frame. The map in
 * Windows() keeps layout and watches beside each process's window, so they outlast the window.
 */
#include "debugger/window/debugger_window.h"

#include <algorithm>
#include <map>
#include <string>

#include "debugger/call_chain.h"
#include "debugger/method_locator.h"
#include "debugger/process_hooks.h"
#include "debugger/stream_steps.h"
#include "debugger/window/explorer_pane_item.h"
#include "editors/users/current_user.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/swap_stream.h"
#include "language/errors.h"
#include "language/runtime/method_context.h"
#include "language/runtime/methods.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "shell/preferences.h"
#include "shell/processes/process_record.h"
#include "shell/startup/menu_bars.h"
#include "ui/toolkit/kit/control_items.h"
#include "ui/toolkit/kit/item_registry.h"
#include "ui/toolkit/kit/simple_items.h"

namespace kz {

// The call chain, the top frame first; a click shows that frame.
class CallChainItem final : public PaneBase {
public:
    // DrawSelf and Clicked both count in this height, so a click falls on the row that was drawn
    // there.
    static constexpr int16_t kRowHeight = 16;

    CallChainItem() { classId_ = "chai"_code; }
    void DrawSelf() override;
    bool Clicked(Point point, EventModifiers modifiers) override;
    void SetShown(const MethodContext* key) { shown_ = key; }

private:
    const MethodContext* shown_ = nullptr;
};

// A bar between two panes, which the user drags to share the room out anew.
class SplitBarItem final : public PaneBase {
public:
    SplitBarItem(DebuggerWindow& owner, DebuggerWindow::Split split)
        : owner_(owner), split_(split) {
        classId_ = "splt"_code;
    }
    void DrawSelf() override;
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    void TrackWhileDown(Point point) override;

private:
    DebuggerWindow& owner_;
    DebuggerWindow::Split split_;
    bool dragging_ = false;
};

namespace {

constexpr FourCharCode kLayoutResource = "dbpr"_code;
constexpr FourCharCode kWatchesResource = "dbws"_code;
// Written ahead of the layout's values; DecodeDebuggerLayout refuses a record with another number,
// and the window then opens at its default place. Raise it when the order or the number of the
// values changes.
constexpr int16_t kLayoutVersion = 1;
// The window's own items are made here; it has no item list of this id.
constexpr int16_t kOwnItems = 0;
constexpr int16_t kButtonStrip = 35;
constexpr int16_t kTextLine = 15;
constexpr int16_t kSplitBar = 5;
constexpr int16_t kButtonWidth = 50;
constexpr int16_t kButtonGap = 5;
constexpr int16_t kWindowWidth = 400;
constexpr int16_t kWindowHeight = 300;
// Panes are attached at this size and placed by the layout afterwards.
constexpr Rect kPlaceholderRect{0, 0, 20, 20};
constexpr int16_t kAbortError = -1000;
// What a pane keeps of its side when a bar is dragged against it.
constexpr int16_t kSmallestPane = 24;
// A split moves only when both its panes can keep their smallest size.
constexpr int16_t kSmallestSplitRange = 2 * kSmallestPane;
// Stepping out needs the current frame and its caller's.
constexpr size_t kFrameAndCaller = 2;
constexpr int16_t kBar = kScrollBarWidth;
constexpr RGBColor kSplitBarColor = RGBColor::From(0xB4B4B4);

struct Button {
    int32_t command;
    const char* title;
};
// In the order of the strip; the save button is last.
constexpr Button kButtons[] = {
    {debugger_command::kAbort, "Abort"},     {debugger_command::kGo, "Go"},
    {debugger_command::kTrace, "Trace"},     {debugger_command::kNoTrace, "No Trace"},
    {debugger_command::kStepOver, "Over"},   {debugger_command::kStepOut, "Out"},
    {debugger_command::kSaveLayout, "Save"},
};

// Function keys give command keys, and command keys commands.
struct CommandKey {
    uint8_t character;
    int32_t command;
};
constexpr CommandKey kKeyCommands[] = {
    {'K', debugger_command::kAbort},        {'T', debugger_command::kTrace},
    {'U', debugger_command::kStepOut},      {'S', debugger_command::kStepOver},
    {'R', debugger_command::kGo},           {'*', debugger_command::kRedrawValues},
    {'D', source_command::kWatchSelection},
};
// F3 saves the layout; the others stand for the command keys.
constexpr uint8_t kSaveKey = 0;
struct FunctionKeyCommand {
    int number;
    uint8_t character;
};
constexpr FunctionKeyCommand kFunctionKeys[] = {
    {5, 'R'}, {6, 'K'}, {7, 'U'}, {8, 'T'}, {9, '*'}, {10, 'S'}, {2, 'E'}, {3, kSaveKey},
};

// The Edit menu's items from Cut to Select All, each an edit of the focused pane.
struct EditItem {
    int16_t item;
    bool (KitWindow::*edit)();
};
constexpr EditItem kEditItems[] = {
    {3, &KitWindow::CutFocus},   {4, &KitWindow::CopyFocus},      {5, &KitWindow::PasteFocus},
    {6, &KitWindow::ClearFocus}, {7, &KitWindow::SelectAllFocus},
};

struct ProcessWindows {
    std::unique_ptr<DebuggerWindow> window;
    std::optional<DebuggerLayout> layout;  // the cached 'dbpr'
    OwnedHandle watches;                   // the cached 'dbws'; null until read or made
    // While the process waits in the window: a dialog that its commands open leaves it up.
    bool active = false;
};
// Keyed by the address of the process: an entry left behind by an ended process would pass to a
// new one at the same address, so ForgetDebuggerWindow takes it out. Indexing makes an empty
// entry, while CurrentDebuggerWindow searches without making one.
std::map<const ProcessRecord*, ProcessWindows>& Windows() {
    static std::map<const ProcessRecord*, ProcessWindows> windows;
    return windows;
}

// User 5 has resource -5; user 0 has none of its own and shares -1 with user 1.
int16_t LayoutResourceId() {
    return CurrentUserNumber == 0 ? int16_t{-1} : static_cast<int16_t>(-CurrentUserNumber);
}

// The record is as long as its swap stream made it, so it is read whole.
std::optional<DebuggerLayout> ReadStoredLayout() {
    const OwnedHandle stored =
        GetPreferenceHandle(kLayoutResource, LayoutResourceId(), PreferenceStore::Structure);
    if (stored == nullptr) return std::nullopt;
    return DecodeDebuggerLayout(
        ByteSpan(static_cast<const uint8_t*>(*stored.get()),
                 static_cast<size_t>(toolbox::GetHandleSize(stored.get()))));
}

std::string FrameName(const CallFrame& frame) {
    if (frame.locator == nullptr) return "??";
    return std::string(LocatorName(*frame.locator).View());
}

// The frame's lines, as the method's code holds them.
std::optional<CodeList> FrameLines(const MethodContext& context) {
    // A project method without code does not end the search, and when none fits the code is loaded
    // by its number. ShowFrame shows a missing result as no lines, and StepOut takes it as nothing
    // to mark.
    for (const ProjectMethod& method : ProjectMethodTable) {
        if (method.codeId == context.methodNumber && method.code) return method.code;
    }
    return LoadMethodCode(context.methodNumber);
}

void SetItemText(PaneBase& item, std::string_view text) {
    const PString255 stored(text);
    item.SetText(reinterpret_cast<const char*>(stored.Stored()));
}

std::string HandleText(const OwnedHandle& text) {
    return std::string(reinterpret_cast<const char*>(*text.get()),
                       static_cast<size_t>(toolbox::GetHandleSize(text.get())));
}

Rect Centred(Rect rect) {
    const Rect screen = SystemServices::GetMainClientArea();
    // A window with any part on the screen keeps its place. One stored at left 2000 for a screen
    // of 1000 by 700 at the origin is brought back: at 400 by 300 it gets left 300 and top 200. An
    // empty screen offers nothing to centre in, so the rectangle stays.
    if (screen.IsEmpty() || !screen.Intersection(rect).IsEmpty()) return rect;
    const int16_t width = rect.Width();
    const int16_t height = rect.Height();
    rect.left = static_cast<int16_t>(screen.left + (screen.Width() - width) / 2);
    rect.top = static_cast<int16_t>(screen.top + (screen.Height() - height) / 2);
    rect.right = static_cast<int16_t>(rect.left + width);
    rect.bottom = static_cast<int16_t>(rect.top + height);
    return rect;
}

}  // namespace

// The layout ------------------------------------------------------------------------------------

std::optional<DebuggerLayout> DecodeDebuggerLayout(ByteSpan bytes) {
    const Handle data = toolbox::NewHandle(static_cast<int32_t>(bytes.size()));
    if (data == nullptr) return std::nullopt;
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(*data));
    MemorySwapStream stream;
    stream.SetBuffer(data);
    DebuggerLayout layout;
    int16_t version = 0;
    // Top, left, bottom, right, the order in which EncodeDebuggerLayout writes them and Rect takes
    // them; a change on either side needs the same change on the other.
    int16_t sides[4] = {};
    const ResultCode status = ChainSteps(
        stream.ReadHeader(), [&] { return stream.GetShort(version); },
        [&] { return stream.GetShort(sides[0]); }, [&] { return stream.GetShort(sides[1]); },
        [&] { return stream.GetShort(sides[2]); }, [&] { return stream.GetShort(sides[3]); },
        [&] { return stream.GetShort(layout.splits[0]); },
        [&] { return stream.GetShort(layout.splits[1]); },
        [&] { return stream.GetShort(layout.splits[2]); },
        [&] { return stream.GetLong(layout.paneSettings[0]); },
        [&] { return stream.GetLong(layout.paneSettings[1]); });
    // A failed read or another version gives no layout at all, not one filled in half.
    if (status != 0 || version != kLayoutVersion) return std::nullopt;
    layout.window = Rect(sides[0], sides[1], sides[2], sides[3]);
    // Layout multiplies by these percents, so 130 is cut to 100 and -5 raised to 0 to keep the
    // splits within their ranges.
    for (int16_t& split : layout.splits) split = std::clamp<int16_t>(split, 0, 100);
    return layout;
}

ByteVector EncodeDebuggerLayout(const DebuggerLayout& layout) {
    MemorySwapStream stream;
    const Rect& w = layout.window;
    const ResultCode status = ChainSteps(
        stream.WriteHeader(), [&] { return stream.PutShort(kLayoutVersion); },
        [&] { return stream.PutShort(w.top); }, [&] { return stream.PutShort(w.left); },
        [&] { return stream.PutShort(w.bottom); }, [&] { return stream.PutShort(w.right); },
        [&] { return stream.PutShort(layout.splits[0]); },
        [&] { return stream.PutShort(layout.splits[1]); },
        [&] { return stream.PutShort(layout.splits[2]); },
        [&] { return stream.PutLong(layout.paneSettings[0]); },
        [&] { return stream.PutLong(layout.paneSettings[1]); });
    // Detaching makes the buffer this function's own, so it is disposed of on the failing path as
    // well as after the copy. An empty vector tells the caller that nothing was encoded.
    const Handle data = stream.DetachBuffer();
    if (status != 0 || data == nullptr) {
        if (data != nullptr) toolbox::DisposeHandle(data);
        return {};
    }
    const auto* begin = static_cast<const uint8_t*>(*data);
    ByteVector bytes(begin, begin + toolbox::GetHandleSize(data));
    toolbox::DisposeHandle(data);
    return bytes;
}

// The call chain ---------------------------------------------------------------------------------

void CallChainItem::DrawSelf() {
    toolbox::EraseRect(frame_);
    const std::vector<CallFrame>& frames = CurrentCallChain().frames;
    toolbox::SetTextFont(kApplicationFont);
    toolbox::SetTextSize(kSystemFontSize);
    int16_t top = frame_.top;
    // The chain holds the outermost frame first, so it is walked backwards to put the running one
    // on top. Rows that would start below the pane are not drawn.
    for (auto frame = frames.rbegin(); frame != frames.rend() && top < frame_.bottom; ++frame) {
        toolbox::SetTextFace(frame->key == shown_ ? kBoldFace : kPlainFace);
        toolbox::MoveTo(static_cast<int16_t>(frame_.left + 4), static_cast<int16_t>(top + 12));
        toolbox::DrawText(FrameName(*frame));
        top = static_cast<int16_t>(top + kRowHeight);
    }
    toolbox::SetTextFace(kPlainFace);
}

bool CallChainItem::Clicked(Point point, EventModifiers /*modifiers*/) {
    const std::vector<CallFrame>& frames = CurrentCallChain().frames;
    // Undoes DrawSelf's order: in a pane starting at 95, a click at 130 gives 35 / 16 = 2, and
    // with four frames that is frames[4 - 1 - 2], the one at index 1. A click below the last row
    // is taken but shows nothing.
    const size_t fromTop = static_cast<size_t>((point.v - frame_.top) / kRowHeight);
    if (fromTop >= frames.size() || window_ == nullptr) return true;
    const CallFrame& frame = frames[frames.size() - 1 - fromTop];
    // The key travels as a number, and Obey turns it back into a pointer for ShowFrame, which
    // looks it up in the chain before using it.
    static_cast<void>(window_->ObeyCommand(debugger_command::kShowFrame,
                                           reinterpret_cast<intptr_t>(frame.key), this));
    return true;
}

// The split bars ---------------------------------------------------------------------------------

void SplitBarItem::DrawSelf() {
    const ScopedColors colours;
    toolbox::SetForegroundColor(kSplitBarColor);
    toolbox::PaintRect(frame_);
}

void SplitBarItem::Click(Point point, EventModifiers /*modifiers*/, bool isRelease) {
    // The release moves the bar a last time to where the button came up; a release without an
    // earlier press moves nothing.
    if (isRelease && dragging_) owner_.MoveSplit(split_, point);
    dragging_ = !isRelease;
    // The window passes the mouse on while the button is down, and the release.
    if (dragging_ && window_ != nullptr) window_->BeginTracking();
}

void SplitBarItem::TrackWhileDown(Point point) {
    if (dragging_) owner_.MoveSplit(split_, point);
}

// The window --------------------------------------------------------------------------------------

DebuggerWindow::DebuggerWindow(const DebuggerLayout& layout) : layout_(layout) {
    AddDebugListener(*this);
}

DebuggerWindow::~DebuggerWindow() {
    RemoveDebugListener(*this);
}

int16_t DebuggerWindow::GetResourceId() const {
    return kOwnItems;
}

void DebuggerWindow::GetDefaultRect(Rect& rect, int& width, int& height) {
    rect = layout_.window;
    width = rect.Width();
    height = rect.Height();
}

void DebuggerWindow::MakeItems() {
    const PString255 none("");
    // The first button spans 5 to 55 and the next starts at 60. The place moves on after a button
    // has been attached, so one that fails leaves no gap.
    Rect place{kButtonGap, kButtonGap, kButtonStrip - kButtonGap, kButtonGap + kButtonWidth};
    for (const Button& button : kButtons) {
        auto* item = new PushButtonItem;
        if (item->Attach(this, place, PaneActivation::Active, PString255(button.title), nullptr,
                         -1) < 0) {
            delete item;
            continue;
        }
        item->SetCommand(button.command);
        place = place.Moved(kButtonWidth + kButtonGap, 0);
    }
    location_ = new StaticTextItem;
    stopMessage_ = new StaticTextItem;
    // The view is given the address of record_, which ShowFrame fills in later; the window must
    // therefore keep record_ where it is for as long as the view lives.
    source_ = new ListView(&record_);
    chain_ = new CallChainItem;
    watches_ = new ExplorerPaneItem(ExplorerMode::Watch);
    values_ = new ExplorerPaneItem(ExplorerMode::Explorer);
    for (PaneBase* item : std::initializer_list<PaneBase*>{location_, stopMessage_, source_, chain_,
                                                           watches_, values_}) {
        if (item->Attach(this, kPlaceholderRect, PaneActivation::Active, none, nullptr, -1) < 0) {
            delete item;
        }
    }
    for (const Split split : {Split::Values, Split::Chain, Split::WatchedValues}) {
        auto* bar = new SplitBarItem(*this, split);
        if (bar->Attach(this, kPlaceholderRect, PaneActivation::Active, none, nullptr, -1) < 0) {
            delete bar;
            continue;
        }
        bars_[static_cast<size_t>(split)] = bar;
    }
    MakeScrollBars();
    // The further values are the explorer's own rows: the process's variables, tables and state.
    values_->GetList().ObeyCommand(explorer_command::kResetWatchList);
    // The panes and bars were attached at provisional sizes, so they are not in place until this
    // call.
    Layout();
}

void DebuggerWindow::MakeScrollBars() {
    const auto make = [this](PaneBase* target, Rect shape, bool horizontal) -> ScrollBarItem* {
        // Null comes back for a missing pane or a bar that could not be made, and Layout skips
        // such a bar.
        if (target == nullptr) return nullptr;
        int index = -1;
        ScrollBarItem* bar = NewScrollBar(shape, true, 0, 0, index);
        if (bar == nullptr) return nullptr;
        if (horizontal) {
            target->SetHorizontalScrollBar(bar);
        } else {
            target->SetVerticalScrollBar(bar);
        }
        return bar;
    };
    const Rect down(0, 0, 40, kScrollBarWidth);
    const Rect across(0, 0, kScrollBarWidth, 40);
    sourceDown_ = make(source_, down, false);
    sourceAcross_ = make(source_, across, true);
    watchesDown_ = make(watches_, down, false);
    valuesDown_ = make(values_, down, false);
}

// Buttons across the top, the two texts below them, then the panes between the bars: the first
// bar parts the height into the frames above and the values below; the second parts the frames
// into the source on the left and the call chain on the right; the third parts the values into
// the watched ones on the left and the others on the right. Each pane has its scroll bars inside
// its own part, the source one down its right side and one along its foot, the lists one each.
DebuggerWindow::SplitRange DebuggerWindow::RangeOf(Split split) const {
    const Rect content = GetToolboxWindow()->portRect;
    // The first bar runs between the texts and the foot of the window: in one 300 high, from 35 +
    // 2 * 15 = 65 to 300. The others run across the whole width. The toolbox window must exist.
    if (split == Split::Values)
        return {static_cast<int16_t>(content.top + kButtonStrip + 2 * kTextLine), content.bottom};
    return {content.left, content.right};
}

void DebuggerWindow::Layout() {
    WindowPtr window = GetToolboxWindow();
    // Returns early while the window or its items do not exist yet. The frames are set with
    // FrameRedraw::None, so a caller that changes a visible window has to invalidate it, as
    // MoveSplit does.
    if (window == nullptr || source_ == nullptr) return;
    const Rect content = window->portRect;
    const auto textTop = static_cast<int16_t>(content.top + kButtonStrip);
    location_->SetFrame({textTop, static_cast<int16_t>(content.left + kButtonGap),
                         static_cast<int16_t>(textTop + kTextLine), content.right},
                        FrameRedraw::None);
    stopMessage_->SetFrame(
        {static_cast<int16_t>(textTop + kTextLine), static_cast<int16_t>(content.left + kButtonGap),
         static_cast<int16_t>(textTop + 2 * kTextLine), content.right},
        FrameRedraw::None);
    const auto At = [this](Split split) {
        const SplitRange range = RangeOf(split);
        const int16_t percent = layout_.splits[static_cast<size_t>(split)];
        // With a range of 65 to 300 and 50 percent the bar stands at 65 + 235 * 50 / 100 = 182.
        // The product is worked out as an int: 400 * 100 would not fit in an int16_t.
        return static_cast<int16_t>(range.from + (range.to - range.from) * percent / 100);
    };
    const int16_t top = RangeOf(Split::Values).from;
    const int16_t first = At(Split::Values);
    const int16_t second = At(Split::Chain);
    const int16_t third = At(Split::WatchedValues);
    const auto After = [](int16_t bar) { return static_cast<int16_t>(bar + kSplitBar); };
    // Leaves room for a scroll bar on the far side of a pane; the bar then gets the strip between
    // this edge and the split or the window's edge.
    const auto Less = [](int16_t side) { return static_cast<int16_t>(side - kBar); };
    const auto place = [](PaneBase* item, const Rect& frame) {
        if (item != nullptr) item->SetFrame(frame, FrameRedraw::None);
    };
    place(bars_[0], {first, content.left, After(first), content.right});
    place(bars_[1], {top, second, first, After(second)});
    place(bars_[2], {After(first), third, content.bottom, After(third)});
    source_->SetFrame({top, content.left, Less(first), Less(second)}, FrameRedraw::None);
    place(sourceDown_, {top, Less(second), Less(first), second});
    place(sourceAcross_, {Less(first), content.left, first, Less(second)});
    chain_->SetFrame({top, After(second), first, content.right}, FrameRedraw::None);
    watches_->SetFrame({After(first), content.left, content.bottom, Less(third)},
                       FrameRedraw::None);
    place(watchesDown_, {After(first), Less(third), content.bottom, third});
    values_->SetFrame({After(first), After(third), content.bottom, Less(content.right)},
                      FrameRedraw::None);
    place(valuesDown_, {After(first), Less(content.right), content.bottom, content.right});
    // The source lays itself out with its frame, before its bars had theirs.
    source_->SetFrame(source_->GetFrame(), FrameRedraw::None);
}

PaneBase* DebuggerWindow::GetSplitBar(Split split) const {
    return bars_[static_cast<size_t>(split)];
}

void DebuggerWindow::MoveSplit(Split split, Point point) {
    const SplitRange range = RangeOf(split);
    // Two panes of 24 need more than 48 here; below that the clamp's lower bound would pass its
    // upper one, which std::clamp does not allow.
    if (range.to - range.from <= kSmallestSplitRange) return;
    const int16_t across = split == Split::Values ? point.v : point.h;
    const auto at = std::clamp<int16_t>(across, static_cast<int16_t>(range.from + kSmallestPane),
                                        static_cast<int16_t>(range.to - kSmallestPane));
    // Whole percents are kept, so the bar moves in steps and the layout scales with the window: at
    // 182 between 65 and 300 this is 11700 / 235 = 49, and Layout then puts the bar at 180.
    const auto percent = static_cast<int16_t>((at - range.from) * 100 / (range.to - range.from));
    int16_t& kept = layout_.splits[static_cast<size_t>(split)];
    // Mouse moves within one percent cost no new layout and no redraw.
    if (percent == kept) return;
    kept = percent;
    Layout();
    const ScopedPort port(GetToolboxWindow());
    toolbox::InvalidateRect(GetToolboxWindow()->portRect);
}

DebuggerLayout DebuggerWindow::CurrentLayout() const {
    // The splits come from layout_, which MoveSplit keeps up to date; the place is read from the
    // toolbox window, since the user may have moved or resized it.
    DebuggerLayout layout = layout_;
    if (WindowPtr window = GetToolboxWindow()) {
        const ScopedPort port(window);
        const Rect local = window->portRect;
        const Point corner = toolbox::LocalToGlobal(local.TopLeft());
        layout.window = local.Moved(corner.h - local.left, corner.v - local.top);
    }
    return layout;
}

void DebuggerWindow::ShowFrame(const MethodContext* key) {
    // Null asks for the frame shown before, to refresh it. A key that is no longer in the chain
    // leaves the panes as they were.
    const CallFrame* frame = FindCallFrame(key != nullptr ? key : shown_);
    state_ = 0;
    if (frame == nullptr) return;
    // The address alone does not tell one call from another, since a new context can lie where an
    // ended one was; the start is compared as well.
    if (!anyShown_ || frame->startedAt != shownStartedAt_ || frame->key != shown_) {
        anyShown_ = true;
        shown_ = frame->key;
        shownStartedAt_ = frame->startedAt;
        SetItemText(*location_, FrameName(*frame));
    }
    // record_ points into lines_ and locator_, so both are members and are renewed before it. The
    // locator is cloned, which keeps the record independent of the frame's own one.
    lines_ = FrameLines(*shown_).value_or(CodeList{});
    locator_.reset(frame->locator != nullptr ? frame->locator->Clone() : nullptr);
    record_ = {.lines = &lines_,
               .currentLine = static_cast<int16_t>(shown_->CurrentLine()),
               .locator = locator_.get(),
               .context = shown_};
    const std::vector<CallFrame>& frames = CurrentCallChain().frames;
    source_->SetMarkerDragAllowed(!frames.empty() && frames.back().key == shown_);
    source_->SetMethodRecord(&record_);
    chain_->SetShown(shown_);
    chain_->Invalidate();
    for (ExplorerPaneItem* pane : {watches_, values_}) {
        // The context is set before the rows are refreshed, so both lists work out their values in
        // the shown frame.
        pane->GetList().SetMethodContext(shown_);
        pane->GetList().RefreshRows(true);
        pane->Invalidate();
    }
    SetItemText(*stopMessage_, GetStopMessage(kMaxPStringLength + 1));
}

bool DebuggerWindow::ObeyCommand(int32_t command, intptr_t value, Listener* /*source*/) {
    Obey(command, value);
    return true;
}

void DebuggerWindow::Resume() {
    state_ = 1;
    SetDismissCode(1);
}

void DebuggerWindow::StepOut() {
    std::vector<CallFrame>& frames = CurrentCallChain().frames;
    // A method without a caller gets no stop, nor does a caller without code; Obey resumes in
    // those cases all the same.
    if (frames.size() < kFrameAndCaller) return;
    const CallFrame& callerFrame = frames[frames.size() - kFrameAndCaller];
    if (callerFrame.key == nullptr) return;
    const MethodContext& caller = *callerFrame.key;
    std::optional<CodeList> lines = FrameLines(caller);
    if (!lines || lines->empty()) return;
    // The line is held within the method: 12 in a method of 10 lines becomes index 9. The empty
    // method was ruled out above, as size - 1 would be no index.
    const auto next = static_cast<size_t>(std::min<int>(caller.CurrentLine(), lines->size() - 1));
    (*lines)[next].marker = kOneShotStop;
}

void DebuggerWindow::Watch(std::string_view expression) {
    if (!expression.empty() && watches_->GetList().InsertExpressionText(expression))
        watches_->Invalidate();
}

// The commands of the two lists of values.
void DebuggerWindow::ObeyWatchCommand(int32_t command, intptr_t value) {
    using namespace debugger_command;
    switch (command) {
        case kWatchItem: {
            // The sender gives the object away with the command; it is deleted here whether or not
            // a row was inserted, so the sender must not touch it again. The handle of kWatchText
            // is taken over likewise.
            const std::unique_ptr<ExplorerItemRef> item(reinterpret_cast<ExplorerItemRef*>(value));
            if (item != nullptr && watches_->GetList().InsertItem(*item)) watches_->Invalidate();
            break;
        }
        case kWatchText: {
            const OwnedHandle text(reinterpret_cast<Handle>(value));
            if (text != nullptr) Watch(HandleText(text));
            break;
        }
        case source_command::kWatchSelection: {
            const OwnedHandle text(source_->GetSelectedText());
            if (text != nullptr) Watch(HandleText(text));
            break;
        }
        default:
            watches_->Invalidate();
            values_->Invalidate();
            break;
    }
}

void DebuggerWindow::Obey(int32_t command, intptr_t value) {
    using namespace debugger_command;
    DebuggerProcessState& state = *CurrentProcess->debugger;
    const auto resumeAfterTrace = [&] {
        ErrorVariable = 0;
        DisposeStopMessage();
    };
    switch (command) {
        case kAbort:
            DisposeStopMessage();
            state.stopRequested = false;
            // The abort travels as an error, set before the method goes on; the other ways of
            // resuming clear ErrorVariable instead.
            ErrorVariable = kAbortError;
            Resume();
            break;
        // These two leave stopRequested as it stands, whereas kStepOut, kStepOver and kGo clear it
        // before they resume.
        case kTrace:
        case kNoTrace:
            resumeAfterTrace();
            Resume();
            break;
        case kStepOut:
            resumeAfterTrace();
            StepOut();
            state.stopRequested = false;
            Resume();
            break;
        case kStepOver:
            resumeAfterTrace();
            state.stopRequested = false;
            Resume();
            break;
        case kGo:
            resumeAfterTrace();
            if (SystemServices::IsShiftDown()) CurrentCallChain().ignoreTrace = true;
            state.stopRequested = false;
            Resume();
            break;
        case kShowFrame: ShowFrame(reinterpret_cast<const MethodContext*>(value)); break;
        case kWatchItem:
        case kWatchText:
        case kRedrawValues:
        case source_command::kWatchSelection: ObeyWatchCommand(command, value); break;
        case kSaveLayout: SaveDebuggerLayout(LayoutWrite::Structure); break;
        default: break;
    }
}

void DebuggerWindow::HandleKey(const EventRecord& event) {
    // A key typed while another window is in front only brings this one forward.
    if (toolbox::FrontWindow() != GetToolboxWindow()) {
        toolbox::SelectWindow(GetToolboxWindow());
        return;
    }
    auto character = static_cast<uint8_t>(event.Character());
    bool commandKey = (event.modifiers & kCommandKey) != 0;
    // A function key is turned into its letter and treated as if typed with the command key, so F6
    // acts as 'K'. F3 has no letter and saves at once.
    if (character == key::kFunction) {
        for (const FunctionKeyCommand& key : kFunctionKeys) {
            if (event.KeyCode() != FunctionKeyCode(key.number)) continue;
            if (key.character == kSaveKey) {
                Obey(debugger_command::kSaveLayout);
                return;
            }
            character = key.character;
            commandKey = true;
        }
    }
    for (const CommandKey& key : kKeyCommands) {
        // A letter matches in either case: 'K' is 75 and 'k' is 107, 32 above it, so Caps Lock
        // makes no difference.
        if (commandKey &&
            (character == key.character || character == key.character + ('a' - 'A'))) {
            Obey(key.command);
            return;
        }
    }
    KitWindow::HandleKey(event);
}

bool DebuggerWindow::DoMenuCommand(int16_t menu, int16_t item, EventModifiers modifiers) {
    if (menu != kEditMenuId) return KitWindow::DoMenuCommand(menu, item, modifiers);
    // The system's own edit items, numbered from 0, go first.
    if (toolbox::SystemEdit(item - 1)) return true;
    for (const auto& [number, edit] : kEditItems) {
        if (number == item) return (this->*edit)();
    }
    return false;
}

void DebuggerWindow::DebugListsChanged(int32_t /*message*/) {
    // The window listens from its constructor on, before MakeItems has made the view.
    if (source_ != nullptr) source_->Invalidate();
}

// The stop ---------------------------------------------------------------------------------------

DebuggerWindow* CurrentDebuggerWindow() {
    const auto found = Windows().find(CurrentProcess);
    return found != Windows().end() ? found->second.window.get() : nullptr;
}

DebuggerWindow* CreateDebuggerWindow(const MethodContext* key) {
    // References into a std::map survive later insertions, so `kept` stays valid while the window
    // is built.
    ProcessWindows& kept = Windows()[CurrentProcess];
    // Read from the preferences the first time; later windows of the process take what
    // SaveDebuggerLayout cached.
    if (!kept.layout) kept.layout = ReadStoredLayout();
    if (kept.watches == nullptr)
        kept.watches =
            GetPreferenceHandle(kWatchesResource, LayoutResourceId(), PreferenceStore::Structure);
    // Shift held opens the window at its default place and without watches, but leaves the cached
    // copies as they are.
    const bool stored = !SystemServices::IsShiftDown();
    DebuggerLayout layout;
    if (kept.layout && stored) layout = *kept.layout;
    if (layout.window.IsEmpty()) layout.window = Rect(0, 0, kWindowHeight, kWindowWidth);
    const std::string title = "Debugger: " + std::string(CurrentProcess->name.View());
    layout.window = Centred(layout.window);
    WindowPtr toolbox =
        toolbox::NewColorWindow(nullptr, layout.window, PString255(title), WindowShown::No,
                                kZoomDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
    if (toolbox == nullptr) return nullptr;
    auto window = std::make_unique<DebuggerWindow>(layout);
    // The window has no item list; its items are its own, and its place the layout's.
    DiscardResult(window->AttachWindow(toolbox), "it fails only to load the item list it lacks");
    {
        const ScopedPort port(toolbox);
        window->MakeItems();
        // The pane gets a copy, because the cached rows are needed for the next window. Reading
        // comes after MakeItems, which makes the pane, and before ShowFrame, which gives the rows
        // their context and refreshes them.
        if (stored && kept.watches != nullptr)
            window->GetWatchPane()->GetList().ReadRowsStream(
                toolbox::CopyHandle(kept.watches.get()));
        window->ShowFrame(key);
    }
    toolbox::ShowWindow(toolbox);
    kept.window = std::move(window);
    return kept.window.get();
}

DebuggerWindow* OpenDebuggerWindow(const MethodContext* key) {
    DebuggerWindow* window = CurrentDebuggerWindow();
    if (window == nullptr) return CreateDebuggerWindow(key);
    WindowPtr toolbox = window->GetToolboxWindow();
    const ScopedPort port(toolbox);
    window->ShowFrame(key);
    toolbox::ShowWindow(toolbox);
    toolbox::SelectWindow(toolbox);
    return window;
}

void RunDebuggerStop(StopSkip skip, const MethodContext* key) {
    if (skip == StopSkip::Yes || CurrentProcess == nullptr) return;
    const ScopedPort kept;
    DebuggerWindow* window = OpenDebuggerWindow(key);
    if (window == nullptr) return;
    // Resume left this at 1 at the last stop, and the window may be the same one.
    window->SetDismissCode(0);
    const ScopedValue<bool> active(Windows()[CurrentProcess].active, true);
    static_cast<void>(KitRunModal(window));
}

void SaveDebuggerLayout(LayoutWrite write) {
    DebuggerWindow* window = CurrentDebuggerWindow();
    if (window == nullptr) return;
    const DebuggerLayout layout = window->CurrentLayout();
    ProcessWindows& kept = Windows()[CurrentProcess];
    // The cache is renewed first and stays so even if writing fails. Hiding and disposing ask for
    // the cache alone; kSaveLayout writes the preferences too.
    kept.layout = layout;
    kept.watches.reset(
        window->GetWatchPane()->GetList().WriteRowsStream(ExplorerListPane::Which::TopLevel));
    if (write == LayoutWrite::CacheOnly) return;
    DiscardResult(SetPreferenceData(kLayoutResource, LayoutResourceId(),
                                    EncodeDebuggerLayout(layout), PreferenceStore::Structure),
                  "a structure that cannot be written opens the window at its default place");
    if (kept.watches != nullptr) {
        DiscardResult(SetPreferenceHandle(kWatchesResource, LayoutResourceId(), kept.watches.get(),
                                          PreferenceStore::Structure),
                      "a structure that cannot be written opens the window without watches");
    }
}

void DisposeDebuggerWindow(DebuggerWindow* window) {
    // A window of another process is refused, since the saving and the reset below work on the
    // entry of CurrentProcess.
    if (window == nullptr || window != CurrentDebuggerWindow()) return;
    // Saved while the window still exists, as its place and rows are read from it.
    SaveDebuggerLayout(LayoutWrite::CacheOnly);
    WindowPtr toolbox = window->GetToolboxWindow();
    Windows()[CurrentProcess].window.reset();
    if (toolbox != nullptr) toolbox::DisposeWindow(toolbox);
}

void ForgetDebuggerWindow() {
    // Disposing comes first: it writes into the entry, and erasing the entry earlier would destroy
    // the object without disposing of its toolbox window.
    DisposeDebuggerWindow(CurrentDebuggerWindow());
    Windows().erase(CurrentProcess);
}

void HideDebuggerWindow() {
    DebuggerWindow* window = CurrentDebuggerWindow();
    if (window == nullptr || window->GetToolboxWindow() == nullptr) return;
    // While the process waits in the window, or its debugger state is marked as evaluating, the
    // window stays up.
    if (Windows()[CurrentProcess].active || CurrentProcess->debugger->evaluating) return;
    SaveDebuggerLayout(LayoutWrite::CacheOnly);
    toolbox::HideWindow(window->GetToolboxWindow());
}

void ReleaseDebuggerState() {
    // Goes through every process, not just the current one, and saves nothing: the cached layouts
    // and watches are thrown away with the map.
    for (auto& [process, kept] : Windows()) {
        if (kept.window == nullptr) continue;
        WindowPtr toolbox = kept.window->GetToolboxWindow();
        kept.window.reset();
        if (toolbox != nullptr) toolbox::DisposeWindow(toolbox);
    }
    Windows().clear();
}

}  // namespace kz
