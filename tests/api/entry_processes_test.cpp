// The process selectors, as a package starts, steers and watches processes of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "api/entry_test_block.h"
#include "db/engine/data_file.h"
#include "db/engine/records/sequence_numbers.h"
#include "platform/result_code.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/windows.h"
#include "shell/application.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/progress/progress_state.h"
#include "support/application_text.h"
#include "support/database_fixture.h"
#include "support/sample_users.h"

namespace kz::test {
namespace {

// The body is a plain function that a package hands over by address, so it can report only through
// globals. Runs goes back to 0 for each test of the fixture, Parameter does not.
int Runs = 0;
int32_t Parameter = 0;

// A package's process body: it counts its turns and waits between them.
void KZ_CALL PackageBody(int32_t parameter) {
    // The body never ends by itself. A stop merely raises abortRequested, which is looked at after
    // every yield, and leaving the loop is what ends the process.
    Parameter = parameter;
    for (;;) {
        ++Runs;
        Block yield;
        static_cast<void>(yield.Call(KZEpYieldTime));
        if (CurrentProcess->abortRequested) break;
    }
}

class EntryProcesses : public EngineTest {
protected:
    EntryProcesses() { Runs = 0; }

    // Sends a process number in number1 and a second number in number2, expects success and
    // returns number2. That is where KZEpGetProcessInfo puts the state; a selector that answers
    // nothing there gives the second number back.
    static int32_t Ask(int32_t selector, int32_t process, int32_t second = 0) {
        Block block;
        block->number1 = process;
        block->number2 = second;
        EXPECT_EQ(block.Call(selector), 0) << selector;
        return block->number2;
    }
};

// The other processes are asked to end before the program exits.
TEST_F(EntryProcesses, APackageQuitsTheProgram) {
    // The sleeper starts before EXPECT_EXIT, so the child process in which the quit runs has it
    // too. It leaves its loop only once it is asked to end, so its line on stderr shows that it
    // was asked and had a turn to finish.
    StartProcess([] {
        while (!CurrentProcess->abortRequested) DelayCurrentProcess(100000);
        std::fputs("the sleeper ended\n", stderr);
    });
    // The pattern covers the whole of stderr, so the test also fails if the quit comes back to its
    // caller and the second line is written.
    EXPECT_EXIT(RunInProcess([] {
                    Block quit;
                    static_cast<void>(quit.Call(KZEpQuit));
                    std::fputs("the quit returned\n", stderr);
                }),
                testing::ExitedWithCode(0), "^the sleeper ended\n$");
}

TEST_F(EntryProcesses, APackageStartsPausesAndStopsItsProcess) {
    ProcessNumber started = 0;
    RunInProcess([&] {
        Block start;
        start->reference = Ref32<void>(reinterpret_cast<void*>(&PackageBody));
        start.SetAlpha("Package work");
        EXPECT_EQ(start.Call(KZEpStartProcess), 0);
        // The new process's number comes back in number1 and is kept outside the lambda, because
        // the process goes on after its starter has ended.
        started = start->number1;
    });
    ASSERT_GT(started, 0);
    // The body stores its parameter first of all, so this shows as well that the new process has
    // already had a turn.
    EXPECT_EQ(Parameter, 1);
    EXPECT_EQ(GetProcessKind(started), ProcessKind::Package);

    Block info;
    info->number1 = started;
    info->number4 = kPeekRecentTicks;
    EXPECT_EQ(info.Call(KZEpGetProcessInfo), 0);
    EXPECT_EQ(info.Alpha(), "Package work");
    EXPECT_EQ(info->number2, int32_t(ProcessState::Ready));

    Ask(KZEpPauseProcess, started);
    EXPECT_EQ(Ask(KZEpGetProcessInfo, started), int32_t(ProcessState::Paused));
    // The count is taken once the process is paused. A turn of the scheduler must then leave it
    // alone, and after the resume it must grow again.
    const int pausedAt = Runs;
    RunInProcess([] { YieldToScheduler(); });
    EXPECT_EQ(Runs, pausedAt);
    Ask(KZEpResumeProcess, started);
    RunUntil([&] { return Runs > pausedAt; });

    Block quit;
    quit->number1 = started;
    EXPECT_EQ(quit.Call(KZEpGetProcessQuitFlag), 0);
    EXPECT_EQ(quit->flag1, 0);
    // Stopping only raises the flag that the selector reads, from 0 to 1. The process ends when
    // its body next looks at the flag, and its number can still be asked about afterwards, with
    // Ended as the state.
    Ask(KZEpStopProcess, started);
    EXPECT_EQ(quit.Call(KZEpGetProcessQuitFlag), 0);
    EXPECT_EQ(quit->flag1, 1);
    RunUntilEnded(started);
    EXPECT_EQ(Ask(KZEpGetProcessInfo, started), int32_t(ProcessState::Ended));
}

// A package hands a process an event as if the user had made it.
TEST_F(EntryProcesses, APostedEventReachesTheProcessesQueue) {
    InitScheduler();
    RunInProcess([] {
        EventRecord event;
        // The queue is emptied first, so the key found below can only be the posted one.
        while (toolbox::GetNextEvent(kEveryEvent, event)) {
        }
        const KZEventRecord key = {.what = int16_t(EventKind::KeyDown), .message = 'q'};
        Block post;
        // The slot takes a pointer to data that may be changed, so the const of the local record
        // has to be cast away.
        post->reference = Ref32<void>(const_cast<KZEventRecord*>(&key));
        post->number1 = CurrentProcessNumber;
        EXPECT_EQ(post.Call(KZEpPostEvent), 0);
        ASSERT_TRUE(toolbox::GetNextEvent(kKeyDownMask, event));
        EXPECT_EQ(event.Character(), 'q');
        // A process that does not exist is no error: the answer is 0 and the event reaches no
        // queue here. A block without an event, however, is refused as a bad parameter.
        post->number1 = 999;
        EXPECT_EQ(post.Call(KZEpPostEvent), 0);
        EXPECT_FALSE(toolbox::GetNextEvent(kKeyDownMask, event));
        Block noEvent;
        noEvent->number1 = CurrentProcessNumber;
        EXPECT_EQ(noEvent.Call(KZEpPostEvent), kBadParameter);
    });
}

// Only the low halves of the four numbers count.
TEST_F(EntryProcesses, APackagePlacesTheNextThermometer) {
    RunInProcess([] {
        Block place;
        // 0x10000 + 40 has 40 in its low half, and the upper half is dropped. The numbers come as
        // left, top, right and bottom, while a Rect is written top, left, bottom, right, so 40,
        // 30, 240, 90 becomes Rect(30, 40, 90, 240).
        place->number1 = 0x10000 + 40;
        place->number2 = 30;
        place->number3 = 240;
        place->number4 = 90;
        EXPECT_EQ(place.Call(KZEpSetProgressRect), 0);
        EXPECT_EQ(CurrentProcess->progress->rect, Rect(30, 40, 90, 240));
    });
}

// Numbers that name no process change nothing and leave the answers alone.
TEST_F(EntryProcesses, NumbersOfNoProcessChangeNothing) {
    for (const int32_t number : {0, -3, 999}) {
        for (const int32_t selector :
             {KZEpPauseProcess, KZEpResumeProcess, KZEpDelayProcess, KZEpStopProcess}) {
            Ask(selector, number, 60);
        }
        Block info;
        info->number1 = number;
        // The 77 must survive the call. The result is 0 all the same, so a package can tell an
        // unknown process only by the answer fields that were not filled in.
        info->number2 = 77;
        EXPECT_EQ(info.Call(KZEpGetProcessInfo), 0);
        EXPECT_EQ(info->number2, 77);
        EXPECT_EQ(info.Alpha(), "");
    }
    Block quit;
    quit->number1 = 999;
    // This answer is written even for an unknown process: the flag goes from 1 to 0, as for a
    // process that nobody asked to stop.
    quit->flag1 = 1;
    EXPECT_EQ(quit.Call(KZEpGetProcessQuitFlag), 0);
    EXPECT_EQ(quit->flag1, 0);
    Block start;
    // No body was put into the slot, so there is nothing to run. The start is refused and number1
    // holds 0 instead of a process number.
    EXPECT_EQ(start.Call(KZEpNewProcess), kBadParameter);
    EXPECT_EQ(start->number1, 0);
    // Outside a process there is none to end.
    EXPECT_EQ(start.Call(KZEpEndCurrentProcess), KZResultNoSuchSelector);
}

TEST_F(EntryProcesses, TheCallerLearnsItsProcessAndItsStack) {
    RunInProcess([] {
        Block block;
        EXPECT_EQ(block.Call(KZEpGetCurrentProcess), 0);
        EXPECT_EQ(block->number1, CurrentProcess->number);
        // number1 is the room asked for and number2 answers what there is. The second request, 1
        // << 30, is over a thousand million and more than the stack has, so it fails with an
        // error.
        block->number1 = 1000;
        EXPECT_EQ(block.Call(KZEpCheckStack), 0);
        EXPECT_GT(block->number2, 1000);
        block->number1 = 1 << 30;
        EXPECT_EQ(block.Call(KZEpCheckStack), -9996);
        EXPECT_EQ(block.Call(KZEpCountProcesses), 0);
        EXPECT_GE(block->number1, 1);
        // A process that shows no form is on page 1.
        EXPECT_EQ(block.Call(KZEpGetFormPage), 0);
        EXPECT_EQ(block->number1, 1);
    });
}

// One process holds the printer at a time; another waits for it, and an ended holder frees it.
TEST_F(EntryProcesses, ProcessesShareThePrinterInTurn) {
    ProcessNumber first = 0;
    bool release = false;
    int32_t secondSaw = -1;
    bool secondHolds = false;
    first = StartProcess([&] {
        Block block;
        EXPECT_EQ(block.Call(KZEpTryReservePrinter), 0);
        // number1 names who held the printer before the call. 0 means that it was free and is now
        // the caller's, so the second try answers the caller's own number.
        EXPECT_EQ(block->number1, 0);
        EXPECT_EQ(block.Call(KZEpTryReservePrinter), 0);
        EXPECT_EQ(block->number1, CurrentProcess->number);
        RunUntil([&] { return release; });
        Ask(KZEpReleasePrinter, 0);
        // The first process stays alive after the release. The second one therefore gets the
        // printer through the release and not because its holder ended.
        RunUntil([] { return false; });
    });
    const ProcessNumber second = StartProcess([&] {
        Block block;
        EXPECT_EQ(block.Call(KZEpTryReservePrinter), 0);
        secondSaw = block->number1;
        EXPECT_EQ(block.Call(KZEpReservePrinter), 0);
        secondHolds = true;
    });
    // StartProcess comes back once the new process waits, so the second one has by now asked who
    // holds the printer, got the first one's number and begun to wait.
    EXPECT_EQ(secondSaw, first);
    EXPECT_FALSE(secondHolds);
    // The user sees why the second process waits.
    const WindowPtr waitWindow = toolbox::FrontWindow();
    ASSERT_NE(waitWindow, nullptr);
    release = true;
    RunUntilEnded(second);
    EXPECT_TRUE(secondHolds);
    // The old pointer is only compared and never followed, since its window may be gone by now.
    EXPECT_NE(toolbox::FrontWindow(), waitWindow) << "the wait window is gone";
    // The second process ended holding it.
    RunInProcess([] {
        Block block;
        EXPECT_EQ(block.Call(KZEpTryReservePrinter), 0);
        EXPECT_EQ(block->number1, 0);
    });
    // The calls to begin and end are counted: two begins and one end leave 1, and one more end
    // brings the count to 0. The count is the engine's, as each call here uses its own block.
    for (const int32_t selector :
         {KZEpBeginPrintNesting, KZEpBeginPrintNesting, KZEpEndPrintNesting}) {
        Block block;
        EXPECT_EQ(block.Call(selector), 0);
    }
    Block nesting;
    EXPECT_EQ(nesting.Call(KZEpGetPrintNesting), 0);
    EXPECT_EQ(nesting->number1, 1);
    EXPECT_EQ(nesting.Call(KZEpEndPrintNesting), 0);
    EXPECT_EQ(nesting.Call(KZEpGetPrintNesting), 0);
    EXPECT_EQ(nesting->number1, 0);
}

// A process that is asked to stop, or cannot wait, gives up waiting for the printer, which stays
// its holder's.
TEST_F(EntryProcesses, AWaitForThePrinterEndsWhenTheWaiterIsAskedToStop) {
    const ProcessNumber holder = StartProcess([] {
        Block block;
        EXPECT_EQ(block.Call(KZEpTryReservePrinter), 0);
        // The holder never gives the printer up, so the wait of the other process can end only
        // because it is asked to stop.
        RunUntil([] { return false; });
    });
    int16_t result = -1;
    const ProcessNumber waiter = StartProcess([&] {
        Block block;
        result = block.Call(KZEpReservePrinter);
        // After a wait that was given up, number1 still names the process that holds the printer.
        EXPECT_EQ(block->number1, holder);
    });
    FindLiveProcess(waiter)->abortRequested = true;
    RunUntilEnded(waiter);
    EXPECT_EQ(result, kPrintAborted);
    RunInProcess([&] {
        // Where nothing can wait, the caller leaves at once.
        RunOnMainStack([] {
            Block block;
            EXPECT_EQ(block.Call(KZEpReservePrinter), kPrintAborted);
        });
        // A last try, in a process that could wait, still finds the first holder, so neither of
        // the failed waits took the printer away.
        Block block;
        EXPECT_EQ(block.Call(KZEpTryReservePrinter), 0);
        EXPECT_EQ(block->number1, holder);
    });
}

TEST_F(EntryProcesses, UsersAndGroupsAreListedByName) {
    LoadSampleUsers();
    CurrentUserNumber = 3;
    Block block;
    EXPECT_EQ(block.Call(KZEpGetUserNames), 0);
    // The list holds both counts, 4 + 1 = 5 names.
    EXPECT_EQ(block->number1, 4);
    EXPECT_EQ(block->number2, 1);
    const Handle users = LiveHandleFromValue(block->reference.Value());
    ASSERT_NE(users, nullptr);
    // Each name is a length byte with its characters in a field of 32 bytes, so entry n starts at
    // n * 32. User numbers count from 1: user 3 is entry 2, at byte 64, where Cy stands.
    ASSERT_EQ(toolbox::GetHandleSize(users), 5 * 32);
    EXPECT_EQ(PStringView::At(*users + 2 * 32), "Cy");
    EXPECT_EQ(PStringView::At(*users + 4 * 32), "Dee");
    // Each list comes in a new handle that belongs to the caller, who has to dispose of it.
    toolbox::DisposeHandle(users);
    EXPECT_EQ(block.Call(KZEpGetGroupNames), 0);
    EXPECT_EQ(block->number1 + block->number2, 5);
    toolbox::DisposeHandle(LiveHandleFromValue(block->reference.Value()));
    EXPECT_EQ(block.Call(KZEpGetCurrentUser), 0);
    EXPECT_EQ(block->number1, 3);
    EXPECT_EQ(block.Call(KZEpGetCurrentUserName), 0);
    EXPECT_EQ(block.Name(), "Cy");
    // The users and the current user's number are global, so both are put back for the tests that
    // follow.
    ForgetSampleUsers();
    CurrentUserNumber = 0;
}

class EntryEnvironment : public DatabaseTest {
protected:
    EntryEnvironment() {
        EXPECT_EQ(OpenTables("  - {name: People, fields: [{name: Name, type: alpha}]}\n"), "");
    }
};

TEST_F(EntryEnvironment, APackageLearnsTheFilesAndTheStateOfTheEngine) {
    Block block;
    // The text is set beforehand, so the file name found afterwards must have been written by the
    // call.
    block.SetAlpha("stale");
    EXPECT_EQ(block.Call(KZEpGetEnvironment), 0);
    EXPECT_EQ(block.Alpha(), "App.KZD");
    EXPECT_NE(block->number4, 0);
    EXPECT_EQ(uint32_t(block->number2), kEngineVersionCode);
    constexpr uint32_t kAlways = 1u << 30, kProgress = 1u << 28;
    // The whole word is compared, so no other bit may be set. Bit 28 follows progressAllowed of
    // the current process: 0x50000000 while it is allowed and 0x40000000 without it.
    EXPECT_EQ(uint32_t(block->number1), kAlways | kProgress);

    CurrentProcess->progressAllowed = false;
    EXPECT_EQ(block.Call(KZEpGetEnvironment), 0);
    EXPECT_EQ(uint32_t(block->number1), kAlways);
    CurrentProcess->progressAllowed = true;

    Block look;
    EXPECT_EQ(look.Call(KZEpGetInterfaceLook), 0);
    EXPECT_GE(look->number1, 1);
    EXPECT_LE(look->number1, 4);
}

// The program's resource file, and the maker's folder written into the package's buffer when it
// asks for the path and gives room for it.
TEST_F(EntryEnvironment, APackageFindsTheProgramsResourcesAndTheMakersFolder) {
    // KZ_HOME has to be set, since a std::string cannot be made from a null pointer. The path is
    // turned into the form the engine answers with, a drive letter and backslashes.
    std::string settings = "C:" + std::string(std::getenv("KZ_HOME"));
    std::replace(settings.begin(), settings.end(), '/', '\\');
    // The closing zero counts as part of the answer. It is added as a string of one character,
    // because a literal of a single zero would be taken as empty.
    const std::string withMaker = settings + "\\TEV\\" + std::string(1, '\0');
    // The maker's part adds five characters and the zero, six in all, yet a buffer with exactly
    // that much more than the settings path gets the settings path alone. One of 4 bytes gets the
    // first four characters. Neither of these answers has a closing zero, so the length in number4
    // is all that marks the end.
    const struct {
        int32_t capacity;
        std::string written;
    } cases[] = {
        {200, withMaker},
        {int32_t(settings.size() + 6), settings},
        {4, settings.substr(0, 4)},
    };
    for (const auto& [capacity, written] : cases) {
        std::string buffer(size_t(capacity), '*');
        Block block;
        block->number2 = int32_t("PATH"_code);
        block->number3 = Ref32<void>(buffer.data()).Value();
        // number4 goes in as the size of the buffer and comes back as the number of bytes written.
        block->number4 = capacity;
        EXPECT_EQ(block.Call(KZEpGetEngineResourceFile), 0);
        EXPECT_EQ(block.Name(), "KZ.RSR");
        EXPECT_NE(block->number1, 0);
        EXPECT_EQ(buffer.substr(0, size_t(block->number4)), written) << capacity;
    }
    // The path is asked for and room is claimed, but there is no address to write to, so the call
    // is refused. Without the PATH code in number2 no buffer is needed and the file's name alone
    // is answered.
    Block noBuffer;
    noBuffer->number2 = int32_t("PATH"_code);
    noBuffer->number4 = 10;
    EXPECT_EQ(noBuffer.Call(KZEpGetEngineResourceFile), kBadParameter);
    Block withoutPath;
    EXPECT_EQ(withoutPath.Call(KZEpGetEngineResourceFile), 0);
    EXPECT_EQ(withoutPath.Name(), "KZ.RSR");
}

// The routine frees what is unchanged in the cache, so a second call at once finds nothing.
TEST_F(EntryEnvironment, APackageCallsThePurgeOfTheCache) {
    for (int i = 0; i < 2000; ++i) AddRecord(1, {Alpha("someone of many")});
    // The purge frees only what is unchanged, so the new records have to reach the file first or
    // they would have to stay in the cache.
    ASSERT_EQ(FlushDataFile(), kNoError);
    Block block;
    EXPECT_EQ(block.Call(KZEpGetPurgeProc), 0);
    // The slot holds a 32-bit number and not a pointer, so it is turned into a procedure before
    // the cast to its real type.
    const auto purge =
        reinterpret_cast<KZPurgeProcedure>(KZSlotToProcedure(block->reference.Value()));
    ASSERT_NE(purge, nullptr);
    EXPECT_GT(purge(0, 1 << 30), 0);
    EXPECT_EQ(purge(0, 1 << 30), 0);
}

// What the data file keeps for each table, copied afresh by each call into the engine's handle,
// which a package that disposed of it gets again.
TEST_F(EntryEnvironment, APackageReadsWhatTheDataFileKeepsForEachTable) {
    for (int i = 0; i < 3; ++i) AddRecord(1, {Alpha("someone")});
    ASSERT_EQ(SetSequenceCounter(1, 41), kNoError);
    // The counts are copied out of the handle, because the engine fills that same handle again at
    // the next call. There is one table, so the handle is exactly one entry long.
    const auto read = [](Block& block) {
        EXPECT_EQ(block.Call(KZEpGetEngineTables), 0);
        const auto handle = static_cast<Handle>(block->reference.Get());
        EXPECT_TRUE(IsLiveHandle(handle));
        EXPECT_EQ(toolbox::GetHandleSize(handle), int32_t(sizeof(KZTableCounts)));
        KZTableCounts counts{};
        std::memcpy(&counts, *handle, sizeof counts);
        return counts;
    };
    Block block;
    // Both numbers start at 7, so the zeros found afterwards were written by the call and are not
    // left from the start.
    block->number1 = block->number2 = 7;
    KZTableCounts counts = read(block);
    EXPECT_EQ(counts.recordNumbers, 3);
    EXPECT_EQ(counts.sequenceCounter, 41);
    EXPECT_EQ(block->number1, 0) << "no segment table to give";
    EXPECT_EQ(block->number2, 0) << "nor the file's parameters";

    AddRecord(1, {Alpha("one more")});
    // The package disposes of a handle that is the engine's. The next call must notice that it is
    // gone and give a live one with the new count of 4.
    toolbox::DisposeHandle(static_cast<Handle>(block->reference.Get()));
    Block again;
    counts = read(again);
    EXPECT_EQ(counts.recordNumbers, 4);
}

// Code that runs outside a package's call finds the engine again through the record that packages
// are given at their initialisation.
TEST_F(EntryProcesses, TheCodeResourceBlockLeadsBackToTheEntryPoint) {
    Block block;
    EXPECT_EQ(block.Call(KZEpGetCodeResourceBlock), 0);
    const auto* record = static_cast<const KZPackInitRecord*>(block->reference.Get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->engineVersion, KZEngineVersion);
    EXPECT_EQ(record->size, sizeof(KZPackInitRecord));
    EXPECT_EQ(record->entryPoint.Get(), reinterpret_cast<void*>(&EntryPointDispatcher));
    Block again;
    EXPECT_EQ(again.Call(KZEpGetCodeResourceBlock), 0);
    // Both calls give the same address. The record stays the engine's, so nothing is freed here.
    EXPECT_EQ(again->reference.Value(), block->reference.Value()) << "one block for the run";
}

// A picture of the package's becomes a GIF image of its own.
TEST_F(EntryProcesses, APictureBecomesAGifImage) {
    const Rect frame{0, 0, 20, 30};
    GraphicsWorld* world = toolbox::NewGraphicsWorld(32, frame);
    ASSERT_NE(world, nullptr);
    // Drawing goes to the current graphics world, so it is set before the picture is opened. What
    // is painted between OpenPicture and ClosePicture is recorded, and the picture is complete
    // only after the close.
    toolbox::SetGraphicsWorld(world);
    const Handle picture = toolbox::OpenPicture(frame);
    toolbox::PaintRect({0, 0, 10, 15});
    toolbox::ClosePicture();
    ASSERT_NE(picture, nullptr);

    Block convert;
    convert->reference = Ref32<void>(static_cast<void*>(picture));
    EXPECT_EQ(convert.Call(KZEpPictureToGif), 0);
    // The image comes back in number1 as the 32-bit value of a new handle, which the caller
    // disposes of. The picture is not used up by the call and is killed at the end.
    const Handle gif = LiveHandleFromValue(convert->number1);
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(*gif), 6), "GIF89a");
    toolbox::DisposeHandle(gif);

    uint8_t stranger[16] = {};
    Block refused;
    refused->reference = Ref32<void>(static_cast<void*>(stranger));
    // The address of a plain array is not a handle, so it is refused. number1 goes from 5 to 0,
    // and a caller that overlooks the error finds no number there that it could take for an image.
    refused->number1 = 5;
    EXPECT_EQ(refused.Call(KZEpPictureToGif), kBadParameter);
    EXPECT_EQ(refused->number1, 0);
    toolbox::KillPicture(picture);
}

}  // namespace
}  // namespace kz::test
