#include "debugger/window/row_list_pane.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/classlib/keys/key_tables.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/shapes/figures.h"

namespace kz {

namespace {

constexpr int16_t kBackgroundFillRole = 27;
constexpr int16_t kTextFontRole = 5;
constexpr int16_t kTitlePart = 3;
constexpr WindowsColor kSelectionColour = 0xE8C8A0;  // as the system marks a chosen row
constexpr WindowsColor kTitleColour = 0xE0E0E0;
constexpr WindowsColor kRuleColour = 0xA0A0A0;
constexpr WindowsColor kOpenerColour = 0x606060;
constexpr int32_t kOpenerSize = 9;
constexpr int32_t kTextGap = 4;
constexpr int32_t kIconSize = 12;
constexpr uint8_t kBackspaceKey = 8;
// The name column takes this share of the width, in percent.
constexpr int32_t kFirstColumnShare = 45;

// Clicks closer than this, in both directions, are on the same place.
constexpr int32_t kSamePlace = 3;

void DrawText(GdiPort& port, std::string_view text, int32_t left, int32_t top, int32_t width) {
    if (text.empty() || width <= kTextGap) return;
    const Text255 shown(text.substr(0, 255), TextEncoding::Mac);
    port.DrawStringTruncated(shown, text_align::kLeft, text_align::kMiddle, left + kTextGap, top,
                             width - kTextGap, RowListPane::kRowHeight, BoxText::CutWithEllipsis);
}

// A box with a minus when the row is open, a plus when it can be.
void DrawOpener(GdiPort& port, RowListPane::Opener opener, int32_t left, int32_t top) {
    if (opener == RowListPane::Opener::None) return;
    const int32_t boxTop = top + (RowListPane::kRowHeight - kOpenerSize) / 2;
    const int32_t middle = boxTop + kOpenerSize / 2;
    port.SetPenRGB(kOpenerColour);
    port.SetPenWidth(1);
    port.FrameArea(left, boxTop, kOpenerSize, kOpenerSize);
    port.DrawLine(left + 2, middle, left + kOpenerSize - 3, middle);
    if (opener == RowListPane::Opener::Closed) {
        const int32_t centre = left + kOpenerSize / 2;
        port.DrawLine(centre, boxTop + 2, centre, boxTop + kOpenerSize - 3);
    }
}

}  // namespace

RowListPane::RowListPane(ContainerPane* parent) : ScrollPane(parent) {
    SetActive(true);
    SetHScrollLocked(true);
}

RowListPane::~RowListPane() = default;

IconShape& RowListPane::Icon(int16_t id) {
    std::unique_ptr<IconShape>& icon = icons_[id];
    if (icon == nullptr) {
        icon = std::make_unique<IconShape>(nullptr, id);
        icon->UpdateSize();
    }
    return *icon;
}

void RowListPane::ResizeTo(int32_t width, int32_t height) {
    ScrollPane::ResizeTo(width, height);
    RowsChanged();
}

int32_t RowListPane::SecondColumnLeft() const {
    return GetWidth() * kFirstColumnShare / 100;
}

void RowListPane::RowsChanged() {
    const int32_t rows = CountShownRows();
    if (selected_ >= rows) selected_ = rows - 1;
    SetContentHeight(RowTop(rows), TellScroller::Yes);
    InvalidateAll(Redraw::Later);
}

void RowListPane::SelectRow(int32_t row) {
    const int32_t rows = CountShownRows();
    selected_ = row >= 0 && row < rows ? row : -1;
    if (selected_ >= 0) {
        const int32_t top = RowTop(selected_);
        if (top < GetScrollV() + kTitleHeight)
            ScrollToV(std::max(top - kTitleHeight, 0), TellScroller::Yes);
        if (top + kRowHeight > GetScrollV() + GetHeight())
            ScrollToV(top + kRowHeight - GetHeight(), TellScroller::Yes);
    }
    InvalidateAll(Redraw::Later);
}

void RowListPane::Draw(GdiPort& port) {
    const int32_t v = GetScrollV();
    const int32_t width = GetWidth();
    port.SetFillRole(kBackgroundFillRole);
    port.FillArea(0, v, width, GetHeight());
    port.UseLookFont(kTextFontRole);
    const int32_t rows = CountShownRows();
    const int32_t first = std::max((v - kTitleHeight) / kRowHeight, 0);
    const int32_t last = std::min((v + GetHeight()) / kRowHeight + 1, rows - 1);
    for (int32_t row = first; row <= last; ++row) DrawRow(port, row, width);

    // The titles stay in view at the top.
    std::string firstTitle;
    std::string secondTitle;
    GetColumnTitles(firstTitle, secondTitle);
    port.SetFillRGB(kTitleColour);
    port.DrawFilledArea(0, v, width, kTitleHeight);
    port.SetPenRGB(kRuleColour);
    port.DrawLine(0, v + kTitleHeight - 1, width, v + kTitleHeight - 1);
    port.DrawLine(SecondColumnLeft(), v, SecondColumnLeft(), v + kTitleHeight - 1);
    port.SetTextRole(kTitlePart);
    DrawText(port, firstTitle, 0, v, SecondColumnLeft());
    DrawText(port, secondTitle, SecondColumnLeft(), v, width - SecondColumnLeft());
}

void RowListPane::DrawRow(GdiPort& port, int32_t row, int32_t width) {
    const RowView view = GetShownRow(row);
    const int32_t top = RowTop(row);
    if (row == selected_) {
        port.SetFillRGB(kSelectionColour);
        port.DrawFilledArea(0, top, width, kRowHeight);
    }
    const int32_t indent = view.depth * kIndent;
    DrawOpener(port, view.opener, indent + 2, top);
    int32_t nameLeft = indent + kIndent;
    const int32_t split = SecondColumnLeft();
    if (view.icon != 0) {
        IconShape& icon = Icon(view.icon);
        icon.MoveTo(nameLeft, top + (kRowHeight - kIconSize) / 2);
        static_cast<void>(port.DrawColorIcon(icon, IconMode::Normal));
        nameLeft += kIconWidth;
    }
    DrawText(port, view.first, nameLeft, top, split - nameLeft);
    DrawText(port, view.second, split, top, width - split);
}

int32_t RowListPane::RowAt(int32_t v) {
    const int32_t y = v - kTitleHeight;
    const int32_t row = y >= 0 ? y / kRowHeight : -1;
    return row < CountShownRows() ? row : -1;
}

// A palette's panes are given their clicks without a time, so the list times them itself.
bool RowListPane::IsSecondClick(const PanePoint& point) {
    const uint32_t now = SystemServices::GetTicks();
    const bool second =
        lastClick_.has_value() &&
        now - lastClick_->tick <= static_cast<uint32_t>(SystemServices::GetDoubleClickTime()) &&
        std::abs(point.GetH() - lastClick_->h) < kSamePlace &&
        std::abs(point.GetV() - lastClick_->v) < kSamePlace;
    lastClick_ =
        second ? std::nullopt : std::optional<LastClick>({point.GetH(), point.GetV(), now});
    return second;
}

void RowListPane::Click(const PanePoint& point) {
    const bool second = IsSecondClick(point);
    const int32_t row = RowAt(point.GetV());
    if (row < 0) {
        if (point.GetV() >= kTitleHeight && second) OpenNothing();
        return;
    }
    SelectRow(row);
    const RowView view = GetShownRow(row);
    const int32_t openerLeft = view.depth * kIndent;
    if (view.opener != Opener::None && point.GetH() >= openerLeft &&
        point.GetH() < openerLeft + kIndent) {
        ToggleRow(row);
        return;
    }
    const int32_t iconLeft = openerLeft + kIndent;
    if (view.icon != 0 && point.GetH() >= iconLeft && point.GetH() < iconLeft + kIconWidth) {
        IconClicked(row);
        return;
    }
    if (second) OpenRow(row, point.GetH() >= SecondColumnLeft() ? Column::Second : Column::First);
}

bool RowListPane::HandleKey(const KeyEvent& key) {
    switch (key.GetKey()) {
        case extended_char::kUp:
            if (selected_ > 0) SelectRow(selected_ - 1);
            return true;
        case extended_char::kDown:
            if (selected_ + 1 < CountShownRows()) SelectRow(selected_ + 1);
            return true;
        case extended_char::kReturn:
            if (selected_ >= 0) OpenRow(selected_, Column::Second);
            return true;
        case kBackspaceKey:
        case extended_char::kDelete:
            if (selected_ >= 0) DeleteSelectedRow();
            return true;
        default: return false;
    }
}

}  // namespace kz
