// The printed list of users and groups, read back from the PDF file it went to.
#include "editors/users/users_list_printing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "db/files/structure.h"
#include "platform/toolbox/printing.h"
#include "support/desktop_fixture.h"
#include "support/engine_fixture.h"
#include "support/printed_pages.h"
#include "support/program_resources.h"
#include "support/sample_users.h"
#include "support/test_folders.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

class UsersList : public test::EngineTest {
protected:
    UsersList() {
        test::UseProgramResources();
        test::LoadSampleUsers();
    }
    ~UsersList() override {
        test::ForgetSampleUsers();
        StructureHeader = {};
    }

    // Prints the list, the print dialog accepted, and answers its text.
    std::string Printed(std::string_view title) {
        const fs::path pdf = test::ScratchFolder() / "printed" / "users.pdf";
        fs::create_directories(pdf.parent_path());
        fs::remove(pdf);
        toolbox::SetPrintDestination(pdf.string());
        test::user::Type("\r");
        RunInProcess([title] { PrintUsersAndGroupsList(PString255(title)); });
        toolbox::SetPrintDestination({});
        pages = test::PrintedPageCount(pdf);
        return std::regex_replace(test::PrintedText(pdf), std::regex(" +"), " ");
    }

    int pages = 0;
};

TEST_F(UsersList, EachUserWithTheirGroupsThenEachGroupWithItsMembers) {
    StructureHeader.printHeader = true;
    const std::string text = Printed("Users and Groups");
    EXPECT_NE(text.find("Users and Groups"), std::string::npos) << text;
    for (const char* expected : {
             "User Designer\n",
             "User Cy belongs to:\n - Clerks\n",
             "User Dee belongs to:\n - Outside\n",
             "Group Clerks has as members:\n - Cy\n",
             "Group Sales has as members:\n - Clerks\n",
         }) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_EQ(text.find("Group Outside"), std::string::npos) << "only the first table's groups";
}

// A user's lines stay together: a block that does not fit goes to the next page, whose header
// has the next number.
TEST_F(UsersList, ABlockThatDoesNotFitStartsTheNextPage) {
    StructureHeader.printHeader = true;
    for (int user = 1; user <= 40; ++user) {
        UserTables[1].users.push_back({.name = PString31("Temp " + std::to_string(user))});
        UserTables[1].groups[0].members.push_back(UserNumberAt(1, UserTables[1].users.size() - 1));
    }
    const std::string text = Printed("Users");
    EXPECT_GE(pages, 2);
    EXPECT_NE(text.find("Users 2\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("belongs to:\f"), std::string::npos)
        << "a block is cut by the page" << text;
}

}  // namespace
}  // namespace kz
