// A process that shows one output list after another, as the user process does for each menu item
// that lists records: each list is laid out from its own form, never from one closed before it.
#include <gtest/gtest.h>

#include "form_application.h"
#include "language/runtime/methods.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Parts
    fields:
      - {name: Code, type: longint}
      - {name: Name, type: alpha}
    forms: [forms/parts.yaml, forms/named.yaml]
    input form: Named parts
    output form: Part list
)";

constexpr std::string_view kPartList = R"(name: Part list
bands: [20, 40, 45]
objects:
  - {text: Code, at: [2, 10]}
  - {field: Code, at: [22, 10], width: 80, framed: false}
)";

constexpr std::string_view kNamedParts = R"(name: Named parts
bands: [20, 40, 45]
objects:
  - {field: Name, at: [22, 10], width: 300, framed: false}
)";

constexpr std::string_view kListTwice = R"(For ($i; 1; 30)
    CreateRecord([Parts])
    [Parts]Code := $i
    SaveRecord([Parts])
EndFor
AllRecords([Parts])
ModifySelection([Parts])
DisplaySelection([Parts])
OutputForm([Parts]; "Named parts")
ModifySelection([Parts])
vDone := "yes"
)";

using ListReopening = FormApplicationTest;

TEST_F(ListReopening, EachListOfOneProcessIsLaidOutFromItsOwnForm) {
    WriteApplication({{"application.yaml", std::string(kApplication)},
                      {"forms/parts.yaml", std::string(kPartList)},
                      {"forms/named.yaml", std::string(kNamedParts)},
                      {"methods/ListTwice.txt", std::string(kListTwice)}});
    ASSERT_EQ(CompileAndOpen(), "");
    AttachDesktop();
    std::string done;
    const ProcessNumber lists = StartWindowedProcess([&] {
        EXPECT_TRUE(RunProjectMethodByName("ListTwice"));
        done = TextVariable("vDone");
    });
    // Each list in turn is cancelled, as a user closes it.
    Type("\x1b\x1b\x1b");
    RunUntilEnded(lists);
    EXPECT_EQ(done, "yes");
}

}  // namespace
}  // namespace kz::test
