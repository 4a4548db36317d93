// The list in which the runtime explorer shows rows of two texts: a name and a value, or a place
// and a condition. Rows may stand in a tree, indented by depth with a box that opens and closes
// them. A title line heads the two columns.
//
// Row r (from 0) covers content y from kTitleHeight + kRowHeight * r. A click selects a row, a
// click on its box opens or closes it, a double click opens it for editing; the arrows move the
// selection, Backspace and Delete delete the selected row. The subclass supplies the rows and
// does the work. Nothing here yields; what the subclass does may.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/classlib/scroll/scroll_pane.h"

namespace kz {

class RowListPane : public ScrollPane {
public:
    static constexpr int16_t kRowHeight = 16;
    static constexpr int16_t kTitleHeight = 16;
    static constexpr int16_t kIndent = 14;

    enum class Opener : uint8_t { None, Closed, Open };
    struct RowView {
        int depth = 0;
        Opener opener = Opener::None;
        std::string first;
        std::string second;
    };
    enum class Column : uint8_t { First, Second };

    explicit RowListPane(ContainerPane* parent);

    void ResizeTo(int32_t width, int32_t height) override;
    void Draw(GdiPort& port) override;
    void Click(const PanePoint& point) override;
    bool HandleKey(const KeyEvent& key) override;

    // What row `row` (from 0) shows; none past the last.
    std::optional<RowView> ShownRow(int32_t row) {
        if (row < 0 || row >= CountShownRows()) return std::nullopt;
        return GetShownRow(row);
    }
    // From 0; -1 for none.
    int32_t GetSelectedRow() const { return selected_; }
    void SelectRow(int32_t row);
    // After the rows changed: the content's height follows, and the list is drawn again.
    void RowsChanged();
    // Where row `row` lies in the pane's content coordinates.
    int32_t RowTop(int32_t row) const { return kTitleHeight + kRowHeight * row; }
    int32_t SecondColumnLeft() const;

protected:
    virtual int32_t CountShownRows() = 0;
    virtual RowView GetShownRow(int32_t row) = 0;
    virtual void ToggleRow(int32_t /*row*/) {}
    virtual void OpenRow(int32_t /*row*/, Column /*column*/) {}
    // A double click below the last row.
    virtual void OpenNothing() {}
    virtual void DeleteSelectedRow() {}
    virtual void GetColumnTitles(std::string& first, std::string& second) = 0;

private:
    void DrawRow(GdiPort& port, int32_t row, int32_t width);

    int32_t selected_ = -1;
};

}  // namespace kz
