// The object commands inside a real form of an application compiled from text: the form's own
// method changes its objects while the window runs, and a method reads a form's properties without
// showing it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "forms/runtime/form_application.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "shell/processes/process_record.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Things
    fields:
      - {name: Label, type: alpha}
    forms: [forms/thing.yaml]
    input form: Thing
)";

constexpr std::string_view kForm = R"(name: Thing
method: thing.txt
objects:
  - {field: Label, label: "Label:", name: fLabel}
  - {variable: vNote, width: 120, name: vNoteArea}
buttons:
  - {button: bCancel, title: Cancel, action: cancel}
  - {default button: bOK, title: OK, action: accept}
)";

// At its load the form hides the note, moves it, retitles OK and reports what it sees.
constexpr std::string_view kFormMethod = R"(If GetFormEventCode = 1
    GetObjectRect(*; "vNoteArea"; vLeft; vTop; vRight; vBottom)
    MoveObjects(vNote; 5; 7)
    GetObjectRect(vNote; vLeft2; vTop2; vRight2; vBottom2)
    vMoved := (vLeft2 - vLeft) * 100 + (vTop2 - vTop)
    SetVisible(*; "vNote@"; False)
    GetObjectRect(*; "vNoteArea"; vLeft3; vTop3; vRight3; vBottom3)
    vKept := vLeft3 = vLeft2
    SetButtonTitle(bOK; "Store")
    CancelRunningForm
EndIf
)";

constexpr std::string_view kAddMethod = "AddRecordThroughForm([Things])\n";

constexpr std::string_view kPropertiesMethod =
    R"(GetFormProperties([Things]; "Thing"; vWidth; vHeight; vPages; vFixedWidth; vFixedHeight; vTitle)
vMissing := 7
// Named by a variable, as kzbuild refuses a form that nothing bears when its name is written out.
$missing := "Nothing"
GetFormProperties([Things]; $missing; vMissing; vMissing)
)";

class RunningFormObjects : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/thing.yaml", std::string(kForm)},
                          {"forms/thing.txt", std::string(kFormMethod)},
                          {"methods/Add.txt", std::string(kAddMethod)},
                          {"methods/Properties.txt", std::string(kPropertiesMethod)}});
        ASSERT_EQ(CompileAndOpen(), "");
    }

    // Runs the method in a process of its own and answers the texts of its variables.
    static std::map<std::string, std::string> RunInOwnProcess(const char* method,
                                                              std::vector<std::string> names) {
        std::map<std::string, std::string> values;
        RunInProcess([&] {
            CurrentProcess->isWebProcess = true;
            EXPECT_TRUE(RunProjectMethodByName(method));
            EXPECT_EQ(ErrorVariable, 0);
            ErrorVariable = 0;
            for (const std::string& name : names) values[name] = TextVariable(name);
        });
        return values;
    }
};

TEST_F(RunningFormObjects, TheFormsMethodChangesItsOwnObjects) {
    auto values = RunInOwnProcess("Add", {"vMoved", "vKept"});
    EXPECT_EQ(values["vMoved"], "507");
    EXPECT_EQ(values["vKept"], "True") << "a hidden object tells where it shows";
}

TEST_F(RunningFormObjects, AFormsPropertiesAreReadWithoutShowingIt) {
    auto values = RunInOwnProcess(
        "Properties", {"vWidth", "vHeight", "vPages", "vFixedWidth", "vTitle", "vMissing"});
    EXPECT_GT(std::stoi(values["vWidth"]), 100);
    EXPECT_GT(std::stoi(values["vHeight"]), 40);
    EXPECT_EQ(values["vPages"], "1");
    EXPECT_EQ(values["vFixedWidth"], "True") << "a form that is not resizable keeps its width";
    EXPECT_EQ(values["vTitle"], "Thing");
    EXPECT_EQ(values["vMissing"], "7") << "no form of that name changes nothing";
}

}  // namespace
}  // namespace kz::test
