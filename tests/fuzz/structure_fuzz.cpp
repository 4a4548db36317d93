#include "db/files/menu_bars.h"
#include "db/files/stored_choice_list.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/structure_format.h"
#include "db/files/structure_storage.h"
#include "db/files/user_records.h"
#include "fuzz/fuzzer.h"
#include "platform/toolbox/paths.h"
#include "support/structure_fixture.h"

namespace kz::test {
namespace {

class StructureFuzz : public StructureTest {
protected:
    StructureFuzz() {
        BuildShop();
        file = ResFileOpen("Shop.KZB", kDefaultVolume);
        EXPECT_NE(file, kNoResFile);
    }
    ~StructureFuzz() override {
        ForgetStructure();
        static_cast<void>(ResFileCloseFile(file));
    }

    ByteVector Stored(FourCharCode type, ResourceId id) const {
        const auto [code, bytes] = ReadOwnResource(file, type, id);
        EXPECT_EQ(code, kNoError);
        return bytes;
    }

    // Whatever a resource holds, reading the structure either fails or gives tables whose fields
    // can all be walked.
    void LoadWith(FourCharCode type, ResourceId id, ByteSpan input) const {
        ASSERT_EQ(WriteOwnResource(file, type, id, input), kNoError);
        if (LoadStructure(file) == kNoError) {
            for (TableNumber t = 1; t <= TableCount(); ++t) {
                for (const FieldDescriptor& field : TableFields(t).descriptors) {
                    if (field.HasRelation()) {
                        EXPECT_NE(FindField(field.relatedTable, 1), nullptr);
                    }
                }
            }
        }
        ForgetStructure();
    }

    ResFileRef file = kNoResFile;
};

TEST_F(StructureFuzz, TablesAndFields) {
    const struct {
        const char* name;
        FourCharCode type;
        ResourceId id;
    } resources[] = {
        {"structure_header", kStructureHeaderType, 0},
        {"field_list", kFieldListType, 2},
        {"subtable_field_list", kFieldListType, 3},
        {"form_list", kFormListType, 1},
    };
    for (const auto& [name, type, id] : resources) {
        const ByteVector seed = Stored(type, id);
        Fuzz(
            name, {seed}, [&](ByteSpan input) { LoadWith(type, id, input); }, 300);
        ASSERT_EQ(WriteOwnResource(file, type, id, seed), kNoError);
    }
}

TEST_F(StructureFuzz, RecordsOfTheEditors) {
    MenuDefinition menu{.title = "File"};
    menu.items.push_back({.text = "Open", .method = 1});
    UserTable users;
    users.users.push_back({.name = "Designer"});
    users.groups.push_back({.name = "Staff", .members = {1}});
    StoredChoiceList list;
    list.items.push_back({.text = std::string(40, 'x'), .hasSublist = true});
    list.items.back().sublist.push_back({.text = "inner"});

    Fuzz("menu", {EncodeMenuDefinition(menu), EncodeMenuBar({.resourceId = 1, .menuIds = {1}})},
         [](ByteSpan input) {
             static_cast<void>(DecodeMenuDefinition(input));
             static_cast<void>(DecodeMenuBar(input));
             static_cast<void>(DecodeMenuBarList(input));
         });
    Fuzz("user_table", {EncodeUserTable(users)},
         [](ByteSpan input) { static_cast<void>(DecodeUserTable(input)); });
    Fuzz("choice_list", {EncodeChoiceList(list), EncodeChoiceListDirectory({{{"Cities", 1}}, 3})},
         [](ByteSpan input) {
             ByteReader reader(input, ByteOrder::Big);
             static_cast<void>(ReadChoiceList(reader));
             static_cast<void>(DecodeChoiceListDirectory(input));
         });
}

}  // namespace
}  // namespace kz::test
