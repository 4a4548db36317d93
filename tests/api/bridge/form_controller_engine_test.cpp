// A form controller against the engine's own dialogs: one of the program's forms runs as its
// modal dialog, and the engine's events find the controller through its dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/bridge/controller/form_controller.h"
#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "forms/dialogs/dialog_user.h"
#include "support/desktop_fixture.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

class ControllerInEngine : public EngineTest {
protected:
    ControllerInEngine() {
        UseProgramResources();
        StartClassLibrary(EntryPointDispatcher);
    }
    ~ControllerInEngine() override { StopClassLibrary(); }
};

// The program's attention alert: its message is "mess0" and "bOK" accepts it.
class Attention final : public FormController {
public:
    Attention() : FormController(nullptr, "attention") {}

    bool OnLoad() override {
        SetString("mess0", Text255("Saved."));
        return true;
    }
    void OnObjectChanged(const String& object, int16_t) override {
        heard.push_back(object.ToBytes());
    }
    bool ValidateObjectB(const String&, int16_t page) override {
        Text255 message;
        GetString("mess0", message);
        heard.push_back("accepted " + message.ToBytes() + " on page " + std::to_string(page));
        return true;
    }

    std::vector<std::string> heard;
};

TEST_F(ControllerInEngine, AProgramFormRunsAsTheControllersModalDialog) {
    ClickDialogObjectWhenShown("bOK");
    uint8_t result = 0;
    std::vector<std::string> heard;
    // The engine's dialogs belong to the process that makes them, as the controller does.
    RunInProcess([&] {
        Attention dialog;
        EXPECT_EQ(FindFormController(dialog.GetDialog()), &dialog);
        result = dialog.DoModal(0);
        heard = dialog.heard;
        EXPECT_EQ(dialog.GetWindow(), nullptr);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"bOK", "accepted Saved. on page 1"}));
}

// The program's form of a field or formula reference, filled as its dialog fills it.
class ReferenceForm final : public FormController {
public:
    ReferenceForm() : FormController(nullptr, "EditEngineObject") {}

    bool OnLoad() override {
        FillArrayFromResource("vTab", "STR#"_code, 11003);
        SetString("vFormula", Text255("[People]Name + \" (\" + String([People]Age) + \")\""));
        SetString("vFormat", Text255("###,##0.00"));
        FillArrayFromResource("vFormats", "STR#"_code, 74);
        return true;
    }
    void OnObjectChanged(const String& object, int16_t page) override {
        heard.push_back(object.ToBytes() + " on page " + std::to_string(page));
    }

    bool ValidateObjectB(const String&, int16_t page) override {
        if (page == 2) SaveScreenshot("edit_engine_object_formula");
        return true;
    }

    std::vector<std::string> heard;
};

// The tab strip turns the pages by itself; the controller hears of it on the page it turned to.
TEST_F(ControllerInEngine, TheReferenceFormTurnsItsPagesByItsTabs) {
    user::Then([] { SaveScreenshot("edit_engine_object_field"); });
    // The second tab lies right of the first, whose label is one short word.
    user::Then([] {
        DialogContext* dialog = DialogOfWindow(TbFrontWindow());
        ASSERT_NE(dialog, nullptr);
        const Rect tabs = GetDialogVariableObjectRect(*dialog, "vTab");
        const Point origin = dialog->formWindow->window->contentRegion.Bounds().TopLeft();
        user::Click({static_cast<int16_t>(origin.v + tabs.top + 10),
                     static_cast<int16_t>(origin.h + tabs.left + 80)});
    });
    ClickDialogObjectWhenShown("bOK");
    uint8_t result = 0;
    std::vector<std::string> heard;
    RunInProcess([&] {
        ReferenceForm dialog;
        result = dialog.DoModal(0);
        heard = dialog.heard;
    });
    EXPECT_EQ(result, 1);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "bOK on page 2");
    EXPECT_NE(std::find(heard.begin(), heard.end(), "vTab on page 2"), heard.end());
}

}  // namespace
}  // namespace kz::test
