// The dialog selectors: a package opens one of the program's forms as a dialog, sets and reads
// its variables by name, and runs it until the user ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "api/entry_test_block.h"
#include "api/plugin_areas.h"
#include "api/plugin_process_state.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/drawing/form_drawing.h"
#include "forms/runtime/events/form_event.h"
#include "forms/runtime/windows/form_window.h"
#include "language/process_state.h"
#include "platform/result_code.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/windows/window_registry.h"
#include "support/application_text.h"
#include "support/database_fixture.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

// A new dialog that has not opened; 0 on failure.
int32_t NewDialog() {
    Block make;
    EXPECT_EQ(make.Call(KZEpDialogNew), 0);
    return make->number1;
}

// A block on the dialog and its variable or object.
Block On(int32_t dialog, std::string_view name = "") {
    Block block;
    // The dialog travels in number1 and the name in the alpha text. Selectors that concern the
    // dialog as a whole are called with the name left empty.
    block->number1 = dialog;
    block.SetAlpha(name);
    return block;
}

class EntryDialogs : public EngineTest {
protected:
    // The forms that the tests open by name, such as "attention" and "daccord", are taken from the
    // program's resources, so these are put in use before any test body runs.
    EntryDialogs() { UseProgramResources(); }
};

TEST_F(EntryDialogs, APackageRunsADialogToItsEnd) {
    // Arranged before the dialog exists, because the run selector returns only when the dialog has
    // ended and nothing after it could click.
    ClickDialogObjectWhenShown("bOK");
    std::string ended;
    // Neither starting value is a passing one. A failed ASSERT inside the lambda leaves only the
    // lambda, so the checks after it still run and fail on these values.
    int flags = -1;
    RunInProcess([&] {
        const int32_t context = NewDialog();
        // The variable is set while the dialog has no form yet. The text read back after the
        // opening shows that the form took over the variables already there.
        Block message = On(context, "mess0");
        message.SetName("Saved.");
        EXPECT_EQ(message.Call(KZEpDialogSetText), 0);

        Block open;
        open.SetName("attention");
        // Handing over an existing dialog makes the form open in it instead of in a new one, so
        // the number that comes back must be the same.
        open->number4 = context;
        ASSERT_EQ(open.Call(KZEpDialogOpen), 0);
        const int32_t dialog = open->number1;
        EXPECT_EQ(dialog, context);
        Block window = On(dialog);
        EXPECT_EQ(window.Call(KZEpDialogGetWindow), 0);
        // Pointers cross the block as 32-bit values, so the window's address is put through the
        // same conversion before it is compared.
        EXPECT_EQ(window->number2, Ref32<void>(static_cast<void*>(toolbox::FrontWindow())).Value());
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
        // Packs both flags into one number that can be checked outside the process: flag1 0 and
        // flag2 1 give 1, the reverse would give 10 and both set 11.
        flags = run->flag1 * 10 + run->flag2;
        EXPECT_EQ(On(dialog).Call(KZEpDialogClose), 0);
        // A closed dialog is no longer one.
        EXPECT_EQ(On(dialog, "mess0").Call(KZEpDialogGetText), KZResultNoSuchSelector);
    });
    EXPECT_EQ(ended, "bOK");
    EXPECT_EQ(flags, 1) << "ended, not cancelled";
}

// What a package's event procedure saw: the dialogs it was offered and the objects clicked.
struct Offered {
    int events = 0;
    int32_t dialog = 0;
    bool otherDialog = false;
    std::string clicked;
};
// The event procedure has no parameter for data of its own, so it leaves its findings in this
// global. The test resets it before the run.
Offered Seen;

// Returning 0 leaves the event to the dialog: the click on bOK is noted here and still ends the
// run.
int32_t KZ_CALL WatchEvents(int32_t dialog, KZEventRecord* event, const uint8_t* object,
                            int32_t formEvent) {
    ++Seen.events;
    // Compares with the number that the test stored before the run. If that were stored later, the
    // very first event would count as another dialog's.
    if (dialog != Seen.dialog) Seen.otherDialog = true;
    if (formEvent == int32_t(FormEvent::Click) && event != nullptr) {
        // The object's name starts with its length byte. It is read only for a click that comes
        // with an event record.
        Seen.clicked.assign(reinterpret_cast<const char*>(object + 1), object[0]);
    }
    return 0;
}

TEST_F(EntryDialogs, AnEventProcedureIsOfferedTheDialogsEventsFirst) {
    ClickDialogObjectWhenShown("bOK");
    Seen = {};
    std::string ended;
    RunInProcess([&] {
        Block open;
        open.SetName("attention");
        ASSERT_EQ(open.Call(KZEpDialogOpen), 0);
        Seen.dialog = open->number1;
        Block run = On(open->number1);
        // A procedure is handed over as a 32-bit slot made from its address, and the run selector
        // takes it in number2.
        run->number2 = static_cast<int32_t>(KZAddressToSlot(reinterpret_cast<void*>(&WatchEvents)));
        EXPECT_EQ(run.Call(KZEpDialogRun), 0);
        ended = run.Alpha();
        EXPECT_EQ(On(open->number1).Call(KZEpDialogClose), 0);
    });
    EXPECT_EQ(ended, "bOK");
    EXPECT_GT(Seen.events, 0);
    EXPECT_FALSE(Seen.otherDialog);
    EXPECT_EQ(Seen.clicked, "bOK");
}

TEST_F(EntryDialogs, VariablesOfEachKindKeepWhatIsSet) {
    RunInProcess([] {
        const int32_t dialog = NewDialog();
        // One block and one variable serve all the kinds, so each set also replaces a value of
        // another type. The field is emptied between set and get, so a get that wrote nothing
        // could not pass.
        Block block = On(dialog, "vValue");
        // 70000 does not fit in 16 bits, so a value cut down to a short on the way would come back
        // as 4464.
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
        // Here the reference is the address of a value cell that belongs to the caller, both for
        // setting and for getting.
        block->reference = Ref32<void>(static_cast<void*>(&*text));
        EXPECT_EQ(block.Call(KZEpDialogSetValue), 0);
        ValueCell copy;
        block->reference = Ref32<void>(static_cast<void*>(&copy));
        EXPECT_EQ(block.Call(KZEpDialogGetValue), 0);
        EXPECT_EQ(GetValueCellText(copy), "a text of the package");
        // The two cells must hold different character handles. The value that was read is a copy
        // of its own, which is why it is cleared separately below.
        EXPECT_NE(copy.text.characters.Get(), text->text.characters.Get());
        ClearValueCell(copy);

        // 13 is the length of the text without a terminating zero, so the comparison below has to
        // name the length as well.
        OwnedHandle source(toolbox::CopyPointerToHandle("from a handle", 13));
        block->reference = Ref32<void>(static_cast<void*>(source.get()));
        EXPECT_EQ(block.Call(KZEpDialogSetTextHandle), 0);
        block->reference = Ref32<void>(nullptr);
        EXPECT_EQ(block.Call(KZEpDialogGetTextHandle), 0);
        // The handle that comes back belongs to the caller, so it is put under an owner at once.
        // The check that it differs from the source matters for this too: two owners of one handle
        // would free it twice.
        OwnedHandle back(LiveHandleFromValue(block->reference.Value()));
        ASSERT_NE(back.get(), nullptr);
        EXPECT_NE(back.get(), source.get());
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(*back.get()), 13),
                  "from a handle");
        block->reference = Ref32<void>(nullptr);
        EXPECT_EQ(block.Call(KZEpDialogSetTextHandle), kEmptyHandle);

        // The two names differ only in case and count as equal, so "vValue" and "VVALUE" name the
        // same variable.
        Block names = On(dialog, "VVALUE");
        names.SetName("vValue");
        EXPECT_EQ(names.Call(KZEpNamesEqual), 0);
        EXPECT_EQ(names->flag1, 1);
        EXPECT_EQ(On(dialog).Call(KZEpDialogClearVariables), 0);
        // The 9 must be overwritten by 0: after the clearing, the variable reads as empty and the
        // call still succeeds.
        block->longint = 9;
        EXPECT_EQ(block.Call(KZEpDialogGetLong), 0);
        EXPECT_EQ(block->longint, 0);
        // One that never opened is closed as well.
        EXPECT_EQ(On(dialog).Call(KZEpDialogClose), 0);
    });
}

TEST_F(EntryDialogs, AnAddressThatIsNoDialogChangesNothing) {
    RunInProcess([] {
        // An address of real memory that holds no dialog. Together with 0 it shows that a number
        // is checked against the known dialogs before anything is read through it.
        uint8_t stranger[64] = {};
        for (const int32_t dialog : {0, Ref32<void>(static_cast<void*>(stranger)).Value()}) {
            for (const int32_t selector :
                 {KZEpDialogClose, KZEpDialogRun, KZEpDialogSetLong, KZEpDialogGetText,
                  KZEpDialogClearVariables, KZEpDialogGetWindow}) {
                Block block = On(dialog, "v");
                // The 5 must survive each call, so a refused selector leaves the block as the
                // package filled it.
                block->longint = 5;
                EXPECT_EQ(block.Call(selector), KZResultNoSuchSelector) << selector;
                EXPECT_EQ(block->longint, 5);
            }
        }
        Block open;
        open.SetName("no such form");
        EXPECT_EQ(open.Call(KZEpDialogOpen), KZResultNoSuchSelector);
        // A failed opening answers 0 for the dialog and leaves no window behind.
        EXPECT_EQ(open->number1, 0);
        EXPECT_EQ(toolbox::FrontWindow(), nullptr);
    });
}

// Each dialog keeps a number of the package's, from 0 on, until it is closed.
TEST_F(EntryDialogs, ADialogKeepsThePackagesNumber) {
    RunInProcess([] {
        const int32_t first = NewDialog();
        const int32_t second = NewDialog();
        Block set = On(first);
        set->number2 = 77;
        EXPECT_EQ(set.Call(KZEpDialogSetUserLong), 0);
        // Setting 77 on the first dialog must not show in the second, which still has its starting
        // 0. Each read begins with -5, so that the 0 has to be written by the call.
        for (const auto& [dialog, kept] : {std::pair{first, 77}, {second, 0}}) {
            Block get = On(dialog);
            get->number2 = -5;
            EXPECT_EQ(get.Call(KZEpDialogGetUserLong), 0);
            EXPECT_EQ(get->number2, kept) << dialog;
        }
        EXPECT_EQ(On(first).Call(KZEpDialogClose), 0);
        Block closed = On(first);
        closed->number2 = -5;
        EXPECT_EQ(closed.Call(KZEpDialogGetUserLong), KZResultNoSuchSelector);
        // After the closing the -5 stays, which tells a refusal apart from a kept number of 0.
        EXPECT_EQ(closed->number2, -5);
        EXPECT_EQ(On(second).Call(KZEpDialogClose), 0);
    });
}

TEST_F(EntryDialogs, AnOpenDialogsWindowTakesTheSizeAsked) {
    RunInProcess([] {
        // This dialog has no form and so no window to size. It is refused in the same way as a
        // number that is no dialog.
        const int32_t unopened = NewDialog();
        Block early = On(unopened);
        early->number2 = 300;
        early->number3 = 200;
        EXPECT_EQ(early.Call(KZEpDialogSizeWindow), KZResultNoSuchSelector);

        Block open;
        open.SetName("attention");
        ASSERT_EQ(open.Call(KZEpDialogOpen), 0);
        WindowPtr window = toolbox::FrontWindow();
        const Rect before = window->portRect;
        struct Case {
            int32_t width, height;
            int16_t result;
        };
        // The sizes are wider than the coordinates of a rectangle, which are 16-bit: 40000 is
        // beyond 32767 and refused, as is a width of 0. Only the last row reaches the window.
        for (const Case& c :
             {Case{0, 200, kBadParameter}, Case{300, 40000, kBadParameter}, Case{320, 180, 0}}) {
            Block size = On(open->number1);
            size->number2 = c.width;
            size->number3 = c.height;
            EXPECT_EQ(size.Call(KZEpDialogSizeWindow), c.result) << c.width << "x" << c.height;
        }
        // Makes sure that the form was not 320 wide from the start, since the check that follows
        // would then prove nothing.
        EXPECT_NE(before.Width(), 320);
        EXPECT_EQ(window->portRect.Width(), 320);
        EXPECT_EQ(window->portRect.Height(), 180);
        EXPECT_EQ(On(open->number1).Call(KZEpDialogClose), 0);
        EXPECT_EQ(On(unopened).Call(KZEpDialogClose), 0);
    });
}

// The program's confirmation, opened through the block, and its context; null when it does not
// open.
DialogContext* OpenConfirmation(Block& open) {
    open.SetName("daccord");
    EXPECT_EQ(open.Call(KZEpDialogOpen), 0);
    // The dialog's number is the 32-bit form of its context's address. Turning it back lets a test
    // set up or inspect the form window directly.
    return static_cast<DialogContext*>(Ref32<void>::FromValue(open->number1).Get());
}

// What the form window recorded of the last drop between the dialog's objects.
TEST_F(EntryDialogs, TheLastDropIsReadBackWithTheNamesOfItsObjects) {
    RunInProcess([] {
        Block open;
        DialogContext* dialog = OpenConfirmation(open);
        ASSERT_NE(dialog, nullptr);
        FormWindow& window = *dialog->formWindow;
        // Old text in both names shows that the selector empties them when there has been no drop,
        // rather than leaving them alone.
        Block before = On(open->number1, "stale");
        before.SetName("stale");
        EXPECT_EQ(before.Call(KZEpDialogGetEventInfo), 0);
        EXPECT_EQ(before->number2, -1) << "no drop yet";
        EXPECT_EQ(before.Alpha(), "");
        EXPECT_EQ(before.Name(), "");

        // No drag takes place: the test writes the fields that a drop would have left in the form
        // window, and the selector only has to report them.
        window.dropSourceObject = FindActiveObjectByVariable(window.formObjects, "mess0");
        window.dropTarget = FindActiveObjectByVariable(window.formObjects, "bCancel");
        ASSERT_NE(window.dropSourceObject, nullptr);
        ASSERT_NE(window.dropTarget, nullptr);
        window.dropSourceRow = 4;
        window.dropTargetRow = 2;
        window.dropSourceProcess = 3;
        window.dropMouse.v = 7;
        window.dropMouse.h = 9;
        Block after = On(open->number1);
        EXPECT_EQ(after.Call(KZEpDialogGetEventInfo), 0);
        EXPECT_EQ(after.Alpha(), "mess0");
        EXPECT_EQ(after.Name(), "bCancel");
        EXPECT_EQ(after->number2, 4);
        EXPECT_EQ(after->number3, 2);
        EXPECT_EQ(after->number4, 3);
        // The mouse position comes packed in one long, vertical in the high word and horizontal in
        // the low one: 7 * 65536 + 9 = 458761.
        EXPECT_EQ(after->longint, 7 << 16 | 9);
        EXPECT_EQ(On(open->number1).Call(KZEpDialogClose), 0);
    });
}

TEST_F(EntryDialogs, TheObjectsOfAVariableTakeADisplayByte) {
    RunInProcess([] {
        Block open;
        DialogContext* dialog = OpenConfirmation(open);
        ASSERT_NE(dialog, nullptr);
        const Handle message = FindActiveObjectByVariable(dialog->formWindow->formObjects, "mess0");
        const Handle button = FindActiveObjectByVariable(dialog->formWindow->formObjects, "bOK");
        ASSERT_NE(message, nullptr);
        ASSERT_NE(button, nullptr);
        Block set = On(open->number1, "mess0");
        // 0x102 has 1 in its second byte and 2 in its lowest. Only the 2 may reach the object.
        set->number2 = 0x102;
        EXPECT_EQ(set.Call(KZEpDialogSetObjectProperty), 0);
        EXPECT_EQ(ObjectAs<ActiveObject>(message).threeState, 2) << "the low byte";
        EXPECT_EQ(ObjectAs<ActiveObject>(button).threeState, 0) << "another variable's";
        EXPECT_EQ(On(open->number1).Call(KZEpDialogClose), 0);
    });
}

// The owner that the package gives a dialog's window comes with the tick it was given at.
TEST_F(EntryDialogs, ADialogsWindowOwnerKeepsItsTick) {
    RunInProcess([] {
        const int32_t dialog = NewDialog();
        auto* context = static_cast<DialogContext*>(Ref32<void>::FromValue(dialog).Get());
        // Looks the dialog up in the current process's list, so it must be called inside the
        // process. The pair -1, -1 means that the list has no entry for it.
        const auto owner = [&] {
            const auto& owners = CurrentProcess->plugins->windowOwners;
            const auto found = std::ranges::find(owners, context, &DialogWindowOwner::dialog);
            return found != owners.end() ? std::pair{found->owner, found->since}
                                         : std::pair{-1, -1};
        };
        struct Case {
            int32_t owner, since;
            std::pair<int32_t, int32_t> kept;
        };
        // The rows build on one another. Owner 12 is stored with tick 500; owner 0 then clears the
        // owner but keeps 500, not the 900 it was given; owner 14 replaces both with 14 and 600.
        for (const Case& c :
             {Case{12, 500, {12, 500}}, Case{0, 900, {0, 500}}, Case{14, 600, {14, 600}}}) {
            Block set = On(dialog);
            set->number2 = c.owner;
            set->number3 = c.since;
            EXPECT_EQ(set.Call(KZEpSetDialogWindowOwner), 0);
            EXPECT_EQ(owner(), c.kept) << c.owner;
        }
        // No tick is put in the block this time, so the selector supplies the current one. The
        // clock may move on between the two readings, so the check is for at least the start.
        Block now = On(dialog);
        now->number2 = 5;
        const auto start = static_cast<int32_t>(toolbox::TickCount());
        EXPECT_EQ(now.Call(KZEpSetDialogWindowOwner), 0);
        EXPECT_GE(owner().second, start) << "the tick of the call";
        EXPECT_EQ(On(dialog).Call(KZEpDialogClose), 0);
        EXPECT_EQ(owner(), std::pair(-1, -1)) << "forgotten with the dialog";
        EXPECT_EQ(On(dialog).Call(KZEpSetDialogWindowOwner), KZResultNoSuchSelector);
    });
}

TEST_F(EntryDialogs, PicturesOfTheResourcesAreAppendedToAPictureArray) {
    RunInProcess([] {
        const int32_t dialog = NewDialog();
        ASSERT_EQ(On(dialog, "aPictures").Call(KZEpDialogNewPictureArray), 0);
        // The program has pictures 651 and 996 but no 9999. An id that is not found is passed over
        // without an error.
        const int16_t ids[] = {651, 9999, 996};
        struct Case {
            const int16_t* ids;
            int32_t count;
            int16_t result;
            int32_t size;
        };
        // The array keeps growing from row to row. Three ids add two pictures, the next single one
        // makes 3, and the remaining rows leave it at 3. A null list is refused only when the
        // count says that there is something in it.
        for (const Case& c :
             {Case{ids, 3, 0, 2}, Case{ids, 1, 0, 3}, Case{nullptr, 2, kBadParameter, 3},
              Case{ids, -1, kBadParameter, 3}, Case{nullptr, 0, 0, 3}}) {
            Block append = On(dialog, "aPictures");
            append->reference = Ref32<void>(const_cast<int16_t*>(c.ids));
            append->number2 = c.count;
            EXPECT_EQ(append.Call(KZEpDialogAppendPictureResources), c.result) << c.count;
            Block size = On(dialog, "aPictures");
            EXPECT_EQ(size.Call(KZEpDialogArraySize), 0);
            EXPECT_EQ(size->number2, c.size) << c.count;
        }
        EXPECT_EQ(On(dialog).Call(KZEpDialogClose), 0);
    });
}

TEST_F(EntryDialogs, ArraysInDialogVariablesGrowShrinkAndAreSearched) {
    RunInProcess([] {
        const int32_t dialog = NewDialog();
        Block numbers = On(dialog, "aNumbers");
        EXPECT_EQ(numbers.Call(KZEpDialogNewLongArray), 0);
        for (const int32_t value : {10, 20, 30}) {
            // Index -1 appends, so the three values become elements 1 to 3. It is set anew on each
            // pass because number2 serves for both input and answer in other array selectors.
            numbers->number2 = -1;
            numbers->number3 = value;
            EXPECT_EQ(numbers.Call(KZEpDialogSetArrayNumber), 0);
        }
        EXPECT_EQ(numbers.Call(KZEpDialogArraySize), 0);
        EXPECT_EQ(numbers->number2, 3);
        numbers->number2 = 2;
        EXPECT_EQ(numbers.Call(KZEpDialogGetArrayLong), 0);
        EXPECT_EQ(numbers->number3, 20);
        // The search takes its starting element in number2 and answers the position there too:
        // from 1, the value 30 is found at 3.
        numbers->number2 = 1;
        numbers->longint = 30;
        EXPECT_EQ(numbers.Call(KZEpDialogArrayFindLong), 0);
        EXPECT_EQ(numbers->number2, 3);
        // Deletes two elements from the first on, so that only the 30 is left and the size becomes
        // 1.
        numbers->number2 = 1;
        numbers->number3 = 2;
        EXPECT_EQ(numbers.Call(KZEpDialogArrayDelete), 0);
        EXPECT_EQ(numbers.Call(KZEpDialogArraySize), 0);
        EXPECT_EQ(numbers->number2, 1);
        // Element 5 of a one-element array reads as nothing.
        numbers->number2 = 5;
        // The 77 has to be replaced by 0: reading past the end succeeds and gives an empty value,
        // not the old contents of the block.
        numbers->number3 = 77;
        EXPECT_EQ(numbers.Call(KZEpDialogGetArrayLong), 0);
        EXPECT_EQ(numbers->number3, 0);

        Block texts = On(dialog, "aTexts");
        EXPECT_EQ(texts.Call(KZEpDialogNewStringArray), 0);
        texts->number2 = -1;
        texts.SetName("first");
        EXPECT_EQ(texts.Call(KZEpDialogSetArrayText), 0);
        texts->number2 = 1;
        texts.SetName("");
        EXPECT_EQ(texts.Call(KZEpDialogGetArrayText), 0);
        EXPECT_EQ(texts.Name(), "first");

        // A variable that holds a plain number has the size -1. This tells it apart from an empty
        // array, and the call itself is no error.
        Block scalar = On(dialog, "vScalar");
        scalar->longint = 1;
        EXPECT_EQ(scalar.Call(KZEpDialogSetLong), 0);
        EXPECT_EQ(scalar.Call(KZEpDialogArraySize), 0);
        EXPECT_EQ(scalar->number2, -1);
        EXPECT_EQ(On(dialog).Call(KZEpDialogClose), 0);
    });
}

// A text element longer than the block's name comes whole into the package's own handle.
TEST_F(EntryDialogs, ATextElementIsReadWholeIntoAHandle) {
    RunInProcess([] {
        const int32_t dialog = NewDialog();
        // 300 characters are more than a length byte can count, since that ends at 255. Only a
        // handle can carry such a text whole.
        const std::string longText(300, 'k');
        const Handle given =
            toolbox::CopyPointerToHandle(longText.data(), int32_t(longText.size()));
        Block texts = On(dialog, "aTexts");
        EXPECT_EQ(texts.Call(KZEpDialogNewTextArray), 0);
        texts->number2 = -1;
        texts->reference = Ref32<void>(static_cast<void*>(given));
        EXPECT_EQ(texts.Call(KZEpDialogSetArrayTextHandle), 0);

        // Starts at 4 bytes, so the selector must resize the caller's handle to take the 300
        // characters. The same handle is used again for the missing element 5, which must shrink
        // it to 0 instead of leaving the long text.
        const Handle read = toolbox::NewHandle(4);
        for (const auto& [index, expected] :
             {std::pair<int32_t, std::string>{1, longText}, {5, ""}}) {
            Block element = On(dialog, "aTexts");
            element->number2 = index;
            element->reference = Ref32<void>(static_cast<void*>(read));
            EXPECT_EQ(element.Call(KZEpDialogGetArrayTextHandle), 0) << index;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(*read),
                                  size_t(toolbox::GetHandleSize(read))),
                      expected)
                << index;
        }
        Block noHandle = On(dialog, "aTexts");
        noHandle->number2 = 1;
        EXPECT_EQ(noHandle.Call(KZEpDialogGetArrayTextHandle), kEmptyHandle);
        // Neither call took over its handle, so both are still the caller's to dispose of. That
        // includes the one whose text was put into the array.
        toolbox::DisposeHandle(read);
        toolbox::DisposeHandle(given);
    });
}

TEST_F(EntryDialogs, TheObjectsOfAVariableAreEnabledAndDisabled) {
    RunInProcess([] {
        Block open;
        open.SetName("attention");
        ASSERT_EQ(open.Call(KZEpDialogOpen), 0);
        const int32_t dialog = open->number1;
        auto* context = static_cast<DialogContext*>(Ref32<void>::FromValue(dialog).Get());
        Block button = On(dialog, "bOK");
        // Disabled first and then enabled, so that both directions are seen to change the button.
        button->flag1 = 0;
        EXPECT_EQ(button.Call(KZEpDialogEnableButton), 0);
        EXPECT_FALSE(IsDialogVariableEnabled(*context, "bOK"));
        button->flag1 = 1;
        EXPECT_EQ(button.Call(KZEpDialogEnableButton), 0);
        EXPECT_TRUE(IsDialogVariableEnabled(*context, "bOK"));

        KZRect rect{};
        // number2 holds the address of the caller's rectangle. Reading fills it and moving takes
        // the new place from it, so the same block serves for both.
        button->number2 = Ref32<void>(static_cast<void*>(&rect)).Value();
        EXPECT_EQ(button.Call(KZEpDialogGetObjectRect), 0);
        EXPECT_LT(rect.top, rect.bottom);
        const KZRect moved{int16_t(rect.top + 5), 10, int16_t(rect.bottom + 5), 90};
        rect = moved;
        EXPECT_EQ(button.Call(KZEpDialogMoveObject), 0);
        // Emptied after the move, so the place checked below comes from the object and not from
        // what the test had left in the rectangle.
        rect = {};
        EXPECT_EQ(button.Call(KZEpDialogGetObjectRect), 0);
        EXPECT_EQ(rect.left, 10);
        EXPECT_EQ(rect.bottom, moved.bottom);
        // A rectangle address of 0 is refused before anything is written.
        button->number2 = 0;
        EXPECT_EQ(button.Call(KZEpDialogGetObjectRect), kBadParameter);
        EXPECT_EQ(On(dialog).Call(KZEpDialogClose), 0);
    });
}

// Whether something of the window waits to be drawn, wherever the desktop keeps it.
bool WaitsForUpdate(WindowPtr window) {
    // An update may wait in the window itself or in the scheduler's entry for it, so both are
    // looked at. A window without an entry is judged by its own region alone.
    const SchedulerWindowEntry* entry = FindSchedulerWindow(window);
    return !window->updateRegion.IsEmpty() || (entry != nullptr && !entry->pendingUpdate.IsEmpty());
}

TEST_F(EntryDialogs, RedrawingAnObjectWaitsForTheDialogsUpdate) {
    RunInProcess([] {
        Block open;
        open.SetName("attention");
        ASSERT_EQ(open.Call(KZEpDialogOpen), 0);
        const int32_t dialog = open->number1;
        const WindowPtr window = toolbox::FrontWindow();
        // A name that no object bears goes first: the call still answers 0 but marks nothing for
        // drawing. The button then does leave an update waiting.
        for (const auto& [name, waits] : {std::pair{"nothing", false}, {"bOK", true}}) {
            // Beginning and ending an update empties the window's own region. The scheduler's
            // pending one is emptied by hand as well, or the update left from the opening would
            // pass for the redraw's.
            toolbox::BeginUpdate(window);
            toolbox::EndUpdate(window);
            if (SchedulerWindowEntry* entry = FindSchedulerWindow(window)) {
                entry->pendingUpdate = Region();
            }
            // Checked before each call, because an update that was already waiting would make the
            // result below meaningless.
            ASSERT_FALSE(WaitsForUpdate(window));
            EXPECT_EQ(On(dialog, name).Call(KZEpDialogRedrawObject), 0);
            EXPECT_EQ(WaitsForUpdate(window), waits) << name;
        }
        EXPECT_EQ(On(dialog).Call(KZEpDialogClose), 0);
    });
}

TEST_F(EntryDialogs, AConfirmationAnswersWhatTheUserChose) {
    const uint8_t message[] = "\x0bSave them?";
    for (const auto& [button, answer] : {std::pair{"bOK", 1}, {"bCancel", 0}}) {
        // Queued before the confirmation is called, since the call does not return until a button
        // has been chosen.
        ClickDialogObjectWhenShown(button);
        RunInProcess([&] {
            Block block;
            block->number1 = Ref32<void>(const_cast<uint8_t*>(message)).Value();
            // Starts at 7, which is neither answer, so the 0 for a cancelled confirmation has to
            // be written by the call.
            block->number2 = 7;
            EXPECT_EQ(block.Call(KZEpConfirm), 0);
            EXPECT_EQ(block->number2, answer) << button;
        });
    }
    Block none;
    EXPECT_EQ(none.Call(KZEpAlert), kBadParameter);
}

// Where nobody can answer the editor, the package is told that it is not available, and the text
// of its formula stays as it was.
TEST_F(EntryDialogs, TheFormulaEditorTakesAFormulaOfThePackages) {
    RunInProcess([] {
        const Handle formula = toolbox::NewHandle(24);
        ASSERT_NE(formula, nullptr);
        // A pattern in every byte makes a change to the formula visible. Below, the size and the
        // last byte are checked.
        std::memset(*formula, 7, 24);
        struct Case {
            int16_t table;
            Handle handle;
            int16_t result;
        };
        // The table is checked as well as the handle: the first row passes both checks and gets as
        // far as the editor, while the other two are refused for their parameters.
        for (const Case& c :
             {Case{0, formula, KZResultNotAvailable}, Case{0, nullptr, kBadParameter},
              Case{5, formula, KZResultBadTable}}) {
            Block edit;
            edit->table = c.table;
            edit->reference = Ref32<void>(static_cast<void*>(c.handle));
            edit->number1 = -1;
            EXPECT_EQ(edit.Call(KZEpFormulaEditor), c.result) << c.table;
            // The starting -1 stays when a parameter is refused. Once the request has been
            // accepted the number is reset to 0, even though the editor is not available.
            EXPECT_EQ(edit->number1, c.result == KZResultNotAvailable ? 0 : -1) << c.table;
        }
        EXPECT_EQ(toolbox::GetHandleSize(formula), 24);
        EXPECT_EQ((*formula)[23], 7);
        toolbox::DisposeHandle(formula);
    });
}

// The answer comes back into the package's text only when the user accepts it.
TEST_F(EntryDialogs, AQuestionGivesBackTheTypedAnswer) {
    // The length byte and the text are separate literals because a hexadecimal escape takes in all
    // the hex digits after it: in one literal, the C of "City?" would be read as part of the
    // number.
    const uint8_t prompt[] =
        "\x05"
        "City?";
    const uint8_t accept[] =
        "\x04"
        "Take";
    // Room for a length byte and 80 characters. The buffer both offers a first answer and receives
    // the typed one.
    uint8_t answer[81] =
        "\x05"
        "Paris";
    // The typing is queued before the question appears. The newline accepts the answer.
    user::Type("Rome\n");
    int accepted = -1;
    RunInProcess([&] {
        Block block;
        block->number1 = Ref32<void>(const_cast<uint8_t*>(prompt)).Value();
        block->number2 = Ref32<void>(answer).Value();
        block->number3 = Ref32<void>(const_cast<uint8_t*>(accept)).Value();
        EXPECT_EQ(block.Call(KZEpAsk), 0);
        accepted = block->flag1;
    });
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(answer + 1), answer[0]), "Rome");

    // The buffer still holds "Rome" from the accepted question. Cancelling must leave it so, and
    // flag1 tells the two outcomes apart.
    ClickDialogObjectWhenShown("bCancel");
    RunInProcess([&] {
        Block block;
        block->number1 = Ref32<void>(const_cast<uint8_t*>(prompt)).Value();
        // No third text is given this time, and the question still works, so only the prompt is
        // required. The last call below shows that leaving out the prompt is refused.
        block->number2 = Ref32<void>(answer).Value();
        EXPECT_EQ(block.Call(KZEpAsk), 0);
        accepted = block->flag1;
    });
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(answer + 1), answer[0]), "Rome");
    Block noPrompt;
    noPrompt->number2 = Ref32<void>(answer).Value();
    EXPECT_EQ(noPrompt.Call(KZEpAsk), kBadParameter);
}

TEST_F(EntryDialogs, EnteringADialogPutsItsVariablesInPlaceUntilItIsLeft) {
    RunInProcess([] {
        const int32_t dialog = NewDialog();
        // Kept for comparison: entering a dialog swaps the process's variable table for the
        // dialog's, and leaving must bring back exactly this one.
        VariableTable* const own = CurrentLanguageState().variables;
        Block enter = On(dialog);
        EXPECT_EQ(enter.Call(KZEpDialogEnterContext), 0);
        EXPECT_NE(CurrentLanguageState().variables, own);
        EXPECT_TRUE(CurrentProcess->inDialog);
        Block wrong = On(dialog);
        // Entering gives back a number that leaving must present again. One more than that number
        // is refused, and the dialog stays entered.
        wrong->number2 = enter->number2 + 1;
        EXPECT_EQ(wrong.Call(KZEpDialogLeaveContext), KZResultNoSuchSelector);
        EXPECT_EQ(enter.Call(KZEpDialogLeaveContext), 0);
        EXPECT_EQ(CurrentLanguageState().variables, own);
        EXPECT_FALSE(CurrentProcess->inDialog);
        // The number is used up by the first leaving. A second one with the same block finds
        // nothing to leave.
        EXPECT_EQ(enter.Call(KZEpDialogLeaveContext), KZResultNoSuchSelector);
        // Closing an entered dialog leaves it first.
        EXPECT_EQ(enter.Call(KZEpDialogEnterContext), 0);
        EXPECT_EQ(On(dialog).Call(KZEpDialogClose), 0);
        // Without this restoring, the process would go on with the variable table of a dialog that
        // has been closed.
        EXPECT_EQ(CurrentLanguageState().variables, own);
    });
}

// A dialog belongs to the process that made it: another one cannot use it, and one left unclosed
// ends with its process.
// What the area procedures saw: each event code, and whether the reference that the load set
// came back with every later event.
struct AreaSeen {
    std::vector<int16_t> events;
    bool referenceKept = true;
    bool forgedCalled = false;
};
// The area procedures are given no data of the test's, so they record here. Each test empties it
// before opening the form.
AreaSeen Areas;
constexpr int32_t kAreaState = 4321;

void WatchArea(int32_t* reference, uint8_t* name, KZRect*, KZAreaEvent* event) {
    // Events of areas with other names are ignored. The name starts with its length byte, like the
    // other names handed to procedures.
    if (std::string_view(reinterpret_cast<const char*>(name + 1), name[0]) != "vCheckList") return;
    Areas.events.push_back(event->what);
    // The load stores 4321 in the area's reference, and each later event must bring the same
    // number back. A lost or foreign reference clears referenceKept.
    if (event->what == KZAreaInitialise) {
        *reference = kAreaState;
    } else if (*reference != kAreaState) {
        Areas.referenceKept = false;
    }
    // The area takes the entry, so that keys come to it.
    if (event->what == kAreaQueryEvent) event->message = kAreaTakesEvents;
}

// Stands for an address that was never bound. It does nothing but leave a mark, so a single call
// of it is enough to fail the test.
void ForgedArea(int32_t*, uint8_t*, KZRect*, KZAreaEvent*) {
    Areas.forgedCalled = true;
}

// Gives the number under which a procedure is handed over in the block's longint. Both tests make
// theirs in this way, so only the binding differs between them.
int32_t ProcedureSlot(void (*procedure)(int32_t*, uint8_t*, KZRect*, KZAreaEvent*)) {
    return static_cast<int32_t>(KZAddressToSlot(reinterpret_cast<void*>(procedure)));
}

class EntryDialogAreas : public EntryDialogs {
protected:
    enum class Binding { Bound, OnlyStored };
    // Opens the program's tool bars form, whose plug-in area no package serves, with the area's
    // variable holding the address; then a click and a key in the area, and OK.
    void RunAreaDialog(int32_t address, Binding binding);
};

void EntryDialogAreas::RunAreaDialog(int32_t address, Binding binding) {
    const bool bind = binding == Binding::Bound;
    // The click, the key and the closing click are queued in this order before the dialog runs.
    // The click comes first because it gives the area the entry, and the key would otherwise go
    // elsewhere.
    user::Then([] { user::Click(CentreOfDialogObject("vCheckList")); });
    user::Type("x");
    ClickDialogObjectWhenShown("bOK");
    RunInProcess([&] {
        const int32_t context = NewDialog();
        // A bound procedure goes through the binding selector under the area's own name. The other
        // case writes the same number as a plain long, under the name with # added, so nothing
        // records it as a procedure.
        Block area = On(context, bind ? "vCheckList" : "vCheckList#");
        area->longint = address;
        EXPECT_EQ(area.Call(bind ? KZEpDialogBindAreaProc : KZEpDialogSetLong), 0);
        Block open;
        open.SetName("ToolbarsUser");
        // The form opens in the dialog prepared above, so that the area finds its variable already
        // set when it loads.
        open->number4 = context;
        ASSERT_EQ(open.Call(KZEpDialogOpen), 0);
        EXPECT_EQ(On(context).Call(KZEpDialogRun), 0);
        EXPECT_EQ(On(context).Call(KZEpDialogClose), 0);
    });
}

TEST_F(EntryDialogAreas, ABoundProcedureServesThePluginAreaFromItsLoadToItsRelease) {
    Areas = {};
    RunAreaDialog(ProcedureSlot(&WatchArea), Binding::Bound);
    const std::vector<int16_t>& seen = Areas.events;
    // Stops here if no event came, because front and back of an empty list are not allowed.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), KZAreaInitialise);
    EXPECT_EQ(seen.back(), KZAreaRelease);
    // These must each have arrived at some time between the load and the release. Their order
    // among themselves is left open, as drawing and focus may come more than once.
    for (const int16_t code : {kAreaUpdateEvent, kAreaFocusGainedEvent, int16_t{1}, int16_t{3}}) {
        EXPECT_NE(std::ranges::find(seen, code), seen.end()) << code;
    }
    EXPECT_TRUE(Areas.referenceKept);
}

// A method or a package may store any number in the variable: only a bound procedure is called.
TEST_F(EntryDialogAreas, AnAddressThatWasNeverBoundIsNotCalled) {
    Areas = {};
    RunAreaDialog(ProcedureSlot(&ForgedArea), Binding::OnlyStored);
    EXPECT_FALSE(Areas.forgedCalled);
}

// The option bytes need a dialog that was handed out; none at all is no error.
TEST_F(EntryDialogs, OptionBytesAreKeptOnlyForALiveDialog) {
    RunInProcess([] {
        const int32_t dialog = NewDialog();
        for (const int32_t selector : {KZEpDialogSetFlagA, KZEpDialogSetFlagB}) {
            Block set = On(dialog);
            set->number2 = 1;
            EXPECT_EQ(set.Call(selector), 0) << selector;
            // Dialog 0 is accepted but must leave nothing behind, as the single entry counted
            // below shows.
            EXPECT_EQ(On(0).Call(selector), 0) << selector;
            uint8_t stranger[16] = {};
            EXPECT_EQ(On(Ref32<void>(static_cast<void*>(stranger)).Value()).Call(selector),
                      KZResultNoSuchSelector)
                << selector;
        }
        const std::vector<DialogOptionBytes>& options = CurrentProcess->plugins->optionBytes;
        // Both selectors write into one entry of the dialog: the first byte from one, the second
        // from the other. The calls with 0 and with the foreign address have added none.
        ASSERT_EQ(options.size(), 1u);
        EXPECT_EQ(options[0].first, 1);
        EXPECT_EQ(options[0].second, 1);
        EXPECT_EQ(On(dialog).Call(KZEpDialogClose), 0);
        // The entry goes with the dialog, so a later dialog at the same address cannot inherit its
        // bytes.
        EXPECT_TRUE(CurrentProcess->plugins->optionBytes.empty());
    });
}

TEST_F(EntryDialogs, ADialogIsItsProcesssOwn) {
    int32_t dialog = 0;
    // The process ends without closing its dialog, so the number is out of date by the time the
    // second process tries it.
    RunInProcess([&] { dialog = NewDialog(); });
    RunInProcess([&] {
        Block block = On(dialog, "v");
        EXPECT_EQ(block.Call(KZEpDialogSetLong), KZResultNoSuchSelector);
    });
}

// Dialog arrays filled from the structure and from a text of the package's.
class EntryDialogLists : public DatabaseTest {
protected:
    EntryDialogLists() {
        // The order of the fields matters: the expected lists below name them in the order in
        // which they are declared here.
        EXPECT_EQ(OpenTables("  - {name: People, fields: [{name: Name, type: alpha}, {name: Age, "
                             "type: longint}, {name: Notes, type: text}, {name: Photo, type: "
                             "picture}]}\n"),
                  "");
    }

    // The array's elements, or "size N" when reading one fails.
    static std::string Elements(int32_t dialog, std::string_view name) {
        Block size = On(dialog, name);
        if (size.Call(KZEpDialogArraySize) != 0 || size->number2 < 0) {
            return "size " + std::to_string(size->number2);
        }
        std::string elements;
        // Elements count from 1. Each one is followed by a semicolon, so an empty element would
        // still show and "red;green;blue;" stands for exactly three.
        for (int32_t i = 1; i <= size->number2; ++i) {
            Block element = On(dialog, name);
            element->number2 = i;
            EXPECT_EQ(element.Call(KZEpDialogGetArrayText), 0);
            elements += std::string(element.Name()) + ";";
        }
        return elements;
    }
};

TEST_F(EntryDialogLists, FieldNamesLeaveOutTheListedTypes) {
    RunInProcess([] {
        const int32_t dialog = NewDialog();
        const struct {
            int16_t table;
            uint8_t excluded[4];
            int16_t result;
            const char* elements;
        } cases[] = {
            {1, {}, 0, "Name;Age;Notes;Photo;"},
            {1, {KZFieldText, KZFieldPicture}, 0, "Name;Age;"},
            // A zero ends the list, so what follows it counts for nothing.
            {1, {KZFieldLongint, 0, KZFieldAlpha}, 0, "Name;Notes;Photo;"},
            {0, {}, KZResultBadTable, "size -1"},
            {2, {}, KZResultBadTable, "size -1"},
        };
        for (const auto& c : cases) {
            // The array's name contains the table number, so the refused tables 0 and 2 look at
            // arrays that were never made and give -1. The three rows of table 1 share one array,
            // which shows that filling replaces the old elements.
            Block fill = On(dialog, "aFields" + std::to_string(c.table));
            fill->table = c.table;
            // The four bytes of number2 hold up to four field types, one in each, in the order
            // they have in memory. All zeros leave out nothing.
            std::memcpy(&fill->number2, c.excluded, sizeof c.excluded);
            EXPECT_EQ(fill.Call(KZEpDialogFillArrayWithFields), c.result) << c.elements;
            EXPECT_EQ(Elements(dialog, "aFields" + std::to_string(c.table)), c.elements);
        }
    });
}

TEST_F(EntryDialogLists, AnArrayIsFilledFromTheLinesOfAText) {
    RunInProcess([] {
        const int32_t dialog = NewDialog();
        // The carriage returns separate the lines and count towards the length: 3 + 1 + 5 + 1 + 4
        // = 14.
        const Handle text = toolbox::CopyPointerToHandle("red\rgreen\rblue", 14);
        Block fill = On(dialog, "aColours");
        fill->reference = Ref32<void>(static_cast<void*>(text));
        EXPECT_EQ(fill.Call(KZEpDialogFillArrayFromText), 0);
        EXPECT_EQ(Elements(dialog, "aColours"), "red;green;blue;");
        EXPECT_EQ(toolbox::GetHandleSize(text), 14) << "the text stays the package's";
        Block unknownSplit = On(dialog, "aOther");
        unknownSplit->reference = fill->reference;
        // A way of splitting that the selector does not know is refused, even though the text
        // itself is good. The first call did without this number and split at the line ends.
        unknownSplit->number2 = 9;
        EXPECT_EQ(unknownSplit.Call(KZEpDialogFillArrayFromText), kBadParameter);
        Block noText = On(dialog, "aOther");
        EXPECT_EQ(noText.Call(KZEpDialogFillArrayFromText), kEmptyHandle);
        // Neither refused call has made the array, so the variable does not even have a size of 0.
        EXPECT_EQ(Elements(dialog, "aOther"), "size -1");
        toolbox::DisposeHandle(text);
    });
}

}  // namespace
}  // namespace kz::test
