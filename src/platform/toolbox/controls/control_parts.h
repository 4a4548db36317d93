// What the control calls share: the registry of live controls, where each part of a control lies,
// and how a control is drawn.
#pragma once

#include <optional>
#include <string>

#include "platform/toolbox/controls.h"

namespace kz {

enum class ControlKind { PushButton, CheckBox, RadioButton, ChoiceButton, ScrollBar };

ControlKind KindOf(const ControlRecord& control);
bool IsShown(const ControlRecord& control);
bool IsActive(const ControlRecord& control);

// The control's rectangle in its window's local coordinates of the moment.
Rect LocalBounds(const ControlRecord& control);
// The same rectangle kept as the record keeps it.
Rect StoredBounds(const WindowRecord& window, const Rect& local);

// A scroll bar seen along its length: `start` and `end` are its ends, and the arrows, the track and
// the thumb lie between them. Coordinates are local.
struct ScrollBarLayout {
    bool vertical = true;
    int start = 0;
    int end = 0;
    int trackStart = 0;
    int trackEnd = 0;
    int thumbStart = 0;
    int thumbLength = 0;  // 0 when there is nothing to scroll, or no room for a thumb

    bool HasThumb() const { return thumbLength > 0; }
    // Where along the bar the point lies.
    int Along(Point local) const { return vertical ? local.v : local.h; }
    // The value that puts the thumb's start at `thumbStart`.
    int ValueAt(const ControlRecord& control, int thumbStartAt) const;
};
ScrollBarLayout LayOutScrollBar(const ControlRecord& control);
// The part of a visible, active control under the point; none when it lies outside.
ControlPart PartAt(const ControlRecord& control, Point local);

// A title without its access-key marks, and the place of the marked letter if there is one.
struct ShownTitle {
    std::string text;
    std::optional<size_t> accessKey;
};
ShownTitle ShowTitle(PStringView title);

// Draws into the owner's port, which the caller has made current. With a thumb offset, a scroll
// bar's thumb is drawn that far along from its place.
void DrawControl(const ControlRecord& control, int thumbOffset = 0);
// Erases and invalidates what the control covers.
void UncoverControl(const ControlRecord& control);

}  // namespace kz
