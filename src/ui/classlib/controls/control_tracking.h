// What the controls share: tracking a press by polling the mouse, and the long values that
// buttons, boxes and choosers keep in their commands.
//
// The tracking calls poll the mouse without fetching events; the polling takes the input (a
// scripted one too), presents the screen and paces the loop. They return once the button is up.
// The callbacks may send messages, and so may yield.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kz {

class Pane;
class PanePoint;
class ValueBase;

// Members followed along a radio group's chain at most; a chain that loops ends there.
constexpr int kLongestGroup = 1000;

// Runs `pass` once, then again while a mouse button is down. The first pass runs before the
// button is looked at, so a press whose release is already queued is still seen once.
void TrackPolling(const std::function<void()>& pass);

// Follows the pointer over `pane` from the press at `start` (pane coordinates): `changed` is
// called with the first inside state, then whenever the pointer enters or leaves; `pass`, when
// given, after each look at the pointer. Answers whether the pointer was inside at the release.
bool TrackInside(Pane& pane, const PanePoint& start,
                 const std::function<void(bool inside)>& changed,
                 const std::function<void(bool inside)>& pass = {});

bool IsLongValue(const ValueBase* value);
// A long value: `old` read as a number when given, else `number`.
std::unique_ptr<ValueBase> NewLongFrom(const ValueBase* old, int32_t number = 0);

}  // namespace kz
