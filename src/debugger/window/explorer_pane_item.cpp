#include "debugger/window/explorer_pane_item.h"

#include <algorithm>

#include "foundation/classlib/keys/key_tables.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/port.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/port_variants.h"

namespace kz {

namespace {

constexpr FourCharCode kClassId = "xpli"_code;
constexpr int kSmallestSide = 8;

// The keys of the kit that the list knows, as the list's own.
struct KeyMapping {
    uint8_t kit;
    uint8_t list;
};
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kForwardDelete = 0x7F;
constexpr uint8_t kUpArrow = 0x1E;
constexpr uint8_t kDownArrow = 0x1F;
constexpr KeyMapping kKeys[] = {
    {kBackspace, kBackspace},
    {kForwardDelete, extended_char::kDelete},
    {kUpArrow, extended_char::kUp},
    {kDownArrow, extended_char::kDown},
    {extended_char::kReturn, extended_char::kReturn},
};

}  // namespace

ExplorerPaneItem::ExplorerPaneItem(ExplorerMode mode) : list_(nullptr, mode) {
    classId_ = kClassId;
    focusable_ = true;
}

void ExplorerPaneItem::SetFrame(const Rect& rect, bool redraw) {
    PaneBase::SetFrame(rect, redraw);
    list_.ResizeTo(rect.Width(), rect.Height());
}

void ExplorerPaneItem::DrawSelf() {
    const auto width = static_cast<int16_t>(std::max<int>(frame_.Width(), kSmallestSide));
    const auto height = static_cast<int16_t>(std::max<int>(frame_.Height(), kSmallestSide));
    DibSectionPort pixels(width, height, 32);
    if (pixels.GetPixels() == nullptr) return;
    pixels.PushOrigin(-list_.GetScrollH(), -list_.GetScrollV());
    list_.Draw(pixels);
    pixels.PopOrigin();
    TbCopyBits(*pixels.GetPixels(), CurrentPort().surface, Rect(0, 0, height, width), frame_);
}

void ExplorerPaneItem::Click(Point point, EventModifiers /*modifiers*/, bool isRelease) {
    if (isRelease) return;
    list_.Click(PanePoint(point.h - frame_.left + list_.GetScrollH(),
                          point.v - frame_.top + list_.GetScrollV()));
    Invalidate();
}

bool ExplorerPaneItem::HandleKey(uint8_t character, EventModifiers /*modifiers*/) {
    for (const KeyMapping& key : kKeys) {
        if (key.kit != character) continue;
        const bool handled = list_.HandleKey(KeyEvent(key.list, key.list, KeyModifiers::None));
        Invalidate();
        return handled;
    }
    return false;
}

bool ExplorerPaneItem::Idle() {
    const uint64_t before = list_.Rows().ChangeCount();
    list_.UpdateContents(0);
    if (list_.Rows().ChangeCount() != before) Invalidate();
    return true;
}

}  // namespace kz
