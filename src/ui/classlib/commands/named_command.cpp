/*
 * Holds a command's name, enabled state, value and list of choices, and keeps the panes, menus and
 * menu bars that show it up to date. Setters compare first, store, then go through NotifyChanged,
 * except that SetName tells only the menus and bars. In a radio group the leader's value is the id
 * of the chosen member and each member's value is 1 or 0, so SetValue updates the rest of the
 * group as well. Observers and group links are plain pointers, not owned, and the destructor
 * undoes them on both sides. Observer lists are copied before each round of calls, so an observer
 * may unbind itself while being told.
 */
#include "ui/classlib/commands/named_command.h"

#include <algorithm>

#include "foundation/classlib/arrays/handle_array.h"
#include "foundation/classlib/values/scalar_values.h"
#include "ui/classlib/commands/command_observers.h"
#include "ui/classlib/controls/control.h"

namespace kz {

namespace {

// Null and repeated entries are ignored, so one unbind undoes any number of binds.
template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (item != nullptr && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

template <typename T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}

bool IsLong(const ValueBase* value) {
    return value != nullptr && value->GetKind() == ValueKind::Long;
}

std::unique_ptr<ValueBase> NewLong(int32_t number) {
    return std::unique_ptr<ValueBase>(new LongValueBox(number));
}

}  // namespace

NamedCommand::NamedCommand(int32_t id, const String& name, bool radioLeader)
    : id_(id), radioLeader_(radioLeader) {
    name_.SetText(name.Run());
}

NamedCommand::NamedCommand(int32_t id) : id_(id), radioLeader_(false) {}

NamedCommand::~NamedCommand() {
    for (Control* pane : std::vector(boundPanes_)) pane->ForgetCommand(*this);
    for (Menu* menu : std::vector(listeners_)) MenuCommandDestroyed(*menu, *this);
    for (MenuBar* bar : std::vector(menuBars_)) MenuBarCommandDestroyed(*bar, *this);
    // The group is unlinked in both directions, so leader and members can be destroyed in either
    // order. Members are kept when the list is emptied because the leader does not own them.
    if (leader_ != nullptr) leader_->RemoveRadioMember(this);
    for (BaseObject* member : members_) static_cast<NamedCommand*>(member)->leader_ = nullptr;
    members_.RemoveAll(RemovedObjects::Keep);
    if (!choicesBorrowed_) delete choices_;
}

// A missing value also reads as 0; IsNull tells the two apart.
int32_t NamedCommand::GetLong() const {
    return value_ ? value_->GetLong() : 0;
}

void NamedCommand::GetText(String& text) const {
    text.ClearText();
    if (value_) value_->FormatTo(text);
}

bool NamedCommand::IsNull() const {
    return !value_ || value_->IsNull();
}

void NamedCommand::ReplaceValue(std::unique_ptr<ValueBase> value) {
    value_ = std::move(value);
}

// For number 12 the member of id 12 gets 1 and the others 0; kMixedRadioValue gives every member
// 2. A member whose value is of another kind, or absent, first receives a new long.
void NamedCommand::ApplyLeaderValue(int32_t number) {
    for (BaseObject* object : members_) {
        auto* member = static_cast<NamedCommand*>(object);
        if (!IsLong(member->value_.get())) member->ReplaceValue(NewLong(0));
        if (!member->value_) continue;
        const int32_t shown = number == kMixedRadioValue ? 2 : number == member->id_ ? 1 : 0;
        member->value_->SetLong(shown);
    }
}

// Choosing member 12 with any nonzero number stores 1 in the value being set, 0 in the other
// members and 12 in the leader. The caller's value object is changed in place, so SetValue
// afterwards stores the 1. Zero returns at once: the member is switched off and the leader keeps
// its number.
void NamedCommand::ApplyMemberValue(ValueBase* value, int32_t number) {
    if (number == 0) return;
    if (value != nullptr) value->SetLong(1);
    for (BaseObject* object : leader_->members_) {
        auto* member = static_cast<NamedCommand*>(object);
        if (member == this) continue;
        if (!IsLong(member->value_.get())) member->ReplaceValue(NewLong(0));
        if (member->value_) member->value_->SetLong(0);
        member->NotifyChanged(nullptr, Redraw::Later);
    }
    if (!IsLong(leader_->value_.get())) leader_->ReplaceValue(NewLong(0));
    if (leader_->value_) leader_->value_->SetLong(id_);
}

// Under Adopt the command takes ownership of value; otherwise it stores a clone and the caller
// keeps the original.
void NamedCommand::SetValue(Pane* source, ValueBase* value, Adoption adoption, Redraw notify) {
    NotifyChanged(source, Redraw::Later);
    const int32_t number = value != nullptr ? value->GetLong() : 0;
    if (radioLeader_) {
        ApplyLeaderValue(number);
    } else if (leader_ != nullptr) {
        ApplyMemberValue(value, number);
    }
    // The command already owns this object, and resetting the pointer to itself would delete it.
    if (value == value_.get()) return;
    if (value == nullptr) {
        value_.reset();
    } else if (adoption == Adoption::Adopt) {
        value_.reset(value);
    } else {
        value_ = value->Clone();
    }
    if (notify == Redraw::Now) NotifyChanged(nullptr, notify);
}

// Reuses an existing long and replaces a value of any other kind. It notifies nobody; that is left
// to the caller.
void NamedCommand::SetLongInPlace(int32_t number) {
    if (value_ && !IsLong(value_.get())) value_.reset();
    if (!value_) {
        value_ = NewLong(number);
        return;
    }
    value_->SetLong(number);
}

void NamedCommand::SetLong(Pane* source, int32_t number, Redraw notify) {
    if (radioLeader_ || leader_ != nullptr) {
        if (IsLong(value_.get()) && !value_->IsNull() && value_->GetLong() == number) return;
        // The group rules live in SetValue, so the number goes there as a value. It sits on the
        // stack and must be copied, never adopted.
        LongValueBox temporary(number);
        SetValue(source, &temporary, Adoption::Copy, notify);
        return;
    }
    const bool unchanged = IsLong(value_.get()) && !value_->IsNull() && value_->GetLong() == number;
    // A null value holding the same number still counts as a change.
    if (unchanged) return;
    SetLongInPlace(number);
    NotifyChanged(source, notify);
}

void NamedCommand::SetText(Pane* source, const String& text, Redraw notify) {
    auto* current = dynamic_cast<String*>(value_.get());
    // A fixed-size string too short for the text is treated as absent, so it is replaced by a
    // clone instead of being assigned to.
    if (current != nullptr && !current->IsGrowable() && current->GetCapacity() < text.GetLength())
        current = nullptr;
    if (current == nullptr) {
        value_ = text.Clone();
    } else {
        if (current->CompareWith(text, LetterCase::Respect) == 0 && !current->IsNull()) return;
        current->Assign(text);
        // ClearValue may have left the string marked null with its old text, so the mark has to be
        // lifted along with the assignment.
        current->SetNull(false);
    }
    NotifyChanged(source, notify);
}

// The value object stays and is only marked null, which lets a later setter of the same kind reuse
// it.
void NamedCommand::ClearValue(Pane* source, Redraw notify) {
    if (!value_ || value_->IsNull()) return;
    value_->SetNull(true);
    NotifyChanged(source, notify);
}

void NamedCommand::SetEnabled(bool enabled, Redraw notify) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Panes are only marked for later here; the notify argument takes effect in the NotifyChanged
    // call that follows.
    for (Control* pane : std::vector(boundPanes_)) pane->SetEnabled(enabled, Redraw::Later);
    NotifyChanged(nullptr, notify);
}

void NamedCommand::SetName(const String& name) {
    if (name_.CompareWith(name, LetterCase::Respect) == 0) return;
    name_.SetText(name.Run());
    for (Menu* menu : std::vector(listeners_)) MenuCommandChanged(*menu, *this);
    for (MenuBar* bar : std::vector(menuBars_)) MenuBarCommandChanged(*bar, *this);
}

// Unless borrowed is set, the command owns the list and deletes it on replacement or destruction.
// Passing the list already held changes nothing, its ownership included.
void NamedCommand::SetChoices(ValueBase* choices, bool borrowed) {
    if (choices == choices_) return;
    if (!choicesBorrowed_) delete choices_;
    choices_ = choices;
    choicesBorrowed_ = borrowed;
}

// The value takes on the element kind of the list before the element is copied in, so a text value
// is discarded when the choices are longs. Without a HandleArray as choices nothing happens.
void NamedCommand::SelectChoice(Pane* source, int32_t index, Redraw notify) {
    auto* choices = dynamic_cast<HandleArray*>(choices_);
    if (choices == nullptr) return;
    const ValueKind kind = choices->GetElementKind();
    if (value_ && value_->GetKind() != kind) value_.reset();
    if (!value_) value_ = NewValueOfKind(kind);
    if (!value_) return;
    choices->CopyTo(*value_, index);
    NotifyChanged(source, notify);
}

// A null argument searches for the command's own value. The result 0 stands for no list, no value
// and not found alike.
int32_t NamedCommand::FindChoice(const ValueBase* value) const {
    const auto* choices = dynamic_cast<const HandleArray*>(choices_);
    const ValueBase* wanted = value != nullptr ? value : value_.get();
    if (choices == nullptr || wanted == nullptr) return 0;
    const int32_t found = choices->FindValue(*wanted);
    return found == kElementNotFound ? 0 : found;
}

// The source pane is not marked dirty; with a null source every bound pane is. Menus and bars are
// told in both cases.
void NamedCommand::NotifyChanged(Pane* source, Redraw redraw) {
    for (Control* pane : std::vector(boundPanes_)) {
        if (pane != source) pane->MarkDirty(redraw);
    }
    for (Menu* menu : std::vector(listeners_)) MenuCommandChanged(*menu, *this);
    for (MenuBar* bar : std::vector(menuBars_)) MenuBarCommandChanged(*bar, *this);
}

void NamedCommand::BindPane(Control* pane) {
    AddOnce(boundPanes_, pane);
}

void NamedCommand::UnbindPane(Control* pane) {
    RemoveFrom(boundPanes_, pane);
}

void NamedCommand::AddListener(Menu* menu) {
    AddOnce(listeners_, menu);
}

void NamedCommand::RemoveListener(Menu* menu) {
    RemoveFrom(listeners_, menu);
}

void NamedCommand::AddMenuBar(MenuBar* bar) {
    AddOnce(menuBars_, bar);
}

void NamedCommand::RemoveMenuBar(MenuBar* bar) {
    RemoveFrom(menuBars_, bar);
}

// Does nothing unless this command was made a leader. The member's own leader_ is not touched
// here.
void NamedCommand::AddRadioMember(NamedCommand* member) {
    if (radioLeader_ && member != nullptr) members_.Add(member);
}

void NamedCommand::RemoveRadioMember(NamedCommand* member) {
    members_.RemoveObject(member, RemovedObjects::Keep);
}

}  // namespace kz
