/*
 * Draws chains of form objects into the current port and answers questions about such chains:
 * extents, matches by name, the chain for a page. Three public entry points fill a LoopOptions and
 * hand it to DrawChain, which sets the clip, paints the background, tests each object against the
 * visible area and passes it to DrawOneObject. That function branches on the kind and ends by
 * resetting colours and pen. The loops share DrawOffsetH, DrawOffsetV and the port, so a caller
 * sets the offsets first. GetPageObjects relinks the stored chain, so the result for one page
 * holds only until another page is asked for.
 */
#include "forms/drawing/form_drawing.h"

#include <vector>

#include "db/files/fields.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/static_objects.h"
#include "forms/form_process_state.h"
#include "forms/form_window.h"
#include "foundation/window/drawing.h"
#include "foundation/window/object_extras.h"
#include "language/text/collation.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "shell/processes/process_record.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/services/small_services.h"

namespace kz {
namespace {

// A null handle counts as no header, so the functions that start with this test accept an empty
// chain.
bool IsHeader(Handle object) {
    return object != nullptr && ObjectOf(object).kind == FormObjectKind::Header;
}

// Calls `visit` on each object of a chain until it answers true; answers that object.
template <typename Visit>
Handle WalkChain(Handle first, Handle last, Visit visit) {
    // A null `first` answers null at once. The test for `last` comes after the visit, so the last
    // object is visited too. A null `last` is not met inside the loop and lets the walk run to the
    // end of the links.
    for (Handle object = first; object != nullptr; object = ObjectOf(object).next) {
        if (visit(object)) return object;
        if (object == last) break;
    }
    return nullptr;
}

// Through pages 0 to the last for a header, each page on its own; else the chain to its end.
template <typename Visit>
Handle WalkForm(Handle headerOrChain, Visit visit) {
    // A plain chain has no page limits, so null as its last object makes the walk follow every
    // link.
    if (!IsHeader(headerOrChain)) return WalkChain(headerOrChain, nullptr, visit);
    // The guard spans the whole walk because the loop keeps a reference to a page of the header
    // while `visit` runs.
    const HandleStateSave lock(headerOrChain);
    for (const FormPage& page : FormPages(headerOrChain)) {
        // The page's own last object ends the walk. GetPageObjects may have linked the background
        // page to another page, and without this limit that page's objects would be visited twice.
        if (Handle found = WalkChain(page.first, page.last, visit)) return found;
    }
    return nullptr;
}

// The line of a line object as the rectangle of its pixels.
Rect LineBounds(const Rect& rect) {
    // Rect takes top, left, bottom, right. A vertical line from (40, 10) to (40, 50) has no width
    // and would meet nothing, so it becomes left 40, right 41. A level line gets one pixel of
    // height in the same way, and a sloping line gets its corners sorted, since its ends may be
    // stored in either order.
    if (rect.left == rect.right) return {rect.top, rect.left, rect.bottom, rect.left + 1};
    if (rect.top == rect.bottom) return {rect.top, rect.left, rect.top + 1, rect.right};
    return {std::min(rect.top, rect.bottom), std::min(rect.left, rect.right),
            std::max(rect.top, rect.bottom), std::max(rect.left, rect.right)};
}

// The kind is tested before the cast, because only an Active object has an object type to read.
bool IsActiveOfType(const FormObject& object, uint8_t type) {
    return object.kind == FormObjectKind::Active &&
           static_cast<const ActiveObject&>(object).objectType == type;
}

// The rectangle that the object's drawing may reach.
Rect ReachOf(const FormObject& object) {
    // Borders and the ring of a default button lie outside the stored rectangle. With 3 pixels
    // more on each side, an object at 10 to 20 is tested as 7 to 23, so its border is still drawn
    // when only the border is in view.
    if (GetObjectBorderStyle(object) != 0 || IsActiveOfType(object, active_type::kDefaultButton)) {
        return object.rect.Inset(-3, -3);
    }
    return object.rect;
}

// An active object drawn without its variable: an empty area in its colours, framed.
void DrawEmptyActiveObject(const ActiveObject& object) {
    const Rect rect = object.rect.Moved(DrawOffsetH, DrawOffsetV);
    // The colours come first, because the erasing below fills with the background colour. No
    // fields are passed, as they matter only for a Field object.
    SetFormObjectColors(object.foreColor, object.backColor, &object, nullptr);
    toolbox::EraseRect(rect);
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::Draw);
    message.variant = static_cast<int16_t>(object.borderStyle);
    message.foreColour = static_cast<int32_t>(object.foreColor);
    message.backColour = static_cast<int32_t>(object.backColor);
    message.valueKind = object.objectType;
    message.flags = look_flag::kEnabled;
    // A separator line is drawn by its own look part even without a border style. Other types get
    // a frame only when they have one.
    if (object.objectType == active_type::kSeparatorLine) {
        message.part = static_cast<int16_t>(LookPart::OrientedLine);
        message.rect = rect;
        SendLookMessage(message, object.lookDrawer);
    } else if (object.borderStyle != 0) {
        // For these two types the frame starts one pixel inside the rectangle, so 10 to 50 is
        // framed as 11 to 49.
        const bool inset = object.objectType == active_type::kScrollableArea ||
                           object.objectType == active_type::kHierarchicalList;
        message.part = static_cast<int16_t>(LookPart::FieldFrame);
        message.rect = inset ? rect.Inset(1, 1) : rect;
        SendLookMessage(message, object.lookDrawer);
    }
    SetBlackOnWhite();
}

// What one run of DrawChain needs to know. The defaults describe the loop of a form window;
// `listLoop` switches to the rules of the record list, and a non-null `prepared` to those of
// prepared values. The pointers are borrowed and must stay valid until the run ends.
struct LoopOptions {
    const FieldArray* table = nullptr;
    const RecordBuffer* record = nullptr;
    FormValues values = FormValues::Shown;
    ListPlaceholders placeholders = ListPlaceholders::Hidden;
    Handle focus = nullptr;
    ExternalAreas externalAreas = ExternalAreas::Drawn;
    bool listLoop = false;
    // Set for the loop over prepared values.
    const PreparedFieldValues* prepared = nullptr;
};

// A field with its value, from the prepared values in that loop, or as the layout shows it.
void DrawFieldKind(Handle handle, const LoopOptions& options) {
    const auto& field = ObjectAs<FieldObject>(handle);
    const bool withValues = options.values == FormValues::Shown;
    // In this loop the values come from `prepared` alone, so a layout run or a null table leaves
    // the field out altogether.
    if (options.prepared != nullptr) {
        if (withValues && options.table != nullptr) {
            DrawFieldObjectPlain(field, *options.table, *options.prepared);
        }
        return;
    }
    // In layout drawing the record is withheld even when the caller gave one. The focus is found
    // by comparing handles, so it has to be the handle of this very object.
    DrawFieldObject(field, options.table, withValues ? options.record : nullptr,
                    withValues ? FieldDrawing::WithValue : FieldDrawing::Layout,
                    options.focus == handle ? EntryFocus::OnField : EntryFocus::Elsewhere);
}

// A variable with its value, or empty in the layout; the loop over prepared values draws none
// without values.
void DrawActiveKind(Handle handle, const LoopOptions& options) {
    const bool withValues = options.values == FormValues::Shown;
    if (options.prepared != nullptr && !withValues) return;
    if (withValues) {
        DrawActiveObject(handle, options.focus, options.externalAreas);
    } else {
        DrawEmptyActiveObject(ObjectAs<ActiveObject>(handle));
    }
}

void DrawOneObject(Handle handle, const LoopOptions& options) {
    // The guard covers the whole drawing, since `object` is a reference into the handle and is
    // used across the calls below.
    const HandleStateSave lock(handle);
    FormObject& object = ObjectOf(handle);
    const bool withValues = options.values == FormValues::Shown;
    switch (object.kind) {
        case FormObjectKind::Field: DrawFieldKind(handle, options); break;
        case FormObjectKind::Rect:
        case FormObjectKind::RoundRect:
        case FormObjectKind::Oval:
        case FormObjectKind::Line: DrawShapeObject(static_cast<const ShapeObject&>(object)); break;
        case FormObjectKind::Grid: DrawGridObject(static_cast<const GridObject&>(object)); break;
        case FormObjectKind::Text: {
            const auto& text = static_cast<const TextObject&>(object);
            // A text that holds a reference is drawn only in the record list's loop; the form loop
            // and the loop over prepared values both leave it out.
            if (options.listLoop || !TextHoldsReference(text)) DrawTextObject(text);
            break;
        }
        case FormObjectKind::GroupBox:
            DrawGroupBoxObject(static_cast<const TextObject&>(object));
            break;
        case FormObjectKind::Group: DrawGroupObject(static_cast<const GroupObject&>(object)); break;
        case FormObjectKind::Picture:
        case FormObjectKind::LibraryPicture:
            DrawPictureKindObject(static_cast<PictureObject&>(object));
            break;
        case FormObjectKind::Active: DrawActiveKind(handle, options); break;
        case FormObjectKind::IncludedList:
            // With prepared values a list needs shown values. Otherwise the record list's loop
            // draws it even in layout, while the form loop draws it only with values.
            if (options.prepared != nullptr ? withValues : withValues || options.listLoop) {
                DrawIncludedListObject(static_cast<const IncludedListObject&>(object),
                                       options.placeholders == ListPlaceholders::Shown);
            }
            break;
        case FormObjectKind::Header: break;
    }
    // Each kind may leave its own colours and pen behind. Resetting both here means that no object
    // inherits the state of the one before it.
    SetBlackOnWhite();
    toolbox::ResetPen();
}

bool SkippedInListLayout(const FormObject& object, FormValues values) {
    return values == FormValues::Layout && IsActiveOfType(object, active_type::kInvisibleButton) &&
           static_cast<const ActiveObject&>(object).borderStyle == 0;
}

void DrawChain(Handle chain, LookDrawer backgroundLook, const LoopOptions& options) {
    // The rectangle is copied, so the clip and the background use the same one throughout the run.
    const Rect drawRect = CurrentFormState().drawRect;
    const ScopedClip clip(drawRect);
    // Moving the region cuts what would leave the plane, where a rectangle would wrap around.
    const Rect bounds = CurrentPort().clip.Moved(-DrawOffsetH, -DrawOffsetV).Bounds();
    if (options.prepared == nullptr) {
        // The pen guard ends with this block, so what the background does to the pen does not
        // reach the objects.
        const ScopedPen pen;
        PaintLookBackground(drawRect.Intersection(CurrentPort().clip.Bounds()), backgroundLook);
    }
    toolbox::SetPenMode(TransferMode::PatternCopy);
    toolbox::SetPenPattern(kBlackPattern);
    // The next link is read only after the object has been drawn, so drawing must leave the handle
    // and its link in place.
    for (Handle handle = chain; handle != nullptr; handle = ObjectOf(handle).next) {
        const FormObject& object = ObjectOf(handle);
        // A header may stand first in the chain. It has no picture of its own, but its link leads
        // on to the objects.
        if (object.kind == FormObjectKind::Header) continue;
        if (options.listLoop && SkippedInListLayout(object, options.values)) continue;
        // Despite its name, this flag lets fields and lines of the record list skip the visibility
        // test and be drawn wherever they are.
        const bool alwaysTested = options.listLoop && (object.kind == FormObjectKind::Field ||
                                                       object.kind == FormObjectKind::Line);
        // With prepared values, lines skip the test and other objects must share some area with
        // the clip. The test in the other branch is wider and also accepts rectangles that only
        // touch at an edge.
        if (options.prepared != nullptr) {
            Rect common;
            if (object.kind != FormObjectKind::Line &&
                !toolbox::IntersectRect(bounds, ReachOf(object), common)) {
                continue;
            }
        } else if (!alwaysTested && !ObjectIntersects(bounds, ReachOf(object), object.kind)) {
            continue;
        }
        DrawOneObject(handle, options);
    }
    // The objects set the font as they need it, so the port is left in one known state after the
    // last of them.
    toolbox::SetTextFont(1);
    toolbox::SetTextSize(12);
    toolbox::SetTextFace(kPlainFace);
}

}  // namespace

void DrawFormObjects(const FieldArray* table, const RecordBuffer* record, Handle chain,
                     FormValues values, ListPlaceholders placeholders, const FormWindow* window,
                     ExternalAreas externalAreas) {
    // Without a window the background is painted with a null look and no object has the focus. A
    // window without a header still supplies its focus object.
    LookDrawer look = nullptr;
    Handle focus = nullptr;
    if (window != nullptr) {
        if (Handle header = FormWindowHeader(*window))
            look = ObjectAs<FormHeader>(header).lookDrawer;
        focus = FormWindowFocusObject(*window);
    }
    DrawChain(chain, look,
              {.table = table,
               .record = record,
               .values = values,
               .placeholders = placeholders,
               .focus = focus,
               .externalAreas = externalAreas});
}

void DrawListFormObjects(const FieldArray* table, const RecordBuffer* record, Handle chain,
                         FormValues values) {
    // The look has to be read here because DrawChain passes over the header. The chain itself
    // still starts at the header and goes on through its link.
    const LookDrawer look = IsHeader(chain) ? ObjectAs<FormHeader>(chain).lookDrawer : nullptr;
    DrawChain(chain, look,
              {.table = table,
               .record = record,
               .values = values,
               .placeholders = ListPlaceholders::Shown,
               .listLoop = true});
}

void DrawFormObjectsPlain(const FieldArray& fields, const PreparedFieldValues& values, Handle chain,
                          FormValues valuesShown) {
    // The non-null `prepared` is what selects the other branches in DrawChain and in the field,
    // variable and list drawing. The record stays null, as no branch of that loop reads it.
    DrawChain(chain, nullptr,
              {.table = &fields,
               .values = valuesShown,
               .placeholders = ListPlaceholders::Shown,
               .prepared = &values});
}

Handle GetPageObjects(Handle headerOrChain, int page) {
    if (!IsHeader(headerOrChain)) return headerOrChain;
    const std::span<FormPage> pages = FormPages(headerOrChain);
    // A page outside the range answers null and leaves the present links as they are. After this
    // test there is at least one page, so taking page 0 below is valid.
    if (page < 0 || static_cast<size_t>(page) >= pages.size()) return nullptr;
    FormPage& background = pages[0];
    if (page == 0) {
        // An earlier call may have linked another page behind the background. Without the cut,
        // page 0 would be drawn with that page's objects after it.
        if (background.last != nullptr) ObjectOf(background.last).next = nullptr;
        return background.first;
    }
    // With no background object there is nothing to link from, and the page's own chain is
    // answered alone.
    if (background.first == nullptr) return pages[static_cast<size_t>(page)].first;
    // The one link is overwritten on each call. After page 2 and then page 3, the background leads
    // to page 3, and the chain answered for page 2 now shows page 3 as well. A background with a
    // first object must also have its last one set.
    ObjectOf(background.last).next = pages[static_cast<size_t>(page)].first;
    return background.first;
}

Rect GetFormObjectRect(Handle object) {
    return ObjectOf(object).rect;
}

int GetObjectsMaxRight(Handle chain) {
    // Starting at 1 gives an empty chain, or one whose objects lie wholly at or left of 0, an
    // extent of 1.
    int right = 1;
    WalkChain(chain, nullptr, [&](Handle handle) {
        const FormObject& object = ObjectOf(handle);
        const Rect& rect = object.rect;
        // A line may be stored with its ends swapped. One with left 90 and right 20 reaches to 90,
        // where its right edge alone would give 20.
        right = std::max<int>(right, object.kind == FormObjectKind::Line
                                         ? std::max(rect.left, rect.right)
                                         : rect.right);
        // Answering false keeps WalkChain going to the end, since the largest edge is known only
        // after the last object.
        return false;
    });
    return right;
}

int GetObjectsMaxBottom(Handle chain) {
    int bottom = 1;
    WalkChain(chain, nullptr, [&](Handle handle) {
        const FormObject& object = ObjectOf(handle);
        const Rect& rect = object.rect;
        // As for the right edge, the lower end of a line may be stored in `top`.
        bottom = std::max<int>(bottom, object.kind == FormObjectKind::Line
                                           ? std::max(rect.top, rect.bottom)
                                           : rect.bottom);
        return false;
    });
    return bottom;
}

Handle FindObjectByName(Handle headerOrChain, PStringView name) {
    return WalkForm(headerOrChain, [&](Handle handle) {
        const FormObject& object = ObjectOf(handle);
        // Headers are part of the chain but are not found by name, even when the name is equal.
        return object.kind != FormObjectKind::Header &&
               CompareNamesByReference(object.name, name) == TextOrder::Equal;
    });
}

Handle FindActiveObjectByVariable(Handle headerOrChain, PStringView variableName) {
    return WalkForm(headerOrChain, [&](Handle handle) {
        const FormObject& object = ObjectOf(handle);
        // The kind is tested first, as only Active objects have a variable name. With the same
        // variable used twice, the one on the lowest page and earliest in its chain is answered.
        return object.kind == FormObjectKind::Active &&
               CompareNamesByReference(static_cast<const ActiveObject&>(object).variableName,
                                       variableName) == TextOrder::Equal;
    });
}

int32_t GetObjectBorderStyle(const FormObject& object) {
    // Each kind keeps its border style in its own type, so the cast must match the kind. A kind
    // that falls to the default gets no wider reach in ReachOf.
    switch (object.kind) {
        case FormObjectKind::Field: return static_cast<const FieldObject&>(object).borderStyle;
        case FormObjectKind::Rect:
        case FormObjectKind::RoundRect:
        case FormObjectKind::Oval:
        case FormObjectKind::Line: return static_cast<const ShapeObject&>(object).borderStyle;
        case FormObjectKind::Grid: return static_cast<const GridObject&>(object).borderStyle;
        case FormObjectKind::Text: return static_cast<const TextObject&>(object).borderStyle;
        case FormObjectKind::Active: return static_cast<const ActiveObject&>(object).borderStyle;
        case FormObjectKind::Group: return static_cast<const GroupObject&>(object).borderStyle;
        default: return 0;
    }
}

bool ObjectIntersects(const Rect& bounds, const Rect& rect, FormObjectKind kind) {
    if (kind == FormObjectKind::Line) {
        Rect common;
        return toolbox::IntersectRect(bounds, LineBounds(rect), common);
    }
    // An empty or inverted rectangle is refused first, since the comparisons below could accept
    // it. They use >=, so a rectangle that ends at 10 meets bounds that begin at 10.
    if (rect.left >= rect.right || rect.top >= rect.bottom) return false;
    return rect.right >= bounds.left && bounds.right >= rect.left && rect.bottom >= bounds.top &&
           bounds.bottom >= rect.top;
}

void HighlightRectNative(const Rect& rect, HighlightState state, HighlightErase erase) {
    if (erase == HighlightErase::Yes) {
        if (state == HighlightState::Off) toolbox::EraseRect(rect);
        return;
    }
    Port& port = CurrentPort();
    // The scan reads pixels straight from the surface, so the area is cut to the surface's bounds
    // first.
    const Rect area = rect.Intersection(port.surface.bounds);
    if (area.IsEmpty()) return;
    const bool on = state == HighlightState::On;
    // Pixels of the key colour are the ground, and the rest count as text or drawing. Turning on
    // looks for the background colour, turning off for the selection colour. The colours are
    // copied before any painting, because the foreground is changed twice below.
    const RGBColor key = on ? port.backColor : InterfaceColours.SelectionColour;
    const RGBColor keyFill = on ? InterfaceColours.SelectionColour : port.backColor;
    const RGBColor otherFill = on ? InterfaceColours.HighlightText : port.foreColor;
    std::vector<Rect> keyRuns;
    for (int v = area.top; v < area.bottom; ++v) {
        int runStart = -1;
        // The scan goes one step past the right edge, where `isKey` is false without reading a
        // pixel, so a run that reaches the edge is closed too. In an area from 0 to 5 with key
        // pixels at 1, 2 and 4, the runs are 1 to 3 and 4 to 5.
        for (int h = area.left; h <= area.right; ++h) {
            const bool isKey =
                h < area.right && port.surface.ColorAt({static_cast<int16_t>(v),
                                                        static_cast<int16_t>(h)}) == key.Packed();
            if (isKey && runStart < 0) runStart = h;
            if (!isKey && runStart >= 0) {
                keyRuns.push_back(Rect(v, runStart, v + 1, h));
                runStart = -1;
            }
        }
    }
    // The whole area is scanned before anything is painted, so painted pixels cannot be taken for
    // key pixels.
    const Region keyRegion = Region::UnionOf(keyRuns);
    const ScopedColors colours;
    const ScopedPen pen;
    toolbox::ResetPen();
    toolbox::SetForegroundColor(keyFill);
    toolbox::PaintRegion(keyRegion);
    toolbox::SetForegroundColor(otherFill);
    // Pixels outside the key region all get one colour. Shades between text and ground are
    // therefore flattened, and turning the highlight off does not bring them back.
    toolbox::PaintRegion(Region(area) - keyRegion);
}

void BeginSelectedTextRow(const Rect& row) {
    HighlightRectNative(row, HighlightState::On, HighlightErase::No);
    // This has to follow the highlight, whose colour guard puts the foreground back when it
    // returns.
    toolbox::SetForegroundColor(InterfaceColours.HighlightText);
}

void FitTextRectForPrinting(Rect& rect, int16_t font, int16_t size, uint8_t style) {
    if (!CurrentProcess->printing) return;
    const ScopedTextState text;
    // Font metrics are those of the port's current font, so the font is set for the measurement;
    // the guard undoes that on return.
    toolbox::SetTextFont(font);
    toolbox::SetTextSize(size);
    toolbox::SetTextFace(style);
    const int line = toolbox::GetFontInfo().LineHeight();
    // The bottom edge stays, so the text keeps its place at the foot. A rectangle from 100 to 110
    // with a line of 14 becomes 96 to 110.
    if (rect.Height() < line) rect.top = static_cast<int16_t>(rect.bottom - line);
}

void SetFormObjectColors(uint32_t foreground, uint32_t background, const FormObject* object,
                         const FieldArray* fields) {
    // Read as signed, a colour with its highest bit set is negative and counts as automatic:
    // 0xFFFFFFFF becomes -1, while 0x00FF0000 stays a literal.
    const auto fore = static_cast<int32_t>(foreground);
    const auto back = static_cast<int32_t>(background);
    // One automatic colour is enough to send both to the look, which receives the literal one
    // unchanged in the message.
    if (fore >= 0 && back >= 0) {
        toolbox::SetForegroundColor(LiteralColour(fore));
        toolbox::SetBackgroundColor(LiteralColour(back));
        return;
    }
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::SetColours);
    message.foreColour = fore;
    message.backColour = back;
    LookDrawer look = nullptr;
    if (object != nullptr && object->kind == FormObjectKind::Field) {
        const auto& field = static_cast<const FieldObject&>(*object);
        // A Boolean field is drawn as a pair of radio buttons, so its automatic colours are asked
        // for that part and not for the field frame.
        message.part = static_cast<int16_t>(FieldIsBoolean(field, fields) ? LookPart::RadioPair
                                                                          : LookPart::FieldFrame);
        message.valueKind = FieldIsEnterable(field) ? 0 : 1;
        look = field.lookDrawer;
    } else if (object != nullptr && object->kind == FormObjectKind::Active) {
        const auto& active = static_cast<const ActiveObject&>(*object);
        message.valueKind = active.objectType;
        message.part = static_cast<int16_t>(PartForKind(active.objectType));
        look = active.lookDrawer;
    }
    // For other kinds, and for a null object, the message keeps its default part and value kind
    // and goes out with a null look.
    SendLookMessage(message, look);
}

}  // namespace kz
