// The chart menus: what the selection enables, the copy kept outside edit state, and the small
// rules of the menus' numbers.
#include <gtest/gtest.h>

#include <string>

#include "chart/document/chart_globals.h"
#include "chart/document/menu_state.h"
#include "chart/document/selection.h"
#include "chart/objects/objects.h"
#include "platform/graphics/drawing_state.h"
#include "platform/toolbox/menus.h"

namespace kz::chart {
namespace {

// Checks how a chart document's selection, settings and edit state turn into enabled and marked
// menu items. Each menu exists twice: as a toolbox menu held in the globals, and as a copy in the
// document's menuStates. The fixture builds the menus with every item enabled; a test then changes
// the document, calls an update and reads the copy through CopyEnables or the real menu through
// IsMenuItemEnabled and the item marks. The real menus follow only while document.active is set,
// so tests that read them set it first. The last cases cover plain functions on patterns, colours,
// numbers and graph flags.
constexpr int kItemsPerMenu = 12;

class ChartMenus : public ::testing::Test {
protected:
    ChartMenus() {
        SetCurrentGlobals(&globals);
        for (int menu = 1; menu <= kMenuCount; ++menu) {
            MenuHandle handle = toolbox::NewMenu(static_cast<int16_t>(menu),
                                                 PString255("M" + std::to_string(menu)));
            for (int item = 1; item <= kItemsPerMenu; ++item) {
                toolbox::AppendMenu(handle, PString255("Item " + std::to_string(item)));
            }
            // Menus are numbered from 1. The arrays in the globals are indexed by number minus
            // one, but menuStates by the number itself, so menu 24 is globals.menus[23] and
            // document.menuStates[24].
            globals.menus[static_cast<size_t>(menu - 1)] = handle;
            globals.menuEnableDefaults[static_cast<size_t>(menu - 1)] = 0xFFFFFFFF;
            // Bit 0 stands for the whole menu and bit n for item n. All bits start on, so an item
            // found off was turned off by the code being tested.
            document.menuStates[static_cast<size_t>(menu)].enableFlags = 0xFFFFFFFF;
        }
    }
    ~ChartMenus() override {
        // The selection is dropped while the globals are still current and their menus exist. The
        // pointer to globals is cleared last, before the member itself is destroyed.
        DeselectAll(document);
        for (MenuHandle menu : globals.menus) toolbox::DisposeMenu(menu);
        SetCurrentGlobals(nullptr);
    }

    ChartObject* Add(ChartObjectKind kind) {
        ChartObject* object = NewObject(document, kind);
        EXPECT_EQ(AddObject(document, object), kNoError);
        return object;
    }
    void Select(std::initializer_list<ChartObject*> objects) {
        // Deselecting first lets a test call this repeatedly on one document without carrying over
        // the previous selection.
        DeselectAll(document);
        for (ChartObject* object : objects) object->Set(ObjectFlag::Selected, true);
        RebuildSelection(document);
    }
    void Recompute() {
        // Marks the menus as out of date, so that UpdateMenus works them out again after a test
        // has changed the document directly.
        document.menusDirty = 1;
        UpdateMenus(document);
    }

    ChartGlobals globals;
    ChartDocument document;
};

// Menu.item pairs, as the items are checked below.
struct Item {
    int menu;
    // Item 0 means the menu as a whole.
    int item;
};
constexpr Item kTextMenu0{4, 0}, kFont{8, 0}, kFillPattern{19, 0}, kFillColor{20, 0},
    kPenPattern{21, 0}, kPenColor{22, 0}, kLineWidth{23, 0}, kArrows{24, 0}, kCorners{6, 10},
    kSeveral{25, 6}, kUngroup{25, 9}, kCopy{3, 4}, kGraphData{5, 2};
// The order matters: each position here is a column of the expected strings in the next test.
constexpr Item kItems[] = {kTextMenu0, kFont,      kFillPattern, kFillColor, kPenPattern,
                           kPenColor,  kLineWidth, kArrows,      kCorners,   kSeveral,
                           kUngroup,   kCopy,      kGraphData};

TEST_F(ChartMenus, TheSelectionEnablesTheMenusOfWhatItsObjectsHave) {
    ChartObject* line = Add(ChartObjectKind::Line);
    ChartObject* text = Add(ChartObjectKind::Text);
    ChartObject* rectangle = Add(ChartObjectKind::Rectangle);
    ChartObject* bitmap = Add(ChartObjectKind::Bitmap);
    ChartObject* arc = Add(ChartObjectKind::Arc);

    // Columns in the order of kItems: text, font, fill pattern, fill colour, pen pattern,
    // pen colour, line width, arrows, corners, several, ungroup, copy, graph data.
    const struct {
        const char* selection;
        std::initializer_list<ChartObject*> objects;
        const char* expected;
    } cases[] = {
        {"a line", {line}, "0000111100010"},
        {"a text block and a rectangle", {text, rectangle}, "1111111011010"},
        {"a rectangle", {rectangle}, "0011111010010"},
        {"a bitmap", {bitmap}, "0001000000010"},
        {"an oval", {arc}, "0011111000010"},
        // Nothing selected: the attribute menus set what new objects get, the editing items go
        // off, and the arrange items keep their state under their disabled menu.
        {"nothing", {}, "1111111110000"},
    };
    // A mixed selection enables what any of its objects has. The text block adds the text and font
    // menus to the rectangle's fill, pen and corner items, and having two objects turns on the
    // item for several. A rectangle and an oval differ only in the corners column.
    for (const auto& [selection, objects, expected] : cases) {
        Select(objects);
        Recompute();
        std::string enabled;
        for (const Item& item : kItems) {
            enabled += CopyEnables(document, item.menu, item.item) ? '1' : '0';
        }
        EXPECT_EQ(enabled, expected) << selection;
    }
}

TEST_F(ChartMenus, AGroupAddsItsMembersAndItsOwnUngroupItem) {
    ChartObjectList members;
    members.entries = {NewObject(document, ChartObjectKind::Line),
                       NewObject(document, ChartObjectKind::Rectangle)};
    ChartObject* group = NewGroup(document, std::move(members));
    ASSERT_EQ(AddObject(document, group), kNoError);
    Select({group});
    EXPECT_EQ(SelectionFlags(document) & Bit(SelectionBit::Group), Bit(SelectionBit::Group));
    Recompute();
    // Arrows come from the line, corners and fill pattern from the rectangle, and ungroup from the
    // group itself.
    for (const Item& item : {kArrows, kCorners, kFillPattern, kUngroup}) {
        EXPECT_TRUE(CopyEnables(document, item.menu, item.item)) << item.menu << "." << item.item;
    }
    // The group counts as a single object, however many members it has.
    EXPECT_FALSE(CopyEnables(document, kSeveral.menu, kSeveral.item));  // one object
    EXPECT_FALSE(CopyEnables(document, kFont.menu, kFont.item));
}

TEST_F(ChartMenus, TheEditMenuFlagsFollowTheSelection) {
    // Items 3, 4 and 6 of the edit menu, as bits in the enable word.
    constexpr uint32_t kCutCopyClear = 1u << 3 | 1u << 4 | 1u << 6;
    ChartObject* line = Add(ChartObjectKind::Line);
    Recompute();
    EXPECT_EQ(EditMenuFlags(document) & kCutCopyClear, 0u);
    Select({line});
    document.menusDirty = 1;
    // Recompute is not called after the new selection, so EditMenuFlags has to bring the dirty
    // menus up to date itself.
    EXPECT_EQ(EditMenuFlags(document) & kCutCopyClear, kCutCopyClear);
    EXPECT_NE(EditMenuFlags(document) & 1u, 0u) << "the menu itself";
}

TEST_F(ChartMenus, EditingTextTurnsTheArrangeMenuOffAndTheEditItemOn) {
    ChartObject* text = Add(ChartObjectKind::Text);
    Add(ChartObjectKind::Line);
    Select({text});
    // The text stays selected throughout; only editObject changes between the two halves of the
    // test.
    document.editObject = text;
    Recompute();
    EXPECT_FALSE(CopyEnables(document, 25, 0));
    EXPECT_FALSE(CopyEnables(document, 3, 7));
    EXPECT_TRUE(CopyEnables(document, 7, 3));
    document.editObject = nullptr;
    Recompute();
    EXPECT_TRUE(CopyEnables(document, 25, 0));
    EXPECT_FALSE(CopyEnables(document, 7, 3));
}

TEST_F(ChartMenus, OutsideEditStateOnlyTheCopyChangesUntilTheMenusAreReset) {
    MenuHandle arrows = globals.menus[23];
    // The document is not active yet, so this reaches the copy and leaves the real menu alone.
    EnableMenuItem(document, 24, 2, false);
    EXPECT_FALSE(CopyEnables(document, 24, 2));
    EXPECT_TRUE(IsMenuItemEnabled(24, 2));

    // Every default stays on except item 3.
    globals.menuEnableDefaults[23] = ~(1u << 3);
    document.active = 1;
    // The reset starts again from the defaults. Item 3 goes off in both the real menu and the
    // copy, while the real item 2 remains enabled.
    ResetMenus(document);
    EXPECT_TRUE(IsMenuItemEnabled(24, 2));
    EXPECT_FALSE(IsMenuItemEnabled(24, 3));
    EXPECT_FALSE(CopyEnables(document, 24, 3));

    // A whole menu disabled disables every item as the real menu answers.
    EnableMenuItem(document, 24, 0, false);
    EXPECT_FALSE(IsMenuItemEnabled(24, 2));
    // Only bit 0 was cleared. Item 2 keeps its own bit, so its state is not lost while the whole
    // menu is off.
    EXPECT_NE((*arrows)->enableFlags & (1u << 2), 0u);
}

TEST_F(ChartMenus, RestrictedMenusEnableOnlyTheAllowedItems) {
    document.active = 1;
    document.menusRestricted = 1;
    // Bit 0 allows menu 6 itself and bit 4 its item 4. The defaults enable everything, so it is
    // the mask that turns item 5 off.
    document.menuStates[6].allowedMask = 1 << 0 | 1 << 4;
    document.menuStates[0].allowedMask = 1 << 0;  // only the selection tool
    ResetMenus(document);
    EXPECT_TRUE(IsMenuItemEnabled(6, 4));
    EXPECT_FALSE(IsMenuItemEnabled(6, 5));
    // Entry 0 of menuStates belongs to no menu, as menus start at 1. Its mask is read as one bit
    // per tool, starting with tool 0.
    EXPECT_EQ(document.toolEnabled, (std::array<uint8_t, kToolCount>{1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ChartMenus, ResettingClearsMarksButKeepsSubmenus) {
    MenuHandle text = globals.menus[3];
    toolbox::SetMenuItemCommandKey(text, 1, kSubmenuKey);
    // With the submenu key set, the toolbox reads the mark as the number of the attached menu,
    // here 8. Clearing it like an ordinary check mark would detach the submenu.
    toolbox::SetMenuItemMark(text, 1, 8);  // the font menu
    document.active = 1;
    MarkMenuItem(document, 4, 2, kCheckMark);
    EXPECT_EQ(toolbox::GetMenuItemMark(text, 2), kCheckMark);
    // In this menu checked holds the number of the marked item, not a bit mask.
    EXPECT_EQ(document.menuStates[4].checked, 2);
    ResetMenus(document);
    EXPECT_EQ(toolbox::GetMenuItemMark(text, 2), 0);
    EXPECT_EQ(toolbox::GetMenuItemMark(text, 1), 8);
    EXPECT_EQ(document.menuStates[4].checked, 0);
}

TEST_F(ChartMenus, AMultiCheckMenuKeepsABitPerItem) {
    globals.menuTouched[17] = 1;  // menu 18, the display options
    document.settings.viewFlag3 = 1;
    document.settings.rulersShown = {1, 1};
    UpdateOptionItems(document);
    // Here checked is a bit mask, with bits 2 and 5 giving 36, because several options can be on
    // at once.
    EXPECT_EQ(document.menuStates[18].checked, 1 << 2 | 1 << 5);
}

TEST_F(ChartMenus, TheUndoItemFollowsThePendingUndo) {
    document.active = 1;
    UpdateUndoItem(document);
    // The item is enabled by default, so it is off because no undo is pending.
    EXPECT_FALSE(IsMenuItemEnabled(3, 1));
    ChartObject* line = Add(ChartObjectKind::Line);
    ChartObjectList kept;
    kept.entries = {line};
    BeginUndoable(document, ChartUndoKind::Insert, std::move(kept));
    // The item is brought up to date by this call, so it has to follow BeginUndoable.
    UpdateUndoItem(document);
    EXPECT_TRUE(IsMenuItemEnabled(3, 1));
}

TEST_F(ChartMenus, TheAttributeMenusMarkWhatTheSelectionHas) {
    globals.localChars[5] = 0xA5;  // the mark without a selection
    document.active = 1;
    document.settings.defaultPen.penWidth = 1024;
    ChartObject* line = Add(ChartObjectKind::Line);
    ChartObject* other = Add(ChartObjectKind::Line);
    line->As<LineContent>().pen.penWidth = 3000;
    line->As<LineContent>().arrows = LineArrows::AtEnd;
    // The widths agree, but this line keeps the arrows it was created with, so only the arrows
    // differ between the two lines.
    other->As<LineContent>().pen.penWidth = 3000;

    Select({line});
    Recompute();
    EXPECT_EQ(document.menuStates[23].checked, 6);  // a width without an item of its own
    // Index 22 is menu 23, the line widths, and index 23 below is menu 24, the arrows.
    EXPECT_EQ(toolbox::GetMenuItemMark(globals.menus[22], 6), kCheckMark);
    EXPECT_EQ(toolbox::GetMenuItemMark(globals.menus[23], 3), kCheckMark);  // arrows at the end

    // Lines whose arrows differ mark no arrow item.
    Select({line, other});
    Recompute();
    EXPECT_EQ(toolbox::GetMenuItemMark(globals.menus[23], 3), 0);
    EXPECT_EQ(toolbox::GetMenuItemMark(globals.menus[23], 1), 0);

    DeselectAll(document);
    // With nothing selected the menus show what a new object would get, and use the mark from
    // localChars[5] in place of the check mark.
    Recompute();
    EXPECT_EQ(toolbox::GetMenuItemMark(globals.menus[22], 6), 0);
    EXPECT_EQ(toolbox::GetMenuItemMark(globals.menus[22], 2), 0xA5);  // the default, 1024 units
}

TEST_F(ChartMenus, TheTextMenusMarkTheSelectedTextsStyleAndAlignment) {
    document.active = 1;
    ChartObject* text = Add(ChartObjectKind::Text);
    ChartTextBlock& block = text->As<TextContent>().textBlock;
    // The field is unsigned, so -1 is stored as 255 and has to be read back as a signed value.
    block.justification = static_cast<uint8_t>(-1);  // right
    TextStyleRecord style;
    style.face = kBoldFace | kItalicFace;
    style.size = 13;
    block.styles = {style};
    Select({text});
    Recompute();
    // Index 9 is menu 10, the styles, and index 11 is menu 12, the alignments.
    MenuHandle faces = globals.menus[9];
    MenuHandle alignment = globals.menus[11];
    // Item 1 stands for plain text, so any style turns its mark off, while bold and italic are
    // marked side by side.
    EXPECT_EQ(toolbox::GetMenuItemMark(faces, 1), 0);
    EXPECT_EQ(toolbox::GetMenuItemMark(faces, 2), kCheckMark);
    EXPECT_EQ(toolbox::GetMenuItemMark(faces, 3), kCheckMark);
    EXPECT_EQ(toolbox::GetMenuItemMark(faces, 4), 0);
    EXPECT_EQ(toolbox::GetMenuItemMark(alignment, 3), kCheckMark);
    EXPECT_EQ(toolbox::GetMenuItemMark(alignment, 1), 0);
    // No size item reads 13: the last item, for other sizes, is marked.
    EXPECT_EQ(toolbox::GetMenuItemMark(globals.menus[8], kItemsPerMenu), kCheckMark);
}

TEST(ChartPatternItems, FollowThePaintsKindAndTheDocumentsPatterns) {
    PatternTable patterns{};
    patterns[4] = {1, 2, 3, 4, 5, 6, 7, 8};
    ChartPaint paint;
    EXPECT_EQ(PatternItem(paint, patterns), 1);
    paint = ShadePaint(kEmptyShade);
    EXPECT_EQ(PatternItem(paint, patterns), 2);
    paint = ShadePaint(kFullShade);
    EXPECT_EQ(PatternItem(paint, patterns), 3);
    paint.paintKind = PaintKind::Pattern;
    paint.pattern = patterns[4];
    // The document's patterns follow the three fixed items, so table entry 4 is item 4 + 4 = 8.
    EXPECT_EQ(PatternItem(paint, patterns), 8);
    paint.pattern = {9, 9, 9, 9, 9, 9, 9, 9};
    // A pattern that is not in the table has no item, and 0 means that nothing is to be marked.
    EXPECT_EQ(PatternItem(paint, patterns), 0);
}

TEST_F(ChartMenus, ColourItemsAreTheSevenStandardColoursThenYourOwn) {
    globals.basicColors = {0x00000000, 0x7F000000, 0x00700000, 0x00007F00,
                           0x00707000, 0x70007000, 0x70700000};
    // Item k is basicColors[k - 1], so items 1 to 7 have a colour and item 8, your own, has none
    // to return.
    EXPECT_EQ(MenuColor(2, ColourPick::Item), 0x7F000000);
    EXPECT_EQ(MenuColor(7, ColourPick::Item), 0x70700000);
    EXPECT_EQ(MenuColor(8, ColourPick::Item), std::nullopt);
    EXPECT_EQ(MenuColor(3, ColourPick::OwnColour), std::nullopt);

    ChartPaint paint = ShadePaint(kFullShade, 0x00007F00);
    // The colour equals basicColors[3], hence item 4. A colour found nowhere among the seven
    // counts as your own, item 8.
    EXPECT_EQ(ColourItem(paint), 4);
    paint.colour = 0x12345600;
    EXPECT_EQ(ColourItem(paint), 8);
    paint.paintKind = PaintKind::None;
    // The kind is looked at before the colour: a paint of kind None marks nothing, whatever colour
    // it still holds.
    EXPECT_EQ(ColourItem(paint), 0);

    // A screen of more colours shows the package palette: item k is entry k - 1.
    globals.screenColors = 256;
    // The cast is needed because 0xFFFFFF00 does not fit a signed 32-bit literal, while colours
    // are returned as int32_t.
    EXPECT_EQ(MenuColor(1, ColourPick::Item), static_cast<int32_t>(0xFFFFFF00)) << "white";
    EXPECT_EQ(MenuColor(3, ColourPick::Item), 0x1F6FD000);
    // The palette has 256 entries, so 257 is the first item past its end.
    EXPECT_EQ(MenuColor(257, ColourPick::Item), std::nullopt);
    paint = ShadePaint(kFullShade, 0x1F6FD000);
    EXPECT_EQ(ColourItem(paint), 3);
    paint.colour = 0x12345600;
    // The palette has no item for your own colour, so an unknown colour gives 0 here and not 8.
    EXPECT_EQ(ColourItem(paint), 0) << "not in the palette";
}

TEST(ChartMenuNumbers, AreOneToFiveDigitsUpTo32767) {
    // Leading zeros are accepted. Empty text, a sign, a letter or a value above 32767 gives no
    // number at all, not a clipped or partial one.
    const struct {
        const char* text;
        std::optional<int16_t> expected;
    } cases[] = {
        {"7", 7},           {"32767", 32767},         {"00012", 12},        {"32768", std::nullopt},
        {"", std::nullopt}, {"123456", std::nullopt}, {"1a", std::nullopt}, {"-1", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseMenuNumber(text), expected) << text;
}

TEST(ChartGraphFlags, ComeFromTheChartTypesCapabilities) {
    // Fonts and a fill colour (capability bits 0 and 6), a graph with its flag byte set.
    const uint32_t flags = GraphSelectionFlags(1u << 0 | 1u << 6, true, 8);
    // The whole word is compared, so an extra bit fails as surely as a missing one. Bit 14 is in
    // both results although the two calls have no argument in common.
    EXPECT_EQ(flags, 1u << 0 | 1u << 1 | 1u << 14 | 1u << 16 | 1u << 26 | 1u << 28);
    EXPECT_EQ(GraphSelectionFlags(1u << 25 | 1u << 11, false, 2),
              1u << 14 | 1u << 27 | 1u << 29 | 1u << 6);
}

}  // namespace
}  // namespace kz::chart
