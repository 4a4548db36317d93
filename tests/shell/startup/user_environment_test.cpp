// What choosing from the structure's menus runs, and where.
#include "shell/startup/user_environment.h"

#include <string>
#include <utility>

#include "db/engine/records/transactions.h"
#include "db/files/close_database.h"
#include "language/variables/variable_access.h"
#include "shell/menus/user_menus.h"
#include "shell/processes/process_record.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

class UserEnvironment : public test::LanguageTest {
protected:
    UserEnvironment() { toolbox::InitializeMenus(); }
    ~UserEnvironment() override { ReleaseUserMenus(); }

    // Opens an application with the settings whose one menu, Run, has the items. The methods Here
    // and Away note the process they run in, Away its name too, and Here leaves a transaction
    // open. Answers a choice from that menu, of no item yet.
    static MenuChoice OpenWithMenu(std::string_view items, std::string_view settings = "") {
        const std::string text = "settings: {" + std::string(settings) +
                                 "}\nmenu bars:\n  - - title: Run\n      items:\n" +
                                 std::string(items);
        EXPECT_EQ(test::OpenApplication(
                      {{"application.yaml", text},
                       {"methods/Here.txt", "StartTransaction\n<>where := GetCurrentProcess\n"},
                       {"methods/Away.txt",
                        "<>where := GetCurrentProcess\n"
                        "GetProcessProperties(<>where; <>name; $state; $time)\n"}}),
                  "");
        const UserMenuBar* bar = AcquireMenuBar(1);
        EXPECT_NE(bar, nullptr);
        if (bar == nullptr || bar->menus.empty()) return {};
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
};

// A menu that two bars share is built once, and its item runs its method from either bar.
TEST_F(UserEnvironment, AMenuOfTwoBarsIsOneMenu) {
    ASSERT_EQ(test::OpenApplication({{"application.yaml", R"(menu bars:
  - [{title: Run, items: [{text: Item, method: Here}]}]
  - [{title: More, items: [{text: Quit}]}, Run]
)"},
                                     {"methods/Here.txt", "<>where := GetCurrentProcess\n"}}),
              "");
    const UserMenuBar* first = AcquireMenuBar(1);
    const UserMenuBar* second = AcquireMenuBar(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->menus.size(), 2u);
    EXPECT_EQ(second->menus[1], first->menus[0]);
    RunInProcess([&] {
        HandleUserMenuChoice({second->menus[1]->menuId, 1});
        EXPECT_EQ(test::Show(GetVariableValue("where")), std::to_string(CurrentProcessNumber));
    });
    ReleaseMenuBar(1);
    ReleaseMenuBar(2);
}

TEST_F(UserEnvironment, AMenuMethodRunsInTheChoosingProcessOrInANewOne) {
    MenuChoice choice = OpenWithMenu(R"(        - {text: Item, method: Here}
        - {text: Item, method: Away, new process: true}
        - {text: Item, method: Away, new process: true}
)");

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
    // Without the setting the name is ML_ and a running count.
    const struct {
        const char* settings;
        const char* named;
    } cases[] = {{"window per form: true", "New note"}, {"window per form: false", "ML_"}};
    for (const auto& [settings, named] : cases) {
        MenuChoice choice =
            OpenWithMenu("        - {text: New note, method: Away, new process: true}\n", settings);
        choice.item = 1;
        EXPECT_EQ(RunMethod("<>name := \"\""), "undefined");
        RunInProcess([&] {
            HandleUserMenuChoice(choice);
            RunUntil([] { return test::Show(GetVariableValue("name")) != ""; });
        });
        const std::string name = test::Show(GetVariableValue("name"));
        EXPECT_TRUE(name.starts_with(named)) << name;
        ReleaseUserMenus();
        CloseDatabaseFiles();
    }
}

}  // namespace
}  // namespace kz
