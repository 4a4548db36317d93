// The commands that the methods of a running form use on their window.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

// The fixture holds a bare window with a three-page form. No event loop runs: each command is
// executed directly and its effect is read from the window's fields, so a request such as a page
// change stays pending instead of being carried out.
class RunningFormCommands : public LanguageTest {
protected:
    RunningFormCommands() : window(NewFormWindow(), &DisposeFormWindow) {
        window->formObjects = NewFormHeader();
        EXPECT_EQ(SetFormLastPage(window->formObjects, 3), kNoError);
        window->currentPage = 1;
    }
    // This body runs before the members are destroyed, so the object list is released while the
    // window that holds its handle still exists; the window's own deleter follows.
    ~RunningFormCommands() override { DisposeFormObjectList(window->formObjects); }

    // Runs the source as a method of the window's form handling `event`; answers $0.
    std::string RunInForm(std::string_view source, FormEvent event = FormEvent::Click) {
        // The context carries the event and the window, and this is what makes a method count as
        // running in a form. RunMethod passes no window, which gives the tests their case outside
        // a form.
        const OwnedValue result = ExecuteMethod(
            Tokenize(source), 0, {.event = FormEventNumber(event), .formWindow = window.get()});
        return Show(*result);
    }

    std::unique_ptr<FormWindow, decltype(&DisposeFormWindow)> window;
};

// The cases share one window and depend on their order, since a relative move starts from the page
// already pending. After 9 is cut to 3, the next page stays 3 and the previous one is 2, although
// currentPage is still 1.
TEST_F(RunningFormCommands, PageRequestsStayWithinTheForm) {
    const struct {
        const char* source;
        int16_t page;
    } cases[] = {
        {"GoToFormPage(0)", 1},      {"GoToFormPage(9)", 3},      {"GoToLastFormPage", 3},
        {"GoToNextFormPage", 3},     {"GoToPreviousFormPage", 2}, {"GoToFirstFormPage", 1},
        {"GoToPreviousFormPage", 1},
    };
    for (const auto& [source, page] : cases) {
        RunInForm(source);
        EXPECT_EQ(window->pendingPage, page) << source;
    }
    EXPECT_EQ(RunInForm("$0 := GetCurrentFormPage"), "1");
}

TEST_F(RunningFormCommands, AcceptAndCancelEndTheWindowOnlyInAForm) {
    RunInForm("AcceptRunningForm");
    EXPECT_TRUE(window->done);
    EXPECT_FALSE(window->cancelled);
    EXPECT_EQ(window->exitAction, AutomaticAction::Accept);
    // Cancelling the window just accepted shows that the later command wins: both cancelled and
    // exitAction are overwritten.
    RunInForm("CancelRunningForm");
    EXPECT_TRUE(window->cancelled);
    EXPECT_EQ(window->exitAction, AutomaticAction::Cancel);
    // Outside a form nothing happens, and there is no page.
    EXPECT_EQ(RunMethod("CancelRunningForm\nGoToFormPage(2)\n$0 := GetCurrentFormPage"), "0");
}

TEST_F(RunningFormCommands, EachEventTestAnswersForTheEventsItNames) {
    using enum FormEvent;
    // An event left out of a command's set must answer False. The sets may overlap: RowDisplay
    // counts for both IsEntering and IsDuring, and AfterRowInFullForm for both IsDuring and
    // IsAfterEntry.
    const struct {
        const char* command;
        std::set<FormEvent> events;
    } cases[] = {
        {"IsEntering", {Load, RowDisplay, ReservedNine}},
        {"IsDuring",
         {During, Click, RowDisplay, ReservedNine, DoubleClick, LosingFocus, GettingFocus, MenuItem,
          PluginAreaRequest, DataChange, CloseBox, PrintedDetail, OwnRecordInFullForm,
          AfterRowInFullForm}},
        {"IsLeaving", {BeforeRowSave}},
        {"IsOutsideCall", {OutsideCall}},
        {"IsInHeader", {HeaderDisplay}},
        {"IsInBreak", {PrintedBreak}},
        {"IsAfterEntry", {AfterRowInFullForm}},
        {"IsBeforeKeystroke", {Key}},
        {"IsAfterKeystroke", {AfterKey}},
    };
    for (const auto& [command, events] : cases) {
        // Walking the whole numeric range also tests the events that no set names, so a new event
        // inside the range is expected to answer False until it is listed.
        for (int16_t number = FormEventNumber(kFirstFormEvent);
             number <= FormEventNumber(kLastFormEvent); ++number) {
            const FormEvent event = FormEventOfNumber(number);
            EXPECT_EQ(RunInForm(std::string("$0 := ") + command, event),
                      events.contains(event) ? "True" : "False")
                << command << " in event " << number;
        }
    }
    EXPECT_EQ(RunInForm("$0 := GetFormEventCode", DoubleClick), "13");
}

TEST_F(RunningFormCommands, PrintingADetailIsEnteringItOnlyWhileACommandShowsTheForm) {
    EXPECT_EQ(RunInForm("$0 := IsEntering", FormEvent::PrintedDetail), "False");
    // The flag holds until the end of the test and is then restored. It only changes the answer
    // for PrintedDetail; a click stays False with the flag set.
    const ScopedValue showingForm(CurrentFormState().showingFormForCommand, true);
    EXPECT_EQ(RunInForm("$0 := IsEntering", FormEvent::PrintedDetail), "True");
    EXPECT_EQ(RunInForm("$0 := IsEntering", FormEvent::Click), "False");
}

TEST_F(RunningFormCommands, TheKeystrokeCanBeReplacedOrCleared) {
    window->pendingKey = 'a';
    EXPECT_EQ(RunInForm("$0 := GetKeystroke", FormEvent::Key), "a");
    // Only the first character of the replacement is kept, so "xyz" leaves 'x'. An empty
    // replacement leaves 0, meaning that no key is pending.
    RunInForm("FilterKeystroke(\"xyz\")", FormEvent::Key);
    EXPECT_EQ(window->pendingKey, uint32_t{'x'});
    RunInForm("FilterKeystroke(\"\")", FormEvent::Key);
    EXPECT_EQ(window->pendingKey, 0u);
}

TEST_F(RunningFormCommands, TheDropPositionIsTheDeliveredDropsRowAndNoneOtherwise) {
    // The row is set before any drop is delivered, so the first -1 comes from the missing
    // deliveringDrop flag and not from a missing row. The last case keeps the flag and changes the
    // event: both conditions are needed.
    window->dropTargetRow = 3;
    EXPECT_EQ(RunInForm("$0 := GetDropPosition", FormEvent::Drop),
              "-1");  // no drop is being delivered
    window->deliveringDrop = true;
    EXPECT_EQ(RunInForm("$0 := GetDropPosition", FormEvent::Drop), "3");
    EXPECT_EQ(RunInForm("$0 := GetDropPosition", FormEvent::DragOver),
              "-1");  // while the drag is only tested
}

TEST_F(RunningFormCommands, ToggleObjectsInvertsHowTheNamedVariablesAreShown) {
    // The object and its variable get the same name, so the object can be reached by a name
    // pattern after the star as well as through the variable itself.
    const auto area = [](const char* name) {
        Handle object = NewActiveObject();
        ObjectOf(object).name = name;
        ObjectAs<ActiveObject>(object).variableName = name;
        return object;
    };
    Handle first = area("vFirst");
    Handle second = area("vSecond");
    ObjectOf(first).next = second;
    FormPages(window->formObjects)[1] = {first, second};
    // The @ matches any ending, so "vF@" selects vFirst and leaves vSecond alone.
    RunInForm("ToggleObjects(*; \"vF@\")");
    EXPECT_EQ(ObjectAs<ActiveObject>(first).inverted, 1);
    EXPECT_EQ(ObjectAs<ActiveObject>(second).inverted, 0);
    // Starting from 1 and 0, the two calls must end at 0 and 1, which shows that the command flips
    // the state and does not merely set it.
    RunInForm("ToggleObjects(vFirst)\nToggleObjects(vSecond)");
    EXPECT_EQ(ObjectAs<ActiveObject>(first).inverted, 0);
    EXPECT_EQ(ObjectAs<ActiveObject>(second).inverted, 1);
}

}  // namespace
}  // namespace kz::test
