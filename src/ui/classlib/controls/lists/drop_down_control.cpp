#include "ui/classlib/controls/lists/drop_down_control.h"

#include <algorithm>
#include <memory>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/keys/key_tables.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/charset_converter.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/controls/control_resources.h"
#include "ui/classlib/controls/edit_control.h"
#include "ui/classlib/controls/lists/popup_list_pane.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/text/key_filters.h"
#include "ui/classlib/text/plain_text_pane.h"

namespace kz {

namespace {

constexpr int32_t kDefaultWidth = 60;
constexpr int32_t kDefaultHeight = 20;
// The point OpenPopup is given when a key opens the list: outside the arrow box.
constexpr int32_t kNoPoint = -32000;

bool IsStringValue(const ValueBase* value) {
    return value != nullptr && value->GetKind() == ValueKind::String;
}

Text255 ItemText(const std::string& stored) {
    Text255 text;
    text.SetText(TextRun(stored, TextEncoding::Mac));
    return text;
}

}  // namespace

DropDownControl::DropDownControl(ContainerPane* parent, int32_t commandId)
    : ListControl(parent, commandId) {}

DropDownControl::~DropDownControl() = default;

DropDownControl::DropDownControl(ContainerPane* parent, GdiPort*, ResourceFile* file,
                                 int16_t resourceId, int32_t commandId)
    : ListControl(parent, 0) {
    SetId(resourceId);
    if (file == nullptr || resourceId == 0) return;
    const auto resource = ReadDropDownResource(LoadControlResource(file, "XDRP"_code, resourceId));
    if (!resource) {
        MoveTo(0, 0);
        ResizeTo(kDefaultWidth, kDefaultHeight);
        return;
    }
    BindCommand(commandId != 0 ? commandId : resource->place.commandId);
    SetEditable(resource->editable);
    SetActive(true);
    visibleRows_ = resource->visibleRows != 0 ? resource->visibleRows : kDefaultVisibleRows;
    MoveTo(resource->place.left, resource->place.top);
    ResizeTo(resource->place.width, resource->place.height);
    Text255 title;
    if (!resource->title.empty()) {
        ResolveControlTitle(*file, resource->title, title);
        SetTitle(title);
    }
    NamedCommand* command = GetCommand();
    if (command == nullptr) return;
    bool owned = true;
    if (HandleArray* list = MakeList(*file, *resource, owned)) {
        list->SetSorted(resource->sorted);
        list->SetCurrent(1);
        command->SetChoices(list, !owned);
        if (list->GetCount() >= 1) list->FormatTo(title, nullptr, 1);
    }
    command->SetValue(this, &title, Adoption::Copy, Redraw::Later);
    keyFilter_ = MakeKeyFilter(resource->keyFilter);
}

HandleArray* DropDownControl::MakeList(ResourceFile& file, const DropDownResource& resource,
                                       bool& owned) {
    owned = true;
    const auto& items = resource.items;
    switch (resource.listSource) {
        case "FONT"_code:
        case "FNTT"_code: {
            if (TheSystem == nullptr) return nullptr;
            owned = false;
            const auto list = resource.listSource == "FONT"_code
                                  ? SystemServices::FontList::All
                                  : SystemServices::FontList::Scalable;
            return const_cast<ObjectArray*>(&TheSystem->GetFontNameList(list));
        }
        case "LONG"_code: {
            auto* numbers = new LongArray();
            for (const std::string& item : items) numbers->AppendLong(ItemText(item).GetLong());
            return numbers;
        }
        case "REAL"_code: {
            auto* numbers = new RealArray();
            for (const std::string& item : items) numbers->AppendReal(ItemText(item).GetReal());
            return numbers;
        }
        case "TEXT"_code: {
            auto* texts = new ObjectArray();
            for (const std::string& item : items) {
                Text255 text;
                ResolveControlTitle(file, item, text);
                static_cast<void>(texts->AppendString(text));
            }
            return texts;
        }
        case "STR#"_code: {
            const Text255 name = ItemText(items.empty() ? resource.title : items.front());
            const auto id = static_cast<int16_t>(name.GetLong());
            std::unique_ptr<ObjectArray> texts =
                id != 0 ? file.NewStringList(id) : file.NewNamedStringList(name);
            return texts ? texts.release() : nullptr;
        }
        case "RES#"_code: {
            if (items.empty() || items.front().size() < kFourCharCodeLength) return nullptr;
            const std::string& first = items.front();
            const FourCharCode type =
                MakeFourCharCode(std::string_view(first).substr(0, kFourCharCodeLength));
            std::unique_ptr<ObjectArray> names = file.GetResourceNameList(type);
            return names && names->GetCount() > 0 ? names.release() : nullptr;
        }
        default: return nullptr;
    }
}

HandleArray* DropDownControl::GetChoiceList() const {
    return GetCommand() != nullptr ? dynamic_cast<HandleArray*>(GetCommand()->GetChoices())
                                   : nullptr;
}

bool DropDownControl::HasChoices() const {
    const HandleArray* list = GetChoiceList();
    return list != nullptr && list->GetCount() >= 1;
}

int32_t DropDownControl::GetListHeight(int32_t availableHeight) const {
    const HandleArray* list = GetChoiceList();
    if (list == nullptr) return 0;
    const int32_t rows = std::min<int32_t>(list->GetCount(), visibleRows_);
    return kRowHeight * std::min(availableHeight / kRowHeight, rows);
}

void DropDownControl::DrawField(GdiPort& port, const RectShape& rect) {
    if (GetRenderMode() == RenderMode::Neutral) {
        const Text255 empty;
        DrawLookPartTitled(port, look_part::kListRow, look_state::kNormal, &empty, &rect);
        return;
    }
    NamedCommand* command = GetCommand();
    if (command == nullptr) return;
    Text255 text;
    command->GetText(text);
    if (text.IsEmpty()) return;
    port.UseLookFont(font_role::kField);
    DrawLookPartTitled(port, look_part::kListRow,
                       GetEnabledFlag() ? look_state::kNormal : look_state::kDisabled, &text,
                       &rect);
}

void DropDownControl::BuildPopupContent(NativeControl& popup) {
    HandleArray* list = GetChoiceList();
    if (list == nullptr || list->GetCount() == 0) return;
    popupScroller_ = new ScrollerPane(&popup, ScrollBars::Vertical);
    popupScroller_->MoveTo(0, 0);
    popupScroller_->ResizeTo(popup.GetWidth(), popup.GetHeight());
    popupList_ = new ScrollPaneControl(popupScroller_, list);
    popupList_->SelectRow(list->GetCurrent());
}

void DropDownControl::AfterPopup() {
    popupScroller_ = nullptr;
    popupList_ = nullptr;
}

void DropDownControl::TakeCurrentRow() {
    NamedCommand* command = GetCommand();
    HandleArray* list = GetChoiceList();
    if (command == nullptr || list == nullptr || list->GetCurrent() == 0) return;
    Text255 text;
    list->FormatTo(text, nullptr, list->GetCurrent());
    if (IsStringValue(command->GetValue())) {
        command->GetValue()->AssignFromString(text);
    } else {
        command->SetValue(this, new Text255(text), Adoption::Adopt, Redraw::Later);
    }
}

void DropDownControl::OpenPopup(const PanePoint& point) {
    if (GetParent() == nullptr) return;
    if (GetEditor() != nullptr) GetEditor()->SelectAll();
    HandleArray* list = GetChoiceList();
    int32_t start = 1;
    if (list != nullptr) {
        if (const ValueBase* value = GetCommand()->GetValue()) {
            Text255 text;
            value->FormatTo(text);
            start = list->FindValue(text, 1);
        }
        list->SetCurrent(start);
    }
    TrackPopupList(point);
    if (WasCancelled()) {
        if (list != nullptr) list->SetCurrent(start);
    } else if (!IsCommitted() && list != nullptr && list->GetCurrent() != 0) {
        SetCommitted(true);
        TakeCurrentRow();
        static_cast<void>(GetParent()->HandleMessage(this, GetCommandId(), 0));
    }
    if (GetParent() != nullptr) InvalidateAll(Redraw::Later);
}

void DropDownControl::CreateListEditor() {
    const RectShape field = FieldRect();
    auto* editor = new PlainTextPane(this, &field);
    SetEditor(editor);
    editor->SetKeyFilter(keyFilter_.get());
    editor->SetModified(false);
    NamedCommand* command = GetCommand();
    if (command == nullptr) return;
    Text255 text;
    command->GetText(text);
    editor->SetText(&text);
    if (!IsStringValue(command->GetValue())) editor->InvalidateAll(Redraw::Now);
}

void DropDownControl::SyncFromCommand() {
    NamedCommand* command = GetCommand();
    if (command == nullptr) return;
    UpdateFromCommand();
    TakeCurrentRow();
    PlainTextPane* editor = GetEditor();
    if (editor == nullptr) return;
    Text255 text;
    command->GetText(text);
    editor->SetText(&text);
    editor->SelectAll();
    editor->SetModified(true);
}

void DropDownControl::OnGainFocus() {
    ListControl::OnGainFocus();
    if (GetEditor() != nullptr) GetEditor()->SelectAll();
}

bool DropDownControl::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    if (code >= CommandTable::kUndo && code <= CommandTable::kSelectAll && GetEditor() != nullptr)
        return GetEditor()->HandleMessage(sender, code, data);
    return ListControl::HandleMessage(sender, code, data);
}

bool DropDownControl::HasSelection() const {
    return GetEditor() != nullptr && GetEditor()->IsModified();
}

bool DropDownControl::Commit() {
    if (GetParent() == nullptr) return false;
    FinishTip();
    if (GetCommand() == nullptr) return false;
    if (IsCommitted()) return true;
    UpdateFromCommand();
    // Only a choice the handler takes counts as committed: a rejected one is offered again.
    bool taken = true;
    if (GetEditor() == nullptr) {
        taken = GetParent()->HandleMessage(this, GetCommandId(), 0);
    } else if (GetEditor()->IsModified()) {
        taken = CommitEditor();
    }
    SetCommitted(taken);
    return taken;
}

bool DropDownControl::CommitEditor() {
    NamedCommand& command = *GetCommand();
    PlainTextPane& editor = *GetEditor();
    Text255 old;
    command.GetText(old);
    Text255 typed;
    editor.GetText(typed);
    command.SetValue(this, &typed, Adoption::Copy, Redraw::Later);
    if (Send(command.GetId(), 0)) {
        Text255 taken;
        command.GetText(taken);
        editor.SetText(&taken);
        editor.SetModified(false);
        return true;
    }
    UpdateFromCommand();
    command.SetText(this, old, Redraw::Later);
    editor.OnGainFocus();
    editor.SelectAll();
    return false;
}

void DropDownControl::FollowTyping() {
    SetCancelled(false);
    HandleArray* list = GetChoiceList();
    if (popupList_ == nullptr || list == nullptr) return;
    Text255 pattern;
    GetEditor()->GetText(pattern);
    pattern.InsertChar(CurrentCharsetConverter().Wildcard(), pattern.GetLength() + 1);
    popupList_->SelectRow(list->FindValue(pattern, 1));
}

bool DropDownControl::HandleKey(const KeyEvent& key) {
    if (!IsDisplayed()) return false;
    FinishTip();
    SetCommitted(false);
    switch (key.GetKey()) {
        case extended_char::kTab:
            static_cast<void>(Commit());
            StopTracking();
            return false;
        case extended_char::kReturn:
        case extended_char::kEnter:
            // Return takes the row the list shows as current, which the pointer may have moved.
            if (IsTracking() && GetEditor() == nullptr) TakeCurrentRow();
            static_cast<void>(Commit());
            StopTracking();
            return true;
        case extended_char::kHome:
        case extended_char::kEnd:
        case extended_char::kPageUp:
        case extended_char::kPageDown:
        case extended_char::kUp:
        case extended_char::kDown:
            if (popupList_ != nullptr) return popupList_->HandleKey(key);
            if (HasChoices()) OpenPopup(PanePoint(kNoPoint, kNoPoint));
            return true;
        case extended_char::kEscape: {
            // With the list closed, Escape is left to the window (a dialog's cancel).
            const bool open = IsTracking();
            SetCancelled(true);
            StopTracking();
            return open;
        }
        default:
            if (PlainTextPane* editor = GetEditor()) {
                if (!editor->HandleKey(key)) return false;
                if (IsTracking()) FollowTyping();
                return true;
            }
            return popupList_ != nullptr && popupList_->HandleKey(key);
    }
}

bool DropDownControl::CanLoseFocus() {
    return WasCancelled() || Commit();
}

int32_t DropDownControl::GetCursorAt(const PanePoint& point) const {
    return IsEditable() && FieldRect().ContainsPoint(point) ? 1 : 0;
}

void DropDownControl::UpdateFromCommand() {
    NamedCommand* command = GetCommand();
    if (command == nullptr || IsStringValue(command->GetValue())) return;
    auto text = std::make_unique<Text255>();
    if (const ValueBase* old = command->GetValue()) {
        old->FormatTo(*text);
    } else if (const HandleArray* list = GetChoiceList();
               list != nullptr && list->GetCurrent() != 0) {
        list->FormatTo(*text, nullptr, list->GetCurrent());
    }
    command->SetValue(this, text.release(), Adoption::Adopt, Redraw::Later);
}

Pane* DropDownControl::Clone(ContainerPane* parent, GdiPort* port) {
    auto* clone = new DropDownControl(parent, GetCommandId());
    clone->CopyFrom(parent, *this, port);
    return clone;
}

}  // namespace kz
