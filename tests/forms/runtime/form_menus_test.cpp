// Menu choices made while a form window is in front: the application menu is the shell's, as in
// every other loop, and does not reach the form.
#include <gtest/gtest.h>

#include "editors/about_box.h"
#include "form_application.h"
#include "forms/dialogs/dialog_context.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/event_handler.h"
#include "forms/runtime/form_window.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/menus.h"
#include "shell/menus/application_menu.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Notes
    fields:
      - {name: Text, type: alpha}
    forms: [forms/note.yaml]
    input form: Note
)";

constexpr std::string_view kNoteForm = R"(name: Note
objects:
  - {field: Text, at: [20, 100], width: 120}
  - {button: bCancel, title: Cancel, action: cancel, rect: [60, 20, 80, 100]}
  - {default button: bOK, title: OK, action: accept, rect: [60, 120, 80, 200]}
)";

class FormMenus : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/note.yaml", std::string(kNoteForm)},
                          {"methods/Add.txt", "AddRecordThroughForm([Notes])\nvOK := OK\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }
};

TEST_F(FormMenus, AboutChosenOverAFormOpensTheAboutBox) {
    bool aboutShown = false;
    std::string ok;
    const ProcessNumber entry = StartWindowedProcess([&] {
        EXPECT_TRUE(RunProjectMethodByName("Add"));
        ok = TextVariable("vOK");
    });
    user::Then([] {
        // Through the form window's own menu handling, as a click in the menu bar reaches it.
        FormWindow* form = FindFormWindowOf(TbFrontWindow());
        ASSERT_NE(form, nullptr);
        HandleFormMenuCommand(*form, int32_t{kApplicationMenuId} << 16 | 1);
    });
    user::Then([&] {
        aboutShown = IsAboutShowing();
        DialogContext* about = DialogOfWindow(TbFrontWindow());
        ASSERT_NE(about, nullptr);
        const Rect button = GetDialogVariableObjectRect(*about, "bOK");
        user::Click(about->formWindow->window->contentRegion.Bounds().TopLeft() + button.Center());
        user::HitKey(VirtualKey::Escape);
    });
    RunUntilEnded(entry);
    EXPECT_TRUE(aboutShown);
    EXPECT_EQ(ok, "0") << "the form stays open under the About box, and is cancelled";
}

}  // namespace
}  // namespace kz::test
