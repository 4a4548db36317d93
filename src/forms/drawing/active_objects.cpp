/*
 * Draws a form's active objects, one per call, into the current port. DrawActiveObject reads the
 * object's variable, sets colours, pen and text state, picks the drawing by object type, then adds
 * the border and leaves the port black on white. Many types fill a LookMessage and send it to the
 * object's look drawer; others draw directly or hand over to the choice, picture, list and plug-in
 * drawing. The value shown passes through the process's list value cache once per visible object,
 * so recording and replaying passes must meet the objects in the same order. Drawing also writes
 * state: an inverting button keeps its pressed state in runState1.
 */
#include "forms/drawing/active_objects.h"

#include <cmath>

#include "api/plugin_areas.h"
#include "forms/drawing/choice_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/drawing/picture_objects.h"
#include "forms/drawing/static_objects.h"
#include "forms/form_process_state.h"
#include "forms/lists/list_value_cache.h"
#include "foundation/window/drawing.h"
#include "foundation/window/object_extras.h"
#include "language/formats/date_formats.h"
#include "language/values/arrays.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/script.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"
#include "print/break_printing.h"
#include "shell/processes/process_record.h"
#include "shell/processes/windows/window_activation.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/drawing/system_colors.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/services/language_values.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

using namespace active_type;

// Tells DrawButton whether the focus sits on another push button, which takes the ring away from
// the default one.
bool IsButtonType(uint8_t type) {
    return type == kButton || type == kDefaultButton;
}

// Buttons and check boxes are left out of printed forms when printing says so, and out of what
// the process draws while it suppresses them.
bool ButtonsLeftOut() {
    if (CurrentFormState().suppressButtons) return true;
    return CurrentProcess->printing && PrintsFormsWithoutButtons();
}

// Bit 0 of runState1 means focus for these types. Other types use the same field differently (a
// scrollable area as its scroll offset, an inverting button as its state), so it must not be read
// without knowing the type. The flags are independent: a disabled button can still be marked
// focused or mixed.
uint8_t ButtonFlags(const ActiveObject& object, bool disabled) {
    uint8_t flags = disabled ? 0 : look_flag::kEnabled;
    if ((object.runState1 & 1) != 0 && PortWindowIsActive()) flags |= look_flag::kFocused;
    if (object.threeState != 0) flags |= look_flag::kMixedState;
    return flags;
}

// Changes the port's font and does not put it back; the ScopedTextState in DrawActiveObject does
// that. It has to come before GetFontInfo or TextWidth, which measure in the port's current font.
void SetObjectFont(const ActiveObject& object) {
    toolbox::SetTextFont(object.font);
    toolbox::SetTextSize(object.size);
    toolbox::SetTextFace(object.style);
}

void DrawButton(const ActiveObject& object, const Rect& rect, bool disabled, Handle self,
                Handle focus) {
    if (ButtonsLeftOut()) return;
    // A negative inset grows the rectangle, so the look may draw up to 5 pixels outside the button
    // on each side.
    const ScopedClip clip(rect.Inset(-5, -5));
    SetObjectFont(object);
    LookMessage message = FillActiveLookMessage(object, LookPart::PushButton, rect);
    // Replaces the flags from FillActiveLookMessage, which count every object as enabled;
    // ButtonFlags adds the mixed state again.
    message.flags = ButtonFlags(object, disabled);
    bool ring = false;
    // A plain button has the ring only while it holds the focus. The default button has it unless
    // another push button holds the focus: with the focus in a text field the default button keeps
    // the ring, and with the focus on a plain button the ring moves there.
    if (object.objectType == kButton) {
        ring = focus == self;
    } else {
        // The order counts: the focus must be known to be non-null and an active object before it
        // is read as an ActiveObject for its type.
        ring = focus == nullptr || focus == self ||
               ObjectOf(focus).kind != FormObjectKind::Active ||
               !IsButtonType(ObjectAs<ActiveObject>(focus).objectType);
    }
    if (ring) message.flags |= look_flag::kDefault;
    SendLookMessage(message, object.lookDrawer);
}

void DrawCheckOrRadio(const ActiveObject& object, const Rect& rect, const ValueCell& value,
                      bool disabled) {
    if (ButtonsLeftOut()) return;
    SetObjectFont(object);
    const LookPart part =
        object.objectType == kRadioButton ? LookPart::RadioButton : LookPart::CheckBox;
    LookMessage message = FillActiveLookMessage(object, part, rect);
    message.flags = ButtonFlags(object, disabled);
    message.value = static_cast<int16_t>(CheckBoxState(object, value));
    SendLookMessage(message, object.lookDrawer);
}

// A value of any other type gives 0. DrawScale sets kRangeGiven only for numbers, which lets the
// look tell that 0 from a real one.
double ScaleValueOf(const ValueCell& value) {
    switch (value.type) {
        case ValueType::Real: return value.real;
        case ValueType::Longint: return value.longint;
        case ValueType::Integer: return value.integer;
        case ValueType::EightByte: return static_cast<double>(value.eightByte.Number());
        default: return 0;
    }
}

void DrawScale(const ActiveObject& object, const Rect& rect, const ValueCell& value,
               bool disabled) {
    const LookPart part = object.objectType == kThermometer ? LookPart::Thermometer
                          : object.objectType == kRuler     ? LookPart::Ruler
                                                            : LookPart::Dial;
    LookMessage message = FillActiveLookMessage(object, part, rect);
    // This assignment also drops the mixed state that FillActiveLookMessage may have set, so a
    // scale never carries it.
    message.flags = disabled ? 0 : look_flag::kEnabled;
    if (value.IsNumber()) message.flags |= look_flag::kRangeGiven;
    message.scaleValue = ScaleValueOf(value);
    SendLookMessage(message, object.lookDrawer);
}

// A format of exactly this one character makes both pop-up drawings return before they touch the
// port. A longer format that merely starts with it is used as usual.
bool IsSingleBang(PStringView format) {
    return format.size() == 1 && format[0] == '!';
}

void DrawPopupBox(const ActiveObject& object, const Rect& rect, const ValueCell& value,
                  bool disabled) {
    if (IsSingleBang(object.format)) return;
    // Two pixels are kept free at the right and bottom for the shadow, which is the same box
    // painted one pixel down and right and then covered by the erased and framed box. A rectangle
    // of 0, 0, 20, 100 gives a box ending at 18, 98 and a shadow ending at 19, 99. The shadow must
    // be painted first.
    const Rect box{rect.top, rect.left, rect.bottom - 2, rect.right - 2};
    toolbox::PaintRect(box.Moved(1, 1));
    toolbox::EraseRect(box);
    toolbox::FrameRect(box);
    const Rect inside = box.Inset(1, 1);
    SetObjectFont(object);
    const ScopedClip clip(inside);
    const std::string text = CurrentItemText(object, value);
    const FontInfo font = toolbox::GetFontInfo();
    // Centres the line in height. With 16 pixels inside, a line height of 12, an ascent of 9 and
    // no leading, the baseline lies 2 + 9 = 11 below the inner top.
    toolbox::MoveTo(inside.left + 2, inside.top + (inside.Height() - font.LineHeight()) / 2 +
                                         font.ascent + font.leading);
    toolbox::DrawText(text);
    // The clip to the inside still holds here, so the embossing reaches the text but not the frame
    // or the shadow.
    if (disabled) EmbossRect(rect);
}

// The hierarchical list that a number refers to, when it is a live one.
HierList* LiveListOf(const ValueCell& value) {
    // A Longint is taken as the reference itself, and a Real is cut to its whole part. NaN and
    // infinity are turned away first because converting them to an integer is undefined. Values of
    // other types, a plain Integer among them, refer to no list.
    if (value.type == ValueType::Longint) return HierListFromReference(value.longint);
    if (value.type == ValueType::Real && std::isfinite(value.real)) {
        return HierListFromReference(static_cast<int32_t>(value.real));
    }
    return nullptr;
}

void DrawNativePopup(const ActiveObject& object, const Rect& rect, const ValueCell& value,
                     bool disabled) {
    if (IsSingleBang(object.format)) return;
    SetObjectFont(object);
    // Shared by all calls, but both branches assign it before it is used, so no earlier title
    // shows. Without a live list or a selected item the title is empty.
    static PString255 title;
    if (object.objectType == kHierarchicalPopUp) {
        HierList* list = LiveListOf(value);
        const HierListItem* item = list != nullptr ? GetSelectedHierListItem(list) : nullptr;
        title.Assign(item != nullptr ? item->text.View() : std::string_view());
    } else {
        title.Assign(CurrentItemText(object, value));
    }
    LookMessage message = FillActiveLookMessage(object, LookPart::PopUpList, rect);
    message.flags = disabled ? 0 : look_flag::kEnabled;
    // Takes the place of the object's format, which FillActiveLookMessage put in as the title.
    message.SetTitle(title);
    SendLookMessage(message, object.lookDrawer);
}

// The text of one element of a scrollable area: texts up to the first return, dates and times in
// their short forms when the format gives no code, booleans by the format's two labels.
std::string RowText(const ActiveObject& object, const ValueCell& element) {
    switch (element.type) {
        case ValueType::Text:
        case ValueType::FixedString:
        case ValueType::Alpha: {
            std::string text = ValueText(element, object.format);
            // A row is a single line, and the caller measures the returned text to align it, so
            // the cut must happen here.
            const size_t end = text.find('\r');
            if (end != std::string::npos) text.resize(end);
            return text;
        }
        case ValueType::Date: {
            const int16_t code = DateTimeFormatCode(object.format);
            return DateToText(element.date, code == 0 ? 4 : code);
        }
        case ValueType::Time: {
            const int16_t code = DateTimeFormatCode(object.format);
            return TimeToText(element.time, code == 0 ? 1 : code);
        }
        case ValueType::Boolean: {
            const std::string_view format = object.format;
            const size_t separator = format.find(';');
            const bool on = element.boolean != 0;
            // With the format "Yes;No", true gives "Yes" and false gives "No". Only the first
            // semicolon separates: "Yes;No;x" gives "No;x" for false. A format without a semicolon
            // is ignored.
            if (separator != std::string_view::npos) {
                return std::string(on ? format.substr(0, separator) : format.substr(separator + 1));
            }
            return BooleanToText(on).ToString();
        }
        default: return ValueText(element, object.format);
    }
}

// Expects the font, text mode and clip that DrawScrollableArea has set. A picture ignores the
// baseline and is drawn at its own size from the row's top left; only the area's clip cuts it, so
// a tall one runs into the rows below, which are drawn after it.
void DrawScrollableAreaRow(const ActiveObject& object, const Rect& row, const ValueCell& element,
                           int baseline) {
    if (element.type == ValueType::Picture) {
        const Handle picture = element.block.handle;
        const Rect frame = PictureFrame(picture);
        DrawPictureInRect(
            picture, Rect(row.top, row.left, row.top + frame.Height(), row.left + frame.Width()));
        return;
    }
    const std::string text = RowText(object, element);
    const bool right = object.alignment == 9 || toolbox::GetSystemTextDirection() == kRightToLeft;
    // Right-aligned text ends one pixel before the row's edge: with the edge at 100 and a text 30
    // wide it starts at 69. Every other alignment starts at the left.
    toolbox::MoveTo(right ? row.right - 1 - toolbox::TextWidth(text) : row.left, baseline);
    toolbox::DrawText(text);
}

void DrawScrollableArea(const ActiveObject& object, Rect rect, const ValueCell& value,
                        bool disabled) {
    // With a runValue the band at the foot is neither erased nor used for rows. The rectangle is a
    // copy, so the border drawn later still surrounds the whole object.
    if (object.runValue != nullptr) rect.bottom = static_cast<int16_t>(rect.bottom - kBottomBand);
    const ScopedClip clip(rect);
    toolbox::EraseRect(rect);
    SetObjectFont(object);
    toolbox::SetTextMode(TransferMode::SourceOr);
    const FontInfo font = toolbox::GetFontInfo();
    const int rowHeight = object.lineHeight > 0 ? object.lineHeight : font.LineHeight();
    // A value that is no array leaves the area erased and empty. The height test also guards the
    // division below.
    if (value.IsArray() && rowHeight > 0) {
        const ArrayValue& array = AsArray(value);
        // Rounds up so that a partly visible last row is drawn and cut by the clip: a height of 50
        // with rows of 16 gives 65 / 16 = 4 rows, the last showing 2 pixels.
        const int rows = (rect.Height() + rowHeight - 1) / rowHeight;
        const bool pictures = value.type == ValueType::PictureArray;
        const bool printing = IsPrintingPort();
        for (int r = 1; r <= rows; ++r) {
            // runState1 is the number of elements scrolled past: at 3 the first row shows element
            // 4. Rows that fall outside 1 to count stay blank.
            const int element = object.runState1 + r;
            if (element < 1 || element > array.data.count) continue;
            const int top = rect.top + (r - 1) * rowHeight;
            const Rect row{top, rect.left, top + rowHeight, rect.right};
            // A line height set on the object centres the text in the row; otherwise the row is
            // exactly as high as the font's line and the text starts at its top.
            const int baseline = object.lineHeight > 0 ? top + (rowHeight - font.LineHeight()) / 2 +
                                                             font.ascent + font.leading
                                                       : top + font.ascent + font.leading;
            // The current element is not marked on paper.
            const bool selected = element == array.data.current && !printing;
            // Lives for one pass of the loop, so the colours of a selected row do not reach the
            // next one.
            const ScopedColors colours;
            if (selected && pictures)
                HighlightRectNative(row, HighlightState::On, HighlightErase::No);
            if (selected && !pictures) BeginSelectedTextRow(row);
            DrawScrollableAreaRow(object, row, ViewArrayElement(array, element), baseline);
        }
    }
    if (disabled) EmbossRect(rect);
}

// Stores the state in runState1 even when printing, where nothing is inverted. The inversion turns
// over whatever is already drawn there, so drawing twice without repainting the ground would undo
// it.
void DrawInvertingButton(ActiveObject& object, const Rect& rect, const ValueCell& value) {
    switch (value.type) {
        case ValueType::Longint: object.runState1 = static_cast<int16_t>(value.longint); break;
        case ValueType::Integer: object.runState1 = value.integer; break;
        case ValueType::Real:
            // A Real is rounded and loses its sign, so -1.2 becomes 1 and inverts the button,
            // while an Integer of -1 stays -1 and does not. Values that are not finite count as 0,
            // since they cannot be rounded to an integer.
            object.runState1 = std::isfinite(value.real)
                                   ? static_cast<int16_t>(std::abs(std::lround(value.real)))
                                   : 0;
            break;
        default: object.runState1 = 0;
    }
    if (!IsPrintingPort() && object.runState1 == 1) toolbox::InvertRect(rect);
}

void DrawAreaValue(const ActiveObject& object, const Rect& rect, const ValueCell& value) {
    if (value.type == ValueType::Picture) {
        DrawPictureByDisplayCode(value.block.handle, rect, PictureDisplayCode(object.format));
    } else {
        DrawVariableText(object, rect, value);
    }
}

// Reads the variable directly to look for a live list. Going through ShownVariableValue would use
// up a second entry of a replaying cache and shift the values of all objects that follow.
void DrawBorder(const ActiveObject& object, const Rect& rect) {
    if (object.borderStyle == 0 || object.objectType == kSeparatorLine) return;
    // A hierarchical list frames itself; a border around it would be a second outline.
    if (object.objectType == kHierarchicalList && LiveListOf(*ReadObjectVariable(object).value)) {
        return;
    }
    Rect frame = rect;
    if (object.objectType == kEnterable && object.extras != nullptr &&
        BlockAs<ObjectExtras>(object.extras)->scrollBar != 0) {
        // The object's rectangle does not include the band below an entry area with a scroll bar,
        // so the frame is extended to enclose it.
        frame.bottom = static_cast<int16_t>(frame.bottom + kBottomBand);
    }
    LookMessage message = FillActiveLookMessage(object, LookPart::FieldFrame, frame);
    message.valueKind = object.objectType;
    // The disabled state is not passed to this method, so a disabled object gets the same frame as
    // an enabled one.
    message.flags = look_flag::kEnabled;
    // The focus is shown only when the object has it, its entry flags ask for the mark, and the
    // window is active.
    if ((object.runState1 & 1) != 0 && object.entryFlags[kEntryFlagFocus] != 0 &&
        PortWindowIsActive()) {
        message.flags |= look_flag::kFocused;
    }
    SendLookMessage(message, object.lookDrawer);
}

// The relief and grey looks draw a hierarchical pop-up as the host's own; the others draw its
// list's pop-up, embossed when disabled.
void DrawHierarchicalPopUp(ActiveObject& object, const Rect& rect, const ValueCell& value,
                           bool disabled) {
    const int look = GetLookNumber(object.lookDrawer);
    if (look == look_number::kRelief || look == look_number::kGrey) {
        DrawNativePopup(object, rect, value, disabled);
        return;
    }
    // Without a live list nothing is drawn but the embossing of a disabled object.
    if (HierList* list = LiveListOf(value)) DrawHierListPopup(list);
    if (disabled) EmbossRect(rect);
}

// A look's pop-up menu is a pop-up box in the flat look, the host's own in the grey look, and a
// drop-down list in the others.
void DrawLookPopUp(ActiveObject& object, const Rect& rect, const ValueCell& value, bool disabled) {
    const int look = GetLookNumber(object.lookDrawer);
    if (look == look_number::kFlat) {
        DrawPopupBox(object, rect, value, disabled);
    } else if (look == look_number::kGrey) {
        DrawNativePopup(object, rect, value, disabled);
    } else {
        DrawDropDown(object, rect);
    }
}

void DrawSeparatorLine(ActiveObject& object, const Rect& rect) {
    LookMessage message = FillActiveLookMessage(object, LookPart::OrientedLine, rect);
    SendLookMessage(message, object.lookDrawer);
}

// The value has already gone through the list value cache. Types drawn from the object and
// rectangle alone are not handed it, nor the disabled state.
void DrawByType(Handle handle, ActiveObject& object, const Rect& rect, const ValueCell& value,
                bool disabled, Handle focus, ExternalAreas externalAreas) {
    switch (object.objectType) {
        case kEnterable:
        case kNonEnterable: DrawAreaValue(object, rect, value); break;
        case kButton:
        case kDefaultButton: DrawButton(object, rect, disabled, handle, focus); break;
        case kRadioButton:
        case kCheckBox: DrawCheckOrRadio(object, rect, value, disabled); break;
        case kPopUpMenu: DrawPopupBox(object, rect, value, disabled); break;
        case kScrollableArea: DrawScrollableArea(object, rect, value, disabled); break;
        // Draws no content, but DrawActiveObject still gives it a border if it has a border style.
        case kInvisibleButton: break;
        case kAreaButton:
            if (disabled) EmbossRect(rect);
            break;
        case kInvertingButton:
            // While disabled the button is only embossed, and runState1 keeps the state of the
            // last enabled drawing.
            if (disabled) {
                EmbossRect(rect);
            } else {
                DrawInvertingButton(object, rect, value);
            }
            break;
        case kExternalArea:
        case kPluginArea:
            // The caller can leave these areas out for a whole pass, and the object can switch off
            // its own.
            if (externalAreas == ExternalAreas::Drawn && object.externalAreaOff == 0) {
                DrawPluginArea(handle, rect);
            }
            break;
        case kThermometer:
        case kRuler:
        case kDial: DrawScale(object, rect, value, disabled); break;
        case kTabStrip: DrawStrip(object, rect); break;
        case kPicturePopUpMenu: DrawPictureMenuObject(object, rect); break;
        case kBevelButton:
        case kBevelCheckBox:
        // Only the bevel types go to DrawCheckBox; the ordinary check box and radio button are
        // drawn by DrawCheckOrRadio above.
        case kBevelRadioButton: DrawCheckBox(object, rect); break;
        case kDropDownList:
        case kComboBox: DrawDropDown(object, rect); break;
        case kCellGrid: DrawCellGridObject(object, rect); break;
        case kHierarchicalList:
            if (HierList* list = LiveListOf(value)) DrawHierList(list);
            break;
        case kHierarchicalPopUp: DrawHierarchicalPopUp(object, rect, value, disabled); break;
        case kLookPopUpMenu: DrawLookPopUp(object, rect, value, disabled); break;
        case kPictureButton: DrawPictureButton(object, rect); break;
        case kSeparatorLine: DrawSeparatorLine(object, rect); break;
        default: break;
    }
}

// The value drawn: the variable's, which a recording list cache notes, or the one that a replaying
// cache gives back, undefined when it has none.
const ValueCell& ShownVariableValue(const ValueCell& variable) {
    // The result is a reference to the variable, to a cache entry or to the shared undefined
    // value, so it must be used before any of these change.
    ListValueCache* cache = CurrentFormState().listValueCache;
    if (cache == nullptr) return variable;
    if (cache->recording) {
        // The result is dropped on purpose: whether or not the value was noted, the live one is
        // drawn.
        static_cast<void>(AppendListVariableValue(*cache, variable, ListValueMark::None));
        return variable;
    }
    // Each call moves on to the next entry, so a replay fits only if it draws the same objects in
    // the same order as the recording.
    const ListCachedValue* cached = NextListCachedValue(*cache);
    return cached != nullptr ? *cached->variable : kUndefinedValue;
}

}  // namespace

// A port that belongs to no window counts as inactive, so no focus is shown when drawing into one.
bool PortWindowIsActive() {
    const WindowPtr window = toolbox::WindowFromPort(&CurrentPort());
    return window != nullptr && IsWindowActive(window);
}

// Gives the fields common to all parts. The object counts as enabled and its format serves as the
// title; callers that know better overwrite the flags, the title or the value before sending.
LookMessage FillActiveLookMessage(const ActiveObject& object, LookPart part, const Rect& rect) {
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::Draw);
    message.part = static_cast<int16_t>(part);
    message.variant = static_cast<int16_t>(object.borderStyle);
    message.rect = rect;
    message.flags = look_flag::kEnabled;
    if (object.threeState != 0) message.flags |= look_flag::kMixedState;
    message.SetTitle(object.format);
    message.foreColour = static_cast<int32_t>(object.foreColor);
    message.backColour = static_cast<int32_t>(object.backColor);
    return message;
}

bool ActiveObjectDisabled(const FormObject& object) {
    // Only an active object has a variable to ask, and the cast below is valid only after this
    // test. Other kinds never count as disabled.
    if (object.kind != FormObjectKind::Active) return false;
    return ReadObjectVariable(static_cast<const ActiveObject&>(object)).disabled;
}

std::string CurrentItemText(const ActiveObject& object, const ValueCell& value) {
    if (value.IsArray()) {
        const ArrayValue& array = AsArray(value);
        // Elements count from 1. A current element of 0, or of 3 in an array of 2, gives an empty
        // text.
        if (array.data.current < 1 || array.data.current > array.data.count) return {};
        return ValueText(ViewArrayElement(array, array.data.current), object.format);
    }
    // Unlike in the rows of a scrollable area, labels in the format are not used here.
    if (value.type == ValueType::Boolean) return BooleanToText(value.boolean != 0).ToString();
    return ValueText(value, object.format);
}

void DrawVariableText(const ActiveObject& object, const Rect& rect, const ValueCell& value) {
    // Without a background the text goes over what is already there, and the SourceOr mode below
    // leaves the ground between the letters untouched.
    if (object.noBackground == 0) {
        toolbox::EraseRect(rect);
        toolbox::FillRect(rect, kWhitePattern);
    }
    const ScopedTextState textState;
    SetObjectFont(object);
    toolbox::SetTextMode(TransferMode::SourceOr);
    const ScopedClip clip(rect);
    std::string text = ValueText(value, object.format);
    // Replaces the text before it is laid out, so the real characters are never drawn; only the
    // length shows, three concealing characters for "abc".
    if (ConcealsEntry(object.extras)) text.assign(text.size(), kConcealingCharacter);
    DrawObjectText(text, rect, object.textScroll, JustificationOfAlignment(object.alignment));
    // Comes last so that text and background are inverted together.
    if (object.inverted != 0) toolbox::InvertRect(rect);
}

void DrawActiveObject(Handle handle, Handle focus, ExternalAreas externalAreas) {
    ActiveObject& object = ObjectAs<ActiveObject>(handle);
    // A hidden object leaves before the cache is asked, so it takes up no entry in either pass.
    if (object.hidden != 0) return;
    Rect rect = object.rect;
    // Works on a copy: the fitting for print and the drawing offset must not change the object's
    // stored place.
    FitTextRectForPrinting(rect, object.font, object.size, object.style);
    rect = rect.Moved(DrawOffsetH, DrawOffsetV);
    SetFormObjectColors(object.foreColor, object.backColor, &object, nullptr);
    toolbox::ResetPen();
    const ObjectVariable variable = ReadObjectVariable(object);
    {
        // The inner block ends before the border is drawn, so the border does not inherit the
        // font, size or mode of the content.
        const ScopedTextState textState;
        DrawByType(handle, object, rect, ShownVariableValue(*variable.value), variable.disabled,
                   focus, externalAreas);
    }
    // Drawn after the content, which may have erased its whole rectangle.
    DrawBorder(object, rect);
    // Sets fixed colours rather than restoring the caller's, so a caller that needs others must
    // set them again after each object.
    SetBlackOnWhite();
    toolbox::ResetPen();
}

}  // namespace kz
