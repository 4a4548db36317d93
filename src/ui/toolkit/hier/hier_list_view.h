// The tree view that draws itself: rows stacked from the top of its content, one for each item
// whose ancestors are all expanded, with triangles or tree lines, optional icons, a second column
// right of a movable divider, multiple selection, type-ahead and editing in place.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/pstring.h"
#include "ui/toolkit/hier/hier_view.h"
#include "ui/toolkit/hier/item_icons.h"

namespace kz {

struct TextEditRecord;

class HierListView : public HierListViewBase {
public:
    enum class Look { Triangles, TreeLines };
    HierListView(Look look, uint32_t viewFlags);
    ~HierListView() override;

    HierItemId InsertItem(HierItemId parent, HierItemId previous,
                          const HierItemInfo& info) override;
    void SetFrame(const Rect& frame) override;
    void Draw(bool withScrollBar) override;
    void RevealItem(HierItemId item, RevealThen then) override;
    int32_t CountItems() override;
    bool Click(Point point, uint16_t modifiers, bool& dragStarted) override;
    HierItemId GetRelatedItem(HierItemId item, HierRelation relation) override;
    HierItemId HitTest(Point point, HierPart& part) override;
    bool GetItemInfo(HierItemId item, HierItemInfo& info) override;
    void SetItemInfo(HierItemId item, const HierItemInfo& info) override;
    bool HandleKey(uint8_t character, uint16_t modifiers) override;
    void Idle() override;
    void DeleteItem(HierItemId item) override;
    bool AdjustCursor(Point point) override;
    void Activate(bool active) override;
    bool EditCommand(ViewEditCommand command) override;
    void ExpandItem(HierItemId item, ExpandMode mode) override;
    bool GetItemRegion(HierItemId item, Rect& bounds) override;
    ColumnBounds GetColumnBounds() override;
    void DrawScrollBar() override;
    ControlRecord** GetScrollBar() override;
    bool Attach(WindowRecord* window) override;

    // For tests and the owner.
    int RowHeight() const { return rowHeight_; }
    Rect Content() const;
    int TopRow() const { return scrollOffset_ / std::max(rowHeight_, 1); }
    int ShownCount() const { return shownCount_; }
    int DividerX() const { return divider_; }
    bool Editing() const { return edit_ != nullptr; }

private:
    // The flags of an item record, which the view keeps in its own form rather than the one of an
    // information record.
    static constexpr uint32_t kExpanded = 0x01;
    static constexpr uint32_t kSelected = 0x02;
    static constexpr uint32_t kShown = 0x04;  // its ancestors are all expanded
    static constexpr uint32_t kExpandable = 0x08;
    static constexpr uint32_t kNoSecond = 0x10;
    static constexpr uint32_t kSecondSelected = 0x20;
    static constexpr HierItemId kFreeItem = -2;
    // The side of the square that holds a row's triangle or its icon.
    static constexpr int kBox = 16;

    struct Item {
        HierItemId parent = kNoHierItem;  // kFreeItem marks a free record
        int32_t firstText = -1;
        int32_t secondText = -1;
        HierItemId next = kNoHierItem;
        HierItemId firstChild = kNoHierItem;
        uint32_t flags = 0;
        int32_t value = 0;
        int32_t userData = 0;
        int32_t openValue = 0;
    };
    struct Texts {
        std::string first;
        std::string second;
    };
    struct RowPlace {
        Rect row;
        Rect box;
        Rect icon;
        Rect text;
        Rect secondText;
        int baseline = 0;
    };

    bool IsItem(HierItemId item) const;
    Item& At(HierItemId item) { return items_[static_cast<size_t>(item)]; }
    const Item& At(HierItemId item) const { return items_[static_cast<size_t>(item)]; }
    int Level(HierItemId item) const;
    bool HasChildren(HierItemId item) const;
    // Which items a walk in tree order visits: all, or those whose parents are expanded.
    enum class TreeWalk : bool { All, Shown };
    HierItemId NextInTreeOrder(HierItemId item, TreeWalk walk) const;
    std::vector<HierItemId> ShownItems() const;
    int RowOf(HierItemId item) const;
    Texts TextsOf(HierItemId item);
    int32_t StoreText(std::string_view text);
    void FreeText(int32_t number);
    RowPlace PlaceRow(HierItemId item, int row, const Texts& texts);
    void DrawRow(HierItemId item, int row);
    // The steps of DrawRow.
    void DrawTreeLines(HierItemId item, const RowPlace& place);
    void DrawRowTexts(HierItemId item, const RowPlace& place, const Texts& texts);
    void DrawRowText(const std::string& text, const Rect& rect, bool selected,
                     const RowPlace& place);
    void RedrawItem(HierItemId item);
    void FitScrollBar();
    void ScrollTo(int top);
    int WholeRows() const;
    void SetShown(HierItemId chain, bool shown);
    void Expand(HierItemId item);
    void Collapse(HierItemId item);
    void Select(HierItemId item, uint16_t modifiers, bool secondColumn);
    void DeselectAll();
    HierItemId FirstSelected() const;
    // The steps of HandleKey. A key that a step does not know gives no answer.
    std::optional<bool> HandleScrollingKey(uint8_t character);
    void TypeIntoEdit(uint8_t character);
    // The first column's edit grows with its text, up to the divider or the content's edge.
    void FitEditToText();
    std::optional<bool> HandleSelectionKey(uint8_t character, uint16_t modifiers);
    bool DeleteSelectedItems();
    // Command-left and command-right fold and unfold; alone they move between the two columns.
    void StepSideways(uint8_t character, bool command);
    void StepUpOrDown(uint8_t character, uint16_t modifiers);
    void ChooseByTyping(uint8_t character);
    void BeginEdit(HierItemId item, bool secondColumn);
    enum class EditEnd : bool { Discard, Store };
    void EndEdit(EditEnd end);
    // The steps of Click.
    struct ClickTime {
        uint32_t now = 0;
        bool inTime = false;  // soon enough after the last click to make a double click
    };
    void ClickScrollBar(Point point);
    // Deselects all; a second click there in time is a double click.
    bool ClickEmptySpace(const ClickTime& time);
    // The item opens or closes when the mouse goes up, in the triangles look only over its box.
    void ClickTriangle(HierItemId item);
    // Selects the item, or begins its edit on a second click; holding the mouse starts a drag.
    bool ClickItem(HierItemId item, HierPart part, Point point, uint16_t modifiers,
                   const ClickTime& time, bool& dragStarted);
    void TrackDivider(Point point);
    void Invalidate();
    void RedrawSuspended() override;
    void RedrawResumed() override;

    Look look_;
    std::unique_ptr<ListItemIcon> collapsedIcon_;
    std::unique_ptr<ListItemIcon> expandedIcon_;
    std::vector<std::optional<std::string>> texts_;
    std::vector<int32_t> freeTexts_;
    std::vector<Item> items_;
    ControlRecord** scrollBar_ = nullptr;
    int divider_ = 0;
    // The view waits longer between typed keys, and keeps more of them, than the lists of a
    // dialog do.
    static constexpr uint32_t kViewTypeAheadPause = 61;  // ticks
    static constexpr int kViewTypeAheadLength = 15;
    PString<kViewTypeAheadLength> typed_;
    uint32_t lastTypedTime_ = 0;
    TextEditRecord** edit_ = nullptr;
    HierItemId editedItem_ = kNoHierItem;
    bool editingSecond_ = false;
    int shownCount_ = 0;
    HierItemId firstTop_ = kNoHierItem;
    HierItemId lastClicked_ = kNoHierItem;
    uint32_t lastClickTime_ = 0;
    int scrollOffset_ = 0;
    int16_t font_ = 0;
    int16_t size_ = 12;
    int rowHeight_ = 16;
    int extraHeight_ = 0;
    int descent_ = 0;
    int indent_ = 20;
};

}  // namespace kz
