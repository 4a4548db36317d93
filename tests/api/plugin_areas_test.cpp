// A plug-in area in a form, owned by a package's routine: it is told of its load, draws itself,
// takes each click and key once while it holds the entry, and gives Tab back to the form.
#include <gtest/gtest.h>

#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "package_host_fixture.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/processes/switched_globals.h"
#include "shell/startup/menu_bars.h"
#include "support/desktop_fixture.h"
#include "support/event_log_lines.h"

namespace kz::test {
namespace {

// The area comes first in the entry order and takes the entry.
constexpr std::string_view kCard = R"(name: Card
size: [400, 240]
objects:
  - {variable: vArea, type: plug-in area, format: ShowArea, rect: [20, 20, 120, 320], takes focus: true,
     entry options: 42}
  - {field: Name, label: "Name:", at: [140, 80], width: 160}
buttons:
  - {default button: bOK, title: OK, action: accept, rect: [200, 300, 220, 380]}
)";

constexpr Point kAreaTopLeft{20, 20};
// The Name field, in the window's coordinates.
constexpr Point kNameField{148, 150};
// The colours the package paints its area in, without and with the entry.
constexpr Color kPlainGrey = MakeColor(0xA0, 0xA0, 0xA0);
constexpr Color kSelectedBlue = MakeColor(0x20, 0x60, 0xC0);

class PluginAreas : public PackageHostTest {
protected:
    void SetUp() override {
        PackageHostTest::SetUp();
        InstallPackages({"Showcase"});
        ASSERT_EQ(WithoutDatabaseOpened(
                      OpenLogged({{"application.yaml", std::string(kPeopleWithCard)},
                                  {"forms/card.yaml", std::string(kCard)},
                                  {"methods/Add.txt", "AddRecordThroughForm([People])\n"},
                                  {"methods/Edit.txt",
                                   "CreateRecord([People])\nEditInDialog([People]; \"Card\")\n"}})),
                  "");
        AttachDesktop();
        // The program's Edit menu, which a form keeps in step with the object that holds the
        // entry before each event.
        editMenu_ = toolbox::NewMenu(kEditMenuId, "Edit");
        toolbox::AppendMenu(editMenu_, "Undo;(-;Cut;Copy;Paste;Clear;Select All");
        toolbox::InsertMenu(editMenu_, kAtEndOfMenuBar);
        static_cast<void>(TakeJournal());
    }

    void TearDown() override {
        toolbox::DeleteMenu(kEditMenuId);
        toolbox::DisposeMenu(editMenu_);
        PackageHostTest::TearDown();
    }

    // The colour of a point of the area, on the screen.
    static Color AreaColor(ProcessNumber process, Point inArea) {
        const ProcessRecord* record = FindLiveProcess(process);
        const ScopedPort port(record->ownWindow);
        return ScreenColor(
            toolbox::LocalToGlobal(Point{static_cast<int16_t>(kAreaTopLeft.v + inArea.v),
                                         static_cast<int16_t>(kAreaTopLeft.h + inArea.h)}));
    }

    // Runs the method that shows the card in a process of its own, until the card is at rest.
    static ProcessNumber OpenCard(const char* method) {
        const ProcessNumber entry =
            StartWindowedProcess([method] { EXPECT_TRUE(RunProjectMethodByName(method)); });
        RunUntil([&] {
            const FormWindow* window = ShownForm(entry);
            return window != nullptr && IsAtRest(window->window);
        });
        return entry;
    }

    // The middle of the form's OK button, where the form placed it, in the window's coordinates.
    static Point OkButton(ProcessNumber process) {
        const FormWindow* window = ShownForm(process);
        const Handle button = FindObjectByName(window->pageObjects, PString31("bOK"));
        return ObjectAs<ActiveObject>(button).rect.Center();
    }

    MenuHandle editMenu_ = nullptr;
};

TEST_F(PluginAreas, TheAreaDrawsTakesClicksAndKeysAndIsToldWhenItCloses) {
    const ProcessNumber entry = OpenCard("Add");
    // The package learns how the form dresses the area as it starts; then the area takes the
    // entry at once, and shows it.
    EXPECT_NE(TakeJournal().find("Showcase area starts with entry options 42\n"
                                 "Showcase area load\nShowcase area selected\n"),
              std::string::npos);
    EXPECT_EQ(AreaColor(entry, {60, 200}), kSelectedBlue);

    Click(entry, {40, 60});
    Type("ab");
    RunUntil([&] { return user::IsFinished() && IsAtRest(ShownForm(entry)->window); });
    EXPECT_EQ(TakeJournal(),
              "Showcase area click 40,20\nShowcase area key a\nShowcase area key b\n");
    SaveScreenshot("plugin_area_typed");
    // The area's variable holds the routine's reference after each event.
    {
        const ProcessSwitcher owner(entry);
        const ValueCell& variable = GetProcessVariableValue("vArea");
        EXPECT_EQ(variable.type, ValueType::Longint);
        EXPECT_NE(variable.longint, 0);
    }

    // Tab is the form's: the entry moves on to the field, where the typing goes, and the area
    // hears that it lost the entry.
    Type("\tAnn");
    RunUntil([&] { return user::IsFinished() && IsAtRest(ShownForm(entry)->window); });
    EXPECT_EQ(TakeJournal(), "Showcase area deselected\n");
    EXPECT_EQ(AreaColor(entry, {60, 200}), kPlainGrey);
    SaveScreenshot("plugin_area_left");
    // The form closes with the record accepted, and the area is released.
    Type("\r");
    RunUntilEnded(entry);
    EXPECT_NE(TakeJournal().find("Showcase area release\n"), std::string::npos);
}

// An area that keeps the entry is asked again each time the entry would leave it, by Tab or by a
// click elsewhere, and hears that it lost it once it lets it go.
TEST_F(PluginAreas, AnAreaThatKeepsTheEntryIsAskedEachTimeTheEntryWouldLeaveIt) {
    const ProcessNumber entry = OpenCard("Add");
    static_cast<void>(TakeJournal());
    const auto settle = [&] {
        RunUntil([&] { return user::IsFinished() && IsAtRest(ShownForm(entry)->window); });
        return TakeJournal();
    };
    Type("!\t");
    EXPECT_EQ(settle(), "Showcase area key !\nShowcase area keeps the entry\n");
    Click(entry, kNameField);
    EXPECT_EQ(settle(), "Showcase area keeps the entry\n");
    Type("x\t");
    EXPECT_EQ(settle(), "Showcase area key x\nShowcase area keeps the entry\n");
    EXPECT_EQ(AreaColor(entry, {60, 200}), kSelectedBlue);
    // Let go, the entry leaves at the next Tab and the typing goes to the field.
    Type("!\tAnn");
    EXPECT_EQ(settle(), "Showcase area key !\nShowcase area deselected\n");
    EXPECT_EQ(AreaColor(entry, {60, 200}), kPlainGrey);
    Type("\r");
    RunUntilEnded(entry);
}

// However long the area keeps refusing to give up the entry, to Tab, to clicks elsewhere and to
// the OK button, once it lets go and the form closes it is released once.
TEST_F(PluginAreas, AfterManyRefusalsTheAreaIsReleasedOnceWhenItsFormCloses) {
    constexpr int kRefusals = 40;
    const struct {
        const char* method;
        bool byClick;
    } cases[] = {{"Add", false}, {"Add", true}, {"Edit", false}, {"Edit", true}};
    for (const auto& [method, byClick] : cases) {
        const ProcessNumber entry = OpenCard(method);
        Type("!");
        for (int refusal = 0; refusal < kRefusals; ++refusal) {
            Type("\t");
            if (refusal % 4 == 0) Click(entry, kNameField);
            if (refusal % 8 == 0) Click(entry, OkButton(entry));
        }
        Type("\r");
        RunUntil([&] { return user::IsFinished() && IsAtRest(ShownForm(entry)->window); });
        ASSERT_NE(ShownForm(entry), nullptr)
            << method << ": the form closed while the area kept the entry";
        Type("!");
        if (byClick) {
            Click(entry, OkButton(entry));
        } else {
            Type("\t\r");
        }
        RunUntilEnded(entry);
        const std::string journal = TakeJournal();
        const auto count = [&](std::string_view line) {
            int times = 0;
            for (size_t at = journal.find(line); at != std::string::npos;
                 at = journal.find(line, at + 1)) {
                ++times;
            }
            return times;
        };
        const char* closed = byClick ? " closed by OK" : " closed by Return";
        EXPECT_GE(count("area keeps the entry"), kRefusals) << method << closed;
        EXPECT_EQ(count("area release"), 1) << method << closed;
    }
}

// The same form shown as a dialog: a click and a key each reach the area once there too.
TEST_F(PluginAreas, InADialogTheAreaTakesEachClickAndKeyOnce) {
    const ProcessNumber entry = OpenCard("Edit");
    static_cast<void>(TakeJournal());
    Click(entry, {40, 60});
    Type("a");
    RunUntil([&] { return user::IsFinished() && IsAtRest(ShownForm(entry)->window); });
    EXPECT_EQ(TakeJournal(), "Showcase area click 40,20\nShowcase area key a\n");
    Type("\t\r");
    RunUntilEnded(entry);
}

}  // namespace
}  // namespace kz::test
