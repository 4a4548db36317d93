/*
 * Draws, measures and clicks form objects in an offscreen world and checks what comes of it. A
 * test makes an object bound to a language variable, sets that variable by running a method, then
 * calls a drawing or tracking function directly. The outcome is read from the messages kept in
 * Sent, from pixels, from the object's run state or from the variable itself. Sent is shared by
 * the whole file, so it has to be emptied before the step whose messages are counted.
 */
#include "forms/drawing/active_objects.h"

#include <gtest/gtest.h>

#include "db/files/opening_hooks.h"
#include "forms/drawing/choice_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/drawing/text.h"
#include "support/drawing_samples.h"
#include "support/language_fixture.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/item_icons.h"

namespace kz {
namespace {

using namespace active_type;

// A look that keeps what it is sent and, asked to track, reports a click that turns the state.
std::vector<LookMessage> Sent;
// The message is copied before it is changed, so Sent holds the value the caller passed in, not
// the turned one. Messages other than Track keep their value and result.
void RecordingLook(LookMessage* message) {
    Sent.push_back(*message);
    message->notHandled = 0;
    if (message->message == static_cast<int16_t>(LookMessageCode::Track)) {
        message->result = 1;
        message->value = message->value != 0 ? 0 : 1;
    }
}

// The drop-down arrow of the program's resources, 16 pixels square.
constexpr int32_t kListIcon = 806;

// Owns the world and the objects of one test. Objects register themselves through Make, so a test
// need not dispose them.
class ActiveObjects : public test::LanguageTest {
protected:
    ActiveObjects() {
        SelectCurrentLook(0);
        world_ = test::SelectNewWorld({0, 0, 200, 200});
        Sent.clear();
    }
    // The body runs before the members are destroyed, so world_ still exists while the objects go.
    // Each handle is disposed on its own through a list call, so a test that links objects has to
    // unlink them before it ends.
    ~ActiveObjects() override {
        for (Handle& object : objects_) DisposeFormObjectList(object);
    }

    // Rectangles are given as top, left, bottom, right: the default is 20 pixels high and 90 wide.
    // Tests that need another look, or none, replace lookDrawer afterwards.
    Handle Make(uint8_t type, std::string_view variable, const Rect& rect = {10, 10, 30, 100}) {
        Handle handle = NewActiveObject();
        auto& object = ObjectAs<ActiveObject>(handle);
        object.objectType = type;
        object.rect = rect;
        object.font = 1;
        object.size = 12;
        object.variableName.Assign(variable);
        object.lookDrawer = RecordingLook;
        objects_.push_back(handle);
        return handle;
    }
    ActiveObject& Object(Handle handle) { return ObjectAs<ActiveObject>(handle); }

    // The messages of the part that drawing sent.
    static std::vector<LookMessage> SentFor(LookPart part) {
        // Returns copies, so a result stays valid after Sent is cleared.
        std::vector<LookMessage> found;
        for (const LookMessage& message : Sent) {
            if (message.Part() == part && message.message == 3) found.push_back(message);
        }
        return found;
    }

    std::unique_ptr<GraphicsWorld> world_;
    std::vector<Handle> objects_;
};

TEST_F(ActiveObjects, AHiddenObjectDrawsNotEvenItsBorder) {
    const Handle area = Make(kEnterable, "vName");
    Object(area).borderStyle = 1;
    Object(area).hidden = 1;
    RunMethod(R"(vName := "shown")");
    // The recording look paints nothing, so an empty Sent alone would not reveal a border painted
    // straight into the world. The pixel comparison covers that.
    const auto before = Image::CopyOf(world_->surface, world_->surface.bounds);
    DrawActiveObject(area, nullptr, ExternalAreas::Drawn);
    EXPECT_TRUE(Sent.empty());
    EXPECT_EQ(test::CountDifferences(*before, world_->surface), 0);
}

TEST_F(ActiveObjects, CheckBoxesShowTheirValue) {
    // Traced: 5 with three states is held at 2, and -3 with two states becomes 1. The value 1.4
    // gives 1 whether it is cut or rounded, so that case does not settle which.
    const struct {
        const char* assignment;
        bool threeState;
        int16_t shown;
    } cases[] = {
        {"vBox := 5", true, 2},    // kept within the three states
        {"vBox := -3", false, 1},  // any number but 0 is checked
        {"vBox := 0", false, 0},
        {"vBox := 1.4", true, 1},
    };
    const Handle box = Make(kCheckBox, "vBox");
    for (const auto& [assignment, threeState, shown] : cases) {
        RunMethod(assignment);
        Object(box).threeState = threeState ? 1 : 0;
        // Clearing here makes the size check below count the messages of this one drawing.
        Sent.clear();
        DrawActiveObject(box, nullptr, ExternalAreas::Drawn);
        const std::vector<LookMessage> drawn = SentFor(LookPart::CheckBox);
        ASSERT_EQ(drawn.size(), 1u) << assignment;
        EXPECT_EQ(drawn[0].value, shown) << assignment;
        // The flag follows the object's setting, not the value: 1.4 is shown as 1 and still
        // carries it.
        EXPECT_EQ(drawn[0].Has(look_flag::kMixedState), threeState) << assignment;
    }
}

TEST_F(ActiveObjects, TheDefaultRingFollowsTheFocus) {
    const Handle button = Make(kButton, "bOK");
    const Handle fallback = Make(kDefaultButton, "bDefault", {40, 10, 60, 100});
    const Handle field = Make(kEnterable, "vName", {70, 10, 90, 100});
    // A plain button has the ring only while it has the focus itself. The default button keeps it
    // with no focus or with the focus in a text field, and gives it up once another button has the
    // focus.
    const struct {
        Handle drawn;
        Handle focus;
        bool ring;
    } cases[] = {
        {button, button, true},  {button, nullptr, false},  {fallback, nullptr, true},
        {fallback, field, true}, {fallback, button, false},
    };
    for (const auto& [drawn, focus, ring] : cases) {
        Sent.clear();
        DrawActiveObject(drawn, focus, ExternalAreas::Drawn);
        const std::vector<LookMessage> buttons = SentFor(LookPart::PushButton);
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(buttons[0].Has(look_flag::kDefault), ring)
            << Object(drawn).variableName.View() << " with the focus on "
            << (focus != nullptr ? Object(focus).variableName.View() : "none");
    }
}

TEST_F(ActiveObjects, AScrollableAreaDrawsTheRowsThatReachIntoIt) {
    ASSERT_EQ(RunMethod(R"(DeclareTextArray(atRows; 10)
For ($i; 1; 10)
atRows{$i} := "WWWW"
EndFor)"),
              "undefined");
    const Handle area = Make(kScrollableArea, "atRows", {0, 0, 100, 80});
    // Ten rows of 16 pixels need 160, but the area is 100 high. Rows eight to ten would start at
    // 112 or lower and must not appear.
    Object(area).lineHeight = 16;
    DrawActiveObject(area, nullptr, ExternalAreas::Drawn);
    // Seven rows: the seventh starts at 96 and is cut at 100.
    const auto inked = [&](int top, int bottom) {
        for (int16_t v = static_cast<int16_t>(top); v < bottom; ++v) {
            for (int16_t h = 0; h < 80; ++h) {
                // Anything not pure white counts as ink, which relies on the new world starting
                // white. Only the area's own 80 columns are searched.
                if (world_->surface.ColorAt({v, h}) != 0xFFFFFF) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inked(80, 96));
    EXPECT_TRUE(inked(96, 100));
    // Fails if the seventh row, which would reach down to 112, is not clipped at the area's bottom
    // edge.
    EXPECT_FALSE(inked(100, 200));
}

TEST_F(ActiveObjects, APopUpOfOneBangDrawsNothingOfItsOwn) {
    RunMethod(R"(DeclareTextArray(atItems; 2)
atItems{1} := "One"
atItems := 1)");
    const Handle popUp = Make(kPopUpMenu, "atItems");
    Object(popUp).format.Assign("!");
    const auto before = Image::CopyOf(world_->surface, world_->surface.bounds);
    DrawActiveObject(popUp, nullptr, ExternalAreas::Drawn);
    EXPECT_EQ(test::CountDifferences(*before, world_->surface), 0);
    // The same object with another format does change pixels, so the zero above comes from the
    // format and not from an object that could not draw at all. The first drawing changed nothing,
    // so the earlier copy still serves.
    Object(popUp).format.Assign("");
    DrawActiveObject(popUp, nullptr, ExternalAreas::Drawn);
    EXPECT_GT(test::CountDifferences(*before, world_->surface), 0);
}

TEST_F(ActiveObjects, BevelCheckBoxesToggleTheirNumberInItsKind) {
    const Handle box = Make(kBevelCheckBox, "vBevel");
    const Rect rect = Object(box).rect;
    // All rounds share one variable, so their order counts: the two plain assignments run before
    // the rounds that declare it a longint.
    const struct {
        const char* before;
        bool drawnOn;
        const char* after;
    } cases[] = {
        {"vBevel := 1.0", true, "0"},
        {"vBevel := 0", false, "1"},
        {"DeclareLongint(vBevel)\nvBevel := 0", false, "1"},
        {"DeclareLongint(vBevel)\nvBevel := 2", true, "0"},  // drawn on, but tracked as off
    };
    for (const auto& [before, drawnOn, after] : cases) {
        ASSERT_EQ(RunMethod(before), "undefined") << before;
        Sent.clear();
        // Drawing comes before tracking because tracking changes the variable that the drawn state
        // is taken from.
        DrawCheckBox(Object(box), rect);
        ASSERT_FALSE(SentFor(LookPart::BevelButton).empty()) << before;
        EXPECT_EQ(SentFor(LookPart::BevelButton)[0].value != 0, drawnOn) << before;
        // The second argument is the head of the object list. This box stands alone, so it is its
        // own head.
        EXPECT_TRUE(TrackCheckBox(box, box, rect, BevelTracking::SpringsBack)) << before;
        EXPECT_EQ(Evaluate("vBevel"), after) << before;
    }
}

TEST_F(ActiveObjects, AnEightByteValueThatIsNotZeroIsOn) {
    const Handle box = Make(kBevelCheckBox, "vWide");
    OwnedValue wide;
    wide->type = ValueType::EightByte;
    // One part is zero and the other is not, so a check of the first part alone would take the
    // value for off.
    wide->eightByte = {0, 1};
    SetProcessVariableValue(PString31("vWide"), std::move(wide));
    DrawCheckBox(Object(box), Object(box).rect);
    // Using at() makes the test fail with an exception if no message was sent, where plain
    // indexing would read past the end.
    EXPECT_EQ(SentFor(LookPart::BevelButton).at(0).value, 1);
}

TEST_F(ActiveObjects, SettingARadioButtonResetsItsGroupOnly) {
    const Handle a1 = Make(kBevelRadioButton, "rbA1", {10, 10, 30, 60});
    const Handle a2 = Make(kBevelRadioButton, "rbA2", {10, 70, 30, 120});
    const Handle b1 = Make(kBevelRadioButton, "rbB1", {10, 130, 30, 180});
    // All three buttons stand in one list, a1 to a2 to b1, so being linked does not make a group.
    // Apart from their rectangles they differ only in their variable names.
    ObjectOf(a1).next = a2;
    ObjectOf(a2).next = b1;
    RunMethod("rbA1 := 1\nrbA2 := 0\nrbB1 := 1");
    EXPECT_TRUE(TrackCheckBox(a2, a1, Object(a2).rect, BevelTracking::SpringsBack));
    // The digits are A1, A2 and B1 in that order: 101 becomes 011, with A1 reset, A2 set and B1
    // left as it was.
    EXPECT_EQ(Evaluate("ConvertToText(rbA1) + ConvertToText(rbA2) + ConvertToText(rbB1)"), "011");
    // Clicking it again while it is on changes nothing.
    Sent.clear();
    EXPECT_FALSE(TrackCheckBox(a2, a1, Object(a2).rect, BevelTracking::SpringsBack));
    // The refusal is decided before the look is asked to track, so not a single message goes out.
    EXPECT_TRUE(Sent.empty());
    EXPECT_EQ(Evaluate("ConvertToText(rbA1) + ConvertToText(rbA2) + ConvertToText(rbB1)"), "011");
    // The fixture disposes each object separately, so the links must be gone by then or an object
    // could be reached twice.
    ObjectOf(a1).next = nullptr;
    ObjectOf(a2).next = nullptr;
}

TEST_F(ActiveObjects, TheDropDownButtonIsWiderForComboBoxesOfTheGreyLook) {
    const Handle dropDown = Make(kDropDownList, "atItems", {10, 10, 30, 200});
    const Handle combo = Make(kComboBox, "atItems", {10, 10, 30, 200});
    const Point nearTheEdge{20, 180};  // 20 pixels from the right
    const Point atTheEdge{20, 190};
    for (const Handle object : {dropDown, combo}) {
        for (const int look : {1, 4}) {
            Object(object).lookDrawer = GetLookDrawer(look);
            // The right edge is at 200. A point 10 pixels inside hits for every pairing, while one
            // 20 pixels inside hits only for a combo box with look 4.
            const bool wide = look == 4 && object == combo;
            EXPECT_EQ(HitDropDownButton(Object(object), nearTheEdge, 0), wide) << look;
            EXPECT_TRUE(HitDropDownButton(Object(object), atTheEdge, 0)) << look;
            // The point and the third argument add up to 190, the horizontal place that hits just
            // above. The answer must still be no, so the two may not simply be summed.
            EXPECT_FALSE(HitDropDownButton(Object(object), {20, -1000}, 1190)) << look;
        }
    }
}

TEST_F(ActiveObjects, AStripOfManyTabsKeepsTheSelectedOneInView) {
    ASSERT_EQ(RunMethod(R"(DeclareTextArray(atTabs; 100)
For ($i; 1; 100)
atTabs{$i} := "Tab " + ConvertToText($i)
EndFor
atTabs := 90)"),
              "undefined");
    const Handle strip = Make(kTabStrip, "atTabs", {10, 10, 80, 190});
    // Without a look drawer nothing reaches Sent, so the strip is judged by its run state.
    Object(strip).lookDrawer = nullptr;
    MeasureStrip(Object(strip));
    EXPECT_NE(Object(strip).runState0b & strip_state::kTooWide, 0);
    // runState1 is the number of the first tab shown. It must have moved far along to bring tab 90
    // into view, but not beyond 90, or the selected tab would be scrolled off.
    EXPECT_GT(Object(strip).runState1, 62);
    EXPECT_LE(Object(strip).runState1, 90);
    DrawStrip(Object(strip), Object(strip).rect);
    // A later tab was cut at the arrows, so the strip can scroll on.
    EXPECT_GT(Object(strip).textScroll, 90);

    RunMethod("atTabs := 1");
    // Clearing the state drops the measured flag, so the next call measures afresh for the new
    // selection.
    Object(strip).runState0b = 0;
    MeasureStrip(Object(strip));
    EXPECT_EQ(Object(strip).runState1, 1);
}

TEST_F(ActiveObjects, AClickOnATabSelectsItAndTheArrowsScroll) {
    // The boolean array carries the tab array's name plus an underscore, and its elements enable
    // the tabs of the same number.
    ASSERT_EQ(RunMethod(R"(DeclareTextArray(atTabs; 12)
For ($i; 1; 12)
atTabs{$i} := "Tab " + ConvertToText($i)
EndFor
atTabs := 1
DeclareBooleanArray(atTabs_; 12)
For ($i; 1; 12)
atTabs_{$i} := True
EndFor
atTabs_{3} := False)"),
              "undefined");
    const Handle strip = Make(kTabStrip, "atTabs", {10, 10, 80, 190});
    Object(strip).lookDrawer = nullptr;
    DrawStrip(Object(strip), Object(strip).rect);
    // runState0a is the height of the tab band. It is read after drawing alone, so DrawStrip
    // leaves the measurements behind without a separate MeasureStrip call.
    const int middle = 10 + Object(strip).runState0a / 2;
    // TextWidth measures in the current font, so font and size must match those set in Make, or
    // the computed tab edges would be off.
    toolbox::SetTextFont(1);
    toolbox::SetTextSize(12);
    // The first tab takes its text width plus 12 and the second its text width plus 10. If "Tab 1"
    // were 30 wide, the second tab would start at 10 + 42 = 52 and the click 5 further on would
    // land at 57.
    const int first = toolbox::TextWidth("Tab 1") + 12;
    const int second = first + toolbox::TextWidth("Tab 2") + 10;
    EXPECT_FALSE(TrackStrip(Object(strip), {static_cast<int16_t>(middle), 15}));  // selected
    EXPECT_TRUE(TrackStrip(Object(strip),
                           {static_cast<int16_t>(middle), static_cast<int16_t>(10 + first + 5)}));
    EXPECT_EQ(Evaluate("atTabs"), "2");
    // The third tab is disabled by its boolean.
    EXPECT_FALSE(TrackStrip(Object(strip),
                            {static_cast<int16_t>(middle), static_cast<int16_t>(10 + second + 5)}));
    EXPECT_EQ(Evaluate("atTabs"), "2");
    // Below the band nothing counts.
    EXPECT_FALSE(TrackStrip(Object(strip), {60, static_cast<int16_t>(10 + first + 5)}));

    // The right arrow moves the first tab on while a tab was cut; the left one back to 1.
    ASSERT_NE(Object(strip).textScroll, 0);
    // The arrows sit at the right end of the band, whose right edge is 190: 185 falls on the right
    // arrow and 165 on the left one.
    const int16_t arrows = static_cast<int16_t>(10 + Object(strip).runState0a - 4);
    // Scrolling returns false although the strip changes, since true is given here only for a
    // newly selected tab.
    EXPECT_FALSE(TrackStrip(Object(strip), {arrows, 185}));
    EXPECT_EQ(Object(strip).runState1, 2);
    EXPECT_FALSE(TrackStrip(Object(strip), {arrows, 165}));
    EXPECT_EQ(Object(strip).runState1, 1);
    // With tab 1 already first, the left arrow leaves it there and does not go below 1.
    EXPECT_FALSE(TrackStrip(Object(strip), {arrows, 165}));
    EXPECT_EQ(Object(strip).runState1, 1);
}

TEST_F(ActiveObjects, AListStripWhoseIconsFitShowsIconsOnly) {
    // Icons are measured from the shared cache, where the list's owner keeps them.
    ASSERT_NE(AcquireItemIcon(kListIcon), nullptr);
    HierList* list = NewHierList(PresetSelection::No, 255);
    ASSERT_NE(list, nullptr);
    HierListItem* first = nullptr;
    HierListItem* last = nullptr;
    for (const char* text : {"A long first heading", "A long second heading", "A third one"}) {
        // Appending moves the two local ends along. The list itself has no rows until they are
        // stored in it after the loop.
        AppendHierListItem(list, {.text = PString31(text)}, first, last)->icon = kListIcon;
    }
    list->firstItem = first;
    list->lastItem = last;
    SetProcessVariableValue(PString31("vTabs"), OwnedValue::OfLongint(HierListReference(list)));
    // The strip is 110 pixels wide. Three 16-pixel icons take 48 and leave room for margins, while
    // the long headings do not fit.
    const Handle strip = Make(kTabStrip, "vTabs", {10, 10, 80, 120});
    Object(strip).lookDrawer = nullptr;
    MeasureStrip(Object(strip));
    // The whole state is compared, so this also proves that the too-wide flag is not set.
    EXPECT_EQ(Object(strip).runState0b, strip_state::kMeasured | strip_state::kIconsOnly);
    DrawStrip(Object(strip), Object(strip).rect);
    EXPECT_EQ(Object(strip).textScroll, 0);

    // One row without an icon: the texts do not fit, so the arrows are shown.
    last->icon = 0;
    // The strip was already measured, so its state is cleared to have the missing icon noticed.
    // One row without an icon is enough to turn the whole strip back to texts.
    Object(strip).runState0b = 0;
    MeasureStrip(Object(strip));
    EXPECT_EQ(Object(strip).runState0b, strip_state::kMeasured | strip_state::kTooWide);
    // The strip finds its rows through the reference in vTabs, so the list is freed only after the
    // last measuring. The icon release pairs with the acquire at the top of the test.
    FreeHierList(list);
    ReleaseItemIcon(kListIcon);
}

}  // namespace
}  // namespace kz
