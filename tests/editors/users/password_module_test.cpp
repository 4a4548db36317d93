/*
 * Runs the engine against a real loadable users module and checks that it answers log-in, group
 * and user-count questions. Each test opens a scratch structure, may copy the module beside it,
 * then calls PasswordModule, which compares the module's identifier with the one stored in the
 * structure. The other checks depend on that call leaving PassModuleActive set.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "db/files/structure_storage.h"
#include "editors/users/access.h"
#include "editors/users/current_user.h"
#include "editors/users/login.h"
#include "support/engine_fixture.h"
#include "support/scratch_structure.h"
#include "support/test_folders.h"

namespace kz {
namespace {

// The test module is copied beside a scratch structure, where the engine looks after its own
// folder.
class PasswordModules : public test::EngineTest {
protected:
    PasswordModules() { test::OpenScratchStructure("module"); }
    ~PasswordModules() override {
        PassModuleClose();
        CurrentUserNumber = 0;
        test::CloseScratchStructure();
    }

    // copy_file throws if the target exists, so call this at most once per scratch folder.
    static void InstallModule() {
        std::filesystem::copy_file(test::ProgramFolder() / "pass_module.so",
                                   test::ScratchFolder() / "module" / "PassCode.386");
    }

    static int16_t Registered() {
        // The identifier is stored high byte first: 0x12, 0x34 reads as 0x1234. A missing or short
        // resource gives 0.
        const auto [code, bytes] = ReadOwnResource(StructureResourceFile, kPasswordModuleType, 0);
        return code == kNoError && bytes.size() >= 2
                   ? static_cast<int16_t>(bytes[0] << 8 | bytes[1])
                   : 0;
    }
};

TEST_F(PasswordModules, AModuleAnswersForUsersAndIsRegistered) {
    InstallModule();
    ASSERT_EQ(PasswordModule(), kNoError);
    ASSERT_TRUE(PassModuleActive);
    EXPECT_EQ(Registered(), 0x1234);
    EXPECT_EQ(Login(LoginOccasion::Opening), LoginResult::Accepted);
    EXPECT_EQ(CurrentUserNumber, 5);
    EXPECT_TRUE(CurrentUserInGroup(3));
    EXPECT_FALSE(CurrentUserInGroup(2));
    // The module refuses every group but 3, so this yes for group 0 cannot be its answer.
    EXPECT_TRUE(CurrentUserInGroup(0));
    EXPECT_FALSE(IsReservedUserNumber(5));
    EXPECT_TRUE(IsDesignerClassUser(1));
    EXPECT_EQ(PassModuleUserCount(), 2);
    PassModuleClose();
    EXPECT_FALSE(PassModuleActive);
}

TEST_F(PasswordModules, AStructureThatNamesAnotherOrAMissingModuleCannotOpen) {
    const uint8_t other[] = {0x99, 0x99};
    ASSERT_EQ(WriteOwnResource(StructureResourceFile, kPasswordModuleType, 0, other), kNoError);
    EXPECT_EQ(PasswordModule(), kWrongPasswordModule) << "no module at all";
    InstallModule();
    EXPECT_EQ(PasswordModule(), kWrongPasswordModule) << "another module";
    EXPECT_FALSE(PassModuleActive);
    // Skip lets the module load although the structure still names 0x9999.
    EXPECT_EQ(PasswordModule(ModuleRegistration::Skip), kNoError);
    EXPECT_TRUE(PassModuleActive);
}

}  // namespace
}  // namespace kz
