// A scroller with a frame of side panes around its content, and split boxes from which the user
// drags the view into two halves.
//
//   +--------+---------------------+-----+
//   | corner | column header       | top |   the column header follows horizontal scrolling,
//   +--------+---------------------+-----+   the row header vertical scrolling
//   | row    | content             | bar |
//   | header |                     |     |
//   +--------+--+------------------+-----+
//   | left   |b | horizontal bar   | sq. |   b: the split box at the end of each bar
//   +--------+--+------------------+-----+
//
// States: unsplit (content, bars and side panes in the view) or split, when the view holds two
// halves, each a complete scroll view, and a splitter between them; the first half took over the
// content, bars, boxes and side panes, and the second is a clone of the first without side panes.
// A split box dragged further than 5 pixels splits (kSplitSideBySide, kSplitStacked); a splitter
// dragged within 16 pixels of an edge, or double-clicked, removes the split (kMoveSplitter).
// Halves may be split again; their split owner is the view that split.
//
// Every pane named here is a child of the view and owned by it. Nothing here yields.
#pragma once

#include <cstdint>

#include "ui/classlib/scroll/scroller_pane.h"

namespace kz {

class SplitterPaneA;
class SplitterPaneB;

enum class SplitOrientation : uint8_t {
    Stacked = 0,     // the split line runs across; dragging moves up and down
    SideBySide = 1,  // the split line runs down; dragging moves left and right
};

// Where a side pane goes.
enum class SidePane : uint8_t {
    ColumnHeader,
    RowHeader,
    HBarLeft,
    VBarTop,
    TopLeftCorner,
    BottomRightCorner,
};

// The split boxes a view offers: Vertical, one on the vertical scroll bar that splits the view
// into halves above each other; Horizontal, one on the horizontal bar for halves side by side.
enum class SplitBoxes : uint8_t { None, Vertical, Horizontal, Both };

class ScrollViewPane : public ScrollerPane {
public:
    // The thickness of a split box and of a splitter.
    static constexpr int32_t kSplitterThickness = 5;
    // A split box dragged this far or less does nothing.
    static constexpr int32_t kLeastSplitDrag = 5;
    // A splitter that leaves less than this to a half removes the split.
    static constexpr int32_t kLeastHalf = 16;
    static constexpr int32_t kNoMinimum = -1;

    ScrollViewPane(ContainerPane* parent, ScrollBars bars, SplitBoxes splitBoxes);

    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    void SetHighlighted(bool highlighted) override { highlightAll_ = highlighted; }
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    void CopyFrom(ContainerPane* parent, const Pane& source, GdiPort* port) override;
    void RemoveChild(Pane* pane) override;

    void SetHScrollBar(bool shown) override;
    void SetVScrollBar(bool shown) override;
    // Focused: the content that holds the focus, or null. Shown: the content, or while split the
    // first half's.
    ScrollPane* GetContent(WhichContent which) override;
    void UpdateLayout(Redraw when) override;
    void DrawScrolled(GdiPort& port, int32_t dh, int32_t dv) override;
    void OffsetContent(int32_t dh, int32_t dv) override;

    virtual void SetHSplitBoxShown(bool shown);
    virtual void SetVSplitBoxShown(bool shown);
    // Nothing while split; a pane that was in that place is disposed and destroyed.
    void SetColumnHeader(Pane* pane) { SetSidePane(SidePane::ColumnHeader, pane); }
    void SetRowHeader(Pane* pane) { SetSidePane(SidePane::RowHeader, pane); }
    void SetHBarLeftPane(Pane* pane) { SetSidePane(SidePane::HBarLeft, pane); }
    void SetVBarTopPane(Pane* pane) { SetSidePane(SidePane::VBarTop, pane); }
    void SetTopLeftCorner(Pane* pane) { SetSidePane(SidePane::TopLeftCorner, pane); }
    void SetBottomRightCorner(Pane* pane) { SetSidePane(SidePane::BottomRightCorner, pane); }
    // Shows or hides the pane in that place, when there is one.
    void ShowColumnHeader(bool shown) { ShowSidePane(SidePane::ColumnHeader, shown); }
    void ShowRowHeader(bool shown) { ShowSidePane(SidePane::RowHeader, shown); }
    void ShowHBarLeftPane(bool shown) { ShowSidePane(SidePane::HBarLeft, shown); }
    void ShowVBarTopPane(bool shown) { ShowSidePane(SidePane::VBarTop, shown); }
    void ShowTopLeftCorner(bool shown) { ShowSidePane(SidePane::TopLeftCorner, shown); }
    void ShowBottomRightCorner(bool shown) { ShowSidePane(SidePane::BottomRightCorner, shown); }
    // False, changing nothing, while split, without content, for a negative position, or when
    // half the view would be less than the minimum.
    virtual bool Split(SplitOrientation orientation, int32_t position);
    virtual void MoveSplitter(int32_t delta);
    // kNoMinimum for none.
    virtual void SetSplitMinimums(int32_t width, int32_t height);

    Pane* GetColumnHeader() const { return Side(SidePane::ColumnHeader); }
    Pane* GetRowHeader() const { return Side(SidePane::RowHeader); }
    Pane* GetHBarLeftPane() const { return Side(SidePane::HBarLeft); }
    Pane* GetVBarTopPane() const { return Side(SidePane::VBarTop); }
    Pane* GetTopLeftCorner() const { return Side(SidePane::TopLeftCorner); }
    Pane* GetBottomRightCorner() const { return Side(SidePane::BottomRightCorner); }
    bool IsSplit() const { return splitter_ != nullptr; }
    ScrollViewPane* GetFirstHalf() const { return firstHalf_; }
    ScrollViewPane* GetSecondHalf() const { return secondHalf_; }
    ScrollViewPane* GetSplitOwner() const { return splitOwner_; }
    SplitterPaneB* GetSplitter() const { return splitter_; }
    SplitterPaneA* GetHSplitBox() const { return hSplitBox_; }
    SplitterPaneA* GetVSplitBox() const { return vSplitBox_; }
    SplitOrientation GetOrientation() const { return orientation_; }

private:
    static constexpr size_t kSides = 6;

    virtual void SetSidePane(SidePane place, Pane* pane);
    virtual void ShowSidePane(SidePane place, bool shown);
    Pane* Side(SidePane place) const { return sides_[static_cast<size_t>(place)]; }
    Pane*& SideSlot(SidePane place) { return sides_[static_cast<size_t>(place)]; }
    SplitBoxes WantedSplitBoxes() const;

    // The extents that the parts of an unsplit view are placed from.
    struct PartsFrame {
        int32_t width = 0;
        int32_t height = 0;
        int32_t hBar = 0;  // the bars' thickness, 0 without them
        int32_t vBar = 0;
        int32_t columnHeader = 0;
        int32_t rowHeader = 0;
        int32_t hBarLeft = 0;
        int32_t vBarTop = 0;
        int32_t growBox = 0;  // what the bars leave to the size box
        int32_t viewWidth = 0;
        int32_t viewHeight = 0;
    };

    void LayOutHalves();
    void LayOutParts();
    PartsFrame MeasureParts();
    // Answers how far the column header is indented by the top left corner.
    int32_t PlaceCorners(const PartsFrame& frame);
    void PlaceVerticalBar(const PartsFrame& frame);
    void PlaceHorizontalBar(const PartsFrame& frame);
    void PlaceHeaders(const PartsFrame& frame, int32_t indent);
    // Moves the links of content, bars, boxes, side panes and split state from `other`.
    void TakeOverFrom(ScrollViewPane& other);
    void MoveChildrenFrom(ContainerPane& other);
    void Unsplit(int32_t delta);
    void ReplaceSplitBox(SplitterPaneA*& box, bool wanted, bool hasBar,
                         SplitOrientation orientation);
    int32_t ExtentOf(SidePane place, bool width) const;

    ScrollViewPane* splitOwner_ = nullptr;
    ScrollViewPane* firstHalf_ = nullptr;
    ScrollViewPane* secondHalf_ = nullptr;
    SplitterPaneB* splitter_ = nullptr;
    SplitterPaneA* hSplitBox_ = nullptr;
    SplitterPaneA* vSplitBox_ = nullptr;
    Pane* sides_[kSides] = {};
    int32_t minSplitWidth_ = kNoMinimum;
    int32_t minSplitHeight_ = kNoMinimum;
    SplitOrientation orientation_ = SplitOrientation::Stacked;
    bool highlightAll_ = false;
    bool hSplitBoxWanted_ = false;
    bool vSplitBoxWanted_ = false;
};

// The box at the end of a bar, from which a split is dragged.
class SplitterPaneA : public Pane {
public:
    static constexpr int32_t kSideBySideCursor = 9010;
    static constexpr int32_t kStackedCursor = 9011;

    SplitterPaneA(ContainerPane* parent, SplitOrientation orientation);
    FourCharCode GetKindCode() const override;
    void Draw(GdiPort& port) override;
    void Click(const PanePoint& point) override { MouseDragged(point); }
    void MouseDragged(const PanePoint& point) override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
    SplitOrientation GetOrientation() const { return orientation_; }

protected:
    // What is dragged: the box, whose bar may go as far as the content's edge, or the bar between
    // the halves, which may go across the whole view.
    enum class SplitterMode : uint8_t { SplitBox, Splitter };
    // Follows the mouse with a rectangle tracker until the button is released, showing a bar
    // where the split would go, kept inside the view; the distance the mouse travelled along the
    // axis, in pixels.
    int32_t DragDistance(const PanePoint& press, SplitterMode mode);

private:
    SplitOrientation orientation_;
};

// The bar between two halves.
class SplitterPaneB final : public SplitterPaneA {
public:
    using SplitterPaneA::SplitterPaneA;
    FourCharCode GetKindCode() const override;
    void Draw(GdiPort& port) override;
    // A double click removes the split.
    void Click(const PanePoint& point) override;
    void MouseDragged(const PanePoint& point) override;
    Pane* Clone(ContainerPane* parent, GdiPort* port) override;
};

}  // namespace kz
