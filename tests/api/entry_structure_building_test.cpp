// A package builds a structure in a resource file through the entry point, which the engine then
// opens as any other.
#include <gtest/gtest.h>

#include "api/entry_test_block.h"
#include "db/files/structure.h"
#include "db/files/structure_editing.h"
#include "support/structure_fixture.h"

namespace kz::test {
namespace {

// Builds a structure in a resource file by calls through the entry point, closes the file and
// opens it as a database, which shows that what was written can be used. The helpers fill in a
// block for tables, fields and relations; the file's reference goes into the block's table, and
// the numbers of new tables and fields come back in the block. Tables have to exist before their
// fields, and fields before a relation or a subtable's fields that refer to them. The file is
// closed before it is opened as a database.
class EntryStructureBuilding : public StructureTest {
protected:
    static Block InFile(ResFileRef file, std::string_view name = "") {
        Block block;
        block->table = file;
        block.SetName(name);
        return block;
    }

    // Returns the new table's number, which the call writes over the file's reference in the same
    // field of the block.
    static int16_t AddTable(ResFileRef file, std::string_view name) {
        Block block = InFile(file, name);
        block->flag2 = 1;
        EXPECT_EQ(block.Call(KZEpStructAddTable), 0) << name;
        return block->table;
    }

    // Table goes into number1, and field holds the subtable field to add to, or 0 for the table
    // itself. The block is returned without being called, so that the refused cases can check
    // their own results.
    static Block FieldBlock(ResFileRef file, int table, int subtableField, std::string_view name,
                            FieldType type, int attributes = kFieldModifiable | kFieldEnterable) {
        Block block = InFile(file, name);
        block->number1 = table;
        block->field = static_cast<int16_t>(subtableField);
        block->number2 = static_cast<int32_t>(type);
        // An alpha field gets a length of 30; the other types pass 0.
        block->number3 = type == FieldType::Alpha ? 30 : 0;
        block->number4 = attributes;
        return block;
    }

    // The block's field goes in as the subtable field and comes back as the new field's number:
    // for Item it goes in as 2 and comes back as 1.
    static int16_t AddField(ResFileRef file, int table, int subtableField, std::string_view name,
                            FieldType type) {
        Block block = FieldBlock(file, table, subtableField, name, type);
        EXPECT_EQ(block.Call(KZEpStructAddField), 0) << name;
        return block->field;
    }

    // Hands the result back unchecked, because some relations are meant to be refused.
    static int16_t Relate(ResFileRef file, int table, int field, int relatedTable,
                          int relatedField) {
        Block block = InFile(file);
        block->number1 = table;
        block->number2 = field;
        block->number3 = relatedTable;
        block->number4 = relatedField;
        return block.Call(KZEpStructSetRelation);
    }
};

TEST_F(EntryStructureBuilding, APackageBuildsAStructureThatTheEngineOpens) {
    const ResFileRef file = NewStructure("Built.KZB");
    EXPECT_EQ(AddTable(file, "Customers"), 1);
    EXPECT_EQ(AddTable(file, "Orders"), 2);
    EXPECT_EQ(AddField(file, 1, 0, "Id", FieldType::Longint), 1);
    EXPECT_EQ(AddField(file, 1, 0, "Name", FieldType::Alpha), 2);
    EXPECT_EQ(AddField(file, 2, 0, "Customer", FieldType::Longint), 1);
    EXPECT_EQ(AddField(file, 2, 0, "Lines", FieldType::Subtable), 2);
    EXPECT_EQ(AddField(file, 2, 2, "Item", FieldType::Alpha), 1);
    // Notes is 3, since a subtable numbers its fields from 1 by itself and Item took no number of
    // the table's.
    EXPECT_EQ(AddField(file, 2, 0, "Notes", FieldType::Text), 3);
    EXPECT_EQ(Relate(file, 2, 1, 1, 1), 0);

    // Refused, changing nothing.
    Block noTable = FieldBlock(file, 3, 0, "Lost", FieldType::Alpha);
    EXPECT_EQ(noTable.Call(KZEpStructAddField), kBadStructureTable);
    Block notSubtable = FieldBlock(file, 2, 1, "Lost", FieldType::Alpha);
    EXPECT_EQ(notSubtable.Call(KZEpStructAddField), kNotASubtableField);
    EXPECT_EQ(Relate(file, 2, 3, 1, 1), kBadStructureField) << "a text cannot relate";
    // Customers has two fields, so 9 names none.
    EXPECT_EQ(Relate(file, 2, 1, 1, 9), kBadStructureField);
    Block closed = InFile(77, "Nowhere");
    EXPECT_EQ(closed.Call(KZEpStructAddTable), kResFileNotOpen);

    Block arrange = InFile(file);
    EXPECT_EQ(arrange.Call(KZEpStructArrangeTables), 0);
    ASSERT_EQ(ResFileCloseFile(file), kNoError);

    ASSERT_EQ(Open("Built.KZB"), std::nullopt);
    // Two tables, so the refused calls added none.
    ASSERT_EQ(TableCount(), 2);
    EXPECT_EQ(TableFields(2).Field(3).name.View(), "Notes");
    // Still the relation that was accepted; the later attempt on the same field did not replace
    // it.
    EXPECT_EQ(TableFields(2).Field(1).relatedTable, 1);
    EXPECT_EQ(AddRecord(1, {7, Alpha("Ada")}), 0);
    // The first record is 0 while fields count from 1, so field 2 is the alpha value of the record
    // just added.
    EXPECT_EQ(StoredValue(1, 0, 2), "Ada");
}

}  // namespace
}  // namespace kz::test
