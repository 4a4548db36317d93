// The tip of the day worked by a scripted user on the desktop in memory: it steps through the tips
// of a tips file and back, remembers whether tips show at start-up, and stays away from a file that
// lists none.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "editors/tips.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/runtime/form_application.h"
#include "platform/graphics/picture/picture.h"
#include "platform/host/clock.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/preferences.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/process_record.h"
#include "shell/processes/process_table.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_registry.h"
#include "shell/resources/companion_files.h"
#include "support/fake_clock.h"
#include "support/faulty_file_system.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTipsPath = "Tips.TIP";
constexpr int kTipCount = 3;
constexpr int16_t kFirstPicture = 200;
constexpr int16_t kFirstText = 300;

// Random numbers in the order given, so that the tips come in a known order: one that gives
// toolbox::Random -32767 picks the first of three tips, 0 the second and 32767 the third.
class ScriptedRandomness final : public host::RandomSource {
public:
    explicit ScriptedRandomness(std::vector<int> tips) : tips_(std::move(tips)) {
        host::ReplaceRandomness(this);
    }
    ~ScriptedRandomness() override { host::ReplaceRandomness(nullptr); }
    ScriptedRandomness(const ScriptedRandomness&) = delete;
    ScriptedRandomness& operator=(const ScriptedRandomness&) = delete;

    uint64_t Next() override {
        constexpr uint64_t kPicks[] = {0, 32767, 65534};
        const int tip = next_ < tips_.size() ? tips_[next_++] : 1;
        return kPicks[tip - 1];
    }

private:
    std::vector<int> tips_;
    size_t next_ = 0;
};

// Each tip's picture is a square of a colour of its own, so that the screen tells which is shown.
constexpr Color kTipColours[kTipCount] = {0xC00000, 0x00A000, 0x0000C0};
constexpr int16_t kPictureSide = 32;

ByteVector TipPicture(int tip) {
    std::optional<Image> image = Image::Create({0, 0, kPictureSide, kPictureSide}, 32);
    if (!image) return {};
    for (int v = 0; v < kPictureSide; ++v) {
        auto* row = reinterpret_cast<Color*>(image->Row(v));
        std::fill(row, row + kPictureSide, kTipColours[tip - 1]);
    }
    ByteVector bytes = EncodeImagePicture(*image);
    SwapPictureHeader(bytes);
    return bytes;
}

void AddResource(FourCharCode type, int16_t id, ByteSpan bytes) {
    const Handle data =
        toolbox::CopyPointerToHandle(bytes.data(), static_cast<int32_t>(bytes.size()));
    toolbox::AddResource(data, type, id, "");
}

class TipOfTheDay : public FormApplicationTest {
protected:
    void SetUp() override {
        clock.AdvanceAtEachReading(2ms);
        AttachDesktop();
        ApplicationResourceFile = toolbox::CurrentResourceFile();
        StartClassLibrary(EntryPointDispatcher);
        PreferenceFile = {.name = "Prefs", .folder = kDefaultVolume};
        CreateRsrResourceFile(PreferenceFile.name);
    }
    void TearDown() override {
        EndAllProcesses();
        StopClassLibrary();
        ApplicationResourceFile = kNoResourceFile;
    }

    // A tips file of three tips, or of none.
    static void WriteTipsFile(int count) {
        const ResourceFileRef current = toolbox::CurrentResourceFile();
        toolbox::CreateResourceFile(kTipsPath);
        const ResourceFileRef file = toolbox::OpenResourceFile(kTipsPath);
        ASSERT_NE(file, kNoResourceFile);
        if (count > 0) {
            ByteWriter list(kNativeOrder);
            list.I16(static_cast<int16_t>(count));
            for (int tip = 1; tip <= count; ++tip) {
                list.I16(static_cast<int16_t>(kFirstPicture + tip));
                list.I16(static_cast<int16_t>(kFirstText + tip));
                AddResource("PICT"_code, static_cast<int16_t>(kFirstPicture + tip),
                            TipPicture(tip));
                const std::string text = "Tip number " + std::to_string(tip);
                AddResource("TEXT"_code, static_cast<int16_t>(kFirstText + tip),
                            {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
            }
            AddResource("TIPS"_code, 128, list.View());
        }
        toolbox::CloseResourceFile(file);
        toolbox::UseResourceFile(current);
    }

    static bool Showing() {
        for (ProcessNumber number = 1; number <= ProcessCount; ++number) {
            const ProcessRecord* process = FindLiveProcess(number);
            if (process != nullptr && process->name == PString31("Tip of the day")) return true;
        }
        return false;
    }

    // Asks for the tips from the Help menu, and runs until the dialog has gone.
    static void AskForTips() {
        RunInProcess([] { ShowTipOfTheDay(kTipsPath, true); });
        RunUntil([] { return !Showing() && user::IsFinished(); });
    }

    // A user who stays at the keyboard, so that the dialog waits between the test's steps.
    void StayAtTheKeyboard() {
        stay = [this] {
            if (present) user::Then(stay);
        };
        user::Then(stay);
    }
    // Until the dialog in front has taken every event and waits for the next.
    void AwaitDialog() {
        RunUntil([this] {
            const WindowPtr front = toolbox::FrontWindow();
            return steps == stepsTaken && DialogOfWindow(front) != nullptr && IsAtRest(front);
        });
    }
    void ClickAndAwait(const char* object) {
        ++steps;
        user::Click(CentreOfDialogObject(object));
        user::Then([this] { ++stepsTaken; });
        AwaitDialog();
    }

    // Which tip the dialog shows, by the colour in the middle of its picture.
    static std::string ShownTip() {
        const Color shown = ScreenColor(CentreOfDialogObject("vPict"));
        for (int tip = 1; tip <= kTipCount; ++tip) {
            if (shown == kTipColours[tip - 1]) return std::to_string(tip);
        }
        return "none";
    }

    // Whether the dialog in front lets the user go back.
    static std::string PreviousState() {
        DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
        if (dialog == nullptr) return "no dialog";
        return IsDialogVariableEnabled(*dialog, "bPrevious") ? "back" : "first";
    }

    FakeClock clock;
    std::vector<std::string> seen;
    bool present = true;
    std::function<void()> stay;
    int steps = 0;
    int stepsTaken = 0;
};

TEST_F(TipOfTheDay, PreviousRetracesTheTipsInReverse) {
    WriteTipsFile(kTipCount);
    // The last tip of the list is among those chosen.
    const ScriptedRandomness random({2, 3, 1, 3});
    StayAtTheKeyboard();
    StartProcess([] { ShowTipOfTheDay(kTipsPath, true); });
    const auto note = [this] { seen.push_back(ShownTip() + " " + PreviousState()); };
    AwaitDialog();
    note();
    for (int step = 0; step < 3; ++step) {
        ClickAndAwait("bNext");
        note();
    }
    for (int step = 0; step < 3; ++step) {
        ClickAndAwait("bPrevious");
        note();
    }
    SaveScreenshot("tip_of_the_day");
    ClickAndAwait("bPrevious");  // dimmed at the first tip
    note();
    present = false;
    ClickDialogObjectWhenShown("bOK");
    RunUntil([] { return !Showing(); });
    EXPECT_EQ(seen, (std::vector<std::string>{"2 first", "3 back", "1 back", "3 back", "1 back",
                                              "3 back", "2 first", "2 first"}));
}

TEST_F(TipOfTheDay, UncheckingShowKeepsThemFromTheNextStartUp) {
    WriteTipsFile(kTipCount);
    uint8_t show = 9;
    EXPECT_NE(GetPreferenceData("STIP"_code, 128, {&show, 1}, PreferenceStore::PreferenceFile),
              kNoError)
        << "nothing is written before the user says";
    ClickDialogObjectWhenShown("chkShow");
    ClickDialogObjectWhenShown("bOK");
    AskForTips();
    ASSERT_EQ(GetPreferenceData("STIP"_code, 128, {&show, 1}, PreferenceStore::PreferenceFile),
              kNoError);
    EXPECT_EQ(show, 0);

    // At start-up nothing shows now; asked for, the dialog shows all the same, checked as stored.
    RunInProcess([] { ShowTipOfTheDay(kTipsPath, false); });
    EXPECT_FALSE(Showing());
    int32_t checked = -1;
    user::Then([&checked] {
        checked = GetDialogVariableLong(*DialogOfWindow(toolbox::FrontWindow()), "chkShow");
    });
    ClickDialogObjectWhenShown("bOK");
    AskForTips();
    EXPECT_EQ(checked, 0);
}

TEST_F(TipOfTheDay, AChoiceTheDiskRefusesLeavesTheBoxAsTheNextStartUpWillFindIt) {
    WriteTipsFile(kTipCount);
    StayAtTheKeyboard();
    StartProcess([] { ShowTipOfTheDay(kTipsPath, true); });
    AwaitDialog();
    int32_t checked = -1;
    {
        FaultyFileSystem disk;
        disk.FailFromNth(1, FileOperations::Changes, kDiskFull);
        ClickAndAwait("chkShow");
        EXPECT_TRUE(disk.HasFailed());
        checked = GetDialogVariableLong(*DialogOfWindow(toolbox::FrontWindow()), "chkShow");
    }
    present = false;
    ClickDialogObjectWhenShown("bOK");
    RunUntil([] { return !Showing(); });
    EXPECT_EQ(checked, 1);
    uint8_t show = 9;
    EXPECT_NE(GetPreferenceData("STIP"_code, 128, {&show, 1}, PreferenceStore::PreferenceFile),
              kNoError);
}

TEST_F(TipOfTheDay, AFileWithoutTipsShowsNothing) {
    WriteTipsFile(0);
    RunInProcess([] { ShowTipOfTheDay(kTipsPath, true); });
    RunUntil([] { return !Showing(); });
    RunInProcess([] { ShowTipOfTheDay("Missing.TIP", true); });
    RunUntil([] { return !Showing(); });
    EXPECT_EQ(DialogOfWindow(toolbox::FrontWindow()), nullptr);
}

}  // namespace
}  // namespace kz::test
