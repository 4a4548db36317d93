// Dialogs drawn when their process yields: the scheduler hands the update to the form's hook
// outside the dialog's own round, and what the dialog shows must still come from its variables.
#include <gtest/gtest.h>

#include "form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "platform/graphics/surface.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
)";

class DialogDrawing : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"methods/Message.txt", "Alert(\"The order book is saved\")\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }

    // The alert in front once it is drawn, or null.
    static const WindowRecord* DrawnAlert() {
        WindowRecord* front = toolbox::FrontWindow();
        const FormWindow* form = FindFormWindowOf(front);
        if (form == nullptr || form->dialogContext == nullptr || !form->drawn) return nullptr;
        if (!front->updateRegion.IsEmpty() || ShownMessage().empty()) return nullptr;
        return front;
    }

    // How many pixels of the window's upper half, above its buttons, are dark, as text is.
    static int InkAboveTheButtons(const WindowRecord& window) {
        const Rect& port = window.portRect;
        int ink = 0;
        for (int16_t v = port.top; v < port.top + port.Height() / 2; ++v) {
            for (int16_t h = port.left; h < port.right; ++h) {
                const Color color = window.surface.ColorAt({v, h});
                if (((color >> 16) & 0xFF) < 0x80 && ((color >> 8) & 0xFF) < 0x80) ++ink;
            }
        }
        return ink;
    }
};

TEST_F(DialogDrawing, AnAlertOfAProcessShowsItsMessage) {
    Type("x");  // someone at the keys, so the alert waits for an answer; it takes no letters
    const ProcessNumber process = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("Message"));
        ErrorVariable = 0;
    });
    RunUntil([] { return DrawnAlert() != nullptr; });
    SaveScreenshot("alert_of_a_process");
    const WindowRecord* alert = DrawnAlert();
    ASSERT_NE(alert, nullptr);
    // The message's letters, some hundreds of pixels; the buttons lie lower.
    EXPECT_GT(InkAboveTheButtons(*alert), 100);
    Type("\r");
    RunUntilEnded(process);
}

}  // namespace
}  // namespace kz::test
