// The list in which the runtime explorer shows rows of two texts: a name and a value, or a place
// and a condition. Rows may stand in a tree, indented by depth with a box that opens and closes
// them. A title line heads the two columns.
//
// Row r (from 0) covers content y from kTitleHeight + kRowHeight * r; a row's icon, when it has
// one, stands before its first text. A click selects a row, a click on its icon is the
// subclass's to answer, a
// click on its box opens or closes it, a double click opens it for editing; the arrows move the
// selection, Backspace and Delete delete the selected row. The subclass supplies the rows and
// does the work. Nothing here yields; what the subclass does may.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/classlib/scroll/scroll_pane.h"

namespace kz {

class IconShape;

class RowListPane : public ScrollPane {
public:
    static constexpr int16_t kRowHeight = 16;
    static constexpr int16_t kTitleHeight = 16;
    static constexpr int16_t kIndent = 14;
    static constexpr int16_t kIconWidth = 14;

    enum class Opener : uint8_t { None, Closed, Open };
    struct RowView {
        int depth = 0;
        Opener opener = Opener::None;
        std::string first;
        std::string second;
        int16_t icon = 0;  // the 'cicn' before the first text; 0 for none
    };
    enum class Column : uint8_t { First, Second };

    explicit RowListPane(ContainerPane* parent);
    ~RowListPane() override;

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
    // The row at content height `v`; -1 above the rows or past the last.
    int32_t RowAt(int32_t v);
    int32_t SecondColumnLeft() const;

protected:
    virtual int32_t CountShownRows() = 0;
    virtual RowView GetShownRow(int32_t row) = 0;
    virtual void ToggleRow(int32_t /*row*/) {}
    // A click on the icon of a row, which is selected by then.
    virtual void IconClicked(int32_t /*row*/) {}
    virtual void OpenRow(int32_t /*row*/, Column /*column*/) {}
    // A double click below the last row.
    virtual void OpenNothing() {}
    virtual void DeleteSelectedRow() {}
    virtual void GetColumnTitles(std::string& first, std::string& second) = 0;

private:
    void DrawRow(GdiPort& port, int32_t row, int32_t width);
    // Loaded once for the pane; an icon that is missing draws nothing.
    IconShape& Icon(int16_t id);
    // Whether the click follows the last one on the same place within the double-click time.
    bool IsSecondClick(const PanePoint& point);

    struct LastClick {
        int32_t h = 0, v = 0;
        uint32_t tick = 0;
    };
    int32_t selected_ = -1;
    std::optional<LastClick> lastClick_;
    std::map<int16_t, std::unique_ptr<IconShape>> icons_;
};

}  // namespace kz
