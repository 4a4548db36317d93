// The query editor worked by a scripted user: the line selected in the columns edited in place
// from the field and comparison lists, the conjunction pop-up and the value, lines added, inserted
// and deleted, then the accepted lines searched in the table or in its selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/engine/queries/query.h"
#include "db/files/stored_choice_list.h"
#include "editors/choice_lists/choice_lists.h"
#include "editors/invoice_dialogs.h"
#include "editors/query/query_values.h"
#include "editors/query_editors.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "language/values/arrays.h"
#include "platform/desktop/theme.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/paths.h"
#include "support/scratch_structure.h"
#include "support/test_folders.h"
#include "ui/toolkit/hier/hier_list_events.h"

namespace kz {
namespace {

using test::user::Click;
using test::user::Then;

using test::kCustomer;
using test::kCustomerRow;
using test::kTotalRow;

enum OperatorRow : int { kEqualRow = 1, kGreaterRow = 3, kContainsRow = 7 };
// Steps down the conjunction pop-up from And.
enum ConjunctionStep : int { kAnd = 0, kOr = 1, kExcept = 2 };

DialogContext& FrontDialog() {
    return *DialogOfWindow(toolbox::FrontWindow());
}

// Hidden objects keep their place far up and left of the window.
bool DialogObjectIsShown(const char* variable) {
    return GetDialogVariableObjectRect(FrontDialog(), variable).top > -kHiddenObjectOffset / 2;
}

// The centre of the object where it shows, hidden or not.
Point ShownPlace(const char* variable) {
    const Point centre = test::CentreOfDialogObject(variable);
    if (!DialogObjectIsShown(variable)) {
        return {static_cast<int16_t>(centre.v + kHiddenObjectOffset),
                static_cast<int16_t>(centre.h + kHiddenObjectOffset)};
    }
    return centre;
}

void ClickRow(const char* listName, int row) {
    Then([=] { Click(test::ListRowPoint(listName, row, 30)); });
}

// On the screen, a point in row `row` of the lines' field column, whose rows are as tall as its
// font's lines.
Point LinePoint(int row) {
    DialogContext& dialog = FrontDialog();
    const ActiveObject* column = nullptr;
    for (Handle object = dialog.formWindow->pageObjects; object != nullptr;
         object = ObjectOf(object).next) {
        if (ObjectOf(object).kind == FormObjectKind::Active &&
            ObjectAs<ActiveObject>(object).variableName.View() == "sfields")
            column = &ObjectAs<ActiveObject>(object);
    }
    if (column == nullptr) {
        ADD_FAILURE() << "no column of fields";
        return {};
    }
    int height = column->lineHeight;
    if (height <= 0) {
        const ScopedTextState text;
        toolbox::SetTextFont(column->font);
        toolbox::SetTextSize(column->size);
        toolbox::SetTextFace(column->style);
        height = toolbox::GetFontInfo().LineHeight();
    }
    const Rect shown = GetDialogVariableObjectRect(dialog, "sfields");
    const Point origin = dialog.formWindow->window->contentRegion.Bounds().TopLeft();
    return {static_cast<int16_t>(origin.v + shown.top + (row - 1) * height + height / 2),
            static_cast<int16_t>(origin.h + shown.left + 20)};
}

void ClickLine(int row) {
    Then([=] { Click(LinePoint(row)); });
}

// The pop-up opens with the item chosen under the mouse; the mouse goes down (or up) to another.
void ChooseFromPopUp(const char* name, int steps) {
    Then([=] {
        const Point at = test::CentreOfDialogObject(name);
        const Point to{static_cast<int16_t>(at.v + steps * theme::kMenuRowHeight), at.h};
        test::user::Press(at);
        test::user::MoveTo(to);
        test::user::Release(to);
    });
}

void ChooseConjunction(int steps) {
    ChooseFromPopUp("llogic", steps);
}

// The current line's field, comparison and value, and its conjunction when it has one to choose.
void EditLine(int fieldRow, int operatorRow, const char* value, int conjunction = kAnd) {
    ClickRow("lfields", fieldRow);
    ClickRow("lcomp", operatorRow);
    if (conjunction != kAnd) ChooseConjunction(conjunction);
    test::ClickDialogObjectWhenShown("rechval");
    Then([value] { test::user::Type(value); });
}

void Press(const char* button) {
    test::ClickDialogObjectWhenShown(button);
}

class QueryEditor : public test::InvoicesTest {
protected:
    struct Outcome {
        bool accepted = false;
        size_t lines = 0;
        QueryScope scope = QueryScope::Table;
        std::string found;  // the selection after the search, or as it was when cancelled
    };

    // Runs the editor with the script given so far, on the selection that `start` finds (all
    // records when it is empty), and searches by what it accepted.
    Outcome RunEditor(const std::vector<QueryLine>& start = {}) {
        Outcome outcome;
        RunInProcess([&] {
            // What an earlier editor had typed into a list is long forgotten by a real user.
            ResetHierListTypeAhead();
            SelectAllRecords(invoices);
            if (!start.empty()) {
                EXPECT_TRUE(RunQuery(invoices, start));
            }
            const std::optional<AcceptedQuery> accepted = RunQueryEditor(invoices, start);
            outcome.accepted = accepted.has_value();
            if (accepted) {
                outcome.lines = accepted->lines.size();
                outcome.scope = accepted->scope;
                EXPECT_TRUE(RunQuery(invoices, accepted->lines, accepted->scope));
            }
            outcome.found = SelectionText();
        });
        return outcome;
    }
};

TEST_F(QueryEditor, TheAcceptedLinesSelectTheirRecords) {
    const struct {
        std::function<void()> script;
        size_t lines;
        const char* found;
    } cases[] = {
        {[] {
             EditLine(kCustomerRow, kEqualRow, "Bea");
             Press("badd");
             EditLine(kTotalRow, kGreaterRow, "20");
         },
         2, "Bea:40 "},
        {[] {
             EditLine(kCustomerRow, kEqualRow, "Cy");
             Press("badd");
             EditLine(kTotalRow, kGreaterRow, "20", kOr);
         },
         2, "Bea:40 Ada:25 Cy:1 "},
        // The value typed is the line's even before it left the entry.
        {[] { EditLine(kCustomerRow, kContainsRow, "d"); }, 1, "Ada:5 Ada:25 "},
        // The second line is deleted; the first is left alone.
        {[] {
             EditLine(kCustomerRow, kEqualRow, "Ada");
             Press("badd");
             EditLine(kTotalRow, kGreaterRow, "20");
             ClickLine(2);
             Press("bdel");
         },
         1, "Ada:5 Ada:25 "},
        // The field list, which has the focus first, selects the field whose name begins with
        // what is typed into it, and the line takes it when the mouse goes on to the comparison.
        {[] {
             Then([] { test::user::Type("t"); });
             ClickRow("lcomp", kGreaterRow);
             test::ClickDialogObjectWhenShown("rechval");
             Then([] { test::user::Type("20"); });
         },
         1, "Bea:40 Ada:25 "},
        // A line inserted before the first takes its place without a conjunction; it is the line
        // edited next. The line moved down keeps its own until the user changes it: Ada except
        // above 20.
        {[] {
             EditLine(kTotalRow, kGreaterRow, "20");
             ClickLine(1);
             Press("bins");
             EditLine(kCustomerRow, kEqualRow, "Ada");
             ClickLine(2);
             ChooseConjunction(kExcept);
         },
         2, "Ada:5 "},
        // Inserted before the second line, with And, and edited there: Bea, or Cy, and above 5.
        {[] {
             EditLine(kCustomerRow, kEqualRow, "Bea");
             Press("badd");
             EditLine(kTotalRow, kGreaterRow, "5");
             ClickLine(2);
             Press("bins");
             EditLine(kCustomerRow, kEqualRow, "Cy", kOr);
         },
         3, "Bea:10 Bea:40 "},
        // With no line selected, Insert adds one at the end.
        {[] {
             Press("bClearAll");
             Press("bins");
             EditLine(kCustomerRow, kEqualRow, "Cy");
         },
         1, "Cy:1 "},
    };
    for (const auto& [script, lines, found] : cases) {
        script();
        Press("bOK");
        const Outcome outcome = RunEditor();
        EXPECT_TRUE(outcome.accepted) << found;
        EXPECT_EQ(outcome.lines, lines) << found;
        EXPECT_EQ(outcome.found, found);
    }
}

// Both search buttons stay dimmed, through the events that the form dims its buttons on, until the
// first line has a field and a comparison; Return in the fields does not search meanwhile.
TEST_F(QueryEditor, TheSearchIsOfferedOnceTheFirstLineHasAFieldAndAComparison) {
    const auto offered = [] {
        return IsDialogVariableEnabled(FrontDialog(), "bOK") &&
               IsDialogVariableEnabled(FrontDialog(), "bOK2");
    };
    std::vector<bool> seen;
    Then([&] { seen.push_back(offered()); });
    ClickRow("lfields", kCustomerRow);
    Then([&] {
        seen.push_back(offered());
        test::user::HitKey(VirtualKey::Return);
    });
    ClickRow("lcomp", kEqualRow);
    test::ClickDialogObjectWhenShown("rechval");
    Then([&] {
        test::user::Type("Cy");
        Then([&] { seen.push_back(offered()); });
    });
    Press("bOK");
    const Outcome outcome = RunEditor();
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.found, "Cy:1 ");
}

// Shown by table, the field list has a row for each table, which is no field of the line: the
// search that a field and a comparison offer stays dimmed with a table's row and a comparison.
TEST_F(QueryEditor, ATablesRowInTheFieldListIsNoField) {
    std::vector<bool> offered;
    // Once the user has gone on to type the value.
    const auto noteOffered = [&] {
        test::ClickDialogObjectWhenShown("rechval");
        Then([&] {
            test::user::Type("5");
            Then([&] { offered.push_back(IsDialogVariableEnabled(FrontDialog(), "bOK")); });
        });
    };
    ClickRow("lfields", kCustomerRow);
    ClickRow("lcomp", kEqualRow);
    noteOffered();
    Press("bClearAll");
    Press("bins");
    ChooseFromPopUp("tListKind", 1);  // all tables
    ClickRow("lfields", 1);
    ClickRow("lcomp", kGreaterRow);
    noteOffered();
    // The kind chosen lasts for the program's life, and the next editor expects the field list.
    ChooseFromPopUp("tListKind", -1);
    Press("bCancel");
    EXPECT_FALSE(RunEditor().accepted);
    EXPECT_EQ(offered, (std::vector<bool>{true, false}));
}

// By the button or by Escape.
TEST_F(QueryEditor, CancellingChangesNothing) {
    const std::function<void()> cancels[] = {
        [] { Press("bCancel"); },
        [] { Then([] { test::user::HitKey(VirtualKey::Escape); }); },
    };
    for (const auto& cancel : cancels) {
        EditLine(kCustomerRow, kEqualRow, "Bea");
        cancel();
        const Outcome outcome = RunEditor();
        EXPECT_FALSE(outcome.accepted);
        EXPECT_EQ(outcome.found, "Bea:10 Ada:5 Bea:40 Ada:25 Cy:1 ");
    }
}

// With the keyboard alone: the field list has the focus first and selects by what is typed, Tab
// goes on to the comparisons, where the arrow keys choose, and on to the value. Return there
// stores it and, on the last line, adds a line and goes back to the fields for it; Return in the
// fields searches: totals above 20 of Ada.
TEST_F(QueryEditor, LinesAreAddedAndSearchedWithTheKeyboardAlone) {
    const auto line = [](const char* field, int downs, const char* value) {
        test::user::Type(field);
        test::user::HitKey(VirtualKey::Tab);
        for (int down = 0; down < downs; ++down) test::user::HitKey(VirtualKey::Down);
        test::user::HitKey(VirtualKey::Tab);
        test::user::Type(value);
        test::user::HitKey(VirtualKey::Return);
    };
    // A line added by Return is drawn at once, and so is Delete coming on for it.
    std::optional<Image> before;
    bool lineDrawn = false;
    const auto changedAround = [&](Point centre, int16_t width) {
        const Rect around{static_cast<int16_t>(centre.v - 4), static_cast<int16_t>(centre.h - 20),
                          static_cast<int16_t>(centre.v + 4),
                          static_cast<int16_t>(centre.h + width)};
        return test::ChangedSince(*before).Intersects(around);
    };
    Then([&] {
        before = test::CaptureScreen();
        line("t", kGreaterRow, "20");
        // Once those keys are taken the user pauses, as the list expects before another initial.
        Then([&] {
            lineDrawn = changedAround(LinePoint(2), 100);
            ResetHierListTypeAhead();
            line("c", kEqualRow, "Ada");
            test::user::HitKey(VirtualKey::Return);
        });
    });
    const Outcome outcome = RunEditor();
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.lines, 3u);  // the last one added by Return, without a field
    EXPECT_EQ(outcome.found, "Ada:25 ");
    EXPECT_TRUE(lineDrawn);
}

// Return in the value goes on to a new line even before the search is offered, while the search
// button that Return would press is dimmed: the comparison chosen afterwards completes the first.
TEST_F(QueryEditor, ReturnInTheValueAddsALineBeforeTheSearchIsOffered) {
    ClickRow("lfields", kCustomerRow);
    test::ClickDialogObjectWhenShown("rechval");
    Then([] {
        test::user::Type("Ada");
        test::user::HitKey(VirtualKey::Return);
    });
    ClickLine(1);
    ClickRow("lcomp", kEqualRow);
    Press("bOK");
    const Outcome outcome = RunEditor();
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.lines, 2u);
    EXPECT_EQ(outcome.found, "Ada:5 Ada:25 ");
}

// A total typed as "2x" is told, and no line is added after it; the user mends it and the search
// runs on 20.
TEST_F(QueryEditor, AValueThatItsFieldCannotReadIsRefused) {
    EditLine(kTotalRow, kGreaterRow, "2x");
    Press("badd");
    Then([] { test::user::HitKey(VirtualKey::Return); });  // the alert
    test::ClickDialogObjectWhenShown("rechval");
    Then([] {
        test::user::HitKey(VirtualKey::Backspace);
        test::user::Type("0");
    });
    Press("bOK");
    const Outcome outcome = RunEditor();
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.lines, 1u);
    EXPECT_EQ(outcome.found, "Bea:40 Ada:25 ");
}

// The second search button searches only the records selected: among Ada's, those above 20.
TEST_F(QueryEditor, SearchInSelectionKeepsToTheSelection) {
    Press("bClearAll");
    Press("badd");
    EditLine(kTotalRow, kGreaterRow, "20");
    Press("bOK2");
    const Outcome outcome = RunEditor({QueryLine{
        .field = kCustomer, .comparison = QueryOperator::Equal, .value = PString80("Ada")}});
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.scope, QueryScope::Selection);
    EXPECT_EQ(outcome.found, "Ada:25 ");
}

// The lines of the last search are shown again and can be accepted as they are, or changed in
// place: the value of the line selected is edited where it stands.
TEST_F(QueryEditor, StartsFromTheGivenLines) {
    const std::vector<QueryLine> start{QueryLine{
        .field = kCustomer, .comparison = QueryOperator::Equal, .value = PString80("Cy")}};
    Press("bOK");
    const Outcome kept = RunEditor(start);
    EXPECT_TRUE(kept.accepted);
    EXPECT_EQ(kept.lines, 1u);
    EXPECT_EQ(kept.found, "Cy:1 ");

    test::ClickDialogObjectWhenShown("rechval");
    Then([] {
        test::user::HitKey(VirtualKey::Backspace);
        test::user::HitKey(VirtualKey::Backspace);
        test::user::Type("Bea");
    });
    Press("bOK");
    const Outcome changed = RunEditor(start);
    EXPECT_EQ(changed.lines, 1u);
    EXPECT_EQ(changed.found, "Bea:10 Bea:40 ");
}

// Saved under the name that the save dialog proposes, then loaded into a fresh editor; a file that
// cannot be read is told and leaves the lines.
TEST_F(QueryEditor, SavedLinesLoadIntoTheNextEditor) {
    const std::filesystem::path folder = test::ScratchFolder() / "searches";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(SetDefaultFolder(folder), kNoError);
    std::ofstream(folder / "damaged.fnd") << "\xFF";

    EditLine(kCustomerRow, kEqualRow, "Bea");
    Press("bsave");
    Then([] { test::user::HitKey(VirtualKey::Return); });
    Press("bCancel");
    EXPECT_FALSE(RunEditor().accepted);
    EXPECT_TRUE(std::filesystem::exists(folder / "Search.fnd"));

    Press("bload");
    Then([] { test::user::Type("damaged.fnd\n"); });
    Then([] { test::user::HitKey(VirtualKey::Return); });  // the message
    Press("bload");
    Then([] { test::user::Type("Search.fnd\n"); });
    Press("bOK");
    const Outcome loaded = RunEditor();
    EXPECT_TRUE(loaded.accepted);
    EXPECT_EQ(loaded.lines, 1u);
    EXPECT_EQ(loaded.found, "Bea:10 Bea:40 ");
}

// A table whose book titles have a choice list, and a boolean field: the value of a line is chosen
// from the list, or set by the True and False buttons, in place of the typed value.
class TypedQueryEditor : public test::DatabaseTest {
protected:
    TypedQueryEditor() {
        test::UseProgramResources();
        test::OpenScratchStructure("loans");
        ChoiceListDirectory = {};
        loans_ =
            DefineTable("Loans", {{"Book", FieldType::Alpha}, {"Returned", FieldType::Boolean}});
        OpenData();
        int index = 0;
        StoredChoiceList titles;
        for (const char* title : {"Atlas", "Bestiary", "Chronicle"})
            titles.items.push_back({.text = title});
        EXPECT_EQ(AddChoiceList(EncodeChoiceList(titles), "Titles", titlesId_, index), kNoError);
        FieldDescriptor& book = TableFields(loans_).Field(1);
        book.Set(kFieldHasChoiceList);
        book.choiceListId = titlesId_;
        AddRecord(loans_, {test::Alpha("Atlas"), true});
        AddRecord(loans_, {test::Alpha("Bestiary"), false});
        AddRecord(loans_, {test::Alpha("Chronicle"), false});
    }
    ~TypedQueryEditor() override {
        ChoiceListDirectory = {};
        test::CloseScratchStructure();
    }

    std::string RunEditor() {
        std::string text;
        RunInProcess([&] {
            ResetHierListTypeAhead();
            const std::optional<AcceptedQuery> accepted = RunQueryEditor(loans_, {});
            if (!accepted || !RunQuery(loans_, accepted->lines)) return;
            for (const RecordNumber record : Selected(loans_))
                text += StoredValue(loans_, record, 1) + " ";
        });
        return text;
    }

    TableNumber loans_ = 0;
    int16_t titlesId_ = 0;
};

// Objects hidden and shown by the line's field are placed where they show once it is taken: by the
// time their click is handled, they are.
TEST_F(TypedQueryEditor, ABooleanLineIsSetByItsButtons) {
    const struct {
        const char* button;
        const char* found;
    } cases[] = {{"xboolrechval2", "Bestiary Chronicle "}, {"xboolrechval1", "Atlas "}};
    for (const auto& [button, found] : cases) {
        std::vector<bool> shown;
        ClickRow("lfields", 2);
        ClickRow("lcomp", kEqualRow);
        Then([&shown, button] {
            Click(ShownPlace(button));
            Then([&shown] {
                shown = {DialogObjectIsShown("xboolrechval1"), DialogObjectIsShown("xboolrechval2"),
                         DialogObjectIsShown("rechval"), DialogObjectIsShown("enumrechval")};
            });
        });
        Press("bOK");
        EXPECT_EQ(RunEditor(), found) << button;
        EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false})) << button;
    }
}

// The pop-up holds the value as it is, followed by the titles of the list.
TEST_F(TypedQueryEditor, AFieldWithAChoiceListTakesItsValueFromTheList) {
    std::vector<bool> shown;
    ClickRow("lfields", 1);
    ClickRow("lcomp", kEqualRow);
    Then([&shown] {
        // Near the left end, where the menu of the short titles opens.
        const Point centre = ShownPlace("enumrechval");
        const Rect rect = GetDialogVariableObjectRect(FrontDialog(), "enumrechval");
        const Point at{centre.v, static_cast<int16_t>(centre.h - rect.Width() / 2 + 20)};
        const Point to{static_cast<int16_t>(at.v + 2 * theme::kMenuRowHeight), at.h};
        test::user::Press(at);
        test::user::MoveTo(to);
        test::user::Release(to);
        Then([&shown] {
            shown = {DialogObjectIsShown("enumrechval"), DialogObjectIsShown("rechval")};
        });
    });
    Press("bOK");
    EXPECT_EQ(RunEditor(), "Bestiary ");
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

// Invoices whose customers are another table, related by code, with lines of items in a subtable;
// and notes, which nothing relates to the invoices.
class RelatedQueryEditor : public test::DatabaseTest {
protected:
    RelatedQueryEditor() {
        test::UseProgramResources();
        customers_ = DefineTable(
            "Customers", {{"Code", FieldType::Alpha, kFieldIndexed}, {"City", FieldType::Alpha}});
        invoices_ = DefineTable(
            "Invoices",
            {{.name = "Customer", .type = FieldType::Alpha, .relatedTable = 1, .relatedField = 1},
             {"Total", FieldType::Real},
             {.name = "Lines",
              .type = FieldType::Subtable,
              .subfields = {{"Item", FieldType::Alpha}, {"Count", FieldType::Longint}}}});
        DefineTable("Notes", {{"Text", FieldType::Alpha}});
        OpenData();
        AddRecord(customers_, {test::Alpha("C1"), test::Alpha("Oslo")});
        AddRecord(customers_, {test::Alpha("C2"), test::Alpha("Rome")});
        for (const auto& [customer, total] : {std::pair{"C1", 10.0}, {"C2", 20.0}, {"C1", 30.0}})
            AddRecord(invoices_, {test::Alpha(customer), total});
    }

    // The totals of the invoices found, or "cancelled".
    std::string RunEditor() {
        std::string text = "cancelled";
        RunInProcess([&] {
            ResetHierListTypeAhead();
            SelectAllRecords(invoices_);
            const std::optional<AcceptedQuery> accepted = RunQueryEditor(invoices_, {});
            if (!accepted) return;
            text.clear();
            EXPECT_TRUE(RunQuery(invoices_, accepted->lines));
            for (const RecordNumber record : Selected(invoices_))
                text += StoredValue(invoices_, record, 2) + " ";
        });
        return text;
    }

    TableNumber customers_ = 0;
    TableNumber invoices_ = 0;
};

// The first line's field as the column of fields shows it.
std::string FirstLineField() {
    const ValueCell column = GetDialogVariableValue(FrontDialog(), "sfields");
    if (!column.IsArray() || AsArray(column).data.count < 1) return "none";
    return std::string(GetValueCellText(ViewArrayElement(AsArray(column), 1)));
}

void ClickDisclosure(int row) {
    Then([=] { Click(test::ListRowPoint("lfields", row, 10)); });
}

// Unfolded in the field list, a relation leads to the fields of the related table: the invoices
// of the customers in Oslo.
TEST_F(RelatedQueryEditor, AFieldOfARelatedTableIsSearchedThroughTheRelation) {
    std::string shown;
    ClickDisclosure(1);  // Customer, then City and Code of the customers, Lines, Total
    ClickRow("lfields", 2);
    ClickRow("lcomp", kEqualRow);
    test::ClickDialogObjectWhenShown("rechval");
    Then([&shown] {
        test::user::Type("Oslo");
        Then([&shown] { shown = FirstLineField(); });
    });
    Press("bOK");
    EXPECT_EQ(RunEditor(), "10 30 ");
    EXPECT_EQ(shown, "[Customers]City");
}

// A subtable is searched by one of its fields, which the line names through it; the subtable
// itself is refused with a word to the user.
TEST_F(RelatedQueryEditor, ASubtableIsSearchedByItsFields) {
    std::vector<std::string> shown;
    const auto look = [&shown] {
        Then([&shown] {
            Click(test::ListRowPoint("lcomp", kGreaterRow, 30));
            Then([&shown] { shown.push_back(FirstLineField()); });
        });
    };
    ClickDisclosure(2);  // Customer, Lines, then Count and Item of the lines, Total
    ClickRow("lfields", 2);
    Then([] { test::user::HitKey(VirtualKey::Return); });  // the alert
    look();
    ClickRow("lfields", 4);
    look();
    Press("bCancel");
    EXPECT_EQ(RunEditor(), "cancelled");
    EXPECT_EQ(shown, (std::vector<std::string>{"", "Lines'Item"}));
}

// All tables listed, a field of a table that no relation leads to is refused, and the line keeps
// none; the kind of list chosen is offered again at the next opening.
TEST_F(RelatedQueryEditor, AFieldThatNoRelationReachesIsRefused) {
    const auto chooseListKind = [](int steps) {
        Then([=] {
            const Point at = test::CentreOfDialogObject("tListKind");
            const Point to{static_cast<int16_t>(at.v + steps * theme::kMenuRowHeight), at.h};
            test::user::Press(at);
            test::user::MoveTo(to);
            test::user::Release(to);
        });
    };
    std::vector<std::string> shown;
    chooseListKind(1);   // all tables: Customers, Invoices, Notes
    ClickDisclosure(3);  // then Text of the notes
    ClickRow("lfields", 4);
    Then([&shown] {
        test::user::HitKey(VirtualKey::Return);  // the alert
        Then([&shown] { shown.push_back(FirstLineField()); });
    });
    Press("bCancel");
    EXPECT_EQ(RunEditor(), "cancelled");

    Then([&shown] {
        shown.push_back(std::to_string(GetDialogVariableLong(FrontDialog(), "tListKind")));
    });
    chooseListKind(-1);
    Press("bCancel");
    EXPECT_EQ(RunEditor(), "cancelled");
    EXPECT_EQ(shown, (std::vector<std::string>{"", "3"}));
}

// What a typed value reads as in its field's type, shown as the editor shows it again; and a value
// kept across a change of its field's type.
TEST(QueryValues, TextsReadInTheTypeOfTheirField) {
    test::UseProgramResources();
    const std::string longText(90, 'x');
    const struct {
        FieldType type;
        std::string text;
        std::optional<std::string> shown;  // none when it is refused
    } cases[] = {
        {FieldType::Real, "12.5", "12.5"},
        {FieldType::Real, "12a", std::nullopt},
        {FieldType::Integer, "40000", std::nullopt},
        {FieldType::Longint, "40000", "40000"},
        {FieldType::Longint, "2.5", std::nullopt},
        {FieldType::Boolean, "1", "True"},
        {FieldType::Boolean, "True", "True"},
        {FieldType::Boolean, "0", "False"},
        {FieldType::Alpha, longText, std::string(80, 'x')},
    };
    for (const auto& [type, text, shown] : cases) {
        const std::optional<FieldValue> value = TextToQueryValue(type, text);
        EXPECT_EQ(value.has_value(), shown.has_value()) << text;
        if (value && shown) {
            EXPECT_EQ(QueryValueText(*value, type), *shown) << text;
        }
    }

    const FieldValue number = ConformQueryValue(PString80("25"), FieldType::Longint);
    ASSERT_TRUE(std::holds_alternative<int32_t>(number));
    EXPECT_EQ(std::get<int32_t>(number), 25);
    EXPECT_EQ(QueryValueText(ConformQueryValue(12.0, FieldType::Alpha), FieldType::Alpha), "12");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        ConformQueryValue(PString80("many"), FieldType::Real)));
}

}  // namespace
}  // namespace kz
