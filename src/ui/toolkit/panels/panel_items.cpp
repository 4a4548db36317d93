// The items of form window control panels.
#include <algorithm>
#include <cstdio>

#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/hier/item_icons.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/looks/look_message.h"
#include "ui/toolkit/panels/form_panels.h"

namespace kz {
namespace {

// The frame colour of panels: the shadow of the system scheme's buttons.
void SetPanelFrameColour() {
    toolbox::SetForegroundColor(InterfaceColours.ButtonShadow);
}

int16_t LastPageOf(const FormWindow& window) {
    if (window.formObjects == nullptr) return 1;
    return ObjectAs<FormHeader>(window.formObjects).lastPage;
}

// The item's square of the icon's size at its top left; empty when the icon is missing.
Rect IconRect(const ListItemIcon& icon, int16_t top, int16_t left) {
    const Point size = icon.GetSize();
    return Rect(top, left, static_cast<int16_t>(top + size.v), static_cast<int16_t>(left + size.h));
}

// The icons of the panel take their uses from the shared cache, which is made on first use.
int16_t FromSharedCache(int16_t icon) {
    static_cast<void>(GetItemIconCache());
    return icon;
}

}  // namespace

bool PanelCommandEnabled(const FormWindow& window, uint8_t command) {
    switch (command) {
        case panel_command::kNextRecord: return window.hasNextRecord;
        case panel_command::kPreviousRecord: return window.hasPreviousRecord;
        case panel_command::kFirstRecord:
        case panel_command::kLastRecord:
            // Record navigation is on while the selection holds another record to go to.
            return window.hasNextRecord || window.hasPreviousRecord;
        case panel_command::kNextPage: return window.currentPage < LastPageOf(window);
        case panel_command::kPreviousPage: return window.currentPage > 1;
        default: return window.entryMode;
    }
}

void PanelItem::Offset(int dv, int dh) {
    top_ = static_cast<int16_t>(top_ + dv);
    left_ = static_cast<int16_t>(left_ + dh);
}

// ---- Icon buttons

PanelIconButton::PanelIconButton(int16_t top, int16_t left, int16_t icon, uint8_t command)
    : PanelItem(top, left), icon_(icon), command_(command), hitArea_(FromSharedCache(icon), false) {
    enabled_ = true;
}

void PanelIconButton::DrawFace(Face face) const {
    const int16_t number = !enabled_               ? static_cast<int16_t>(icon_ + 2)
                           : face == Face::Pressed ? static_cast<int16_t>(icon_ + 1)
                                                   : icon_;
    const Rect rect = IconRect(hitArea_, top_, left_);
    DrawCachedIcon(GetItemIconCache(), rect, number);
}

bool PanelIconButton::Contains(Point point) const {
    if (command_ == panel_command::kNone) return false;
    return hitArea_.HitTest(point, IconRect(hitArea_, top_, left_));
}

uint8_t PanelIconButton::Track(Point point) {
    bool inside = Contains(point);
    DrawFace(inside ? Face::Pressed : Face::Normal);
    Point where = point;
    while (toolbox::StillDown()) {
        where = toolbox::GetMouse();
        const bool now = Contains(where);
        if (now == inside) continue;
        inside = now;
        DrawFace(inside ? Face::Pressed : Face::Normal);
    }
    where = toolbox::GetMouse();
    if (inside) DrawFace(Face::Normal);
    return Contains(where) ? command_ : panel_command::kNone;
}

bool PanelIconButton::UpdateState() {
    const FormWindow* window = owner_ != nullptr ? owner_->Window() : nullptr;
    if (window == nullptr) return false;
    const bool enabled = PanelCommandEnabled(*window, command_);
    if (enabled == enabled_) return false;
    enabled_ = enabled;
    return true;
}

// ---- Lines

void PanelLine::Draw() {
    const ScopedPen pen;
    const ScopedColors colours;
    SetPanelFrameColour();
    toolbox::MoveTo(left_, top_);
    toolbox::LineTo(end_.h, end_.v);
}

void PanelLine::Offset(int dv, int dh) {
    PanelItem::Offset(dv, dh);
    end_.v = static_cast<int16_t>(end_.v + dv);
    end_.h = static_cast<int16_t>(end_.h + dh);
}

// ---- Record numbers

std::optional<int32_t> PanelRecordNumber::ValueToShow() const {
    const FormWindow* window = owner_ != nullptr ? owner_->Window() : nullptr;
    if (window == nullptr || !IsTableNumber(window->tableNumber)) return std::nullopt;
    const TableState& table = TableStateOf(window->tableNumber);
    if (mode_ == Mode::RecordCount) return table.selection.Count();
    if (window->recordNumber == kNewRecordNumber) return std::nullopt;
    return table.position + 1;
}

void PanelRecordNumber::Draw() {
    const std::optional<int32_t> value = ValueToShow();
    lastShown_ = value.value_or(-42);
    if (!value) return;
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(*value));
    const FontInfo font = toolbox::GetFontInfo();
    const Rect clip(static_cast<int16_t>(top_ - font.ascent - font.leading), left_,
                    static_cast<int16_t>(top_ + font.descent),
                    static_cast<int16_t>(left_ + width_));
    const ScopedClip clipped{Region(clip)};
    const ScopedTextState text;
    toolbox::SetTextFace(kPlainFace);
    toolbox::MoveTo(left_, top_ - 1);
    toolbox::DrawText(std::string_view(digits, static_cast<size_t>(std::max(length, 0))));
}

bool PanelRecordNumber::UpdateState() {
    return ValueToShow().value_or(-42) != lastShown_;
}

// ---- Text buttons

PanelTextButton::PanelTextButton(int16_t top, int16_t left, int16_t width, int16_t height,
                                 uint8_t command, PStringView title)
    : PanelItem(top, left), width_(width), height_(height), command_(command), title_(title) {
    enabled_ = true;
    if (width_ != 0) return;
    const ScopedTextState text;
    toolbox::SetTextFace(kBoldFace);
    const int fitted = toolbox::StringWidth(title_) + 10;
    width_ = static_cast<int16_t>(fitted < 70 ? 80 : std::min(fitted, 32000));
}

Rect PanelTextButton::Frame() const {
    return Rect(top_, left_, static_cast<int16_t>(top_ + height_),
                static_cast<int16_t>(left_ + width_));
}

void PanelTextButton::MoveTo(int16_t top, int16_t left) {
    top_ = top;
    left_ = left;
}

namespace {

LookMessage ButtonMessage(const PanelTextButton& button, LookMessageCode code,
                          const PString63& title) {
    LookMessage message;
    message.message = static_cast<int16_t>(code);
    message.part = static_cast<int16_t>(LookPart::PushButton);
    message.rect = button.Frame();
    message.SetTitle(title);
    if (button.IsEnabled()) message.flags |= look_flag::kEnabled;
    if (button.Command() == panel_command::kAccept) message.flags |= look_flag::kDefault;
    return message;
}

}  // namespace

void PanelTextButton::Draw() {
    const ScopedTextState text;
    const ScopedColors colours;
    toolbox::SetTextFace(kBoldFace);
    LookMessage message = ButtonMessage(*this, LookMessageCode::Draw, title_);
    SendLookMessage(message, nullptr);
}

uint8_t PanelTextButton::Track(Point /*point*/) {
    const ScopedTextState text;
    const ScopedColors colours;
    toolbox::SetTextFace(kBoldFace);
    LookMessage message = ButtonMessage(*this, LookMessageCode::Track, title_);
    SendLookMessage(message, nullptr);
    return message.result != 0 ? command_ : panel_command::kNone;
}

bool PanelTextButton::Contains(Point point) const {
    return command_ != panel_command::kNone && Frame().Contains(point);
}

}  // namespace kz
