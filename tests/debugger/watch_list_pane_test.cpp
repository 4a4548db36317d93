/*
 * Attaches a watch list pane to a real toolbox window and drives it with notices, clicks and
 * double clicks in place of a user. The running watch list is the shared state: tests change it
 * directly, the pane rebuilds its rows on Refresh, and a row's packed reference ties it to a watch
 * or an array element. What a double click opens reaches the test through the pane's listener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "debugger/call_chain.h"
#include "debugger/explorer/value_items.h"
#include "debugger/explorer/watch_list.h"
#include "debugger/process_hooks.h"
#include "debugger/window/watch_list_pane.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"
#include "support/program_resources.h"
#include "support/sample_commands.h"
#include "ui/toolkit/hier/hier_view_calls.h"
#include "ui/toolkit/kit/drag_record.h"
#include "ui/toolkit/kit/kit_window.h"

namespace kz {
namespace {

constexpr Rect kBounds{100, 100, 400, 500};
constexpr Rect kPaneFrame{0, 0, 300, 400};
constexpr int16_t kNoItems = 31999;

class PaneWindow final : public KitWindow {
public:
    int16_t GetResourceId() const override { return kNoItems; }
};

// Hears what a double click opens.
class OpenedItems final : public Listener {
public:
    bool ObeyCommand(int32_t command, intptr_t value, Listener* /*source*/) override {
        if (command == watch_command::kOpenWatch) watches.push_back(static_cast<int32_t>(value));
        if (command == watch_command::kOpenElement) {
            // The value of this command is a pointer to a reference on the heap, which the
            // listener takes over and must free. For kOpenWatch the value is the plain index of
            // the watch.
            std::unique_ptr<ExplorerItemRef> held(reinterpret_cast<ExplorerItemRef*>(value));
            elements.push_back((*held)->GetNameText({}));
        }
        return true;
    }
    std::vector<int32_t> watches;
    std::vector<std::string> elements;
};

class WatchListPanes : public test::SampleCommandsTest {
protected:
    // The method runs after the call chain is set up and leaves the values that the tests watch:
    // vTotal is 12, and aValues has three elements, the second of them 22.
    WatchListPanes() {
        ResizeScreen(1024, 768);
        toolbox::InitializeWindows();
        toolbox::InitializeMenus();
        test::UseProgramResources();
        CallChainOnProcessCreated();
        RunMethod("vTotal := 12\nDeclareLongintArray(aValues; 3)\naValues{2} := 22");
    }
    ~WatchListPanes() override {
        // As a member, the window would be destroyed only after this body, when the layer is
        // already shut down, so it goes first by hand.
        window_.reset();
        CallChainOnProcessEnded();
        toolbox::ShutdownLayer();
    }

    // Watches added before this call have their rows at once; those added later show only after
    // Refresh. The window's port is current while the pane attaches, and a result below 0 means
    // that attaching failed.
    WatchListPane& Open() {
        window_ = std::make_unique<PaneWindow>();
        static_cast<void>(window_->AttachWindow(
            toolbox::NewColorWindow(nullptr, kBounds, PString255(""), WindowShown::Yes,
                                    kZoomDocumentWindow, kInFrontOfAll, CloseBox::With, 0)));
        auto* pane = new WatchListPane(RunningWatchList());
        const ScopedPort port(window_->GetToolboxWindow());
        EXPECT_GE(pane->Attach(window_.get(), kPaneFrame, PaneActivation::Active, PString255(""),
                               nullptr, -1),
                  0);
        pane->SetListener(&opened);
        return *pane;
    }

    static void Watch(std::string_view text) {
        RunningWatchList().Add(MakeItemFromText(nullptr, text));
    }

    // Every row of the view, parents before their children, with its reference.
    static std::vector<std::pair<HierItemId, WatchRow>> Rows(WatchListPane& pane) {
        std::vector<std::pair<HierItemId, WatchRow>> rows;
        // The lambda gets itself as a parameter so that it can call itself. kNoHierItem as the
        // parent stands for the top level, and as a result it ends a run of siblings.
        const auto visit = [&](auto& self, HierItemId parent) -> void {
            for (HierItemId item =
                     HierViewGetRelatedItem(pane.GetView(), parent, HierRelation::FirstChild);
                 item != kNoHierItem;
                 item = HierViewGetRelatedItem(pane.GetView(), item, HierRelation::NextSibling)) {
                rows.emplace_back(item, *pane.RowOf(item));
                self(self, item);
            }
        };
        visit(visit, kNoHierItem);
        return rows;
    }

    // A notice names its row only through userData, the same packed reference that the pane gives
    // its items.
    static HierViewNotice NoticeFor(WatchRow row) {
        HierViewNotice notice;
        notice.info.userData = row.Reference();
        return notice;
    }

    static std::pair<std::string, std::string> Texts(WatchListPane& pane, WatchRow row) {
        char first[64] = {};
        char second[64] = {};
        HierViewNotice notice = NoticeFor(row);
        // The lengths go in as the sizes of the buffers and come back as the lengths of the texts.
        // Assigning info replaces all of it, so the reference has to be given again.
        notice.info = {.firstLength = sizeof first,
                       .firstText = first,
                       .secondLength = sizeof second,
                       .secondText = second,
                       .userData = row.Reference()};
        if (!pane.Notice(notice, HierViewCode::TextsNeeded)) return {};
        return {std::string(first, static_cast<size_t>(notice.info.firstLength)),
                std::string(second, static_cast<size_t>(notice.info.secondLength))};
    }

    OpenedItems opened;
    std::unique_ptr<PaneWindow> window_;
};

TEST_F(WatchListPanes, ShowEachWatchAndTheElementsOfAnArrayBelowIt) {
    WatchListPane& pane = Open();
    EXPECT_EQ(HierViewCountItems(pane.GetView()), 0) << "no watches, no rows";

    Watch("vTotal");
    Watch("aValues");
    Watch("vTotal+1");
    EXPECT_TRUE(pane.Refresh());
    EXPECT_FALSE(pane.Refresh()) << "the list has not changed since";
    const auto rows = Rows(pane);
    std::vector<int32_t> references;
    for (const auto& [item, row] : rows) references.push_back(row.Reference());
    // The upper 16 bits hold the index of the watch, the lower ones the element plus 1, so that a
    // watch's own row, element -1, gives 0 there. Element 2 of watch 1 is (1 << 16) | 3. The array
    // has four rows below it, as element 0 counts too.
    EXPECT_EQ(references, (std::vector<int32_t>{0, 1 << 16, (1 << 16) | 1, (1 << 16) | 2,
                                                (1 << 16) | 3, (1 << 16) | 4, 2 << 16}));
    EXPECT_EQ(Texts(pane, {1, 2}), (std::pair<std::string, std::string>{"{2}", "22"}));
    EXPECT_EQ(Texts(pane, {0, -1}).first, "") << "a watch's row keeps its own text";

    // The watches behind move up, so index 1 now means vTotal+1 while the pane still has the rows
    // of aValues. Until Refresh the old row must not be answered from the wrong watch.
    RunningWatchList().Remove(1);
    EXPECT_EQ(Texts(pane, {1, 2}).first, "") << "rows of a list that changed tell nothing";
    EXPECT_TRUE(pane.Refresh());
    EXPECT_EQ(Rows(pane).size(), 2u);
}

TEST_F(WatchListPanes, TakeAnElementsNewValueExceptForTheLastWatch) {
    Watch("aValues");
    Watch("vTotal");
    WatchListPane& pane = Open();
    // Notice answers true to turn an edit down and false to let it go ahead.
    const auto refuses = [&](WatchRow row) {
        HierViewNotice notice = NoticeFor(row);
        return pane.Notice(notice, HierViewCode::EditingSecond);
    };
    EXPECT_FALSE(refuses({0, 2}));
    EXPECT_TRUE(refuses({0, -1})) << "a watch's own row";
    HierViewNotice first = NoticeFor({0, 2});
    EXPECT_TRUE(pane.Notice(first, HierViewCode::EditingFirst)) << "names are not typed over";

    char typed[] = "77";
    HierViewNotice edit = NoticeFor({0, 2});
    edit.info.secondText = typed;
    edit.info.secondLength = 2;
    // The new text is written through to the variable of the running method, which Evaluate then
    // reads back. The text goes by its length, here 2.
    EXPECT_FALSE(pane.Notice(edit, HierViewCode::Edited));
    EXPECT_EQ(Evaluate("aValues{2}"), "77");

    // With vTotal gone, aValues is the last watch. Its index is still 0, so the very row that took
    // an edit above now refuses it.
    RunningWatchList().Remove(1);
    EXPECT_TRUE(refuses({0, 2})) << "the elements of the last watch";
}

// A row is chosen by a click anywhere in its name column, past its name as well; the double
// click opens what is chosen.
TEST_F(WatchListPanes, OpenAWatchOrAnElementWithADoubleClick) {
    Watch("vTotal");
    Watch("aValues");
    WatchListPane& pane = Open();
    // The rows are vTotal, aValues and then the elements from {0} on, so index 3 is aValues{1} and
    // index 4 is aValues{2}.
    const auto rows = Rows(pane);
    static_cast<void>(HierViewExpandItem(pane.GetView(), rows[1].first, ExpandMode::Expand));
    // Clicks at half the height of the row, pastName pixels from the right edge of its name: a
    // negative number lands on the name, a positive one beyond it. The double click carries no
    // position of its own, so the click has to choose the row first. An element can be dragged as
    // an explorer item, a watch's own row cannot.
    const auto openRow = [&](size_t at, int16_t pastName) {
        Rect name;
        ASSERT_TRUE(pane.GetView()->GetItemRegion(rows[at].first, name));
        const ScopedPort port(window_->GetToolboxWindow());
        const Point point{static_cast<int16_t>((name.top + name.bottom) / 2),
                          static_cast<int16_t>(name.right + pastName)};
        pane.Click(point, 0, false);
        ASSERT_EQ(HierViewGetRelatedItem(pane.GetView(), kNoHierItem, HierRelation::NextSelected),
                  rows[at].first)
            << pastName;
        DragRecord drag(point);
        pane.AddDragFlavors(point, drag);
        EXPECT_EQ(drag.HasFlavor(kExplorerItemFlavor), rows[at].second.IsElement());
        EXPECT_TRUE(pane.DoubleClicked({}, 0));
    };
    openRow(1, 0);
    // The element {1} on its name, {2} as far right of it as the user may click.
    openRow(3, -4);
    openRow(4, 120);
    EXPECT_EQ(opened.watches, (std::vector<int32_t>{1}));
    EXPECT_EQ(opened.elements, (std::vector<std::string>{"aValues{1}", "aValues{2}"}));

    // Below the rows nothing is chosen.
    Rect last;
    // The last row is aValues{3}. A click 40 pixels below it must also clear the choice of {2}
    // that the last double click left.
    ASSERT_TRUE(pane.GetView()->GetItemRegion(rows.back().first, last));
    const ScopedPort port(window_->GetToolboxWindow());
    pane.Click({static_cast<int16_t>(last.bottom + 40), static_cast<int16_t>(last.right)}, 0,
               false);
    EXPECT_EQ(HierViewGetRelatedItem(pane.GetView(), kNoHierItem, HierRelation::NextSelected),
              kNoHierItem);
}

}  // namespace
}  // namespace kz
