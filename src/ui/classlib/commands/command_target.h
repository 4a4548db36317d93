// The focus chain of a window: which pane holds the keyboard focus, the panes that may take it in
// Tab order, who is told when it moves, and which window's chain is the application's current one.
//
// Panes talk to the chain only through messages that climb the pane tree to the window, which
// hands the codes from kGetCommandTarget to kLostFocus and kPaneLeaving to HandleMessage:
//
//   pane->SetActive(true);        // joins the chain (kSetChainMember)
//   pane->RequestFocus();         // asks for the focus (kRequestFocus)
//   target.TabToNext(Direction::Backward);
//
// States: no focus, or a focused pane. The current target changes when a pane of the chain gains
// the focus and on Activate (this chain), on Deactivate and when the target is destroyed (none).
// Panes may leave the tree, and be destroyed, while a focus notice runs: they are not called
// again by that notice, and drop out of the listeners when it ends. Nothing here yields.
#pragma once

#include <cstdint>

#include "foundation/classlib/containers/object_list.h"

namespace kz {

class Pane;
class KeyEvent;

// The framework's negative message codes. Positive codes are command ids.
namespace message {
constexpr int32_t kGetCommandTarget = -2000;  // data: in/out BaseObject* variable
// data: the target to empty into this one. (A target is no pane, so it travels as data rather
// than as the sender.)
constexpr int32_t kTakeOverChain = -1999;
constexpr int32_t kCountSharer = -1998;     // data non-null: one more sharer; null: one fewer
constexpr int32_t kGetSharerCount = -1997;  // data: out s32
constexpr int32_t kSetChainMember = -1996;  // data: flag
constexpr int32_t kWatchFocus = -1995;      // data: flag
constexpr int32_t kMakeDefaultFocus = -1994;
constexpr int32_t kGetDefaultFocus = -1993;  // data: out pane
constexpr int32_t kRequestFocus = -1992;
constexpr int32_t kGetFocus = -1991;  // data: out pane
constexpr int32_t kGainedFocus = -1990;
constexpr int32_t kLostFocus = -1989;  // data: the new focus
constexpr int32_t kPaneLeaving = -999;
constexpr int32_t kDeactivateWindow = -998;
constexpr int32_t kActivateWindow = -997;
constexpr int32_t kWindowState = -996;
constexpr int32_t kMayShowTip = -995;
constexpr int32_t kClose = -994;
constexpr int32_t kRefresh = -993;
constexpr int32_t kGripDragged = -992;
constexpr int32_t kScrollH = -989;
constexpr int32_t kScrollV = -988;
constexpr int32_t kScrollBoth = -987;  // dh in the high 16 bits, dv in the low, both signed
constexpr int32_t kGetHoverPane = -984;
constexpr int32_t kContentSizeChanged = -983;
constexpr int32_t kSplitSideBySide = -982;   // data: the position of the split
constexpr int32_t kSplitStacked = -981;      // data: the position of the split
constexpr int32_t kMoveSplitter = -980;      // data: the distance
constexpr int32_t kGetActiveContent = -979;  // data: in/out ScrollPane* variable
constexpr int32_t kDrawSizeBox = -978;       // data: port or null
constexpr int32_t kBeginLiveDrawing = -977;
constexpr int32_t kEndLiveDrawing = -976;
constexpr int32_t kRowsChanged = -975;
}  // namespace message

// Message data is pointer-sized, so that an address fits wherever a number does.
using MessageData = intptr_t;

template <typename T>
MessageData AsMessageData(T* pointer) {
    return reinterpret_cast<MessageData>(pointer);
}
template <typename T>
T* FromMessageData(MessageData data) {
    return reinterpret_cast<T*>(data);
}

enum class Direction : uint8_t { Forward, Backward };

// What DispatchKey made of a key.
enum class KeyDispatch : int16_t {
    Handled = 0,
    NotHandled = 1,
    LeaveToNextWindow = 2,
    LeaveToPreviousWindow = 3,
};

class CommandTarget final : public BaseObject {
public:
    explicit CommandTarget(Pane* owner);
    // Clears the application's current target when it is this one.
    ~CommandTarget() override;
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;

    static CommandTarget* GetCurrent();

    Pane* GetOwner() const { return owner_; }
    Pane* GetFocus() const { return focus_; }
    Pane* GetDefaultFocus() const { return defaultFocus_; }
    const ObjectList& GetChain() const { return chain_; }

    // The codes kGetCommandTarget to kLostFocus and kPaneLeaving; false for any other, and for a
    // focus request that the focused pane refuses.
    bool HandleMessage(Pane* sender, int32_t code, MessageData data);

    // The focused pane's Pane::CanLoseFocus; true without a focus.
    bool CanLoseFocus() const;
    // This target becomes current and, without a focus, focuses its default pane.
    void Activate();
    // As Activate, but without a default pane the first pane of the chain that may take it.
    void EnsureFocus();
    // There is no current target any more, and the focused pane is told it lost the focus.
    void Deactivate();
    // Moves the focus to the next (or previous) enabled pane of the chain, wrapping round.
    void TabToNext(Direction direction);
    // The focused pane and its key handlers first; then Tab moves the focus when `tabMoves` is
    // set, or leaves the window.
    KeyDispatch DispatchKey(const KeyEvent& key, bool tabMoves);
    // Gives the focused pane its idle call with its window's port current.
    void FocusIdle();
    void NotifyFocusChange(Pane* oldFocus, Pane* newFocus);

private:
    bool RequestFocus(Pane* sender);
    void GainedFocus(Pane* sender);
    void LostFocus(Pane* sender);
    void PaneLeaving(Pane* sender);
    void RemoveListener(Pane* pane);
    void TakeOver(CommandTarget& other);
    void MoveFocus(Pane* oldFocus, Pane* newFocus);
    Pane* NextEnabled(Direction direction) const;

    Pane* owner_;
    int32_t counter_ = 1;
    int32_t notifyDepth_ = 0;
    Pane* focus_ = nullptr;
    Pane* defaultFocus_ = nullptr;
    ObjectList chain_;
    ObjectList focusListeners_;
    ObjectList pendingRemovals_;
};

}  // namespace kz
