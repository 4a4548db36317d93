/*
 * Checks how the items of constant lists become named constants, first by defining single items
 * directly and then by loading whole lists from two open resource files. The constants, the
 * current resource file and StructureResourceFile are shared state, which the fixture resets
 * around each test. For the load, the order in which the files are searched decides which list of
 * a repeated id counts.
 */
#include "shell/constant_lists.h"

#include "db/files/structure_file.h"
#include "language/code/vocabulary.h"
#include "language/values/value_cell.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"
#include "support/resource_test.h"

namespace kz::test {
namespace {

// A list of the 'STR#' layout, in memory order.
Handle ConstantList(std::initializer_list<std::string_view> items) {
    ByteWriter list(kNativeOrder);
    // The count takes two bytes, and each item has one length byte before its characters:
    // {"Wins:2"} gives the count 1, the length 6 and six characters. An item must therefore stay
    // within 255 bytes.
    list.I16(static_cast<int16_t>(items.size()));
    for (const std::string_view item : items) {
        list.U8(static_cast<uint8_t>(item.size()));
        list.Bytes(AsBytes(item));
    }
    return NewHandleFrom(list.View());
}

class ConstantLists : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        ClearConstants();
        ResFileInit();
    }
    void TearDown() override {
        ClearConstants();
        // The reference names a file of this test, so it must not outlast the files, which are
        // started afresh next.
        StructureResourceFile = kNoResFile;
        ResFileInit();
        ResourceTest::TearDown();
    }

    // The new file also becomes the current one. AddList depends on that, as it does not say which
    // file it adds to.
    static ResFileRef MakeFile(std::string_view name) {
        return ResFileCreate(PString255(name), kDefaultVolume, "KZ06"_code, "BAS5"_code);
    }
    static void AddList(ResourceId id, std::initializer_list<std::string_view> items) {
        ASSERT_EQ(ResFileAddResource(ConstantList(items), "KZK#"_code, id), kNoError);
    }
};

TEST_F(ConstantLists, EachItemGivesANameAValueAndAType) {
    // An item reads name, value, type letter, with colons between them. The comma in the value is
    // the decimal sign, giving 3.14159, and an item without a letter, such as Max, becomes a long
    // integer.
    DefineConstantFromItem("Pi:3,14159:r", 200, 1);
    DefineConstantFromItem("Max:100", 200, 2);
    DefineConstantFromItem("Code:abc:s", 200, 3);
    DefineConstantFromItem("Greeting:Hello, world:T", 200, 4);
    DefineConstantFromItem("Odd:-12:x", 200, 5);
    // Without a colon there is no value, and no constant is defined.
    DefineConstantFromItem("NoValueAtAll", 200, 6);

    const NamedConstant* pi = FindConstant("Pi");
    ASSERT_NE(pi, nullptr);
    EXPECT_EQ(pi->value->type, ValueType::Real);
    EXPECT_DOUBLE_EQ(pi->value->real, 3.14159);
    EXPECT_EQ(pi->listId, 200);
    EXPECT_EQ(pi->item, 1);

    const NamedConstant* max = FindConstant("Max");
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(max->value->type, ValueType::Longint);
    EXPECT_EQ(max->value->longint, 100);

    const NamedConstant* code = FindConstant("Code");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->value->type, ValueType::FixedString);
    EXPECT_EQ(code->value->string.text.View(), "abc");
    // The capacity is one more than the three characters of the text.
    EXPECT_EQ(code->value->string.capacity, 4);

    const NamedConstant* greeting = FindConstant("Greeting");
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->value->type, ValueType::Text);

    const NamedConstant* odd = FindConstant("Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->value->type, ValueType::Longint) << "an unknown letter makes a long integer";
    EXPECT_EQ(odd->value->longint, -12);

    EXPECT_EQ(FindConstant("NoValueAtAll"), nullptr);
}

// Both files hold lists 200 and 15000. Of the two lists 200 only the structure's is loaded, so
// Wins exists and Shadowed does not, while both lists 15000 are loaded.
TEST_F(ConstantLists, AnIdBelow15000CountsOnceWhileTheHigherOnesAllCount) {
    const ResFileRef first = MakeFile("First.rsrc");
    AddList(200, {"Shadowed:1"});
    AddList(15000, {"FromFirst:1"});
    const ResFileRef second = MakeFile("Second.rsrc");
    AddList(200, {"Wins:2"});
    AddList(15000, {"FromSecond:2"});
    ASSERT_NE(first, kNoResFile);
    StructureResourceFile = second;
    // The other file is made current on purpose: the structure's list must win because of
    // StructureResourceFile and not because its file happens to be current.
    ResFileUseFile(first);

    LoadConstantLists();
    EXPECT_EQ(ResFileGetCurrent(), first) << "the current file is put back";
    EXPECT_NE(FindConstant("Wins"), nullptr) << "the structure's list comes first";
    EXPECT_EQ(FindConstant("Shadowed"), nullptr);
    EXPECT_NE(FindConstant("FromFirst"), nullptr);
    EXPECT_NE(FindConstant("FromSecond"), nullptr);
}

}  // namespace
}  // namespace kz::test
