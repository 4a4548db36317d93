// The operations on a dialog's objects that its own code uses: texts put back, plug-in areas bound
// to routines, drags between its lists, and the kit items hosted in its areas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/entry_block.h"
#include "api/plugin_areas.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_controller.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/drawing/active_objects.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/ref32.h"
#include "platform/toolbox/memory.h"
#include "support/engine_fixture.h"
#include "ui/toolkit/kit/pane_base.h"

namespace kz::test {
namespace {

// A context whose form, not opened in a window, has the objects on page 1.
class DialogObjects : public EngineTest {
protected:
    DialogObjects() : dialog_(NewDialogContext()) {
        Handle header = NewFormHeader();
        // AddTo indexes page 1, so the page has to exist before the first object is added.
        EXPECT_EQ(SetFormLastPage(header, 1), kNoError);
        dialog_->formWindow->formObjects = header;
    }
    // The form hangs from the context's window record and goes with the context, unless a test has
    // moved it elsewhere.
    ~DialogObjects() override { DisposeDialogContext(dialog_); }

    Handle Add(Handle object) { return AddTo(*dialog_->formWindow, object); }
    // Static and given its window, so that a test can also fill the form of a dialog other than
    // the fixture's.
    static Handle AddTo(FormWindow& window, Handle object) {
        Handle& header = window.formObjects;
        FormPage& page = FormPages(header)[1];
        // The objects form one chain. The header stands in front of the first object, and first
        // and last mark the page's stretch of the chain. Adding A and then B gives header.next =
        // A, A.next = B, first = A and last = B. Both the link and the marks must be updated, or a
        // walk over the page would miss the object.
        if (page.last == nullptr) {
            ObjectOf(header).next = object;
            page.first = object;
        } else {
            ObjectOf(page.last).next = object;
        }
        page.last = object;
        return object;
    }

    Handle AddArea(const char* variable, uint8_t type) {
        return AddAreaTo(*dialog_->formWindow, variable, type);
    }
    static Handle AddAreaTo(FormWindow& window, const char* variable, uint8_t type) {
        Handle object = AddTo(window, NewActiveObject());
        ObjectAs<ActiveObject>(object).variableName = PString31(variable);
        ObjectAs<ActiveObject>(object).objectType = type;
        return object;
    }

    DialogContext* dialog_;
};

// Takes exactly textLength bytes and looks for no terminator. The text handle must be set, for it
// is dereferenced unchecked.
std::string TextOf(const TextObject& text) {
    return {reinterpret_cast<const char*>(*text.text), static_cast<size_t>(text.textLength)};
}

TEST_F(DialogObjects, ATextIsPutBackWithItsReferencesResolvedAgain) {
    Handle object = Add(NewTextObject());
    TextObject& text = ObjectAs<TextObject>(object);
    text.name = PString31("tCount");
    const std::string stored = "Found <vCount> records";
    // savedText is the wording with its reference still in it, while text is what is shown.
    // Setting a title replaces only the shown one.
    text.savedText =
        NewHandleFrom({reinterpret_cast<const uint8_t*>(stored.data()), stored.size()});
    text.savedTextLength = static_cast<int16_t>(stored.size());
    SetDialogObjectTitle(*dialog_, "tCount", MatchBy::ObjectName, "Searching...");
    ASSERT_EQ(TextOf(text), "Searching...");

    // Reverting resolves the stored wording against the dialog's variables: with vCount at 12,
    // "Found <vCount> records" becomes "Found 12 records".
    RunInProcess([&] {
        SetDialogVariableLong(*dialog_, "vCount", 12);
        RevertDialogObjectTitle(*dialog_, "tCount");
    });
    EXPECT_EQ(TextOf(text), "Found 12 records");
    EXPECT_EQ(toolbox::GetHandleSize(text.savedText), static_cast<int32_t>(stored.size()))
        << "the stored text stays for the next time";

    // A text without references kept nothing to go back to.
    Handle plain = Add(NewTextObject());
    // This object gets no savedText, so reverting finds nothing to resolve and leaves the title as
    // it was set.
    ObjectOf(plain).name = PString31("tPlain");
    SetDialogObjectTitle(*dialog_, "tPlain", MatchBy::ObjectName, "As set");
    RevertDialogObjectTitle(*dialog_, "tPlain");
    EXPECT_EQ(TextOf(ObjectAs<TextObject>(plain)), "As set");
}

// Holds the data pointer that the routine was last given, so that a test can see which area's data
// reached it.
void* SampleAreaData = nullptr;
void SampleAreaProcedure(AreaEvent& event, void* data) {
    SampleAreaData = data;
    // The answer that shows the routine itself has run.
    event.message = 7;
}

// Three areas share one variable: two plug-in areas and an enterable one. The routine belongs to
// the variable and is bound once, while the data belongs to an area and goes to the first plug-in
// area alone.
TEST_F(DialogObjects, BindingAnAreaGivesItsVariableTheRoutineAndItsFirstAreaTheData) {
    const Handle first = AddArea("vChart", active_type::kPluginArea);
    const Handle second = AddArea("vChart", active_type::kPluginArea);
    const Handle other = AddArea("vChart", active_type::kEnterable);
    int data = 0;
    BindDialogAreaProc(*dialog_, "vChart", SampleAreaProcedure, &data);

    // The routine is kept in a variable named after the area's with "#" added, as a 32-bit number
    // that Ref32 turns back into the function pointer.
    const int32_t bound = GetDialogVariableLong(*dialog_, "vChart#");
    const auto routine = Ref32<void(AreaEvent&, void*)>::FromValue(bound).Get();
    ASSERT_EQ(routine, &SampleAreaProcedure);
    EXPECT_EQ(ObjectAs<ActiveObject>(first).runValue, &data);
    EXPECT_EQ(ObjectAs<ActiveObject>(second).runValue, nullptr) << "only the first of a page";
    EXPECT_EQ(ObjectAs<ActiveObject>(other).runValue, nullptr);

    // While the dialog's variables are in place, the area's events go to the routine with the
    // area's data; outside the dialog the area has no routine at all.
    const auto draw = [&] {
        // Event and recorded pointer are both set afresh, so nothing left from an earlier dispatch
        // can pass for a new call.
        CurrentAreaEvent = AreaEvent{.what = kAreaUpdateEvent};
        SampleAreaData = nullptr;
        DispatchPluginAreaEvent(first, AreaEventKind::Current);
        return CurrentAreaEvent.message;
    };
    EXPECT_EQ(draw(), KZAreaNoRoutine);
    {
        const DialogEntered entered(*dialog_);
        EXPECT_EQ(draw(), 7);
        EXPECT_EQ(SampleAreaData, &data);
    }

    // No room for the "#": nothing is bound.
    const std::string longName(31, 'a');
    // A name holds 31 characters, and these 31 with the "#" would make 32. An unchanged count
    // shows that no variable was made under a shortened name either.
    const int variables = dialog_->variables->Count();
    BindDialogAreaProc(*dialog_, longName, SampleAreaProcedure, nullptr);
    EXPECT_EQ(dialog_->variables->Count(), variables);
}

TEST_F(DialogObjects, TwoListsTellAddingRemovingAndMovingApart) {
    // The controller has its context from construction on, so its objects can be set up and its
    // events dispatched without opening a window.
    DialogController controller("unused");
    DialogContext& dialog = *controller.GetDialog();
    FormWindow& window = *dialog.formWindow;
    // The form moves to the controller's window. Leaving null behind keeps two contexts from
    // holding the same form when both are disposed of.
    window.formObjects = std::exchange(dialog_->formWindow->formObjects, nullptr);
    const Handle source = AddAreaTo(window, "aFields", active_type::kScrollableArea);
    const Handle destination = AddAreaTo(window, "aChosen", active_type::kScrollableArea);

    // The character goes through uint8_t so that one above 127 is not sign-extended where char is
    // signed.
    const auto key = [](char character) {
        EventRecord event;
        event.what = EventKind::KeyDown;
        event.message = static_cast<uint8_t>(character);
        return event;
    };
    const EventRecord click;
    using Action = DialogController::ListAction;
    // A matched event gives -2 for a removal by key in the destination, -1 for a double click in
    // the source, and the dragged row for a drop. After a drop, inDestination tells a move within
    // the destination from an addition out of the source. The same gestures on the opposite list
    // match nothing.
    const struct {
        const char* what;
        EventRecord event;
        const char* object;
        FormEvent formEvent;
        Handle dragged;
        bool matched;
        Action expected;
    } cases[] = {
        {"backspace in the destination",
         key(8),
         "aChosen",
         FormEvent::Key,
         nullptr,
         true,
         {-2, true}},
        {"delete in the destination",
         key(127),
         "aChosen",
         FormEvent::Click,
         nullptr,
         true,
         {-2, true}},
        {"backspace in the source", key(8), "aFields", FormEvent::Key, nullptr, false, {}},
        {"a letter in the destination", key('x'), "aChosen", FormEvent::Key, nullptr, false, {}},
        {"double click in the source",
         click,
         "aFields",
         FormEvent::DoubleClick,
         nullptr,
         true,
         {-1, false}},
        {"double click in the destination",
         click,
         "aChosen",
         FormEvent::DoubleClick,
         nullptr,
         false,
         {}},
        {"drop from the source", click, "aChosen", FormEvent::Drop, source, true, {4, false}},
        {"drop within the destination",
         click,
         "aChosen",
         FormEvent::Drop,
         destination,
         true,
         {4, true}},
        {"drop on the source", click, "aFields", FormEvent::Drop, source, false, {}},
    };
    for (const auto& c : cases) {
        // Window and row are the same for all cases and only the dragged object varies. Row 4 is
        // the number that the accepted drops must give back.
        window.dropSourceWindow = &window;
        window.dropSourceObject = c.dragged;
        window.dropSourceRow = 4;
        // No case expects 99, so a matched event that left the action unwritten would fail below.
        Action action{99, true};
        EXPECT_EQ(controller.DispatchObjectEvent(c.event, c.object, c.formEvent, "aFields",
                                                 "aChosen", action),
                  c.matched)
            << c.what;
        if (!c.matched) continue;
        EXPECT_EQ(action.action, c.expected.action) << c.what;
        EXPECT_EQ(action.inDestination, c.expected.inDestination) << c.what;
    }

    // A drop from another window names no list of this dialog.
    FormWindow elsewhere;
    // The dragged object is again the source list, as in an accepted case above; only the window
    // differs, and that alone must refuse the drop.
    window.dropSourceWindow = &elsewhere;
    window.dropSourceObject = source;
    Action action;
    EXPECT_FALSE(controller.DispatchObjectEvent(click, "aChosen", FormEvent::Drop, "aFields",
                                                "aChosen", action));
}

// What a hosted item was asked, in order.
class RecordingPane : public PaneBase {
public:
    // The width is recorded too, to show that the item took over the area's rectangle: Rect(10,
    // 10, 30, 60) is top, left, bottom, right, so the width is 60 - 10 = 50.
    void DrawSelf() override { calls.push_back("draw " + std::to_string(GetFrame().Width())); }
    void Click(Point, EventModifiers, bool isRelease) override {
        calls.push_back(isRelease ? "release" : "click");
    }
    bool HandleKey(uint8_t character, EventModifiers) override {
        calls.push_back(std::string("key ") + static_cast<char>(character));
        return true;
    }
    bool Idle() override {
        calls.push_back("idle");
        return false;
    }
    void AdjustCursor(Point, EventModifiers) override { calls.push_back("cursor"); }
    void FocusChanged(FocusChange change) override {
        calls.push_back(change == FocusChange::Gained ? "focus" : "blur");
    }

    std::vector<std::string> calls;
};

TEST(PaneArea, TheAreaPassesItsEventsToTheHostedItem) {
    const struct {
        int16_t what;
        const char* call;
        int32_t answer;
    } cases[] = {
        {0, "idle", 0},    {1, "click", 301}, {2, "release", 301}, {3, "key q", 301},
        {5, "key q", 301}, {6, "draw 50", 0}, {18, "cursor", 301}, {20, "", 101},
        {21, "focus", 0},  {22, "blur", 0},   {16, "", 0},
    };
    for (const auto& [what, call, answer] : cases) {
        // A new pane for each event, so calls holds what this event alone caused.
        RecordingPane pane;
        AreaEvent event{.what = what, .message = 'q', .area = Rect(10, 10, 30, 60)};
        // Only the key events 3 and 5 carry a character. The others start at 0, so an answer other
        // than 0 must have been written by the area's procedure.
        if (what != 3 && what != 5) event.message = 0;
        PaneAreaProcedure(event, &pane);
        // An empty call stands for no call at all: events 16 and 20 reach no method of the pane,
        // though 20 is still answered with 101.
        const std::vector<std::string> expected =
            *call == 0 ? std::vector<std::string>{} : std::vector<std::string>{call};
        EXPECT_EQ(pane.calls, expected) << what;
        EXPECT_EQ(event.message, answer) << what;
    }
}

TEST(PackedNames, AListIsWalkedNameByName) {
    // Each name follows its length byte. The last one claims 9 characters where 3 are left, so it
    // is cut to "cut" and the rest is empty.
    const std::vector<uint8_t> packed = {3, 'O', 'n', 'e', 0, 3, 'T', 'w', 'o', 9, 'c', 'u', 't'};
    std::span<const uint8_t> rest(packed);
    std::vector<std::string> names;
    while (!rest.empty()) {
        std::string name;
        // Each call returns what follows the name it took. Even the empty name uses up its length
        // byte, so the walk always moves on and ends.
        rest = UnpackPStringToC(rest, name);
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"One", "", "Two", "cut"}));
}

}  // namespace
}  // namespace kz::test
