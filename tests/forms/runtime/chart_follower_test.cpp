// Two chart areas of one form, the second following what the first publishes: a change that a
// method of another process makes to the first reaches the second at the form's next idle pass,
// as the engine tells the areas that follow a changed link.
#include <gtest/gtest.h>

#include "chart/document/documents.h"
#include "chart/objects/objects.h"
#include "form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(users: [{name: Designer}]
tables:
  - name: Readings
    fields:
      - {name: Station, type: alpha, length: 12}
    forms: [forms/board.yaml]
    input form: Board
)";

// The variables Board and Follower hold the references of the two areas. The form's method copies
// them to interprocess variables, since the test and AsLines work outside the form's process.
constexpr std::string_view kBoard = R"(name: Board
method: board.txt
objects:
  - {variable: Board, type: plug-in area, format: "%Chart area", width: 300, height: 200}
  - {variable: Follower, type: plug-in area, format: "%Chart area", width: 300, height: 200}
buttons:
  - {default button: bClose, title: Close, action: cancel}
)";

// Rain at three stations over four days, as columns; the follower takes the picture of them.
constexpr std::string_view kBoardMethod = R"(If GetFormEventCode = 1
    DeclareTextArray($days; 4)
    DeclareTextArray($stations; 3)
    DeclareRealArray($rain; 12)
    For ($i; 1; 12)
        $rain{$i} := $i
    EndFor
    For ($i; 1; 4)
        $days{$i} := "Dec " + ConvertToText($i)
    EndFor
    $stations{1} := "Harbour"
    $stations{2} := "Hill"
    $stations{3} := "Valley"
    $t := ""
    <>Graph := Chart from arrays(Board; 2; 2; $days; $stations; $rain)
    Chart publish objects(Board; <>Graph; "Rain")
    <>Follows := Chart subscribe link(Follower; "Rain")
    <>Errors := Chart last error($t)
    <>Follower := Follower
    <>Board := Board
EndIf
)";

// Names the area and the graph by their interprocess copies, as this runs in a process that does
// not have the form's own variables.
constexpr std::string_view kLines = "Chart set type(<>Board; <>Graph; 4)\n";

constexpr std::string_view kOpenBoard = "EditInDialog([Readings]; \"Board\")\n";

class ChartFollower : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/board.yaml", std::string(kBoard)},
                          {"forms/board.txt", std::string(kBoardMethod)},
                          {"methods/AsLines.txt", std::string(kLines)},
                          {"methods/OpenBoard.txt", std::string(kOpenBoard)}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }
    static std::string Variable(std::string_view name) {
        return Show(GetVariableValue(PString31(name)));
    }
    // Null when the process has ended or has no form window yet, so it can be asked again and
    // again while waiting.
    static const FormWindow* Shown(ProcessNumber process) {
        const ProcessRecord* record = FindLiveProcess(process);
        return record != nullptr ? FindFormWindowOf(record->ownWindow) : nullptr;
    }
    // True once no typed input is left and the process is alive with its form window at rest. The
    // record is tested before its window is read.
    static bool Settled(ProcessNumber process) {
        const ProcessRecord* record = FindLiveProcess(process);
        return user::IsFinished() && record != nullptr && Shown(process) != nullptr &&
               IsAtRest(record->ownWindow);
    }
    // The edition of the publication that the follower's picture shows.
    static int32_t FollowedEdition() {
        // The result -1 means that there is no edition to read, because the globals, the document
        // or its single object are missing.
        const chart::ChartGlobals* globals = chart::CurrentGlobals();
        if (globals == nullptr) return -1;
        // std::stoi throws on text that is not a number, so the form's method must have stored the
        // reference before this is called.
        chart::ChartDocument* follower =
            chart::DocumentFromReference(*globals, std::stoi(Variable("Follower")));
        if (follower == nullptr || follower->objectList.Count() != 1) return -1;
        return follower->objectList.entries[0]->link.editionStamp;
    }
};

TEST_F(ChartFollower, AChangeToThePublishedGraphReachesTheAreaThatFollowsIt) {
    const ProcessNumber board = StartWindowedProcess([&] {
        EXPECT_TRUE(RunProjectMethodByName("OpenBoard"));
        ErrorVariable = 0;
    });
    RunUntil([&] { return Settled(board); });
    // The method stores this error after subscribing, so 0 shows that the link stands before its
    // edition is read.
    ASSERT_EQ(Variable("Errors"), "0");
    const int32_t first = FollowedEdition();
    // Rules out -1, which would make a poor start for the comparison below.
    ASSERT_GE(first, 0);

    RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("AsLines")); });
    // Settled comes first, so the follower is read only while the form is at rest. An unchanged
    // edition keeps the test waiting.
    RunUntil([&] { return Settled(board) && FollowedEdition() != first; });
    // A lost follower would give -1, which differs from the first edition and ends the wait.
    // Asking for a greater number makes that case fail.
    EXPECT_GT(FollowedEdition(), first);
}

}  // namespace
}  // namespace kz::test
