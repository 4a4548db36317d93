// The debugger window of one process: its call chain, the lines of the method of the frame shown,
// two explorer lists of values evaluated in that frame (the first of them the watched
// expressions), a line that tells where that frame is and one with the reason of the stop, and a
// row of command buttons. While it is up the process waits in the window's loop, and a command that
// resumes the process ends the loop. Hidden when another window of the engine comes up, it is kept
// for the next stop and disposed of when its process ends.
//
// Its layout is kept per user in the structure:
//
//   'dbpr'  the swap stream's header, s16 version 1, s16 top, left, bottom, right of the window,
//           s16 x 3 split percentages, s32 x 2 settings of the value panes; id minus the user's
//           number, -1 without a user
//   'dbws'  the rows of the watched expressions, as the explorer list writes them; the same id
//
// In this engine no runner stops a process, so only RunDebuggerStop opens the window. The loop
// and the commands that open dialogs yield; nothing else here does.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "debugger/break_points.h"
#include "debugger/window/method_source_view.h"
#include "platform/byte_io.h"
#include "ui/toolkit/kit/kit_window.h"

namespace kz {

struct MethodContext;
class CallChainItem;
class ExplorerPaneItem;
class ScrollBarItem;
class SplitBarItem;
class StaticTextItem;

namespace debugger_command {
constexpr int32_t kAbort = 1;
constexpr int32_t kTrace = 2;
constexpr int32_t kNoTrace = 3;
constexpr int32_t kStepOut = 4;
constexpr int32_t kStepOver = 5;
constexpr int32_t kGo = 8;
constexpr int32_t kShowFrame = 9;
// The value: a held ExplorerItemRef*, which the window takes and deletes.
constexpr int32_t kWatchItem = 10;
// The value: a handle of the expression's text, which the window takes and disposes of.
constexpr int32_t kWatchText = 11;
constexpr int32_t kRedrawValues = 24;
constexpr int32_t kSaveLayout = 34;
}  // namespace debugger_command

struct DebuggerLayout {
    Rect window{0, 0, 300, 400};
    std::array<int16_t, 3> splits{50, 50, 50};
    std::array<int32_t, 2> paneSettings{0, 0};
};
// None for a record that is cut off or of another version.
std::optional<DebuggerLayout> DecodeDebuggerLayout(ByteSpan bytes);
ByteVector EncodeDebuggerLayout(const DebuggerLayout& layout);

class DebuggerWindow final : public KitWindow, private DebugListener {
public:
    // For the current process, which the window belongs to.
    explicit DebuggerWindow(const DebuggerLayout& layout);
    ~DebuggerWindow() override;

    int16_t GetResourceId() const override;
    bool ObeyCommand(int32_t command, intptr_t value, Listener* source) override;
    // Only while the window is in front; otherwise a key brings it to the front.
    void HandleKey(const EventRecord& event) override;
    // Cut, Copy, Paste, Clear and Select All of the Edit menu act on the focused pane.
    bool DoMenuCommand(int16_t menu, int16_t item, EventModifiers modifiers) override;
    void CloseBoxClicked() override { Obey(debugger_command::kGo); }
    void Layout() override;
    // Where the layout puts it.
    void GetDefaultRect(Rect& rect, int& width, int& height) override;

    // Shows the frame with that key; null keeps the one shown.
    void ShowFrame(const MethodContext* key);
    // 0 while it waits for a command; 1 once one resumed the process.
    int GetState() const { return state_; }
    const MethodContext* GetShownFrame() const { return shown_; }
    ListView* GetSourceView() const { return source_; }
    // The watched expressions, and the further values.
    ExplorerPaneItem* GetWatchPane() const { return watches_; }
    ExplorerPaneItem* GetValuePane() const { return values_; }
    DebuggerLayout CurrentLayout() const;
    // Its buttons, texts and panes, laid out in the window.
    void MakeItems();
    // The bars between the panes, in the order of the layout's split percentages.
    enum class Split : uint8_t { Values, Chain, WatchedValues };
    // The bar follows the point, in the window's coordinates, and the panes beside it follow the
    // bar; each keeps at least a few pixels.
    void MoveSplit(Split split, Point point);
    PaneBase* GetSplitBar(Split split) const;

private:
    void Obey(int32_t command, intptr_t value = 0);
    void ObeyWatchCommand(int32_t command, intptr_t value);
    void Resume();
    void StepOut();
    void Watch(std::string_view expression);
    void DebugListsChanged(int32_t message) override;
    void MakeScrollBars();
    // Where the bar may run, in the window's coordinates across the bar.
    struct SplitRange {
        int16_t from = 0, to = 0;
    };
    SplitRange RangeOf(Split split) const;

    DebuggerLayout layout_;
    int state_ = 0;
    const MethodContext* shown_ = nullptr;
    uint32_t shownStartedAt_ = 0;
    bool anyShown_ = false;
    CodeList lines_;
    std::unique_ptr<MethodLocator> locator_;
    DebuggerMethodRecord record_;
    ListView* source_ = nullptr;
    CallChainItem* chain_ = nullptr;
    ExplorerPaneItem* watches_ = nullptr;
    ExplorerPaneItem* values_ = nullptr;
    StaticTextItem* location_ = nullptr;
    StaticTextItem* stopMessage_ = nullptr;
    std::array<SplitBarItem*, 3> bars_{};
    ScrollBarItem* sourceDown_ = nullptr;
    ScrollBarItem* sourceAcross_ = nullptr;
    ScrollBarItem* watchesDown_ = nullptr;
    ScrollBarItem* valuesDown_ = nullptr;
};

// The window of the current process, made or shown again for the frame; null when none can be made.
DebuggerWindow* OpenDebuggerWindow(const MethodContext* key);
// A new window with the stored layout and watched expressions, unless Shift is held or none are
// stored.
DebuggerWindow* CreateDebuggerWindow(const MethodContext* key);
// The stop: the process waits in the window until a command resumes it. Yields.
enum class StopSkip : bool { No, Yes };
void RunDebuggerStop(StopSkip skip, const MethodContext* key);
// Stores the layout and the watched expressions in the process's cache, and in the structure when
// asked.
enum class LayoutWrite : bool { CacheOnly, Structure };
void SaveDebuggerLayout(LayoutWrite write);
void DisposeDebuggerWindow(DebuggerWindow* window);
// At the end of the current process: its window and its cached layout go.
void ForgetDebuggerWindow();
// The current process's window, kept or shown; null when it has none.
DebuggerWindow* CurrentDebuggerWindow();

}  // namespace kz
