// The formula editor worked by a scripted user: fields, signs and routines put into the formula,
// the check line while it is unbalanced, OK and Cancel, and formula files; then the order-by
// editor sorting by a formula built in it.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "api/packages/routine_table.h"
#include "commands/table/command_table.h"
#include "db/engine/queries/sort.h"
#include "db/engine/table_state.h"
#include "db/files/structure_storage.h"
#include "editors/formula/formula_file.h"
#include "editors/formula/routine_list.h"
#include "editors/formula_editor.h"
#include "editors/invoice_dialogs.h"
#include "editors/query_editors.h"
#include "forms/dialogs/dialog_user.h"
#include "foundation/arrays/typed_arrays.h"
#include "language/code/code_text.h"
#include "language/code/method_code.h"
#include "language/code/tokenizer.h"
#include "language/code/vocabulary.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "support/scratch_structure.h"
#include "support/test_folders.h"

namespace kz {
namespace {

using test::user::Click;
using test::user::DoubleClick;
using test::user::Then;
using test::user::Type;

using test::kTotalRow;

constexpr int16_t kQueryMode = 0;
constexpr int16_t kGenericMode = 3;
constexpr int16_t kExplorerMode = 4;

DialogContext& FrontDialog() {
    return *DialogOfWindow(toolbox::FrontWindow());
}

std::string FrontText(const char* variable) {
    const OwnedHandle text(GetDialogVariableTextHandle(FrontDialog(), variable));
    if (text == nullptr) return {};
    const std::span<const uint8_t> bytes = HandleBytes(text.get());
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The script, one step at a time: a step runs once the dialog has taken every event of the step
// before, so that it sees what they did (a dialog opened, a value changed) and finds the objects of
// the dialog then in front.
std::deque<std::function<void()>>& Steps() {
    static std::deque<std::function<void()>> steps;
    return steps;
}

void RunNextStep() {
    if (Steps().empty()) return;
    const std::function<void()> step = std::move(Steps().front());
    Steps().pop_front();
    step();
    if (!Steps().empty()) Then(RunNextStep);
}

void Step(std::function<void()> step) {
    if (Steps().empty()) Then(RunNextStep);
    Steps().push_back(std::move(step));
}

void ClickObject(const char* variable) {
    Step([variable] { Click(test::CentreOfDialogObject(variable)); });
}

void DoubleClickRow(const char* listName, int row) {
    Step([=] { DoubleClick(test::ListRowPoint(listName, row, 30)); });
}

void TypeIntoFormula(const char* text) {
    ClickObject("vFormula");
    Step([text] { Type(text); });
}

class FormulaEditor : public test::InvoicesTest {
protected:
    FormulaEditor() { LoadLanguageResources(); }

    struct Outcome {
        bool accepted = false;
        std::string text;  // of the formula in the caller's handle afterwards
    };

    // Runs the editor with the script given so far on a formula that starts as `start`.
    Outcome RunEditor(const std::string& start = {}, int16_t mode = kGenericMode,
                      FormulaFiles files = FormulaFiles::LoadAndSave) {
        Outcome outcome;
        RunInProcess([&] {
            const FieldArray* fields = &TableFields(invoices);
            const MethodCode code = TokenizeText(start, fields).code;
            const OwnedHandle formula(NewHandleFrom(code.ToBlock()));
            const ByteVector before(HandleBytes(formula.get()).begin(),
                                    HandleBytes(formula.get()).end());
            outcome.accepted =
                RunFormulaEditor(fields, formula.get(), mode, 0, files, kFormulaFileType);
            const std::span<const uint8_t> after = HandleBytes(formula.get());
            if (!outcome.accepted) {
                EXPECT_TRUE(std::ranges::equal(before, after)) << "Cancel changed the formula";
            }
            const std::optional<MethodCode> result = MethodCode::FromBlock(after);
            EXPECT_TRUE(result.has_value());
            if (result) outcome.text = DetokenizeCode(*result, fields);
        });
        return outcome;
    }
};

TEST_F(FormulaEditor, FieldsSignsAndTypingMakeTheFormula) {
    DoubleClickRow("tFields", kTotalRow);
    ClickObject("d3");
    ClickObject("a4");
    TypeIntoFormula("2+1");
    ClickObject("a5");
    ClickObject("bOK");
    const Outcome outcome = RunEditor();
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.text, "Total * (2 + 1)");
}

// The check line speaks while the parenthesis is open, and OK is refused; closing it clears the
// line without leaving the text.
TEST_F(FormulaEditor, AnUnbalancedFormulaIsToldAndNotAccepted) {
    std::string whileOpen;
    std::string afterClosing;
    TypeIntoFormula("(Total+1");
    ClickObject("bOK");
    Step([&] { whileOpen = FrontText("vMessage"); });
    Step([] { Type(")"); });
    Step([&] { afterClosing = FrontText("vMessage"); });
    ClickObject("bOK");
    const Outcome outcome = RunEditor();
    EXPECT_EQ(whileOpen, "A parenthesis is not closed.");
    EXPECT_EQ(afterClosing, "");
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.text, "(Total + 1)");
}

// Cancel leaves the caller's formula byte for byte as it was (RunEditor checks), after edits and a
// load alike.
TEST_F(FormulaEditor, CancelChangesNothing) {
    const std::filesystem::path folder = test::ScratchFolder() / "formulas";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(SetDefaultFolder(folder), kNoError);
    ASSERT_EQ(SaveFormulaFile((folder / "Loaded").string(), "Total*3"), kNoError);

    DoubleClickRow("tFields", kTotalRow);
    ClickObject("bLoad");
    Step([] { Type("Loaded\n"); });
    ClickObject("bCancel");
    const Outcome outcome = RunEditor("Total+1");
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.text, "Total + 1");
}

// Saved under the proposed name, then loaded into the next editor; a damaged file is told and the
// formula stays.
TEST_F(FormulaEditor, SavedFormulasLoadIntoTheNextEditor) {
    const std::filesystem::path folder = test::ScratchFolder() / "formulas";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(SetDefaultFolder(folder), kNoError);
    std::ofstream(folder / "Damaged", std::ios::binary) << std::string("\xFF\xF0xyz", 5);

    ClickObject("bSave");
    Step([] { Type("\n"); });
    ClickObject("bCancel");
    EXPECT_FALSE(RunEditor("Total/2").accepted);
    ASSERT_TRUE(std::filesystem::exists(folder / "Formula"));

    ClickObject("bLoad");
    Step([] { Type("Damaged\n"); });
    Step([] { Type("\r"); });  // the message
    ClickObject("bLoad");
    Step([] { Type("Formula\n"); });
    ClickObject("bOK");
    const Outcome loaded = RunEditor("Total");
    EXPECT_TRUE(loaded.accepted);
    EXPECT_EQ(loaded.text, "Total / 2");
}

TEST_F(FormulaEditor, TheModeChoosesTheTitleAndTheFieldLists) {
    struct Seen {
        int listKinds = 0;
        int32_t listKind = 0;
        bool queryTitle = false;
    };
    const auto look = [](Seen& seen) {
        Step([&seen] {
            DialogContext& dialog = FrontDialog();
            seen.listKinds = GetArrayValueCount(GetDialogVariableValue(dialog, "tListKind"));
            seen.listKind = GetDialogVariableLong(dialog, "tListKind");
            // A hidden object is moved far up and to the left.
            seen.queryTitle = GetDialogObjectRect(dialog, "TitleQuery").top >= 0;
        });
        ClickObject("bCancel");
    };
    Seen query, explorer, after;
    look(query);
    EXPECT_FALSE(RunEditor({}, kQueryMode).accepted);
    look(explorer);
    EXPECT_FALSE(RunEditor({}, kExplorerMode).accepted);
    look(after);
    EXPECT_FALSE(RunEditor({}, kGenericMode).accepted);
    EXPECT_TRUE(query.queryTitle);
    EXPECT_EQ(query.listKinds, 3);
    EXPECT_FALSE(explorer.queryTitle);
    EXPECT_EQ(explorer.listKinds, 1);
    EXPECT_EQ(after.listKinds, 3);
    // Every table, as the explorer's editor left it.
    EXPECT_EQ(after.listKind, 3);
}

// The order-by editor's Formula... button: the formula written here sorts the invoices. It is
// typed, since the field list shows what an earlier editor of the program left it showing.
TEST_F(FormulaEditor, AFormulaCriterionSortsTheSelection) {
    ClickObject("bAdd");
    TypeIntoFormula("Total");
    ClickObject("d3");
    TypeIntoFormula("-1");
    ClickObject("bOK");
    ClickObject("bOK");
    std::string order;
    RunInProcess([&] {
        SelectAllRecords(invoices);
        ASSERT_TRUE(RunOrderByDialog(invoices));
        ASSERT_TRUE(SortSelection(invoices));
        order = SelectionText();
    });
    EXPECT_EQ(order, "Bea:40 Ada:25 Bea:10 Ada:5 Cy:1 ");
}

// A formula kept as text, as a package keeps it: edited, it comes back as the text of its tokens;
// cancelled, the text is as it was.
TEST_F(FormulaEditor, AFormulaKeptAsTextIsEditedAsText) {
    struct Case {
        bool accept;
        const char* text;
    };
    for (const Case& c : {Case{true, "Total * 2 + 1"}, Case{false, "Total*2"}}) {
        TypeIntoFormula("+1");
        ClickObject(c.accept ? "bOK" : "bCancel");
        bool accepted = !c.accept;
        std::string text;
        RunInProcess([&] {
            const OwnedHandle handle(NewHandleFrom(
                ByteSpan(reinterpret_cast<const uint8_t*>("Total*2"), std::strlen("Total*2"))));
            accepted = EditFormulaText(invoices, kGenericMode, handle.get());
            const std::span<const uint8_t> bytes = HandleBytes(handle.get());
            text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        });
        EXPECT_EQ(accepted, c.accept);
        EXPECT_EQ(text, c.text);
    }
}

// Held on a theme of the routines, the mouse chooses one of its commands from a pop-up menu; a
// short click on the theme inserts nothing.
TEST_F(FormulaEditor, AThemeHeldOffersItsCommands) {
    std::vector<std::string> theme;
    std::string afterClick;
    Step([&] {
        const HierList* routines =
            HierListFromReference(GetDialogVariableLong(FrontDialog(), "tRoutines"));
        theme = GroupRoutineNames(*HierListRowItem(const_cast<HierList*>(routines), 1));
        Click(test::ListRowPoint("tRoutines", 1, 30));
    });
    Step([&] { afterClick = FrontText("vFormula"); });
    Step([] {
        const Point row = test::ListRowPoint("tRoutines", 1, 30);
        test::user::Press(row);
        test::user::MoveTo({static_cast<int16_t>(row.v + 10), static_cast<int16_t>(row.h + 10)});
        test::user::Release({static_cast<int16_t>(row.v + 10), static_cast<int16_t>(row.h + 10)});
    });
    ClickObject("bOK");
    const Outcome outcome = RunEditor();
    ASSERT_FALSE(theme.empty());
    EXPECT_EQ(afterClick, "");
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.text, theme.front());
}

// The routines offered under the structure's filter: all of them without it; with it, only the
// commands whose byte is set, and the routines of packages only while byte 0 is.
TEST_F(FormulaEditor, TheFilterChoosesTheRoutinesOffered) {
    AppendRoutine({.name = "Outside"});
    const CommandRow& chosen = *std::ranges::find_if(
        CommandTable(), [](const CommandRow& row) { return !row.name.empty(); });
    const auto named = std::ranges::count_if(
        CommandTable(), [](const CommandRow& row) { return !GetCommandName(row.number).empty(); });
    struct Offered {
        long commands = 0;
        bool chosen = false;
        bool outside = false;
        long themes = 0;
    };
    const auto offered = [] {
        Offered seen;
        HierList list;
        InitHierList(&list, PresetSelection::No, 255);
        FillRoutineList(list, RoutineGrouping::OneList, HiddenMethods::Left);
        for (const HierListItem* item = list.firstItem; item != nullptr; item = item->next) {
            seen.commands += item->kind == kCommandRow ? 1 : 0;
            seen.outside = seen.outside || item->text.View() == "Outside";
        }
        FillRoutineList(list, RoutineGrouping::ByTheme, HiddenMethods::Left);
        for (const HierListItem* item = list.firstItem; item != nullptr; item = item->next)
            seen.themes += item->kind == kCommandThemeRow ? 1 : 0;
        DisposeHierList(&list);
        return seen;
    };
    const auto filter = [&](uint8_t packages) {
        ByteVector bytes(static_cast<size_t>(chosen.number) + 1, 0);
        bytes[0] = packages;
        bytes.back() = 1;
        ASSERT_EQ(WriteOwnResource(StructureResourceFile, "EnCm"_code, 128, bytes), kNoError);
        ASSERT_EQ(ResFileUpdateFile(StructureResourceFile), kNoError);
    };
    test::OpenScratchStructure("formula_filter");
    const Offered all = offered();
    filter(1);
    const Offered withPackages = offered();
    filter(0);
    const Offered withoutPackages = offered();
    test::CloseScratchStructure();
    ClearRoutineTable();

    EXPECT_EQ(all.commands, named);
    EXPECT_TRUE(all.outside);
    EXPECT_GT(all.themes, 1);
    EXPECT_EQ(withPackages.commands, 1);
    EXPECT_TRUE(withPackages.outside);
    EXPECT_EQ(withPackages.themes, 1);
    EXPECT_EQ(withoutPackages.commands, 1);
    EXPECT_FALSE(withoutPackages.outside);
}

TEST(FormulaFile, DamagedFilesAreRefused) {
    const struct {
        ByteVector bytes;
        ResultCode code;
    } cases[] = {
        {{}, kEndOfFile},
        {{0x00}, kEndOfFile},
        {{0xFF, 0xFE, 'a'}, kIoError},
        {{0x00, 0x03, 'a', 'b'}, kEndOfFile},
    };
    for (const auto& [bytes, code] : cases) {
        EXPECT_EQ(DecodeFormulaFile(bytes).code, code) << bytes.size();
    }
    const ResultOr<std::string> read = DecodeFormulaFile(EncodeFormulaFile("Total*2"));
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.value, "Total*2");
}

}  // namespace
}  // namespace kz
