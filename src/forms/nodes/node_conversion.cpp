// Nodes into the engine's form objects. The node keeps everything but the picture of a picture
// node and the text of a text node, which move into the object.
#include <algorithm>
#include <cstring>
#include <utility>

#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/iff/iff_form.h"
#include "forms/nodes/form_nodes.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/text_references.h"
#include "foundation/memory/handles.h"
#include "foundation/text/characters.h"
#include "foundation/window/object_extras.h"
#include "ui/toolkit/text/style_sheets.h"

namespace kz {

namespace {

// A template, because it sets borderStyle and lookDrawer on object types as different as shapes,
// groups and fields.
template <typename T>
void CopyLookAndBorder(const FormObjectNode& node, LookDrawer drawer, T& object) {
    // With neither a border nor a look the object keeps what its New function gave it. With a
    // border alone the drawer passed by the callers is null, since EngineLookDrawer answers null
    // for look 0.
    if (node.borderStyle == 0 && node.look == 0) return;
    object.borderStyle = node.borderStyle;
    object.lookDrawer = drawer;
}

// The part common to the objects that are not shapes. Shapes go through CopyShapeInto instead,
// because their rectangle may have to be put in order first.
void CopyHead(const FormObjectNode& node, FormObject& object) {
    object.name = node.name;
    object.resizeFlags = node.resizeFlags;
    object.rect = node.rect;
}

// The font settings that take effect once a style sheet has been applied.
struct TextLook {
    int16_t font;
    int16_t size;
    uint8_t style;
};

// A style sheet replaces the font and size, but its face is combined with the node's own style: a
// face of 2 and a style of 1 give 3. Fields and variables use this too, as their kNoStyleSheet has
// the same value of -1.
TextLook TextLookOf(int16_t font, int16_t size, int16_t style, int16_t styleSheet) {
    if (styleSheet == FormTextNode::kNoStyleSheet) {
        return {font, size, static_cast<uint8_t>(style)};
    }
    const StyleFont sheet = GetStyleSheetFont(styleSheet);
    return {sheet.font, sheet.size, static_cast<uint8_t>(sheet.face | style)};
}

// A copy, or null; false when memory ran out.
bool CopyHandle(const OwnedHandle& source, Handle& copy) {
    // The copy is null both when there is nothing to copy and when cloning fails, so only the
    // returned bool tells these apart. Setting it first lets callers store it in either case.
    copy = nullptr;
    if (source == nullptr) return true;
    copy = CloneHandle(source.get());
    return copy != nullptr;
}

// The text-area scroll bar of an object with a bottom band lives in its extras.
bool MarkScrollBar(Handle& extras) {
    // The parameter is a reference to the object's own field, so a record created here belongs to
    // the object at once.
    if (extras == nullptr) extras = NewObjectExtrasHandle();
    if (extras == nullptr) return false;
    BlockAs<ObjectExtras>(extras)->scrollBar = 1;
    return true;
}

// A format that is a text reference resolved, at most 39 characters of it.
void ResolveFormat(PString255& format) {
    if (!format.View().starts_with(':')) return;
    // The 39 characters include the colon. The reference is a copy, so the format can be
    // overwritten with the result afterwards; anything past the cut is lost.
    PString63 reference = format.View().substr(0, 39);
    ResolveIndexedStringRef(reference);
    format = reference.View();
}

bool IsDigitFilter(const Handle extras) {
    if (extras == nullptr) return false;
    const ObjectExtras& record = *BlockAs<ObjectExtras>(extras);
    // The filter's characters lie directly behind the fixed part of the record, and filterLength
    // says how many there are.
    const std::string_view filter(reinterpret_cast<const char*>(*extras + kEmptyObjectExtrasSize),
                                  record.filterLength);
    // The whole filter has to match, so one that allows digits and something more does not count.
    return filter == "&\"0-9\"";
}

}  // namespace

void FormShapeNode::CopyShapeInto(ShapeObject& object) const {
    // A shape's rectangle may run upward or to the left. The engine gets an ordered copy, and the
    // node keeps its own direction.
    Rect normal = rect;
    // Both directions must be noted before the swaps, which erase them.
    const bool flippedVertically = normal.top > normal.bottom;
    const bool flippedHorizontally = normal.left > normal.right;
    if (flippedVertically) std::swap(normal.top, normal.bottom);
    if (flippedHorizontally) std::swap(normal.left, normal.right);
    object.name = name;
    object.resizeFlags = resizeFlags;
    object.penWidth = penWidth;
    object.penHeight = penHeight;
    if (Kind() == FormObjectKind::Line) {
        // For a line, `filled` carries the slope instead of a fill. A line from top 50, left 0 to
        // bottom 10, right 30 is flipped in one direction only and gives 1; flipped in both or in
        // neither it gives 0.
        object.filled = flippedVertically != flippedHorizontally;
        // An upright or level line has a rectangle without area, so it is widened by the pen: left
        // and right both 20 with a pen width of 2 give a right edge of 22. With a border style the
        // rectangle is left as it is.
        if (borderStyle == 0 && normal.right == normal.left) {
            normal.right += penWidth;
        } else if (borderStyle == 0 && normal.bottom == normal.top) {
            normal.bottom += penHeight;
        }
    } else {
        object.filled = filled;
    }
    object.rect = normal;
    object.pictureComment = pictureComment;
    object.fillPattern = fillPattern;
    object.penPattern = penPattern;
    // The lack of a frame is told to the engine through the pen pattern, whose first four bytes
    // become this marker. It has to follow the copy of penPattern, which would overwrite it.
    if (framed == 0) {
        const uint8_t marker[] = {0x01, 0x02, 0x03, 0x04};
        std::copy(std::begin(marker), std::end(marker), object.penPattern.rows.begin());
    }
    object.foreColor = foreColor;
    object.backColor = backColor;
    CopyLookAndBorder(*this, EngineLookDrawer(), object);
}

Handle FormShapeNode::BuildEngineObject() {
    Handle object = nullptr;
    // One method serves rectangles, round rectangles, ovals and lines, told apart by the virtual
    // Kind. A new shape class without a case here becomes a rectangle.
    switch (Kind()) {
        case FormObjectKind::RoundRect: object = NewRoundRectObject(); break;
        case FormObjectKind::Oval: object = NewOvalObject(); break;
        case FormObjectKind::Line: object = NewLineObject(); break;
        default: object = NewRectObject(); break;
    }
    if (object != nullptr) CopyShapeInto(ObjectAs<ShapeObject>(object));
    return object;
}

Handle FormGridNode::BuildEngineObject() {
    const Handle object = NewGridObject();
    if (object == nullptr) return nullptr;
    GridObject& grid = ObjectAs<GridObject>(object);
    // The grid is filled in as a shape first, then gets its rows and columns.
    CopyShapeInto(grid);
    grid.rows = rows;
    grid.columns = columns;
    return object;
}

Handle FormPictureNode::BuildEngineObject() {
    const Handle object = NewPictureObject();
    if (object == nullptr) return nullptr;
    PictureObject& picture = ObjectAs<PictureObject>(object);
    CopyHead(*this, picture);
    picture.transparent = displayMode;
    picture.alignment = alignment;
    picture.webPictureNumber = NewWebPictureNumber();
    // The picture changes owner here, so the node is left without one and a second build would
    // give an object with no picture. The early return above leaves the node untouched.
    picture.picture = this->picture.release();
    return object;
}

Handle FormStaticPictureNode::BuildEngineObject() {
    const Handle object = NewPictureObject();
    if (object == nullptr) return nullptr;
    PictureObject& picture = ObjectAs<PictureObject>(object);
    CopyHead(*this, picture);
    // The node answers Picture as its kind, so the object has to be marked as a library picture
    // here. It refers to its picture by number and name, and no handle moves out of the node.
    picture.kind = FormObjectKind::LibraryPicture;
    picture.transparent = displayMode;
    picture.alignment = alignment;
    picture.webPictureNumber = NewWebPictureNumber();
    picture.pictureNumber = pictureNumber;
    picture.pictureName = pictureName;
    return object;
}

Handle FormGroupNode::BuildEngineObject() {
    const Handle object = NewGroupObject();
    if (object == nullptr) return nullptr;
    GroupObject& group = ObjectAs<GroupObject>(object);
    // Only the group itself is built. Its children stay in the node's list and are not visited
    // here.
    CopyHead(*this, group);
    CopyLookAndBorder(*this, EngineLookDrawer(), group);
    return object;
}

Handle FormTextNode::BuildEngineObject() {
    const Handle object = NewTextObject();
    if (object == nullptr) return nullptr;
    TextObject& engine = ObjectAs<TextObject>(object);
    CopyHead(*this, engine);
    engine.backPattern = backPattern;
    engine.filled = filled;
    engine.alignment = alignment;
    engine.foreColor = foreColor;
    engine.backColor = backColor;
    CopyLookAndBorder(*this, EngineLookDrawer(), engine);
    const TextLook look = TextLookOf(font, size, style, styleSheet);
    engine.font = look.font;
    engine.size = look.size;
    engine.style = look.style;
    const std::string_view characters = Text();
    // A colon alone is ordinary text, not a reference.
    if (characters.size() > 1 && characters.starts_with(':')) {
        // The reference is a copy of the characters, so SetText does not read from the block it is
        // resizing.
        PString255 reference = characters;
        ResolveIndexedStringRef(reference);
        // Without memory for the resolved text the stored one stays.
        DiscardResult(SetText(reference.View()),
                      "without memory for the resolved text the stored one stays");
    }
    // The object is looked up again because SetText can allocate, and a block behind a handle may
    // move then. The length is taken while the node still holds the text, and is capped at 32767
    // to fit its field.
    ObjectAs<TextObject>(object).textLength =
        static_cast<int16_t>(std::min<size_t>(Text().size(), INT16_MAX));
    // The node's text is gone after this, and Text answers an empty view until SetText is called
    // again.
    ObjectAs<TextObject>(object).text = text.release();
    return object;
}

Handle FormGroupBoxNode::BuildEngineObject() {
    const Handle object = FormTextNode::BuildEngineObject();
    if (object != nullptr) {
        // The base method creates a plain text object, so the kind is changed afterwards.
        ObjectOf(object).kind = FormObjectKind::GroupBox;
        ObjectAs<TextObject>(object).filled = filled;
    }
    return object;
}

// The rows of the list form fit whole: its detail band, between the bottom of its header and of
// its detail, repeats within the height.
void FormMultiNode::FitToRows() {
    // Only a negative number names a table directly: -3 is table 3. For a related table, or a
    // number that is no table, the height stays as it was.
    if (table >= 0 || !IsTableNumber(-table)) return;
    const TableFormList* forms = TableFields(-table).formList.get();
    if (forms == nullptr) return;
    // The rows are measured by the detail form if one is named, otherwise by the list form.
    const PStringView rowForm =
        detailFormName.empty() ? listFormName.View() : detailFormName.View();
    const FormListEntry* form = forms->Find(FindIncludedFormByName(rowForm, 0, *forms));
    if (form == nullptr) return;
    const int top = form->markers.headerBottom;
    const int bottom = form->markers.detailBottom;
    // A detail band without height would make the division below fail.
    if (bottom <= top) return;
    // With a header bottom of 20 and a detail bottom of 36 a row is 16 high. A height of 110
    // leaves 90 for rows, which holds 5, so it becomes 20 + 80 = 100. A height of 10 is first
    // raised to 16 + 59 = 75, which holds 3 rows and gives 68.
    int height = std::max({rect.Height(), bottom - top + 59, bottom});
    height = top + (height - top) / (bottom - top) * (bottom - top);
    // This changes the node's own rectangle, not just the object's. Fitting it again with the same
    // form gives the same height.
    rect.bottom = static_cast<int16_t>(rect.top + height);
}

Handle FormMultiNode::BuildEngineObject() {
    // The fitting must come before CopyHead, which copies the rectangle into the object.
    if (autoSize != 0) FitToRows();
    const Handle object = NewIncludedListObject();
    if (object == nullptr) return nullptr;
    IncludedListObject& list = ObjectAs<IncludedListObject>(object);
    CopyHead(*this, list);
    CopyLookAndBorder(*this, EngineLookDrawer(), list);
    list.listFlags = listFlags;
    list.table = table;
    list.listFormName = listFormName;
    list.detailFormName = detailFormName;
    return object;
}

namespace {

// The variable's own settings, as the engine's object keeps them. A variable shown without its
// background has none in the engine unless it is a button or other control.
void CopyVariableSettings(const FormVariableNode& node, ActiveObject& engine) {
    engine.variableName = node.variableName;
    // A variable's size can be negative in the node, and the engine gets its magnitude: -12
    // becomes 12.
    const TextLook look = TextLookOf(node.font, std::abs(node.size), node.style, node.styleSheet);
    engine.font = look.font;
    engine.size = look.size;
    engine.style = look.style;
    engine.alignment = static_cast<uint8_t>(node.alignment);
    engine.entryOptions = node.entryOptions;
    // The choices below compare this normalized type, not the number stored in the node.
    const auto type = static_cast<uint8_t>(NormalActiveType(node.objectType));
    // A bottom band cancels this flag but not the background colour: a type up to kNonEnterable
    // with both settings still gets kNoBackground as its colour.
    engine.noBackground = node.noBackground != 0 && node.bottomBand == 0;
    engine.backColor = node.noBackground != 0 && type <= active_type::kNonEnterable
                           ? kNoBackground
                           : node.backColor;
    engine.foreColor = node.foreColor;
    engine.objectType = type;
    engine.automaticAction = static_cast<uint8_t>(node.automaticAction);
    engine.methodId = node.methodId;
    // Types above kNonEnterable are framed whatever the node says.
    engine.framed = node.entryOption2 != 0 || type > active_type::kNonEnterable;
    engine.shortcutCharacter = node.shortcutCharacter;
    engine.shortcutKeyCode = node.shortcutKeyCode;
    engine.shortcutModifiers = node.shortcutModifiers;
    engine.interprocess = node.interprocess;
    engine.eventMask = node.eventMask;
    engine.helpId = node.helpId;
    engine.helpPart1 = node.helpPart1;
    engine.helpPart2 = node.helpPart2;
    engine.attributes = node.attributes;
    // Scrollable areas and hierarchical lists get 1 here even without a bottom band.
    engine.groupLast =
        type == active_type::kScrollableArea || type == active_type::kHierarchicalList
            ? 1
            : node.bottomBand;
    engine.format = node.format;
    // The reference is resolved in the object's copy, so the node keeps the reference itself and
    // can be stored again unchanged.
    ResolveFormat(engine.format);
    std::copy(std::begin(node.entryFlags), std::end(node.entryFlags), engine.entryFlags);
}

bool IsRowAction(uint8_t action) {
    const auto automatic = static_cast<AutomaticAction>(action);
    return automatic == AutomaticAction::OpenRow || automatic == AutomaticAction::DeleteRow ||
           automatic == AutomaticAction::AddRow;
}

// The focus flag of lists and look pop-ups says whether they draw a look of their own; a look
// pop-up without one (with `drawer`, the engine's look), and a button of a row action, take no
// focus.
void SettleFocusFlag(ActiveObject& engine, LookDrawer drawer) {
    // Reads the type and entry flags already in the object, so CopyVariableSettings has to run
    // first.
    const uint8_t type = engine.objectType;
    if (type == active_type::kDropDownList || type == active_type::kHierarchicalList) {
        engine.customLookFlag = engine.entryFlags[kEntryFlagFocus];
    } else if (type == active_type::kLookPopUpMenu) {
        // The drawer is lent to the object only while HasObjectCustomLook examines it. It is taken
        // away again below, and CopyLookAndBorder decides whether the object keeps one.
        engine.lookDrawer = drawer;
        if (HasObjectCustomLook(engine)) {
            engine.customLookFlag = engine.entryFlags[kEntryFlagFocus];
        } else {
            engine.entryFlags[kEntryFlagFocus] = 0;
        }
        engine.lookDrawer = nullptr;
    }
    // This comes last, so a row action loses the focus whatever its type. A customLookFlag set
    // above keeps the earlier value.
    if (IsRowAction(engine.automaticAction)) engine.entryFlags[kEntryFlagFocus] = 0;
}

}  // namespace

Handle FormVariableNode::BuildEngineObject() {
    Handle object = NewActiveObject();
    if (object == nullptr) return nullptr;
    ActiveObject& engine = ObjectAs<ActiveObject>(object);
    CopyHead(*this, engine);
    CopyVariableSettings(*this, engine);
    // Must stay ahead of CopyLookAndBorder, because for a look pop-up it ends by clearing the
    // drawer.
    SettleFocusFlag(engine, EngineLookDrawer());
    CopyLookAndBorder(*this, EngineLookDrawer(), engine);
    Handle extrasCopy = nullptr;
    Handle listCopy = nullptr;
    // Extras and value list are cloned, not moved, so the node can be built more than once. If the
    // first clone fails the second is not tried and its copy stays null.
    const bool copied = CopyHandle(extras, extrasCopy) && CopyHandle(valueList, listCopy);
    // Cloning allocates memory, which can move the object's block, so the earlier reference must
    // not be used from here on.
    ActiveObject& filled = ObjectAs<ActiveObject>(object);
    // The copies are stored even after a failure, so that the object holds them when it is
    // disposed of below.
    filled.extras = extrasCopy;
    filled.valueList = listCopy;
    // The result is a complete object or null. The scroll bar is marked only once both copies have
    // succeeded.
    if (!copied || (bottomBand != 0 && !MarkScrollBar(filled.extras))) {
        DisposeFormObjectList(object);
        return nullptr;
    }
    // Emptying the digits-only filter touches the object's copy alone; the extras in the node keep
    // theirs.
    if (RunningProcessInDialog() && TwoByteScript && IsDigitFilter(filled.extras)) {
        BlockAs<ObjectExtras>(filled.extras)->filterLength = 0;
    }
    return object;
}

Handle FormFieldNode::BuildEngineObject() {
    Handle object = NewFieldObject();
    if (object == nullptr) return nullptr;
    FieldObject& engine = ObjectAs<FieldObject>(object);
    CopyHead(*this, engine);
    const TextLook look = TextLookOf(font, size, style, styleSheet);
    engine.font = look.font;
    engine.size = look.size;
    engine.style = look.style;
    engine.field = field;
    // The table number is narrowed to a byte; 0 still stands for the owner's own table.
    engine.table = static_cast<uint8_t>(table);
    engine.entryOptions = entryOptions;
    engine.alignment = static_cast<uint8_t>(alignment);
    engine.foreColor = foreColor;
    // A field without a background loses its colour even with a bottom band, while the flag on the
    // next line is set only without the band.
    engine.backColor = noBackground != 0 ? kNoBackground : backColor;
    engine.noBackground = noBackground != 0 && bottomBand == 0;
    engine.framed = entryOption2;
    engine.eventMask = eventMask;
    engine.methodId = methodId;
    engine.helpId = helpId;
    engine.helpPart1 = helpPart1;
    engine.helpPart2 = helpPart2;
    engine.attributes = attributes;
    std::copy(std::begin(entryFlags), std::end(entryFlags), engine.entryFlags);
    engine.format = format;
    // When the field's type is known and is not Boolean, a format that begins with a colon is
    // passed on as it stands. With no document the type is unknown, so the reference is resolved.
    if (IsBooleanField() || !HasKnownTable()) ResolveFormat(engine.format);
    CopyLookAndBorder(*this, EngineLookDrawer(), engine);
    Handle extrasCopy = nullptr;
    const bool copied = CopyHandle(extras, extrasCopy);
    // The object is looked up afresh after the cloning, and again for the scroll bar, instead of
    // reusing `engine`, whose block may have moved.
    ObjectAs<FieldObject>(object).extras = extrasCopy;
    if (!copied || (bottomBand != 0 && !MarkScrollBar(ObjectAs<FieldObject>(object).extras))) {
        DisposeFormObjectList(object);
        return nullptr;
    }
    return object;
}

}  // namespace kz
