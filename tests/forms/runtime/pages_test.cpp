/*
 * Builds a two-page form by hand over a one-table database, shows its pages with GoToPage and
 * checks what that leaves behind: disabled page buttons, scroll bars of text areas, the keys that
 * end entry and the event sent to a plug-in area. The fixture's FormWindow holds the state of the
 * page shown, and the FormEventContext that points at it is passed to the calls that show a page
 * or dim its buttons. Whether a button is disabled is kept in the process variable of its name, so
 * the tests look it up there and not in the form object. The last test needs no page and measures
 * text directly.
 */
#include "forms/runtime/windows/pages.h"

#include <gtest/gtest.h>

#include "kz/plugin.h"

#include "api/plugin_areas.h"
#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/memory/packed_set.h"
#include "foundation/window/object_extras.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/windows.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

// A form of two pages over a table with a text field: page 1 holds the text field, the page
// buttons and a button pressed by "k"; page 2 a text variable area and the page buttons again.
class FormPages : public test::LanguageTest {
protected:
    // The tables are opened first because the record and the field list come from them, and the
    // last page is set before Page stores into the entries of pages 1 and 2. The checks are EXPECT
    // because GoogleTest's ASSERT macros cannot be used in a constructor.
    FormPages() {
        EXPECT_EQ(test::OpenTables("  - {name: Notes, fields: [{name: Title, type: alpha}, {name: "
                                   "Body, type: text}]}\n"),
                  "");
        // The record is new, so its Body is empty; the scroll bar test counts on that when it
        // expects a maximum of 0.
        LoadRecord(kNewRecord, notes_);
        form_ = NewFormHeader();
        EXPECT_EQ(SetFormLastPage(form_, 2), kNoError);
        textField_ = Field(2, {10, 10, 60, 200});
        Page(1, {textField_, Button("bNext1", 8), Button("bPrevious1", 9), Shortcut('k')});
        textArea_ = Active(active_type::kEnterable, "vMemo", {10, 10, 60, 200});
        // Active sets no entry rules, unlike Field, so the variable area gets its own here.
        ObjectAs<ActiveObject>(textArea_).extras = Enterable();
        Page(2, {textArea_, Button("bNext2", 8), Button("bPrevious2", 9)});
        port_ = toolbox::NewWindow(nullptr, {0, 0, 400, 500}, "", WindowShown::Yes, 0, nullptr,
                                   CloseBox::Without, 0);
        window_ = NewFormWindow();
        window_->window = port_;
        window_->tableFields = &TableFields(notes_);
        window_->record = TableStateOf(notes_).record;
        window_->tableNumber = notes_;
        window_->formObjects = form_;
        window_->formArea = {0, 0, 400, 500};
        window_->includedListCount = 0;
        context_.window = window_;
        context_.tableFields = window_->tableFields;
        context_.record = window_->record;
    }
    // Scroll bars are taken off the objects of both pages, shown or not, while the window they
    // were made in still exists. The form window, its port and the object list follow.
    ~FormPages() override {
        for (const int16_t page : {1, 2}) {
            for (Handle object = FormPagesOf(page).first; object != nullptr;
                 object = ObjectOf(object).next) {
                if (ObjectScrollBar(object) != nullptr) SetObjectScrollBar(object, nullptr);
            }
        }
        DisposeFormWindow(window_);
        toolbox::DisposeWindow(port_);
        DisposeFormObjectList(form_);
    }

    // Pages are indexed by their own number, not by the number less one. The function needs its
    // kz:: prefix because inside this class the plain name means the fixture. The result is a
    // copy, so changes to the chain's ends go through kz::FormPages itself.
    FormPage FormPagesOf(int page) { return kz::FormPages(form_)[static_cast<size_t>(page)]; }
    // Entry rules of an enterable object, which ask for a text scroll bar or not.
    static Handle Enterable(bool scrollBar = true) {
        Handle extras = NewObjectExtrasHandle();
        BlockAs<ObjectExtras>(extras)->enterable = 1;
        BlockAs<ObjectExtras>(extras)->scrollBar = scrollBar ? 1 : 0;
        return extras;
    }
    static Handle Field(FieldNumber field, const Rect& rect) {
        Handle object = NewFieldObject();
        auto& record = ObjectAs<FieldObject>(object);
        record.field = field;
        record.rect = rect;
        record.font = 1;
        record.size = 12;
        record.extras = Enterable();
        return object;
    }
    static Handle Active(uint8_t type, std::string_view variable, const Rect& rect) {
        Handle object = NewActiveObject();
        auto& record = ObjectAs<ActiveObject>(object);
        record.objectType = type;
        record.variableName.Assign(variable);
        record.rect = rect;
        record.font = 1;
        record.size = 12;
        return object;
    }
    // All the buttons of this helper share one rectangle; the tests never click them, so the
    // overlap does not matter.
    static Handle Button(std::string_view variable, uint8_t action) {
        Handle object = Active(active_type::kButton, variable, {300, 10, 320, 80});
        ObjectAs<ActiveObject>(object).automaticAction = action;
        return object;
    }
    static Handle Shortcut(uint8_t character) {
        Handle object = Active(active_type::kButton, "bShortcut", {330, 10, 350, 80});
        ObjectAs<ActiveObject>(object).shortcutCharacter = character;
        return object;
    }
    // Links the objects through next in the order given and stores the first and last as the
    // page's entry. The list must not be empty, since its first element is read unconditionally. A
    // second call for the same page replaces its chain, as one test does to add a button.
    void Page(int page, std::initializer_list<Handle> objects) {
        Handle previous = nullptr;
        for (const Handle object : objects) {
            if (previous != nullptr) ObjectOf(previous).next = object;
            previous = object;
        }
        kz::FormPages(form_)[static_cast<size_t>(page)] = {*objects.begin(), previous};
    }
    // A variable that does not exist counts as not disabled.
    static bool Disabled(std::string_view variable) {
        const Variable* found = ProcessVariables().Find(PString31(variable));
        return found != nullptr && found->IsDisabled();
    }

    // The number of Notes, the first table declared; Body is its field 2.
    static constexpr TableNumber notes_ = 1;
    Handle form_ = nullptr;
    Handle textField_ = nullptr;
    Handle textArea_ = nullptr;
    WindowPtr port_ = nullptr;
    FormWindow* window_ = nullptr;
    FormEventContext context_;
};

TEST_F(FormPages, PageButtonsFollowThePageShown) {
    GoToPage(1, context_);
    EXPECT_EQ(window_->currentPage, 1);
    EXPECT_FALSE(Disabled("bNext1"));
    EXPECT_TRUE(Disabled("bPrevious1"));  // nothing before page 1
    GoToPage(2, context_);
    EXPECT_EQ(window_->currentPage, 2);
    EXPECT_EQ(window_->pageObjects, textArea_);
    EXPECT_TRUE(Disabled("bNext2"));  // the last page
    EXPECT_FALSE(Disabled("bPrevious2"));

    // A list window has no pages to go through.
    window_->listMode = true;
    // The result tells whether a button changed. Here bNext2 was already disabled and bPrevious2
    // goes from enabled to disabled, so the first call answers true; the second finds both as they
    // should be and answers false.
    EXPECT_TRUE(UpdateAutomaticButtons(window_->pageObjects, context_));
    EXPECT_TRUE(Disabled("bPrevious2"));
    EXPECT_FALSE(UpdateAutomaticButtons(window_->pageObjects, context_));
}

// A button that its dialog or a method disabled is not enabled again by the form's own dimming,
// which once undid it on the next event; enabled again, it follows its action once more.
TEST_F(FormPages, AButtonDisabledByItsOwnerStaysDisabled) {
    // The page is chained anew before it is shown, with a button whose action does not depend on
    // the page number.
    Page(1, {textField_, Button("bNext1", 8), Button("bPrevious1", 9), Button("bAccept", 2)});
    GoToPage(1, context_);
    ASSERT_FALSE(Disabled("bNext1"));
    ASSERT_FALSE(Disabled("bAccept"));
    for (const char* name : {"bNext1", "bAccept"}) {
        EXPECT_TRUE(ProcessVariables().FindOrCreate(PString31(name)).KeepDisabled(true)) << name;
    }
    // Both actions can be taken on page 1, yet the owner's hold wins, so nothing changes and the
    // answer is false.
    EXPECT_FALSE(UpdateAutomaticButtons(window_->pageObjects, context_));
    EXPECT_TRUE(Disabled("bNext1"));
    EXPECT_TRUE(Disabled("bAccept"));

    (void)ProcessVariables().FindOrCreate(PString31("bAccept")).KeepDisabled(false);
    // Releasing the hold enables the button at once, before the next update. The hold is kept for
    // each variable, so bNext1 remains disabled below.
    EXPECT_FALSE(Disabled("bAccept"));
    EXPECT_FALSE(UpdateAutomaticButtons(window_->pageObjects, context_));
    EXPECT_FALSE(Disabled("bAccept"));
    EXPECT_TRUE(Disabled("bNext1"));

    // Enabled by its owner, a button whose action cannot be taken is disabled by the form again.
    (void)ProcessVariables().FindOrCreate(PString31("bPrevious1")).KeepDisabled(false);
    // The form, not an owner, had disabled this button. The release enables it all the same, and
    // the update then finds no page before page 1 and reports a change.
    EXPECT_FALSE(Disabled("bPrevious1"));
    EXPECT_TRUE(UpdateAutomaticButtons(window_->pageObjects, context_));
    EXPECT_TRUE(Disabled("bPrevious1"));
}

TEST_F(FormPages, TextAreasGetScrollBarsThatTheNextPageReplaces) {
    GoToPage(1, context_);
    const ControlHandle fieldBar = ObjectScrollBar(textField_);
    ASSERT_NE(fieldBar, nullptr);
    EXPECT_EQ(toolbox::GetControlMaximum(fieldBar), 0);  // an empty text
    // The rectangles run top, left, bottom, right. The field is {10, 10, 60, 200}, so the bar
    // starts at its right edge, is 16 wide, and reaches one pixel beyond it above and below.
    EXPECT_EQ((*fieldBar)->bounds, (Rect{9, 200, 61, 216}));

    // The variable is filled before its page is shown, because the bar's range is checked right
    // after GoToPage. The text has no spaces or returns, so its lines come from wrapping in an
    // area 190 wide and 50 high.
    SetProcessVariableValue(PString31("vMemo"), OwnedValue::OfText(std::string(2000, 'w')));
    GoToPage(2, context_);
    EXPECT_EQ(ObjectScrollBar(textField_), nullptr);  // the page left has none
    const ControlHandle areaBar = ObjectScrollBar(textArea_);
    ASSERT_NE(areaBar, nullptr);
    EXPECT_GT(toolbox::GetControlMaximum(areaBar), 0);  // more lines than the area shows

    // Going to the page already shown builds it again.
    GoToPage(2, context_);
    EXPECT_NE(ObjectScrollBar(textArea_), nullptr);
}

TEST_F(FormPages, ATextAreaWhoseRulesAskForNoBarGetsNone) {
    // A reference to the object's own member, so the assignment below gives the object its new
    // rules. The old block is disposed first, while its handle is still at hand.
    Handle& extras = ObjectAs<ActiveObject>(textArea_).extras;
    DisposeObjectExtras(extras);
    extras = Enterable(false);
    // The same long text gets a bar in the test above, so here only the rules can account for its
    // absence.
    SetProcessVariableValue(PString31("vMemo"), OwnedValue::OfText(std::string(2000, 'w')));
    GoToPage(2, context_);
    EXPECT_EQ(ObjectScrollBar(textArea_), nullptr);
}

TEST_F(FormPages, ShortcutKeysStayInTheEndKeys) {
    GoToPage(1, context_);
    for (const int key : {3, 9, 13}) EXPECT_TRUE(PSetContains(window_->endKeySet, key)) << key;
    EXPECT_TRUE(PSetContains(window_->endKeySet, 'K'));  // folded
    EXPECT_FALSE(PSetContains(window_->endKeySet, 'k'));
    // Page 2 has no button with this shortcut; the key added by page 1 must still be in the set.
    GoToPage(2, context_);
    EXPECT_TRUE(PSetContains(window_->endKeySet, 'K'));
}

TEST_F(FormPages, PluginAreasOfEveryPageLoadInTheSameMode) {
    Handle area = Active(active_type::kPluginArea, "", {100, 10, 200, 200});
    // The area goes on page 2 while no page has been shown, so it is reached only if the call goes
    // through the form's pages and not just the current one.
    AppendToChain(kz::FormPages(form_)[2], area);
    // The event is a global; it is cleared so that the checks below read what this call put there.
    CurrentAreaEvent = {};
    InitPluginAreasOfForm(*window_);
    EXPECT_EQ(CurrentAreaEvent.what, kAreaLoadEvent);
    // No package's routine owns the area, which the router answers in the message.
    EXPECT_EQ(CurrentAreaEvent.message, KZAreaNoRoutine);
    EXPECT_EQ(CurrentAreaEvent.modifiers, 1);  // not a list
    EXPECT_EQ(CurrentAreaEvent.when, notes_);
    EXPECT_EQ(CurrentAreaEvent.where.h, 1) << "not the number of the area's page";
}

TEST_F(FormPages, MeasuringCountsLinesOutOfView) {
    const TextLineMeasure empty = MeasureTextLines(nullptr, 0, {0, 0, 40, 100}, 1, 12, 0, 0);
    EXPECT_EQ(empty.lines, 0);
    EXPECT_EQ(empty.maximum, 0);
    // Four returns separate five lines. The 23 bytes are 4 + 4 + 6 + 5 + 4, returns included and
    // the closing zero left out.
    Handle text = toolbox::CopyPointerToHandle("one\rtwo\rthree\rfour\rfive", 23);
    const TextLineMeasure five = MeasureTextLines(text, 23, {0, 0, 1000, 300}, 1, 12, 0, 0);
    EXPECT_EQ(five.lines, 5);
    EXPECT_EQ(five.maximum, 0);  // all of them in view
    toolbox::DisposeHandle(text);
}

}  // namespace
}  // namespace kz
