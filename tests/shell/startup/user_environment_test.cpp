// What choosing from the structure's menus runs, and where.
#include "shell/startup/user_environment.h"

#include <string>
#include <utility>

#include "db/engine/records/transactions.h"
#include "db/files/menu_bars.h"
#include "db/files/structure_file.h"
#include "db/files/structure_storage.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/paths.h"
#include "shell/menus/user_menus.h"
#include "shell/processes/process_record.h"
#include "shell/resources/res_file.h"
#include "support/language_fixture.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz {
namespace {

class UserEnvironment : public test::LanguageTest {
protected:
    UserEnvironment() {
        const std::filesystem::path folder = test::ScratchFolder() / "menus";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        EXPECT_EQ(SetDefaultFolder(folder), kNoError);
        test::UseProgramResources();
        ResFileInit();
        TbInitMenus();
        StructureResourceFile =
            ResFileCreate("Menus.KZB", kDefaultVolume, "KZ06"_code, "BAS5"_code);
        EXPECT_NE(StructureResourceFile, kNoResFile);
    }

    ~UserEnvironment() override {
        ReleaseUserMenus();
        MenuBarTable.clear();
        ResFileInit();
    }

    // The menu's items run the methods of these numbers; those of the second half of the list in
    // a process of their own.
    static MenuChoice ShowMenu(std::vector<MenuItemDefinition> items) {
        MenuDefinition menu{.title = "Run", .items = std::move(items)};
        EXPECT_EQ(
            WriteOwnResource(StructureResourceFile, kMenuType, 30, EncodeMenuDefinition(menu)),
            kNoError);
        MenuBarTable = {{.resourceId = 1, .menuIds = {30}}};
        const UserMenuBar* bar = AcquireMenuBar(1);
        EXPECT_NE(bar, nullptr);
        return {bar->menus.at(0)->menuId, 0};
    }

    // The live process of a menu item that was started last, and its name. The running count that
    // names them goes on through the program's run, from wherever earlier choices left it.
    static std::pair<ProcessNumber, std::string> NewestMenuProcess() {
        const ProcessRecord* newest = nullptr;
        for (ProcessNumber number = 1; number <= ProcessCount; ++number) {
            const ProcessRecord* record = FindLiveProcess(number);
            if (record == nullptr || record->kind != ProcessKind::MenuItem) continue;
            if (newest == nullptr || record->uniqueId > newest->uniqueId) newest = record;
        }
        if (newest == nullptr) return {0, ""};
        return {newest->number, std::string(newest->name.View())};
    }

    static MenuItemDefinition Runs(int method, bool startsProcess = false) {
        return {.text = "Item", .startsProcess = startsProcess, .method = method};
    }
};

TEST_F(UserEnvironment, AMenuMethodRunsInTheChoosingProcessOrInANewOne) {
    const int here = DefineMethod("Here", "StartTransaction\n<>where := GetCurrentProcess");
    const int away = DefineMethod("Away", "<>where := GetCurrentProcess");
    MenuChoice choice = ShowMenu({Runs(here), Runs(away, true), Runs(away, true)});

    RunInProcess([&] {
        choice.item = 1;
        HandleUserMenuChoice(choice);
        EXPECT_EQ(test::Show(GetVariableValue("where")), std::to_string(CurrentProcessNumber));
        EXPECT_FALSE(InTransaction()) << "a transaction that the method left open is cancelled";
        EXPECT_EQ(CurrentProcess->menuChoice, 0) << "the choice is kept only while it runs";

        // Each choice of a process item starts one of its own, named by a running count.
        std::vector<ProcessNumber> started;
        std::vector<std::string> names;
        for (const int16_t item : {2, 3}) {
            choice.item = item;
            HandleUserMenuChoice(choice);
            const auto [process, name] = NewestMenuProcess();
            ASSERT_NE(process, 0) << item;
            started.push_back(process);
            names.push_back(name);
            RunUntilEnded(started.back());
            EXPECT_EQ(test::Show(GetVariableValue("where")), std::to_string(started.back()));
        }
        EXPECT_NE(started[0], CurrentProcessNumber);
        ASSERT_TRUE(names[0].starts_with("ML_")) << names[0];
        EXPECT_EQ(names[1], "ML_" + std::to_string(std::stoi(names[0].substr(3)) + 1));
    });
}

TEST_F(UserEnvironment, WithAWindowForEachFormAnItemsProcessIsNamedAfterIt) {
    const int away = DefineMethod("Away", "<>where := GetCurrentProcess");
    MenuChoice choice = ShowMenu({{.text = "New note", .startsProcess = true, .method = away}});
    choice.item = 1;
    RunInProcess([&] {
        const struct {
            bool windowPerForm;
            const char* name;
        } cases[] = {{true, "New note"}, {false, "ML_"}};
        for (const auto& [windowPerForm, name] : cases) {
            StructureSettings.windowPerForm = windowPerForm;
            HandleUserMenuChoice(choice);
            const auto [started, shown] = NewestMenuProcess();
            ASSERT_NE(started, 0) << name;
            EXPECT_TRUE(windowPerForm ? shown == name : shown.starts_with(name)) << shown;
            RunUntilEnded(started);
            EXPECT_EQ(test::Show(GetVariableValue("where")), std::to_string(started)) << name;
        }
    });
    StructureSettings = {};
}

}  // namespace
}  // namespace kz
