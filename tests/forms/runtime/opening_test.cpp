// Opening a form window on a table of a compiled application, beginning and leaving its record.
#include "forms/runtime/windows/opening.h"

#include <gtest/gtest.h>

#include "db/engine/records/current_record.h"
#include "db/engine/records/sequence_numbers.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "editors/users/access.h"
#include "form_application.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/pages.h"
#include "forms/runtime/windows/record_entry.h"
#include "language/errors.h"
#include "language/formats/date_formats.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/process_record.h"

namespace kz::test {
namespace {

// The text ends inside the entry of People. Further lines for that table can therefore be
// appended, and the part from "    forms:" on can be cut off to leave a table without forms, as
// two tests below do.
constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha, length: 20}
      - {name: Code, type: longint}
      - {name: Born, type: date}
    forms: [forms/person.yaml]
    input form: Person
)";

// Page 1 greets the person and has the fields with their defaults; page 2 a button that goes
// back. The load method counts its runs.
constexpr std::string_view kForm = R"(name: Person
method: load.txt
pages:
  - - {text: "Hello <Name>"}
    - {field: Name, label: "Name:"}
    - {field: Code, label: "Code:", entry: {default: "#N"}}
    - {field: Born, label: "Born:", entry: {default: "#D"}}
  - - {button: bBack, title: Back, action: previous page}
)";

// Adds to whatever vLoads holds, so a test that reads the count has to set it to 0 first.
constexpr std::string_view kLoadMethod = "vLoads := vLoads + 1\n";

class OpeningForms : public FormApplicationTest {
protected:
    // Opening stands in SetUp and not in a constructor, because a failing ASSERT_EQ returns from
    // its function, which a constructor doesn't allow.
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/person.yaml", std::string(kForm)},
                          {"forms/load.txt", std::string(kLoadMethod)}});
        ASSERT_EQ(CompileAndOpen(), "");
    }

    // A window on the table's current record in a window of its own, opened as the event of
    // opening does it; `check` looks at it before it is closed again.
    void WithOpenedWindow(const std::function<void(FormWindow&, FormEventContext&)>& check) {
        WindowPtr port = toolbox::NewWindow(nullptr, {50, 50, 450, 650}, "", WindowShown::Yes, 0,
                                            nullptr, CloseBox::Without, 0);
        FormWindow* window = NewFormWindow();
        // The table state supplies the record and its number, so a test has to load a record, new
        // or existing, before it calls this.
        TableState& state = TableStateOf(1);
        window->window = port;
        window->tableFields = &TableFields(1);
        window->tableNumber = 1;
        window->record = state.record;
        window->recordNumber = state.recordNumber;
        window->entryMode = true;
        // The window and the context point at each other, and the context lives on this function's
        // stack. The window is therefore disposed of before the function returns.
        FormEventContext context;
        context.window = window;
        window->eventContext = &context;
        OpenFormWindow(context);
        // An ASSERT that fails in the check leaves just the lambda, so the closing and disposing
        // below still take place.
        check(*window, context);
        // A window whose opening was refused is not closed, just disposed of. The toolbox window
        // goes last, because the form window refers to it.
        if (window->opened) CloseFormWindow(*window);
        DisposeFormWindow(window);
        toolbox::DisposeWindow(port);
    }

    static std::string Stored(FieldNumber field) {
        return Show(GetRecordFieldValue(*TableStateOf(1).record, field));
    }
    static std::string StaticTextOf(Handle chain) {
        for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
            if (ObjectOf(object).kind != FormObjectKind::Text) continue;
            const auto& text = ObjectAs<TextObject>(object);
            return std::string(reinterpret_cast<const char*>(*text.text),
                               static_cast<size_t>(text.textLength));
        }
        // Differs from an empty text, so a page without a static text can't be mistaken for one
        // whose text expanded to nothing.
        return "-";
    }
};

TEST_F(OpeningForms, ANewRecordOpensWithItsDefaultsAndTheFirstPage) {
    RunInProcess([&] {
        SetProcessVariableValue(PString31("vLoads"), OwnedValue::OfReal(0));
        LoadRecord(kNewRecord, 1);
        const int32_t next = GetSequenceCounter(1) + 1;
        WithOpenedWindow([&](FormWindow& window, FormEventContext&) {
            ASSERT_TRUE(window.opened);
            EXPECT_FALSE(window.cancelled);
            EXPECT_TRUE(window.drawn);
            EXPECT_EQ(window.currentPage, 1);
            EXPECT_NE(window.formObjects, nullptr);
            EXPECT_EQ(Stored(2), std::to_string(next));
            const CalendarTime now = toolbox::SecondsToDate(toolbox::ReadDateTime());
            EXPECT_EQ(Stored(3), Show(FieldValue(Date{now.day, now.month, now.year})));
            // Name has no default and is empty in a new record, so the reference vanishes and the
            // text keeps its trailing space.
            EXPECT_EQ(StaticTextOf(window.pageObjects), "Hello ");
            // Started at 0 above, the count shows that opening ran the load method once, not again
            // for a page or an object.
            EXPECT_EQ(GetProcessVariableValue(PString31("vLoads")).real, 1);
            EXPECT_TRUE(CurrentFormState().tablesShownInForms.test(1));
            // A form without scroll bars still has both, parked outside the window.
            ASSERT_NE(window.vScrollBar, nullptr);
            EXPECT_LT((*window.vScrollBar)->bounds.bottom, 0);
            EXPECT_LT((*window.hScrollBar)->bounds.right, 0);
        });
        EXPECT_FALSE(CurrentFormState().tablesShownInForms.test(1));
    });
}

TEST_F(OpeningForms, AnExistingRecordKeepsItsValuesAndItsTextIsExpandedAnew) {
    const RecordNumber ada = AddRecord(1, {Alpha("Ada"), 7});
    RunInProcess([&] {
        LoadRecord(ada, 1);
        WithOpenedWindow([&](FormWindow& window, FormEventContext& context) {
            ASSERT_TRUE(window.opened);
            // Code and Born both have a default in the form. For an existing record neither is
            // used, so the 7 stays and the date remains empty.
            EXPECT_EQ(Stored(2), "7");
            EXPECT_EQ(Stored(3), Show(FieldValue(Date{})));
            EXPECT_EQ(StaticTextOf(window.pageObjects), "Hello Ada");

            // Leaving the record gives the text back; beginning another expands it for that one.
            LeaveRecord(context);
            EXPECT_EQ(StaticTextOf(window.pageObjects), "Hello <Name>");
            SetFields(1, {Alpha("Grace")});
            // The window holds its own reference to the record, which is set to the table's
            // current one before that record is begun.
            window.record = TableStateOf(1).record;
            BeginRecord(context);
            EXPECT_EQ(StaticTextOf(window.pageObjects), "Hello Grace");
        });
    });
}

TEST_F(OpeningForms, PageButtonsAndThePageChangeWorkOnTheOpenedForm) {
    RunInProcess([&] {
        LoadRecord(kNewRecord, 1);
        WithOpenedWindow([&](FormWindow& window, FormEventContext& context) {
            ASSERT_TRUE(window.opened);
            GoToPage(2, context);
            EXPECT_EQ(window.currentPage, 2);
            EXPECT_FALSE(ProcessVariables().Find(PString31("bBack"))->IsDisabled());
            GoToPage(1, context);
            EXPECT_EQ(StaticTextOf(window.pageObjects), "Hello ");
        });
    });
}

// Cy, let in without a password while the designer has one, is a clerk: a form of the managers, and
// a table whose records only they may load, each end the window at once, cancelled.
TEST_F(OpeningForms, AFormOrTableTheUserMayNotSeeEndsTheWindowCancelled) {
    ::setenv("KZ_TEST_SECRET", "sesame", 1);
    const std::string users =
        R"(users: [{name: Designer, password variable: KZ_TEST_SECRET}, {name: Cy}]
groups: [{name: Clerks, members: [Cy]}, {name: Managers, members: [Designer]}]
settings: {default user: Cy}
)";
    // Each case leaves a single obstacle. In the first the form belongs to the managers and the
    // table has no rule; in the second Cy's own group may see the form, but only managers may load
    // the table's records.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Managers", ""}, {"Clerks", "    access: {load: Managers}\n"}};
    for (const auto& [formGroup, tableAccess] : cases) {
        // SetUp has already opened an application, so its processes are ended and its files closed
        // before another one is written and opened in its place.
        EndAllProcesses();
        CloseDatabaseFiles();
        WriteApplication(
            {{"application.yaml", users + std::string(kApplication) + std::string(tableAccess)},
             {"forms/person.yaml", "group: " + std::string(formGroup) + "\n" + std::string(kForm)},
             {"forms/load.txt", std::string(kLoadMethod)}});
        ASSERT_EQ(CompileAndOpen(), "");
        RunInProcess([&] {
            LoadRecord(kNewRecord, 1);
            testing::internal::CaptureStderr();
            WithOpenedWindow([&](FormWindow& window, FormEventContext&) {
                EXPECT_FALSE(window.opened);
                EXPECT_TRUE(window.done);
                EXPECT_TRUE(window.cancelled);
                EXPECT_EQ(window.formObjects, nullptr);
            });
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(ErrorVariable, -9991) << formGroup;
            // Left as it is, the number would carry over into the next case, whose check could
            // then pass without a new error.
            ErrorVariable = 0;
        });
    }
    ::unsetenv("KZ_TEST_SECRET");
}

TEST_F(OpeningForms, ATableWithoutFormsSaysSoAndOpensNothing) {
    EndAllProcesses();
    CloseDatabaseFiles();
    // Cutting before the forms line also drops the "input form" line behind it, so nothing in the
    // table refers to a form any more.
    const std::string_view table = kApplication.substr(0, kApplication.find("    forms:"));
    WriteApplication({{"application.yaml", std::string(table)}});
    ASSERT_EQ(CompileAndOpen(), "");
    RunInProcess([&] {
        LoadRecord(kNewRecord, 1);
        testing::internal::CaptureStderr();
        WithOpenedWindow([&](FormWindow& window, FormEventContext&) {
            EXPECT_FALSE(window.opened);
            EXPECT_TRUE(window.cancelled);
        });
        EXPECT_NE(testing::internal::GetCapturedStderr().find("no form"), std::string::npos);
    });
}

TEST_F(OpeningForms, TheSecondProcessToOpenARecordIsToldWhoHoldsIt) {
    const RecordNumber ada = AddRecord(1, {Alpha("Ada")});
    bool firstHolds = false;
    const ProcessNumber first = StartProcess(
        [&] {
            LoadRecord(ada, 1);
            firstHolds = !TableStateOf(1).lockedElsewhere;
            // This call keeps the process busy with the record, and the record held, until the
            // abort event further down.
            RunRecordEntry(TableFields(1), TableStateOf(1).record, ada, 1, EntryMode::Entry,
                           EntryScope::Record, ScrollBars::Shown);
        },
        "Front desk");
    // The second process is started only once the first holds the record; otherwise it might get
    // hold of it first.
    RunUntil([&] { return firstHolds; });

    std::string told;
    bool secondEntryMode = true;
    bool secondOpened = false;
    const ProcessNumber second = StartProcess(
        [&] {
            // Ada is the one record added, so with ListWhenOne::OpenRecord the selection leads
            // straight to the record's window instead of a list.
            SelectAllRecords(1);
            testing::internal::CaptureStderr();
            RunSelectionDisplay(1, SelectionWindowMode::Modify, ListWhenOne::OpenRecord,
                                ScrollBars::Shown);
            told = testing::internal::GetCapturedStderr();
        },
        "Back office");
    RunUntil([&] {
        // There is no window at first, and one that isn't drawn may not be fully open yet. The
        // flags are copied out here, because the window can't be asked any more after the abort.
        const FormWindow* window = FindProcessRecord(second)->forms->currentFormWindow;
        if (window == nullptr || !window->drawn) return false;
        secondEntryMode = window->entryMode;
        secondOpened = window->opened;
        return true;
    });
    PostProcessEvent({.what = EventKind::Abort}, second);
    // told is filled after the display returns, which the abort brings about, so it is read once
    // the process has ended. Both processes also use this function's locals by reference and
    // therefore have to end before it returns.
    RunUntilEnded(second);
    PostProcessEvent({.what = EventKind::Abort}, first);
    RunUntilEnded(first);

    EXPECT_NE(told.find("Front desk"), std::string::npos) << told;
    EXPECT_TRUE(secondOpened);
    EXPECT_FALSE(secondEntryMode);  // it shows the record, but may not change it
}

}  // namespace
}  // namespace kz::test
