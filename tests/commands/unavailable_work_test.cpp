// Work that this engine does not do (printing, charts, the user-mode editors, import and export,
// the tool bar) is refused in one way whichever road reaches it: the user is told that it is not
// available, and the method's error is the engine's own code for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/process_hooks.h"
#include "forms/runtime/form_application.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/desktop/virtual_key.h"
#include "platform/result_code.h"
#include "shell/event_log.h"
#include "shell/preferences.h"
#include "shell/processes/process_record.h"
#include "shell/resources/companion_files.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha, indexed: true}
    forms: [forms/card.yaml]
)";

constexpr std::string_view kCardForm = R"(name: Card
objects:
  - {field: Name, label: "Name:"}
)";

// Runs the statement that vStatement holds, and keeps the error that it left.
constexpr std::string_view kTryMethod = R"(SetDefaultTable([People])
ExecuteTextStatement(vStatement)
)";

std::vector<ErrorNotice>& Shown() {
    static std::vector<ErrorNotice> notices;
    return notices;
}

class UnavailableWork : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/card.yaml", std::string(kCardForm)},
                          {"methods/Try.txt", std::string(kTryMethod)}});
        ASSERT_EQ(CompileAndOpen(), "");
        CurrentErrorPresenter = [](const ErrorNotice& notice) {
            Shown().push_back(notice);
            return true;
        };
    }
    void TearDown() override { Shown().clear(); }

    // The live processes of that name.
    static int Notices(std::string_view process) {
        const PString31 name(process);
        int count = 0;
        for (ProcessNumber number = 1; number <= ProcessCount; ++number) {
            const ProcessRecord* record = FindLiveProcess(number);
            if (record != nullptr && record->name == name) ++count;
        }
        return count;
    }

    // The messages that the user was shown, and the error the statement left.
    static std::string Try(std::string_view statement) {
        Shown().clear();
        int16_t error = 0;
        RunInProcess([&] {
            SetProcessVariableValue(PString31("vStatement"), OwnedValue::OfText(statement));
            static_cast<void>(RunProjectMethodByName("Try"));
            error = std::exchange(ErrorVariable, 0);
        });
        std::string seen;
        for (const ErrorNotice& notice : Shown()) seen += notice.message + " | ";
        return seen + "error " + std::to_string(error);
    }
};

TEST_F(UnavailableWork, EveryRoadTellsTheUserTheSame) {
    const std::string refused =
        "This is not available in this engine. | error " + std::to_string(kNotAvailable);
    for (const char* statement : {
             "ChartSelection([People]; \"chart\"; [People]Name; [People]Name)",
             "EditUsersAndGroups",
             "SearchByIndex",
         }) {
        EXPECT_EQ(Try(statement), refused) << statement;
    }
}

// Where the request is read outside any process (a key in the main loop, a Help menu entry in the
// frame's window procedure), a process of its own tells the user, once while its alert is shown.
TEST_F(UnavailableWork, TheRuntimeExplorersKeyIsAnsweredFromAProcessOfItsOwn) {
    AttachDesktop();
    const VirtualKey f9 = FunctionKey(9);
    user::HitKey(f9, kCommandKey);  // without Shift, and
    user::HitKey(f9, kShiftKey);    // without Command, F9 is an ordinary key
    user::HitKey(f9, kShiftKey | kCommandKey);
    user::HitKey(f9, kShiftKey | kCommandKey);  // while the alert waits for its answer
    EXPECT_EQ(AwaitMessage(), "The runtime explorer is not available in this engine.");
    RunUntil(user::IsFinished);
    EXPECT_EQ(Notices("Runtime explorer"), 1);

    Type("\r");
    RunUntil([] { return Notices("Runtime explorer") == 0; });
    EXPECT_EQ(ShownMessage(), "");
    user::HitKey(f9, kShiftKey | kCommandKey);
    EXPECT_EQ(AwaitMessage(), "The runtime explorer is not available in this engine.")
        << "once answered, the key tells again";
}

}  // namespace
}  // namespace kz::test
