// The engine's form events of a controller's dialog, each turned into a call of one of its
// virtual operations, and the events of modeless dialogs, which may end the dialog and delete the
// controller.
#include <algorithm>
#include <type_traits>

#include "api/bridge/controller/dialog_call.h"
#include "api/bridge/controller/form_controller.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "ui/classlib/commands/key_event.h"

namespace kz {

namespace {

// The form events that reach the controller, by the low byte of the event code.
enum class ControllerEvent : uint8_t {
    MouseDown = 4,
    Form10 = 10,
    Activated = 11,
    Deactivated = 12,
    Mouse13 = 13,
    Object14 = 14,
    Object15 = 15,
    Drag16 = 16,
    Key17 = 17,
    Menu = 18,
    ObjectChanged = 20,
    Drag21 = 21,
    Mouse25 = 25,
    Form27 = 27,
    Key28 = 28,
    Form29 = 29,
};

constexpr int32_t kEventCodeMask = 0xFF;

// The Edit menu, whose items go to the edit operations: 1 undo, 3 cut ... 7 select all.
constexpr int16_t kEditMenu = 262;
enum EditItem : int16_t { kUndo = 1, kCut = 3, kCopy, kPaste, kClear, kSelectAll };

// The Toolbox modifier bits that the mouse events pass on.
constexpr int16_t kCommandKeyBit = 8;
constexpr int16_t kOptionKeyBit = 11;
constexpr int16_t kControlKeyBit = 12;

// Object names go to the rectangle query at most this long.
constexpr size_t kLongestRectName = 40;

uint8_t ModifierBit(const KZEventRecord& event, int16_t bit) {
    return static_cast<uint8_t>((static_cast<uint16_t>(event.modifiers) >> bit) & 1);
}

}  // namespace

void FormController::DispatchMenu(int32_t message) {
    if (message == 0) return;
    const auto menu = static_cast<int16_t>(static_cast<uint32_t>(message) >> 16);
    const auto item = static_cast<int16_t>(message & 0xFFFF);
    if (menu != kEditMenu) {
        MenuCommand(menu, item);
        return;
    }
    switch (item) {
        case kUndo: EditUndo(); break;
        case kCut: EditCut(); break;
        case kCopy: EditCopy(); break;
        case kPaste: EditPaste(); break;
        case kClear: EditClear(); break;
        case kSelectAll: EditSelectAll(); break;
        default: break;
    }
}

void FormController::DispatchMouse(const KZEventRecord& event, const String& object,
                                   int32_t formEvent) {
    const int16_t page = GetPage();
    KZRect rect{};
    DialogCall call(dialog_);
    const std::string name = object.ToBytes(TextEncoding::Windows);
    call.PutObject(name.substr(0, kLongestRectName).c_str());
    call->number2 = BridgeCall::AddressValue(&rect);
    call.Send(KZEpDialogGetObjectRect);
    const int32_t x = event.whereH - rect.left, y = event.whereV - rect.top;
    const uint8_t control = ModifierBit(event, kControlKeyBit);
    const uint8_t command = ModifierBit(event, kCommandKeyBit);
    const uint8_t option = ModifierBit(event, kOptionKeyBit);
    switch (static_cast<ControllerEvent>(formEvent)) {
        case ControllerEvent::MouseDown:
            OnMouseEvent4(object, page, x, y, control, command, option);
            break;
        case ControllerEvent::Mouse25:
            OnMouseEvent25(object, page, x, y, control, command, option);
            break;
        default: OnMouseEvent13(object, page, x, y); break;
    }
}

DragEventInfo FormController::ReadDragInfo(const String& object) {
    DragEventInfo drag;
    drag.source.Assign(object);
    drag.page = GetPage();
    DialogCall info(dialog_);
    info.Send(KZEpDialogGetEventInfo);
    drag.first = info->number2;
    drag.word = static_cast<int16_t>(static_cast<uint32_t>(info->number2) & 0xFFFF);
    drag.second = info->number3;
    drag.otherDialog = info->number4;
    drag.last = info->longint;
    info.TakeAlpha(drag.source);
    info.TakeName(drag.otherName);
    DialogCall other(drag.otherDialog);
    other.Send(KZEpDialogGetPage);
    drag.otherPage = static_cast<int16_t>(other->number2);
    return drag;
}

void FormController::Dispatch(KZEventRecord& event, const String& object, int32_t formEvent) {
    const int16_t page = GetPage();
    switch (static_cast<ControllerEvent>(formEvent)) {
        case ControllerEvent::MouseDown:
        case ControllerEvent::Mouse13:
        case ControllerEvent::Mouse25: DispatchMouse(event, object, formEvent); break;
        case ControllerEvent::Form10: OnFormEvent10(); break;
        case ControllerEvent::Activated: OnFormEvent11(); break;
        case ControllerEvent::Deactivated: OnFormEvent12(); break;
        case ControllerEvent::Object14: OnObjectEvent14(object, page); break;
        case ControllerEvent::Object15: OnObjectEvent15(object, page); break;
        case ControllerEvent::Drag16: OnDragEvent16(ReadDragInfo(object)); break;
        case ControllerEvent::Drag21: OnDragEvent21(ReadDragInfo(object)); break;
        case ControllerEvent::Key17:
        case ControllerEvent::Key28: {
            EventRecord record = FromEntryEvent(event);
            const KeyEvent key(record);
            if (formEvent == static_cast<int32_t>(ControllerEvent::Key17)) {
                OnKeyEvent17(object, page, key);
            } else {
                OnKeyEvent28(object, page, key);
            }
            break;
        }
        case ControllerEvent::Menu: DispatchMenu(event.message); break;
        case ControllerEvent::ObjectChanged: OnObjectEvent20(object, page); break;
        case ControllerEvent::Form27: OnFormEvent27(page); break;
        case ControllerEvent::Form29: OnFormEvent29(page); break;
        default: break;
    }
}

// The engine calls them as it calls a package's procedures.
static_assert(std::is_same_v<decltype(&ControllerEventProcedure), KZDialogEventProcedure>);
static_assert(std::is_same_v<decltype(&ModelessEventProcedure), KZModelessDialogProcedure>);

// Never keeps an event from the dialog: the controller only watches.
int32_t ControllerEventProcedure(int32_t dialog, KZEventRecord* event, const uint8_t* object,
                                 int32_t formEvent) {
    FormController* controller = FindFormController(dialog);
    if (controller == nullptr || event == nullptr) return 0;
    Text255 name;
    if (object != nullptr) name.SetPascal(PStringView::At(object));
    {
        const ScopedPort kept;
        controller->Dispatch(*event, name, formEvent & kEventCodeMask);
    }
    controller->RedrawChangedObjects();
    return 0;
}

// Runs the event through the engine's dialog; a step that ends the dialog closes it and deletes
// the controller, so nothing of it is touched after CloseModeless.
int32_t ModelessEventProcedure(int32_t dialog, KZEventRecord* event) {
    FormController* controller = FindFormController(dialog);
    if (controller == nullptr) return 0;
    DialogCall call(dialog);
    call->number2 = BridgeCall::AddressValue(reinterpret_cast<void*>(&ControllerEventProcedure));
    call->number3 = BridgeCall::AddressValue(event);
    call.Send(KZEpDialogDoEvent);
    if (call->longint == 0) return 0;
    controller->continue_ = 1;
    if (call->integer != 0) {
        const int16_t page = controller->GetPage();
        Text255 name;
        name.SetPascal(PStringView::At(call->alpha));
        if (NamesAnObject(name)) {
            controller->OnObjectChanged(name, page);
            controller->RedrawChangedObjects();
        }
    }
    if (call->flag2 != 0) {
        Text255 name;
        name.SetPascal(PStringView::At(call->alpha));
        controller->Validate(name, controller->GetPage(), call->flag1 != 0);
    }
    if (controller->continue_ == 0) controller->CloseModeless();
    return 1;
}

}  // namespace kz
