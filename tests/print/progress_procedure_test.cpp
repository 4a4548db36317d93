// A package's procedure in place of the progress window: what it is given while a job prints, and
// how the job's clicks and keys reach it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/package_hooks.h"
#include "kz/plugin.h"
#include "platform/ref32.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "print/print_job.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/main_routine.h"
#include "support/application_text.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"
#include "support/test_folders.h"

namespace kz {
namespace {

constexpr const char* kApplication = R"(tables:
  - name: Notes
    fields:
      - {name: Line, type: alpha, length: 20}
    forms:
      - name: Printed
        bands: [0, 20, 20]
        objects:
          - {field: Line, rect: [2, 10, 18, 200], framed: false}
    output form: Printed
)";

// What the procedure saw at each call. It opens its window as the job opens, in the job's process;
// the user types while the first page is made, and a key 'q' cancels.
struct Call {
    int16_t what = 0;
    ResourceFileRef file = kNoResourceFile;
    bool inItsWindow = false;
};
constexpr auto kKeyDown = static_cast<int16_t>(EventKind::KeyDown);
std::vector<Call> Calls;
WindowPtr ItsWindow = nullptr;
std::string TypedWhilePrinting;
std::optional<Point> ClickedWhilePrinting;

void KZ_CALL WatchProgress(KZEventRecord* event, uint32_t* window, uint8_t*, uint32_t, int32_t,
                           int32_t, int32_t, int32_t, int32_t*) {
    Calls.push_back({event->what, toolbox::CurrentResourceFile(), toolbox::GetPort() == ItsWindow});
    if (ItsWindow == nullptr) {
        ItsWindow =
            toolbox::NewColorWindow(nullptr, {40, 40, 140, 240}, "Progress", WindowShown::Yes, 0,
                                    kInFrontOfAll, CloseBox::Without, 0);
    }
    *window = static_cast<uint32_t>(Ref32<WindowRecord>(ItsWindow).Value());
    if (event->what == KZPrintProgress && (!TypedWhilePrinting.empty() || ClickedWhilePrinting)) {
        test::user::Type(std::exchange(TypedWhilePrinting, ""));
        if (ClickedWhilePrinting) test::user::Click(*std::exchange(ClickedWhilePrinting, {}));
        // The main loop hands the input to the process of the window.
        YieldToScheduler();
    }
    constexpr int32_t kCharacterMask = 0xFF;
    if (event->what == kKeyDown && (event->message & kCharacterMask) == 'q') event->what = 0;
}

class PrintProgressProcedure : public test::LanguageTest {
protected:
    PrintProgressProcedure() {
        EXPECT_EQ(test::OpenApplication({{"application.yaml", kApplication}}), "");
        std::filesystem::create_directories(pdf_.parent_path());
        std::filesystem::remove(pdf_);
        toolbox::SetPrintDestination(pdf_.string());
        toolbox::SetDefaultPrintRecord(EnginePrintRecord());
        for (const char* line : {"one", "two", "three"}) AddRecord(1, {test::Alpha(line)});
        toolbox::CreateResourceFile(packageFile_.string());
        packageResources_ = toolbox::OpenResourceFile(packageFile_.string());
        toolbox::UseResourceFile(0);
        ProgressProcedureOf(ProgressDisplay::Printing) = {
            .procedure = reinterpret_cast<void*>(&WatchProgress),
            .resourceFile = packageResources_};
        Calls.clear();
    }
    ~PrintProgressProcedure() override {
        ProgressProcedureOf(ProgressDisplay::Printing) = {};
        toolbox::CloseResourceFile(packageResources_);
        if (ItsWindow != nullptr) toolbox::DisposeWindow(std::exchange(ItsWindow, nullptr));
        toolbox::SetPrintDestination({});
    }

    const std::filesystem::path pdf_ = test::ScratchFolder() / "progress" / "printed.pdf";
    const std::filesystem::path packageFile_ = test::ScratchFolder() / "progress" / "package.rsr";
    ResourceFileRef packageResources_ = kNoResourceFile;
};

constexpr const char* kPrint = "AllRecords([Notes])\nPrintSelection([Notes]; *)\n$0 := OK";

// Every call runs with the package's resource file current, and, once it has named its window,
// with that window as the port; the key typed while the job prints reaches it, and the job goes on.
TEST_F(PrintProgressProcedure, RunsInItsFileAndWindowAndGetsTheKeys) {
    ASSERT_NE(packageResources_, kNoResourceFile);
    TypedWhilePrinting = "x";
    ASSERT_EQ(RunMethod(kPrint), "1");
    ASSERT_GE(Calls.size(), 3u);
    EXPECT_EQ(Calls.front().what, KZPrintJobOpens);
    EXPECT_EQ(Calls.back().what, KZPrintJobCloses);
    bool keyed = false;
    for (size_t i = 0; i < Calls.size(); ++i) {
        EXPECT_EQ(Calls[i].file, packageResources_) << "call " << i;
        if (i > 0) {
            EXPECT_TRUE(Calls[i].inItsWindow) << "call " << i;
        }
        keyed = keyed || Calls[i].what == kKeyDown;
    }
    EXPECT_TRUE(keyed) << "the key went to the procedure";
    EXPECT_NE(toolbox::CurrentResourceFile(), packageResources_)
        << "the file is put back after each call";
    EXPECT_TRUE(std::filesystem::exists(pdf_));
}

// A key that the procedure answers by clearing the event's kind cancels the job.
TEST_F(PrintProgressProcedure, AKeyItClearsCancelsTheJob) {
    TypedWhilePrinting = "q";
    ASSERT_EQ(RunMethod(kPrint), "0");
    EXPECT_EQ(Calls.back().what, KZPrintJobCloses) << "the cancelled job still closes";
    EXPECT_FALSE(std::filesystem::exists(pdf_)) << "a cancelled job writes no file";
}

// The first word of the structure's settings, 1 modulo 256, lets the windows be used while a job
// prints: a click brings a window behind forward. Otherwise the click is lost and nothing moves.
TEST_F(PrintProgressProcedure, TheSettingsLetAWindowBehindComeForwardWhilePrinting) {
    const Handle savedSettings =
        std::exchange(CustSettings, toolbox::NewHandleClear(kCustSettingsSize));
    WindowPtr behind =
        toolbox::NewColorWindow(nullptr, {200, 300, 300, 500}, "Behind", WindowShown::Yes, 0,
                                kInFrontOfAll, CloseBox::Without, 0);
    for (const int16_t setting : {int16_t{0}, int16_t{0x0101}}) {
        std::memcpy(HandleBytes(CustSettings).data(), &setting, sizeof setting);
        toolbox::SelectWindow(behind);
        if (ItsWindow != nullptr) toolbox::SelectWindow(ItsWindow);
        ClickedWhilePrinting = Point{250, 400};
        ASSERT_EQ(RunMethod(kPrint), "1") << setting;
        EXPECT_EQ(toolbox::FrontWindow() == behind, setting != 0) << setting;
    }
    toolbox::DisposeWindow(behind);
    toolbox::DisposeHandle(std::exchange(CustSettings, savedSettings));
}

}  // namespace
}  // namespace kz
