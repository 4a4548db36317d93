// Modeless dialogs of packages: a dialog keeps a long of the package's, and once made modeless it
// is offered the process's events through the package's procedure, which runs each through the
// dialog and closes it when it is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/entry_test_block.h"
#include "forms/dialogs/dialog_user.h"
#include "platform/result_code.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

class EntryModelessDialogs : public EngineTest {
protected:
    EntryModelessDialogs() { UseProgramResources(); }
};

Block On(int32_t dialog) {
    Block block;
    block->number1 = dialog;
    return block;
}

// The program's attention alert, opened as a plain window: 0 when it does not open.
int32_t OpenAttention() {
    Block open;
    open.SetName("attention");
    EXPECT_EQ(open.Call(KZEpDialogOpen), 0);
    return open->number1;
}

struct Offered {
    std::vector<int> events;
    std::string object;
    int ended = -1;
};
Offered Seen;

// Runs the event through the dialog and closes it once it is done, as the class library does.
int32_t RunThroughDialog(int32_t dialog, KZEventRecord* event) {
    Seen.events.push_back(event->what);
    Block step = On(dialog);
    step->number3 = Ref32<void>(static_cast<void*>(event)).Value();
    EXPECT_EQ(step.Call(KZEpDialogDoEvent), 0);
    if (step->longint == 0) return 0;
    if (step->integer != 0) {
        Seen.object = std::string(step.Alpha());
        Seen.ended = step->flag2;
    }
    if (step->flag2 != 0) {
        EXPECT_EQ(On(dialog).Call(KZEpDialogCloseModeless), 0);
    }
    return 1;
}

KZEventRecord At(int16_t what, Point where) {
    return {.what = what, .whereV = where.v, .whereH = where.h};
}

TEST_F(EntryModelessDialogs, ADialogKeepsItsOwnLong) {
    RunInProcess([] {
        const int32_t first = OpenAttention();
        const int32_t second = OpenAttention();
        Block set = On(first);
        set->number2 = 77;
        EXPECT_EQ(set.Call(KZEpDialogSetUserLong), 0);
        Block read = On(first);
        EXPECT_EQ(read.Call(KZEpDialogGetUserLong), 0);
        EXPECT_EQ(read->number2, 77);
        Block other = On(second);
        EXPECT_EQ(other.Call(KZEpDialogGetUserLong), 0);
        EXPECT_EQ(other->number2, 0);
        EXPECT_EQ(On(first).Call(KZEpDialogClose), 0);
        EXPECT_EQ(On(first).Call(KZEpDialogGetUserLong), KZResultNoSuchSelector);
        EXPECT_EQ(On(second).Call(KZEpDialogClose), 0);
    });
}

// Null events reach the dialog but are never used up; the user's click on its button ends it, and
// the procedure closes it, after which nothing more is offered to it.
TEST_F(EntryModelessDialogs, AModelessDialogIsOfferedTheEventsOfItsWindow) {
    Seen = {};
    ClickDialogObjectWhenShown("bOK");
    RunInProcess([] {
        Block unopened;
        EXPECT_EQ(unopened.Call(KZEpDialogNew), 0);
        Block refused = On(unopened->number1);
        refused->number2 = Ref32<void>(reinterpret_cast<void*>(&RunThroughDialog)).Value();
        EXPECT_EQ(refused.Call(KZEpDialogRunModeless), KZResultNoSuchSelector) << "not open";

        const int32_t dialog = OpenAttention();
        Block modeless = On(dialog);
        modeless->number2 = Ref32<void>(reinterpret_cast<void*>(&RunThroughDialog)).Value();
        ASSERT_EQ(modeless.Call(KZEpDialogRunModeless), 0);

        const auto dispatch = [](KZEventRecord event) {
            Block block;
            block->reference = Ref32<void>(static_cast<void*>(&event));
            EXPECT_EQ(block.Call(KZEpDialogDispatchEvent), 0);
            return block->number2;
        };
        EXPECT_EQ(dispatch(At(0, {})), 0) << "a null event is not used up";
        EXPECT_EQ(dispatch(At(1, {1000, 1000})), 0) << "a click elsewhere is not offered";
        Seen.events.clear();
        // The process's own loop, as an engine task runs it.
        for (int pass = 0; pass < 600 && Seen.ended != 1; ++pass) {
            EventRecord event;
            if (!toolbox::WaitNextEvent(kEveryEvent, event, 1)) event = {};
            static_cast<void>(dispatch(ToEntryEvent(event)));
        }
        EXPECT_EQ(On(dialog).Call(KZEpDialogGetUserLong), KZResultNoSuchSelector) << "closed";
    });
    EXPECT_NE(std::ranges::find(Seen.events, 1), Seen.events.end()) << "the click was offered";
    EXPECT_EQ(Seen.object, "bOK");
    EXPECT_EQ(Seen.ended, 1);
}

int32_t KZ_CALL TakeNothing(int32_t, KZEventRecord*) {
    return 0;
}

TEST_F(EntryModelessDialogs, TheModelessListIsWalkedInTheOrderDialogsJoinedIt) {
    RunInProcess([] {
        const int32_t procedure = Ref32<void>(reinterpret_cast<void*>(&TakeNothing)).Value();
        const int32_t first = OpenAttention();
        const int32_t second = OpenAttention();
        const int32_t plain = OpenAttention();
        for (const auto& [dialog, options] : {std::pair{first, 5}, {second, 6}}) {
            Block modeless = On(dialog);
            modeless->number2 = procedure;
            modeless->number3 = options;
            modeless->number4 = options * 100;
            ASSERT_EQ(modeless.Call(KZEpDialogRunModeless), 0);
        }
        struct Case {
            int32_t from, next, procedure, options, windowOptions;
        };
        for (const Case& c :
             {Case{0, first, procedure, 5, 500}, Case{first, second, procedure, 6, 600},
              Case{second, 0, 0, 0, 0}, Case{plain, 0, 0, 0, 0}}) {
            Block walk = On(c.from);
            walk->number2 = walk->number3 = walk->number4 = -7;
            EXPECT_EQ(walk.Call(KZEpDialogNextModeless), 0);
            EXPECT_EQ(walk->number1, c.next) << c.from;
            EXPECT_EQ(walk->number2, c.procedure) << c.from;
            EXPECT_EQ(walk->number3, c.options) << c.from;
            EXPECT_EQ(walk->number4, c.windowOptions) << c.from;
        }
        for (const int32_t dialog : {first, second, plain}) {
            EXPECT_EQ(On(dialog).Call(KZEpDialogClose), 0);
        }
        Block after = On(0);
        EXPECT_EQ(after.Call(KZEpDialogNextModeless), 0);
        EXPECT_EQ(after->number1, 0) << "closing leaves the list";
    });
}

// A package that runs its own loop hands each event to the dialog until the dialog is done.
TEST_F(EntryModelessDialogs, AnEventLoopOfThePackagesFiltersEventsThroughTheDialog) {
    ClickDialogObjectWhenShown("bOK");
    int taken = 0;
    int done = 0;
    RunInProcess([&] {
        const int32_t dialog = OpenAttention();
        Block missing = On(dialog);
        EXPECT_EQ(missing.Call(KZEpDialogFilterEvent), kBadParameter) << "no event";
        for (int pass = 0; pass < 600 && done == 0; ++pass) {
            EventRecord event;
            if (!toolbox::WaitNextEvent(kEveryEvent, event, 1)) continue;
            KZEventRecord record = ToEntryEvent(event);
            Block filter = On(dialog);
            filter->number3 = Ref32<void>(static_cast<void*>(&record)).Value();
            EXPECT_EQ(filter.Call(KZEpDialogFilterEvent), 0);
            taken += filter->flag2;
            done = filter->flag1;
        }
        EXPECT_EQ(On(dialog).Call(KZEpDialogClose), 0);
    });
    EXPECT_GT(taken, 0);
    EXPECT_EQ(done, 1) << "the click on OK ended it";
}

}  // namespace
}  // namespace kz::test
