// The tip of the day worked by a scripted user on the desktop in memory: it remembers whether tips
// show at start-up, and stays away from a file that lists none.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "support/program_resources.h"

namespace kz::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTipsPath = "Tips.TIP";
constexpr int kTipCount = 3;
constexpr int16_t kFirstPicture = 200;
constexpr int16_t kFirstText = 300;

ByteVector TipPicture() {
    const std::optional<Image> image = Image::Create({0, 0, 32, 32}, 32);
    return image ? EncodeImagePicture(*image) : ByteVector{};
}

void AddResource(FourCharCode type, int16_t id, ByteSpan bytes) {
    const Handle data = TbPtrToHand(bytes.data(), static_cast<int32_t>(bytes.size()));
    TbAddResource(data, type, id, "");
}

class TipOfTheDay : public FormApplicationTest {
protected:
    void SetUp() override {
        clock.AdvanceAtEachReading(2ms);
        AttachDesktop();
        ApplicationResourceFile = TbCurResFile();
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
        const ResourceFileRef current = TbCurResFile();
        TbCreateResFile(kTipsPath);
        const ResourceFileRef file = TbOpenResFile(kTipsPath);
        ASSERT_NE(file, kNoResourceFile);
        if (count > 0) {
            ByteWriter list(kNativeOrder);
            list.I16(static_cast<int16_t>(count));
            for (int tip = 1; tip <= count; ++tip) {
                list.I16(static_cast<int16_t>(kFirstPicture + tip));
                list.I16(static_cast<int16_t>(kFirstText + tip));
                AddResource("PICT"_code, static_cast<int16_t>(kFirstPicture + tip), TipPicture());
                const std::string text = "Tip number " + std::to_string(tip);
                AddResource("TEXT"_code, static_cast<int16_t>(kFirstText + tip),
                            {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
            }
            AddResource("TIPS"_code, 128, list.View());
        }
        TbCloseResFile(file);
        TbUseResFile(current);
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

    FakeClock clock;
};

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
        checked = GetDialogVariableLong(*DialogOfWindow(TbFrontWindow()), "chkShow");
    });
    ClickDialogObjectWhenShown("bOK");
    AskForTips();
    EXPECT_EQ(checked, 0);
}

TEST_F(TipOfTheDay, AFileWithoutTipsShowsNothing) {
    WriteTipsFile(0);
    RunInProcess([] { ShowTipOfTheDay(kTipsPath, true); });
    RunUntil([] { return !Showing(); });
    RunInProcess([] { ShowTipOfTheDay("Missing.TIP", true); });
    RunUntil([] { return !Showing(); });
    EXPECT_EQ(DialogOfWindow(TbFrontWindow()), nullptr);
}

}  // namespace
}  // namespace kz::test
