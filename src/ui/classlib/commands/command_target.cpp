/*
 * Tracks the keyboard focus for one chain of panes and tells listeners when it moves. Pane
 * messages enter through HandleMessage, while activation, Tab and key dispatch come in as direct
 * calls; both routes end in NotifyFocusChange and the panes' OnLoseFocus and OnGainFocus. Those
 * callbacks can re-enter this object, so loops run over copies of the lists and listener removals
 * wait until the outermost notice is done. A single file-level pointer holds the application's
 * current target. Panes are referred to but not owned, so they have to report kPaneLeaving before
 * they go.
 */
#include "ui/classlib/commands/command_target.h"

#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/windows.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

namespace {

CommandTarget* Current = nullptr;

constexpr int16_t kTabKey = 9;

// The cast is unchecked, so the lists may hold nothing but panes; entries come from message
// senders or from another target's lists.
Pane* AsPane(BaseObject* object) {
    return static_cast<Pane*>(object);
}

}  // namespace

CommandTarget::CommandTarget(Pane* owner) : owner_(owner) {
    // Unique lists let a pane join or watch repeatedly and still be tried, or told, once.
    chain_.SetUnique(true);
    focusListeners_.SetUnique(true);
    pendingRemovals_.SetUnique(true);
}

CommandTarget::~CommandTarget() {
    if (Current == this) Current = nullptr;
}

CommandTarget* CommandTarget::GetCurrent() {
    return Current;
}

// True means the code was recognised, even if a query came with null data and nothing was written.
// For kRequestFocus alone the result is the answer itself.
bool CommandTarget::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    switch (code) {
        case message::kGetCommandTarget:
            if (data != 0) *FromMessageData<BaseObject*>(data) = this;
            return true;
        case message::kTakeOverChain:
            // Taking over from itself would remove each entry just after adding it and leave both
            // lists empty.
            if (auto* other = FromMessageData<CommandTarget>(data); other && other != this)
                TakeOver(*other);
            return true;
        case message::kCountSharer: counter_ += data != 0 ? 1 : -1; return true;
        case message::kGetSharerCount:
            if (data != 0) *FromMessageData<int32_t>(data) = counter_;
            return true;
        case message::kSetChainMember:
            if (data != 0) {
                chain_.Add(sender);
            } else {
                chain_.RemoveObject(sender, RemovedObjects::Keep);
            }
            return true;
        case message::kWatchFocus:
            if (data != 0) {
                focusListeners_.Add(sender);
                // A pane that stopped watching during a notice and now watches again must lose its
                // pending removal, or the end of the notice would drop it.
                pendingRemovals_.RemoveObject(sender, RemovedObjects::Keep);
            } else {
                RemoveListener(sender);
            }
            return true;
        case message::kMakeDefaultFocus: defaultFocus_ = sender; return true;
        case message::kGetDefaultFocus:
            if (data != 0) *FromMessageData<Pane*>(data) = defaultFocus_;
            return true;
        case message::kRequestFocus: return RequestFocus(sender);
        case message::kGetFocus:
            if (data != 0) *FromMessageData<Pane*>(data) = focus_;
            return true;
        case message::kGainedFocus: GainedFocus(sender); return true;
        case message::kLostFocus: LostFocus(sender); return true;
        case message::kPaneLeaving: PaneLeaving(sender); return true;
        default: return false;
    }
}

// Moves chain members and listeners only; the other target keeps its focus, default pane and
// counter. The copies are needed because the source lists shrink inside the loops.
void CommandTarget::TakeOver(CommandTarget& other) {
    for (BaseObject* member : std::vector(other.chain_.begin(), other.chain_.end())) {
        chain_.Add(member);
        other.chain_.RemoveObject(member, RemovedObjects::Keep);
    }
    for (BaseObject* listener :
         std::vector(other.focusListeners_.begin(), other.focusListeners_.end())) {
        focusListeners_.Add(listener);
        other.focusListeners_.RemoveObject(listener, RemovedObjects::Keep);
    }
}

// IndexOf counts from 1 and answers 0 for an absent object. During a notice the pane stays listed
// and is only noted down, which is enough for NotifyFocusChange to skip it.
void CommandTarget::RemoveListener(Pane* pane) {
    if (notifyDepth_ > 0) {
        if (focusListeners_.IndexOf(pane) != 0) pendingRemovals_.Add(pane);
    } else {
        focusListeners_.RemoveObject(pane, RemovedObjects::Keep);
    }
}

bool CommandTarget::RequestFocus(Pane* sender) {
    if (sender == focus_) return true;
    if (focus_ != nullptr && !focus_->CanLoseFocus()) return false;
    MoveFocus(focus_, sender);
    return true;
}

// The old pane is told first, then the new one takes the focus (and reports it with kGainedFocus).
void CommandTarget::MoveFocus(Pane* oldFocus, Pane* newFocus) {
    NotifyFocusChange(oldFocus, newFocus);
    if (oldFocus != nullptr) oldFocus->OnLoseFocus(newFocus);
    // Set before OnGainFocus, so that when the new pane reports kGainedFocus, GainedFocus finds it
    // already focused and sends no second notice. A null newFocus leaves the chain without a
    // focus.
    focus_ = newFocus;
    if (newFocus != nullptr) newFocus->OnGainFocus();
}

// Also serves a pane that gained the focus without MoveFocus: the previous holder and the
// listeners are then told here. In either case this target becomes the current one.
void CommandTarget::GainedFocus(Pane* sender) {
    if (focus_ != nullptr && focus_ != sender) {
        Pane* old = focus_;
        NotifyFocusChange(old, sender);
        old->OnLoseFocus(sender);
    }
    Current = this;
    focus_ = sender;
}

void CommandTarget::LostFocus(Pane* sender) {
    // A late report from a pane that no longer holds the focus must not clear the focus of its
    // successor.
    if (sender != focus_ || sender == nullptr) return;
    NotifyFocusChange(sender, nullptr);
    focus_ = nullptr;
}

// The focus is given up first, while the pane is still a listener, so it can receive that last
// notice itself. Afterwards at most a listener entry remains until a running notice ends, and it
// is compared by address but not called.
void CommandTarget::PaneLeaving(Pane* sender) {
    if (sender == focus_) LostFocus(sender);
    if (sender == defaultFocus_) defaultFocus_ = nullptr;
    chain_.RemoveObject(sender, RemovedObjects::Keep);
    RemoveListener(sender);
}

// Suppose A, B and C listen and A's handler makes B leave. B goes to the pending list, the loop
// passes over it and calls C, and B is taken out at the end. Listeners added meanwhile are not in
// the copy and hear only of later changes.
void CommandTarget::NotifyFocusChange(Pane* oldFocus, Pane* newFocus) {
    if (focusListeners_.IsEmpty()) return;
    ++notifyDepth_;
    for (BaseObject* object : std::vector(focusListeners_.begin(), focusListeners_.end())) {
        if (pendingRemovals_.IndexOf(object) != 0) continue;
        // TakeOver removes listeners directly, without a pending entry, so membership has to be
        // checked as well.
        if (focusListeners_.IndexOf(object) == 0) continue;
        AsPane(object)->OnFocusChanged(oldFocus, newFocus);
    }
    --notifyDepth_;
    // An outer notice is still walking its copy and relies on the pending entries, so only the
    // outermost call clears them.
    if (notifyDepth_ > 0) return;
    for (BaseObject* object : std::vector(pendingRemovals_.begin(), pendingRemovals_.end()))
        focusListeners_.RemoveObject(object, RemovedObjects::Keep);
    pendingRemovals_.RemoveAll(RemovedObjects::Keep);
}

bool CommandTarget::CanLoseFocus() const {
    return focus_ == nullptr || focus_->CanLoseFocus();
}

// With three panes and the second focused, forward tries 3, 1, 2. Without a focus, backward starts
// from 4 and tries 3, 2, 1. The focused pane comes last, so it is returned when it is the only
// enabled one; null means none is enabled.
Pane* CommandTarget::NextEnabled(Direction direction) const {
    const int32_t count = chain_.Count();
    if (count == 0) return nullptr;
    const int32_t step = direction == Direction::Forward ? 1 : -1;
    const int32_t at = focus_ != nullptr ? chain_.IndexOf(focus_) : 0;
    // From the focused pane onwards (or from the start), then round again from the other end.
    int32_t position = at != 0 ? at : (direction == Direction::Forward ? 0 : count + 1);
    for (int32_t tried = 0; tried < count; ++tried) {
        position += step;
        if (position < 1) position = count;
        if (position > count) position = 1;
        Pane* candidate = AsPane(chain_.GetAt(position));
        if (candidate->IsEnabled()) return candidate;
    }
    return nullptr;
}

void CommandTarget::TabToNext(Direction direction) {
    if (focus_ != nullptr) {
        if (!focus_->CanLoseFocus()) return;
        // The focused pane may answer to a different target, whose chain then decides where Tab
        // goes.
        CommandTarget* owning = focus_->GetCommandTarget();
        if (owning != nullptr && owning != this) {
            owning->TabToNext(direction);
            return;
        }
    }
    Pane* candidate = NextEnabled(direction);
    // Covers the sole enabled pane as well as no focus and no candidate. If the focused pane is
    // disabled and no other can take over, the candidate is null and the focus is dropped.
    if (candidate == focus_) return;
    MoveFocus(focus_, candidate);
}

KeyDispatch CommandTarget::DispatchKey(const KeyEvent& key, bool tabMoves) {
    if (focus_ != nullptr) {
        WindowRecord* window = focus_->GetNativeWindow();
        // Key handlers run in the pane's window port. Without a window the present port is simply
        // set again.
        const ScopedPort inWindow(window != nullptr ? window : toolbox::GetPort());
        if (Pane::PassKeyDown(focus_, key)) return KeyDispatch::Handled;
    }
    if (key.GetKey() != kTabKey) return KeyDispatch::NotHandled;
    const bool shift = (key.GetModifiers() & key_modifier::kShift) != 0;
    const Direction direction = shift ? Direction::Backward : Direction::Forward;
    if (tabMoves) {
        Pane* before = focus_;
        TabToNext(direction);
        // Tab counts as handled only if the focus really changed, so a lone pane lets the caller
        // do something else with the key.
        return focus_ != before ? KeyDispatch::Handled : KeyDispatch::NotHandled;
    }
    // The refusal must be checked before Deactivate, which does not ask the pane.
    if (!CanLoseFocus()) return KeyDispatch::NotHandled;
    Deactivate();
    return shift ? KeyDispatch::LeaveToPreviousWindow : KeyDispatch::LeaveToNextWindow;
}

void CommandTarget::Activate() {
    Current = this;
    if (focus_ != nullptr || defaultFocus_ == nullptr) return;
    Pane* pane = defaultFocus_;
    NotifyFocusChange(nullptr, pane);
    // A listener may already have moved the focus during the notice, in which case the default
    // pane must not take it. Otherwise focus_ is filled in when the pane reports kGainedFocus, and
    // as it was null no second notice follows.
    if (focus_ == nullptr) pane->OnGainFocus();
}

void CommandTarget::EnsureFocus() {
    if (focus_ != nullptr) return;
    if (defaultFocus_ == nullptr) {
        TabToNext(Direction::Forward);
        return;
    }
    Activate();
}

void CommandTarget::Deactivate() {
    // Cleared before the notice, so listeners that ask for the current target get null.
    Current = nullptr;
    if (focus_ == nullptr) return;
    Pane* pane = focus_;
    NotifyFocusChange(pane, nullptr);
    pane->OnLoseFocus(nullptr);
}

void CommandTarget::FocusIdle() {
    if (focus_ == nullptr) return;
    WindowRecord* window = focus_->GetNativeWindow();
    if (window == nullptr) {
        focus_->Hook82();
        return;
    }
    const ScopedPort inWindow(window);
    // ClipRect acts on the current port, so the port has to be switched first.
    toolbox::ClipRect(window->portRect);
    focus_->Hook82();
}

}  // namespace kz
