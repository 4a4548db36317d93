// The designer's key for the runtime explorer, on an engine that has no explorer window: the user
// is told so in a process of its own, since the key is read where nobody can wait for an answer.
#include <gtest/gtest.h>

#include "forms/runtime/form_application.h"
#include "platform/desktop/virtual_key.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
)";

constexpr std::string_view kNotice = "The runtime explorer is not available in this engine.";

class RuntimeExplorerKey : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }

    static int NoticeProcesses() {
        int count = 0;
        for (ProcessNumber number = 1; number <= ProcessCount; ++number) {
            const ProcessRecord* record = FindLiveProcess(number);
            if (record != nullptr && record->name == PStringView("Runtime explorer")) ++count;
        }
        return count;
    }
};

TEST_F(RuntimeExplorerKey, OnlyTheDesignersChordTellsTheUserAndOnlyOnceAtATime) {
    const VirtualKey f9 = FunctionKey(9);
    user::HitKey(f9, kCommandKey);  // without Shift, and
    user::HitKey(f9, kShiftKey);    // without Command, F9 is an ordinary key
    user::HitKey(f9, kShiftKey | kCommandKey);
    user::HitKey(f9, kShiftKey | kCommandKey);  // while the notice waits for its answer
    EXPECT_EQ(AwaitMessage(), kNotice);
    RunUntil(user::IsFinished);
    EXPECT_EQ(NoticeProcesses(), 1);

    Type("\r");
    RunUntil([] { return NoticeProcesses() == 0; });
    EXPECT_EQ(ShownMessage(), "");

    // Once answered, the key tells the user again.
    user::HitKey(f9, kShiftKey | kCommandKey);
    EXPECT_EQ(AwaitMessage(), kNotice);
}

}  // namespace
}  // namespace kz::test
