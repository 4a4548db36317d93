// The structure and field-value selectors, in the real structure and in the virtual one.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "api/entry_test_block.h"
#include "db/engine/data_file.h"
#include "db/engine/indexes/index_key.h"
#include "db/engine/records/current_record.h"
#include "db/engine/store/store.h"
#include "db/engine/table_state.h"
#include "editors/table_titles.h"
#include "platform/toolbox/memory.h"
#include "support/application_text.h"
#include "support/database_fixture.h"

namespace kz::test {
namespace {

class EntryFields : public DatabaseTest {
protected:
    enum : FieldNumber { kName = 1, kNotes, kAge, kData, kWhen, kLines };

    EntryFields() {
        InitTableTitles();
        EXPECT_EQ(OpenTables(R"(  - name: People
    fields:
      - {name: Name, type: alpha, length: 6}
      - {name: Notes, type: text}
      - {name: Age, type: longint}
      - {name: Data, type: blob}
      - {name: When, type: date}
      - name: Lines
        type: subtable
        fields: [{name: Item, type: alpha, length: 80}, {name: Count, type: integer}]
  - {name: Towns, fields: [{name: Town, type: alpha, length: 80}]}
)"),
                  "");
        AddRecord(people, {Alpha("Ada"), Alpha("first"), 36});
        LoadRecord(0, people);
    }
    ~EntryFields() override { ResetTableTitles(); }

    // The virtual structure shows Towns first and People as "Persons" with Age and Name only.
    void UseTitles() {
        GetOrAddTableTitle(TableFields(towns))->title = "Places";
        TableTitle* entry = GetOrAddTableTitle(TableFields(people));
        entry->title = "Persons";
        entry->fields = std::vector<FieldTitle>{{"Years", kAge}, {"Called", kName}};
    }

    RecordBuffer& Current() { return *TableStateOf(people).record; }

    Block On(int16_t table, int16_t field, bool virtually = false) {
        Block block;
        block->table = table;
        block->field = field;
        block->number4 = virtually ? KZVirtualStructure : 0;
        return block;
    }

    const TableNumber people = 1;
    const TableNumber towns = 2;
};

TEST_F(EntryFields, DescribesTheStructureInEitherView) {
    UseTitles();
    struct Case {
        bool virtually;
        int16_t table;
        int32_t tables, fields;
        std::string_view name;
    };
    for (const Case& c : {Case{false, 1, 2, 6, "People"}, Case{true, 2, 2, 2, "Persons"},
                          Case{true, 1, 2, 1, "Places"}}) {
        Block block = On(c.table, 0, c.virtually);
        EXPECT_EQ(block.Call(KZEpCountTables), 0);
        EXPECT_EQ(block->number1, c.tables);
        EXPECT_EQ(block.Call(KZEpCountFields), 0);
        EXPECT_EQ(block->number1, c.fields) << c.name;
        EXPECT_EQ(block.Call(KZEpGetTableName), 0);
        EXPECT_EQ(block.Name(), c.name);
    }
    Block field = On(2, 1, true);
    EXPECT_EQ(field.Call(KZEpGetFieldProperties), 0);
    EXPECT_EQ(field.Name(), "Years");
    EXPECT_EQ(field->number1, int32_t(FieldType::Longint));
}

TEST_F(EntryFields, ASubtableIsDescribedThroughTheFieldListItGives) {
    Block block = On(people, kLines);
    EXPECT_EQ(block.Call(KZEpGetFieldProperties), 0);
    EXPECT_EQ(block->number1, int32_t(FieldType::Subtable));
    const auto subtable = block->reference;
    ASSERT_NE(subtable.Value(), 0);
    block->table = 0;
    EXPECT_EQ(block.Call(KZEpCountFields), 0);
    EXPECT_EQ(block->number1, 2);
    block->field = 2;
    EXPECT_EQ(block.Call(KZEpGetFieldProperties), 0);
    EXPECT_EQ(block.Name(), "Count");
    // A field list has no record of its own.
    block->reference = subtable;
    block->field = 1;
    EXPECT_EQ(block.Call(KZEpGetFieldValue), KZResultNoRecord);
}

// Virtual numbers name the field that the titles list at that place, for reading, writing and
// relations alike.
TEST_F(EntryFields, VirtualFieldNumbersReachTheFieldTheyName) {
    UseTitles();
    Block read = On(2, 1, true);
    EXPECT_EQ(read.Call(KZEpGetFieldValue), 0);
    EXPECT_EQ(read->number1, int32_t(FieldType::Longint));
    EXPECT_EQ(read->longint, 36);

    Block write = On(2, 2, true);
    write.SetAlpha("Grace");
    EXPECT_EQ(write.Call(KZEpSetFieldValue), 0);
    EXPECT_EQ(Show(GetRecordFieldValue(Current(), kName)), "Grace");
    EXPECT_EQ(Show(GetRecordFieldValue(Current(), kAge)), "36");

    Block attributes = On(2, 2, true);
    EXPECT_EQ(attributes.Call(KZEpGetFieldAttributes), 0);
    EXPECT_EQ(attributes->number4, TableFields(people).Field(kName).attributes);
    // The titles list two fields of People, so a third is no field at all.
    Block beyond = On(2, 3, true);
    EXPECT_EQ(beyond.Call(KZEpGetFieldValue), KZResultBadField);
    EXPECT_EQ(beyond.Call(KZEpGetFieldAttributes), KZResultBadField);
}

TEST_F(EntryFields, ReadsAndWritesValuesOfEachSlot) {
    Block date = On(people, kWhen);
    date->date = {2, 3, 2024};
    EXPECT_EQ(date.Call(KZEpSetFieldValue), 0);
    date->date = {};
    EXPECT_EQ(date.Call(KZEpGetFieldValue), 0);
    EXPECT_EQ(date->date.year, 2024);
    EXPECT_EQ(date->date.month, 3);
    // An alpha longer than the field is cut, and the caller sees the cut length.
    Block name = On(people, kName);
    name.SetAlpha("Margaret");
    EXPECT_EQ(name.Call(KZEpSetFieldValue), 0);
    EXPECT_EQ(name.Alpha(), "Margar");
    EXPECT_EQ(Show(GetRecordFieldValue(Current(), kName)), "Margar");
}

// The handle that reading gives is the record's; handing it back keeps it alive and stored.
TEST_F(EntryFields, ATextHandleReadIsStoredBackUnharmed) {
    Block block = On(people, kNotes);
    EXPECT_EQ(block.Call(KZEpGetFieldValue), 0);
    EXPECT_EQ(block->valueSize, 5);
    const Handle handle = LiveHandleFromValue(block->valueHandle.Value());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(block.Call(KZEpSetFieldValue), 0);
    EXPECT_TRUE(IsLiveHandle(handle));
    EXPECT_EQ(GetRecordFieldHandle(Current(), kNotes), handle);
    EXPECT_EQ(Show(GetRecordFieldValue(Current(), kNotes)), "first");
}

TEST_F(EntryFields, ALargeBlobIsCopiedIntoTheRecord) {
    for (const int32_t size : {40000, 100}) {
        const Handle caller = toolbox::NewHandle(size);
        ASSERT_NE(caller, nullptr);
        std::memset(*caller, 'b', size_t(size));
        Block block = On(people, kData);
        block->valueSize = size >= 32768 ? -1 : int16_t(size);
        block->valueHandle = Ref32<void>(static_cast<void*>(caller));
        EXPECT_EQ(block.Call(KZEpSetFieldValue), 0) << size;
        const Handle stored = GetRecordFieldHandle(Current(), kData);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(toolbox::GetHandleSize(stored), size);
        EXPECT_EQ((*stored)[size - 1], 'b');
        EXPECT_EQ(LiveHandleFromValue(block->valueHandle.Value()), stored);
        EXPECT_FALSE(IsLiveHandle(caller));
        Block read = On(people, kData);
        EXPECT_EQ(read.Call(KZEpGetFieldValue), 0);
        EXPECT_EQ(read->valueSize, size >= 32768 ? -1 : size);
    }
}

TEST_F(EntryFields, BadNumbersAndForeignHandlesChangeNothing) {
    uint8_t foreign[8] = {};
    struct Case {
        int16_t table, field;
        int16_t result;
        bool foreignHandle = false;
    };
    for (const Case& c :
         {Case{3, 1, KZResultBadTable}, Case{-1, 1, KZResultBadTable}, Case{0, 1, KZResultBadTable},
          Case{people, 7, KZResultBadField}, Case{people, 0, KZResultBadField},
          Case{people, kNotes, kStaleHandle, true}}) {
        for (const int32_t selector : {KZEpGetFieldValue, KZEpSetFieldValue}) {
            if (c.foreignHandle && selector == KZEpGetFieldValue) continue;
            Block block = On(c.table, c.field);
            block.SetAlpha("Zed");
            block->longint = 99;
            if (c.foreignHandle) {
                block->valueSize = 8;
                block->valueHandle = Ref32<void>(static_cast<void*>(foreign));
            }
            EXPECT_EQ(block.Call(selector), c.result) << c.table << " " << c.field;
        }
    }
    // A size word past the end of the engine's own handle.
    for (const int16_t field : {kNotes, kData}) {
        Block block = On(people, field);
        const Handle shorter = toolbox::NewHandle(4);
        block->valueSize = 8;
        block->valueHandle = Ref32<void>(static_cast<void*>(shorter));
        EXPECT_EQ(block.Call(KZEpSetFieldValue), kBadParameter) << field;
        EXPECT_TRUE(IsLiveHandle(shorter)) << field;
        toolbox::DisposeHandle(shorter);
    }
    EXPECT_EQ(Show(GetRecordFieldValue(Current(), kName)), "Ada");
    EXPECT_EQ(Show(GetRecordFieldValue(Current(), kNotes)), "first");
    EXPECT_FALSE(Current().IsChanged());
    UnloadCurrentRecord(people);
    EXPECT_EQ(On(people, kAge).Call(KZEpGetFieldValue), KZResultNoRecord);
}

TEST_F(EntryFields, NumbersPassBetweenTheViews) {
    Block none = On(people, kAge);
    EXPECT_EQ(none.Call(KZEpHasVirtualStructure), 0);
    EXPECT_EQ(none->number1, 0);
    EXPECT_EQ(none.Call(KZEpRealToVirtualField), 0);
    EXPECT_EQ(none->table, people);
    EXPECT_EQ(none.Call(KZEpVirtualToRealField), KZResultBadTable);

    UseTitles();
    EXPECT_EQ(none.Call(KZEpHasVirtualStructure), 0);
    EXPECT_EQ(none->number1, 1);
    struct Case {
        int32_t selector;
        int16_t table, field;
        int16_t result, toTable, toField;
    };
    for (const Case& c : {
             Case{KZEpRealToVirtualField, people, kName, 0, 2, 2},
             Case{KZEpRealToVirtualField, people, kNotes, KZResultBadField, people, kNotes},
             Case{KZEpRealToVirtualField, towns, 1, 0, 1, 1},
             Case{KZEpVirtualToRealField, 2, 1, 0, people, kAge},
             Case{KZEpVirtualToRealField, 2, 3, KZResultBadField, 2, 3},
             Case{KZEpVirtualToRealField, 3, 1, KZResultBadTable, 3, 1},
             Case{KZEpRealToVirtualTable, people, 0, 0, 2, 0},
             Case{KZEpVirtualToRealTable, 1, 0, 0, towns, 0},
             Case{KZEpVirtualToRealTable, 9, 0, KZResultBadTable, 9, 0},
         }) {
        Block block = On(c.table, c.field);
        EXPECT_EQ(block.Call(c.selector), c.result) << c.selector << " " << c.table;
        EXPECT_EQ(block->table, c.toTable) << c.selector << " " << c.table;
        EXPECT_EQ(block->field, c.toField) << c.selector << " " << c.table;
    }
    Block relation = On(people, kLines);
    EXPECT_EQ(relation.Call(KZEpGetFieldRelation), 0);
    EXPECT_EQ(relation->number1, 0);
    EXPECT_EQ(On(people, 9).Call(KZEpGetFieldRelation), KZResultBadField);
}

// A field without an index has none to check: the verification says so, the check answers 0.
TEST_F(EntryFields, ChecksTheIndexOfAnIndexedFieldOnly) {
    RunInProcess([this] {
        Block block = On(people, kAge);
        block->flag1 = 7;
        EXPECT_EQ(block.Call(KZEpCheckFieldIndex), 0);
        EXPECT_EQ(block->flag1, 0);
        EXPECT_EQ(On(people, kName).Call(KZEpVerifyFieldIndex), -9951);
        EXPECT_EQ(On(people, 0).Call(KZEpVerifyFieldIndex), KZResultBadField);
        EXPECT_EQ(On(5, kAge).Call(KZEpCheckFieldIndex), KZResultBadTable);
    });
}

class EntryIndexes : public DatabaseTest {
protected:
    EntryIndexes() {
        OpenData();
        for (const int32_t id : {1, 2, 3}) AddRecord(table, {id});
    }

    // Drops the key of record 1 from the index, as a damaged data file would.
    void LoseAKey() const {
        const FieldDescriptor& field = TableFields(table).Field(1);
        const storage::Tree tree = storage::OpenStore->indexes.Find(field.indexNumber)->tree;
        const std::string entry = storage::IndexEntryKey({}, MakeIndexKey(2), 1);
        ASSERT_EQ(tree.pager->Change([&] { return tree.Remove(entry); }), 0);
        ASSERT_EQ(CheckDataFile().size(), 1U);
    }

    const TableNumber table = DefineTable("Items", {{"Id", FieldType::Longint, kFieldIndexed}});
};

TEST_F(EntryIndexes, AnIndexInOrderIsLeftAloneAndADamagedOneRebuilt) {
    RunInProcess([this] {
        Block check;
        check->table = table;
        check->field = 1;
        EXPECT_EQ(check.Call(KZEpCheckFieldIndex), 0);
        EXPECT_EQ(check->flag1, 1);
        Block verify;
        verify->table = table;
        verify->field = 1;
        EXPECT_EQ(verify.Call(KZEpVerifyFieldIndex), 0);

        LoseAKey();
        EXPECT_EQ(check.Call(KZEpCheckFieldIndex), 0);
        EXPECT_EQ(check->flag1, 0) << "repaired";
        EXPECT_TRUE(CheckDataFile().empty());
        LoseAKey();
        EXPECT_EQ(verify.Call(KZEpVerifyFieldIndex), 0);
        EXPECT_TRUE(CheckDataFile().empty());
    });
    ExpectSoundDataFile();
}

TEST_F(EntryFields, FindsAFieldByItsReference) {
    UseTitles();
    struct Case {
        std::string_view name;
        bool virtually;
        int16_t table, field;
    };
    for (const Case& c : {Case{"[People]Age", false, 1, 3}, Case{"[Persons]Called", true, 2, 2},
                          Case{"[People]Nothing", false, 0, 0}, Case{"Age", false, 0, 0},
                          Case{"[Persons]Notes", true, 2, 0}}) {
        Block block = On(0, 0, c.virtually);
        block.SetName(c.name);
        EXPECT_EQ(block.Call(KZEpFindFieldByName), 0);
        EXPECT_EQ(block->table, c.table) << c.name;
        EXPECT_EQ(block->field, c.field) << c.name;
    }
}

}  // namespace
}  // namespace kz::test
