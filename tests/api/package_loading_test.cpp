// Packages in the package folder beside an application: loaded at each opening, their routines
// called from methods with every kind of parameter, told of the engine's life cycle, and closed at
// quit, the last loaded first. Files that are no packages are refused and the opening goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "api/entry_test_block.h"
#include "api/packages/package_access.h"
#include "api/process_hooks.h"
#include "db/files/structure_file.h"
#include "db/files/user_records.h"
#include "editors/users/current_user.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "package_host_fixture.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "shell/resources/res_file.h"
#include "support/event_log_lines.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
)";

class PackageLoading : public PackageHostTest {
protected:
    // The engine's name of a file in the package folder beside the application.
    static std::string PackagePath(std::string_view name) {
        return EngineFolderPathOf(PackageFolderPath().string()) + std::string(name);
    }
    static std::string Open() {
        return WithoutDatabaseOpened(OpenLogged({{"application.yaml", std::string(kApplication)}}));
    }
};

TEST_F(PackageLoading, RoutinesTakeEveryKindOfParameter) {
    InstallPackages({"Showcase"});
    ASSERT_EQ(Open(), "");
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        {"$0 := ShowInteger(7)", "21"},
        {"$0 := ShowLongint(41)", "42"},
        {"$0 := ShowString(\"abc\")", "<abc>"},
        {"$0 := ShowText(\"hello\")", "olleh"},
        {"$0 := ShowDate(ConvertTextToDate(\"3/2/2024\")) = ConvertTextToDate(\"3/2/2025\")",
         "True"},
        {"$0 := ShowReal(10)", "2.5"},
        {"$0 := ShowTime(ConvertTextToTime(\"01:02:03\")) = ConvertTextToTime(\"02:02:03\")",
         "True"},
        {"DeclareBlob(vBlob)\nSetBlobSize(vBlob; 9)\n$0 := ShowBlob(vBlob)", "9"},
        {"DeclareLongintArray(aLong; 5)\n$0 := ShowVariable(aLong)", "5"},
        {"$0 := ShowNumber(2)", "2.5"},
        // An empty declaration keeps the numbers of those after it.
        {"$0 := ShowAfterGap", "12"},
        // What the routine writes into its arguments goes back to the variables.
        {"vCount := 21\nvWord := \"shout\"\nShowInPlace(vCount; vWord)\n$0 := vWord + \" \" + "
         "ConvertToText(vCount)",
         "SHOUT 42"},
    };
    for (const auto& [source, expected] : cases) {
        EXPECT_EQ(RunMethodText(source), expected) << source;
    }
}

TEST_F(PackageLoading, PackagesHearOfTheLifeCycleInOrder) {
    InstallPackages({"Showcase", "Relay"});
    ASSERT_EQ(Open(), "");
    // Loaded in the order of their names; each gets the engine's entry point.
    EXPECT_EQ(TakeJournal(), "Relay init 1\nShowcase init 1\n");
    EXPECT_EQ(RunMethodText("$0 := RelayPing"), "7");
    EXPECT_EQ(LinesWith(TakeJournal(), {"started", "ended"}),
              "Relay started\nShowcase started\nRelay ended\nShowcase ended\n");
    // The last loaded is closed first, and the next opening loads them again.
    ASSERT_EQ(WithoutDatabaseOpened(RestartLogged()), "");
    EXPECT_EQ(LinesWith(TakeJournal(), {"quit", "init 1"}),
              "Showcase quit\nRelay quit\nRelay init 1\nShowcase init 1\n");
}

// Only a package that asked at its initialisation hears that memory runs short.
TEST_F(PackageLoading, OnlyAPackageThatAskedIsToldThatMemoryRunsShort) {
    InstallPackages({"Showcase", "Relay"});
    ASSERT_EQ(Open(), "");
    static_cast<void>(TakeJournal());
    int32_t freed = 0;
    RunInProcess([&] { freed = AskPackagesForMemory(); });
    EXPECT_EQ(freed, 4096);
    EXPECT_EQ(LinesWith(TakeJournal(), {"memory"}), "Relay memory\n");
}

// The engine names the running package by the declaration list of the routine that runs.
TEST_F(PackageLoading, EachRoutineRunsUnderItsOwnPackagesKey) {
    InstallPackages({"Showcase", "Relay"});
    ASSERT_EQ(Open(), "");
    EXPECT_EQ(RunMethodText("$0 := ShowPackageKey"), "14800");
    EXPECT_EQ(RunMethodText("$0 := RelayPackageKey"), "14801");
}

// The front dialog's window, in global coordinates, and the point in the middle of a rectangle of
// it.
Point InFrontDialog(const Rect& local) {
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog in front";
        return {};
    }
    return local.Center() + dialog->formWindow->window->contentRegion.Bounds().TopLeft();
}

// Row `row` of the front dialog's hierarchical list or array list that shows the variable.
Point DialogListRow(const char* variable, int row) {
    DialogContext& dialog = *DialogOfWindow(toolbox::FrontWindow());
    if (HierList* list = HierListFromReference(GetDialogVariableLong(dialog, variable)))
        return InFrontDialog(HierListRowRect(list, row));
    // An array list's rows are as tall as its font's lines, from its top.
    const auto& area = ObjectAs<ActiveObject>(
        FindActiveObjectByVariable(dialog.formWindow->pageObjects, variable));
    const ScopedPort port(dialog.formWindow->window);
    const ScopedTextState text;
    toolbox::SetTextFont(area.font);
    toolbox::SetTextSize(area.size);
    toolbox::SetTextFace(area.style);
    const int height = area.lineHeight > 0 ? area.lineHeight : toolbox::GetFontInfo().LineHeight();
    const Rect shown = GetDialogVariableObjectRect(dialog, variable);
    const auto top = static_cast<int16_t>(shown.top + (row - 1) * height);
    return InFrontDialog(Rect(top, shown.left, static_cast<int16_t>(top + height), shown.right));
}

// The colour three quarters across the row, past its text and short of the scroll bar.
Color RowColour(const char* variable, int row) {
    const Rect shown =
        GetDialogVariableObjectRect(*DialogOfWindow(toolbox::FrontWindow()), variable);
    Point at = DialogListRow(variable, row);
    at.h = static_cast<int16_t>(at.h + shown.Width() / 4);
    return ScreenColor(at);
}

// Plays the action once the front dialog's list has the item of that text selected, looking again
// at each fetch of an event.
void OnceSelected(const char* variable, std::string text, std::function<void()> action) {
    user::Then([=] {
        const HierListItem* item =
            GetDialogListSelection(*DialogOfWindow(toolbox::FrontWindow()), variable);
        if (item == nullptr || item->text.ToString() != text)
            return OnceSelected(variable, text, action);
        action();
    });
}

// The names that the front dialog's list shows, in order.
std::string DialogListTexts(const char* variable) {
    HierList* list = HierListFromReference(
        GetDialogVariableLong(*DialogOfWindow(toolbox::FrontWindow()), variable));
    std::string texts;
    for (const HierListItem* item = list != nullptr ? list->firstItem : nullptr; item != nullptr;
         item = item->next) {
        texts += item->text.ToString() + " ";
    }
    return texts;
}

// The access editor stores a package's group in the structure under the package's id; from the
// next opening on, a user outside the group may not call the package's routines, until the editor
// gives the package to everybody again. The chart, built in, is never listed.
TEST_F(PackageLoading, APackageKeptToAGroupInTheAccessEditorRefusesTheUsersOutsideIt) {
    InstallPackages({"Showcase", "Relay"});
    // With the designer's password the passwords are on, and Cy, who needs none, opens it.
    setenv("KZ_TEST_SECRET", "swordfish", 1);
    ASSERT_EQ(WithoutDatabaseOpened(OpenLogged({{"application.yaml", std::string(kApplication) + R"(
users: [{name: Designer, password variable: KZ_TEST_SECRET}, {name: Cy}]
groups: [{name: Clerks, members: [Cy]}, {name: Managers, members: [Designer]}]
settings: {default user: Cy}
)"}})),
              "");
    // No group, Clerks, Managers.
    constexpr int kManagersRow = 3;
    constexpr int kEverybodyRow = 1;
    // The rows of the groups' list that show highlighted, of its three.
    const auto highlightedGroups = [] {
        const Color blank = RowColour("ListGroup", 6);
        std::string rows;
        for (int row = 1; row <= 3; ++row) {
            if (RowColour("ListGroup", row) != blank) rows += std::to_string(row);
        }
        return rows;
    };
    // The editor shows Relay's group as it opens, then Showcase's when it is chosen, which has
    // none, then Relay's again; the group chosen becomes Relay's.
    const auto keepRelayTo = [&](int groupRow, int shownRow) {
        // Only the designer's class of users gives packages their groups.
        CurrentUserNumber = kDesignerUser;
        std::string listed, shown;
        user::Then([&] {
            listed = DialogListTexts("ListPack");
            shown = highlightedGroups();
            user::Click(DialogListRow("ListPack", 2));
        });
        OnceSelected("ListPack", "Showcase", [&] {
            shown += " " + highlightedGroups();
            user::Click(DialogListRow("ListPack", 1));
            OnceSelected("ListPack", "Relay", [&, groupRow] {
                shown += " " + highlightedGroups();
                user::Click(DialogListRow("ListGroup", groupRow));
                test::ClickDialogObjectWhenShown("bOK");
            });
        });
        RunInProcess([] { EditPassModule(); });
        EXPECT_TRUE(user::IsFinished());
        // The utility package lies beside the program.
        EXPECT_EQ(listed, "Relay Showcase Utility ");
        const std::string relays = std::to_string(shownRow);
        EXPECT_EQ(shown, relays + " " + std::to_string(kEverybodyRow) + " " + relays);
    };

    keepRelayTo(kManagersRow, kEverybodyRow);
    ASSERT_EQ(WithoutDatabaseOpened(RestartLogged()), "");
    EXPECT_EQ(RunMethodText("$0 := RelayPing"), "error -9949");
    EXPECT_EQ(RunMethodText("$0 := ShowPackageKey"), "14800");

    keepRelayTo(kEverybodyRow, kManagersRow);
    ASSERT_EQ(WithoutDatabaseOpened(RestartLogged()), "");
    EXPECT_EQ(RunMethodText("$0 := RelayPing"), "7");
    unsetenv("KZ_TEST_SECRET");
}

// Packages find each other through the entry point: by their place in the table and by their id.
TEST_F(PackageLoading, PackagesAreDescribedByNumberAndFoundById) {
    InstallPackages({"Showcase", "Relay"});
    ASSERT_EQ(Open(), "");
    const struct {
        int32_t number;
        const char* name;
        int32_t id;
        int32_t data;
    } packages[] = {{2, "Relay", 14801, 1002}, {3, "Showcase", 14800, 1001}};
    for (const auto& [number, name, id, data] : packages) {
        Block info;
        info->number1 = number;
        ASSERT_EQ(info.Call(KZEpGetPackageInfo), 0);
        EXPECT_EQ(info.Name(), name);
        EXPECT_EQ(info->number1, id);
        EXPECT_EQ(info->reference.Value(), data);
        EXPECT_EQ(info->number3, 2) << "the code kind of a shared object";
        EXPECT_GT(info->number4, 0) << "the package's own resource file";
        EXPECT_NE(info->number2, 0);
        Block find;
        find->number1 = id;
        ASSERT_EQ(find.Call(KZEpFindPackage), 0);
        EXPECT_EQ(find->number2, number);
        EXPECT_EQ(find->reference.Value(), data);
    }
    // Package 1 is the chart, which the program carries.
    Block chart;
    chart->number1 = 1;
    ASSERT_EQ(chart.Call(KZEpGetPackageInfo), 0);
    EXPECT_EQ(chart.Name(), "KZ Chart");
    EXPECT_EQ(chart->number1, 14500);

    // The entry point answers calls as the package itself.
    Block relay;
    relay->number1 = 2;
    ASSERT_EQ(relay.Call(KZEpGetPackageInfo), 0);
    const auto entry = reinterpret_cast<KZPackEntry>(Ref32<void>::FromValue(relay->number2).Get());
    int32_t data = 0;
    int32_t result = 0;
    entry(1, 0, &data, &result);
    EXPECT_EQ(result, 7);

    // The two of the structure's folder come first, then the utility package beside the program.
    for (const int32_t number : {0, 5, -1}) {
        Block none;
        none.SetName("stale");
        none->number1 = number;
        none->number2 = none->number3 = none->number4 = 5;
        ASSERT_EQ(none.Call(KZEpGetPackageInfo), 0);
        EXPECT_EQ(none.Name(), "");
        EXPECT_EQ(none->number2 | none->number3 | none->number4 | none->reference.Value(), 0);
    }
    Block unknown;
    unknown->number1 = 999;
    unknown->reference = Ref32<void>::FromValue(5);
    ASSERT_EQ(unknown.Call(KZEpFindPackage), 0);
    EXPECT_EQ(unknown->number2, 0);
    EXPECT_EQ(unknown->reference.Value(), 0);
}

// The chart is reached by its routines as any package is, without a file of its own.
TEST_F(PackageLoading, MethodsReachTheChartThroughItsRoutines) {
    ASSERT_EQ(Open(), "");
    EXPECT_EQ(RunMethodText("Chart error method(\"\")\n$t := \"\"\n$0 := Chart last error($t)"),
              "0");
}

TEST_F(PackageLoading, FilesThatAreNoPackagesAreRefusedAndTheOpeningGoesOn) {
    const std::string unusable = "is not loaded: The plug-in package could not be used.";
    const std::string duplicate =
        "is not loaded: Another plug-in package uses the same resource number: ";
    const struct {
        const char* name;
        void (*prepare)();
        std::string logged;  // the end of the line but for `reason`, or empty for none
        std::string reason = "";
    } cases[] = {
        {"a text named as a library",
         [] {
             CopyPackageFile("Showcase.RSR", "Notes.RSR");
             WritePackageFile("Notes.so", "package");
         },
         "\\RedEVE\\Notes.so " + unusable + " (", "file too short)"},
        {"a library without KZPack",
         [] {
             CopyPackageFile("Showcase.RSR", "Other.RSR");
             std::filesystem::copy_file(std::string(KZ_TEST_PACKAGES) + "/../sample_package.so",
                                        PackageFolderPath() / "Other.so");
         },
         "\\RedEVE\\Other.so " + unusable + " (no KZPack entry)"},
        {"a damaged resource file",
         [] {
             CopyPackageFile("Showcase.so", "Broken.so");
             WritePackageFile("Broken.RSR", std::string(300, 'x'));
         },
         "\\RedEVE\\Broken.so " + unusable},
        {"no resource file", [] { CopyPackageFile("Showcase.so", "Lone.so"); },
         "\\RedEVE\\Lone.so " + unusable},
        // Loaded in the order of their names: Showcase first, then its copy.
        {"a second package with the same id",
         [] {
             CopyPackageFile("Showcase.so", "Twin.so");
             CopyPackageFile("Showcase.RSR", "Twin.RSR");
         },
         "\\RedEVE\\Twin.so " + duplicate + PackagePath("Showcase.so")},
        // Help pages beside packages belong to the Help menu.
        {"help pages",
         [] {
             WritePackageFile("Tools.htm", "<p>");
             WritePackageFile("Tools.HLP", "help");
         },
         ""},
    };
    ASSERT_EQ(Open(), "");
    for (const auto& [name, prepare, logged, reason] : cases) {
        SCOPED_TRACE(name);
        InstallPackages({"Showcase"});
        prepare();
        const std::string log = WithoutDatabaseOpened(RestartLogged());
        if (logged.empty()) {
            EXPECT_EQ(log, "");
        } else {
            // One line says it all, the host's reason for a library that does not load included.
            EXPECT_EQ(std::ranges::count(log, '\n'), 1) << log;
            EXPECT_NE(log.find(" KZ: warning: The plug-in package C:\\"), std::string::npos) << log;
            EXPECT_NE(log.find(logged), std::string::npos) << log;
            EXPECT_TRUE(log.ends_with(reason + "\n")) << log;
        }
        // The package that is sound is there all the same.
        EXPECT_EQ(RunMethodText("$0 := ShowLongint(1)"), "2");
    }
}

}  // namespace
}  // namespace kz::test
