/*
 * Draws controls that mostly show a state, and a drag handle. Those built from a resource follow
 * one course: load and read it, bind the command, then work out place and size. With no file or id
 * 0 the constructor stops before binding; with a missing or short resource the pane gets a default
 * place and stays unbound. Static text and icons draw from the command's value, while the progress
 * bar keeps its own count, fed by Advance, and the lock-key control polls the keyboard state.
 * Copies of an icon control share its table and picture.
 */
#include "ui/classlib/controls/display_controls.h"

#include <algorithm>

#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/system/system_services.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/controls/control_resources.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/shapes/figures.h"

namespace kz {

namespace {

constexpr int32_t kDefaultWidth = 60;
constexpr int32_t kDefaultHeight = 20;
constexpr int32_t kColumnMargin = 5;
constexpr int32_t kBaselineAboveBottom = 3;
constexpr char16_t kTab = 9;

// Width of a full bar: Advance scales the share done to it and Complete sets it outright.
constexpr int32_t kBarPixels = 158;
constexpr int32_t kBarFrameWidth = 160;
constexpr int32_t kLabelAt = 164;
constexpr int32_t kLabelBaselineAboveBottom = 6;
// The label starts at 164, so this leaves 5 pixels to the right of its text.
constexpr int32_t kProgressExtraWidth = 169;

constexpr int32_t kIconMargin = 4;
constexpr int32_t kTitleMargin = 16;
constexpr int32_t kSmallest = 16;

void TakeDefaultPlace(Pane& pane) {
    pane.MoveTo(0, 0);
    pane.ResizeTo(kDefaultWidth, kDefaultHeight);
}

bool HasTitle(const Pane& pane) {
    return pane.GetTitle() != nullptr && !pane.GetTitle()->IsEmpty();
}

// The characters [first, first + count) of the text, drawn at the pen.
void DrawRun(GdiPort& port, const String& text, int32_t first, int32_t count) {
    if (count <= 0) return;
    const TextRun run = text.Run();
    const auto* units = static_cast<const uint8_t*>(run.units);
    // The first character is scaled to bytes: in an encoding of two bytes a unit, a run starting
    // at 3 begins at byte 6.
    port.DrawChars(units + static_cast<size_t>(first) * UnitSizeOf(run.encoding), count,
                   run.encoding);
}

}  // namespace

// --- Static text

StaticTextControl::StaticTextControl(ContainerPane* parent, GdiPort*, ResourceFile* file,
                                     int16_t resourceId, int32_t commandId)
    : Control(parent, 0) {
    SetId(resourceId);
    if (file == nullptr || resourceId == 0) return;
    const auto resource =
        ReadStaticTextResource(LoadControlResource(file, "XTXT"_code, resourceId));
    if (!resource) {
        TakeDefaultPlace(*this);
        return;
    }
    // An id from the caller wins over the stored one; 0 means take the stored one.
    BindCommand(commandId != 0 ? commandId : resource->place.commandId);
    MoveTo(resource->place.left, resource->place.top);
    ResizeTo(resource->place.width, resource->place.height);
    columnWidth_ = resource->columnWidth;
}

void StaticTextControl::Draw(GdiPort& port) {
    const RenderMode mode = GetRenderMode();
    if (mode != RenderMode::Normal && mode != RenderMode::Neutral) return;
    DrawLookPart(port, look_part::kBackground, look_state::kNormal, nullptr);
    DrawLookPart(port, look_part::kSunkenFrame, look_state::kNormal, nullptr);
    NamedCommand* command = GetCommand();
    if (mode == RenderMode::Neutral || command == nullptr || command->GetValue() == nullptr) return;
    Text255 text;
    command->GetText(text);
    if (text.IsEmpty()) return;
    // Uses the flag alone, so the text of a pane that is merely inactive is not greyed, though
    // IsEnabled would answer false.
    port.SetTextRole(GetEnabledFlag() ? color_role::kText : color_role::kGreyText);
    port.UseLookFont(font_role::kLabel);
    const int32_t length = text.GetLength();
    int32_t start = 0;
    // Tabs split the text into columns. With a column width of 100, A, tab, B draws A at 5 and B
    // at 105. Two tabs in a row give an empty run: nothing is drawn, but the column still counts.
    for (int32_t column = 0; start < length; ++column) {
        // The end counts from 0 while GetCharAt counts from 1, so end + 1 names the character at
        // end.
        int32_t end = start;
        while (end < length && text.GetCharAt(end + 1) != kTab) ++end;
        port.MoveTo(column * columnWidth_ + kColumnMargin, GetHeight() - kBaselineAboveBottom,
                    false);
        DrawRun(port, text, start, end - start);
        start = end + 1;
    }
}

// --- Progress bar

ProgressControl::ProgressControl(ContainerPane* parent, GdiPort* port, ResourceFile* file,
                                 int16_t listId, int16_t itemIndex, int32_t total)
    : Control(parent, 0), total_(total) {
    if (file != nullptr) file->GetStringListItem(label_, listId, itemIndex);
    int32_t labelWidth = 0;
    if (port != nullptr) {
        port->SetTextRole(color_role::kText);
        // The same font as in Draw, chosen before measuring, or the width could differ from the
        // label drawn.
        port->UseLookFont(font_role::kLabel);
        labelWidth = static_cast<int32_t>(port->MeasureString(label_));
    }
    ResizeTo(labelWidth + kProgressExtraWidth, GetHeight());
}

void ProgressControl::Draw(GdiPort& port) {
    const RenderMode mode = GetRenderMode();
    if (mode == RenderMode::Neutral) {
        DrawLookPart(port, look_part::kBackground, look_state::kNormal, nullptr);
        DrawLookPart(port, look_part::kSunkenFrame, look_state::kNormal, nullptr);
        return;
    }
    if (mode != RenderMode::Normal) return;
    DrawLookPart(port, look_part::kBackground, look_state::kNormal, nullptr);
    const RectShape frame(1, 1, kBarFrameWidth, GetHeight() - 4);
    DrawLookPart(port, look_part::kSunkenFrame, look_state::kNormal, &frame);
    // One pixel inside the frame above and below: at a height of 20 the frame spans 1 to 17 and
    // the fill 2 to 16.
    const RectShape fill(1, 2, barPixels_, GetHeight() - 6);
    DrawLookPart(port, look_part::kProgressFill, look_state::kNormal, &fill);
    port.SetTextRole(color_role::kText);
    port.UseLookFont(font_role::kLabel);
    port.MoveTo(kLabelAt, GetHeight() - kLabelBaselineAboveBottom, false);
    port.DrawString(label_);
}

void ProgressControl::Advance(int32_t delta) {
    progress_ += delta;
    if (progress_ <= nextRedraw_) return;
    // A bar without a total has nothing to show a share of: it stays as it is.
    if (total_ <= 0) return;
    // Keeps the bar between 0 and 158 pixels even when the steps add up to more than the total.
    progress_ = std::max(std::min(progress_, total_), 0);
    // With a total of 1000 and a progress of 100 the bar is 15.8, cut to 15 pixels. The next mark
    // is 1000 * 16 / 158, cut to 101, so 101 changes nothing and 102 draws 16 pixels. The products
    // are taken as doubles because progress times 158 would leave the 32-bit range beyond about
    // 13.6 million.
    barPixels_ = static_cast<int32_t>(static_cast<double>(progress_) * kBarPixels / total_);
    nextRedraw_ =
        static_cast<int32_t>(static_cast<double>(total_) * (barPixels_ + 1) * (1.0 / kBarPixels));
    if (IsDisplayed()) InvalidateAll(Redraw::Now);
}

void ProgressControl::Complete() {
    barPixels_ = kBarPixels;
    if (IsDisplayed()) InvalidateAll(Redraw::Now);
}

// --- Lock-key indicator

KeyListControl::KeyListControl(ContainerPane* parent, GdiPort* port, ResourceFile* file,
                               int16_t resourceId, int32_t commandId)
    : Control(parent, 0) {
    SetId(resourceId);
    if (file == nullptr || resourceId == 0) return;
    const auto resource = ReadLockKeyResource(LoadControlResource(file, "XKLI"_code, resourceId));
    if (!resource) {
        TakeDefaultPlace(*this);
        return;
    }
    // One stored number is both the lock key to watch and the fallback command id.
    lockKey_ = resource->place.commandId;
    BindCommand(commandId != 0 ? commandId : lockKey_);
    if (!resource->title.empty()) {
        Text255 title;
        ResolveControlTitle(*file, resource->title, title);
        SetTitle(title);
    }
    int32_t width = resource->place.width;
    int32_t height = resource->place.height;
    if (port != nullptr) {
        // Measuring needs the font chosen first; without a port the stored sizes stand as they
        // are.
        port->UseLookFont(font_role::kField);
        if (HasTitle(*this))
            width = std::max<int16_t>(static_cast<int16_t>(width),
                                      static_cast<int16_t>(port->MeasureString(*GetTitle())));
        height = std::max<int16_t>(static_cast<int16_t>(height), port->GetLineHeight());
    }
    ResizeTo(width, height);
    MoveTo(resource->place.left, resource->place.top);
}

bool KeyListControl::ReadLock() const {
    if (lockKey_ == static_cast<int32_t>(LockKeyCode::CapsLock))
        return SystemServices::IsCapsLockOn();
    if (lockKey_ == static_cast<int32_t>(LockKeyCode::NumLock))
        return SystemServices::IsNumLockOn();
    // A code other than these two reads as off.
    return false;
}

void KeyListControl::Draw(GdiPort& port) {
    if (lockKey_ != static_cast<int32_t>(LockKeyCode::CapsLock) &&
        lockKey_ != static_cast<int32_t>(LockKeyCode::NumLock))
        return;
    lastLockState_ = ReadLock();
    DrawLookPartTitled(port, look_part::kGroupBox,
                       lastLockState_ ? look_state::kNormal : look_state::kDisabled, GetTitle(),
                       nullptr);
}

void KeyListControl::UpdateContentsAll(int32_t) {
    // Draw records the new state, so until it has run each pass asks for a repaint again.
    if (ReadLock() != lastLockState_) InvalidateAll(Redraw::Now);
}

// --- Icon

IconControl::IconControl(ContainerPane* parent) : Control(parent, 0) {}

IconControl::IconControl(ContainerPane* parent, GdiPort* port, ResourceFile* file,
                         int16_t resourceId, int32_t commandId)
    : Control(parent, 0) {
    SetId(resourceId);
    if (file == nullptr || resourceId == 0) return;
    const auto resource =
        ReadIconControlResource(LoadControlResource(file, "XICO"_code, resourceId));
    if (!resource) {
        TakeDefaultPlace(*this);
        return;
    }
    // Bound before the icon is looked up, since CurrentIconId reads the command's value.
    BindCommand(commandId != 0 ? commandId : resource->place.commandId);
    auto table = std::make_shared<Table>();
    for (const auto& [value, iconId] : resource->pairs) {
        table->values.push_back(value);
        table->iconIds.push_back(iconId);
    }
    table_ = std::move(table);
    int32_t width = 0;
    int32_t height = 0;
    // Needs table_ and the command, both set above. With no value or no match the pane is sized
    // without an icon, and Draw does not resize it when an icon turns up later.
    if (const int16_t id = CurrentIconId(); id != 0) {
        icon_ = std::make_shared<IconShape>(file, id);
        icon_->UpdateSize();
        width = icon_->GetWidth() + kIconMargin;
        height = icon_->GetHeight() + kIconMargin;
    }
    if (!resource->title.empty()) {
        Text255 title;
        ResolveControlTitle(*file, resource->title, title);
        SetTitle(title);
    }
    if (port != nullptr) {
        port->UseLookFont(font_role::kTitle);
        // An icon 16 wide gives 20; with a title of 50 the sum is 50 + 20 + 16 = 86, which a
        // stored width of 60 does not change.
        if (HasTitle(*this))
            width = static_cast<int32_t>(port->MeasureString(*GetTitle())) + width + kTitleMargin;
        height = std::max<int32_t>(height, port->GetLineHeight() + kIconMargin);
    }
    width = std::max(width, resource->place.width);
    height = std::max(height, resource->place.height);
    MoveTo(resource->place.left, resource->place.top);
    ResizeTo(width != 0 ? width : kSmallest, height != 0 ? height : kSmallest);
}

// Answers 0 for no icon. With values 1, 2 and icon ids 300, 301 a value of 2 gives 301; if a value
// is listed twice, the first entry wins.
int16_t IconControl::CurrentIconId() const {
    NamedCommand* command = GetCommand();
    if (command == nullptr || command->GetValue() == nullptr || !table_) return 0;
    const int16_t value = command->GetValue()->GetShort();
    const auto found = std::find(table_->values.begin(), table_->values.end(), value);
    if (found == table_->values.end()) return 0;
    return table_->iconIds[static_cast<size_t>(found - table_->values.begin())];
}

void IconControl::Draw(GdiPort& port) {
    const RenderMode mode = GetRenderMode();
    if (mode != RenderMode::Normal && mode != RenderMode::Neutral) return;
    if (mode == RenderMode::Neutral) {
        DrawLookPart(port, look_part::kBackground, look_state::kNormal, nullptr);
        if (!icon_) return;
    }
    NamedCommand* command = GetCommand();
    int16_t state = look_state::kNormal;
    if (mode == RenderMode::Normal) {
        // The picture is looked up again only after a change. A value without an entry gives 0 and
        // keeps the old picture. A new shape is made rather than the old one altered, as copies
        // may share it.
        if (IsDirty() && command != nullptr) {
            if (const int16_t id = CurrentIconId();
                id != 0 && (!icon_ || icon_->GetIconId() != id)) {
                icon_ = std::make_shared<IconShape>(nullptr, id);
                icon_->UpdateSize();
            }
        }
        ClearDirty();
        // The command's number serves twice: it picks the icon and is also taken as the look
        // state, so a value equal to kMixed or kDisabled changes how the icon is drawn.
        state = command == nullptr || !GetEnabledFlag() ? look_state::kDisabled
                                                        : static_cast<int16_t>(command->GetLong());
        DrawLookPartTitled(port, look_part::kBackground, state, GetTitle(), nullptr);
        DrawLookPart(port, look_part::kSunkenFrame, look_state::kNormal, nullptr);
        if (!icon_) return;
    }
    // Set on each draw, because copies with other heights may share this shape.
    icon_->MoveTo(0, (GetHeight() - icon_->GetHeight()) / 2);
    if (state == look_state::kDisabled) {
        static_cast<void>(port.DrawColorIcon(*icon_, IconMode::DimmedEngraved));
    } else if (state == look_state::kMixed) {
        static_cast<void>(port.DrawColorIcon(*icon_, IconMode::Dimmed));
        static_cast<void>(port.DrawColorIcon(*icon_, IconMode::Normal));
    } else {
        static_cast<void>(port.DrawColorIcon(*icon_, IconMode::Normal));
    }
    if (!HasTitle(*this)) return;
    const int32_t left = icon_->GetWidth() + kIconMargin;
    const RectShape area(left, 0, GetWidth() - left, GetHeight());
    DrawLookPartTitled(port, look_part::kButtonTitle, state, GetTitle(), &area);
}

Pane* IconControl::Clone(ContainerPane* parent, GdiPort* port) {
    // Starts out unbound; CopyFrom then binds it to the source's command.
    auto* clone = new IconControl(parent);
    clone->CopyFrom(parent, *this, port);
    return clone;
}

void IconControl::CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) {
    Control::CopyFrom(parent, source, port);
    const auto* icon = dynamic_cast<const IconControl*>(&source);
    if (icon == nullptr) return;
    table_ = icon->table_;
    icon_ = icon->icon_;
}

// --- Drag handle

DragControl::DragControl(ContainerPane* parent, GdiPort*) : Control(parent, 0) {
    SetWantsMouseDrag(true);
}

void DragControl::Draw(GdiPort& port) {
    DrawLookPart(port, look_part::kGrip, look_state::kNormal, nullptr);
}

void DragControl::Click(const PanePoint&) {
    // Sends the grip message in place of a command id, as the constructor binds no command.
    Send(message::kGripDragged, 0);
}

}  // namespace kz
