// Work that this engine does not do (charts, the user-mode editors that are still to come) is
// refused in one way whichever road reaches it: the user is told that it is not
// available, and the method's error is the engine's own code for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/runtime/form_application.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/result_code.h"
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
             "EditUsersAndGroups",
         }) {
        EXPECT_EQ(Try(statement), refused) << statement;
    }
}

}  // namespace
}  // namespace kz::test
