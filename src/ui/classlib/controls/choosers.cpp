/*
 * Draws the chooser buttons and turns a menu choice into the command's long value. The shared base
 * reads the place, icon and menu id from a resource, paints the face, and calls the virtual
 * DrawSwatch for the value; the colour, pattern and line choosers override that. A click builds or
 * reuses a menu and hands it to PopUp. The colour and pattern menus get the chooser's own command
 * id, while the line chooser's menu has a command of its own, so HandleMessage translates its
 * choices. Clones are built unloaded and then filled by CopyFrom.
 */
#include "ui/classlib/controls/choosers.h"

#include <algorithm>

#include "foundation/classlib/arrays/handle_array.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "platform/graphics/image_resources.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/controls/control_resources.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/drawing/port_colors.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/menus/grid_menus.h"
#include "ui/classlib/menus/menu_entries.h"
#include "ui/classlib/shapes/figures.h"

namespace kz {

namespace {

constexpr int32_t kDefaultSize = 20;
constexpr int32_t kIconAt = 2;
constexpr int16_t kMenuFont = 1;
constexpr int16_t kNoValueFill = 2;
// The fill pattern that every chooser leaves in the port.
constexpr int16_t kPlainFillPattern = 6;

constexpr int16_t kPatternList = 9000;
constexpr int16_t kNoPatternText = 9016;
constexpr int32_t kNoPattern = pattern_value::kNone;
constexpr int32_t kFirstPatternValue = pattern_value::kFirst;
// The palette menu stores its special entries with this high byte.
constexpr uint32_t kSpecialMask = 0xFF000000;
constexpr uint32_t kColorMask = 0x00FFFFFF;
constexpr int32_t kWidestLineTag = 99;

// The element's text of an array value, when there is such an element.
bool ChoiceText(const NamedCommand& command, int32_t index, String& text) {
    // The cast gives null both for no choices and for choices of another array type, so either
    // counts as no such element. Elements count from 1, which makes index 0 fail too.
    const auto* choices = dynamic_cast<const HandleArray*>(command.GetChoices());
    if (choices == nullptr || index < 1 || index > choices->GetCount()) return false;
    choices->FormatTo(text, nullptr, index);
    return true;
}

}  // namespace

// --- Base

ChooserControl::ChooserControl(ContainerPane* parent, int32_t commandId)
    : Control(parent, commandId) {}

ChooserControl::ChooserControl(ContainerPane* parent, GdiPort*, ResourceFile* file,
                               int16_t resourceId, int32_t commandId)
    : ChooserControl(parent, commandId) {
    // Without a file or an id the chooser is only bound to its command, and its place is left as
    // Control made it.
    if (file == nullptr || resourceId == 0) return;
    const auto resource = ReadChooserResource(LoadControlResource(file, "XCCH"_code, resourceId));
    if (!resource) {
        MoveTo(0, 0);
        ResizeTo(kDefaultSize, kDefaultSize);
        return;
    }
    // The caller's command id wins; the one in the resource serves only when the caller passed 0.
    if (commandId == 0 && resource->place.commandId != 0) BindCommand(resource->place.commandId);
    menuId_ = resource->menuId;
    int32_t width = resource->place.width;
    int32_t height = resource->place.height;
    if (resource->iconId != 0) {
        icon_ = std::make_shared<IconShape>(file, resource->iconId);
        icon_->UpdateSize();
        // Room for the icon and a swatch about as wide. A 16 by 16 icon gives width 38 and height
        // 20, and Draw then places the swatch at 21 with width 14, leaving 3 at the right. The
        // icon sets the height even when the resource gives one, but the width only when the
        // resource has 0.
        if (width == 0) width = 2 * icon_->GetWidth() + 6;
        height = icon_->GetHeight() + 4;
    }
    MoveTo(resource->place.left, resource->place.top);
    ResizeTo(width, height);
}

void ChooserControl::Draw(GdiPort& port) {
    DrawLookPart(port, look_part::kPushButton, look_state::kNormal, nullptr);
    // A chooser without a command stops at the bare face: neither icon nor swatch is drawn.
    if (GetCommand() == nullptr) return;
    if (!icon_) {
        DrawSwatch(port, RectShape(3, 3, GetWidth() - 6, GetHeight() - 6));
        return;
    }
    icon_->MoveTo(kIconAt, kIconAt);
    static_cast<void>(
        port.DrawColorIcon(*icon_, GetEnabledFlag() ? IconMode::Normal : IconMode::DimmedEngraved));
    const int32_t iconWidth = icon_->GetWidth();
    const RectShape swatch(iconWidth + 5, 3, GetWidth() - iconWidth - 8, GetHeight() - 6);
    DrawSwatch(port, swatch);
    // Drawn after the swatch, over the same rectangle, so that the swatch's fill can't cover the
    // frame.
    DrawLookPart(port, look_part::kSunkenFrame, look_state::kNormal, &swatch);
}

bool ChooserControl::DrawNoValue(GdiPort& port, const RectShape& rect) {
    // A false result guarantees a bound command with a value. The DrawSwatch overrides rely on
    // this when they use GetCommand() without a check of their own.
    NamedCommand* command = GetCommand();
    if (command != nullptr && !command->IsNull()) return false;
    port.SetFillRole(kNoValueFill);
    port.SetBackRole(color_role::kWhite);
    port.FillRectHalftone(rect);
    return true;
}

void ChooserControl::DrawSwatch(GdiPort& port, const RectShape& rect) {
    // The base knows no kind of value, so a command that has one leaves the swatch undrawn here.
    static_cast<void>(DrawNoValue(port, rect));
}

void ChooserControl::DrawName(GdiPort& port, const String& name, const RectShape& rect) {
    port.UseLookFont(font_role::kField);
    port.SetTextRole(color_role::kBlack);
    port.DrawTextInRect(name, text_align::kLeft, text_align::kMiddle, rect, BoxText::Wrapped);
}

void ChooserControl::PopUp(Menu& menu) {
    menu.SetFontRole(kMenuFont);
    ReleasePort();
    int32_t h = 0;
    int32_t v = 0;
    GetScreenOrigin(h, v);
    // The result of tracking is dropped, because the choice comes back through the command or a
    // message.
    static_cast<void>(menu.TrackPopup(h, v + GetHeight()));
}

void ChooserControl::CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) {
    Control::CopyFrom(parent, source, port);
    // A source that is no chooser still passes on its Control part. The icon is shared with the
    // source, not copied.
    const auto* chooser = dynamic_cast<const ChooserControl*>(&source);
    if (chooser == nullptr) return;
    icon_ = chooser->icon_;
    menuId_ = chooser->menuId_;
}

// --- Colour

void ColourChooserControl::DrawSwatch(GdiPort& port, const RectShape& rect) {
    if (DrawNoValue(port, rect)) return;
    NamedCommand& command = *GetCommand();
    const auto value = static_cast<uint32_t>(command.GetLong());
    if ((value & kSpecialMask) != 0) {
        Text255 name;
        // 0x01000003 asks for element 3 of the choices. If there is none, control falls through
        // and the low 24 bits are painted as a colour.
        if (ChoiceText(command, static_cast<int32_t>(value & kColorMask), name)) {
            DrawName(port, name, rect);
            return;
        }
    }
    port.SetFillRGB(value & kColorMask);
    port.FillRect(rect);
}

void ColourChooserControl::Click(const PanePoint&) {
    if (GetCommand() == nullptr || !GetEnabledFlag()) return;
    PalettePopupMenu menu(this, nullptr, GetCommandId());
    PopUp(menu);
}

Pane* ColourChooserControl::Clone(ContainerPane* parent, GdiPort* port) {
    auto* clone = new ColourChooserControl(parent, GetCommandId());
    clone->CopyFrom(parent, *this, port);
    return clone;
}

// --- Pattern

PatternChooserControl::PatternChooserControl(ContainerPane* parent, int32_t commandId)
    : ChooserControl(parent, commandId) {
    // Needed in both constructors: CopyFrom doesn't carry the patterns over, so a clone gets its
    // list from here.
    LoadPatterns();
}

PatternChooserControl::PatternChooserControl(ContainerPane* parent, GdiPort* port,
                                             ResourceFile* file, int16_t resourceId,
                                             int32_t commandId)
    : ChooserControl(parent, port, file, resourceId, commandId) {
    LoadPatterns();
}

void PatternChooserControl::LoadPatterns() {
    const auto decoded =
        DecodePatternList(LoadControlResource(ApplicationResources, "PAT#"_code, kPatternList));
    // Without a list CountPatterns() stays 0, and any value but the one for none draws an empty
    // swatch.
    if (!decoded) return;
    for (const Pattern& pattern : *decoded) patterns_.push_back(ToPortPattern(pattern));
}

void PatternChooserControl::DrawSwatch(GdiPort& port, const RectShape& rect) {
    if (DrawNoValue(port, rect)) return;
    const int32_t value = GetCommand()->GetLong();
    if (value == kNoPattern) {
        Text255 none;
        if (ApplicationResources != nullptr)
            ApplicationResources->GetStringListItem(none, kNoPatternText, 0);
        // Covers both absent resources and a missing or empty string.
        if (none.IsEmpty()) none.SetCText("None");
        DrawName(port, none, rect);
        return;
    }
    port.SetBackRole(color_role::kWhite);
    port.EraseRect(rect);
    // A value outside the list shows the empty swatch.
    if (value < kFirstPatternValue || value >= kFirstPatternValue + CountPatterns()) return;
    port.SetFillRole(color_role::kBlack);
    // Value 2 is index 0. With 10 patterns the valid values are 2 to 11, and the test above keeps
    // the index inside the list.
    port.SetFillPatternBits(patterns_[static_cast<size_t>(value - kFirstPatternValue)]);
    port.SetPenRole(color_role::kBlack);
    port.SetPenWidth(1);
    port.FillRect(rect);
    port.FrameRect(rect);
    // The colour chooser sets a fill colour but no pattern before it fills, so a pattern left in
    // the port would show in its swatch.
    port.SetFillPattern(kPlainFillPattern);
}

void PatternChooserControl::Click(const PanePoint&) {
    if (GetCommand() == nullptr || !GetEnabledFlag()) return;
    PatternPopupMenu menu(this, nullptr, GetCommandId());
    PopUp(menu);
}

Pane* PatternChooserControl::Clone(ContainerPane* parent, GdiPort* port) {
    auto* clone = new PatternChooserControl(parent, GetCommandId());
    clone->CopyFrom(parent, *this, port);
    return clone;
}

// --- Line

LineChooserControl::LineChooserControl(ContainerPane* parent, int32_t commandId)
    : ChooserControl(parent, commandId) {}

LineChooserControl::LineChooserControl(ContainerPane* parent, GdiPort* port, ResourceFile* file,
                                       int16_t resourceId, int32_t commandId)
    : ChooserControl(parent, port, file, resourceId, commandId) {
    if (file == nullptr || resourceId == 0) return;
    // Relies on the base constructor having read the menu id already.
    widthMenu_ = std::make_shared<ResourceMenu>(this, port, 0, file, GetMenuId());
    // A null value becomes width 1, so a chooser loaded from a resource starts with a thin line
    // instead of the checkered swatch.
    if (NamedCommand* command = GetCommand(); command != nullptr && command->IsNull())
        command->SetLong(nullptr, 1, Redraw::Later);
    for (int16_t position = 1; position <= widthMenu_->CountItems(); ++position) {
        const auto* item = dynamic_cast<const MenuItem*>(widthMenu_->GetEntry(position));
        // The first item with tag 0 stands for no line, and its text is what DrawSwatch shows for
        // widths below 1. Entries that aren't items are skipped.
        if (item == nullptr || item->GetTag() != 0) continue;
        item->GetText(noneText_);
        break;
    }
}

LineChooserControl::~LineChooserControl() {
    // The menu may outlive this chooser through a clone, so it must not keep a pointer to it. If
    // another chooser popped it up last, that owner stays.
    if (widthMenu_ != nullptr && widthMenu_->GetOwnerPane() == this)
        widthMenu_->SetOwnerPane(nullptr);
}

void LineChooserControl::DrawSwatch(GdiPort& port, const RectShape& rect) {
    if (DrawNoValue(port, rect)) return;
    const int32_t width = GetCommand()->GetLong();
    if (width < 1) {
        DrawName(port, noneText_, rect);
        return;
    }
    // Keeps the line inside the swatch but at least 1 thick. In a swatch 14 high, width 5 is drawn
    // as 5 and width 20 as 12; the command's value is unchanged.
    port.SetPenWidth(static_cast<int16_t>(std::max(std::min(width, rect.GetHeight() - 2), 1)));
    port.SetPenRole(color_role::kBlack);
    const int32_t middle = rect.GetTop() + rect.GetHeight() / 2;
    port.DrawLine(rect.GetLeft(), middle, rect.GetRight() - 1, middle);
}

void LineChooserControl::Click(const PanePoint&) {
    NamedCommand* command = GetCommand();
    if (command == nullptr || !GetEnabledFlag() || widthMenu_ == nullptr) return;
    NamedCommand* menuCommand = widthMenu_->GetCommand();
    if (menuCommand == nullptr) return;
    // The menu's command holds the id of the chosen item's command, whereas the chooser's holds a
    // width, so the width is looked up by tag. If an item with tag 3 has command id 1203, width 3
    // puts 1203 into the menu's command. A width without an item gives 0.
    int32_t current = 0;
    for (int16_t position = 1; position <= widthMenu_->CountItems(); ++position) {
        const auto* item = dynamic_cast<const MenuItem*>(widthMenu_->GetEntry(position));
        if (item == nullptr || item->GetTag() != command->GetLong()) continue;
        current = item->GetCommand() != nullptr ? item->GetCommand()->GetId() : 0;
        break;
    }
    menuCommand->SetLong(nullptr, current, Redraw::Later);
    // Must come before the menu runs: clones share it, and HandleMessage accepts a choice only
    // when the sender is this chooser.
    widthMenu_->SetOwnerPane(this);
    PopUp(*widthMenu_);
}

bool LineChooserControl::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    // Excluding the chooser's own id keeps its own command message from being taken for a width.
    // Anything that fails the test goes on to Pane unchanged.
    const bool fromMenu = sender == this && widthMenu_ != nullptr && code > 0 &&
                          code != GetCommandId() && data <= kWidestLineTag;
    if (!fromMenu || GetCommand() == nullptr) return Pane::HandleMessage(sender, code, data);
    // The data is the item's tag, thus the width. It is stored before the message climbs, so that
    // handlers read the new value: a choice with data 4 sets the command to 4, then climbs under
    // the chooser's id with data 0.
    GetCommand()->SetLong(this, static_cast<int32_t>(data), Redraw::Later);
    InvalidateAll(Redraw::Now);
    return Pane::HandleMessage(this, GetCommandId(), 0);
}

Pane* LineChooserControl::Clone(ContainerPane* parent, GdiPort* port) {
    // This constructor makes no menu; CopyFrom supplies the shared one together with the text for
    // no line.
    auto* clone = new LineChooserControl(parent, GetCommandId());
    clone->CopyFrom(parent, *this, port);
    return clone;
}

void LineChooserControl::CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) {
    ChooserControl::CopyFrom(parent, source, port);
    const auto* chooser = dynamic_cast<const LineChooserControl*>(&source);
    if (chooser == nullptr) return;
    widthMenu_ = chooser->widthMenu_;
    noneText_.Assign(chooser->noneText_);
}

}  // namespace kz
