// A scrolling list of rows in columns, each column showing one array value element by element:
// a boolean array as check boxes, any other array as text. All columns share one current row,
// which is each array's current element.
//
//   CheckListPaneB list(scroller, kToolBarSelected, 0);
//   list.SetCheckAndTextColumns(&shown, &names);   // a 20-pixel check column, the rest names
//
// Rows are numbered from 1; row r covers content y from rowHeight * (r - 1) to rowHeight * r.
// Columns lie side by side from x 0. There are as many rows as the longest array has elements.
// A click or the up and down arrows select a row and send the selection message; a double click,
// Return or Enter send the action message. Either message carries the current column's array.
//
// The pane holds its arrays by reference only: whoever made them keeps them alive while the pane
// lives. Layout runs after every column change and every resize, except between BeginUpdate and
// EndUpdate. Nothing here yields; a message may reach code that does.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/classlib/scroll/scroll_pane.h"

namespace kz {

class HandleArray;

struct CheckListColumn {
    HandleArray* array = nullptr;
    int16_t width = 0;
    bool stretches = false;  // takes part in sharing out the pane's width
};

enum class ColumnStretch : uint8_t { Fixed, Stretches };

class CheckListPane : public ScrollPane {
public:
    static constexpr int16_t kDefaultRowHeight = 14;
    static constexpr int16_t kCheckColumnWidth = 20;

    // Horizontal scrolling is locked, the columns sharing the pane's width, unless the parent is a
    // scroller that shows its horizontal bar. A message code of 0 sends nothing.
    CheckListPane(ContainerPane* parent, int32_t selectionMessage, int32_t actionMessage);

    void ResizeTo(int32_t width, int32_t height) override;
    void Draw(GdiPort& port) override;
    void Click(const PanePoint& point) override;
    bool HandleKey(const KeyEvent& key) override;
    // The click in that column made a change of its own; false here.
    virtual bool ColumnClicked(HandleArray* array, int32_t row, HandleArray* previousColumn,
                               int32_t previousRow);

    // The first column added becomes the current column.
    void AddColumn(HandleArray* array, int16_t width, ColumnStretch stretch);
    // The first record of that array; when it was current, the first remaining column is.
    void RemoveColumn(const HandleArray* array);
    void RemoveAllColumns();
    // 1-based; null out of range.
    HandleArray* GetColumnArray(int32_t column) const;
    int32_t CountColumns() const { return static_cast<int32_t>(columns_.size()); }
    const CheckListColumn& GetColumn(int32_t column) const { return columns_.at(column - 1); }
    HandleArray* GetCurrentColumn() const { return currentColumn_; }
    // A fixed check column and a text column taking the rest of the pane's width.
    void SetCheckAndTextColumns(HandleArray* checks, HandleArray* texts);

    void BeginUpdate() { ++updateDepth_; }
    // The outermost one lays out and redraws.
    void EndUpdate();
    void SetRowHeight(int16_t height);
    int16_t GetRowHeight() const { return rowHeight_; }
    // The longest array's element count.
    int32_t CountRows() const;
    // Makes the row current in every column and scrolls it into view.
    void SelectRow(int32_t row);
    void UpdateLayout();

protected:
    void SendSelection(HandleArray* column);

private:
    void ShareWidth(int32_t difference);
    void BringIntoView(int32_t row);
    HandleArray* ColumnAtX(int32_t x) const;
    void DrawChecks(GdiPort& port, const HandleArray& array, int32_t width, int32_t first,
                    int32_t last);
    void DrawTexts(GdiPort& port, const HandleArray& array, int32_t width, int32_t first,
                   int32_t last, int32_t selected);

    std::vector<CheckListColumn> columns_;
    HandleArray* currentColumn_ = nullptr;
    int32_t selectionMessage_;
    int32_t actionMessage_;
    int16_t updateDepth_ = 0;
    int16_t rowHeight_ = kDefaultRowHeight;
};

// A check list whose first column's boxes the user toggles: by clicking them, or with the space
// bar on the current row. Either sends the selection message.
class CheckListPaneB final : public CheckListPane {
public:
    using CheckListPane::CheckListPane;

    bool ColumnClicked(HandleArray* array, int32_t row, HandleArray* previousColumn,
                       int32_t previousRow) override;
    bool HandleKey(const KeyEvent& key) override;
};

}  // namespace kz
