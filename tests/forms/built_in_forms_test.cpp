// The program's own dialogs, as kzbuild compiled them from resources/forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/form_object.h"
#include "forms/iff/iff_form.h"
#include "foundation/last_error.h"
#include "platform/toolbox/resources.h"
#include "support/program_resources.h"

namespace kz {
namespace {

// Every dialog loads, has the buttons that end it under everything else inside the window, and the
// variables that its callers set and read.
TEST(BuiltInForms, EachDialogLoadsWithItsVariablesAndButtons) {
    test::UseProgramResources();
    const struct {
        const char* form;
        std::vector<std::string> variables;
    } cases[] = {
        {"attention", {"mess0", "bOK"}},
        {"daccord", {"mess0", "bCancel", "bOK"}},
        {"areyousur", {"bCancel", "bOK"}},
        {"runAlert", {"mess0", "bOK"}},
        {"doconfirm", {"mess0", "bCancel", "bOK"}},
        {"Ask2", {"mess0", "Ent0", "bCancel", "bOK"}},
        {"ChooseAnotherSize", {"Size", "bCancel", "bOK"}},
        {"Select Field", {"vTitre", "tFields", "bCancel", "bOK"}},
        {"GetEnumList", {"mess0", "MyEnumList", "bModify", "bCancel", "bOK"}},
        {"ModifyEnumList",
         {"mess0", "MyEnumList", "bInsert", "bAppend", "bDelete", "bSort", "bCancel", "bOk"}},
        {"PassBootNoList", {"username", "password", "bCancel", "bOK"}},
        {"PassBootList", {"listpass", "password", "bCancel", "bOK"}},
    };
    for (const auto& [name, expected] : cases) {
        const Handle resource = toolbox::GetNamedResourceInCurrentFile("FOKZ"_code, name);
        ASSERT_NE(resource, nullptr) << name;
        Handle header = LoadIffForm(resource);
        ASSERT_NE(header, nullptr) << name << " " << LastError;
        const FormHeader& window = ObjectAs<FormHeader>(header);
        std::vector<std::string> variables;
        int lowestOther = 0;
        int buttonsTop = 32767;
        for (Handle object = window.next; object != nullptr; object = ObjectOf(object).next) {
            const FormObject& shown = ObjectOf(object);
            EXPECT_LE(shown.rect.right + 20, window.width) << name;
            EXPECT_LE(shown.rect.bottom + 20, window.height) << name;
            if (shown.kind != FormObjectKind::Active) {
                lowestOther = std::max<int>(lowestOther, shown.rect.bottom);
                continue;
            }
            const ActiveObject& active = ObjectAs<ActiveObject>(object);
            variables.push_back(active.variableName.ToString());
            // Accepting and cancelling are the automatic actions 2 and 1. Other buttons may stand
            // beside what they work on, or in the row of those that end the dialog.
            const bool button = active.objectType == 2 || active.objectType == 28;
            if (active.automaticAction == 1 || active.automaticAction == 2) {
                buttonsTop = std::min<int>(buttonsTop, active.rect.top);
            } else if (!button) {
                lowestOther = std::max<int>(lowestOther, active.rect.bottom);
            }
        }
        EXPECT_EQ(variables, expected) << name;
        EXPECT_GT(buttonsTop, lowestOther) << name;
        DisposeFormObjectList(header);
    }
}

}  // namespace
}  // namespace kz
