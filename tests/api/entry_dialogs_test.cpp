// The dialog selectors: a package opens one of the program's forms as a dialog, sets and reads
// its variables by name, and runs it until the user ends it.
#include <gtest/gtest.h>

#include "api/entry_test_block.h"
#include "forms/dialogs/dialog_user.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

class EntryDialogs : public EngineTest {
protected:
    EntryDialogs() { UseProgramResources(); }

    // A block on the dialog and its variable or object.
    static Block On(int32_t dialog, std::string_view name = "") {
        Block block;
        block->number1 = dialog;
        block.SetAlpha(name);
        return block;
    }
};

TEST_F(EntryDialogs, APackageRunsADialogToItsEnd) {
    ClickDialogObjectWhenShown("bOK");
    std::string ended;
    int flags = -1;
    RunInProcess([&] {
        Block make;
        ASSERT_EQ(make.Call(KZEpDialogNew), 0);
        const int32_t context = make->number1;
        Block message = On(context, "mess0");
        message.SetName("Saved.");
        EXPECT_EQ(message.Call(KZEpDialogSetText), 0);

        Block open;
        open.SetName("attention");
        open->number4 = context;
        ASSERT_EQ(open.Call(KZEpDialogOpen), 0);
        const int32_t dialog = open->number1;
        EXPECT_EQ(dialog, context);
        Block window = On(dialog);
        EXPECT_EQ(window.Call(KZEpDialogGetWindow), 0);
        EXPECT_EQ(window->number2, Ref32<void>(static_cast<void*>(TbFrontWindow())).Value());
        Block back;
        back->number2 = window->number2;
        EXPECT_EQ(back.Call(KZEpDialogFromWindow), 0);
        EXPECT_EQ(back->number1, dialog);

        Block read = On(dialog, "mess0");
        EXPECT_EQ(read.Call(KZEpDialogGetText), 0);
        EXPECT_EQ(read.Name(), "Saved.");

        Block run = On(dialog);
        EXPECT_EQ(run.Call(KZEpDialogRun), 0);
        ended = run.Alpha();
        flags = run->flag1 * 10 + run->flag2;
        EXPECT_EQ(On(dialog).Call(KZEpDialogClose), 0);
        // A closed dialog is no longer one.
        EXPECT_EQ(On(dialog, "mess0").Call(KZEpDialogGetText), KZResultNoSuchSelector);
    });
    EXPECT_EQ(ended, "bOK");
    EXPECT_EQ(flags, 1) << "ended, not cancelled";
}

TEST_F(EntryDialogs, VariablesOfEachKindKeepWhatIsSet) {
    RunInProcess([] {
        Block make;
        ASSERT_EQ(make.Call(KZEpDialogNew), 0);
        const int32_t dialog = make->number1;
        Block block = On(dialog, "vValue");
        block->longint = 70000;
        EXPECT_EQ(block.Call(KZEpDialogSetLong), 0);
        block->longint = 0;
        EXPECT_EQ(block.Call(KZEpDialogGetLong), 0);
        EXPECT_EQ(block->longint, 70000);
        block->real = 2.5;
        EXPECT_EQ(block.Call(KZEpDialogSetReal), 0);
        block->real = 0;
        EXPECT_EQ(block.Call(KZEpDialogGetReal), 0);
        EXPECT_EQ(block->real, 2.5);
        block->date = {2, 3, 2024};
        EXPECT_EQ(block.Call(KZEpDialogSetDate), 0);
        block->date = {};
        EXPECT_EQ(block.Call(KZEpDialogGetDate), 0);
        EXPECT_EQ(block->date.year, 2024);
        block->longint = 3605;
        EXPECT_EQ(block.Call(KZEpDialogSetTime), 0);
        block->longint = 0;
        EXPECT_EQ(block.Call(KZEpDialogGetTime), 0);
        EXPECT_EQ(block->longint, 3605);

        OwnedValue text = OwnedValue::OfText("a text of the package");
        block->reference = Ref32<void>(static_cast<void*>(&*text));
        EXPECT_EQ(block.Call(KZEpDialogSetValue), 0);
        ValueCell copy;
        block->reference = Ref32<void>(static_cast<void*>(&copy));
        EXPECT_EQ(block.Call(KZEpDialogGetValue), 0);
        EXPECT_EQ(GetValueCellText(copy), "a text of the package");
        EXPECT_NE(copy.text.characters.Get(), text->text.characters.Get());
        ClearValueCell(copy);

        Block names = On(dialog, "VVALUE");
        names.SetName("vValue");
        EXPECT_EQ(names.Call(KZEpNamesEqual), 0);
        EXPECT_EQ(names->flag1, 1);
        EXPECT_EQ(On(dialog).Call(KZEpDialogClearVariables), 0);
        block->longint = 9;
        EXPECT_EQ(block.Call(KZEpDialogGetLong), 0);
        EXPECT_EQ(block->longint, 0);
        // One that never opened is closed as well.
        EXPECT_EQ(On(dialog).Call(KZEpDialogClose), 0);
    });
}

TEST_F(EntryDialogs, AnAddressThatIsNoDialogChangesNothing) {
    RunInProcess([] {
        uint8_t stranger[64] = {};
        for (const int32_t dialog : {0, Ref32<void>(static_cast<void*>(stranger)).Value()}) {
            for (const int32_t selector :
                 {KZEpDialogClose, KZEpDialogRun, KZEpDialogSetLong, KZEpDialogGetText,
                  KZEpDialogClearVariables, KZEpDialogGetWindow}) {
                Block block = On(dialog, "v");
                block->longint = 5;
                EXPECT_EQ(block.Call(selector), KZResultNoSuchSelector) << selector;
                EXPECT_EQ(block->longint, 5);
            }
        }
        Block open;
        open.SetName("no such form");
        EXPECT_EQ(open.Call(KZEpDialogOpen), KZResultNoSuchSelector);
        EXPECT_EQ(open->number1, 0);
        EXPECT_EQ(TbFrontWindow(), nullptr);
    });
}

// A dialog belongs to the process that made it: another one cannot use it, and one left unclosed
// ends with its process.
TEST_F(EntryDialogs, ADialogIsItsProcesssOwn) {
    int32_t dialog = 0;
    RunInProcess([&] {
        Block make;
        ASSERT_EQ(make.Call(KZEpDialogNew), 0);
        dialog = make->number1;
    });
    RunInProcess([&] {
        Block block = On(dialog, "v");
        EXPECT_EQ(block.Call(KZEpDialogSetLong), KZResultNoSuchSelector);
    });
}

}  // namespace
}  // namespace kz::test
