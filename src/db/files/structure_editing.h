// Adding to a structure: the open one, or one that is only an open resource file. Each operation
// writes the file before it returns. Nothing here yields.
#pragma once

#include "db/files/fields.h"
#include "platform/result_or.h"
#include "shell/resources/res_file.h"

namespace kz {

// Plug-ins see these codes. The first is for a full list of tables too, the last for a full list of
// fields and for a type that does not suit.
constexpr ResultCode kBadStructureTable = 4001;
constexpr ResultCode kNotASubtableField = 4002;
constexpr ResultCode kBadStructureField = 4003;

// Writes a structure without tables into a new file.
[[nodiscard]] ResultCode InitStructure(ResFileRef file);

enum class TableVisibility { Visible, Invisible };

// `topLeft` places the table's window in a drawing of the structure.
ResultOr<TableNumber> AddTableToStructure(ResFileRef file, PStringView name,
                                          TableVisibility visibility, Point topLeft);
// An empty list of fields that belongs to no table. Gives its resource id.
ResultOr<ResourceId> AddSubtableToStructure(ResFileRef file, PStringView name, Point topLeft);

struct NewField {
    PStringView name;
    FieldType type = FieldType::Alpha;
    int alphaLength = 0;
    uint16_t attributes = kFieldModifiable | kFieldEnterable;
};

// The most fields that AddFieldToStructure lets a table or subtable have.
constexpr int kMostFieldsAdded = 101;

// To the table, or to its subtable field of that number when that is not 0.
ResultOr<FieldNumber> AddFieldToStructure(ResFileRef file, int table, int subtableField,
                                          const NewField& field);

// The relating field is indexed as well.
[[nodiscard]] ResultCode SetFieldRelationInStructure(ResFileRef file, int table, int field,
                                                     int relatedTable, int relatedField);

// Puts the tables' windows in columns, each table to the right of those that it relates to.
[[nodiscard]] ResultCode ArrangeStructureTables(ResFileRef file);

// Adds a table without fields to the open structure and its data file, named `name` (its trailing
// spaces removed, cut to 31 characters) or, without one, after its number.
ResultOr<TableNumber> CreateNewTable(const Rect& window, PStringView name = {});

}  // namespace kz
