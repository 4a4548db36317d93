// The objects of a loaded form. Each object is one relocatable block that holds a record below,
// chosen by its kind; blocks are chained through their first field, and chain order is both drawing
// order and entry order. A form is headed by a FormHeader, whose pages hold the first and the last
// object of each page's chain; its own `next` is the first object of page 1, so a walk from the
// header sees the header and then page 1. Page 0 holds the objects shown on every page.
//
// Members of a group lie flat in the chain, right after the group object; the group owns none of
// them. What an object owns is listed with its field and freed by DisposeFormObjectList.
//
// Fields marked "run time" belong to the form runtime: 0 (or -1 where said) after loading, and
// nothing here reads them. These records live only in memory and are never stored as they stand:
// the stored forms have codecs of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "platform/geometry.h"
#include "platform/graphics/color.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/result_code.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {

struct HierList;

enum class FormObjectKind : uint8_t {
    Field = 1,
    Rect = 2,
    RoundRect = 3,
    Oval = 4,
    Text = 5,
    Line = 6,
    Active = 9,
    Picture = 10,
    IncludedList = 11,
    Header = 17,
    Group = 18,
    Grid = 19,
    GroupBox = 20,
    LibraryPicture = 21,
};

// Kinds 7, 8 and 12 to 16 name nothing.
constexpr bool IsFormObjectKind(int kind) {
    return (kind >= 1 && kind <= 6) || (kind >= 9 && kind <= 11) || (kind >= 17 && kind <= 21);
}

// A colour 0x00RRGGBB; as a background, kNoBackground paints none.
constexpr uint32_t kNoBackground = static_cast<uint32_t>(-2);

// Style bits of texts, fields and active objects.
enum FormTextStyle : uint8_t {
    kStyleBold = 1,
    kStyleItalic = 2,
    kStyleUnderline = 4,
    kStyleOutline = 8,
    kStyleShadow = 16,
    kStyleCondensed = 32,
    kStyleExtended = 64,
};

// Text alignments of objects: 10 more than those of a text edit (left -2, right -1, natural 0,
// centre 1), and 0 for the system's direction.
enum FormTextAlignment : int16_t {
    kAlignSystem = 0,
    kAlignLeft = 8,
    kAlignRight = 9,
    kAlignNatural = 10,
    kAlignCentre = 11,
};

// The first four bytes of a shape's pen pattern when it is not framed.
constexpr uint32_t kNotFramedMarker = 0x01020304;

// Bits of a header's or an active object's `resizeFlags`: how the object follows a growing window.
enum FormResizeFlag : uint8_t {
    kResizeMoveRight = 1,
    kResizeWiden = 2,
    kResizeMoveDown = 4,
    kResizeHeighten = 8,
};

// The four entry flags of fields and active objects, by index.
enum FormEntryFlag : uint8_t {
    // Fields: a boolean field takes the entry. Active objects: the object takes the focus (for a
    // plug-in area, set when the area accepted it).
    kEntryFlagFocus = 0,
    kEntryFlagKeyboardStop = 1,  // keyboard navigation stops at the object
    kEntryFlagDraggable = 2,
    kEntryFlagDroppable = 3,
};

// A hidden object keeps its rectangle this far up and left of where it shows.
constexpr int16_t kHiddenObjectOffset = 10000;

// Common to every kind.
struct FormObject {
    Handle next = nullptr;  // null at the end of the chain
    uint8_t selected = 0;   // run time
    FormObjectKind kind{};
    uint8_t hidden = 0;   // set by the form runtime; a hidden object is not drawn
    uint8_t changed = 0;  // 1 asks the form window to redraw the object
    uint8_t resizeFlags = 0;
    PString31 name;  // empty in forms of the old storage form
    Rect rect;       // empty for the header
};

// Kinds Rect, RoundRect, Oval and Line.
struct ShapeObject : FormObject {
    int16_t penWidth = 0;  // negative: one of the special frame styles
    int16_t penHeight = 0;
    // For a line: the line runs from bottom-left to top-right of its rectangle.
    uint8_t filled = 0;
    uint8_t pictureComment = 0;  // bracketed with the line-width picture comments when drawn
    Pattern fillPattern;
    Pattern penPattern;  // starts with kNotFramedMarker when the shape is not framed
    uint32_t foreColor = 0;
    uint32_t backColor = 0;
    LookDrawer lookDrawer = nullptr;  // none for look 0
    int32_t borderStyle = 0;          // 0 none; 1 and 2 one pixel outside, 3 to 5 two

    bool ReverseDiagonal() const { return filled != 0; }
};

struct GridObject : ShapeObject {
    int16_t rows = 0;  // cells down
    int16_t columns = 0;
};

// Kinds Text and GroupBox.
struct TextObject : FormObject {
    static constexpr uint32_t kBackgroundColorMarker = 0xFFFFFFFF;

    Pattern backPattern;  // its first four bytes kBackgroundColorMarker: the background colour
    uint8_t style = 0;    // FormTextStyle bits
    int16_t font = 0;
    int16_t size = 0;
    int16_t alignment = 0;
    uint32_t foreColor = 0;
    uint32_t backColor = 0;
    uint8_t filled = 0;          // the background is painted
    Handle text = nullptr;       // owned; the characters, no length prefix
    Handle savedText = nullptr;  // run time: the text before its references were expanded
    int16_t textLength = 0;
    int16_t savedTextLength = 0;  // run time
    LookDrawer lookDrawer = nullptr;
    int32_t borderStyle = 0;
};

// Kinds Picture and LibraryPicture.
struct PictureObject : FormObject {
    enum Alignment : uint8_t { kScaled = 0, kCentred = 1, kTiled = 2 };

    // Owned by a Picture; for a LibraryPicture lent by the picture cache while attached.
    Handle picture = nullptr;
    uint8_t transparent = 0;
    int16_t pictureNumber = 0;     // LibraryPicture: in the picture library
    PString31 pictureName;         // LibraryPicture
    uint8_t alignment = kScaled;   // any value but 1 and 2 scales to the rectangle
    int32_t webPictureNumber = 0;  // under which the web server serves it; 0 for none
};

struct IncludedListObject : FormObject {
    // Bits 9 to 12 of listFlags are read by the form runtime.
    int16_t listFlags = 0;
    // Negative: a table of the structure, its number negated; positive: a table related to the
    // form's own.
    int16_t table = 0;
    PString31 detailFormName;
    PString31 listFormName;
    LookDrawer lookDrawer = nullptr;
    int32_t borderStyle = 0;
};

struct GroupObject : FormObject {
    int16_t memberCount = 0;  // of the objects that follow it in the chain
    LookDrawer lookDrawer = nullptr;
    int32_t borderStyle = 0;
};

// The defaults of fields and active objects read from the old storage form.
constexpr uint32_t kDefaultAttributesChosen = 0x009801F0;
constexpr uint32_t kDefaultAttributesPlain = 0x009801FA;

// The 32-bit event mask of fields and active objects after construction: every event but the
// first.
constexpr uint32_t kDefaultEventMask = static_cast<uint32_t>(-2);

struct FieldObject : FormObject {
    uint8_t style = 0;
    uint8_t spare = 0;
    int16_t font = 0;
    int16_t size = 0;
    int16_t field = 0;  // in its table
    uint8_t entryOptions = 0;
    uint8_t table = 0;            // 0: the form's own table
    uint8_t attributeChoice = 0;  // old storage form only
    uint8_t alignment = 0;
    uint8_t framed = 0;  // the second entry option: the value is framed (0xFF from old forms)
    uint8_t spare2 = 0;
    uint32_t foreColor = 0;
    uint32_t backColor = 0;  // kNoBackground for none
    int16_t methodId = 0;    // the object's 'CCKZ' resource, 0 for none
    LookDrawer lookDrawer = nullptr;
    int32_t borderStyle = 0;
    uint8_t entryFlags[4] = {};  // by FormEntryFlag
    void* runState = nullptr;    // run time
    Handle extras = nullptr;     // owned ObjectExtras, or null
    int16_t textScroll = 0;      // run time: pixels the shown text is scrolled up
    int16_t helpId = 0;          // help message, 0 for none
    int16_t helpPart1 = 0;
    int16_t helpPart2 = 0;
    uint32_t attributes = 0;  // display attribute bits
    uint8_t noBackground = 0;
    uint32_t eventMask = kDefaultEventMask;
    PString255 format;
};

// In the old stored records, the word after an object's format that says a help number follows.
constexpr int16_t kHelpNumberFollows = -2;

// The display types of active objects, their objectType byte.
namespace active_type {
constexpr uint8_t kEnterable = 0;
constexpr uint8_t kNonEnterable = 1;
constexpr uint8_t kButton = 2;
constexpr uint8_t kRadioButton = 3;
constexpr uint8_t kCheckBox = 4;
constexpr uint8_t kPopUpMenu = 5;
constexpr uint8_t kScrollableArea = 6;
constexpr uint8_t kInvisibleButton = 7;
constexpr uint8_t kAreaButton = 8;
constexpr uint8_t kInvertingButton = 9;
constexpr uint8_t kExternalArea = 10;
constexpr uint8_t kPluginArea = 11;
constexpr uint8_t kThermometer = 12;
constexpr uint8_t kRuler = 13;
constexpr uint8_t kDial = 14;
constexpr uint8_t kOlderEnterable = 15;  // read as kEnterable
constexpr uint8_t kTabStrip = 16;
constexpr uint8_t kPicturePopUpMenu = 17;
constexpr uint8_t kBevelButton = 18;
constexpr uint8_t kBevelCheckBox = 19;
constexpr uint8_t kBevelRadioButton = 20;
constexpr uint8_t kDropDownList = 21;  // always drawn by a look of its own
constexpr uint8_t kCellGrid = 22;
constexpr uint8_t kHierarchicalList = 23;
constexpr uint8_t kHierarchicalPopUp = 24;
constexpr uint8_t kComboBox = 25;
constexpr uint8_t kLookPopUpMenu = 26;  // a look of its own decides, unless look 1 or 4
constexpr uint8_t kPictureButton = 27;
constexpr uint8_t kDefaultButton = 28;
constexpr uint8_t kSeparatorLine = 29;
}  // namespace active_type

// What a form keeps of a stored display type: the older spelling of an enterable area becomes 0.
constexpr uint32_t NormalActiveType(uint32_t type) {
    return type == active_type::kOlderEnterable ? active_type::kEnterable : type;
}

// A variable shown as an enterable area, a button, a check box, a scrollable area and the other
// display types.
struct ActiveObject : FormObject {
    uint8_t entryFlags[4] = {};  // by FormEntryFlag
    int16_t runState0a = 0;      // run time
    int16_t runState0b = 0;      // run time
    int16_t font = 0;
    uint8_t style = 0;
    uint8_t spare = 0;
    int16_t size = 0;  // made positive; see interprocess
    uint8_t entryOptions = 0;
    uint8_t alignment = 0;
    uint32_t foreColor = 0;
    uint32_t backColor = 0;  // kNoBackground for none
    uint8_t objectType = 0;  // the display type
    // The second type byte: the automatic action of a button; 12 to 14 clear the focus flag.
    uint8_t automaticAction = 0;
    int16_t methodId = 0;
    // Set when the second entry option is, or the display type is neither 0 nor 1.
    uint8_t framed = 0;
    uint8_t attributeChoice = 0;  // old storage form only
    // The key that presses a button: a character, a key code for function keys (character 16),
    // and the modifier bits that must be held.
    uint8_t shortcutCharacter = 0;
    uint8_t shortcutKeyCode = 0;
    int16_t shortcutModifiers = 0;
    LookDrawer lookDrawer = nullptr;
    int32_t borderStyle = 0;
    Handle extras = nullptr;   // owned ObjectExtras, or null
    void* runValue = nullptr;  // run time
    uint8_t inverted = 0;      // the shown text is drawn inverted
    // Types 21, 23 and 26 with a look of their own: a copy of the focus flag.
    uint8_t customLookFlag = 0;
    uint8_t externalAreaOff = 0;  // run time: an external area is not drawn
    uint8_t interprocess = 0;     // the variable is an interprocess variable
    int16_t runState1 = 0;        // run time: rows scrolled off, a three-state value, the focus
    int16_t textScroll = 0;       // run time
    // Scrollable areas grouped together, which scroll as the columns of one list: the area before
    // this one, the chain of a group running backwards from the area that has groupLast. For
    // types 21 and 26 with a look of their own: the look's state, owned.
    Handle nextInGroup = nullptr;
    uint8_t groupLast = 1;   // 1 except for grouped areas, where only the last has it
    uint8_t threeState = 0;  // run time
    int16_t lineHeight = 0;  // the common row height of grouped areas
    int16_t helpId = 0;
    int16_t helpPart1 = 0;
    int16_t helpPart2 = 0;
    int32_t runIndex = -1;  // run time
    int32_t runCount = 0;   // run time
    PString31 variableName;
    uint32_t attributes = 0;
    void* runHandle = nullptr;   // run time
    Handle valueList = nullptr;  // owned 'DfSt' list of the variable's values, or null
    void* runHandle2 = nullptr;  // run time
    uint8_t noBackground = 0;
    uint32_t eventMask = kDefaultEventMask;
    // Run time, for picture buttons: 1 while the rollover frame is shown, and the tick of the
    // last step of the animation.
    uint8_t mouseInside = 0;
    int32_t lastTick = 0;
    PString255 format;  // display format, choice text or the format of the type
    // Run time, for plug-in areas: what the package answered after the area was loaded.
    uint8_t areaAcceptsEvents = 0;
    uint8_t areaDrawsOffscreen = 0;
    // Run time, for plug-in areas: the routine's own value for the area, kept between events (0
    // before the first), and whether it was last told it is selected (21, 22) and active (40, 41).
    int32_t areaReference = 0;
    uint8_t areaSelected = 0;
    uint8_t areaActivated = 0;
    // Run time: the list made from the object's choice list for its variable, owned; and the live
    // list that the variable referred to when last asked, which the object has registered with.
    HierList* choiceHierList = nullptr;
    HierList* registeredHierList = nullptr;
};

// The first and the last object of a page's chain; both null for an empty page.
struct FormPage {
    Handle first = nullptr;
    Handle last = nullptr;
};

// Links the object after the chain's last one; the chain's first when the chain is empty.
void AppendToChain(FormPage& chain, Handle object);

// The form's flags after construction, and when the structure's settings turn one part off.
constexpr uint32_t kDefaultFormFlags = 0xFEFD27FF;
constexpr uint32_t kDefaultFormFlagsAlternative = 0xFEFD3FFF;

// Its name is the form's window title, which may be a text reference. The pages, 0 to lastPage,
// follow the record in the same block (FormPages).
struct FormHeader : FormObject {
    int16_t lastPage = 0;
    uint32_t formFlags = kDefaultFormFlags;
    uint8_t resizable = 0;
    uint8_t fixedWidth = 0;
    uint8_t fixedHeight = 0;
    int16_t minWidth = 0;
    int16_t minHeight = 0;
    int16_t maxWidth = 32767;
    int16_t maxHeight = 32767;
    int16_t width = -1;  // -1: none
    int16_t height = -1;
    LookDrawer lookDrawer = nullptr;
};

#define KZ_FORM_RECORD_CHECK(T) \
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= alignof(std::max_align_t))
KZ_FORM_RECORD_CHECK(ShapeObject);
KZ_FORM_RECORD_CHECK(GridObject);
KZ_FORM_RECORD_CHECK(TextObject);
KZ_FORM_RECORD_CHECK(PictureObject);
KZ_FORM_RECORD_CHECK(IncludedListObject);
KZ_FORM_RECORD_CHECK(GroupObject);
KZ_FORM_RECORD_CHECK(FieldObject);
KZ_FORM_RECORD_CHECK(ActiveObject);
KZ_FORM_RECORD_CHECK(FormHeader);
#undef KZ_FORM_RECORD_CHECK

// The object in the block. Good until the block moves; the caller knows the kind.
inline FormObject& ObjectOf(Handle object) {
    return *BlockAs<FormObject>(object);
}
template <typename T>
T& ObjectAs(Handle object) {
    return *BlockAs<T>(object);
}

// Kinds that share one record type.
inline bool IsShapeKind(FormObjectKind kind) {
    return kind == FormObjectKind::Rect || kind == FormObjectKind::RoundRect ||
           kind == FormObjectKind::Oval || kind == FormObjectKind::Line;
}
inline bool IsTextKind(FormObjectKind kind) {
    return kind == FormObjectKind::Text || kind == FormObjectKind::GroupBox;
}
inline bool IsPictureKind(FormObjectKind kind) {
    return kind == FormObjectKind::Picture || kind == FormObjectKind::LibraryPicture;
}

// Each makes a new object of its kind with the defaults above, or answers null with the memory
// error in LastError. The rounded rectangle, oval and line are rectangles of another kind; a
// library picture is a picture whose kind its builder changes.
[[nodiscard]] Handle NewFieldObject();
[[nodiscard]] Handle NewRectObject();
[[nodiscard]] Handle NewRoundRectObject();
[[nodiscard]] Handle NewOvalObject();
[[nodiscard]] Handle NewLineObject();
[[nodiscard]] Handle NewTextObject();  // filled
[[nodiscard]] Handle NewGroupBoxObject();
[[nodiscard]] Handle NewActiveObject();
[[nodiscard]] Handle NewPictureObject();
[[nodiscard]] Handle NewIncludedListObject();
[[nodiscard]] Handle NewGroupObject();
[[nodiscard]] Handle NewGridObject();
// With pages 0 and 1, both empty.
[[nodiscard]] Handle NewFormHeader();

// Pages 0 to lastPage. A header grows or shrinks with SetFormLastPage, which may move it; new
// pages are empty, and the pages cut away must be empty already. Fails with the memory error,
// leaving the header as it was.
std::span<FormPage> FormPages(Handle header);
[[nodiscard]] ResultCode SetFormLastPage(Handle header, int16_t lastPage);

// Frees a chain, or a whole form when `head` is a header, with everything its objects own, and
// leaves `head` null. Page 0 may be linked in front of another page's chain (GetPageObjects):
// every object is still freed once.
void DisposeFormObjectList(Handle& head);

// 0x009801F0 when `choice` is not 0, else 0x009801FA, for every kind.
uint32_t GetDefaultObjectAttributes(FormObjectKind kind, int choice);

// The number under which the web server serves a picture object: counts up and is never 0.
int32_t NewWebPictureNumber();

// True for the display types that draw through a state of their own kept in nextInGroup: type 21,
// and type 26 when its look is neither look 1 nor look 4.
bool HasObjectCustomLook(const ActiveObject& object);

}  // namespace kz
