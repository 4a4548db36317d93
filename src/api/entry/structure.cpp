// Structure, fields and field values.
//
// Tables and fields are numbered in one of two views. The real view is the structure's own order.
// The virtual view, asked for by 911 in the fourth number when the application has table titles,
// is the titles' order: table n is the nth title, and field n of a table whose title lists fields
// is the nth field listed. Every selector that names a field by number accepts either view, so
// that a caller never reads or writes another field than the one it named.
#include <cstring>
#include <optional>

#include "api/entry/block_values.h"
#include "api/entry/selector_table.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "db/files/structure_editing.h"
#include "editors/choice_lists/choice_lists.h"
#include "editors/table_titles.h"
#include "language/fields/field_access.h"
#include "language/text/collation.h"
#include "platform/result_code.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

// The size word of a large value: its size in bytes up to this, -1 from here on.

enum class View { Real, Virtual };

View BlockView(const EntryParamBlock& block) {
    return block.number4 == KZVirtualStructure && !TableTitles().empty() ? View::Virtual
                                                                         : View::Real;
}

int ViewTableCount(View view) {
    return view == View::Virtual ? static_cast<int>(TableTitles().size()) : TableCount();
}

// A table or subtable as one view numbers it.
struct ViewTable {
    FieldArray* fields = nullptr;
    // In the virtual view, the table's title; null otherwise and for a subtable.
    const TableTitle* title = nullptr;

    const std::vector<FieldTitle>* Listed() const {
        return title != nullptr && title->fields ? &*title->fields : nullptr;
    }
    int FieldCount() const {
        const auto* listed = Listed();
        return listed != nullptr ? static_cast<int>(listed->size()) : fields->FieldCount();
    }
    // The real number of the view's field n; 0 when the view has no such field.
    FieldNumber RealField(int field) const {
        if (field < 1 || field > FieldCount()) return 0;
        const auto* listed = Listed();
        const FieldNumber real = listed != nullptr ? (*listed)[size_t(field - 1)].field : field;
        return fields->HasField(real) ? real : 0;
    }
    // The view's number of real field n; 0 when the view does not list it.
    FieldNumber ViewField(FieldNumber real) const {
        const auto* listed = Listed();
        if (listed == nullptr) return real;
        for (size_t i = 0; i < listed->size(); ++i) {
            if ((*listed)[i].field == real) return static_cast<FieldNumber>(i + 1);
        }
        return 0;
    }
};

// The block's table in the view: a table number, or table 0 with a table or subtable's fields in
// the reference slot. None after setting 4001.
std::optional<ViewTable> BlockTable(EntryParamBlock& block, View view) {
    if (block.table == 0) {
        auto* fields = static_cast<FieldArray*>(block.reference.Get());
        if (block.reference.Value() != 0 && IsLiveFieldArray(fields)) return ViewTable{fields};
    } else if (block.table >= 1 && block.table <= ViewTableCount(view)) {
        if (view == View::Real) return ViewTable{&TableFields(block.table)};
        const TableTitle& title = TableTitles()[size_t(block.table - 1)];
        if (IsTableNumber(title.table)) return ViewTable{&TableFields(title.table), &title};
    }
    block.result = KZResultBadTable;
    return std::nullopt;
}

// The block's field of its table, by its real number. None after setting 4001 or 4003.
struct ViewField {
    ViewTable table;
    FieldNumber number = 0;

    const FieldDescriptor& Descriptor() const { return table.fields->Field(number); }
};

std::optional<ViewField> BlockTableField(EntryParamBlock& block, View view) {
    const auto table = BlockTable(block, view);
    if (!table) return std::nullopt;
    const FieldNumber field = table->RealField(block.field);
    if (field != 0) return ViewField{*table, field};
    block.result = KZResultBadField;
    return std::nullopt;
}

// The virtual number of a real table; 0 when the titles leave it out.
TableNumber VirtualTableNumber(TableNumber real) {
    const auto titles = TableTitles();
    for (size_t i = 0; i < titles.size(); ++i) {
        if (titles[i].table == real) return static_cast<TableNumber>(i + 1);
    }
    return 0;
}

void EpCountTables(EntryParamBlock& block) {
    block.number1 = ViewTableCount(BlockView(block));
}

void EpCountFields(EntryParamBlock& block) {
    if (const auto table = BlockTable(block, BlockView(block))) block.number1 = table->FieldCount();
}

void EpGetTableName(EntryParamBlock& block) {
    const View view = BlockView(block);
    if (block.table == 0) {
        block.result = KZResultBadTable;
        return;
    }
    const auto table = BlockTable(block, view);
    if (!table) return;
    const TableNumber real = table->fields->tableNumber;
    BlockName(block).Assign(view == View::Virtual ? PStringView(GetTableTitle(*table->fields))
                                                  : TableName(real));
    block.number1 = TableRowOf(real).invisible ? 1 : 0;
}

void EpGetFieldProperties(EntryParamBlock& block) {
    const auto found = BlockTableField(block, BlockView(block));
    if (!found) return;
    const FieldDescriptor& field = found->Descriptor();
    BlockName(block).Assign(found->table.title != nullptr
                                ? PStringView(GetFieldTitle(*found->table.fields, found->number))
                                : PStringView(field.name));
    block.number1 = static_cast<int32_t>(field.type);
    block.reference = field.type == FieldType::Subtable ? Ref32<void>(field.subtable.get())
                                                        : Ref32<void>(nullptr);
    block.number2 = field.alphaLength;
    block.number3 = field.Has(kFieldIndexed) ? 1 : 0;
    block.number4 = field.attributes;
}

void EpGetFieldAttributes(EntryParamBlock& block) {
    BlockName(block).Clear();
    const View view = BlockView(block);
    const auto found = BlockTableField(block, view);
    if (!found) return;
    const FieldDescriptor& field = found->Descriptor();
    if (field.type == FieldType::Subtable) {
        block.number1 = block.number2 = block.number4 = 0;
        return;
    }
    TableNumber relatedTable = field.relatedTable;
    FieldNumber relatedField = field.relatedField;
    if (view == View::Virtual && IsTableNumber(relatedTable)) {
        // A relation is told in the numbers that the caller uses.
        relatedTable = VirtualTableNumber(field.relatedTable);
        const TableTitle* title =
            relatedTable != 0 ? &TableTitles()[size_t(relatedTable - 1)] : nullptr;
        relatedField =
            relatedTable != 0
                ? ViewTable{&TableFields(field.relatedTable), title}.ViewField(relatedField)
                : 0;
    }
    block.number1 = relatedTable;
    block.number2 = relatedField;
    block.number4 = field.attributes;
    if (field.Has(kFieldHasChoiceList) && field.choiceListId != -1) {
        BlockName(block).Assign(GetChoiceListName(field.choiceListId));
    }
}

// The field of the current record that the block names, with its record. Sets the result code
// when there is none.
struct BlockRecordField {
    RecordBuffer* record = nullptr;
    const FieldDescriptor* descriptor = nullptr;
    FieldNumber number = 0;
};

std::optional<BlockRecordField> FindRecordField(EntryParamBlock& block) {
    const auto found = BlockTableField(block, BlockView(block));
    if (!found) return std::nullopt;
    RecordBuffer* record = nullptr;
    if (block.table != 0) record = TableStateOf(found->table.fields->tableNumber).record.get();
    if (record == nullptr) {
        block.result = KZResultNoRecord;
        return std::nullopt;
    }
    block.number1 = static_cast<int32_t>(found->Descriptor().type);
    return BlockRecordField{record, &found->Descriptor(), found->number};
}

void EpGetFieldValue(EntryParamBlock& block) {
    const auto found = FindRecordField(block);
    if (!found) return;
    const FieldType type = found->descriptor->type;
    if (!IsLargeFieldType(type)) {
        WriteBlockValue(block, type, GetRecordFieldValue(*found->record, found->number));
        return;
    }
    // The record's own handle: the caller reads it and leaves it alone.
    const Handle handle = GetRecordFieldHandle(*found->record, found->number);
    block.valueHandle = Ref32<void>(static_cast<void*>(handle));
    block.valueSize = handle != nullptr ? BlockSizeWord(toolbox::GetHandleSize(handle)) : 0;
}

// The large value that the block hands over: null for none; with the result code set when the
// handle is not one that the engine knows, or holds fewer bytes than the size word says.
std::optional<Handle> BlockValueHandle(EntryParamBlock& block) {
    if (block.valueSize == 0) return Handle{};
    const Handle handle = LiveHandleFromValue(block.valueHandle.Value());
    if (handle == nullptr) {
        block.result = block.valueHandle.Value() == 0 ? kEmptyHandle : kStaleHandle;
        return std::nullopt;
    }
    if (toolbox::GetHandleSize(handle) < block.valueSize) {
        block.result = kBadParameter;
        return std::nullopt;
    }
    return handle;
}

// Texts and pictures: the record takes the caller's handle. The handle that the record already
// holds, as the get selector hands it out, stays where it is.
void SetLargeValue(EntryParamBlock& block, const BlockRecordField& field) {
    const auto handle = BlockValueHandle(block);
    if (!handle) return;
    if (field.descriptor->type == FieldType::Blob && *handle != nullptr &&
        *handle != GetRecordFieldHandle(*field.record, field.number)) {
        // A BLOB of any size is copied into a block of the record's own; the caller's is freed.
        const Handle copy = toolbox::CopyHandle(*handle);
        if (copy == nullptr) {
            block.result = kMemoryFull;
            return;
        }
        toolbox::DisposeHandle(*handle);
        block.reference = Ref32<void>(static_cast<void*>(copy));
        block.valueHandle = block.reference;
        AdoptRecordFieldHandle(*field.record, field.number, copy);
        return;
    }
    AdoptRecordFieldHandle(*field.record, field.number, *handle);
}

void EpSetFieldValue(EntryParamBlock& block) {
    const auto found = FindRecordField(block);
    if (!found) return;
    const FieldType type = found->descriptor->type;
    if (IsLargeFieldType(type)) return SetLargeValue(block, *found);
    if (type == FieldType::Subtable || type == FieldType::None) return;
    if (type == FieldType::Alpha) {
        const PStringRef alpha = BlockAlpha(block);
        if (alpha.size() > size_t(found->descriptor->alphaLength)) {
            alpha.SetLength(size_t(std::max<int16_t>(found->descriptor->alphaLength, 0)));
        }
    }
    const ResultCode stored =
        SetRecordFieldValue(*found->record, found->number, ReadBlockValue(block, type));
    if (stored != kNoError) block.result = stored;
}

// "[Table]Field" split at the brackets; the table part is empty when there are none.
struct NameParts {
    std::string_view table;
    std::string_view field;
};

std::optional<NameParts> SplitFieldReference(std::string_view name) {
    if (!name.starts_with('[')) return std::nullopt;
    const size_t close = name.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return NameParts{name.substr(1, close - 1), name.substr(close + 1)};
}

void EpFindFieldByName(EntryParamBlock& block) {
    const View view = BlockView(block);
    const std::string name(BlockName(block).View());
    block.table = block.field = 0;
    const auto parts = SplitFieldReference(name);
    if (!parts) return;
    if (view == View::Real) {
        const TableNumber table = FindTableByName(parts->table);
        if (table == 0) return;
        const FieldNumber field = FindFieldByName(TableFields(table), parts->field);
        if (field == 0) return;
        block.table = table;
        block.field = field;
        return;
    }
    BlockAlpha(block).Assign(parts->field.substr(0, 80));
    BlockName(block).Assign(parts->table);
    const auto titles = TableTitles();
    for (size_t i = 0; i < titles.size(); ++i) {
        if (!IsTableNumber(titles[i].table)) continue;
        const FieldArray& fields = TableFields(titles[i].table);
        if (CompareNamePStrings(GetTableTitle(fields), parts->table) != TextOrder::Equal) continue;
        block.table = static_cast<int16_t>(i + 1);
        const ViewTable table{&TableFields(titles[i].table), &titles[i]};
        for (int field = 1; field <= table.FieldCount(); ++field) {
            const FieldNumber real = table.RealField(field);
            const PString31 title = GetFieldTitle(fields, real);
            if (CompareNamePStrings(title, parts->field) == TextOrder::Equal) {
                block.field = static_cast<int16_t>(field);
                return;
            }
        }
        return;
    }
}

// The index selectors work on a field of the real structure.
const FieldDescriptor* IndexField(EntryParamBlock& block) {
    if (!CheckEntryTable(block)) return nullptr;
    const FieldDescriptor* field = FindField(block.table, block.field);
    if (field == nullptr) block.result = KZResultBadField;
    return field;
}

// The answer is a byte: 1 in order or stopped, 0 repaired; a field that cannot be checked, having
// no index, or whose check failed, answers 0 as well.
void EpCheckFieldIndex(EntryParamBlock& block) {
    if (IndexField(block) == nullptr) return;
    block.flag1 = CheckFieldIndex(block.table, block.field) == 1 ? 1 : 0;
}

void EpVerifyFieldIndex(EntryParamBlock& block) {
    if (IndexField(block) == nullptr) return;
    block.result = VerifyFieldIndex(block.table, block.field);
}

// Numbers from one view to the other. Without a virtual structure the numbers are the same on
// both sides.
void EpHasVirtualStructure(EntryParamBlock& block) {
    block.number1 = TableTitles().empty() ? 0 : 1;
}

void EpVirtualToRealTable(EntryParamBlock& block) {
    if (TableTitles().empty()) return;
    const auto table = BlockTable(block, View::Virtual);
    if (table && block.table != 0) block.table = table->fields->tableNumber;
}

void EpRealToVirtualTable(EntryParamBlock& block) {
    if (TableTitles().empty()) return;
    const TableNumber table = IsTableNumber(block.table) ? VirtualTableNumber(block.table) : 0;
    if (table == 0) {
        block.result = KZResultBadTable;
        return;
    }
    block.table = table;
}

void EpVirtualToRealField(EntryParamBlock& block) {
    if (TableTitles().empty() || block.table == 0) {
        block.result = KZResultBadTable;
        return;
    }
    const auto found = BlockTableField(block, View::Virtual);
    if (!found) return;
    block.table = found->table.fields->tableNumber;
    block.field = found->number;
}

// A table whose titles keep all its fields keeps the field's number.
void EpRealToVirtualField(EntryParamBlock& block) {
    if (TableTitles().empty()) return;
    const TableNumber real = block.table;
    const TableNumber table = IsTableNumber(real) ? VirtualTableNumber(real) : 0;
    if (table == 0) {
        block.result = KZResultBadTable;
        return;
    }
    const ViewTable view{&TableFields(real), &TableTitles()[size_t(table - 1)]};
    const FieldNumber field = view.fields->HasField(block.field) ? view.ViewField(block.field) : 0;
    if (field == 0) {
        block.result = KZResultBadField;
        return;
    }
    block.table = table;
    block.field = field;
}

// In the real structure, or of the field array at 266 for table 0.
void EpGetFieldRelation(EntryParamBlock& block) {
    BlockName(block).Clear();
    const auto found = BlockTableField(block, View::Real);
    if (!found) return;
    const FieldDescriptor& field = found->Descriptor();
    const bool subtable = field.type == FieldType::Subtable;
    block.number1 = subtable ? 0 : field.relatedTable;
    block.number2 = subtable ? 0 : field.relatedField;
    block.number3 = 0;
}

// Building a structure in a resource file of the package's, or in the structure's own, which
// must be open; each operation writes the file before it answers.
bool CheckStructureFile(EntryParamBlock& block) {
    if (IsOpenResourceFile(block.table)) return true;
    block.result = kResFileNotOpen;
    return false;
}

// With flag1 set, a list of fields for a subtable, whose id replaces the file at 0; otherwise a
// table, whose number does, hidden unless flag2 is set. Its window is placed at number1, number2.
void EpStructAddTable(EntryParamBlock& block) {
    if (!CheckStructureFile(block)) return;
    const Point topLeft{static_cast<int16_t>(block.number2), static_cast<int16_t>(block.number1)};
    if (block.flag1 != 0) {
        const auto [error, id] = AddSubtableToStructure(block.table, BlockName(block), topLeft);
        block.result = error;
        if (!error) block.table = id;
        return;
    }
    const TableVisibility visibility =
        block.flag2 != 0 ? TableVisibility::Visible : TableVisibility::Invisible;
    const auto [error, table] =
        AddTableToStructure(block.table, BlockName(block), visibility, topLeft);
    block.result = error;
    if (!error) block.table = table;
}

// To table number1, or to the records of its subtable field at 2 when that is not 0: the field
// named at 10 of type number2, alpha length number3 and attributes number4. 2 receives its number.
void EpStructAddField(EntryParamBlock& block) {
    if (!CheckStructureFile(block)) return;
    const NewField field{.name = BlockName(block),
                         .type = FieldType{static_cast<uint8_t>(block.number2)},
                         .alphaLength = block.number3,
                         .attributes = static_cast<uint16_t>(block.number4)};
    const auto [error, number] =
        AddFieldToStructure(block.table, block.number1, block.field, field);
    block.result = error;
    if (!error) block.field = number;
}

// Field number2 of table number1 relates to field number4 of table number3.
void EpStructSetRelation(EntryParamBlock& block) {
    if (!CheckStructureFile(block)) return;
    block.result = SetFieldRelationInStructure(block.table, block.number1, block.number2,
                                               block.number3, block.number4);
}

void EpStructArrangeTables(EntryParamBlock& block) {
    if (!CheckStructureFile(block)) return;
    block.result = ArrangeStructureTables(block.table);
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpCountTables, EpCountTables},
    {KZEpCountFields, EpCountFields},
    {KZEpGetTableName, EpGetTableName},
    {KZEpGetFieldProperties, EpGetFieldProperties},
    {KZEpGetFieldValue, EpGetFieldValue},
    {KZEpSetFieldValue, EpSetFieldValue},
    {KZEpFindFieldByName, EpFindFieldByName},
    {KZEpGetFieldAttributes, EpGetFieldAttributes},
    // Building a structure inside a resource file is left to the structure editor.
    {KZEpStructAddTable, EpStructAddTable},
    {KZEpStructAddField, EpStructAddField},
    {KZEpStructSetRelation, EpStructSetRelation},
    {KZEpStructArrangeTables, EpStructArrangeTables},
    {KZEpCheckFieldIndex, EpCheckFieldIndex},
    {KZEpVerifyFieldIndex, EpVerifyFieldIndex},
    // Of the other services, those that name tables and fields in either view.
    {KZEpHasVirtualStructure, EpHasVirtualStructure},
    {KZEpVirtualToRealTable, EpVirtualToRealTable},
    {KZEpVirtualToRealField, EpVirtualToRealField},
    {KZEpRealToVirtualTable, EpRealToVirtualTable},
    {KZEpRealToVirtualField, EpRealToVirtualField},
    {KZEpGetFieldRelation, EpGetFieldRelation},
};

}  // namespace

std::span<const SelectorEntry> StructureSelectors() {
    return kSelectors;
}

}  // namespace kz
