// Scroll panes, scrollers and scroll bars: coordinates, layout, clamping and the tracking loop.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "classlib_fixture.h"
#include "foundation/classlib/containers/object_list.h"
#include "platform/graphics/device_context.h"
#include "platform/toolbox/drawing/guards.h"
#include "support/desktop_fixture.h"
#include "support/fake_clock.h"
#include "support/program_resources.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/looks/control_look.h"
#include "ui/classlib/panes/native_control_pane.h"
#include "ui/classlib/scroll/scroll_bar_pane.h"
#include "ui/classlib/scroll/scroll_pane.h"
#include "ui/classlib/scroll/scroll_view_pane.h"
#include "ui/classlib/scroll/scroller_pane.h"
#include "ui/classlib/scroll/tile_pane.h"

namespace kz::test {
namespace {

// A root that lends a port over a bitmap of its own and writes down the messages that reach it.
class PortRoot final : public ContainerPane {
public:
    // The base is built without a parent, so this pane is the top of its tree. The bitmap is 32
    // bits deep and as large as the pane; Rect takes top, left, bottom, right, which is why the
    // height comes before the width.
    PortRoot(int32_t width, int32_t height)
        : ContainerPane(nullptr),
          image(*Image::Create(
              Rect(0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)), 32)),
          context(image),
          port(&context) {
        StoreSize(width, height);
    }
    ~PortRoot() override { Dispose(); }

    // Lends the same port each time, with its drawing state reset so that nothing a previous
    // borrower set carries over. With lendsPort off it answers null, which lets a test see what a
    // pane does when it cannot draw.
    GdiPort* GetPort() override {
        if (!lendsPort) return nullptr;
        port.ResetDrawingState();
        return &port;
    }
    void ReleasePort() override { port.ReleaseDc(); }
    // Answers true whatever the code is, so a message ends here and its sender sees it as handled.
    // The sender is not kept; a test can check only the code, the data and the order.
    bool HandleMessage(Pane*, int32_t code, MessageData data) override {
        messages.push_back({code, data});
        return true;
    }

    // These three must stay in this order. Members are built in the order of their declaration,
    // and the context needs the finished image as the port needs the context; they are destroyed
    // the other way round.
    Image image;
    DeviceContext context;
    GdiPort port;
    bool lendsPort = true;
    std::vector<std::pair<int32_t, MessageData>> messages;
};

KeyEvent Key(int16_t key) {
    return KeyEvent(0, key, KeyModifiers::None);
}

TEST(ScrollPanes, ScrollingKeysAskTheParentForSteps) {
    // The pane gets no size of its own in this test, yet its page step is 200: it has the root's
    // height of 210.
    PortRoot root(300, 210);
    auto* pane = new ScrollPane(&root);
    pane->SetContentSize(500, 1200, TellScroller::No);
    const struct {
        int16_t key;
        int32_t code;
        MessageData distance;
    } cases[] = {
        {138, message::kScrollV, -1200},  // Home
        {139, message::kScrollV, 1200},   // End
        {140, message::kScrollV, -200},   // Page Up: the height less 10
        {141, message::kScrollV, 200},    // Page Down
        {142, message::kScrollH, -20},    // Left
        {143, message::kScrollH, 20},     // Right
        {144, message::kScrollV, -20},    // Up
        {145, message::kScrollV, 20},     // Down
    };
    // The distances are relative and not clamped: Home asks for the whole content height of 1200
    // backwards wherever the pane stands. Clearing the list for each key makes the count of one
    // hold for that key alone.
    for (const auto& [key, code, distance] : cases) {
        root.messages.clear();
        EXPECT_TRUE(pane->HandleScrollKey(Key(key))) << key;
        ASSERT_EQ(root.messages.size(), 1u) << key;
        EXPECT_EQ(root.messages[0], std::make_pair(code, distance)) << key;
    }
    root.messages.clear();
    EXPECT_FALSE(pane->HandleScrollKey(Key(9))) << "Tab";
    EXPECT_TRUE(root.messages.empty());

    // Without a parent there is nobody to ask, so even a scrolling key counts as not handled.
    ScrollPane orphan(nullptr);
    EXPECT_FALSE(orphan.HandleScrollKey(Key(141)));
}

TEST(ScrollPanes, ContentSizeLocksAnAxisOnlyWhenNotifying) {
    PortRoot root(300, 200);
    auto* pane = new ScrollPane(&root);
    pane->ResizeTo(300, 200);
    // Drops whatever the resize sent, so that the counts below start from zero.
    root.messages.clear();

    pane->SetContentSize(ScrollPane::kFollowPane, 500, TellScroller::No);
    EXPECT_EQ(pane->GetContentWidth(), -1) << "an unlocked axis stores -1 as it stands";
    EXPECT_FALSE(pane->IsHScrollLocked());
    EXPECT_TRUE(root.messages.empty());

    pane->SetContentSize(ScrollPane::kFollowPane, 600, TellScroller::Yes);
    EXPECT_TRUE(pane->IsHScrollLocked());
    EXPECT_EQ(pane->GetContentWidth(), 300);
    EXPECT_EQ(pane->GetContentHeight(), 600);
    // The one message counted next came from the call before this one. This call repeats its
    // arguments exactly and adds none.
    pane->SetContentSize(ScrollPane::kFollowPane, 600, TellScroller::Yes);
    ASSERT_EQ(root.messages.size(), 1u) << "the same request again sends nothing";
    EXPECT_EQ(root.messages[0], std::make_pair(message::kContentSizeChanged, MessageData{0}));

    // The pane is resized without a new content size. The locked width still goes from 300 to 400,
    // and that change is told as a second message.
    pane->ResizeTo(400, 200);
    EXPECT_EQ(pane->GetContentWidth(), 400) << "the locked axis follows the pane";
    EXPECT_EQ(root.messages.size(), 2u);

    // Both values lie outside the content and are stored as given. Whoever calls ScrollTo directly
    // has to bring its own limits.
    pane->ScrollTo(-50, 9999, TellScroller::No);
    EXPECT_EQ(pane->GetScrollH(), -50) << "only the scroller clamps";
    EXPECT_EQ(pane->GetScrollV(), 9999);
}

TEST(ScrollPanes, ClicksAndChildrenAreInContentCoordinates) {
    TestRoot root;
    auto* pane = new ScrollPane(&root);
    pane->MoveTo(10, 10);
    pane->ResizeTo(100, 50);
    auto* child = new ClickPane(pane, 0, 100, 40, 40);
    // The child stands at 100 in the content, so scrolled by 100 it is at 0 in the pane, and the
    // pane's own offset of 10 puts it at 10 in the window.
    pane->ScrollTo(0, 100, TellScroller::No);
    EXPECT_EQ(child->GetWindowV(), 10) << "the child scrolled up into view";

    PanePoint point(20, 20);  // in the root: (10, 10) of the scroll pane
    root.MouseEvent(point, MouseButton::Main, MouseTransition::Down);
    ASSERT_EQ(child->clicks.size(), 1u);
    // The point loses the pane's offset, 20 - 10 = 10, gains the scroll position, 10 + 100 = 110,
    // and loses the child's place, 110 - 100 = 10.
    EXPECT_EQ(child->clicks[0], std::make_pair(10, 10));
    EXPECT_EQ(pane->FindPaneAt(PanePoint(10, 10)), child);

    // Now scrolled by 120, the child covers -20 to 20 of the pane. Height 15 is content 135 and
    // inside it; height 25 is content 145, past its end at 140, and the pane itself answers.
    pane->OffsetScroll(0, 20);
    EXPECT_EQ(child->GetWindowV(), -10);
    EXPECT_EQ(pane->FindPaneAt(PanePoint(10, 15)), child);
    EXPECT_EQ(pane->FindPaneAt(PanePoint(10, 25)), pane) << "content 145 lies below the child";
}

// A scroller filling a 200 by 100 root, with both bars.
struct Scroller {
    // The content is made as a child of the scroller first and only then named as what it scrolls.
    // The initializers rely on the members' order: root, scroller, content.
    explicit Scroller(ScrollBars bars = ScrollBars::Both)
        : root(200, 100),
          scroller(new ScrollerPane(&root, bars)),
          content(new ScrollPane(scroller)) {
        scroller->SetContent(content);
    }
    PortRoot root;
    ScrollerPane* scroller;
    ScrollPane* content;
};

TEST(Scrollers, LayoutGivesTheBarsTheirRanges) {
    Scroller s;
    // Each bar takes 16 pixels, which leaves a view of 184 by 84. The width of 500 gives the
    // horizontal bar a maximum of 500 - 184 = 316; the height of 80 fits into 84, so the vertical
    // bar has no range.
    s.content->SetContentSize(500, 80, TellScroller::Yes);
    EXPECT_EQ(s.content->GetWidth(), 184);
    EXPECT_EQ(s.content->GetHeight(), 84);
    ScrollBarPane& h = *s.scroller->GetHScrollBar();
    ScrollBarPane& v = *s.scroller->GetVScrollBar();
    EXPECT_FALSE(v.HasRange());
    EXPECT_TRUE(h.HasRange());
    EXPECT_EQ(h.GetPageSize(), 184);
    EXPECT_EQ(h.GetMaximum(), 316);
    EXPECT_EQ(h.GetV(), 84);
    EXPECT_EQ(h.GetWidth(), 184) << "the corner between the bars stays free";
    EXPECT_EQ(v.GetH(), 184);
    EXPECT_EQ(v.GetHeight(), 84);

    // Position 300 is valid for a width of 500 but not for 400, whose largest is 216. At a width
    // of 100 the same sum gives 100 - 184 = -84, and 0 has to win.
    s.content->ScrollTo(300, 0, TellScroller::No);
    s.content->SetContentSize(400, 80, TellScroller::Yes);
    EXPECT_EQ(s.content->GetScrollH(), 400 - 184) << "pulled back by a smaller content";
    s.content->SetContentSize(100, 80, TellScroller::Yes);
    EXPECT_EQ(s.content->GetScrollH(), 0) << "never below 0";
    EXPECT_FALSE(h.HasRange());
}

// Remembers every position it is scrolled to, so that a passing one shows.
class RecordingContent final : public ScrollPane {
public:
    using ScrollPane::ScrollPane;
    // Both axes write to the same list, before the base class acts, so a position that is
    // corrected a moment later still leaves its trace. The final scroll position alone could not
    // show it.
    void ScrollToH(int32_t h, TellScroller tell) override {
        positions.push_back(h);
        ScrollPane::ScrollToH(h, tell);
    }
    void ScrollToV(int32_t v, TellScroller tell) override {
        positions.push_back(v);
        ScrollPane::ScrollToV(v, tell);
    }
    std::vector<int32_t> positions;
};

TEST(Scrollers, AContentSmallerThanItsViewGoesStraightToTheStart) {
    PortRoot root(200, 100);
    auto* scroller = new ScrollerPane(&root, ScrollBars::Both);
    auto* content = new RecordingContent(scroller);
    scroller->SetContent(content);
    content->SetContentSize(500, 300, TellScroller::Yes);
    content->ScrollTo(300, 150, TellScroller::No);
    // The positions of the setup are dropped; what follows comes from the shrinking content alone.
    content->positions.clear();
    content->SetContentSize(100, 50, TellScroller::Yes);
    EXPECT_EQ(content->GetScrollH(), 0);
    EXPECT_EQ(content->GetScrollV(), 0);
    for (const int32_t position : content->positions) EXPECT_GE(position, 0);
}

TEST(Scrollers, ScrollRequestsAreClampedToTheContent) {
    Scroller s;
    s.content->SetContentSize(500, 80, TellScroller::Yes);
    s.content->ScrollTo(300, 0, TellScroller::No);
    // The data is a distance, not a position: 300 + 1000 is cut to the maximum of 316. Sent again
    // at the end, it changes nothing.
    s.scroller->HandleMessage(s.content, message::kScrollH, 1000);
    EXPECT_EQ(s.content->GetScrollH(), 316);
    EXPECT_EQ(s.scroller->GetHScrollBar()->GetValue(), 316);
    s.scroller->HandleMessage(s.content, message::kScrollH, 1000);
    EXPECT_EQ(s.content->GetScrollH(), 316);
    s.scroller->HandleMessage(s.content, message::kScrollH, -5000);
    EXPECT_EQ(s.content->GetScrollH(), 0);

    s.content->SetContentSize(500, 300, TellScroller::Yes);
    s.content->ScrollTo(100, 0, TellScroller::No);
    // One message carries both distances, the horizontal one in the upper 16 bits and the vertical
    // one in the lower, each with its sign. Here -16 and 10 make 0xFFF0000A, which moves 100 to 84
    // and 0 to 10. The shift is done on an unsigned value so that it works on the plain bit
    // pattern.
    const auto both = static_cast<MessageData>((static_cast<uint32_t>(-16) << 16) | 10u);
    s.scroller->HandleMessage(s.content, message::kScrollBoth, both);
    EXPECT_EQ(s.content->GetScrollH(), 84);
    EXPECT_EQ(s.content->GetScrollV(), 10);

    // The content could still move by 50 here, so only the missing port can be what holds it at
    // 10.
    s.root.lendsPort = false;
    s.scroller->HandleMessage(s.content, message::kScrollV, 50);
    EXPECT_EQ(s.content->GetScrollV(), 10) << "without a port nothing moves";
}

TEST(Scrollers, MessagesOutsideTheTableClimbAndLiveScrollingHoldsOnePort) {
    Scroller s;
    s.root.messages.clear();
    // Ending live drawing that never began is harmless and is answered as handled. The single
    // message counted at the root below shows that this one did not climb.
    EXPECT_TRUE(s.scroller->HandleMessage(s.content, message::kEndLiveDrawing, 0));
    EXPECT_FALSE(s.scroller->IsLive());
    s.scroller->HandleMessage(s.content, message::kSetChainMember, 7);
    ASSERT_EQ(s.root.messages.size(), 1u);
    EXPECT_EQ(s.root.messages[0], std::make_pair(message::kSetChainMember, MessageData{7}));

    s.content->SetContentSize(500, 300, TellScroller::Yes);
    // Scrolled by 100, the content has another origin than the scroller, so a port left at the
    // content's origin would show in the comparison below.
    s.content->ScrollTo(0, 100, TellScroller::No);
    s.scroller->HandleMessage(s.scroller, message::kBeginLiveDrawing, 0);
    EXPECT_TRUE(s.scroller->IsLive());
    EXPECT_EQ(s.scroller->GetPort(), &s.root.port);
    // A pane that draws through the held port leaves it at the scroller's origin.
    int32_t x = 0;
    int32_t y = 0;
    // The origin is read before and after the content borrows and returns the port. Between begin
    // and end the scroller goes on drawing through it and would otherwise draw at the content's
    // offset.
    s.root.port.GetOrigin(x, y);
    ASSERT_EQ(s.content->GetPort(), &s.root.port);
    s.content->ReleasePort();
    int32_t afterX = 0;
    int32_t afterY = 0;
    s.root.port.GetOrigin(afterX, afterY);
    EXPECT_EQ(std::make_pair(afterX, afterY), std::make_pair(x, y));
    s.scroller->HandleMessage(s.scroller, message::kEndLiveDrawing, 0);
    EXPECT_FALSE(s.scroller->IsLive());

    // With no parent to climb to and no content to scroll, the request is answered as not handled.
    ScrollerPane orphan(nullptr, ScrollBars::None);
    EXPECT_FALSE(orphan.HandleMessage(&orphan, message::kScrollV, 10));
}

// A scroll view over content 1000 by 1000, with both bars and both split boxes.
struct View {
    // The view is sized before it gets its content, and the content's size is told with
    // TellScroller::Yes so that the view lays out its bars for it.
    View(int32_t width, int32_t height)
        : root(width, height),
          view(new ScrollViewPane(&root, ScrollBars::Both, SplitBoxes::Both)),
          content(new ScrollPane(view)) {
        view->ResizeTo(width, height);
        view->SetContent(content);
        content->SetContentSize(1000, 1000, TellScroller::Yes);
    }
    PortRoot root;
    ScrollViewPane* view;
    ScrollPane* content;
};

TEST(ScrollViews, SidePanesFrameTheContentAndHeadersFollowIt) {
    View s(300, 200);
    auto* column = new ScrollPane(s.view);
    column->ResizeTo(10, 20);
    auto* row = new ScrollPane(s.view);
    row->ResizeTo(30, 10);
    s.view->SetColumnHeader(column);
    s.view->SetRowHeader(row);
    // The row header's width of 30 and the column header's height of 20 move the content in, and
    // the bars take 16 each: 300 - 16 - 30 = 254 wide and 200 - 16 - 20 = 164 high.
    EXPECT_EQ(s.content->GetH(), 30);
    EXPECT_EQ(s.content->GetV(), 20);
    EXPECT_EQ(s.content->GetWidth(), 300 - 16 - 30);
    EXPECT_EQ(s.content->GetHeight(), 200 - 16 - 20);
    EXPECT_EQ(column->GetContentWidth(), 1000) << "the header is as wide as the content";
    // Only a header's thickness is its own. The row was made 10 high and is stretched to the
    // content's 164.
    EXPECT_EQ(row->GetHeight(), 200 - 16 - 20);
    EXPECT_EQ(s.view->GetVSplitBox()->GetHeight(), ScrollViewPane::kSplitterThickness);
    EXPECT_EQ(s.view->GetVScrollBar()->GetV(), ScrollViewPane::kSplitterThickness);

    const auto both = static_cast<MessageData>((10u << 16) | 10u);
    // Each header follows on the axis it shares with the content and stays at 0 on the other, so a
    // diagonal scroll is needed to tell the two apart.
    s.view->HandleMessage(s.content, message::kScrollBoth, both);
    EXPECT_EQ(s.content->GetScrollH(), 10);
    EXPECT_EQ(column->GetScrollH(), 10);
    EXPECT_EQ(column->GetScrollV(), 0);
    EXPECT_EQ(row->GetScrollV(), 10);
    EXPECT_EQ(row->GetScrollH(), 0);
}

TEST(ScrollViews, SplitsRespectTheirMinimums) {
    {
        View narrow(280, 200);
        // The first minimum is for halves side by side, the second for stacked ones. A width of
        // 280 offers 140 to each half and is refused; 300 offers exactly 150 and is enough.
        narrow.view->SetSplitMinimums(150, ScrollViewPane::kNoMinimum);
        EXPECT_FALSE(narrow.view->Split(SplitOrientation::SideBySide, 100)) << "140 < 150";
        View wide(300, 200);
        wide.view->SetSplitMinimums(150, ScrollViewPane::kNoMinimum);
        EXPECT_TRUE(wide.view->Split(SplitOrientation::SideBySide, 100));
        EXPECT_FALSE(wide.view->Split(SplitOrientation::SideBySide, 100)) << "split already";
    }
    // Too near an edge, the position is moved rather than refused. In a height of 200 with a
    // minimum of 40 and a splitter 5 thick, 10 becomes 40 and 190 becomes 200 - 40 - 5 = 155.
    for (const auto& [position, expected] : {std::pair{10, 40}, {190, 155}}) {
        View s(300, 200);
        s.view->SetSplitMinimums(ScrollViewPane::kNoMinimum, 40);
        ASSERT_TRUE(s.view->Split(SplitOrientation::Stacked, position));
        EXPECT_EQ(s.view->GetSplitter()->GetV(), expected) << position;
        EXPECT_EQ(s.view->GetFirstHalf()->GetHeight(), expected);
        EXPECT_EQ(s.view->GetSecondHalf()->GetV(), expected + 5);
    }
}

TEST(ScrollViews, TheHalvesAreCompleteViewsAndKeepTheirShareOnResize) {
    View s(400, 200);
    // A scroll position other than 0 is needed to see that the second half's content takes it
    // over.
    s.content->ScrollTo(0, 300, TellScroller::Yes);
    ASSERT_TRUE(s.view->Split(SplitOrientation::SideBySide, 200));
    ScrollViewPane& first = *s.view->GetFirstHalf();
    ScrollViewPane& second = *s.view->GetSecondHalf();
    EXPECT_EQ(s.view->GetContent(WhichContent::Shown), s.content)
        << "the first half took the content";
    EXPECT_EQ(first.GetContent(WhichContent::Shown), s.content);
    ASSERT_NE(second.GetContent(WhichContent::Shown), nullptr);
    EXPECT_NE(second.GetContent(WhichContent::Shown), s.content);
    EXPECT_EQ(second.GetContent(WhichContent::Shown)->GetScrollV(), 300)
        << "a clone, scrolled alike";
    EXPECT_NE(second.GetVScrollBar(), nullptr);
    EXPECT_EQ(s.view->GetVScrollBar(), nullptr) << "the view keeps no bar";
    // The first half gets the position asked for; the second gets the rest less the splitter, 400
    // - 200 - 5 = 195.
    EXPECT_EQ(first.GetWidth(), 200);
    EXPECT_EQ(second.GetWidth(), 195);

    s.view->ResizeTo(500, 200);
    // The first half had 200 of 400, so it gets half of the 100 added and becomes 250 wide. The
    // second half fills what is left, up to the view's right edge at 500.
    EXPECT_EQ(first.GetWidth(), 200 + 100 * 200 / 400);
    EXPECT_EQ(s.view->GetSplitter()->GetH(), first.GetWidth());
    EXPECT_EQ(second.GetH() + second.GetWidth(), 500);

    // One half's new content size lays out both.
    s.content->SetContentSize(1000, 5000, TellScroller::Yes);
    EXPECT_EQ(first.GetVScrollBar()->GetMaximum(),
              5000 - first.GetContent(WhichContent::Shown)->GetHeight());
}

TEST(ScrollViews, ASplitterNearAnEdgeRemovesTheSplitAndKeepsTheOtherHalf) {
    View s(400, 200);
    ASSERT_TRUE(s.view->Split(SplitOrientation::SideBySide, 120));
    // Taken while the split still stands, to be compared with what the view shows once it is gone.
    ScrollPane* right = s.view->GetSecondHalf()->GetContent(WhichContent::Shown);
    // What a double click on the splitter at x = 120 sends.
    s.view->HandleMessage(s.view->GetSplitter(), message::kMoveSplitter, -120);
    EXPECT_FALSE(s.view->IsSplit());
    EXPECT_EQ(s.view->GetContent(WhichContent::Shown), right);
    EXPECT_NE(s.view->GetVScrollBar(), nullptr) << "the view has the kept half's bars again";
    // The kept content has the whole width again, less only the vertical bar.
    EXPECT_EQ(right->GetWidth(), 400 - 16);

    View t(300, 200);
    ASSERT_TRUE(t.view->Split(SplitOrientation::Stacked, 100));
    // MoveSplitter takes a distance, not a position: 100 + 30 = 130.
    t.view->MoveSplitter(30);
    EXPECT_EQ(t.view->GetSplitter()->GetV(), 130) << "moved";
    t.view->MoveSplitter(60);  // leaves 200 - 130 - 5 - 60 = 5 below
    EXPECT_FALSE(t.view->IsSplit());
    EXPECT_EQ(t.view->GetContent(WhichContent::Shown), t.content) << "the top half stays";
}

// Writes down the cells it draws, by the index of their item.
class NumberTiles final : public TilePane {
public:
    NumberTiles(ContainerPane* parent, ObjectList* items)
        : TilePane(parent, 40, 30, items, kSelected, kOpened), items_(items) {}
    // Draws nothing; it notes the item's index, which counts from 1, and whether the cell was to
    // be shown selected.
    void DrawCell(GdiPort&, BaseObject* item, bool selected, bool) override {
        drawn.push_back({static_cast<int>(items_->IndexOf(item)), selected});
    }

    static constexpr int32_t kSelected = 700;
    static constexpr int32_t kOpened = 701;
    std::vector<std::pair<int, bool>> drawn;

private:
    ObjectList* items_;
};

// Five items in cells 40 by 30, in a pane 100 by 60: two to a row, three rows.
struct Tiles {
    Tiles() : root(100, 60) {
        for (int i = 0; i < 5; ++i) list.Add(&objects[i]);
        tiles = new NumberTiles(&root, &list);
        tiles->ResizeTo(100, 60);
        root.messages.clear();
    }
    // The list holds pointers into the objects array, which did not come from new. They are taken
    // out without being deleted while both members still exist.
    ~Tiles() { list.RemoveAll(RemovedObjects::Keep); }
    // The tiles send scroll requests to the same root; this leaves only the selection messages, in
    // the order they came.
    std::vector<std::pair<int32_t, MessageData>> Selections() const {
        std::vector<std::pair<int32_t, MessageData>> found;
        for (const auto& message : root.messages) {
            if (message.first == NumberTiles::kSelected) found.push_back(message);
        }
        return found;
    }
    PortRoot root;
    BaseObject objects[5];
    ObjectList list;
    NumberTiles* tiles;
};

TEST(TilePanes, TheGridFillsRowsAndTheKeysWalkIt) {
    Tiles t;
    int32_t rows = 0;
    int32_t perRow = 0;
    // A width of 100 holds two whole cells of 40, and the 20 left over stay empty. Five items then
    // need three rows, 3 x 30 = 90 high.
    t.tiles->GetGrid(rows, perRow);
    EXPECT_EQ(perRow, 2);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(t.tiles->GetContentHeight(), 90);

    const struct {
        int16_t key;
        int32_t from;
        int32_t to;
    } moves[] = {
        {141, 0, 5},  // Page Down selects the last
        {140, 5, 1},  // Page Up the first
        {145, 4, 4},  // Down from 4 of 5 stays
        {145, 3, 5},  // from 3 selects 5
        {144, 3, 1},  // Up
        {143, 2, 3},  // Right
        {142, 1, 1},  // Left at the first stays
    };
    // Each case sets its own starting cell, so their order does not matter. Up and Down move by a
    // row of two: from 4, Down would reach 6, past the last item, and the selection stays.
    for (const auto& [key, from, to] : moves) {
        t.tiles->SelectCell(from, false);
        EXPECT_TRUE(t.tiles->HandleKey(Key(key))) << key;
        EXPECT_EQ(t.tiles->GetSelectedIndex(), to) << key << " from " << from;
    }
    t.root.messages.clear();
    t.tiles->SelectCell(2, false);
    EXPECT_TRUE(t.tiles->HandleKey(Key(13)));
    // Return sends the opening message with the selected index. Only the last message is looked
    // at, since selecting cell 2 sends messages of its own.
    EXPECT_EQ(t.root.messages.back(), std::make_pair(NumberTiles::kOpened, MessageData{2}));
    EXPECT_FALSE(t.tiles->HandleKey(Key('A')));
}

TEST(TilePanes, ClicksSelectCellsAndEmptySpaceClearsTheSelection) {
    Tiles t;
    // A PanePoint takes the horizontal value first. 50 / 40 and 35 / 30 both give 1, the second
    // column and row, so the index is 1 x 2 + 1 + 1 = 4.
    t.tiles->Click(PanePoint(50, 35));  // second column, second row
    EXPECT_EQ(t.tiles->GetSelectedIndex(), 4);
    // 90 / 40 gives a third column that a row of two does not have. Index 0 stands for no
    // selection, and clearing it is told like any other change.
    t.tiles->Click(PanePoint(90, 5));  // right of the last full column
    EXPECT_EQ(t.tiles->GetSelectedIndex(), 0);
    EXPECT_EQ(t.Selections(), (std::vector<std::pair<int32_t, MessageData>>{
                                  {NumberTiles::kSelected, 4}, {NumberTiles::kSelected, 0}}));

    // Item 5 lies in the third row, below the pane: its bottom is brought to the bottom edge.
    t.root.messages.clear();
    t.tiles->SelectCell(5, true);
    ASSERT_FALSE(t.root.messages.empty());
    // The third row ends at 90 and the pane at 60, hence a request for 30. The root only records
    // it and scrolls nothing.
    EXPECT_EQ(t.root.messages[0], std::make_pair(message::kScrollV, MessageData{90 - 60}));

    // The old cell and the new one are drawn again, each alone.
    t.tiles->drawn.clear();
    // The cell that loses the selection is drawn first, then the one that gains it. The drawing
    // happens within the call, so the list can be checked at once.
    t.tiles->SelectCell(1, false);
    EXPECT_EQ(t.tiles->drawn, (std::vector<std::pair<int, bool>>{{5, false}, {1, true}}));
}

TEST(TilePanes, ANarrowPaneShowsOneCellToARow) {
    Tiles t;
    t.tiles->ResizeTo(30, 60);
    int32_t rows = 0;
    int32_t perRow = 0;
    t.tiles->GetGrid(rows, perRow);
    // 30 / 40 gives no whole cell; the grid still keeps one to a row, or it would have no place
    // for its items.
    EXPECT_EQ(perRow, 1);
    EXPECT_EQ(rows, 5);
    // A page is the two whole rows of 30 that fit into the height of 60, not the height less 10 of
    // a plain scroll pane.
    EXPECT_EQ(t.tiles->GetVPageStep(StepToward::End), 60);
}

class ScrollBars16 : public testing::Test {
protected:
    // The looks must be registered before a test body makes a bar and asks for one. The bars are
    // locals of the body, so they are gone before the destructor shuts the registry down.
    ScrollBars16() {
        UseProgramResources();
        InitLookRegistry();
    }
    ~ScrollBars16() override { ShutdownLookRegistry(); }
};

TEST_F(ScrollBars16, TheThumbShowsThePageAndTheValue) {
    TestRoot root;
    ScrollBarPane bar(&root, ScrollBarOrientation::Horizontal);
    bar.SetLook(look_index::kSystem);
    // Only the length is given; the bar supplies its thickness of 16 itself.
    bar.ResizeTo(184, 0);
    bar.SetEnabled(true, Redraw::Later);
    bar.SetPageSize(184);
    bar.SetMaximum(316);
    EXPECT_EQ(bar.GetHeight(), 16);
    // 500 is the page plus the maximum, 184 + 316, that is the whole content. The division gives
    // 56.67 and is cut to 56, which leaves 154 - 56 = 98 to travel.
    EXPECT_EQ(bar.GetThumbLength(), 56) << "154 x 184 / 500";
    EXPECT_EQ(bar.GetThumbTravel(), 98);
    bar.SetValue(158, false);
    // The value is half of the maximum, so the thumb has gone half its travel: 15 + 98 x 158 / 316
    // = 64, and its end is 64 + 56 = 120.
    EXPECT_EQ(bar.GetThumbSpan().left, 64);
    EXPECT_EQ(bar.GetThumbSpan().right, 120);

    const struct {
        int32_t h;
        ScrollBarPart part;
    } hits[] = {{-1, ScrollBarPart::None},          {5, ScrollBarPart::BackArrow},
                {40, ScrollBarPart::PageBack},      {64, ScrollBarPart::Thumb},
                {120, ScrollBarPart::Thumb},        {121, ScrollBarPart::PageForward},
                {168, ScrollBarPart::ForwardArrow}, {185, ScrollBarPart::None}};
    // The bar is hit at half its thickness. The thumb's end at 120 still belongs to the thumb, and
    // 121 is the first point behind it.
    for (const auto& [h, part] : hits) EXPECT_EQ(bar.HitTest(PanePoint(h, 8)), part) << h;

    bar.SetLook(look_index::kFlat);
    EXPECT_EQ(bar.GetThumbLength(), bar.GetLook()->GetMetric(look_metric::kThumbSize))
        << "a look without a proportional thumb gives the shortest";
}

// A bar too short to have travel, or without a range, keeps its thumb at the start instead of
// dividing by zero.
TEST_F(ScrollBars16, ABarWithoutTravelOrRangeKeepsItsThumbAtTheStart) {
    TestRoot root;
    ScrollBarPane bar(&root, ScrollBarOrientation::Vertical);
    bar.SetLook(look_index::kSystem);
    bar.ResizeTo(0, 20);
    bar.SetEnabled(true, Redraw::Later);
    // Page and maximum add up to 0 here, -50 + 50, the sum that the thumb's length is divided by.
    bar.SetPageSize(-50);
    bar.SetMaximum(50);
    bar.SetValue(50, false);
    EXPECT_LE(bar.GetThumbTravel(), 0);
    EXPECT_EQ(bar.GetThumbSpan().top, 15);
    // Now the maximum is 0, the number that the value is divided by to place the thumb.
    bar.SetMaximum(0);
    EXPECT_EQ(bar.GetThumbSpan().top, 15);
}

// A window with a scroller over content 1000 by 1000, tracked with a scripted mouse.
class ScrollBarTracking : public DesktopTest {
protected:
    ScrollBarTracking() {
        UseProgramResources();
        InitLookRegistry();
        window = std::make_unique<NativeControlPane>(static_cast<Pane*>(nullptr),
                                                     kDocumentWindowType, WindowFeatures{});
        window->MoveTo(100, 100);
        window->ResizeTo(216, 216);
        window->SetLook(look_index::kSystem);
        scroller = new ScrollerPane(window.get(), ScrollBars::Both);
        scroller->ResizeTo(216, 216);
        content = new ScrollPane(scroller);
        scroller->SetContent(content);
        content->SetContentSize(1000, 1000, TellScroller::Yes);
        window->SetShown(true);
    }
    ~ScrollBarTracking() override {
        // The window has to go while the looks its panes use are still registered. Left to the
        // member's own destructor it would be deleted only after this body, when the registry is
        // already shut down.
        window.reset();
        ShutdownLookRegistry();
    }

    // A point of the vertical bar, in global coordinates.
    Point OnBar(int32_t along) const {
        ScrollBarPane& bar = *scroller->GetVScrollBar();
        int32_t h = 0;
        int32_t v = 0;
        bar.GetScreenOrigin(h, v);
        // Point takes the vertical value first, PanePoint the horizontal one. The 8 aims at the
        // middle of a bar 16 thick.
        return Point(static_cast<int16_t>(v + along), static_cast<int16_t>(h + 8));
    }
    // Takes the press that the script queued, and tracks it.
    void PressBar(int32_t along) {
        static_cast<void>(NextEvent(kMouseDownMask));
        ScrollBarPane& bar = *scroller->GetVScrollBar();
        // The script must be complete before this call: Click tracks the mouse itself and comes
        // back only when the scripted button is released.
        bar.Click(PanePoint(8, along));
    }

    std::unique_ptr<NativeControlPane> window;
    ScrollerPane* scroller = nullptr;
    ScrollPane* content = nullptr;
};

TEST_F(ScrollBarTracking, APageClickStepsOnceAndTheForwardArrowStopsAtTheEnd) {
    ScrollBarPane& bar = *scroller->GetVScrollBar();
    ASSERT_TRUE(bar.HasRange());
    // The step for a page, the view's height less 10: 200 - 10 = 190.
    const int32_t page = content->GetHeight() - 10;
    // The thumb of a bar at 0 covers about 15 to 49 here, so 150 lies well behind it, in the part
    // that pages forward.
    user::Click(OnBar(150));
    PressBar(150);
    EXPECT_EQ(content->GetScrollV(), page);
    EXPECT_EQ(bar.GetValue(), page);
    EXPECT_EQ(bar.GetPressedPart(), ScrollBarPart::None);

    // Starts at the last position, where one more step forward would leave the content.
    content->ScrollTo(0, bar.GetMaximum(), TellScroller::Yes);
    user::Click(OnBar(bar.GetHeight() - 4));
    PressBar(bar.GetHeight() - 4);
    EXPECT_EQ(content->GetScrollV(), bar.GetMaximum()) << "nothing is sent at the end";
}

// Time stands still until the script moves it on, so the pause after the first step is seen.
TEST_F(ScrollBarTracking, AHeldArrowStepsOnceThenRepeatsAfterAPauseWhileThePointerIsOnIt) {
    FakeClock clock;
    ScrollBarPane& bar = *scroller->GetVScrollBar();
    const Point arrow = OnBar(bar.GetHeight() - 4);
    const Point beside = arrow + Point(0, 40);
    int32_t beforePause = -1;
    int32_t afterPause = -1;
    int32_t leaving = -1;
    // Starts with a value the test does not expect, like the -1 of the positions, so that a script
    // step that never ran cannot pass for a right answer.
    ScrollBarPart pressedBeside = ScrollBarPart::ForwardArrow;
    user::Press(arrow);
    user::MoveTo(arrow);
    user::MoveTo(arrow);
    // The function runs when the script reaches it, in the middle of the tracking loop that
    // PressBar starts below. The locals it captures by reference live until then.
    user::Then([&] {
        beforePause = content->GetScrollV();
        clock.Advance(std::chrono::milliseconds(200));  // 12 ticks
    });
    user::MoveTo(arrow);
    user::MoveTo(arrow);
    user::Then([&] { afterPause = content->GetScrollV(); });
    user::MoveTo(beside);
    user::MoveTo(beside);
    // Read after two moves beside the arrow; one more move follows before the release, and the
    // final comparison shows that it caused no step.
    user::Then([&] {
        leaving = content->GetScrollV();
        pressedBeside = bar.GetPressedPart();
    });
    user::MoveTo(beside);
    user::Release(beside);
    PressBar(bar.GetHeight() - 4);
    EXPECT_EQ(beforePause, 20) << "one step at once, then none before the pause is over";
    EXPECT_GT(afterPause, 20) << "then one each pass";
    EXPECT_EQ(pressedBeside, ScrollBarPart::None) << "the arrow shows unpressed off it";
    EXPECT_EQ(content->GetScrollV(), leaving) << "and steps no more";
}

TEST_F(ScrollBarTracking, TheThumbOfAVeryTallContentFollowsWithoutOverflow) {
    // The maximum is 20,000,000 - 200 = 19,999,800. Times the 120 pixels of the drag that is
    // 2,399,976,000, more than 32 signed bits hold, so the expected value is worked out in 64 bits
    // too.
    content->SetContentSize(1000, 20'000'000, TellScroller::Yes);
    ScrollBarPane& bar = *scroller->GetVScrollBar();
    const int32_t start = bar.GetThumbSpan().top + 2;
    // The thumb must have room for the whole drag of 120, or the position would be cut at the
    // maximum and prove nothing.
    ASSERT_GT(bar.GetThumbTravel(), 120);
    user::Drag({OnBar(start), OnBar(start + 60), OnBar(start + 120)});
    PressBar(start);
    const auto expected =
        static_cast<int32_t>(int64_t{120} * bar.GetMaximum() / bar.GetThumbTravel());
    EXPECT_EQ(content->GetScrollV(), expected);
}

TEST_F(ScrollBarTracking, TheThumbFollowsTheMouseUntilItStraysTooFar) {
    ScrollBarPane& bar = *scroller->GetVScrollBar();
    const int32_t start = bar.GetThumbSpan().top + 4;
    const int32_t travel = bar.GetThumbTravel();
    ASSERT_GT(travel, 40);
    Point far = OnBar(start + 40);
    // The point was 8 pixels into a bar 16 thick, so it now lies 42 pixels beyond the bar's right
    // edge.
    far.h = static_cast<int16_t>(far.h + 50);  // more than 32 pixels beside the bar
    user::Drag({OnBar(start), OnBar(start + 20), far});
    PressBar(start);
    // Only the 20 pixels of the first move count. With a maximum of 800 and a travel of 136 that
    // is 16000 / 136, cut to 117.
    const int32_t expected = 20 * bar.GetMaximum() / travel;
    EXPECT_EQ(content->GetScrollV(), expected) << "the last move, too far aside, is left out";
    EXPECT_EQ(bar.GetValue(), expected);
    // The live drawing of the drag has ended with the release, although the mouse was far from the
    // bar then.
    EXPECT_FALSE(scroller->IsLive());
}

}  // namespace
}  // namespace kz::test
