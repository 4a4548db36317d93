/*
 * Defines the globals that hold the open structure in memory, and the few operations on its tables
 * that need more than an index.
 */
#include "db/files/structure.h"

#include <algorithm>

#include "platform/check.h"

namespace kz {
namespace {

// Compares addresses and never dereferences `sought`, so a pointer to a field array that is
// already gone can be asked about.
bool Contains(const FieldArray& fields, const FieldArray* sought) {
    return &fields == sought ||
           std::ranges::any_of(fields.descriptors, [&](const FieldDescriptor& field) {
               return field.subtable && Contains(*field.subtable, sought);
           });
}

}  // namespace

std::vector<TableRow> TableDirectory;
StructureHeaderRecord StructureHeader;
std::array<int16_t, 8> DatabaseMethodTable{};

FieldDescriptor* FindField(int table, int field) {
    if (!IsTableNumber(table) || !TableFields(table).HasField(field)) return nullptr;
    return &TableFields(table).Field(field);
}

TableNumber AppendTable(PStringView name) {
    KZ_ASSERT(TableCount() < kMaxTables);
    TableRow& row = TableDirectory.emplace_back();
    row.name = name;
    row.fields = std::make_unique<FieldArray>();
    // The new row is already counted here, so the first table gets number 1.
    row.fields->tableNumber = TableCount();
    return TableCount();
}

bool IsLiveFieldArray(const FieldArray* fields) {
    return std::ranges::any_of(TableDirectory,
                               [&](const TableRow& row) { return Contains(*row.fields, fields); });
}

}  // namespace kz
