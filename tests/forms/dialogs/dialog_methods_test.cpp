// The methods of a form run as a dialog: its load method comes from the dialog's own resource
// file, next to its form, and works on the dialog's variables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "language/code/tokenizer.h"
#include "language/code/vocabulary.h"
#include "language/errors.h"
#include "language/process_hooks.h"
#include "language/process_state.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

// Builds a resource file whose form is a copy of the attention form, optionally with a tokenized
// method under the same id, then opens that form by name and reads the dialog's variables to see
// what the method did. The fixture makes an empty scratch folder the default one, and the file is
// created there. Each test goes through the same order inside one process: write the file, fill a
// new context, open the dialog hidden, check it, close the dialog and then the file.
constexpr ResourceId kDialogId = 30000;
constexpr const char* kDialogName = "tested dialog";

class DialogMethods : public EngineTest {
protected:
    DialogMethods() {
        UseProgramResources();
        LoadLanguageResources();
        // Emptied first, so that a Dialogs file left by an earlier run cannot mix with the one the
        // test creates.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        EXPECT_EQ(SetDefaultFolder(folder_.string()), kNoError);
    }

    // A resource file in front of the program's with a copy of the attention form under another
    // name and, when `method` is not empty, that text as the form's method.
    static ResourceFileRef WriteDialogFile(std::string_view method) {
        const Handle form = toolbox::GetNamedResource("FOKZ"_code, "attention");
        EXPECT_NE(form, nullptr);
        // The bytes are copied, so the new resource gets a handle of its own and the program's
        // form is not shared between two files.
        const ByteVector formBytes(HandleBytes(form).begin(), HandleBytes(form).end());
        toolbox::CreateResourceFile("Dialogs");
        const ResourceFileRef file = toolbox::OpenResourceFile("Dialogs");
        EXPECT_GT(file, 0);
        toolbox::AddResource(NewHandleFrom(formBytes), "FOKZ"_code, kDialogId, kDialogName);
        // An empty text adds no code resource at all, rather than an empty method. When there is
        // one, it has no name: the id it shares with the form ties the two together.
        if (!method.empty()) {
            const TokenizedMethod code = TokenizeMethod(method);
            EXPECT_FALSE(code.error.has_value());
            toolbox::AddResource(NewHandleFrom(EncodeCodeList(code.code)), "CCKZ"_code, kDialogId);
        }
        return file;
    }

    ~DialogMethods() override { ReleaseLanguageGlobals(); }

    // Initialised before the constructor's body runs, although it is declared last, so the body
    // can already use it.
    const std::filesystem::path folder_ = ScratchFolder() / "dialog-methods";
};

TEST_F(DialogMethods, TheLoadMethodOfADialogSetsItsVariables) {
    RunInProcess([] {
        const ResourceFileRef file =
            WriteDialogFile("mess0 := \"Loaded \" + mess0\rvShown := GetFormEventCode");
        // The method assigns vShown too. Had it worked on the process's variables, this -1 would
        // be overwritten; instead the dialog's own vShown becomes 1.
        SetProcessLongVariable("vShown", -1);
        DialogContext* context = NewDialogContext();
        SetDialogVariableString(*context, "mess0", "at once");
        DialogContext* dialog = OpenFormDialog(kDialogName, {.stayHidden = true}, context);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ErrorVariable, 0);
        // The method puts "Loaded " in front of what the caller had set, so the caller's value
        // must be in place before the method runs.
        EXPECT_EQ(GetDialogVariableString(*dialog, "mess0"), PString255("Loaded at once"));
        EXPECT_EQ(GetDialogVariableLong(*dialog, "vShown"), 1);
        EXPECT_EQ(GetValueCellLong(GetProcessVariableValue("vShown")), -1)
            << "the process's own stays as it was";
        CloseFormDialog(dialog);
        toolbox::CloseResourceFile(file);
    });
}

TEST_F(DialogMethods, ADialogWithoutMethodsOpensAsBefore) {
    RunInProcess([] {
        // Without a code resource the opening must still succeed, raise no error and leave mess0
        // alone.
        const ResourceFileRef file = WriteDialogFile("");
        DialogContext* context = NewDialogContext();
        SetDialogVariableString(*context, "mess0", "as given");
        DialogContext* dialog = OpenFormDialog(kDialogName, {.stayHidden = true}, context);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ErrorVariable, 0);
        EXPECT_EQ(GetDialogVariableString(*dialog, "mess0"), PString255("as given"));
        CloseFormDialog(dialog);
        toolbox::CloseResourceFile(file);
    });
}

}  // namespace
}  // namespace kz::test
