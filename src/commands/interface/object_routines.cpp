/*
 * Carries out what the object commands ask for on one form object: its title or enabled state, its
 * text style and colours, and properties such as format, choice list or visibility. The three
 * Change routines first check the object's kind, then write into the object, into its extras block
 * or into the variable it shows. Enabling and disabling go through the variable, which is marked
 * as changed, while the other changes set the object's changed mark and invalidate its place.
 * Style changes end in RefreshEditedObject, so that text being edited in the object follows at
 * once.
 */
#include "commands/interface/object_routines.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "editors/choice_lists/choice_lists.h"
#include "forms/form_object.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/object_extras.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {
namespace {

constexpr int16_t kRefreshMargin = 8;
// Eight foregrounds times eight backgrounds give the codes 0 to 63, of which 0 counts as a palette
// code instead.
constexpr int32_t kHighestSchemeCode = 63;
constexpr size_t kLongestTitle = 255;

// The display types that show a title: buttons, check boxes, radio buttons and their kin.
bool ShowsTitle(uint8_t type) {
    using namespace active_type;
    // The ranges rest on the order of the constants in active_type, so a type added between two
    // bounds becomes a titled one.
    return (type >= kButton && type <= kPopUpMenu) || (type >= kTabStrip && type <= kCellGrid) ||
           type == kLookPopUpMenu || type == kDefaultButton || type == kSeparatorLine;
}

// The buttons with an automatic action other than the plain ones keep their own enabled state.
bool FollowsItsVariable(uint8_t automaticAction) {
    // 3 to 14 are the actions left out: 2 and 15 still follow the variable, 3 and 14 do not.
    return automaticAction < 3 || automaticAction > 14;
}

VariableScope ScopeOf(const ActiveObject& object) {
    return object.interprocess != 0 ? VariableScope::Interprocess : VariableScope::Process;
}

VariableTable& TableOf(VariableScope scope) {
    return scope == VariableScope::Interprocess ? InterprocessVariables() : ProcessVariables();
}

// The object's variable is marked as changed, so that the form takes it up again.
void TouchVariable(const ActiveObject& object) {
    // An object whose variable is not in its table is passed over silently.
    if (Variable* variable = TableOf(ScopeOf(object)).Find(object.variableName)) {
        variable->MarkChanged();
    }
}

// Pointers to the style members of one object, so that the same code can change any kind. A null
// pointer means that the kind has no such member. They point into the object itself and are for
// use at once, not for keeping.
struct TextStyleFields {
    int16_t* font = nullptr;
    int16_t* size = nullptr;
    uint8_t* style = nullptr;
    uint32_t* foreColor = nullptr;
    uint32_t* backColor = nullptr;
};

// Picks the members by kind. Fields, texts, group boxes and active objects fill all five pointers,
// shapes only the two colours, and any other kind none. Callers therefore test foreColor to learn
// whether there is any style at all, and font to learn whether there is text.
TextStyleFields StyleFieldsOf(Handle object) {
    FormObject& base = ObjectOf(object);
    switch (base.kind) {
        case FormObjectKind::Field: {
            FieldObject& field = ObjectAs<FieldObject>(object);
            return {&field.font, &field.size, &field.style, &field.foreColor, &field.backColor};
        }
        case FormObjectKind::Text:
        case FormObjectKind::GroupBox: {
            TextObject& text = ObjectAs<TextObject>(object);
            return {&text.font, &text.size, &text.style, &text.foreColor, &text.backColor};
        }
        case FormObjectKind::Active: {
            ActiveObject& active = ObjectAs<ActiveObject>(object);
            return {&active.font, &active.size, &active.style, &active.foreColor,
                    &active.backColor};
        }
        case FormObjectKind::Rect:
        case FormObjectKind::RoundRect:
        case FormObjectKind::Oval:
        case FormObjectKind::Line:
        case FormObjectKind::Grid: {
            ShapeObject& shape = ObjectAs<ShapeObject>(object);
            // The text pointers keep their null defaults, which is how a shape refuses font, size
            // and style.
            return {.foreColor = &shape.foreColor, .backColor = &shape.backColor};
        }
        default: return {};
    }
}

template <typename T>
void StoreIfDifferent(T* field, T value) {
    if (field != nullptr && *field != value) *field = value;
}

// Only for kinds that pass HasExtras: whatever is not a field is taken as an active object without
// a further check.
Handle& ExtrasOf(Handle object) {
    if (ObjectOf(object).kind == FormObjectKind::Field) return ObjectAs<FieldObject>(object).extras;
    return ObjectAs<ActiveObject>(object).extras;
}

// The object's extras, made when it has none; null without memory.
Handle MadeExtras(Handle object) {
    Handle& extras = ExtrasOf(object);
    if (extras == nullptr) extras = NewObjectExtrasHandle();
    return extras;
}

// The extras end with their extra text, the entry filter; the handle takes its length.
void SetExtraText(Handle extras, PStringView text) {
    const int32_t length = static_cast<int32_t>(std::min(text.size(), kMaxPStringLength));
    // If the block cannot be resized, the extras keep their former text and length.
    if (toolbox::SetHandleSize(extras, kEmptyObjectExtrasSize + length) != kNoError) return;
    // The bytes are fetched only after the resize, which may have moved the block.
    const std::span<uint8_t> bytes = HandleBytes(extras);
    // The last byte of the empty extras is the length byte of the text. A text of 5 characters
    // stores 5 there and makes the block 5 bytes longer; an empty text stores 0 and shrinks the
    // block to its empty size.
    bytes[kEmptyObjectExtrasSize - 1] = static_cast<uint8_t>(length);
    std::memcpy(bytes.data() + kEmptyObjectExtrasSize, text.data(), static_cast<size_t>(length));
}

// Moves the object by the same offset across and down, and its control with it. The control is
// moved from its own bounds rather than to the object's rectangle, so the distance between the two
// is kept.
void MoveObjectAndControl(Handle object, int16_t offset) {
    FormObject& base = ObjectOf(object);
    base.rect = base.rect.Moved(offset, offset);
    if (const ControlHandle control = ObjectScrollBar(object)) {
        const Rect bounds = (*control)->bounds;
        toolbox::MoveControl(control, bounds.left + offset, bounds.top + offset);
    }
}

// Hiding both sets the hidden mark and shifts the object by kHiddenObjectOffset towards the top
// left; showing undoes both. It marks and invalidates the object itself, because
// ChangeObjectPropertyRoutine returns straight after it.
void SetVisible(Handle object, FormWindow& window, bool visible) {
    const FormObjectRef ref(object, &window);
    // The first call covers the place the object has now, the one at the end the place it has
    // after the move. Without the first, a hidden object would stay on the screen.
    ref.Invalidate();
    const ControlHandle control = ObjectScrollBar(object);
    if (control != nullptr) visible ? toolbox::ShowControl(control) : toolbox::HideControl(control);
    FormObject& base = ObjectOf(object);
    base.changed = 1;
    if (visible) {
        base.hidden = 0;
        // The sign of the right edge tells whether the object is already shifted away, so showing
        // or hiding it twice does not move it twice.
        if (base.rect.right < 0) MoveObjectAndControl(object, kHiddenObjectOffset);
    } else {
        base.hidden = 1;
        if (base.rect.right > 0) MoveObjectAndControl(object, -kHiddenObjectOffset);
    }
    ref.Invalidate();
}

// The entry flag is kept in the extras, and for active objects in the object type as well. Only
// the enterable and non-enterable types are exchanged for each other; a button, for example, keeps
// its type. Without memory for the extras the type still changes.
void SetEnterable(Handle object, bool enterable) {
    FormObject& base = ObjectOf(object);
    base.changed = 1;
    const Handle extras = MadeExtras(object);
    if (extras != nullptr) BlockAs<ObjectExtras>(extras)->enterable = enterable ? 1 : 0;
    if (base.kind != FormObjectKind::Active) return;
    ActiveObject& active = ObjectAs<ActiveObject>(object);
    if (enterable && active.objectType == active_type::kNonEnterable)
        active.objectType = active_type::kEnterable;
    if (!enterable && active.objectType == active_type::kEnterable)
        active.objectType = active_type::kNonEnterable;
}

void SetFormat(Handle object, PStringView text) {
    if (ObjectOf(object).kind == FormObjectKind::Field) {
        ObjectAs<FieldObject>(object).format.Assign(text);
    } else {
        ObjectAs<ActiveObject>(object).format.Assign(text);
    }
}

void SetChoiceList(Handle object, PStringView name) {
    const Handle extras = MadeExtras(object);
    if (extras == nullptr) return;
    // An empty name takes the list away. The flag below follows from the id, so a lookup that
    // yields kNoList clears it as well.
    const int16_t id = name.empty() ? ObjectExtras::kNoList : FindChoiceListIdByName(name);
    ObjectExtras& record = *BlockAs<ObjectExtras>(extras);
    record.choiceList = id;
    record.choiceListFlag = id != ObjectExtras::kNoList ? 1 : 0;
}

bool HasExtras(FormObjectKind kind) {
    return kind == FormObjectKind::Field || kind == FormObjectKind::Active;
}

// Puts the font into the editing record and works out the line measures that depend on it. The
// text is recalculated last, since its lines must be laid out with the new font and height.
void GiveEntryTheObjectsFont(TextEditHandle edit, int16_t font, int16_t size, uint8_t style) {
    TextEditRecord& record = **edit;
    record.font = font;
    record.size = size;
    record.face = style;
    FontInfo info;
    {
        // The font is set in the current port only to measure it; the inner block ends before the
        // record is filled, which gives the port its former text settings back.
        const ScopedTextState saved;
        toolbox::SetTextFont(font);
        toolbox::SetTextSize(size);
        toolbox::SetTextFace(style);
        info = toolbox::GetFontInfo();
    }
    // At least 1, so that a font without a height cannot give lines of height 0.
    record.lineHeight = static_cast<int16_t>(std::max(1, info.LineHeight()));
    record.fontAscent = static_cast<int16_t>(info.ascent);
    toolbox::TextEditCalculateText(edit);
}

}  // namespace

void ChangeObjectStateRoutine(Handle object, FormWindow& window, PStringView title,
                              ObjectState state) {
    if (ObjectOf(object).kind != FormObjectKind::Active) return;
    ActiveObject& active = ObjectAs<ActiveObject>(object);
    // Only this state uses `title`. A longer title is cut to 255 characters, and an object type
    // without a title is left untouched.
    if (state == ObjectState::Titled) {
        if (!ShowsTitle(active.objectType)) return;
        active.format.Assign(title.substr(0, kLongestTitle));
        active.changed = 1;
        TouchVariable(active);
        FormObjectRef(object, &window).Invalidate();
        return;
    }
    if (FollowsItsVariable(active.automaticAction)) {
        // Any state but Disabled enables here. The mark belongs to the variable, so the other
        // objects that show the same variable are affected too.
        SetVariableDisabled(active.variableName, ScopeOf(active), state == ObjectState::Disabled);
    }
}

void SetVariableDisabled(PStringView name, VariableScope scope, bool disabled) {
    Variable* variable = TableOf(scope).Find(name);
    if (variable == nullptr) return;
    (void)variable->KeepDisabled(disabled);
    variable->MarkChanged();
}

// A positive code is background * 8 + foreground, with foregrounds 0 and 1 exchanged: 1 gives 0 on
// 0, 8 gives 1 on 1, and 26 gives 2 on 3. Codes above 63 count as 63, which is 7 on 7. Otherwise
// the negated code is background * 256 + foreground, and both results are raised by 256 to tell
// palette entries from scheme colours: 0 gives 256 on 256, and -527 gives 271 on 258.
ColorCodes SplitColorCode(int32_t code) {
    if (code >= 1) {
        code = std::min(code, kHighestSchemeCode);
        int32_t foreground = code % 8;
        if (foreground <= 1) foreground = 1 - foreground;
        return {foreground, code / 8};
    }
    const int32_t palette = -code;
    return {256 + palette % 256, 256 + palette / 256};
}

// `secondValue` is the background for DirectColors and is not used otherwise. Negative fonts and
// sizes are stored as 0. The object is marked and refreshed even when the new value equals the old
// one.
void ChangeObjectTextStyleRoutine(Handle object, FormWindow& window, TextAttribute attribute,
                                  int32_t value, int32_t secondValue) {
    const TextStyleFields fields = StyleFieldsOf(object);
    if (fields.foreColor == nullptr) return;
    const bool colours =
        attribute == TextAttribute::ColorCode || attribute == TextAttribute::DirectColors;
    // Shapes get this far with their colours alone, so a text attribute must stop here before the
    // object is marked as changed.
    if (fields.font == nullptr && !colours) return;
    switch (attribute) {
        case TextAttribute::Font:
            StoreIfDifferent(fields.font, static_cast<int16_t>(std::max(value, 0)));
            break;
        case TextAttribute::Size:
            StoreIfDifferent(fields.size, static_cast<int16_t>(std::max(value, 0)));
            break;
        case TextAttribute::Style:
            StoreIfDifferent(fields.style, static_cast<uint8_t>(value));
            break;
        case TextAttribute::ColorCode: {
            const ColorCodes codes = SplitColorCode(value);
            const ObjectColourValues colours =
                GetObjectColorValues(codes.foreground, codes.background);
            StoreIfDifferent(fields.foreColor, static_cast<uint32_t>(colours.foreground));
            StoreIfDifferent(fields.backColor, static_cast<uint32_t>(colours.background));
            break;
        }
        case TextAttribute::DirectColors:
            StoreIfDifferent(fields.foreColor, static_cast<uint32_t>(value));
            StoreIfDifferent(fields.backColor, static_cast<uint32_t>(secondValue));
            break;
    }
    ObjectOf(object).changed = 1;
    RefreshEditedObject(object, window);
}

void ChangeObjectPropertyRoutine(Handle object, FormWindow& window, ObjectProperty property,
                                 PStringView text, bool flag) {
    const FormObjectKind kind = ObjectOf(object).kind;
    // Visibility is handled before the test for extras, because objects of every kind can be
    // hidden.
    if (property == ObjectProperty::Visible) return SetVisible(object, window, flag);
    if (!HasExtras(kind)) return;
    switch (property) {
        case ObjectProperty::ExtraText:
            if (const Handle extras = MadeExtras(object)) SetExtraText(extras, text);
            break;
        case ObjectProperty::Format: SetFormat(object, text); break;
        case ObjectProperty::ChoiceList: SetChoiceList(object, text); break;
        case ObjectProperty::Enterable: SetEnterable(object, flag); break;
        // Handled above; the case is here to make the switch complete.
        case ObjectProperty::Visible: break;
    }
    ObjectOf(object).changed = 1;
    FormObjectRef(object, &window).Invalidate();
}

void RefreshEditedObject(Handle object, FormWindow& window) {
    // A web process has no place to invalidate, but the editing text below is still brought up to
    // date.
    if (!CurrentProcess->isWebProcess && window.window != nullptr) {
        const Rect place = FormObjectRef(object, &window).GetWindowRect();
        // InvalidateRect works on the current port, so the object's window is made current for the
        // call.
        const ScopedPort port(window.window);
        toolbox::InvalidateRect(place.Inset(-kRefreshMargin, -kRefreshMargin));
    }
    if (window.entryObject != object || window.entryText == nullptr) return;
    // Read from the object again, so the values just stored by the caller are the ones the editing
    // text takes.
    const TextStyleFields fields = StyleFieldsOf(object);
    if (fields.font == nullptr) return;
    GiveEntryTheObjectsFont(window.entryText, *fields.font, *fields.size, *fields.style);
}

}  // namespace kz
