/*
 * Drops files on the program and runs the scheduler until the handler for opening documents has
 * received them. The handler notes each path and the process it runs in, which shows that the work
 * is done in the process kept for such requests.
 */
#include <string>
#include <vector>

#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_number.h"
#include "shell/processes/process_record.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"

namespace kz {
namespace {

class HighLevelEvents : public test::EngineTest {
protected:
    HighLevelEvents() {
        test::UseProgramResources();
        InitScheduler();
    }
    // The handler refers to local variables of the test body, which are gone by now, so it must
    // not stay installed.
    ~HighLevelEvents() override { toolbox::SetOpenDocumentHandler({}); }
};

TEST_F(HighLevelEvents, DocumentsToOpenReachTheirHandlerInAProcessOfTheirOwn) {
    std::vector<std::string> opened;
    ProcessNumber handledIn = 0;
    toolbox::SetOpenDocumentHandler([&](std::string_view path) {
        opened.emplace_back(path);
        handledIn = CurrentProcessNumber;
    });
    toolbox::BeginFileDrop({"C:\\data\\Shop.KZB", "C:\\data\\Other.KZB"});
    // The drop needs scheduler turns before its paths reach the handler, so the checks wait for
    // both.
    RunUntil([&] { return opened.size() == 2; });
    EXPECT_EQ(opened, (std::vector<std::string>{"C:\\data\\Shop.KZB", "C:\\data\\Other.KZB"}));
    EXPECT_EQ(handledIn, HighLevelEventProcessNumber);
    EXPECT_EQ(std::string(FindProcessRecord(handledIn)->name.View()), "Requests from Outside");

    // A second batch goes to the same process, which waits for more.
    toolbox::BeginFileDrop({"C:\\data\\Third.KZB"});
    RunUntil([&] { return opened.size() == 3; });
}

}  // namespace
}  // namespace kz
