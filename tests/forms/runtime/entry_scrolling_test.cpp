// A form taller than its window scrolls to show the object the entry moves to, and what it then
// shows is the form at its new place: no stale copies of what was there before, no lost labels.
#include <gtest/gtest.h>

#include "form_application.h"
#include "forms/runtime/form_window.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Parts
    fields:
      - {name: Code, type: longint}
      - {name: Name, type: alpha}
    forms: [forms/part.yaml]
    input form: Part
)";

// The second field lies well below the bottom of the process's window.
constexpr std::string_view kPart = R"(name: Part
objects:
  - {text: "Name:", at: [20, 10]}
  - {field: Name, at: [20, 90], width: 200}
  - {text: "Code:", at: [700, 10]}
  - {field: Code, at: [700, 90], width: 100}
)";

using EntryScrolling = FormApplicationTest;

TEST_F(EntryScrolling, TheFormFollowsTheEntryAndShowsWhatAFreshDrawingShows) {
    WriteApplication({{"application.yaml", std::string(kApplication)},
                      {"forms/part.yaml", std::string(kPart)},
                      {"methods/AddPart.txt", "AddRecordThroughForm([Parts])\n"}});
    ASSERT_EQ(CompileAndOpen(), "");
    AttachDesktop();
    const ProcessNumber entry =
        StartWindowedProcess([] { EXPECT_TRUE(RunProjectMethodByName("AddPart")); });
    WindowPtr window = FindLiveProcess(entry)->ownWindow;
    RunUntil([&] { return IsAtRest(window); });
    const Image top = CaptureScreen();

    Type("abc\t");
    RunUntil([&] { return IsAtRest(window) && FindFormWindowOf(window)->scrollV > 0; });
    const Image followed = CaptureScreen();
    EXPECT_FALSE(ChangedSince(top).IsEmpty());
    if (std::getenv("KZ_SCREENSHOTS") != nullptr) SaveScreenshot("entry_scrolled");

    // The whole window drawn again at the same offsets shows the same pixels.
    {
        const ScopedPort port(window);
        TbInvalRect(window->portRect);
    }
    RunUntil([&] { return IsAtRest(window); });
    EXPECT_TRUE(ChangedSince(followed).IsEmpty());

    Type("\x1b");
    RunUntilEnded(entry);
}

}  // namespace
}  // namespace kz::test
