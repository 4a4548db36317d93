// A form taller than its window scrolls to show the object the entry moves to, and what it then
// shows is the form at its new place: no stale copies of what was there before, no lost labels.
// An included list without rows takes the entry by Tab or by a click alike.
#include <gtest/gtest.h>

#include "form_application.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "shell/processes/process_record.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Parts
    fields:
      - {name: Code, type: longint}
      - {name: Name, type: alpha}
      - name: Uses
        type: subtable
        fields:
          - {name: Machine, type: alpha}
        forms:
          - {name: Use row, bands: [0, 20, 20], objects: [{field: Machine, width: 100}]}
    forms: [forms/part.yaml, forms/part_uses.yaml]
    input form: Part
)";

// The second field lies well below the bottom of the process's window.
constexpr std::string_view kPart = R"(name: Part
objects:
  - {text: "Name:", at: [20, 10]}
  - {field: Name, at: [20, 90], width: 200}
  - {text: "Code:", at: [700, 10]}
  - {field: Code, at: [700, 90], width: 100}
)";

// The part's list of uses, with no row yet, lies below the bottom of the window.
constexpr std::string_view kPartUses = R"(name: Part uses
objects:
  - {field: Name, at: [20, 90], width: 200}
  - {included list: {subtable: Uses, list form: Use row, rows: entered}, rect: [700, 90, 800, 300]}
  - {field: Code, at: [900, 90], width: 100}
)";

using EntryScrolling = FormApplicationTest;

TEST_F(EntryScrolling, TheFormFollowsTheEntryAndShowsWhatAFreshDrawingShows) {
    WriteApplication({{"application.yaml", std::string(kApplication)},
                      {"forms/part.yaml", std::string(kPart)},
                      {"forms/part_uses.yaml", std::string(kPartUses)},
                      {"methods/AddPart.txt", "AddRecordThroughForm([Parts])\n"}});
    ASSERT_EQ(CompileAndOpen(), "");
    AttachDesktop();
    const ProcessNumber entry =
        StartWindowedProcess([] { EXPECT_TRUE(RunProjectMethodByName("AddPart")); });
    WindowPtr window = FindLiveProcess(entry)->ownWindow;
    RunUntil([&] { return IsAtRest(window); });
    const Image top = CaptureScreen();

    Type("abc\t");
    RunUntil([&] { return IsAtRest(window) && FindFormWindowOf(window)->scrollV > 0; });
    const Image followed = CaptureScreen();
    EXPECT_FALSE(ChangedSince(top).IsEmpty());
    if (std::getenv("KZ_SCREENSHOTS") != nullptr) SaveScreenshot("entry_scrolled");

    // The whole window drawn again at the same offsets shows the same pixels.
    {
        const ScopedPort port(window);
        toolbox::InvalidateRect(window->portRect);
    }
    RunUntil([&] { return IsAtRest(window); });
    EXPECT_TRUE(ChangedSince(followed).IsEmpty());

    Type("\x1b");
    RunUntilEnded(entry);
}

// Tab into a list without rows moves no field's entry, but the list holds the entry and the form
// shows it.
TEST_F(EntryScrolling, AnEmptyListThatTakesTheEntryIsScrolledIntoView) {
    WriteApplication({{"application.yaml", std::string(kApplication)},
                      {"forms/part.yaml", std::string(kPart)},
                      {"forms/part_uses.yaml", std::string(kPartUses)},
                      {"methods/AddPart.txt",
                       "InputForm([Parts]; \"Part uses\")\nAddRecordThroughForm([Parts])\n"}});
    ASSERT_EQ(CompileAndOpen(), "");
    AttachDesktop();
    const ProcessNumber entry =
        StartWindowedProcess([] { EXPECT_TRUE(RunProjectMethodByName("AddPart")); });
    WindowPtr window = FindLiveProcess(entry)->ownWindow;
    RunUntil([&] { return IsAtRest(window); });
    const FormWindow* form = FindFormWindowOf(window);
    ASSERT_EQ(form->scrollV, 0);

    Type("abc\t");
    RunUntil([&] { return IsAtRest(window) && form->entryList != nullptr; });
    EXPECT_EQ(form->entryObject, nullptr);
    EXPECT_GT(form->scrollV, 600);
    EXPECT_LT(form->scrollV, 700);

    Type("\x1b");
    RunUntilEnded(entry);
}

// The same list of uses, in view between the two fields.
constexpr std::string_view kPartUsesInView = R"(name: Part uses
objects:
  - {field: Name, at: [20, 90], width: 200}
  - {included list: {subtable: Uses, list form: Use row, rows: entered}, rect: [60, 90, 160, 300]}
  - {field: Code, at: [200, 90], width: 100}
)";

// Either way the list holds the entry with no row object, and the next Tab goes on to the field
// after it. A click in the rows and one on the list's top edge, above them, count alike.
TEST_F(EntryScrolling, AClickInAnEmptyListGivesItTheEntryAsTabDoes) {
    WriteApplication({{"application.yaml", std::string(kApplication)},
                      {"forms/part.yaml", std::string(kPart)},
                      {"forms/part_uses.yaml", std::string(kPartUsesInView)},
                      {"methods/AddPart.txt",
                       "InputForm([Parts]; \"Part uses\")\nAddRecordThroughForm([Parts])\n"}});
    ASSERT_EQ(CompileAndOpen(), "");
    AttachDesktop();
    enum class Way { Tab, ClickInRows, ClickOnTopEdge };
    for (const Way way : {Way::Tab, Way::ClickInRows, Way::ClickOnTopEdge}) {
        SCOPED_TRACE(static_cast<int>(way));
        const ProcessNumber entry =
            StartWindowedProcess([] { EXPECT_TRUE(RunProjectMethodByName("AddPart")); });
        WindowPtr window = FindLiveProcess(entry)->ownWindow;
        RunUntil([&] { return IsAtRest(window); });
        const FormWindow* form = FindFormWindowOf(window);
        Handle list = form->pageObjects;
        while (list != nullptr && ObjectOf(list).kind != FormObjectKind::IncludedList) {
            list = ObjectOf(list).next;
        }
        ASSERT_NE(list, nullptr);
        Type("abc");
        if (way == Way::Tab) {
            Type("\t");
        } else {
            const Rect place = ObjectOf(list).rect.Moved(-form->scrollH, -form->scrollV);
            const int down = way == Way::ClickInRows ? place.Height() / 2 : 2;
            Click(entry, {static_cast<int16_t>(place.top + down),
                          static_cast<int16_t>(place.left + place.Width() / 2)});
        }
        RunUntil([&] { return user::IsFinished() && IsAtRest(window); });
        EXPECT_EQ(form->entryList, list);
        EXPECT_EQ(form->entryObject, nullptr);
        EXPECT_EQ(form->entryText, nullptr);

        Type("\t");
        RunUntil([&] { return user::IsFinished() && IsAtRest(window); });
        EXPECT_EQ(form->entryList, nullptr);
        ASSERT_NE(form->entryObject, nullptr);
        EXPECT_EQ(ObjectOf(form->entryObject).kind, FormObjectKind::Field);
        EXPECT_EQ(ObjectAs<FieldObject>(form->entryObject).field, 1);

        Type("\x1b");
        RunUntilEnded(entry);
    }
}

}  // namespace
}  // namespace kz::test
