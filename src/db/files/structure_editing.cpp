/*
 * Edits the tables, fields and relations of a structure file, whether it is the open structure or
 * another one. Most edits go through EditedStructure, which hides whether they act on the global
 * directory or on a copy read from the file. Adding a table or a field and setting a relation
 * follow one pattern: check, change the memory, write, and take the change in memory back if an
 * error comes. For the open structure, new fields and relations are also passed on to an open data
 * file.
 */
#include "db/files/structure_editing.h"

#include <algorithm>
#include <map>

#include "db/engine/data_file.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/structure_format.h"
#include "db/files/structure_storage.h"
#include "foundation/resources.h"

namespace kz {
namespace {

constexpr int16_t kTableWindowHeight = 55;
constexpr int16_t kTableWindowMargin = 35;
constexpr int16_t kFieldRowHeight = 12;
constexpr int kFieldsThatGrowTheWindow = 20;
constexpr int16_t kSubtableWindowOffset = 260;
// The table windows' font sets about this many pixels a character.
constexpr int16_t kNameCharacterWidth = 7;
constexpr int16_t kArrangedColumnWidth = 200;
constexpr int16_t kArrangedMargin = 20;

constexpr int16_t kNewTableNameList = 22;
constexpr int16_t kNewTableNameItem = 15;
constexpr size_t kMaxTableNameLength = 31;

// The tables of the structure in a file: the open one's own, or a copy read from the file.
class EditedStructure {
public:
    // With no structure open, StructureResourceFile is itself kNoResFile; the second test keeps
    // that case from passing the empty global directory off as the file's. For a copy both
    // pointers stay null and the accessors fall back to copy_. Callers test Error() before they
    // touch the tables.
    explicit EditedStructure(ResFileRef file) : file_(file) {
        if (file == StructureResourceFile && file != kNoResFile) {
            header_ = &StructureHeader;
            tables_ = &TableDirectory;
        } else {
            error_ = ReadStructureImage(file, copy_);
        }
    }

    ResultCode Error() const { return error_; }
    // False for a copy, whose changes last only as long as this object unless Write stores them.
    bool IsOpenStructure() const { return tables_ == &TableDirectory; }
    StructureHeaderRecord& Header() { return header_ ? *header_ : copy_.header; }
    std::vector<TableRow>& Tables() { return tables_ ? *tables_ : copy_.tables; }
    bool HasTable(int table) { return table >= 1 && static_cast<size_t>(table) <= Tables().size(); }
    FieldArray& Fields(int table) { return *Tables()[static_cast<size_t>(table - 1)].fields; }

    // Writes the fields (from their table down) and, when asked, the list of tables, in one
    // update of the file.
    ResultCode Write(FieldArray* fields, bool tableList) {
        if (fields) {
            while (fields->parent) fields = fields->parent;
            // An error returns before ResFileUpdateFile, so the file is updated only after each
            // requested write has succeeded.
            if (const ResultCode error = WriteFieldList(file_, *fields)) return error;
        }
        if (tableList) {
            if (const ResultCode error = WriteTableList(file_, Header(), Tables())) return error;
        }
        return ResFileUpdateFile(file_);
    }

private:
    ResFileRef file_;
    ResultCode error_ = kNoError;
    StructureHeaderRecord* header_ = nullptr;
    std::vector<TableRow>* tables_ = nullptr;
    StructureImage copy_;
};

Rect TableWindow(PStringView name, Point topLeft) {
    // A name of 8 characters gives 8 * 7 + 35 = 91 across; the height is that of a table without
    // fields.
    const auto width = static_cast<int16_t>(name.size() * kNameCharacterWidth + kTableWindowMargin);
    return {topLeft.v, topLeft.h, static_cast<int16_t>(topLeft.v + kTableWindowHeight),
            static_cast<int16_t>(topLeft.h + width)};
}

// Wide enough for the longest name, and taller with each field up to a point.
void FitTableWindow(FieldArray& fields) {
    size_t longest = 0;
    for (const FieldDescriptor& field : fields.descriptors) {
        longest = std::max(longest, field.name.size());
    }
    Rect& window = fields.windowRect;
    const auto width = static_cast<int16_t>(longest * kNameCharacterWidth + kTableWindowMargin);
    // The width only grows, so a window made wide for its table's name, or by the user, is not
    // narrowed by short field names.
    window.right = std::max(window.right, static_cast<int16_t>(window.left + width));
    const int rows = std::min<int>(fields.FieldCount(), kFieldsThatGrowTheWindow);
    // The height is computed afresh from the number of fields: 3 fields give 55 + 3 * 12 = 91, and
    // 20 or more give 295.
    window.bottom = static_cast<int16_t>(window.top + kTableWindowHeight + rows * kFieldRowHeight);
}

// The length matters for Alpha only; for other types alphaLength is ignored here, and
// AddFieldToStructure stores 0.
bool SuitsAField(const NewField& field) {
    if (field.name.empty()) return false;
    switch (field.type) {
        case FieldType::Alpha:
            return field.alphaLength >= 1 && field.alphaLength <= kMaxAlphaLength;
        case FieldType::None: return false;
        default: return true;
    }
}

bool CanBeRelated(FieldType type) {
    using enum FieldType;
    return type == Alpha || type == Real || type == Date || type == Boolean || type == Integer ||
           type == Longint || type == Time;
}

// Tables that relate to no other have level 0; any other lies one beyond those it relates to.
std::vector<int> RelationLevels(const std::vector<TableRow>& tables) {
    // Raises levels round by round until nothing changes. If table 1 relates to 2 and 2 to 3, the
    // first round gives levels 1, 1, 0 and the second 2, 1, 0; the third finds no change and ends
    // the loop.
    std::vector<int> levels(tables.size(), 0);
    // A chain of relations is at most as long as there are tables; cycles stop there.
    for (size_t round = 0; round < tables.size(); ++round) {
        bool changed = false;
        for (size_t t = 0; t < tables.size(); ++t) {
            for (const FieldDescriptor& field : tables[t].fields->descriptors) {
                // A table related to itself would keep asking for a level above its own, and a
                // number past the last table has no level to look up.
                if (!field.RelatesToTable() || static_cast<size_t>(field.relatedTable) == t + 1 ||
                    static_cast<size_t>(field.relatedTable) > tables.size()) {
                    continue;
                }
                const int wanted = levels[static_cast<size_t>(field.relatedTable - 1)] + 1;
                // The upper bound stops cycles from climbing. With two tables that relate to each
                // other, table 1 gets level 1; table 2 would then want 2, which is not below 2,
                // and stays at 0.
                if (wanted > levels[t] && wanted < static_cast<int>(tables.size())) {
                    levels[t] = wanted;
                    changed = true;
                }
            }
        }
        if (!changed) break;
    }
    return levels;
}

void MoveWindow(Rect& window, int16_t top, int16_t left) {
    // The new rectangle is complete before it is assigned, so both differences use the old edges
    // and the size is kept.
    window = {top, left, static_cast<int16_t>(top + window.bottom - window.top),
              static_cast<int16_t>(left + window.right - window.left)};
}

}  // namespace

ResultCode InitStructure(ResFileRef file) {
    // A default header and an empty table list are what a new structure consists of.
    if (const ResultCode error = WriteTableList(file, StructureHeaderRecord{}, {})) return error;
    return ResFileUpdateFile(file);
}

ResultOr<TableNumber> AddTableToStructure(ResFileRef file, PStringView name,
                                          TableVisibility visibility, Point topLeft) {
    EditedStructure structure(file);
    if (structure.Error()) return Failure{structure.Error()};
    std::vector<TableRow>& tables = structure.Tables();
    if (name.empty() || tables.size() >= kMaxTables) return Failure{kBadStructureTable};

    // Growing the vector can move the rows, so a TableRow reference held from before is no longer
    // valid. The field arrays keep their addresses, because each row holds its own through a
    // unique_ptr.
    TableRow& row = tables.emplace_back();
    row.name = name;
    row.invisible = visibility == TableVisibility::Invisible;
    row.fields = std::make_unique<FieldArray>();
    row.fields->tableNumber = static_cast<TableNumber>(tables.size());
    row.fields->windowRect = TableWindow(name, topLeft);
    if (const ResultCode error = structure.Write(row.fields.get(), true)) {
        // The row owns its field array, so removing it discards both and gives the number back.
        tables.pop_back();
        return Failure{error};
    }
    return static_cast<TableNumber>(tables.size());
}

ResultOr<ResourceId> AddSubtableToStructure(ResFileRef file, PStringView name, Point topLeft) {
    // Stores a field list that belongs to no table yet: no parent is set and no descriptor refers
    // to it. The caller gets the resource id to find it by.
    FieldArray fields;
    fields.windowRect = TableWindow(name, topLeft);
    if (const ResultCode error = WriteFieldList(file, fields)) return Failure{error};
    if (const ResultCode error = ResFileUpdateFile(file)) return Failure{error};
    return fields.resourceId;
}

ResultOr<FieldNumber> AddFieldToStructure(ResFileRef file, int table, int subtableField,
                                          const NewField& field) {
    EditedStructure structure(file);
    if (structure.Error()) return Failure{structure.Error()};
    if (!structure.HasTable(table)) return Failure{kBadStructureTable};
    FieldArray* target = &structure.Fields(table);
    // 0 means the table itself; any other number must be a field of the table that holds a
    // subtable, and the new field goes into that subtable.
    if (subtableField != 0) {
        if (!target->HasField(subtableField) || !target->Field(subtableField).subtable) {
            return Failure{kNotASubtableField};
        }
        target = target->Field(subtableField).subtable.get();
    }
    if (target->FieldCount() >= kMostFieldsAdded || !SuitsAField(field)) {
        return Failure{kBadStructureField};
    }

    FieldDescriptor descriptor;
    descriptor.name = field.name;
    descriptor.type = field.type;
    descriptor.alphaLength =
        static_cast<int16_t>(field.type == FieldType::Alpha ? field.alphaLength : 0);
    descriptor.attributes = field.type == FieldType::Subtable ? uint16_t{0} : field.attributes;
    // Taken before FitTableWindow changes the rectangle; it serves both to place a subtable's
    // window and to undo a failed edit.
    const Rect savedWindow = target->windowRect;
    const FieldNumber added = target->Append(std::move(descriptor));
    // Null unless the new field is a subtable. Its window opens at the parent's top, 260 to the
    // right of the parent's left edge: a parent at 20 gives 280.
    if (FieldArray* subtable = target->Field(added).subtable.get()) {
        subtable->windowRect =
            TableWindow(field.name, {savedWindow.top, savedWindow.left + kSubtableWindowOffset});
    }
    FitTableWindow(*target);
    ResultCode error = structure.Write(target, false);
    // Only the open structure can have the open data file; a copy of another structure must not
    // touch it.
    if (!error && structure.IsOpenStructure() && IsDataFileOpen()) error = AddTableToDataFile();
    if (error) {
        target->descriptors.pop_back();
        target->windowRect = savedWindow;
        // The record layout follows from the list of fields, so it is computed again once the last
        // descriptor is gone.
        ComputeRecordLayout(*target);
        return Failure{error};
    }
    return added;
}

ResultCode SetFieldRelationInStructure(ResFileRef file, int table, int field, int relatedTable,
                                       int relatedField) {
    EditedStructure structure(file);
    if (structure.Error()) return structure.Error();
    // Both numbers are checked first because Fields() indexes the tables without a check.
    if (!structure.HasTable(table) || !structure.HasTable(relatedTable)) {
        return kBadStructureTable;
    }
    FieldArray& fields = structure.Fields(table);
    if (!fields.HasField(field) || !structure.Fields(relatedTable).HasField(relatedField)) {
        return kBadStructureField;
    }
    FieldDescriptor& descriptor = fields.Field(field);
    if (!CanBeRelated(descriptor.type)) return kBadStructureField;

    // The index flags are kept as a whole word, so that undoing restores a field that was indexed
    // before to exactly that state instead of clearing its flags.
    const uint16_t savedAttributes = descriptor.attributes;
    const TableNumber savedTable = descriptor.relatedTable;
    const FieldNumber savedField = descriptor.relatedField;
    const std::vector<FieldNumber> savedPath = descriptor.relatedSubtablePath;
    descriptor.Set(kFieldIndexed);
    descriptor.Set(kFieldIndexPending);
    descriptor.relatedTable = static_cast<TableNumber>(relatedTable);
    descriptor.relatedField = static_cast<FieldNumber>(relatedField);
    // The related field was looked up among the table's own fields, so a path through subtables
    // left from an earlier relation must not remain.
    descriptor.relatedSubtablePath.clear();
    ResultCode error = structure.Write(&fields, false);
    if (!error && structure.IsOpenStructure() && IsDataFileOpen()) error = AddTableToDataFile();
    if (error) {
        descriptor.attributes = savedAttributes;
        descriptor.relatedTable = savedTable;
        descriptor.relatedField = savedField;
        descriptor.relatedSubtablePath = savedPath;
    }
    return error;
}

ResultCode ArrangeStructureTables(ResFileRef file) {
    EditedStructure structure(file);
    if (structure.Error()) return structure.Error();
    std::vector<TableRow>& tables = structure.Tables();
    const std::vector<int> levels = RelationLevels(tables);
    std::map<int, int16_t> columnBottoms;
    for (size_t t = 0; t < tables.size(); ++t) {
        Rect& window = tables[t].fields->windowRect;
        const int level = levels[t];
        // try_emplace leaves an existing column's bottom alone and starts a new column at 20.
        // Levels 0, 1 and 2 have their left edges at 20, 220 and 420.
        auto [bottom, added] = columnBottoms.try_emplace(level, kArrangedMargin);
        const auto left = static_cast<int16_t>(kArrangedMargin + level * kArrangedColumnWidth);
        MoveWindow(window, bottom->second, left);
        // The next window of this level starts 20 below: one that spans 20 to 111 puts its
        // successor at 131.
        bottom->second = static_cast<int16_t>(window.bottom + kArrangedMargin);
    }
    // The window rectangles are part of the field lists, so the table list need not be written,
    // and one file update at the end covers all tables.
    for (TableRow& row : tables) {
        if (const ResultCode error = WriteFieldList(file, *row.fields)) return error;
    }
    return ResFileUpdateFile(file);
}

ResultOr<TableNumber> CreateNewTable(const Rect& window, PStringView wantedName) {
    if (StructureResourceFile == kNoResFile) return Failure{kResFileNotOpen};
    std::string_view wanted = wantedName;
    while (!wanted.empty() && wanted.back() == ' ') wanted.remove_suffix(1);
    // Trailing spaces go before the cut to 31 characters, so a name of spaces alone ends up empty
    // and gets the default name.
    PString31 name(wanted.substr(0, kMaxTableNameLength));
    if (name.empty()) {
        name = GetIndStringCached(kNewTableNameList, kNewTableNameItem);
        // With 4 tables present the default name ends in 5, the number the new table will get.
        name.Append(std::to_string(TableCount() + 1));
    }
    const auto added = AddTableToStructure(StructureResourceFile, name, TableVisibility::Visible,
                                           {window.top, window.left});
    if (!added.Ok()) return added;
    // AddTableToStructure sized the window from the name, so the caller's rectangle is put in
    // afterwards and the definition is written a second time.
    TableFields(added.value).windowRect = window;
    ResultCode error = WriteTableDefinition(TableFields(added.value));
    // Comes after the table is complete in memory and its definition has been written;
    // AddTableToStructure itself does not involve the data file.
    if (!error && IsDataFileOpen()) error = AddTableToDataFile();
    if (error) return Failure{error};
    return added;
}

}  // namespace kz
