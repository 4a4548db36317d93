// The structure's use counter and each user's settings, kept in the structure's resource file.
#include <gtest/gtest.h>

#include <cstring>

#include "api/packages/structure_resources.h"
#include "db/files/structure_file.h"
#include "editors/users/current_user.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz::test {
namespace {

constexpr FourCharCode kSettingsType = "tset"_code;

class StructureResources : public LanguageTest {
protected:
    StructureResources() {
        EXPECT_EQ(OpenTables("  - name: People\n    fields: [{name: Name, type: alpha}]\n"), "");
    }
    ~StructureResources() override { CurrentUserNumber = 0; }

    // The eight bytes stored for the user of that number, as text; "none" when there are none.
    static std::string StoredSettings(ResourceId user) {
        const CurrentResFileScope structure(StructureResourceFile);
        const Handle stored = ResFileGet1Resource(kSettingsType, user);
        if (stored == nullptr) return "none";
        const auto bytes = HandleBytes(stored);
        return std::string(bytes.begin(), bytes.end());
    }

    static UserSettings Settings(const char (&text)[9]) {
        UserSettings settings;
        std::memcpy(settings.data(), text, settings.size());
        return settings;
    }
};

TEST_F(StructureResources, EveryOpeningOfTheDataFileCountsAUseThatLasts) {
    // The structure had no counter: it is made 0, and the first opening makes it 1.
    EXPECT_EQ(StructureUseCount(), 1);
    ASSERT_EQ(ReopenApplication(), "");
    EXPECT_EQ(StructureUseCount(), 2);
    ASSERT_EQ(ReopenApplication(), "");
    EXPECT_EQ(StructureUseCount(), 3);
}

TEST_F(StructureResources, EachUserKeepsSettingsOfTheirOwnThatLast) {
    EXPECT_EQ(GetUserResource(kSettingsType), nullptr);
    // Nobody logged in keeps them as user 1 does.
    ASSERT_EQ(SetUserResource(kSettingsType, Settings("nobody..")), kNoError);
    CurrentUserNumber = 5;
    EXPECT_EQ(GetUserResource(kSettingsType), nullptr);
    ASSERT_EQ(SetUserResource(kSettingsType, Settings("first...")), kNoError);
    ASSERT_EQ(SetUserResource(kSettingsType, Settings("fifth...")), kNoError);
    const Handle fifths = GetUserResource(kSettingsType);
    ASSERT_NE(fifths, nullptr);
    EXPECT_EQ(toolbox::GetHandleSize(fifths), 8);
    EXPECT_EQ(StoredSettings(1), "nobody..");
    EXPECT_EQ(StoredSettings(5), "fifth...");

    ASSERT_EQ(ReopenApplication(), "");
    EXPECT_EQ(StoredSettings(1), "nobody..");
    EXPECT_EQ(StoredSettings(5), "fifth...");
    CurrentUserNumber = 2;
    EXPECT_EQ(GetUserResource(kSettingsType), nullptr);
}

}  // namespace
}  // namespace kz::test
