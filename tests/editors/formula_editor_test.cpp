// The formula editor worked by a scripted user: fields, signs and routines put into the formula,
// the check line while it is unbalanced, OK and Cancel, and formula files; then the order-by
// editor sorting by a formula built in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "db/engine/queries/sort.h"
#include "db/engine/table_state.h"
#include "editors/formula/formula_file.h"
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
    return *DialogOfWindow(TbFrontWindow());
}

std::string FrontText(const char* variable) {
    const OwnedHandle text(GetDialogVariableTextHandle(FrontDialog(), variable));
    if (text == nullptr) return {};
    const std::span<const uint8_t> bytes = HandleBytes(text.get());
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A key that types nothing: the event loop takes it only once it has done what came before, so that
// what follows sees its outcome, such as a dialog opened or a value changed. The mouse would not
// do, since tracking loops take its moves as they come.
void Settle() {
    Then([] { test::user::HitKey(VirtualKey::Shift); });
}

void DoubleClickRow(const char* listName, int row) {
    Then([=] { DoubleClick(test::ListRowPoint(listName, row, 30)); });
}

void TypeIntoFormula(const char* text) {
    test::ClickDialogObjectWhenShown("vFormula");
    Then([text] { Type(text); });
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
    test::ClickDialogObjectWhenShown("d3");
    test::ClickDialogObjectWhenShown("a4");
    TypeIntoFormula("2+1");
    test::ClickDialogObjectWhenShown("a5");
    test::ClickDialogObjectWhenShown("bOK");
    const Outcome outcome = RunEditor();
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.text, "Total * (2 + 1)");
}

// The check line speaks while the parenthesis is open, and OK is refused; closing it clears the
// line without leaving the text.
TEST_F(FormulaEditor, DISABLED_AnUnbalancedFormulaIsToldAndNotAccepted) {
    std::string whileOpen;
    std::string afterClosing;
    TypeIntoFormula("(Total+1");
    test::ClickDialogObjectWhenShown("bOK");
    Settle();
    Then([&] { whileOpen = FrontText("vMessage"); });
    Then([] { Type(")"); });
    Settle();
    Then([&] { afterClosing = FrontText("vMessage"); });
    test::ClickDialogObjectWhenShown("bOK");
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
    test::ClickDialogObjectWhenShown("bLoad");
    Then([] { Type("Loaded\n"); });
    test::ClickDialogObjectWhenShown("bCancel");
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

    test::ClickDialogObjectWhenShown("bSave");
    Then([] { Type("\n"); });
    test::ClickDialogObjectWhenShown("bCancel");
    EXPECT_FALSE(RunEditor("Total/2").accepted);
    ASSERT_TRUE(std::filesystem::exists(folder / "Formula"));

    test::ClickDialogObjectWhenShown("bLoad");
    Then([] { Type("Damaged\n"); });
    Then([] { Type("\r"); });  // the message
    test::ClickDialogObjectWhenShown("bLoad");
    Then([] { Type("Formula\n"); });
    test::ClickDialogObjectWhenShown("bOK");
    const Outcome loaded = RunEditor("Total");
    EXPECT_TRUE(loaded.accepted);
    EXPECT_EQ(loaded.text, "Total / 2");
}

TEST_F(FormulaEditor, TheModeChoosesTheTitleAndTheFieldLists) {
    struct Seen {
        int listKinds = 0;
        bool queryTitle = false;
    };
    const auto look = [](Seen& seen) {
        Then([&seen] {
            DialogContext& dialog = FrontDialog();
            seen.listKinds = GetArrayValueCount(GetDialogVariableValue(dialog, "tListKind"));
            // A hidden object is moved far up and to the left.
            seen.queryTitle = GetDialogObjectRect(dialog, "TitleQuery").top >= 0;
        });
        test::ClickDialogObjectWhenShown("bCancel");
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
}

// The order-by editor's Formula... button: the formula built here sorts the invoices.
TEST_F(FormulaEditor, DISABLED_AFormulaCriterionSortsTheSelection) {
    test::ClickDialogObjectWhenShown("bAdd");
    Settle();
    DoubleClickRow("tFields", kTotalRow);
    test::ClickDialogObjectWhenShown("d3");
    TypeIntoFormula("-1");
    test::ClickDialogObjectWhenShown("bOK");
    Settle();
    test::ClickDialogObjectWhenShown("bOK");
    std::string order;
    RunInProcess([&] {
        SelectAllRecords(invoices);
        ASSERT_TRUE(RunOrderByEditor(invoices));
        ASSERT_TRUE(SortSelection(invoices));
        order = SelectionText();
    });
    EXPECT_EQ(order, "Bea:40 Ada:25 Bea:10 Ada:5 Cy:1 ");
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
