// A text that a method changes in an open form brings its scroll bar along: the bar reaches the
// text's last line, and an emptied text puts the bar back at its top.
#include <gtest/gtest.h>

#include "form_application.h"
#include "forms/form_object.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/controls.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

// Notes is a text field, and the input form named here is the one that the method Add opens.
constexpr std::string_view kApplication = R"(tables:
  - name: Notebook
    fields:
      - {name: Title, type: alpha}
      - {name: Notes, type: text}
    forms: [forms/note.yaml]
    input form: Note
)";

// The notes start empty; each button gives them another text.
constexpr std::string_view kNoteForm = R"(name: Note
objects:
  - {field: Title, at: [20, 100], width: 120}
  - {field: Notes, rect: [60, 20, 108, 220], entry: {scroll bar: true}}
  - {button: bLong, title: Long, method: long.txt, rect: [300, 20, 320, 100]}
  - {button: bEmpty, title: Empty, method: empty.txt, rect: [300, 120, 320, 200]}
)";

// Character 13 ends a line, so five of them between six words give the six lines that the bar's
// maximum is compared with.
constexpr std::string_view kLong = R"($r := MakeCharacter(13)
[Notebook]Notes := "one" + $r + "two" + $r + "three" + $r + "four" + $r + "five" + $r + "six"
)";

using RedrawnScrollBars = FormApplicationTest;

TEST_F(RedrawnScrollBars, ATextChangedByAMethodGivesItsBarItsLines) {
    WriteApplication({{"application.yaml", std::string(kApplication)},
                      {"forms/note.yaml", std::string(kNoteForm)},
                      {"forms/long.txt", std::string(kLong)},
                      {"forms/empty.txt", "[Notebook]Notes := \"\"\n"},
                      {"methods/Add.txt", "AddRecordThroughForm([Notebook])\n"}});
    ASSERT_EQ(CompileAndOpen(), "");
    AttachDesktop();
    // The form runs in a process of its own, which lets the test go on clicking while the method
    // waits inside the form.
    const ProcessNumber entry = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("Add"));
        ErrorVariable = 0;
    });
    const WindowPtr window = FindLiveProcess(entry)->ownWindow;
    RunUntil([&] { return IsAtRest(window); });
    ControlHandle bar = nullptr;
    // Walks the page's linked objects and keeps the one with a scroll bar. Notes is the only
    // object whose form entry asks for one.
    for (Handle object = FindFormWindowOf(window)->pageObjects; object != nullptr;
         object = ObjectOf(object).next) {
        if (ObjectScrollBar(object) != nullptr) bar = ObjectScrollBar(object);
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(toolbox::GetControlMaximum(bar), 0);

    // Points are given as vertical, then horizontal: row 310, column 60 is the middle of the Long
    // button.
    Click(entry, {310, 60});
    // The maximum is part of the condition because the window may also be at rest before the click
    // has been taken.
    RunUntil([&] { return IsAtRest(window) && toolbox::GetControlMaximum(bar) == 6; });
    // Moves the bar off its top by hand. Otherwise its value would be 0 all along and the last
    // check could not show that emptying the text resets it.
    toolbox::SetControlValue(bar, 3);
    Click(entry, {310, 160});
    RunUntil([&] { return IsAtRest(window) && toolbox::GetControlMaximum(bar) == 0; });
    EXPECT_EQ(toolbox::GetControlValue(bar), 0);

    // Escape leaves the form, so the method returns and the process can end.
    Type("\x1b");
    RunUntilEnded(entry);
}

}  // namespace
}  // namespace kz::test
