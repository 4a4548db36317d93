// The sort order of the quick report editor: the sort entries, one a line, in order, each with
// its column's field and its direction. A click on the direction turns it round; a row dragged
// onto another goes before it, dragged below the last to the end; Backspace or Delete takes the
// selected one out; a field dropped on it from the field list is sorted. Every change goes into the
// definition at once and is then told to the owner.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "print/quick/editor/report_layout.h"
#include "ui/toolkit/kit/pane_base.h"

namespace kz {

class QuickReportSortList final : public PaneBase {
public:
    QuickReportSortList(ReportLayout& layout, std::function<void()> changed);

    void SetLines(std::vector<std::string> lines);
    // The row under the point, from 1; 0 below the last.
    int RowAt(Point point) const;
    Rect RowRect(int row) const;
    // Where a click turns the direction round: the end of a row.
    bool InDirection(Point point) const;

    void DrawSelf() override;
    bool CanFocus() const override { return true; }
    // Tracks a drag of the row until the button is released. Yields.
    void Click(Point point, EventModifiers modifiers, bool isRelease) override;
    bool HandleKey(uint8_t character, EventModifiers modifiers) override;
    // A field dragged from the field list and dropped here becomes a sorted column: its own when
    // the report shows it, else a new one at the end.
    FourCharCode AcceptDrag(Point point, PaneBase* source, Region& hilite,
                            DragRecord& drag) override;
    int ReceiveDrop(PaneBase* source, Point point, const void* data, int32_t length,
                    FourCharCode flavor) override;

private:
    // The field frame takes the outer pixels of the pane; the rows stand inside it.
    static constexpr int kBorderRoom = 3;
    static constexpr int kTopInset = kBorderRoom;
    static constexpr int kDirectionWidth = 80;

    static int RowStep();

    ReportLayout& layout_;
    std::function<void()> changed_;
    std::vector<std::string> lines_;
    int selected_ = 0;
};

}  // namespace kz
