// An output list runs its form's method for the header and each row only when the form's events
// ask for them, as the list a browser is served does.
#include <gtest/gtest.h>

#include "form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Parts
    fields:
      - {name: Code, type: longint}
    forms: [forms/clicks.yaml, forms/shown.yaml]
    output form: Clicks only
)";

// The same bands and objects under two sets of events; the button keeps the page a form of its
// own rather than a standard list.
constexpr std::string_view kBands = R"(bands: [20, 40, 45]
objects:
  - {text: Code, at: [2, 10]}
  - {field: Code, at: [22, 10], width: 80, framed: false}
  - {button: bNote, title: Note, rect: [22, 220, 38, 300]}
)";

// Each event the method runs for, by its code.
constexpr std::string_view kNoteEvent =
    "vSeen := vSeen + \" \" + ConvertToText(GetFormEventCode)\n";

constexpr std::string_view kShow = R"(vSeen := ""
For ($i; 1; 3)
    CreateRecord([Parts])
    [Parts]Code := $i
    SaveRecord([Parts])
EndFor
AllRecords([Parts])
DisplaySelection([Parts])
vClicksOnly := vSeen
vSeen := ""
OutputForm([Parts]; "Shown")
DisplaySelection([Parts])
vShown := vSeen
)";

int CountOf(const std::string& seen, std::string_view code) {
    int count = 0;
    for (size_t at = seen.find(code); at != std::string::npos; at = seen.find(code, at + 1)) {
        const size_t end = at + code.size();
        if (seen[at - 1] == ' ' && (end == seen.size() || seen[end] == ' ')) ++count;
    }
    return count;
}

using ListDisplayEvents = FormApplicationTest;

TEST_F(ListDisplayEvents, TheFormMethodRunsOnlyForTheDisplayEventsItsFormAsksFor) {
    WriteApplication({{"application.yaml", std::string(kApplication)},
                      {"forms/clicks.yaml",
                       "name: Clicks only\nmethod: clicks.txt\n"
                       "events: [click]\n" +
                           std::string(kBands)},
                      {"forms/clicks.txt", std::string(kNoteEvent)},
                      {"forms/shown.yaml",
                       "name: Shown\nmethod: shown.txt\n"
                       "events: [click, header display, row display]\n" +
                           std::string(kBands)},
                      {"forms/shown.txt", std::string(kNoteEvent)},
                      {"methods/Show.txt", std::string(kShow)}});
    ASSERT_EQ(CompileAndOpen(), "");
    AttachDesktop();
    std::string clicksOnly;
    std::string shown;
    const ProcessNumber lists = StartWindowedProcess([&] {
        EXPECT_TRUE(RunProjectMethodByName("Show"));
        clicksOnly = TextVariable("vClicksOnly");
        shown = TextVariable("vShown");
    });
    // Each list, by its place in the table's forms, is drawn whole before it is closed.
    for (const int16_t form : {1, 2}) {
        RunUntil([form] {
            const FormWindow* window = FindFormWindowOf(toolbox::FrontWindow());
            return window != nullptr && window->formNumber == form &&
                   IsAtRest(toolbox::FrontWindow());
        });
        Type("\x1b");
    }
    RunUntilEnded(lists);
    EXPECT_EQ(CountOf(clicksOnly, "5"), 0) << clicksOnly;
    EXPECT_EQ(CountOf(clicksOnly, "8"), 0) << clicksOnly;
    EXPECT_GE(CountOf(shown, "5"), 1) << shown;
    EXPECT_GE(CountOf(shown, "8"), 3) << shown;
}

}  // namespace
}  // namespace kz::test
