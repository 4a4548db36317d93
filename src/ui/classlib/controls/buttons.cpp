/*
 * Draws and tracks three clickable controls: a check box, a push button and a button that opens a
 * menu. Each is loaded from a control resource or cloned, sized around its title or icon, and
 * bound to a command whose long value is the state it shows. Check boxes and push buttons show a
 * pressed state while the mouse is held and then send their command's id; the menu button stays
 * pressed while its menu is tracked. Push buttons can also form a chain whose shared group command
 * holds the command id of the selected member.
 */
#include "ui/classlib/controls/buttons.h"

#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/values/scalar_values.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/controls/control_resources.h"
#include "ui/classlib/controls/control_tracking.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/menus/font_name_menu.h"
#include "ui/classlib/menus/grid_menus.h"
#include "ui/classlib/shapes/figures.h"

namespace kz {

namespace {

constexpr int32_t kCheckBoxDefaultWidth = 120;
constexpr int32_t kCheckBoxDefaultHeight = 20;
constexpr int32_t kCheckBoxTitleMargin = 24;
constexpr int32_t kButtonDefaultWidth = 60;
constexpr int32_t kButtonDefaultHeight = 20;
constexpr int32_t kSmallestButton = 16;
constexpr int32_t kIconMargin = 4;
constexpr int32_t kTitleMargin = 16;
constexpr int32_t kNaturalSpaces = 4;
constexpr int32_t kMenuButtonPadding = 2;
constexpr int32_t kRightSideInset = 8;

// Gives 0 without a port or a title, so callers can add a margin without testing first. Otherwise
// it leaves the port set to the font it measured with, which FitAround relies on.
int32_t TitleWidth(GdiPort* port, const String* title, int16_t fontRole) {
    if (port == nullptr || title == nullptr || title->IsEmpty()) return 0;
    port->UseLookFont(fontRole);
    return static_cast<int32_t>(port->MeasureString(*title));
}

bool HasTitle(const Pane& pane) {
    return pane.GetTitle() != nullptr && !pane.GetTitle()->IsEmpty();
}

void SetStoredTitle(Pane& pane, ResourceFile& file, const std::string& stored) {
    if (stored.empty()) return;
    Text255 title;
    ResolveControlTitle(file, stored, title);
    pane.SetTitle(title);
}

// Sizes a titled pane again in its own port, which has the look now in force; a pane without a
// port yet keeps its size until it is measured.
template <typename Fit>
void RefitTitle(Pane& pane, const Fit& fit) {
    if (!HasTitle(pane)) return;
    GdiPort* port = pane.GetPort();
    if (port == nullptr) return;
    fit(port);
    pane.ReleasePort();
}

// Id 0 stands for no icon and gives null. The size is brought up to date here because LoadIcons
// reads the width and height right afterwards.
std::shared_ptr<IconShape> LoadIcon(ResourceFile& file, int16_t id) {
    if (id == 0) return nullptr;
    auto icon = std::make_shared<IconShape>(&file, id);
    icon->UpdateSize();
    return icon;
}

}  // namespace

// --- Check box

CheckBoxControl::CheckBoxControl(ContainerPane* parent) : Control(parent, 0) {
    SetDrawThroughParent(true);
    MoveTo(0, 0);
    ResizeTo(kCheckBoxDefaultWidth, kCheckBoxDefaultHeight);
}

CheckBoxControl::CheckBoxControl(ContainerPane* parent, GdiPort* port, ResourceFile* file,
                                 int16_t resourceId, int32_t commandId)
    : CheckBoxControl(parent) {
    const ByteVector bytes = LoadControlResource(file, "XCHK"_code, resourceId);
    const auto resource = ReadCheckBoxResource(bytes);
    // Leaving here keeps what the delegated constructor set up: an unbound box of 120 by 20 at the
    // origin.
    if (!resource) return;
    // An id passed by the caller wins; 0 asks for the one stored in the resource.
    BindCommand(commandId != 0 ? commandId : resource->place.commandId);
    allowsMixed_ = resource->allowsMixed;
    minimumWidth_ = resource->place.width;
    SetStoredTitle(*this, *file, resource->title);
    MoveTo(resource->place.left, resource->place.top);
    const int32_t height = resource->place.height;
    // The height is settled before FitTitle, which changes only the width and keeps the height it
    // finds.
    ResizeTo(GetWidth(), height != 0 ? height : kCheckBoxDefaultHeight);
    FitTitle(port);
}

// The title's width plus 24 competes with the stored minimum. A title 70 wide needs 94, so a
// minimum of 60 gives 94 and a minimum of 100 gives 100. The default of 120 applies only when
// there is neither a title nor a minimum.
void CheckBoxControl::FitTitle(GdiPort* port) {
    int32_t width = minimumWidth_;
    if (HasTitle(*this))
        width =
            std::max(width, TitleWidth(port, GetTitle(), font_role::kTitle) + kCheckBoxTitleMargin);
    ResizeTo(width != 0 ? width : kCheckBoxDefaultWidth, GetHeight());
}

void CheckBoxControl::LookChanged() {
    Control::LookChanged();
    RefitTitle(*this, [this](GdiPort* port) { FitTitle(port); });
}

// Makes sure the command holds a long, replacing any other kind of value by a long made from it.
// The release goes together with Adopt: the command becomes the owner, and with Copy the new
// object would never be freed.
void CheckBoxControl::UpdateFromCommand() {
    Control::UpdateFromCommand();
    NamedCommand* command = GetCommand();
    if (command == nullptr || IsLongValue(command->GetValue())) return;
    command->SetValue(this, NewLongFrom(command->GetValue()).release(), Adoption::Adopt,
                      Redraw::Later);
}

void CheckBoxControl::Draw(GdiPort& port) {
    if (GetRenderMode() == RenderMode::Neutral) {
        DrawLookPartTitled(port, look_part::kCheckBox, look_state::kNormal, GetTitle(), nullptr);
        return;
    }
    if (GetRenderMode() != RenderMode::Normal) return;
    // While the mouse is held, trackedState_ decides the picture and the command keeps its old
    // value. Otherwise the command's value does, and a disabled box still shows whether it is on
    // or mixed.
    int16_t state = trackedState_.value_or(0);
    if (!trackedState_) {
        NamedCommand* command = GetCommand();
        state = command != nullptr ? static_cast<int16_t>(command->GetLong()) : int16_t{0};
        if (command == nullptr || !GetEnabledFlag()) {
            state = state == look_state::kOn      ? look_state::kDisabledOn
                    : state == look_state::kMixed ? look_state::kDisabledMixed
                                                  : look_state::kDisabled;
        }
    }
    DrawLookPartTitled(port, look_part::kCheckBox, state, GetTitle(), nullptr);
}

void CheckBoxControl::Click(const PanePoint& point) {
    NamedCommand* command = GetCommand();
    if (command == nullptr || !GetEnabledFlag()) return;
    UpdateFromCommand();
    int16_t value = static_cast<int16_t>(command->GetLong());
    int16_t pressed = look_state::kPressed;
    // The cycle is off, on, mixed, off, and the mixed step is left out unless allowsMixed_ is set.
    // A box that is already mixed goes to off in either case. Any other value counts as off, so
    // the first click turns it on.
    int16_t next = look_state::kOn;
    if (value == look_state::kOn) {
        pressed = look_state::kPressedOn;
        next = allowsMixed_ ? look_state::kMixed : look_state::kNormal;
    } else if (value == look_state::kMixed) {
        pressed = look_state::kPressedMixed;
        next = look_state::kNormal;
    } else {
        value = look_state::kNormal;
    }
    const bool inside = TrackInside(*this, point, [&](bool in) {
        trackedState_ = in ? pressed : value;
        InvalidateAll(Redraw::Now);
    });
    // Cleared before the command changes, so that the redraws below show the command's value and
    // not the last tracked picture. On a release outside, this alone brings the old state back.
    trackedState_.reset();
    if (inside) {
        // This control is the source of the change and redraws itself on the next line. The id is
        // sent last, so whoever receives it finds the new value in the command.
        command->SetLong(this, next, Redraw::Later);
        InvalidateAll(Redraw::Now);
        Send(command->GetId(), 0);
    } else {
        InvalidateAll(Redraw::Now);
    }
    FinishTip();
}

Pane* CheckBoxControl::Clone(ContainerPane* parent, GdiPort* port) {
    auto* clone = new CheckBoxControl(parent);
    clone->CopyFrom(parent, *this, port);
    return clone;
}

void CheckBoxControl::CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) {
    Control::CopyFrom(parent, source, port);
    const auto* box = dynamic_cast<const CheckBoxControl*>(&source);
    // A source of another class gives null from the cast, and then only the part that Control
    // copies is taken over.
    if (box == nullptr) return;
    allowsMixed_ = box->allowsMixed_;
    minimumWidth_ = box->minimumWidth_;
}

// --- Push button

ButtonControl* ButtonControl::lastGroupClone_ = nullptr;

ButtonControl::ButtonControl(ContainerPane* parent, GdiPort* port, ResourceFile* file,
                             int16_t resourceId, int32_t commandId)
    : Control(parent, commandId) {
    const ByteVector bytes = LoadControlResource(file, "XBUT"_code, resourceId);
    const auto resource = ReadButtonResource(bytes);
    if (!resource) {
        // The default of 60 by 20 is set only when a resource was asked for and could not be read.
        // Without a file or an id the size is left as it is.
        if (file != nullptr && resourceId != 0) {
            MoveTo(0, 0);
            ResizeTo(kButtonDefaultWidth, kButtonDefaultHeight);
        }
        return;
    }
    if (commandId == 0) BindCommand(resource->place.commandId);
    autoRepeat_ = resource->autoRepeat;
    toggles_ = resource->toggles;
    boldTitle_ = resource->boldTitle;
    noFrame_ = resource->noFrame;
    LoadIcons(port, *file, resource->iconId, resource->iconList, iconWidth_, iconHeight_);
    minimumWidth_ = resource->place.width;
    minimumHeight_ = resource->place.height;
    SetStoredTitle(*this, *file, resource->title);
    MoveTo(resource->place.left, resource->place.top);
    // Comes last because it reads the icon size, the minimum size and the title, which the lines
    // above fill in.
    FitAround(port);
}

ButtonControl::ButtonControl(ContainerPane* parent, GdiPort* port, std::unique_ptr<IconShape> icon,
                             const String* title, int32_t commandId)
    : Control(parent, commandId) {
    if (icon) {
        icon->UpdateSize();
        // The margin is added once, here, so iconWidth_ is the room the icon asks for and not its
        // own width: an icon 16 wide asks for 20.
        iconWidth_ = icon->GetWidth() + kIconMargin;
        iconHeight_ = icon->GetHeight() + kIconMargin;
        icon_ = std::move(icon);
    }
    if (title != nullptr && !title->IsEmpty()) SetTitle(*title);
    MoveTo(0, 0);
    FitAround(port);
}

ButtonControl::~ButtonControl() {
    // Takes the button out of everything that points to it: the group command's panes, the pointer
    // used while cloning, and its two neighbours. The neighbours are joined to each other, so A,
    // B, C without B becomes A, C. Each is changed only if it still points here.
    if (groupCommand_ != nullptr) groupCommand_->UnbindPane(this);
    if (lastGroupClone_ == this) lastGroupClone_ = nullptr;
    if (previousInGroup_ != nullptr && previousInGroup_->nextInGroup_ == this)
        previousInGroup_->nextInGroup_ = nextInGroup_;
    if (nextInGroup_ != nullptr && nextInGroup_->previousInGroup_ == this)
        nextInGroup_->previousInGroup_ = previousInGroup_;
}

void ButtonControl::ForgetCommand(NamedCommand& command) {
    // The group command is a second unowned pointer besides the control's own command. Left set
    // after that command has gone, it would make the destructor call UnbindPane on a dead object.
    if (groupCommand_ == &command) groupCommand_ = nullptr;
    Control::ForgetCommand(command);
}

void ButtonControl::LoadIcons(GdiPort*, ResourceFile& file, int16_t iconId, bool iconList,
                              int32_t& width, int32_t& height) {
    if (iconId == 0) return;
    if (iconList) {
        const ByteVector bytes = LoadControlResource(&file, "XIC#"_code, iconId);
        const auto list = ReadIconListResource(bytes);
        if (!list) return;
        icon_ = LoadIcon(file, list->main);
        pressedIcon_ = LoadIcon(file, list->pressed);
        mixedIcon_ = LoadIcon(file, list->mixed);
        disabledIcon_ = LoadIcon(file, list->disabled);
        // Only the main icon of a list counts for the size, and it gets no margin. An icon 16 wide
        // therefore asks for 16 here, but for 20 when it is loaded singly below.
        width = icon_->GetWidth();
        height = icon_->GetHeight();
        return;
    }
    icon_ = LoadIcon(file, iconId);
    width = icon_->GetWidth() + kIconMargin;
    height = icon_->GetHeight() + kIconMargin;
}

// Adds icon, title and margin in width, but takes the larger of icon and text line in height. With
// an icon width of 20 and a title 50 wide the result is 50 + 20 + 16 = 86, unless the minimum is
// larger. A side that still comes to 0 becomes 16.
void ButtonControl::FitAround(GdiPort* port) {
    int32_t width = iconWidth_;
    int32_t height = iconHeight_;
    if (HasTitle(*this)) {
        width = TitleWidth(port, GetTitle(), font_role::kTitle) + width + kTitleMargin;
        // The line height belongs to the font that TitleWidth has just selected on the port, so
        // this must follow the call above.
        if (port != nullptr) height = std::max(height, port->GetLineHeight() + kIconMargin);
    }
    width = std::max(width, minimumWidth_);
    height = std::max(height, minimumHeight_);
    ResizeTo(width != 0 ? width : kSmallestButton, height != 0 ? height : kSmallestButton);
}

void ButtonControl::LookChanged() {
    Control::LookChanged();
    RefitTitle(*this, [this](GdiPort* port) { FitAround(port); });
}

void ButtonControl::SetBoldTitle(bool bold) {
    if (bold == boldTitle_) return;
    boldTitle_ = bold;
    if (IsDisplayed()) InvalidateAll(Redraw::Later);
}

// An icon made for the state is returned with the normal mode. Where a disabled or mixed one is
// missing, the main icon stands in and `mode` tells the caller to dim it. A pressed or on state
// without its own icon gives the main icon unchanged.
IconShape* ButtonControl::IconForState(int16_t state, IconMode& mode) const {
    mode = IconMode::Normal;
    if (state == look_state::kDisabled) {
        if (disabledIcon_) return disabledIcon_.get();
        mode = IconMode::DimmedEngraved;
    } else if (state == look_state::kMixed) {
        if (mixedIcon_) return mixedIcon_.get();
        mode = IconMode::Dimmed;
    } else if ((state == look_state::kPressed || state == look_state::kOn) && pressedIcon_) {
        return pressedIcon_.get();
    }
    return icon_.get();
}

void ButtonControl::DrawTitle(GdiPort& port, int16_t state, int32_t iconWidth) {
    if (!HasTitle(*this)) return;
    // Measured from the icon's own width: with an icon 16 wide in a button 80 wide, the title gets
    // the area from 20, 60 wide.
    const int32_t left = iconWidth + kIconMargin;
    const RectShape area(left, 0, GetWidth() - left, GetHeight());
    DrawLookPartTitled(port, look_part::kButtonTitle, state, GetTitle(), &area);
}

void ButtonControl::Draw(GdiPort& port) {
    if (HasTitle(*this)) port.UseLookFont(boldTitle_ ? font_role::kBoldTitle : font_role::kTitle);
    const RenderMode mode = GetRenderMode();
    if (mode != RenderMode::Normal && mode != RenderMode::Neutral) return;
    int16_t state = look_state::kNormal;
    if (mode == RenderMode::Normal) {
        NamedCommand* command = GetCommand();
        // No separate tracking state is needed here, because ShowState writes the pressed state
        // into the command's value while the mouse is held.
        state = command == nullptr || !GetEnabledFlag() ? look_state::kDisabled
                                                        : static_cast<int16_t>(command->GetLong());
    }
    if (!icon_) {
        DrawLookPartTitled(port, look_part::kPushButton, state, GetTitle(), nullptr);
        return;
    }
    IconMode iconMode = IconMode::Normal;
    IconShape* icon = mode == RenderMode::Neutral ? icon_.get() : IconForState(state, iconMode);
    if (!noFrame_) {
        DrawLookPart(port, look_part::kPushButton, state, nullptr);
        const int32_t shift = state == look_state::kPressed || state == look_state::kOn ? 1 : 0;
        // The title is drawn to the right of the icon, so an icon with a title keeps to the left
        // rather than covering it.
        const int32_t left =
            HasTitle(*this) ? kIconMargin / 2 : (GetWidth() - icon->GetWidth()) >> 1;
        // Without a title the icon is centred: 16 wide in a button of 40, it stands at 12, or at
        // 13 when pressed or on. The position is set at each framed drawing because clones share
        // the same icon object.
        icon->MoveTo(left + shift, ((GetHeight() - icon->GetHeight()) >> 1) + shift);
    }
    static_cast<void>(port.DrawColorIcon(*icon, iconMode));
    DrawTitle(port, state, icon->GetWidth());
}

// The tracking method decides by its result whether anything is sent. A grouped button sends the
// group's id together with the selected member's id; a button on its own sends its command's id
// and 0.
void ButtonControl::Click(const PanePoint& point) {
    if (!GetEnabledFlag()) return;
    if (groupCommand_ != nullptr) {
        if (TrackGroup(point)) Send(groupCommand_->GetId(), groupCommand_->GetLong());
    } else if (toggles_ ? TrackToggle(point) : TrackPress(point)) {
        if (GetCommand() != nullptr) Send(GetCommand()->GetId(), 0);
    }
    FinishTip();
}

// Writes into the value object directly instead of going through NamedCommand::SetLong, so the
// command's other observers are not told of each passing pressed state. The button therefore has
// to redraw itself.
void ButtonControl::ShowState(int32_t state) {
    if (NamedCommand* command = GetCommand(); command != nullptr && command->GetValue() != nullptr)
        command->GetValue()->SetLong(state);
    InvalidateAll(Redraw::Now);
}

bool ButtonControl::TrackPress(const PanePoint& point) {
    UpdateFromCommand();
    NamedCommand* command = GetCommand();
    if (command == nullptr || command->GetValue() == nullptr) return false;
    const int32_t start = command->GetLong();
    const uint32_t pressTicks = SystemServices::GetTicks();
    const auto delay = static_cast<uint32_t>(SystemServices::GetDoubleClickTime());
    bool firstPass = true;
    bool inDelay = true;
    const bool inside = TrackInside(
        *this, point, [&](bool in) { ShowState(in ? look_state::kPressed : look_state::kNormal); },
        [&](bool in) {
            if (!autoRepeat_) return;
            // A repeating button sends on the first pass if the mouse is inside, then pauses for
            // the double-click time, then sends on each pass inside. With a time of 30 ticks,
            // sending resumes at tick 31. Once inDelay is false it stays false.
            if (inDelay) inDelay = SystemServices::GetTicks() - pressTicks <= delay;
            if (in && GetCommand() != nullptr && GetParent() != nullptr && (firstPass || !inDelay))
                Send(GetCommand()->GetId(), 0);
            firstPass = false;
        });
    // Puts back the value from before the press, which ShowState has overwritten, so a press
    // leaves no lasting change in the command.
    ShowState(start);
    // A repeating button has already sent its command while it was held, so it answers false to
    // keep Click from sending once more.
    return !autoRepeat_ && inside;
}

bool ButtonControl::TrackToggle(const PanePoint& point) {
    UpdateFromCommand();
    NamedCommand* command = GetCommand();
    if (command == nullptr || command->GetValue() == nullptr) return false;
    const int32_t start = command->GetLong();
    const bool inside = TrackInside(
        *this, point, [&](bool in) { ShowState(in ? look_state::kPressed : look_state::kNormal); });
    // A release outside restores the starting value. Inside, on becomes off and any other value,
    // mixed included, becomes on.
    ShowState(!inside ? start : start == look_state::kOn ? look_state::kNormal : look_state::kOn);
    return inside;
}

// Goes back to the member without a predecessor, so that TrackGroup, walking forward from it,
// covers the chain whichever member was clicked.
ButtonControl* ButtonControl::GroupHead() {
    ButtonControl* head = this;
    // The chain is built by its owner; a loop in it is bounded by the number of members.
    for (int guard = 0; head->previousInGroup_ != nullptr && guard < kLongestGroup; ++guard)
        head = head->previousInGroup_;
    return head;
}

void ButtonControl::ShowMemberState(ButtonControl* member, int32_t state) {
    // Null is accepted because TrackGroup passes it when the mouse is over no member.
    if (member != nullptr) member->ShowState(state);
}

bool ButtonControl::TrackGroup(const PanePoint&) {
    NamedCommand* group = groupCommand_;
    if (group == nullptr || GetParent() == nullptr) return false;
    ButtonControl* head = GroupHead();
    // A group that holds no long yet starts with the head's command id, so the comparisons and the
    // in-place write below have a long to work on.
    if (!IsLongValue(group->GetValue())) {
        group->SetValue(this, NewLongFrom(nullptr, head->GetCommandId()).release(), Adoption::Adopt,
                        Redraw::Later);
    }
    ButtonControl* selected = nullptr;
    int guard = 0;
    for (ButtonControl* member = head; member != nullptr && guard < kLongestGroup;
         member = member->nextInGroup_, ++guard) {
        member->UpdateFromCommand();
        if (member->GetCommandId() == group->GetLong()) selected = member;
    }
    ButtonControl* hovered = nullptr;
    TrackPolling([&] {
        ButtonControl* under = nullptr;
        int steps = 0;
        for (ButtonControl* member = head; member != nullptr && steps < kLongestGroup;
             member = member->nextInGroup_, ++steps) {
            int32_t h = 0;
            int32_t v = 0;
            // The mouse is asked for again for each member because every one has its own local
            // coordinates.
            member->GetLocalMouse(h, v);
            // A member that is disabled or has no command is passed over, as if the mouse were
            // beside it.
            if (member->ContainsLocalPoint(PanePoint(h, v)) && member->GetCommand() != nullptr &&
                member->GetCommand()->IsEnabled()) {
                under = member;
                break;
            }
        }
        // Redraws happen only when the mouse moves on to another member. The one it leaves goes
        // back to on if it was the selected one when tracking began, and to normal otherwise.
        if (under == hovered) return;
        if (hovered != nullptr)
            ShowMemberState(hovered, hovered == selected ? look_state::kOn : look_state::kNormal);
        ShowMemberState(under, look_state::kPressed);
        hovered = under;
    });
    if (hovered != nullptr) {
        // The new id is written into the group's own value first. SetValue is then given that same
        // object, which it keeps as it is, so the call serves to tell the observers.
        group->GetValue()->SetLong(hovered->GetCommandId());
        group->SetValue(this, group->GetValue(), Adoption::Copy, Redraw::Later);
        ShowMemberState(hovered, look_state::kOn);
        if (selected != nullptr && selected != hovered)
            ShowMemberState(selected, look_state::kNormal);
    }
    return hovered != selected;
}

void ButtonControl::BindGroup(int32_t groupId) {
    // Leaves the old group before looking for the new one, so the button is never among the panes
    // of two groups. Id 0 ends here, with no group.
    if (groupCommand_ != nullptr) groupCommand_->UnbindPane(this);
    groupCommand_ = nullptr;
    if (groupId == 0) return;
    NamedCommand* group = GetCommandAt(groupId);
    if (group == nullptr) return;
    groupCommand_ = group;
    group->BindPane(this);
    // The first button bound to a group without a long value becomes the selected one: the group
    // takes its command id and its own command is turned on. Buttons bound later find the long and
    // return here.
    if (IsLongValue(group->GetValue())) return;
    group->SetValue(nullptr, NewLongFrom(nullptr, GetCommandId()).release(), Adoption::Adopt,
                    Redraw::Later);
    NamedCommand* own = GetCommand();
    if (own == nullptr) return;
    if (IsLongValue(own->GetValue())) {
        own->GetValue()->SetLong(look_state::kOn);
        // The command owns this object already, so Adopt hands over nothing; the call announces
        // the change made on the line above.
        own->SetValue(nullptr, own->GetValue(), Adoption::Adopt, Redraw::Later);
    } else {
        own->SetValue(nullptr, NewLongFrom(nullptr, look_state::kOn).release(), Adoption::Adopt,
                      Redraw::Later);
    }
}

int32_t ButtonControl::GetGroupId() const {
    return groupCommand_ != nullptr ? groupCommand_->GetId() : 0;
}

Pane* ButtonControl::Clone(ContainerPane* parent, GdiPort* port) {
    // With two null pointers only the constructor taking an icon and a title fits. CopyFrom then
    // brings in the icons and sizes.
    auto* clone = new ButtonControl(parent, port, nullptr, nullptr, GetCommandId());
    clone->CopyFrom(parent, *this, port);
    return clone;
}

void ButtonControl::CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) {
    Control::CopyFrom(parent, source, port);
    const auto* button = dynamic_cast<const ButtonControl*>(&source);
    if (button == nullptr) return;
    boldTitle_ = button->boldTitle_;
    toggles_ = button->toggles_;
    autoRepeat_ = button->autoRepeat_;
    noFrame_ = button->noFrame_;
    iconWidth_ = button->iconWidth_;
    iconHeight_ = button->iconHeight_;
    minimumWidth_ = button->minimumWidth_;
    minimumHeight_ = button->minimumHeight_;
    // The icons are shared with the source, not duplicated.
    icon_ = button->icon_;
    pressedIcon_ = button->pressedIcon_;
    mixedIcon_ = button->mixedIcon_;
    disabledIcon_ = button->disabledIcon_;
    // A source outside any group also ends a chain in progress, so the next grouped clone starts a
    // new one.
    if (button->groupCommand_ == nullptr) {
        previousInGroup_ = nullptr;
        nextInGroup_ = nullptr;
        lastGroupClone_ = nullptr;
        return;
    }
    BindGroup(button->groupCommand_->GetId());
    // Rebuilds the chain among the clones, which requires the members to be cloned in chain order,
    // one after another. For A, B, C: the clone of A is remembered, that of B is linked behind it,
    // and that of C is linked behind B's. C has no successor, so the pointer is cleared for the
    // next group.
    previousInGroup_ = lastGroupClone_;
    if (lastGroupClone_ != nullptr) lastGroupClone_->nextInGroup_ = this;
    nextInGroup_ = nullptr;
    lastGroupClone_ = button->nextInGroup_ != nullptr ? this : nullptr;
}

// --- Menu button

MenuButtonControl::MenuButtonControl(ContainerPane* parent) : Control(parent, 0) {}

MenuButtonControl::MenuButtonControl(ContainerPane* parent, GdiPort* port, ResourceFile* file,
                                     int16_t resourceId, int32_t commandId)
    : MenuButtonControl(parent) {
    const ByteVector bytes = LoadControlResource(file, "XMBU"_code, resourceId);
    const auto resource = ReadMenuButtonResource(bytes);
    if (!resource) return;
    BindCommand(commandId != 0 ? commandId : resource->commandId);
    SetStoredTitle(*this, *file, resource->title);
    int32_t natural = 0;
    int32_t height = 0;
    if (port != nullptr) {
        // The look and then the font are set first, because the widths and the line height below
        // are measured with them.
        port->SetLook(GetLookIndex());
        port->UseLookFont(font_role::kLabel);
        // Four spaces serve as the padding beside the title: with a space 3 wide and a title 40
        // wide, the natural width is 52.
        natural = kNaturalSpaces * static_cast<int32_t>(port->MeasureChar(u' ', TextEncoding::Mac));
        if (HasTitle(*this)) natural += static_cast<int32_t>(port->MeasureString(*GetTitle()));
        height = port->GetLineHeight() + kMenuButtonPadding;
    }
    naturalWidth_ = static_cast<int16_t>(natural);
    MoveTo(0, 0);
    ResizeTo(naturalWidth_, height);
    MakeMenu(port, file, resource->menuKind, resource->commandId, resource->menuId);
}

MenuButtonControl::~MenuButtonControl() {
    // A menu can be shared between a button and its clones, so its owner is cleared only when that
    // is this button.
    if (menu_ != nullptr && menu_->GetOwnerPane() == this) menu_->SetOwnerPane(nullptr);
}

void MenuButtonControl::MakeMenu(GdiPort* port, ResourceFile* file, FourCharCode kind,
                                 int32_t commandId, int16_t menuId) {
    switch (kind) {
        case "FONT"_code:
            menu_ =
                std::make_shared<FontNameMenu>(this, port, commandId, FontNameMenu::FontList::All);
            break;
        case "FNTT"_code:
            menu_ = std::make_shared<FontNameMenu>(this, port, commandId,
                                                   FontNameMenu::FontList::Scalable);
            break;
        case "HCOL"_code: menu_ = std::make_shared<PalettePopupMenu>(this, port, commandId); break;
        case "HPAT"_code: menu_ = std::make_shared<PatternPopupMenu>(this, port, commandId); break;
        case "TEXT"_code:
            menu_ = std::make_shared<ResourceMenu>(this, port, commandId, file, menuId);
            break;
        // An unlisted kind leaves menu_ null, and Click then returns before it touches the
        // command.
        default: return;
    }
    menu_->SetFontRole(font_role::kLabel);
}

namespace {

// The dock sides, by their numbers, on which a menu opens beside its button: floating, left and
// right. On the others it opens below.
constexpr uint8_t kSidesOpeningBeside[] = {0, 1, 3};

bool OpensBeside(uint8_t side) {
    return std::ranges::find(kSidesOpeningBeside, side) != std::end(kSidesOpeningBeside);
}

}  // namespace

void MenuButtonControl::SetPopupSide(uint8_t side) {
    if (side == popupSide_) return;
    popupSide_ = side;
    int32_t width = naturalWidth_;
    if (OpensBeside(side)) {
        const int32_t parentWidth = GetParent() != nullptr ? GetParent()->GetWidth() : 0;
        // A menu opening beside its button makes the button follow the parent's width, but never
        // below the natural width. With a natural width of 60, a parent of 100 gives 92 and a
        // parent of 50 gives 60.
        width = std::max<int32_t>(parentWidth - kRightSideInset, naturalWidth_);
    }
    if (width != GetWidth()) ResizeTo(width, GetHeight());
}

void MenuButtonControl::SetLook(int16_t look) {
    Control::SetLook(look);
    if (menu_ != nullptr) menu_->SetLook(static_cast<uint8_t>(look));
}

void MenuButtonControl::Draw(GdiPort& port) {
    const RenderMode mode = GetRenderMode();
    if (mode == RenderMode::Neutral) {
        DrawLookPartTitled(port, look_part::kMenuButton, look_state::kNormal, GetTitle(), nullptr);
        return;
    }
    if (mode != RenderMode::Normal) return;
    NamedCommand* command = GetCommand();
    const int16_t state = command == nullptr || !GetEnabledFlag()
                              ? look_state::kDisabled
                              : static_cast<int16_t>(command->GetLong());
    DrawLookPartTitled(port, look_part::kMenuButton, state, GetTitle(), nullptr);
}

void MenuButtonControl::Click(const PanePoint&) {
    NamedCommand* command = GetCommand();
    FinishTip();
    if (command == nullptr || menu_ == nullptr) return;
    // The source is null so that this button, too, is among the controls told. The immediate
    // redraw on the next line shows it pressed before the menu starts tracking.
    command->SetLong(nullptr, look_state::kPressed, Redraw::Later);
    InvalidateAll(Redraw::Now);
    int32_t h = 0;
    int32_t v = 0;
    GetScreenOrigin(h, v);
    // For a button of 60 by 20 with its origin at 100, 200, the menu opens at 160, 200 when beside
    // and at 100, 220 when below.
    if (OpensBeside(popupSide_)) {
        h += GetWidth();
    } else {
        v += GetHeight();
    }
    // Set at each click, since a clone sharing this menu may have been its last owner.
    menu_->SetOwnerPane(this);
    static_cast<void>(menu_->TrackPopup(h, v));
    // The command is fetched and tested again after the menu has run, instead of relying on the
    // pointer read before it.
    if (GetCommand() != nullptr) GetCommand()->SetLong(nullptr, look_state::kNormal, Redraw::Later);
    InvalidateAll(Redraw::Now);
}

Pane* MenuButtonControl::Clone(ContainerPane* parent, GdiPort* port) {
    auto* clone = new MenuButtonControl(parent);
    clone->CopyFrom(parent, *this, port);
    return clone;
}

void MenuButtonControl::CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) {
    Control::CopyFrom(parent, source, port);
    const auto* button = dynamic_cast<const MenuButtonControl*>(&source);
    if (button == nullptr) return;
    // The clone uses the same menu object, which lives until the last button holding it is gone.
    menu_ = button->menu_;
    naturalWidth_ = button->naturalWidth_;
}

}  // namespace kz
