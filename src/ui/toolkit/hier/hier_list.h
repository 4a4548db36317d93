// Hierarchical lists: a tree of text items and, derived from it, the rows that are shown (the
// items whose ancestors are all expanded).
//
// The record belongs to its caller, who may keep it anywhere; InitHierList makes it live and
// DisposeHierList empties it. Items belong to the list. Every live list is in one chain, and a
// list is live exactly when it is found there: a number from a method becomes a list only through
// HierListFromReference. The rows are recomputed lazily: every change of the tree marks the list
// changed, and UpdateHierListRows, which drawing and events call first, rebuilds them.
//
// Rows count from 1. A selected row of 0, or above the row count, is no selection. No call here
// yields.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/sort_order.h"
#include "language/text/collation.h"
#include "platform/geometry.h"
#include "platform/graphics/drawing_state.h"
#include "platform/pstring.h"

namespace kz {

struct ControlRecord;
struct TextEditRecord;
struct HierList;
struct HierListItem;
struct HierListDrawRecord;

using HierListDrawProc = void (*)(const HierListDrawRecord& record);

enum class HierListKind : uint8_t { Popup = 0, Scrolling = 1 };

constexpr uint32_t kHierListMagic = 0x44AA41BB;
// Matches every kind in FindHierListItemByValue.
constexpr int16_t kAnyHierItemKind = static_cast<int16_t>(0x8018);
// Item texts always have room for this many characters, whatever the list keeps.
constexpr int kHierItemTextRoom = 35;

// An icon reference is a colour icon's id, from 1 to 0xFFFF, or a picture's id in the low word
// with the files it comes from in the high word.
enum class IconPictureSource : int16_t {
    ResourceChain = 1,  // the layer's resource chain
    EngineFiles = 2,    // the engine's own resource files, the structure's first
};

struct HierListItem {
    int16_t level = 0;  // below the top level
    // Drawn right-aligned: a positive number as digits, -1 as the check mark text, -c as the
    // character c.
    int16_t mark = 0;
    int32_t reference = 0;  // the caller's number for the item
    int16_t kind = 0;
    int32_t icon = 0;  // an icon reference (IconPictureSource), 0 for none
    int32_t value = 0;
    HierListDrawProc drawProc = nullptr;  // draws the whole row instead of the list
    HierListItem* next = nullptr;
    HierListItem* firstChild = nullptr;
    // Shows that list's items as this item's children. It belongs to the item.
    HierList* sublist = nullptr;
    TextFace textFace = kPlainFace;
    bool selectable = false;
    bool expanded = false;
    bool thirdButton = false;  // enables the dialog's third button while selected
    bool editable = false;
    // Set by the row computation.
    bool levelHasChildren = false;  // some item of its chain has children
    int16_t previousRow = 0;
    int16_t nextSiblingRow = 0;
    int16_t firstChildRow = 0;
    int16_t row = 0;  // -1 when hidden
    HierListItem* parent = nullptr;
    PString255 text;
};

struct HierList {
    uint32_t magic = 0;
    HierListKind kind = HierListKind::Scrolling;
    bool hasChildren = false;
    // In a modal dialog with buttons: black on white, a focus ring, a double click may press the
    // default button, no type-ahead. Outside: own colours, embossed when inactive, type-ahead,
    // editing in place.
    bool inDialog = true;
    HierList* nextLive = nullptr;
    HierList* previousLive = nullptr;
    int32_t owner = 0;  // who has claimed the list, 0 for nobody
    HierListItem* firstItem = nullptr;
    ControlRecord** scrollBar = nullptr;
    bool popupSetUp = false;  // a pop-up's set-up stands in for its scroll bar
    int16_t rowCount = 0;
    int16_t topRow = 0;  // rows scrolled off above the box
    int16_t visibleRows = 0;
    Rect frame;
    Rect itemBox;
    Rect content;
    int16_t dialogItem = 0;
    uint32_t lastClickTime = 0;
    std::vector<HierListItem*> rows;
    bool rowsBuilt = false;
    int16_t selectedRow = 0;
    bool active = true;
    bool presetSelection = false;
    bool editingAllowed = false;
    int16_t defaultButton = 1;
    int16_t thirdButton = 3;
    int16_t expandButton = 2;
    TextEditRecord** edit = nullptr;
    HierListItem* lastItem = nullptr;  // the append cursor
    intptr_t lastScrollKey = 0;
    bool triangleStyle = false;
    // The appearance a method chose: lines joining the levels, and whether it chose one at all.
    bool outlineStyle = false;
    bool appearanceSet = false;
    // Disposing or clearing frees the items and their own children but never touches sublists.
    bool itemsShared = false;
    bool toggleOnDoubleClick = true;
    bool editOnDoubleClick = false;
    int16_t font = 0;
    int16_t size = 12;
    int32_t foreColour = 0;
    int32_t backColour = -4;
    int16_t rowHeight = 0;
    int16_t ascent = 0;
    int16_t descent = 0;
    int16_t widestCharacter = 0;
    int16_t leading = 0;
    int32_t triangleIcon = 0;  // of collapsed items; the next reference is the expanded form
    int16_t indentWidth = 0;
    int16_t triangleHeight = 0;
    int16_t minimumRowHeight = 0;
    int16_t maximumTextLength = 255;
    // Typing starts an edit of the selected item and Return moves down.
    bool typeToEdit = false;
    bool userChanged = false;
    bool changed = false;
    bool laidOut = false;
    int32_t lastEditedRow = 0;
    std::vector<bool> drawnRows;  // while a full redraw is not done
    bool trackDrawnRows = false;
    // The window's slot that may point at the list's edit record; cleared when the edit ends.
    TextEditRecord*** editOwner = nullptr;
    int32_t rebuildCount = 0;
    std::array<uint8_t, 32> allowedCharacters{};
    bool useAllowedCharacters = false;
    bool selectableOnly = false;
    bool keepEditOnRebuild = false;
};

// What an item's draw procedure is given. The list and the item are also left in the current
// globals of the list drawing.
struct HierListDrawRecord {
    HierList* list = nullptr;
    HierListItem* item = nullptr;
    bool selected = false;
    Rect textRect;
    Point textStart;  // v the baseline, h the left
};

// --- Life

// Whether the caller sets the selected row before the list is first laid out, which then brings
// that row into view instead of keeping a selection the list had before.
enum class PresetSelection : uint8_t { No, Yes };

// Fills the record and puts it at the head of the chain of live lists.
HierList* InitHierList(HierList* list, PresetSelection preset, int16_t maximumTextLength);
// Nothing unless live. Frees the rows and the items (see itemsShared), closes an edit without
// storing it and unlinks the list.
void DisposeHierList(HierList* list);
// Ends an edit, storing it, and frees every item; the list stays live.
void ClearHierList(HierList* list);
bool IsLiveHierList(const void* address);
// The head of the chain of live lists, which continues through nextLive.
HierList* FirstLiveHierList();
// The list that a number from a method names, or null unless it is a live list.
HierList* HierListFromReference(int32_t reference);
int32_t HierListReference(HierList* list);

// A record of its own, which a sublist must be: null when memory is short.
[[nodiscard]] HierList* NewHierList(PresetSelection preset, int16_t maximumTextLength);
// Disposes of a list that NewHierList made and frees its record.
void FreeHierList(HierList* list);

// False when not live or claimed by another owner.
bool LockHierList(HierList* list, int32_t owner);
bool UnlockHierList(HierList* list, int32_t owner);

// --- Building

struct HierItemFields {
    PStringView text;
    int16_t kind = 0;
    int16_t mark = 0;
    int32_t value = 0;
    HierListDrawProc drawProc = nullptr;
    bool selectable = true;
    bool thirdButton = false;
    TextFace textFace = kPlainFace;
};

// Not linked; null when memory is short. Marks the list changed either way.
[[nodiscard]] HierListItem* NewHierListItem(HierList* list, const HierItemFields& fields);
// Links the new item after *last, or makes it *first when that is null; *last becomes it.
HierListItem* AppendHierListItem(HierList* list, const HierItemFields& fields, HierListItem*& first,
                                 HierListItem*& last);
// Cut to the list's maximum, never inside a two-byte character.
void SetHierListItemText(HierList* list, HierListItem* item, PStringView text);
void InsertHierListItemBefore(HierList* list, HierListItem* existing, HierListItem* item);
// Unlinks and frees the item with its children; sublists only with the flag.
enum class SublistDisposal { Keep, Free };
void DeleteHierListItem(HierList* list, HierListItem* item, SublistDisposal sublists);
// The same for an item anywhere in the tree, then rebuilds the rows and keeps the selection
// within them.
void RemoveHierListItem(HierList* list, HierListItem* item);
void RemoveSelectedHierListItem(HierList* list);
// Replaces the destination's tree with a deep copy of the source's. Copying a list onto itself
// leaves it as it is.
void CopyHierList(HierList* source, HierList* destination);
void MarkHierListChanged(HierList* list);

// --- Finding, in depth-first order through sublists

// Reference 0 answers the last top-level item.
HierListItem* FindHierListItemByRef(HierList* list, int32_t reference);
HierListItem* FindHierListItemByValue(HierList* list, int32_t value, int16_t kind);
HierListItem* FindHierListItemByKind(HierList* list, int16_t kind);
// Marks the top-level item expanded when the match lies below it.
HierListItem* FindHierListItemOpening(HierList* list, int32_t value, int16_t kind);
HierListItem* GetSelectedHierListItem(HierList* list);
// The selected item itself when it is the last row.
HierListItem* GetHierListItemBelowSelection(HierList* list);
HierListItem* GetLastHierListItem(HierList* list);
// The last row that shows the item, 0 for none.
int16_t FindHierListRow(HierList* list, const HierListItem* item);
// The item of a row, null outside the rows.
HierListItem* HierListRowItem(const HierList* list, int row);
bool HasValidSelection(const HierList* list);
bool HierItemHasChildren(const HierListItem* item);

// --- Selecting and expanding

// Each distinct key scrolls the selection into view once; kAlwaysScroll always does.
constexpr intptr_t kAlwaysScroll = -1;
enum class ExpandSelected { No, Yes };
bool SelectHierListItem(HierList* list, HierListItem* item, ExpandSelected expand,
                        intptr_t scrollKey);
bool SelectHierListItemByText(HierList* list, PStringView text, ExpandSelected expand);
bool SelectHierListItemByValue(HierList* list, int32_t value, int16_t kind, HierListItem* item,
                               ExpandSelected expand);
// Whether the item lies in the chain or below it; marks its ancestors expanded.
bool ExpandHierListParents(HierListItem* chain, const HierListItem* item, bool& changed);
// The item and everything below it.
void CollapseHierListItem(HierListItem* item);

// --- Sorting, each chain by the language's order of names

void SortHierList(HierList* list, SortOrder order);
// Equal texts keep their order.
void SortHierListStable(HierList* list, SortOrder order);

// The order of item texts: the language's order of names.
TextOrder CompareHierTexts(PStringView first, PStringView second);

// --- Rows

// Answers the new rebuild count.
int32_t RebuildHierListRows(HierList* list);
bool UpdateHierListRows(HierList* list);

// The edit in place, which the event code opens: these are the parts that tree changes need.
// Stores the edited text into the selected item and closes the edit.
void EndHierListEdit(HierList* list);
// Closes the edit without storing.
void CancelHierListEdit(HierList* list);

}  // namespace kz
