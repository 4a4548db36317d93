/*
 * Keeps the chart menus in step with the document: which items are enabled, which are marked and
 * how some of them read. The menus are shared through the globals, so each document holds its own
 * enable bits and marks in menuStates and writes to the real menus only while it is active.
 * UpdateMenus, which works only when menusDirty is set, takes the bits as they stand, marks the
 * current attributes, overlays what objects and selection call for and has ApplyMenuState change
 * the differences. ResetMenus starts again from the defaults.
 */
#include "chart/document/menu_state.h"

#include <algorithm>
#include <charconv>

#include "chart/document/chart_globals.h"
#include "chart/document/current_attributes.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/text_records.h"
#include "chart/draw/tool_row.h"
#include "chart/draw/view.h"
#include "chart/graph/graph_record.h"
#include "chart/objects/objects.h"
#include "foundation/resources.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/menus.h"

namespace kz::chart {

namespace {

// UpdateUndoItem uses one index for both lists, so their entries must run in the same order: entry
// 3 has to be the wording for a move in either.
constexpr int16_t kUndoTextList = 14508;
constexpr int16_t kRedoTextList = 14509;
constexpr int kUndoItem = 1;
constexpr int kTitleMenus = 7;  // menus 1 to 7 have titles in a bar
constexpr int kPatternMenuItems = 36;
// The seven standard colours and the item for any other colour.
constexpr int kClassicColorItems = 8;
constexpr int kLargestMenuNumber = 32767;
constexpr size_t kLongestMenuNumber = 5;

// Items of the menu text list.
constexpr int16_t kGraphPartNamedText = 14;  // with a graph of kind 8
constexpr int16_t kGraphPartText = 15;
constexpr int16_t kGraphPartSecondFlagged = 5;
constexpr int16_t kGraphPartSecond = 6;
constexpr int16_t kGraphPartThird = 7;
constexpr int16_t kObjectsText = 12;
constexpr int16_t kOneObjectText = 13;
constexpr int16_t kValuesShownText = 3;
constexpr int16_t kNamesShownText = 4;

// Items that the document's situation enables.
constexpr int kSaveAsCopyItem = 8;      // of the File menu, only in an area of a form
constexpr int kCloseAreaItem = 14;      // also only in an area
constexpr int kSelectAllItem = 9;       // of the Edit menu, with objects
constexpr int kRevertItem = 11;         // of the File menu, with objects
constexpr int kUpdateLinksItem = 12;    // of the File menu, with linked content
constexpr int kShowValuesItem = 6;      // of the Object menu: values or names
constexpr int kSubscriptionItem = 10;   // of the Object menu, with subscribed objects
constexpr int kPublicationsItem = 11;   // of the Object menu, while publishing
constexpr int kChartTypeItem = 1;       // of the Graph menu
constexpr int kDisplayOptionItems = 5;  // of the option menu

// The index is not checked, so callers validate the menu first or loop within range. Element 0
// belongs to no menu: its allowedMask holds the tools that EnableTools may enable.
MenuState& StateOf(ChartDocument& document, int menu) {
    return document.menuStates[static_cast<size_t>(menu)];
}

// Menus count from 1. The document's menuStates is indexed by that number itself, the tables in
// the globals by the number less one.
bool ValidMenu(int menu) {
    return menu >= 1 && menu <= kMenuCount;
}

// Items from kTrackedItems on have no bit in the document's words; ItemBit must not be used for
// them.
bool Tracked(int item) {
    return item >= 0 && item < kTrackedItems;
}

// Bit 0 stands for the menu as a whole, shown by its title, and bit n for item n: item 3 is the
// value 8.
uint32_t ItemBit(int item) {
    return uint32_t{1} << item;
}

// The one test for touching the real menus. An inactive document that wrote to them would change
// what the active document shows, so it records the change in its own state.
bool InEditState(const ChartDocument& document) {
    return document.active != 0;
}

// Tells how a menu's `checked` is to be read: as a word of item bits when this is true, otherwise
// as the number of the single marked item.
bool MultiCheck(int menu) {
    const ChartGlobals* globals = CurrentGlobals();
    return globals != nullptr && globals->menuTouched[static_cast<size_t>(menu - 1)] != 0;
}

// Without a restriction everything is allowed. With one, the menu's mask decides: a mask of 5 has
// bits 0 and 2, so the menu itself and item 2 are allowed and item 1 is not.
bool Allowed(const ChartDocument& document, int menu, int item) {
    if (document.menusRestricted == 0) return true;
    const auto mask =
        static_cast<uint32_t>(document.menuStates[static_cast<size_t>(menu)].allowedMask);
    return (mask & ItemBit(item)) != 0;
}

// The bits of one object's own kind; a group adds its members'.
uint32_t ObjectFlags(ChartDocument& document, ChartObject& object);

// The union over the list, so a bit says that at least one object offers the ability, not that all
// do. An empty list gives 0.
uint32_t ListFlags(ChartDocument& document, const ChartObjectList& list) {
    uint32_t flags = 0;
    for (ChartObject* object : list.entries) {
        if (object != nullptr) flags |= ObjectFlags(document, *object);
    }
    return flags;
}

constexpr uint32_t Bits(std::initializer_list<SelectionBit> bits) {
    uint32_t word = 0;
    for (const SelectionBit bit : bits) word |= Bit(bit);
    return word;
}

constexpr uint32_t kTextFlags =
    Bits({SelectionBit::Text, SelectionBit::Font, SelectionBit::Size, SelectionBit::Style,
          SelectionBit::Alignment, SelectionBit::TextColor, SelectionBit::PenPattern,
          SelectionBit::PenColor, SelectionBit::LineWidth});
constexpr uint32_t kAreaFlags =
    Bits({SelectionBit::FillPattern, SelectionBit::FillColor, SelectionBit::PenPattern,
          SelectionBit::PenColor, SelectionBit::LineWidth});
constexpr uint32_t kLineFlags = Bits({SelectionBit::PenPattern, SelectionBit::PenColor,
                                      SelectionBit::LineWidth, SelectionBit::Arrows});

uint32_t ObjectFlags(ChartDocument& document, ChartObject& object) {
    uint32_t flags = object.link.Subscribed() ? Bit(SelectionBit::Linked) : 0;
    switch (object.kind) {
        case ChartObjectKind::Text:
            flags |= kTextFlags;
            // Field references make a text count as linked even when the object subscribes to
            // nothing.
            if (!object.As<TextContent>().references.empty()) {
                flags |= Bit(SelectionBit::References) | Bit(SelectionBit::Linked);
            }
            break;
        case ChartObjectKind::Picture:
            if (PictureLinked(object)) flags |= Bit(SelectionBit::Linked);
            break;
        case ChartObjectKind::Graph: {
            const GraphPointer& graph = object.As<GraphContent>().graph;
            // A graph object without its record offers no graph abilities; a subscription bit set
            // above is kept.
            if (graph == nullptr) break;
            const GraphCapabilitySet set = GraphCapabilities(document, *graph);
            flags |= GraphSelectionFlags(set.capabilities, set.flagSet, set.graphKind);
            break;
        }
        case ChartObjectKind::Bitmap: flags |= Bit(SelectionBit::FillColor); break;
        case ChartObjectKind::Rectangle: flags |= kAreaFlags | Bit(SelectionBit::Corners); break;
        case ChartObjectKind::Polygon:
        case ChartObjectKind::Arc: flags |= kAreaFlags; break;
        case ChartObjectKind::Line: flags |= kLineFlags; break;
        case ChartObjectKind::Group:
            flags |=
                Bit(SelectionBit::Group) | ListFlags(document, object.As<GroupContent>().members);
            break;
    }
    return flags;
}

// What each capability bit of a graph offers, as selection bits.
struct CapabilityRow {
    int capability;
    uint32_t bits;
};
// Capabilities 0 to 4 each bring this bit along, so a single text attribute is enough for the
// graph to count as text.
constexpr uint32_t kText = Bit(SelectionBit::Text);
// Capability numbers without a row, such as 10 and 12, add nothing to the selection's bits.
constexpr CapabilityRow kCapabilities[] = {
    {0, kText | Bit(SelectionBit::Font)},
    {1, kText | Bit(SelectionBit::Size)},
    {2, kText | Bit(SelectionBit::Style)},
    {3, kText | Bit(SelectionBit::TextColor)},
    {4, kText | Bit(SelectionBit::Alignment)},
    {5, Bit(SelectionBit::FillPattern)},
    {6, Bit(SelectionBit::FillColor)},
    {7, Bit(SelectionBit::PenPattern)},
    {8, Bit(SelectionBit::PenColor)},
    {9, Bit(SelectionBit::LineWidth)},
    {11, uint32_t{1} << 6},
    {14, uint32_t{1} << 7},
    {17, uint32_t{1} << 8},
    {20, uint32_t{1} << 9},
    {21, uint32_t{1} << 11},
    {22, uint32_t{1} << 12},
    {23, uint32_t{1} << 10},
    {24, uint32_t{1} << 13},
    {25, Bit(SelectionBit::GraphLast)},
};
constexpr int kGraphKindWithNames = 8;
// Set for every graph that has a record, whatever its capabilities; the rule for item 11 of the
// Graph menu rests on it.
constexpr uint32_t kGraphAlwaysBit = uint32_t{1} << 14;

// How a rule decides an item when something is selected.
enum class Need : uint8_t {
    Always,
    NoTextEditing,
    TextEditing,
    Flag,              // F[bit]
    SingleAndFlag,     // one object selected and F[bit]
    SeveralNoEditing,  // more than one object and no text being edited
    FlagNoEditing,     // F[bit] and no text being edited
    PublishesLinks,    // the document publishes hot links
};
// And when nothing is.
enum class Unselected : uint8_t { Keep, Enable, Disable };

// Item 0 is the menu's title. `bit` matters only to the needs that test a flag and is 0 in the
// other rows, but it must stay a valid shift because Satisfied shifts by it for every rule.
struct EnableRule {
    int8_t menu;
    int8_t item;
    Need need;
    int8_t bit;
    Unselected unselected;
};

using enum Need;
using enum Unselected;
// An item that opens a submenu and that submenu's title have a row each with the same bit, as item
// 1 of the Text menu and item 0 of the Font menu have bit 1; change such rows together. No menu
// and item pair occurs twice, so the order of the rows does not matter.
constexpr EnableRule kEnableRules[] = {
    {kEditMenu, 3, Always, 0, Disable},
    {kEditMenu, 4, Always, 0, Disable},
    {kEditMenu, 6, Always, 0, Disable},
    {kEditMenu, 7, NoTextEditing, 0, Disable},
    {kTextMenu, 0, Flag, 0, Enable},
    {kTextMenu, 1, Flag, 1, Enable},
    {kFontMenu, 0, Flag, 1, Enable},
    {kTextMenu, 2, Flag, 2, Enable},
    {kSizeMenu, 0, Flag, 2, Enable},
    {kTextMenu, 3, Flag, 3, Enable},
    {kStyleMenu, 0, Flag, 3, Enable},
    {kTextMenu, 4, Flag, 5, Enable},
    {kTextColorMenu, 0, Flag, 5, Enable},
    {kTextMenu, 5, Flag, 4, Enable},
    {kAlignmentMenu, 0, Flag, 4, Enable},
    {kGraphMenu, 1, Always, 0, Keep},
    {kGraphMenu, 2, SingleAndFlag, 6, Disable},
    {15, 0, SingleAndFlag, 6, Disable},
    {kGraphMenu, 3, SingleAndFlag, 7, Disable},
    {16, 0, SingleAndFlag, 7, Disable},
    {kGraphMenu, 4, SingleAndFlag, 8, Disable},
    {17, 0, SingleAndFlag, 8, Disable},
    {kGraphMenu, 5, SingleAndFlag, 9, Disable},
    {kGraphMenu, 6, SingleAndFlag, 11, Disable},
    {kGraphMenu, 7, SingleAndFlag, 12, Disable},
    {kGraphMenu, 8, SingleAndFlag, 29, Disable},
    {kGraphMenu, 9, SingleAndFlag, 10, Disable},
    {kGraphMenu, 11, SingleAndFlag, 14, Disable},
    {kShapeMenu, 1, Flag, 15, Enable},
    {kFillPatternMenu, 0, Flag, 15, Enable},
    {kShapeMenu, 2, Flag, 16, Enable},
    {kFillColorMenu, 0, Flag, 16, Enable},
    {kShapeMenu, 4, Flag, 17, Enable},
    {kPenPatternMenu, 0, Flag, 17, Enable},
    {kShapeMenu, 5, Flag, 18, Enable},
    {kPenColorMenu, 0, Flag, 18, Enable},
    {kShapeMenu, 7, Flag, 19, Enable},
    {kLineWidthMenu, 0, Flag, 19, Enable},
    {kShapeMenu, 8, Flag, 20, Enable},
    {kArrowMenu, 0, Flag, 20, Enable},
    {kShapeMenu, 10, Flag, 22, Enable},
    {kObjectMenu, 2, Flag, 24, Disable},
    {kObjectMenu, 3, TextEditing, 0, Disable},
    {kObjectMenu, 4, Flag, 25, Disable},
    {kObjectMenu, 9, Always, 0, Disable},
    {kObjectMenu, 12, PublishesLinks, 0, Disable},
    {kArrangeMenu, 0, NoTextEditing, 0, Disable},
    {kArrangeMenu, 6, SeveralNoEditing, 0, Keep},
    {kArrangeMenu, 8, SeveralNoEditing, 0, Keep},
    {kArrangeMenu, 9, FlagNoEditing, 23, Keep},
};

// `count` takes a selected group as one object, while `flags` includes the bits of its members.
// One selected group that holds a graph therefore meets SingleAndFlag just as the graph alone
// does.
struct SelectionFacts {
    int count = 0;
    uint32_t flags = 0;
    bool editing = false;
    bool publishes = false;
};

// The return after the switch is reached only by a value outside the enumeration, which leaves the
// item disabled.
bool Satisfied(const EnableRule& rule, const SelectionFacts& facts) {
    const bool flag = (facts.flags & (uint32_t{1} << rule.bit)) != 0;
    switch (rule.need) {
        case Always: return true;
        case NoTextEditing: return !facts.editing;
        case TextEditing: return facts.editing;
        case Flag: return flag;
        case SingleAndFlag: return facts.count == 1 && flag;
        case SeveralNoEditing: return facts.count > 1 && !facts.editing;
        case FlagNoEditing: return flag && !facts.editing;
        case PublishesLinks: return facts.publishes;
    }
    return false;
}

// No range check is made here: the rules and the item constants have to name valid menus and
// tracked items.
void Want(WantedMenus& wanted, int menu, int item, bool on) {
    wanted[static_cast<size_t>(menu)][static_cast<size_t>(item)] = on ? 1 : 0;
}

// With a selection the rule's need decides, whatever `unselected` says. Without one, Keep leaves
// the value TakeCurrentBits put there: item 6 of the Arrange menu, turned off while one object was
// selected, stays off after the deselection.
void ApplyRules(const SelectionFacts& facts, WantedMenus& wanted) {
    for (const EnableRule& rule : kEnableRules) {
        if (facts.count > 0) {
            Want(wanted, rule.menu, rule.item, Satisfied(rule, facts));
        } else if (rule.unselected != Keep) {
            Want(wanted, rule.menu, rule.item, rule.unselected == Enable);
        }
    }
}

// The items of menus 15 to 17 name the parts of the graph selected.
void NameGraphPartItems(ChartDocument& document, uint32_t flags) {
    const bool flagged = (flags & Bit(SelectionBit::GraphWithFlag)) != 0;
    if (!flagged && (flags & Bit(SelectionBit::GraphWithoutFlag)) == 0) return;
    const bool named = (flags & Bit(SelectionBit::GraphKindEight)) != 0;
    for (int menu = kFirstGraphPartMenu; menu <= kLastGraphPartMenu; ++menu) {
        SetMenuItemText(document, menu, 1, flagged && named ? kGraphPartNamedText : kGraphPartText);
        SetMenuItemText(document, menu, 2, flagged ? kGraphPartSecondFlagged : kGraphPartSecond);
        MenuHandle handle = ChartMenuHandle(menu);
        if (!InEditState(document) || handle == nullptr) continue;
        // Flagged graphs have two items here, the others three. Looking at the count first lets
        // repeated calls leave the menu alone.
        const bool hasThird = toolbox::CountMenuItems(handle) >= 3;
        if (flagged && hasThird) toolbox::DeleteMenuItem(handle, 3);
        // Inserted after item 2, the placeholder becomes item 3. It has to exist before the next
        // line, since SetMenuItemText ignores an item past the end of the menu.
        if (!flagged && !hasThird) toolbox::InsertMenuItem(handle, PString255("-"), 2);
        if (!flagged) SetMenuItemText(document, menu, 3, kGraphPartThird);
    }
}

// The wording for one object needs a count of exactly 1 and a graph's bit; two graphs, or a
// rectangle alone, get the general wording.
void NameChartTypeItem(ChartDocument& document, const SelectionFacts& facts) {
    const bool graph =
        (facts.flags & (Bit(SelectionBit::GraphWithFlag) | Bit(SelectionBit::GraphWithoutFlag))) !=
        0;
    const bool one = facts.count == 1 && graph;
    SetMenuItemText(document, kGraphMenu, kChartTypeItem, one ? kOneObjectText : kObjectsText);
}

// Looks at the one object only: a group answers false here, and Scan goes through its members.
// Subscriptions are not counted, as Scan keeps them apart.
bool HasLinkedContent(const ChartObject& object) {
    if (object.kind == ChartObjectKind::Text) {
        return !object.As<TextContent>().references.empty();
    }
    return object.kind == ChartObjectKind::Picture && PictureLinked(object);
}

struct ObjectScan {
    bool linkedContent = false;
    bool subscribed = false;
};

// The findings add up in `scan` through nested groups, so the caller must start with a fresh one;
// once true, a finding stays true.
void Scan(const ChartObjectList& list, ObjectScan& scan) {
    for (ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        scan.linkedContent = scan.linkedContent || HasLinkedContent(*object);
        scan.subscribed = scan.subscribed || object->link.Subscribed();
        if (object->kind == ChartObjectKind::Group) {
            Scan(object->As<GroupContent>().members, scan);
        }
    }
}

// These items depend on all the document's objects, not on the selection. A text with field
// references or a picture linked to a field enables the File menu's link item; a subscription
// alone enables only the Object menu's.
void WantDocumentItems(const ChartDocument& document, WantedMenus& wanted) {
    const bool any = !document.objectList.Empty();
    ObjectScan scan;
    Scan(document.objectList, scan);
    Want(wanted, kFileMenu, kRevertItem, any);
    Want(wanted, kEditMenu, kSelectAllItem, any);
    Want(wanted, kFileMenu, kUpdateLinksItem, scan.linkedContent);
    Want(wanted, kObjectMenu, kSubscriptionItem, scan.subscribed);
    Want(wanted, kObjectMenu, kPublicationsItem, any && !document.publishList.empty());
}

// Starts the wanted state from the present one, so that items no rule mentions compare equal in
// ApplyMenuState and stay as they are. The real menu is read under the same condition as there,
// otherwise the document's copy.
void TakeCurrentBits(const ChartDocument& document, WantedMenus& wanted) {
    for (int menu = 1; menu <= kMenuCount; ++menu) {
        MenuHandle handle = ChartMenuHandle(menu);
        const uint32_t bits = InEditState(document) && handle != nullptr
                                  ? static_cast<uint32_t>((*handle)->enableFlags)
                                  : document.menuStates[static_cast<size_t>(menu)].enableFlags;
        for (int item = 0; item < kTrackedItems; ++item) {
            Want(wanted, menu, item, (bits & ItemBit(item)) != 0);
        }
    }
}

// The screen's menu bar belongs to a document in its own window. One in a host redraws the bar
// inside its area, provided the tool strip is shown; for other kinds of host nothing is drawn.
void RedrawMenuBars(ChartDocument& document) {
    if (!InEditState(document)) return;
    if (document.hostKind == HostKind::OwnWindow) return toolbox::DrawMenuBar();
    if (document.hostKind == HostKind::Host && document.settings.toolStripShown != 0) {
        DrawAreaMenuBar(document);
    }
}

// Gathers the title bits of menus 1 to 7 into one word for a comparison before and after: with
// only menus 1 and 3 enabled it is 2 + 8 = 10.
uint32_t TitleBits(const ChartDocument& document) {
    uint32_t titles = 0;
    for (int menu = 1; menu <= kTitleMenus; ++menu) {
        if (document.menuStates[static_cast<size_t>(menu)].enableFlags & 1) titles |= ItemBit(menu);
    }
    return titles;
}

void ClearMarks(ChartDocument& document, int menu) {
    StateOf(document, menu).checked = 0;
    MenuHandle handle = ChartMenuHandle(menu);
    if (!InEditState(document) || handle == nullptr) return;
    for (int item = 1; item <= toolbox::CountMenuItems(handle); ++item) {
        // The Menu Manager keeps the submenu's ID in the mark of an item that opens one, so
        // clearing that mark would cut the submenu off.
        if (toolbox::GetMenuItemCommandKey(handle, item) != kSubmenuKey)
            toolbox::SetMenuItemMark(handle, item, 0);
    }
}

void EnableTools(ChartDocument& document) {
    const auto allowed = static_cast<uint32_t>(document.menuStates[0].allowedMask);
    for (int tool = 0; tool < kToolCount; ++tool) {
        const bool on = document.menusRestricted == 0 || (allowed & ItemBit(tool)) != 0;
        document.toolEnabled[static_cast<size_t>(tool)] = on ? 1 : 0;
    }
    // The text tool works only at the natural scale. This has to follow the loop, which would
    // otherwise enable the tool again.
    if (document.settings.zoom != kFixedOne) document.toolEnabled[kTextToolIndex] = 0;
}

// Pattern menu items: none, empty, full, then the document's patterns.
constexpr int kNoPaintItem = 1;
constexpr int kEmptyShadeItem = 2;
constexpr int kFullShadeItem = 3;
constexpr int kOtherColourItem = 8;
constexpr int kStandardColours = 7;

// Line widths in document units and their items; any other width is item 6.
constexpr int32_t kLineWidths[] = {256, 1024, 2048, 4096, 6144};
constexpr int kOtherWidthItem = 6;

// Moves the menu's mark to the item (0: none), in the mark of the moment.
void MoveMark(ChartDocument& document, int menu, int item) {
    // When the item stays the same it is still marked anew, because CurrentMark may have changed
    // with the selection. Going from item 4 to item 2 clears 4, marks 2 and leaves `checked` at 2.
    const int old = StateOf(document, menu).checked;
    if (old != 0 && old != item) MarkMenuItem(document, menu, old, 0);
    if (item != 0) MarkMenuItem(document, menu, item, CurrentMark(document));
}

// Clears every other item instead of relying on `checked`, so it does not matter whether the menu
// keeps an item number or bits there. Item 0 clears the whole menu.
void ClearAndMark(ChartDocument& document, int menu, int item) {
    for (int other = 1; other <= MenuItemCount(menu); ++other) {
        if (other != item) MarkMenuItem(document, menu, other, 0);
    }
    if (item != 0) MarkMenuItem(document, menu, item, CurrentMark(document));
}

}  // namespace

// Any shade but the empty one counts as full. Patterns follow the three fixed items, so the
// table's entry at index 2 is item 6; a pattern the table lacks gives 0, no mark.
int PatternItem(const ChartPaint& paint, const PatternTable& patterns) {
    switch (paint.paintKind) {
        case PaintKind::None: return kNoPaintItem;
        case PaintKind::Shade:
            return paint.Shade() == kEmptyShade ? kEmptyShadeItem : kFullShadeItem;
        case PaintKind::Pattern: break;
    }
    const auto found = std::ranges::find(patterns, paint.pattern);
    if (found == patterns.end()) return 0;
    return kFullShadeItem + 1 + static_cast<int>(found - patterns.begin());
}

// The counterpart of MenuColor: on a screen of few colours the third basic colour gives item 3,
// and MenuColor turns item 3 back into it. A paint of kind None has no colour to mark and gives 0.
int ColourItem(const ChartPaint& paint) {
    if (paint.paintKind == PaintKind::None) return 0;
    const ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return kOtherColourItem;
    if (globals->screenColors >= kFewestColourScreen) {
        // A colour the palette lacks has no cell to check.
        const auto found = std::ranges::find(globals->palette, paint.colour);
        return found == globals->palette.end()
                   ? 0
                   : static_cast<int>(found - globals->palette.begin()) + 1;
    }
    const auto& basic = globals->basicColors;
    // Only the first seven entries are searched, so that a match cannot land on item 8, which is
    // kept for other colours.
    const auto found = std::find(basic.begin(), basic.begin() + kStandardColours, paint.colour);
    if (found == basic.begin() + kStandardColours) return kOtherColourItem;
    return static_cast<int>(found - basic.begin()) + 1;
}

// Only exact widths match: 2048 is item 3, 3000 falls to item 6, and a selection of mixed widths
// gets 0, no mark.
int LineWidthItem(int32_t width) {
    if (width == kMixedValue) return 0;
    const auto found = std::ranges::find(kLineWidths, width);
    if (found == std::end(kLineWidths)) return kOtherWidthItem;
    return static_cast<int>(found - std::begin(kLineWidths)) + 1;
}

namespace {

constexpr int kPlainStyleItem = 1;
constexpr int kFirstFaceItem = 2;  // items 2 to 6: bold, italic, underline, outline, shadow
constexpr int kFaceItems = 5;

// Compares font numbers, not names: each item's text is looked up as a font. The first match wins;
// mixed fonts, or a font the menu lacks, give 0.
int FontItem(int16_t font) {
    MenuHandle handle = ChartMenuHandle(kFontMenu);
    if (handle == nullptr || font == kMixedValue) return 0;
    for (int item = 1; item <= toolbox::CountMenuItems(handle); ++item) {
        if (toolbox::GetFontNumber(toolbox::GetMenuItemText(handle, item)) == font) return item;
    }
    return 0;
}

// Marks the size item, the other-size item (the last) when none matches. The fonts are scalable, so
// every size is one the font has and none is set apart in outline.
void MarkSizes(ChartDocument& document, int16_t size) {
    MenuHandle handle = ChartMenuHandle(kSizeMenu);
    if (handle == nullptr) return;
    const int count = toolbox::CountMenuItems(handle);
    int matching = 0;
    for (int item = 1; item <= count; ++item) {
        const std::optional<int16_t> number =
            ParseMenuNumber(toolbox::GetMenuItemText(handle, item).View());
        // Items whose text is not a plain number cannot match a size and are passed over.
        if (!number) continue;
        if (*number == size) matching = item;
    }
    // A mixed size is no size of its own, so the mark is taken off instead of going to the last
    // item.
    if (matching == 0 && size != kMixedValue) matching = count;
    MoveMark(document, kSizeMenu, matching);
}

// Several styles can be marked at once: a face of 3 marks items 2 and 3 and clears item 1, while 0
// marks item 1 alone. The mixed value is tested separately, so that its bits are not read as
// styles, and leaves nothing marked.
void MarkFace(ChartDocument& document, int16_t face) {
    const uint8_t mark = CurrentMark(document);
    MarkMenuItem(document, kStyleMenu, kPlainStyleItem, face == 0 ? mark : 0);
    for (int bit = 0; bit < kFaceItems; ++bit) {
        const bool on = face != kMixedFace && face != 0 && (face & (1 << bit)) != 0;
        MarkMenuItem(document, kStyleMenu, kFirstFaceItem + bit, on ? mark : 0);
    }
}

int AlignmentItem(int16_t justification) {
    switch (justification) {
        case kAlignedLeft: return 1;
        case kAlignedCentre: return 2;
        case kAlignedRight: return 3;
        default: return 0;
    }
}

}  // namespace

// ColourItem takes a paint, so the text colour is wrapped in a full shade; an empty paint would
// never be marked. Where the attributes differ within the selection the item is 0 and the old mark
// goes.
void UpdateFontMenus(ChartDocument& document, const TextFormat& style, int16_t justification) {
    MoveMark(document, kFontMenu, FontItem(style.font));
    MarkSizes(document, style.size);
    MarkFace(document, style.face);
    const bool coloured = style.colour != kColourDiffers;
    MoveMark(document, kTextColorMenu,
             coloured ? ColourItem(ShadePaint(kFullShade, style.colour)) : 0);
    ClearAndMark(document, kAlignmentMenu, AlignmentItem(justification));
}

// Returns nothing for a pick of an own colour, without globals, or on a screen of few colours for
// an item outside 1 to 7. The two branches must keep the screen test of ColourItem, or a chosen
// colour would be marked at another item.
std::optional<int32_t> MenuColor(int item, ColourPick pick) {
    const ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr || pick == ColourPick::OwnColour) return std::nullopt;
    if (globals->screenColors >= kFewestColourScreen)
        return PaletteEntry(globals->palette, item - 1);
    if (item < 1 || item > kStandardColours) return std::nullopt;
    return globals->basicColors[static_cast<size_t>(item - 1)];
}

// The size is shared through the globals and is what MenuItemCount answers for the colour menus,
// but never below 8. An unchanged size returns before the marks are computed again.
void SetColorMenuSize(ChartDocument& document, int16_t size) {
    ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr || globals->colourMenuSize == size) return;
    globals->colourMenuSize = size;
    MoveMark(document, kFillColorMenu, ColourItem(GetCurrentFill(document)));
    MoveMark(document, kPenColorMenu, ColourItem(GetCurrentPen(document).paint));
}

void UpdateShapeMenus(ChartDocument& document) {
    const ChartPaint fill = GetCurrentFill(document);
    const ChartPaint pen = GetCurrentPen(document).paint;
    MoveMark(document, kFillPatternMenu, PatternItem(fill, document.settings.fillPatterns));
    MoveMark(document, kFillColorMenu, ColourItem(fill));
    MoveMark(document, kPenPatternMenu, PatternItem(pen, document.settings.penPatterns));
    MoveMark(document, kPenColorMenu, ColourItem(pen));
    MoveMark(document, kLineWidthMenu, LineWidthItem(GetCurrentPenWidth(document)));
    const int32_t arrows = GetCurrentLineEnd(document);
    // Line ends count from 0 and items from 1, so a value of 2 marks item 3; a mixed value clears
    // the menu.
    ClearAndMark(document, kArrowMenu, arrows == kMixedValue ? 0 : arrows + 1);
}

// Exactly one of the with-flag and without-flag bits is set, which is how other code here
// recognises a graph. Capabilities of 0x41 have bits 0 and 6 and so add Text, Font and FillColor.
uint32_t GraphSelectionFlags(uint32_t capabilities, bool flagSet, int16_t graphKind) {
    uint32_t flags =
        flagSet ? Bit(SelectionBit::GraphWithFlag) : Bit(SelectionBit::GraphWithoutFlag);
    if (graphKind == kGraphKindWithNames) flags |= Bit(SelectionBit::GraphKindEight);
    flags |= kGraphAlwaysBit;
    for (const CapabilityRow& row : kCapabilities) {
        if (capabilities & (uint32_t{1} << row.capability)) flags |= row.bits;
    }
    return flags;
}

uint32_t SelectionFlags(ChartDocument& document) {
    return ListFlags(document, SelectionMembers(document));
}

// Null without globals or for a number out of range, and the slot itself may hold null, so callers
// test the result before using it.
MenuRecord** ChartMenuHandle(int menu) {
    const ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr || !ValidMenu(menu)) return nullptr;
    return globals->menus[static_cast<size_t>(menu - 1)];
}

// The restriction is applied here, where the bit is written, so neither the defaults nor a rule
// can turn on a tracked item the mask excludes. The document's copy changes in any case, the real
// menu only while the document is active.
void EnableMenuItem(ChartDocument& document, int menu, int item, bool on) {
    if (!ValidMenu(menu) || item < 0) return;
    on = on && Allowed(document, menu, item);
    if (Tracked(item)) {
        uint32_t& bits = StateOf(document, menu).enableFlags;
        bits = on ? (bits | ItemBit(item)) : (bits & ~ItemBit(item));
    }
    MenuHandle handle = ChartMenuHandle(menu);
    if (!InEditState(document) || handle == nullptr) return;
    if (on) {
        toolbox::EnableMenuItem(handle, item);
    } else {
        toolbox::DisableMenuItem(handle, item);
    }
}

// The wording is not kept in the document: a call made while it is inactive is lost, and the text
// must be set again later. An empty list entry leaves the present wording.
void SetMenuItemText(ChartDocument& document, int menu, int item, int16_t index) {
    MenuHandle handle = ChartMenuHandle(menu);
    if (!InEditState(document) || handle == nullptr || item > toolbox::CountMenuItems(handle))
        return;
    const PString255 text = GetIndStringCached(kMenuTextList, index);
    if (!text.empty()) toolbox::SetMenuItemText(handle, item, text);
}

void CheckMenuItem(ChartDocument& document, int menu, int item, bool on) {
    MarkMenuItem(document, menu, item, on ? kCheckMark : 0);
}

// Marking items 2 and 4 leaves 4 + 16 = 20 in `checked` of a menu with several marks, but 4 in one
// with a single mark. In the latter the earlier item's mark stays in the real menu, so the caller
// removes it first, as MoveMark does. Clearing an item that is not the recorded one leaves the
// record alone.
void MarkMenuItem(ChartDocument& document, int menu, int item, uint8_t mark) {
    if (!ValidMenu(menu) || item < 1) return;
    int32_t& checked = StateOf(document, menu).checked;
    if (MultiCheck(menu)) {
        if (Tracked(item)) {
            const auto bit = static_cast<int32_t>(ItemBit(item));
            checked = mark != 0 ? (checked | bit) : (checked & ~bit);
        }
    } else if (mark != 0) {
        checked = item;
    } else if (checked == item) {
        checked = 0;
    }
    MenuHandle handle = ChartMenuHandle(menu);
    if (InEditState(document) && handle != nullptr) toolbox::SetMenuItemMark(handle, item, mark);
}

// Marks made with nothing selected can look different from the check that stands for a selection's
// attributes, so marks have to be set again when a selection comes or goes.
uint8_t CurrentMark(const ChartDocument& document) {
    if (document.selectionGroup != nullptr) return kCheckMark;
    const ChartGlobals* globals = CurrentGlobals();
    return globals != nullptr ? static_cast<uint8_t>(globals->localChars[5]) : kCheckMark;
}

// Asks the real menu, whichever document it shows at present. The title's bit must be set as well,
// since a disabled menu disables its items.
bool IsMenuItemEnabled(int menu, int item) {
    MenuHandle handle = ChartMenuHandle(menu);
    if (handle == nullptr || !Tracked(item)) return false;
    const auto bits = static_cast<uint32_t>((*handle)->enableFlags);
    return (bits & 1) != 0 && (bits & ItemBit(item)) != 0;
}

// Asks the document's own copy, so it also answers for an inactive document. Unlike
// IsMenuItemEnabled it looks at the item's bit alone, not at the title's.
bool CopyEnables(const ChartDocument& document, int menu, int item) {
    if (!ValidMenu(menu) || !Tracked(item)) return false;
    return (document.menuStates[static_cast<size_t>(menu)].enableFlags & ItemBit(item)) != 0;
}

// Expects `wanted` to hold the present bits already and overwrites only the items it decides. The
// document's items and the rules have none in common, so neither undoes the other. The renaming
// goes straight to the real menus.
void ComputeWantedMenus(ChartDocument& document, WantedMenus& wanted) {
    WantDocumentItems(document, wanted);
    SelectionFacts facts;
    facts.count = SelectionMembers(document).Count();
    facts.flags = SelectionFlags(document);
    facts.editing = document.editObject != nullptr;
    facts.publishes = !document.publishList.empty();
    ApplyRules(facts, wanted);
    NameChartTypeItem(document, facts);
    if (facts.count > 0) NameGraphPartItems(document, facts.flags);
}

void UpdateMenus(ChartDocument& document) {
    if (document.menusDirty == 0) return;
    // Cleared before the work, so that a change flagged while it runs is kept for the next call.
    document.menusDirty = 0;
    WantedMenus wanted{};
    TakeCurrentBits(document, wanted);
    UpdateFontMenus(document, GetCurrentTextFormat(document), GetCurrentJustification(document));
    UpdateShapeMenus(document);
    ComputeWantedMenus(document, wanted);
    // A bar shows only titles, so changes to items alone need no redrawing.
    if (ApplyMenuState(document, wanted)) RedrawMenuBars(document);
}

// The copy can be returned even for an active document, because ApplyMenuState ends by bringing it
// level with the real menu.
uint32_t EditMenuFlags(ChartDocument& document) {
    UpdateMenus(document);
    return static_cast<uint32_t>(document.menuStates[kEditMenu].enableFlags);
}

bool ApplyMenuState(ChartDocument& document, const WantedMenus& wanted) {
    bool titleChanged = false;
    for (int menu = 1; menu <= kMenuCount; ++menu) {
        MenuHandle handle = ChartMenuHandle(menu);
        const bool real = InEditState(document) && handle != nullptr;
        // Runs downwards so that the items are settled before the title, which is item 0.
        for (int item = kTrackedItems - 1; item >= 0; --item) {
            const uint32_t bits = real ? static_cast<uint32_t>((*handle)->enableFlags)
                                       : StateOf(document, menu).enableFlags;
            const bool current = (bits & ItemBit(item)) != 0;
            const bool want = wanted[static_cast<size_t>(menu)][static_cast<size_t>(item)] != 0;
            if (want == current) continue;
            EnableMenuItem(document, menu, item, want);
            if (item == 0) titleChanged = true;
        }
        // Items already right in the real menu are skipped above, though the copy may differ;
        // reading the whole word back makes the two agree.
        if (real) StateOf(document, menu).enableFlags = (*handle)->enableFlags;
    }
    return titleChanged;
}

// The title bits are taken first, because the loop overwrites them. UpdateOptionItems has to
// follow the defaults, as it adjusts items on top of them, and the comparison comes after both so
// that the bars are redrawn once at most. Without globals every default is 0.
void ResetMenus(ChartDocument& document) {
    const uint32_t titlesBefore = TitleBits(document);
    const ChartGlobals* globals = CurrentGlobals();
    for (int menu = 1; menu <= kMenuCount; ++menu) {
        ClearMarks(document, menu);
        const uint32_t defaults =
            globals != nullptr ? globals->menuEnableDefaults[static_cast<size_t>(menu - 1)] : 0;
        for (int item = 0; item < kTrackedItems; ++item) {
            EnableMenuItem(document, menu, item, (defaults & ItemBit(item)) != 0);
        }
    }
    UpdateOptionItems(document);
    if (TitleBits(document) != titlesBefore) RedrawMenuBars(document);
    // The tools' states must be set before they are drawn below.
    EnableTools(document);
    if (InEditState(document)) {
        DrawChartButton(document);
        DrawAllTools(document);
        ShowToolSelected(document, document.settings.currentTool, ToolLook::Selected);
    }
}

// Kinds without a case of their own use entry 1, the general wording. A resize reads entry 5 of
// the undo list, and entry 5 of the redo list once it has been undone.
void UpdateUndoItem(ChartDocument& document) {
    const auto kind = static_cast<ChartUndoKind>(document.undoKind);
    EnableMenuItem(document, kEditMenu, kUndoItem, kind != ChartUndoKind::None);
    int16_t index = 1;
    switch (kind) {
        case ChartUndoKind::Clear: index = 2; break;
        case ChartUndoKind::Move: index = 3; break;
        case ChartUndoKind::Rotate: index = 4; break;
        case ChartUndoKind::Resize: index = 5; break;
        case ChartUndoKind::LineEnd: index = 6; break;
        default: break;
    }
    MenuHandle handle = ChartMenuHandle(kEditMenu);
    if (!InEditState(document) || handle == nullptr) return;
    // Only a change that was undone can be redone: with none recorded the item reads Undo.
    const bool undone = kind != ChartUndoKind::None && document.undoActive == 0;
    const int16_t list = undone ? kRedoTextList : kUndoTextList;
    const PString255 text = GetIndStringCached(list, index);
    if (!text.empty()) toolbox::SetMenuItemText(handle, kUndoItem, text);
}

void UpdateOptionItems(ChartDocument& document) {
    // A chart of no area (a method's) has no area's file, and one in a chart window of its own is
    // no longer in its area.
    const bool inArea = document.inWindow == 0;
    EnableMenuItem(document, kFileMenu, kSaveAsCopyItem, inArea && !document.name.empty());
    EnableMenuItem(document, kFileMenu, kCloseAreaItem,
                   inArea && document.hostKind != HostKind::OwnWindow);
    const ChartSettings& settings = document.settings;
    // The order is that of the option menu's items: element 0 is item 1. Scroll bars and rulers
    // count as shown when either of their two directions is.
    const bool shown[kDisplayOptionItems] = {
        settings.toolStripShown != 0,
        settings.viewFlag3 != 0,
        settings.viewFlag2 != 0,
        settings.scrollBarsShown[0] != 0 || settings.scrollBarsShown[1] != 0,
        settings.rulersShown[0] != 0 || settings.rulersShown[1] != 0,
    };
    for (int item = 1; item <= kDisplayOptionItems; ++item) {
        CheckMenuItem(document, kOptionMenu, item, shown[item - 1]);
    }
    SetMenuItemText(document, kObjectMenu, kShowValuesItem,
                    settings.showValues != 0 ? kValuesShownText : kNamesShownText);
    UpdateMenus(document);
    UpdateUndoItem(document);
}

// Answers for colour and pattern menus without asking the real menu, so it works for them even
// when there is no handle; for other menus no handle means 0.
int MenuItemCount(int menu) {
    switch (menu) {
        case kTextColorMenu:
        case kFillColorMenu:
        case kPenColorMenu: {
            const ChartGlobals* globals = CurrentGlobals();
            const int size = globals != nullptr ? globals->colourMenuSize : 0;
            return std::max(size, kClassicColorItems);
        }
        case kFillPatternMenu:
        case kPenPatternMenu: return kPatternMenuItems;
        default: {
            MenuHandle handle = ChartMenuHandle(menu);
            return handle != nullptr ? toolbox::CountMenuItems(handle) : 0;
        }
    }
}

// Accepts digits only: "12" gives 12, while an empty text, "-12" and "12 pt" give nothing. Five
// digits stay below 100000 and fit an int, so the conversion cannot overflow; "40000" passes the
// length test and is refused by the limit.
std::optional<int16_t> ParseMenuNumber(std::string_view text) {
    if (text.empty() || text.size() > kLongestMenuNumber) return std::nullopt;
    if (!std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > kLargestMenuNumber) return std::nullopt;
    return static_cast<int16_t>(value);
}

void ZoomChanged(ChartDocument& document) {
    const uint8_t enabled = document.settings.zoom == kFixedOne ? 1 : 0;
    // An inactive document only records the tool's state.
    if (document.active == 0) {
        document.toolEnabled[kTextToolIndex] = enabled;
        return;
    }
    if (document.toolEnabled[kTextToolIndex] != enabled) {
        SetToolEnabled(document, kTextToolIndex,
                       enabled != 0 ? ToolState::Enabled : ToolState::Disabled);
    }
    const bool modeShowsBox =
        document.hostKind == HostKind::Host || document.hostKind == HostKind::OwnWindow;
    // The zoom box is redrawn only where it shows: it needs its own setting, the horizontal scroll
    // bar and a host of one of these two kinds.
    if (document.settings.zoomBoxShown != 0 && ShowsHorizontalScrollBar(document) && modeShowsBox) {
        DrawZoomBox(document);
    }
}

}  // namespace kz::chart
