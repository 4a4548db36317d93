#include "ui/classlib/controls/edit_control.h"

#include "foundation/classlib/keys/key_tables.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/controls/control_resources.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/shapes/shape.h"
#include "ui/classlib/text/key_filters.h"
#include "ui/classlib/text/plain_text_pane.h"

namespace kz {

namespace {

constexpr int32_t kEditorInset = 2;
constexpr int32_t kTextCursor = 1;

bool IsEditCommand(int32_t code) {
    return code >= CommandTable::kUndo && code <= CommandTable::kSelectAll;
}

}  // namespace

std::unique_ptr<KeyFilter> MakeKeyFilter(int16_t code) {
    switch (static_cast<KeyFilterKind>(code)) {
        case KeyFilterKind::SignedInteger: return std::make_unique<SignedIntegerKeyFilter>();
        case KeyFilterKind::UnsignedInteger: return std::make_unique<UnsignedIntegerKeyFilter>();
        case KeyFilterKind::SignedDecimal: return std::make_unique<SignedDecimalKeyFilter>();
        case KeyFilterKind::UnsignedDecimal: return std::make_unique<UnsignedDecimalKeyFilter>();
        default: return nullptr;
    }
}

EditControl::EditControl(ContainerPane* parent, GdiPort*, ResourceFile* file, int16_t resourceId,
                         int32_t commandId)
    : Control(parent, 0) {
    SetId(resourceId);
    SetCursorId(kTextCursor);
    SetActive(true);
    MarkDirty(Redraw::Later);
    const auto resource = ReadEditFieldResource(LoadControlResource(file, "XEDT"_code, resourceId));
    if (!resource) return;
    BindCommand(commandId != 0 ? commandId : resource->place.commandId);
    MoveTo(resource->place.left, resource->place.top);
    ResizeTo(resource->place.width, resource->place.height);
    if (!resource->title.empty()) {
        Text255 title;
        ResolveControlTitle(*file, resource->title, title);
        SetTitle(title);
    }
    keyFilter_ = MakeKeyFilter(resource->keyFilter);
}

EditControl::~EditControl() {
    DeleteEditor(nullptr);
}

void EditControl::DeleteEditor(Pane* newFocus) {
    if (editor_ == nullptr) return;
    editor_->OnLoseFocus(newFocus);
    delete std::exchange(editor_, nullptr);
}

void EditControl::CreateEditor() {
    const RectShape frame(kEditorInset, kEditorInset, GetWidth() - 2 * kEditorInset,
                          GetHeight() - 2 * kEditorInset);
    editor_ = new PlainTextPane(this, &frame);
    editor_->SetModified(false);
    if (NamedCommand* command = GetCommand()) {
        Text255 text;
        command->GetText(text);
        editor_->SetText(&text);
    }
    editor_->SetKeyFilter(keyFilter_.get());
    editor_->InvalidateAll(Redraw::Now);
}

void EditControl::SetKeyFilter(std::unique_ptr<KeyFilter> filter) {
    keyFilter_ = std::move(filter);
    if (editor_ != nullptr) editor_->SetKeyFilter(keyFilter_.get());
}

void EditControl::SetActive(bool active) {
    Control::SetActive(active);
    SetCursorId(IsActive() ? kTextCursor : 0);
}

void EditControl::OnGainFocus() {
    Control::OnGainFocus();
    if (editor_ == nullptr) {
        CreateEditor();
        ClearDirty();
    }
    editor_->OnGainFocus();
    editor_->SelectAll();
}

void EditControl::OnLoseFocus(Pane* newFocus) {
    Control::OnLoseFocus(newFocus);
    DeleteEditor(newFocus);
    MarkDirty(Redraw::Later);
}

bool EditControl::Commit() {
    FinishTip();
    NamedCommand* command = GetCommand();
    if (command == nullptr || editor_ == nullptr || !editor_->IsModified()) return true;
    UpdateFromCommand();
    ValueBase* value = command->GetValue();
    if (value == nullptr) return true;
    Text255 old;
    command->GetText(old);
    Text255 typed;
    editor_->GetText(typed);
    value->AssignFromString(typed);
    if (Send(command->GetId(), 0)) {
        Text255 taken;
        command->GetText(taken);
        if (editor_ != nullptr) {
            editor_->SetText(&taken);
            editor_->SetModified(false);
        }
        return true;
    }
    value->AssignFromString(old);
    if (editor_ != nullptr) {
        editor_->OnGainFocus();
        editor_->SelectAll();
    }
    return false;
}

bool EditControl::HandleKey(const KeyEvent& key) {
    if (IsHidden() || !IsFocused() || !IsShown() || editor_ == nullptr) return false;
    FinishTip();
    if (editor_->HandleKey(key)) {
        editor_->SetModified(true);
        return true;
    }
    if ((key.GetModifiers() & key_modifier::kCommand) != 0) return false;
    if (key.GetKey() != extended_char::kReturn && key.GetKey() != extended_char::kEnter)
        return false;
    if (editor_->IsModified()) static_cast<void>(Commit());
    return true;
}

void EditControl::Click(const PanePoint& point) {
    if (!IsActive() || !GetEnabledFlag()) return;
    if (!IsFocused()) RequestFocus();
    if (editor_ == nullptr || !IsFocused()) return;
    editor_->Click(PanePoint(point.GetH() - editor_->GetH(), point.GetV() - editor_->GetV()));
}

void EditControl::Draw(GdiPort& port) {
    port.UseLookFont(font_role::kField);
    const RenderMode mode = GetRenderMode();
    if (mode == RenderMode::Neutral) {
        DrawLookPart(port, look_part::kEditFrame, look_state::kNormal, nullptr);
        return;
    }
    if (mode != RenderMode::Normal) return;
    NamedCommand* command = GetCommand();
    const bool bound = command != nullptr && GetEnabledFlag();
    if (bound && editor_ != nullptr) {
        if (IsDirty()) {
            ClearDirty();
            UpdateFromCommand();
            if (command->GetValue() != nullptr &&
                command->GetValue()->GetKind() == ValueKind::String) {
                Text255 text;
                command->GetText(text);
                editor_->SetText(&text);
            }
        }
        DrawLookPart(port, look_part::kEditFrame, look_state::kNormal, nullptr);
    } else if (bound) {
        UpdateFromCommand();
        const ValueBase* value = command->GetValue();
        if (value != nullptr && value->GetKind() == ValueKind::String) {
            Text255 text;
            command->GetText(text);
            DrawLookPartTitled(port, look_part::kEditFrame, look_state::kNormal, &text, nullptr);
        } else {
            DrawLookPart(port, look_part::kEditFrame, look_state::kDisabled, nullptr);
        }
    } else {
        DrawLookPart(port, look_part::kEditFrame, look_state::kDisabled, nullptr);
    }
    ClearDirty();
}

void EditControl::ResizeTo(int32_t width, int32_t height) {
    Control::ResizeTo(width, height);
    if (editor_ == nullptr) return;
    editor_->MoveTo(kEditorInset, kEditorInset);
    editor_->ResizeTo(width - 2 * kEditorInset, height - 2 * kEditorInset);
}

void EditControl::SetShown(bool shown) {
    if (shown == IsShown()) return;
    Control::SetShown(shown);
    if (!IsFocused()) return;
    SetFocusedFlag(false);
    Send(message::kLostFocus, 0);
}

void EditControl::SetHighlighted(bool highlighted) {
    if (editor_ != nullptr) editor_->SetHighlighted(highlighted);
}

bool EditControl::AcceptsClipboardType(FourCharCode type) const {
    return editor_ != nullptr && editor_->AcceptsClipboardType(type);
}

uint32_t EditControl::GetCommandStatus() const {
    return editor_ != nullptr ? editor_->GetCommandStatus() : 0;
}

bool EditControl::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    if (IsEditCommand(code) && editor_ != nullptr)
        return editor_->HandleMessage(sender, code, data);
    return Pane::HandleMessage(sender, code, data);
}

bool EditControl::HasSelection() const {
    return editor_ != nullptr && editor_->IsModified();
}

void EditControl::Dispose() {
    DeleteEditor(nullptr);
    Control::Dispose();
}

void EditControl::UpdateFromCommand() {
    NamedCommand* command = GetCommand();
    if (command == nullptr) return;
    const ValueBase* old = command->GetValue();
    if (old != nullptr && old->GetKind() == ValueKind::String) return;
    auto text = std::make_unique<Text255>();
    if (old != nullptr) old->FormatTo(*text);
    command->SetValue(this, text.release(), Adoption::Adopt, Redraw::Later);
}

Pane* EditControl::Clone(ContainerPane* parent, GdiPort* port) {
    auto* clone = new EditControl(parent, port, nullptr, 0, 0);
    clone->CopyFrom(parent, *this, port);
    return clone;
}

}  // namespace kz
