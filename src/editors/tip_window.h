// The tip window: a small box near the mouse that shows a help text while the mouse rests over
// something that has one. At most one exists; the event loop passes every event by it.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/pstring.h"

namespace kz {

struct EventRecord;
struct WindowRecord;

// Set and read by plug-ins; while it is false no tip is shown.
extern bool TipsEnabled;

inline constexpr int16_t kNoTipPlace = -32768;

// Opens the tip window with the text, cut to 255 characters, unless tips are off, a tip is shown
// already or a user event is waiting. `anchor` is in the current port's coordinates; the tip is
// hidden when the mouse leaves it. The window's top left is (h, v) in global coordinates when both
// are given, else 16 pixels below and right of the mouse. True when it was opened.
bool ShowTipWindow(PStringView text, const Rect& anchor, int16_t h = kNoTipPlace,
                   int16_t v = kNoTipPlace);
// When a tip may show again once the window is hidden: as usual, or only after the mouse moved.
enum class NextTip : uint8_t { AsUsual, AfterAMove };
void HideTipWindow(NextTip next);
// True when the mouse has stayed on one point longer than the rest delay and no tip is shown.
bool MouseRestedForTip(WindowRecord* window);
// Every event fetched passes through it; an update of the tip window is drawn and becomes null.
void TipEventFilter(EventRecord& event);

}  // namespace kz
