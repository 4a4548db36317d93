// The program as a whole: what it says when it cannot start, the one copy for each settings folder,
// the order in which it starts, and the ways in which it quits. Each run is a child process.
#include "shell/startup/program.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/system_info.h"
#include "platform/host/wait.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "platform/win32/profile.h"
#include "platform/win32/windows.h"
#include "shell/preferences.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/process_end.h"
#include "shell/processes/process_number.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/slot_desktop.h"
#include "shell/shell_services.h"
#include "shell/shims/printing.h"
#include "shell/startup/frame.h"
#include "shell/startup/main_routine.h"
#include "shell/startup/one_copy.h"
#include "shell/startup/user_process.h"
#include "support/desktop_fixture.h"
#include "support/test_folders.h"

namespace kz {
namespace {

using testing::ExitedWithCode;

// The command line of a run.
class Arguments {
public:
    Arguments(std::initializer_list<std::string> words) : words_(words) {
        for (std::string& word : words_) pointers_.push_back(word.data());
    }
    std::span<char* const> Span() const { return pointers_; }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

[[noreturn]] void RunAndExit(const Arguments& arguments) {
    std::exit(RunProgram(arguments.Span()));
}

[[noreturn]] void RunAndExit(const Arguments& arguments, const ProcessBody& userBody) {
    std::exit(RunProgram(arguments.Span(), userBody));
}

// A user process that has opened its structure and now waits for events, as the user environment
// does, for at most a minute.
void AwaitEvents() {
    CurrentProcess->startupPending = false;
    std::fputs("waiting for events\n", stderr);
    const uint32_t start = toolbox::TickCount();
    while (TicksSince(start) < 60 * kTicksPerSecond) {
        if (CurrentProcess->abortRequested) ExitCurrentProcess();
        EventRecord event;
        GetEventFilteredSleep(kEveryEvent, event, 30, FloatingFilterUse::Skip);
    }
    std::fputs("still running\n", stderr);
    std::exit(3);
}

TEST(ProgramDeathTest, AStartThatFailsSaysWhyAndExitsWithFailure) {
    const std::string here = host::StartingFolder();
    const struct {
        Arguments arguments;
        int status;
        std::string message;
    } cases[] = {
        {{"KZ", "/no/such/folder/Orders.KZB"}, 1, "KZ: /no/such/folder/Orders.KZB: "},
        // The name is resolved before the program moves to its own folder.
        {{"KZ", "Orders.KZC"}, 1, "KZ: " + here + "/Orders.KZC: "},
        // Alone, it opens the structure named after itself.
        {{"KZ"}, 1, "KZ: " + (test::ProgramFolder() / "shell_tests.KZC").string() + ": "},
        {{"KZ", "One.KZB", "Two.KZB"}, kExitBadCommandLine, "usage: KZ \\[STRUCTURE\\]"},
        {{"KZ", "--version"}, kExitBadCommandLine, "usage: KZ \\[STRUCTURE\\]"},
    };
    for (const auto& [arguments, status, message] : cases) {
        EXPECT_EXIT(RunAndExit(arguments), ExitedWithCode(status), message) << message;
    }
}

// Looks again at each step of the script until an alert is in front, then accepts it.
void AnswerTheAlertOnceItIsInFront() {
    const std::string front(toolbox::GetWindowTitle(toolbox::FrontWindow()).View());
    if (front != "Attention") return test::user::Then(AnswerTheAlertOnceItIsInFront);
    std::fputs("the alert is in front\n", stderr);
    test::user::HitKey(VirtualKey::Return);
}

// Whoever starts the program from the desktop reads no standard error, so a structure that cannot
// be opened is shown in an alert as well before the program quits.
TEST(ProgramDeathTest, AStructureThatCannotBeOpenedIsShownToTheUserBeforeQuitting) {
    const std::string damaged = (test::ScratchFolder() / "Damaged.KZB").string();
    {
        std::FILE* file = std::fopen(damaged.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("not a structure at all, only some words in a file of its own", file);
        std::fclose(file);
    }
    const auto answerTheAlert = [&damaged] {
        test::user::Then(AnswerTheAlertOnceItIsInFront);
        RunAndExit({"KZ", damaged});
    };
    EXPECT_EXIT(answerTheAlert(), ExitedWithCode(1),
                "KZ: " + damaged + ": This file is not a structure.*the alert is in front");
    std::remove(damaged.c_str());
}

// Both copies are this process here: the second claim asks the first to come to the front.
TEST(ProgramDeathTest, ASecondCopyBringsTheFirstToTheFront) {
    const auto claimTwice = [] {
        if (ClaimSettingsFolder() != std::nullopt) std::exit(4);
        if (host::TakeFrontRequest()) std::exit(5);
        if (ClaimSettingsFolder() != host::ProgramId()) std::exit(6);
        std::exit(host::TakeFrontRequest() ? 0 : 7);
    };
    EXPECT_EXIT(claimTwice(), ExitedWithCode(0), "");
}

TEST(ProgramDeathTest, ASecondCopyWithTheSameSettingsLeavesTheFirstAlone) {
    const auto secondCopy = [] {
        if (ClaimSettingsFolder() != std::nullopt) std::exit(4);
        RunAndExit({"KZ"}, AwaitEvents);
    };
    EXPECT_EXIT(secondCopy(), ExitedWithCode(0),
                "already running as process [0-9]+ with the settings in " + host::HomeFolder());
}

TEST(ProgramDeathTest, StartsTheUserProcessFirstAndTheFlushProcessSecond) {
    const auto reportAndFinish = [] {
        CurrentProcess->startupPending = false;
        YieldToScheduler();
        const auto describe = [](ProcessNumber number) {
            const ProcessRecord& record = *FindProcessRecord(number);
            return std::to_string(number) + " " + std::string(record.name.View()) + " kind " +
                   std::to_string(int(GetProcessKind(number)));
        };
        // The memory settings were filled in from the program's own, in the preference file.
        std::fprintf(stderr, "%s, %s, idle %d, frame %d, window %d, pool %d\n",
                     describe(CurrentProcessNumber).c_str(), describe(FlushProcessNumber).c_str(),
                     UserLoopIdle, win32::IsWindowVisible(FrameWindow), BackgroundWindow != nullptr,
                     GetPreferenceLong("mem!"_code, 0, 0));
        QuitInProgress = true;
        UserProcessFinished = true;
        while (!CurrentProcess->abortRequested) DelayCurrentProcess(1000);
    };
    EXPECT_EXIT(RunAndExit({"KZ"}, reportAndFinish), ExitedWithCode(0),
                "1 User kind -1, 2 Cache Writer kind -4, idle 1, frame 1, window 1, pool 786432");
}

TEST(ProgramDeathTest, QuitsNormallyOnTheQuitSignals) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const auto signalThenWait = [signal] {
            std::raise(signal);
            AwaitEvents();
        };
        EXPECT_EXIT(RunAndExit({"KZ"}, signalThenWait), ExitedWithCode(0), "waiting for events")
            << signal;
    }
}

TEST(ProgramDeathTest, QuitsNormallyWhenTheFrameIsClosed) {
    const auto closeThenWait = [] {
        test::user::CloseFrame();
        AwaitEvents();
    };
    EXPECT_EXIT(RunAndExit({"KZ"}, closeThenWait), ExitedWithCode(0), "waiting for events");
    // Without a display the frame was on no screen, so it leaves no place for a run that has one:
    // neither a place of its in-memory screen where there was none, nor over the place of the
    // last run that had a display.
    EXPECT_EQ(win32::GetProfileString("KZ", "MDI", "none"), "none");
    ASSERT_TRUE(win32::WriteProfileString("KZ", "MDI", "10 20 1290 920"));
    EXPECT_EXIT(RunAndExit({"KZ"}, closeThenWait), ExitedWithCode(0), "waiting for events");
    EXPECT_EQ(win32::GetProfileString("KZ", "MDI", ""), "10 20 1290 920");
}

TEST(ProgramDeathTest, QuitsWhenTheSessionEndsButNotWhenTheEndIsCalledOff) {
    const auto calledOffThenClose = [] {
        win32::SendMessage(FrameWindow, win32::Message::EndSession, 0);
        std::fputs("went on\n", stderr);
        test::user::CloseFrame();
        AwaitEvents();
    };
    EXPECT_EXIT(RunAndExit({"KZ"}, calledOffThenClose), ExitedWithCode(0), "went on");

    const auto endsThenWait = [] {
        win32::SendMessage(FrameWindow, win32::Message::EndSession, 1);
        std::fputs("went on\n", stderr);
        std::exit(3);
    };
    EXPECT_EXIT(RunAndExit({"KZ"}, endsThenWait), ExitedWithCode(0), "");
}

TEST(FrameRect, ReadsFourNumbersAndSkipsWhateverLiesBetween) {
    EXPECT_EQ(ParseFrameRect("-4 -4 1028 772"), Rect(4, 4, 772, 1028));
    EXPECT_EQ(ParseFrameRect("10 20 300 400"), Rect(20, 10, 400, 300));
    EXPECT_TRUE(ParseFrameRect("10 20").IsEmpty());
    EXPECT_TRUE(ParseFrameRect("").IsEmpty());
}

TEST(DebugSwitches, OnlyAMethodThatRecordsThePageIsTakenFromThePrintingSection) {
    const struct {
        std::optional<std::string_view> method;
        PageMethod expected;
    } cases[] = {
        {"2", PageMethod::ThroughPicture},
        {"3", PageMethod::ThroughMetafile},
        {"1", PageMethod::Direct},
        {std::nullopt, PageMethod::Direct},
    };
    for (const auto& [method, expected] : cases) {
        ASSERT_TRUE(win32::WritePrivateProfileString("PRINTING", "Method", method, "KZDEBUG.INI"));
        PrintMethod = PageMethod::ThroughPicture;
        EXPECT_TRUE(ReadDebugSwitches());
        EXPECT_EQ(PrintMethod, expected) << method.value_or("none");
    }
    PrintMethod = PageMethod::Direct;
}

}  // namespace
}  // namespace kz
