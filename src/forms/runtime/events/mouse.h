// A mouse-down in a form window, dispatched by the part of the window under it; the window's own
// scroll bars, those of included lists and of text objects; and the automatic actions that buttons,
// keys and the hosted view trigger, with the form's last word before the window ends.
//
// Tracking loops poll the mouse without yielding. Methods run for the click event and the dialogs
// and alerts that a click opens yield.
#pragma once

#include <cstdint>

#include "platform/handle.h"
#include "platform/toolbox/controls.h"

namespace kz {

struct FormEventContext;
struct FormWindow;
struct IncludedListArea;
enum class AutomaticAction : uint8_t;

// The limit of the form's scroll offsets, less the visible width or height.
constexpr int16_t kFormScrollLimit = 30000;
// Pixels of one arrow step of the window's scroll bars.
constexpr int16_t kFormScrollLine = 16;
// The answer of the form's methods that keeps the window open.
constexpr int32_t kActionRefused = 3;

// Dispatches by window part: menu bar, system window, content, title bar, grow box, close box,
// zoom box.
void HandleFormMouseDown(FormEventContext& context);

// A click in the content: scroll bars, controls, the hosted view, the list area and the objects.
// True when the click was taken.
bool HandleContentClick(FormEventContext& context);

// Cancel, accept (and move), delete and page moves. True when the window was told to end or the
// page moved.
bool RunAutomaticAction(AutomaticAction action, FormEventContext& context);

// Runs the click event before the window ends and keeps the methods' answer as the window's; an
// answer of kActionRefused clears `done`. Nothing in query mode.
int32_t CheckBeforeLeaving(FormEventContext& context);

// The window's own scroll bars (outside list mode the form moves; in list mode the list).
void HandleWindowScrollBar(ControlHandle control, ControlPart part, FormEventContext& context);
// Each moves the form by up to `pixels` and draws the strip that comes into view. Nothing when an
// included list holds an entry that cannot be left.
void ScrollFormUp(int16_t pixels, FormEventContext& context);
void ScrollFormDown(int16_t pixels, FormEventContext& context);
void ScrollFormLeft(int16_t pixels, FormEventContext& context);
void ScrollFormRight(int16_t pixels, FormEventContext& context);
// Sets the offset, clamped to its limits, and redraws the whole form area.
void SetFormScrollV(int16_t value, FormEventContext& context);
void SetFormScrollH(int16_t value, FormEventContext& context);

// A click in a control of the window: a scroll bar of an object or included list, a button of the
// form, or the window's own scroll bars.
void HandleControlClick(FormEventContext& context);

// The scroll bar of an included-list area, and its four steps.
void HandleIncludedListScrollBar(ControlHandle control, ControlPart part,
                                 FormEventContext& context);
void IncludedListRowDown(IncludedListArea& area, FormEventContext& context);
void IncludedListRowUp(IncludedListArea& area, FormEventContext& context);
void IncludedListPageDown(IncludedListArea& area, FormEventContext& context);
void IncludedListPageUp(IncludedListArea& area, FormEventContext& context);

// The text scroll bar of a field or scrollable variable object.
void HandleObjectScrollBar(Handle object, FormEventContext& context);
// The track procedure of that scroll bar.
void ScrollObjectText(ControlHandle control, ControlPart part);
// Shows the object's text from line `value` on.
void SetObjectTextScroll(Handle object, int16_t value, FormEventContext& context);
enum class ScrollDirection { Up, Down };
void ScrollObjectTextLines(Handle object, int16_t lines, ScrollDirection direction,
                           FormEventContext& context);

// A control of a variable object: a text area, a scrollable area or a hierarchical list.
void HandleVariableControl(FormEventContext& context);

// A click in the rows of an output form: highlights, extends or toggles, and a double click on a
// highlighted row opens its record in the input form. Yields when it opens one.
void HandleListAreaClick(FormEventContext& context);

// True when the window is not the one that takes clicks now.
bool NeedsActivationFirst(const FormWindow& window);

}  // namespace kz
