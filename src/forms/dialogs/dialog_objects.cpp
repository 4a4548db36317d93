#include "forms/dialogs/dialog_objects.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "api/plugin_areas.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/process_hooks.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/update.h"
#include "foundation/window/object_extras.h"
#include "platform/byte_io.h"
#include "platform/ref32.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_events.h"
#include "ui/toolkit/looks/look_message.h"
#include "ui/toolkit/placement/objects_by_name.h"

namespace kz {
namespace {

// Visits every object of the form, from the last page down to page 0, each chain from its head.
// Nothing for a form without pages.
template <typename Visit>
void ForEachObject(const DialogContext& dialog, Visit visit) {
    const Handle form = dialog.formWindow != nullptr ? dialog.formWindow->formObjects : nullptr;
    if (form == nullptr || ObjectOf(form).kind != FormObjectKind::Header) return;
    const std::span<FormPage> pages = FormPages(form);
    for (size_t page = pages.size(); page-- > 0;) {
        for (Handle object = pages[page].first; object != nullptr; object = ObjectOf(object).next) {
            visit(object);
            if (object == pages[page].last) break;
        }
    }
}

bool ShowsVariable(Handle object, PStringView variable) {
    return ObjectOf(object).kind == FormObjectKind::Active &&
           NameEqualsCString(ObjectAs<ActiveObject>(object).variableName, variable);
}

bool IsNamed(Handle object, PStringView name) {
    return NameEqualsCString(ObjectOf(object).name, name);
}

template <typename Change>
void ForEachShowing(DialogContext& dialog, PStringView variable, Change change) {
    if (!IsDialogName(variable)) return;
    ForEachObject(dialog, [&](Handle object) {
        if (ShowsVariable(object, variable)) change(object, ObjectAs<ActiveObject>(object));
    });
}

template <typename Change>
void ForEachNamed(DialogContext& dialog, PStringView name, Change change) {
    if (!IsDialogName(name)) return;
    ForEachObject(dialog, [&](Handle object) {
        if (IsNamed(object, name)) change(object);
    });
}

// Invalidates the rectangle, grown by `margin`, in the dialog window.
void Invalidate(const DialogContext& dialog, const Rect& rect, int margin = 0) {
    const WindowPtr window = dialog.formWindow->window;
    if (!toolbox::IsWindow(window)) return;
    const ScopedPort port(window);
    toolbox::InvalidateRect(rect.Inset(-margin, -margin));
}

void SetShown(DialogContext& dialog, Handle object, bool visible) {
    FormObject& shown = ObjectOf(object);
    if ((shown.hidden == 0) == visible) return;
    constexpr int kMargin = 3;
    if (visible) {
        if (shown.rect.right < 0) {
            shown.rect = shown.rect.Moved(kHiddenObjectOffset, kHiddenObjectOffset);
        }
        Invalidate(dialog, shown.rect, kMargin);
    } else {
        Invalidate(dialog, shown.rect, kMargin);
        if (shown.rect.right > 0) {
            shown.rect = shown.rect.Moved(-kHiddenObjectOffset, -kHiddenObjectOffset);
        }
    }
    shown.hidden = visible ? 0 : 1;
    shown.changed = 1;
}

// The object's entry controls, made when it has none. Null without memory.
Handle EntryControls(ActiveObject& object) {
    if (object.extras == nullptr) object.extras = NewObjectExtrasHandle();
    return object.extras;
}

// False when the dialog has no window to take the event.
bool Send(DialogContext& dialog, EventKind kind, int32_t message = 0) {
    if (dialog.formWindow == nullptr || dialog.notYetOpened) return false;
    const DialogEntered entered(dialog);
    (void)SendFormWindowEvent(*dialog.formWindow, kind, message);
    return true;
}

// A record of 'Styl' 804: the font name in 66 bytes, the size, the face.
struct DialogStyle {
    int16_t font = 0;
    int16_t size = 0;
    uint8_t face = 0;
};

std::optional<DialogStyle> ReadDialogStyle(Handle styles, int record) {
    constexpr size_t kHeaderSize = 34;
    constexpr size_t kRecordSize = 68;
    ByteReader reader(HandleBytes(styles));
    (void)reader.Bytes(kHeaderSize + kRecordSize * static_cast<size_t>(record));
    const PStringView name = reader.ReadPStringField(66);
    const uint8_t size = reader.U8();
    const uint8_t face = reader.U8();
    if (!reader.Ok()) return std::nullopt;
    return DialogStyle{toolbox::GetFontNumber(name), size, face};
}

}  // namespace

void ShowDialogObjects(DialogContext& dialog, PStringView variable, bool visible) {
    ForEachShowing(dialog, variable,
                   [&](Handle object, ActiveObject&) { SetShown(dialog, object, visible); });
}

void ShowDialogObjectsNamed(DialogContext& dialog, PStringView object, bool visible) {
    ForEachNamed(dialog, object, [&](Handle named) { SetShown(dialog, named, visible); });
}

void SetDialogEnterable(DialogContext& dialog, PStringView variable, bool enterable) {
    ForEachShowing(dialog, variable, [&](Handle, ActiveObject& object) {
        const uint8_t type = object.objectType;
        const bool takesControls =
            type == active_type::kEnterable || type == active_type::kHierarchicalList;
        const Handle extras = takesControls
                                  ? EntryControls(object)
                                  : (type == active_type::kNonEnterable ? object.extras : nullptr);
        if (extras != nullptr) {
            BlockAs<ObjectExtras>(extras)->enterable = enterable ? 1 : 0;
            if (type == active_type::kEnterable || type == active_type::kNonEnterable) {
                object.objectType =
                    enterable ? active_type::kEnterable : active_type::kNonEnterable;
            }
        }
        object.changed = 1;
    });
}

void SetDialogObjectBound(DialogContext& dialog, PStringView variable, BoundSide side,
                          const EntryBound& bound) {
    ForEachShowing(dialog, variable, [&](Handle, ActiveObject& object) {
        if (object.objectType != active_type::kEnterable) return;
        if (const Handle extras = EntryControls(object)) {
            ObjectExtras& controls = *BlockAs<ObjectExtras>(extras);
            (side == BoundSide::Minimum ? controls.minimum : controls.maximum) = bound;
        }
    });
}

void SetDialogEntryFilter(DialogContext& dialog, PStringView variable, PStringView filter) {
    ForEachShowing(dialog, variable, [&](Handle, ActiveObject& object) {
        if (object.objectType != active_type::kEnterable) return;
        const Handle extras = EntryControls(object);
        if (extras == nullptr) return;
        const size_t length = std::min(filter.size(), kMaxPStringLength);
        if (toolbox::SetHandleSize(extras, kEmptyObjectExtrasSize + static_cast<int32_t>(length)) !=
            kNoError) {
            return;
        }
        const std::span<uint8_t> bytes = HandleBytes(extras);
        bytes[kEmptyObjectExtrasSize - 1] = static_cast<uint8_t>(length);
        std::memcpy(bytes.data() + kEmptyObjectExtrasSize, filter.data(), length);
    });
}

void SetDialogDisplayFormat(DialogContext& dialog, PStringView variable, PStringView format) {
    ForEachShowing(dialog, variable,
                   [&](Handle, ActiveObject& object) { object.format = PString255(format); });
}

void SetDialogObjectTitle(DialogContext& dialog, PStringView name, MatchBy match,
                          PStringView title) {
    if (match == MatchBy::Variable) {
        return ForEachShowing(dialog, name, [&](Handle, ActiveObject& object) {
            object.format = PString255(title);
            Invalidate(dialog, object.rect);
        });
    }
    ForEachNamed(dialog, name, [&](Handle object) {
        FormObject& named = ObjectOf(object);
        if (named.kind == FormObjectKind::Active) {
            ObjectAs<ActiveObject>(object).format = PString255(title);
        } else if (IsTextKind(named.kind)) {
            TextObject& text = ObjectAs<TextObject>(object);
            const Handle characters =
                NewHandleFrom({reinterpret_cast<const uint8_t*>(title.data()), title.size()});
            if (characters == nullptr) return;
            if (text.text != nullptr) toolbox::DisposeHandle(text.text);
            text.text = characters;
            text.textLength = static_cast<int16_t>(title.size());
        } else {
            return;
        }
        Invalidate(dialog, ObjectOf(object).rect);
    });
}

void RevertDialogObjectTitle(DialogContext& dialog, PStringView object) {
    const DialogEntered entered(dialog);
    ForEachNamed(dialog, object, [&](Handle named) {
        if (!IsTextKind(ObjectOf(named).kind)) return;
        TextObject& text = ObjectAs<TextObject>(named);
        if (text.savedText == nullptr) return;
        const Handle expanded = toolbox::CopyHandle(text.savedText);
        if (expanded == nullptr) return;
        [[maybe_unused]] const ResultCode cut = toolbox::SetHandleSize(
            expanded, std::min<int32_t>(text.savedTextLength, toolbox::GetHandleSize(expanded)));
        ExpandTextReferences(expanded, dialog.formWindow->tableFields, nullptr);
        if (text.text != nullptr) toolbox::DisposeHandle(text.text);
        text.text = expanded;
        text.textLength =
            static_cast<int16_t>(std::min<int32_t>(toolbox::GetHandleSize(expanded), 32767));
        Invalidate(dialog, text.rect);
    });
}

void SetDialogObjectFont(DialogContext& dialog, PStringView variable,
                         const DialogObjectFont& font) {
    ForEachShowing(dialog, variable, [&](Handle, ActiveObject& object) {
        object.style = font.style;
        object.font = font.font;
        object.size = font.size;
        object.alignment = font.alignment;
    });
    if (!IsDialogName(variable)) return;
    // Written back unchanged, so that the objects showing it are redrawn.
    const ValueCell value = GetDialogVariableValue(dialog, variable);
    if (!value.IsUndefined()) SetDialogVariableValue(dialog, variable, value, OldValue::Keep);
}

void GetDialogObjectFont(DialogContext& dialog, PStringView variable, DialogObjectFont& font) {
    ForEachShowing(dialog, variable, [&](Handle, ActiveObject& object) {
        font = {object.style, object.font, object.size, object.alignment};
    });
}

void SetDialogObjectWords(DialogContext& dialog, PStringView variable, int16_t first,
                          int16_t second) {
    ForEachShowing(dialog, variable, [&](Handle, ActiveObject& object) {
        object.runState0a = first;
        object.runState0b = second;
    });
}

void MakeDialogDefaultButton(DialogContext& dialog, PStringView variable) {
    if (!IsDialogName(variable)) return;
    // The ring drawn around a default button reaches this far outside its rectangle.
    constexpr int kRingMargin = 4;
    ForEachObject(dialog, [&](Handle object) {
        if (ObjectOf(object).kind != FormObjectKind::Active) return;
        auto& button = ObjectAs<ActiveObject>(object);
        const bool named = ShowsVariable(object, variable);
        const bool isDefault = button.objectType == active_type::kDefaultButton;
        if (named == isDefault || (named && button.objectType != active_type::kButton)) return;
        button.objectType = named ? active_type::kDefaultButton : active_type::kButton;
        Invalidate(dialog, button.rect, kRingMargin);
    });
}

void SetDialogObjectOption(DialogContext& dialog, PStringView variable, uint8_t option) {
    ForEachShowing(dialog, variable, [&](Handle, ActiveObject& object) {
        object.threeState = option;
        Invalidate(dialog, object.rect);
    });
}

void SetDialogObjectLong(DialogContext& dialog, PStringView variable, void* value) {
    ForEachShowing(dialog, variable,
                   [&](Handle, ActiveObject& object) { object.runHandle2 = value; });
}

void BindDialogAreaAddress(DialogContext& dialog, PStringView area, int32_t address,
                           AreaProcedureForm form) {
    if (area.size() + 1 > kMaxDialogNameLength) return;
    AcceptAreaProcedure(address, form);
    SetDialogVariableLong(dialog, std::string(area) + "#", address);
}

void BindDialogAreaProc(DialogContext& dialog, PStringView area, DialogAreaProcedure procedure,
                        void* data) {
    if (area.size() + 1 > kMaxDialogNameLength) return;
    BindDialogAreaAddress(dialog, area, Ref32<void(AreaEvent&, void*)>(procedure).Value(),
                          AreaProcedureForm::Engine);
    if (data == nullptr || dialog.formWindow == nullptr) return;
    const Handle form = dialog.formWindow->formObjects;
    if (form == nullptr || ObjectOf(form).kind != FormObjectKind::Header) return;
    for (const FormPage& page : FormPages(form)) {
        for (Handle object = page.first; object != nullptr; object = ObjectOf(object).next) {
            if (ShowsVariable(object, area) &&
                ObjectAs<ActiveObject>(object).objectType == active_type::kPluginArea) {
                ObjectAs<ActiveObject>(object).runValue = data;
                break;
            }
            if (object == page.last) break;
        }
    }
}

void SetDialogPageLocked(DialogContext& dialog, int16_t page, bool locked) {
    constexpr uint32_t kLockedBackground = static_cast<uint32_t>(-2);
    constexpr uint32_t kWhite = 0xFFFFFF;
    const Handle form = dialog.formWindow != nullptr ? dialog.formWindow->formObjects : nullptr;
    if (form == nullptr || ObjectOf(form).kind != FormObjectKind::Header || page < 0) return;
    const std::span<FormPage> pages = FormPages(form);
    if (static_cast<size_t>(page) >= pages.size()) return;
    const FormPage chain = pages[static_cast<size_t>(page)];
    for (Handle object = chain.first; object != nullptr; object = ObjectOf(object).next) {
        if (ObjectOf(object).kind == FormObjectKind::Active) {
            ActiveObject& active = ObjectAs<ActiveObject>(object);
            const uint8_t type = active.objectType;
            const bool area = type == active_type::kEnterable ||
                              (type == active_type::kNonEnterable && active.extras != nullptr);
            if (area) {
                if (const Handle extras = EntryControls(active)) {
                    BlockAs<ObjectExtras>(extras)->enterable = locked ? 0 : 1;
                    active.objectType =
                        locked ? active_type::kNonEnterable : active_type::kEnterable;
                    active.backColor = locked ? kLockedBackground : kWhite;
                }
            } else {
                EnableDialogVariable(dialog, active.variableName, !locked);
            }
            active.changed = 1;
        }
        if (object == chain.last) break;
    }
}

void ApplyDialogStyles(DialogContext& dialog) {
    constexpr FourCharCode kStyleType = "Styl"_code;
    constexpr int16_t kDialogStylesId = 804;
    const Handle styles = toolbox::GetResource(kStyleType, kDialogStylesId);
    if (styles == nullptr) return;
    const std::optional<DialogStyle> designed = ReadDialogStyle(styles, 0);
    const std::optional<DialogStyle> replacement =
        ReadDialogStyle(styles, ModernSystemFlag ? 2 : 1);
    if (!designed || !replacement) return;
    const auto replace = [&](auto& object) {
        if (object.font != designed->font || object.size != designed->size) return;
        object.font = replacement->font;
        object.size = replacement->size;
        object.style = static_cast<uint8_t>(object.style | replacement->face);
    };
    ForEachObject(dialog, [&](Handle object) {
        const FormObjectKind kind = ObjectOf(object).kind;
        if (kind == FormObjectKind::Text) replace(ObjectAs<TextObject>(object));
        if (kind == FormObjectKind::Active) replace(ObjectAs<ActiveObject>(object));
    });
}

// --- Messages

void RefreshDialogObjectValues(DialogContext& dialog) {
    if (dialog.refreshLevel == kNoRefreshLevel) {
        dialog.refreshLevel = static_cast<int16_t>(FormEventNesting + 1);
    }
    if (Send(dialog, form_window_event::kTakeValues)) ++dialog.openDisplays;
}

// The redraw closes the display that the taking of the values opened. One that nothing opened
// redraws in a display of its own, with every mark of that deeper level, so that the displays of
// the forms around the dialog stay open.
void RedrawChangedDialogObjects(DialogContext& dialog) {
    if (dialog.openDisplays > 0) {
        if (Send(dialog, form_window_event::kRedrawChanged)) --dialog.openDisplays;
    } else {
        static_cast<void>(PushDisplayLevel());
        if (!Send(dialog, form_window_event::kRedrawChanged)) PopDisplayLevel();
    }
    dialog.refreshLevel = kNoRefreshLevel;
}

void CloseDialogDisplays(DialogContext& dialog) {
    for (; dialog.openDisplays > 0; --dialog.openDisplays) PopDisplayLevel();
}

void RedrawDialogAtLevel(DialogContext& dialog) {
    // Nested events are left by returning from them; the level that asked goes on to redraw.
    if (dialog.refreshLevel != kNoRefreshLevel && dialog.refreshLevel < FormEventNesting) return;
    RedrawChangedDialogObjects(dialog);
}

void SendDialogMessage33(DialogContext& dialog) {
    Send(dialog, form_window_event::kOutsideCall);
}

PString31 TakeDialogEntry(DialogContext& dialog) {
    if (dialog.formWindow == nullptr) return {};
    dialog.formWindow->clickedObjectName.Clear();
    Send(dialog, form_window_event::kEndEntry);
    return dialog.formWindow->clickedObjectName;
}

void DoDialogEditCommand(DialogContext& dialog, int32_t menuChoice) {
    Send(dialog, form_window_event::kMenuCommand, menuChoice);
}

void SendDialogMessage38(DialogContext& dialog, int32_t flag) {
    Send(dialog, form_window_event::kActivateToo, flag);
}

void GotoDialogObject(DialogContext& dialog, PStringView variable) {
    if (dialog.formWindow == nullptr || !IsDialogName(variable)) return;
    dialog.formWindow->pendingFocusName = PString31(variable);
    dialog.formWindow->pendingFocusIndex = 0;
    Send(dialog, form_window_event::kApplyPending);
}

void GotoDialogPage(DialogContext& dialog, int16_t page) {
    if (dialog.formWindow == nullptr) return;
    dialog.formWindow->pendingPage = page;
    Send(dialog, form_window_event::kApplyPending);
}

int16_t GetDialogCurrentPage(const DialogContext& dialog) {
    return dialog.formWindow != nullptr ? dialog.formWindow->currentPage : int16_t{0};
}

void SetDialogEntrySelection(DialogContext& dialog, int16_t start, int16_t end) {
    const FormWindow* const window = dialog.formWindow;
    if (window == nullptr || window->entryText == nullptr || !toolbox::IsWindow(window->window))
        return;
    const ScopedPort port(window->window);
    toolbox::TextEditSetSelection(start, end, window->entryText);
}

void EnableDialogMenuItem(MenuHandle menu, int16_t item, bool enabled) {
    if (menu == nullptr) return;
    if (enabled) {
        toolbox::EnableMenuItem(menu, item);
    } else {
        toolbox::DisableMenuItem(menu, item);
    }
}

PString31 GetDialogFocusObjectName(const DialogContext& dialog) {
    const Handle focus = dialog.formWindow != nullptr ? dialog.formWindow->entryObject : nullptr;
    return focus != nullptr ? ObjectOf(focus).name : PString31{};
}

DialogDragInfo GetDialogDragInfo(const DialogContext& dialog) {
    DialogDragInfo info;
    const FormWindow* const window = dialog.formWindow;
    if (window == nullptr) return info;
    const auto variableOf = [](Handle object) {
        return object != nullptr && ObjectOf(object).kind == FormObjectKind::Active
                   ? PString80(ObjectAs<ActiveObject>(object).variableName.View())
                   : PString80();
    };
    info.sourceName = variableOf(window->dropSourceObject);
    info.sourceElement = window->dropSourceRow;
    info.targetElement = window->dropTargetRow;
    info.sourceProcess = window->dropSourceProcess;
    info.targetName = variableOf(window->dropTarget);
    info.dropPoint = static_cast<int32_t>(static_cast<uint32_t>(window->dropMouse.v) << 16 |
                                          static_cast<uint16_t>(window->dropMouse.h));
    return info;
}

bool UpdateDialogEditMenu(DialogContext& dialog) {
    return dialog.formWindow != nullptr && UpdateEditMenu(*dialog.formWindow);
}

void BeginDialogListEdit(DialogContext& dialog, PStringView variable) {
    GotoDialogObject(dialog, variable);
    FormWindow* const window = dialog.formWindow;
    if (window == nullptr || window->entryObject == nullptr) return;
    HierList* const list = GetObjectHierList(window->entryObject);
    if (list == nullptr || !toolbox::IsWindow(window->window)) return;
    const ScopedPort port(window->window);
    BeginHierListEdit(list);
    if (list->edit == nullptr) return;
    list->editOwner = &window->entryText;
    window->entryText = list->edit;
    window->hierListEditing = true;
}

void EndDialogListEdit(DialogContext& dialog, HierList* list) {
    if (!IsLiveHierList(list)) return;
    FormWindow* const window = dialog.formWindow;
    if (window != nullptr && window->entryObject != nullptr &&
        GetObjectHierList(window->entryObject) == list) {
        window->entryText = nullptr;
        window->hierListEditing = false;
    }
    EndHierListEdit(list);
}

// --- Places of objects, for the form dialog service

Rect GetDialogObjectRect(DialogContext& dialog, PStringView object) {
    Rect found;
    bool seen = false;
    ForEachNamed(dialog, object, [&](Handle named) {
        if (!seen) found = ObjectOf(named).rect;
        seen = true;
    });
    return found;
}

Rect GetDialogVariableObjectRect(DialogContext& dialog, PStringView variable) {
    Rect found;
    bool seen = false;
    ForEachShowing(dialog, variable, [&](Handle, ActiveObject& object) {
        if (!seen) found = object.rect;
        seen = true;
    });
    return found;
}

void MoveDialogObject(DialogContext& dialog, PStringView name, const Rect& rect) {
    const DialogEntered entered(dialog);
    PString31 objectName(name);
    bool seen = false;
    ForEachShowing(dialog, name, [&](Handle, ActiveObject& object) {
        if (!seen) objectName = object.name;
        seen = true;
    });
    if (dialog.formWindow == nullptr || !IsDialogName(objectName)) return;
    MoveObjectsByName(
        *dialog.formWindow, [&](Handle object) { return IsNamed(object, objectName); }, rect,
        RectChange::Absolute);
}

}  // namespace kz
