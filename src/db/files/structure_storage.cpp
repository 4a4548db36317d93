/*
 * Loads a structure's tables from a resource file into memory and stores them again. A read takes
 * the header and table names first, then follows each table's field list down through its
 * subtables, and tests the relations last, when the tables they may point to are all present.
 * Writing goes the other way: WriteFieldList stores lists from the deepest subtable up and gives
 * out resource ids, and WriteTableList needs those ids, so it has to come after.
 */
#include "db/files/structure_storage.h"

#include <algorithm>
#include <set>

#include "db/files/structure_format.h"
#include "platform/check.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

ResultCode Damaged() {
    return kResFileDamaged;
}

// Ids of the field lists met so far, so that a list that names itself is damage, not a loop.
using SeenLists = std::set<ResourceId>;

// Form list id 0 stands for no stored list and gives an empty one, so formList is set whenever
// this succeeds. A nonzero id whose resource is absent is damage, as the field list promised it.
ResultCode ReadFormList(ResFileRef file, FieldArray& fields) {
    if (fields.formListId == 0) {
        fields.formList = std::make_shared<TableFormList>();
        return kNoError;
    }
    const auto [code, bytes] = ReadOwnResource(file, kFormListType, fields.formListId);
    if (code == kResFileResourceNotFound) return Damaged();
    if (code != kNoError) return code;
    std::optional<TableFormList> list = DecodeFormList(bytes);
    if (!list) return Damaged();
    fields.formList = std::make_shared<TableFormList>(std::move(*list));
    return kNoError;
}

// Depth is 1 for a table and grows by one per subtable level. One SeenLists serves the whole
// structure, so a list used twice is refused even when the uses are in different tables. A missing
// list becomes kResFileDamaged, which leaves kResFileResourceNotFound to mean a missing header.
ResultCode ReadFieldList(ResFileRef file, ResourceId id, int depth, SeenLists& seen,
                         FieldArray& fields) {
    if (depth > kMaxSubtableDepth || !seen.insert(id).second) return Damaged();
    const auto [code, bytes] = ReadOwnResource(file, kFieldListType, id);
    if (code == kResFileResourceNotFound) return Damaged();
    if (code != kNoError) return code;
    std::optional<StoredFieldList> stored = DecodeFieldList(bytes);
    if (!stored) return Damaged();

    FieldArray& read = stored->fields;
    fields.resourceId = id;
    fields.codeResourceId = read.codeResourceId;
    fields.formListId = read.formListId;
    fields.windowRect = read.windowRect;
    fields.descriptors = std::move(read.descriptors);
    for (size_t i = 0; i < fields.descriptors.size(); ++i) {
        FieldDescriptor& field = fields.descriptors[i];
        if (field.type != FieldType::Subtable) continue;
        field.subtable = std::make_unique<FieldArray>();
        // This is the address of fields, so a FieldArray has to stay where it is once its
        // subtables are read. Each is allocated on its own, so moving a TableRow does not move it.
        field.subtable->parent = &fields;
        field.subtable->parentField = static_cast<FieldNumber>(i + 1);
        const ResultCode error =
            ReadFieldList(file, stored->subtableIds[i], depth + 1, seen, *field.subtable);
        if (error) return error;
    }
    ComputeRecordLayout(fields);
    return ReadFormList(file, fields);
}

// A relation must lead to a field that exists, through subtable fields where it says so.
bool RelationsAreSound(const FieldArray& fields, std::span<const TableRow> tables) {
    return std::ranges::all_of(fields.descriptors, [&](const FieldDescriptor& field) {
        if (field.subtable) return RelationsAreSound(*field.subtable, tables);
        // A field without a relation must not carry a path either.
        if (!field.HasRelation()) return field.relatedSubtablePath.empty();
        if (field.relatedTable < 1 || static_cast<size_t>(field.relatedTable) > tables.size()) {
            return false;
        }
        // Table numbers count from 1, so table 3 is tables[2]. From there a path {2, 5} enters the
        // subtable of field 2, then that of its field 5, and relatedField is looked up where the
        // path ends.
        const FieldArray* target = tables[static_cast<size_t>(field.relatedTable - 1)].fields.get();
        for (const FieldNumber step : field.relatedSubtablePath) {
            if (!target->HasField(step) || !target->Field(step).subtable) return false;
            target = target->Field(step).subtable.get();
        }
        return target->HasField(field.relatedField);
    });
}

// Keeps one entry per field, 0 where it has no subtable, because ReadFieldList looks the ids up by
// field position.
std::vector<ResourceId> SubtableIds(const FieldArray& fields) {
    std::vector<ResourceId> ids;
    for (const FieldDescriptor& field : fields.descriptors) {
        ids.push_back(field.subtable ? field.subtable->resourceId : ResourceId{0});
    }
    return ids;
}

}  // namespace

ResultOr<ByteVector> ReadOwnResource(ResFileRef file, FourCharCode type, ResourceId id) {
    const CurrentResFileScope current(file);
    // If the switch of files failed, the lookup would search whichever file stayed current.
    if (ResFileGetCurrent() != file) return Failure{kResFileNotOpen};
    const Handle resource = ResFileGet1Resource(type, id);
    if (resource == nullptr) {
        const ResultCode error = ResFileLastError;
        return Failure{error == kNoError ? kResFileResourceNotFound : error};
    }
    const ByteSpan bytes = HandleBytes(resource);
    ByteVector copy(bytes.begin(), bytes.end());
    // The bytes are copied first, since a purgeable block may be reclaimed.
    ResFileMarkPurgeable(resource);
    return copy;
}

ResultCode WriteOwnResource(ResFileRef file, FourCharCode type, ResourceId id, ByteSpan bytes) {
    const CurrentResFileScope current(file);
    if (ResFileGetCurrent() != file) return kResFileNotOpen;
    const OwnedHandle data(NewHandleFrom(bytes));
    if (!data) return kMemoryFull;
    return ResFileWriteResource(data.get(), type, id);
}

// Sorting lets one pass find the gap: for ids 4, -3, 1, 2 the candidate goes from 1 to 2 to 3, 4
// does not match, and 3 is the result. Unsorted, 2 before 1 would yield 2, which is taken.
ResourceId FreeResourceId(ResFileRef file, FourCharCode type) {
    const CurrentResFileScope current(file);
    std::vector<ResourceId> used = ResFileGetIDList(type);
    std::ranges::sort(used);
    ResourceId id = 1;
    for (const ResourceId taken : used) {
        if (taken == id) ++id;
    }
    return id;
}

ResultCode ReadStructureImage(ResFileRef file, StructureImage& image) {
    const auto [headerCode, headerBytes] = ReadOwnResource(file, kStructureHeaderType, 0);
    if (headerCode) return headerCode;
    const std::optional<StoredHeader> stored = DecodeStructureHeader(headerBytes);
    if (!stored) return Damaged();

    const auto [namesCode, nameBytes] = ReadOwnResource(file, kTableNamesType, 0);
    if (namesCode && namesCode != kResFileResourceNotFound) return namesCode;
    const std::vector<PString31> names = DecodeTableNames(nameBytes);
    if (names.size() < stored->tables.size()) return Damaged();

    StructureImage read;
    read.header = stored->header;
    SeenLists seen;
    for (size_t t = 0; t < stored->tables.size(); ++t) {
        const StoredTableEntry& entry = stored->tables[t];
        TableRow& row = read.tables.emplace_back();
        row.name = names[t];
        row.access = entry.access;
        row.triggerEvents = entry.triggerEvents;
        row.invisible = entry.invisible;
        row.fields = std::make_unique<FieldArray>();
        row.fields->tableNumber = static_cast<TableNumber>(t + 1);
        const ResultCode error = ReadFieldList(file, entry.fieldListId, 1, seen, *row.fields);
        if (error) return error;
    }
    for (const TableRow& row : read.tables) {
        if (!RelationsAreSound(*row.fields, read.tables)) return Damaged();
    }
    // The caller's image is replaced only here, so an error leaves it unchanged.
    image = std::move(read);
    return kNoError;
}

ResultCode WriteTableList(ResFileRef file, const StructureHeaderRecord& header,
                          std::span<const TableRow> tables) {
    StoredHeader stored{.header = header};
    std::vector<PString31> names;
    for (const TableRow& row : tables) {
        KZ_ASSERT(row.fields->resourceId != 0);
        stored.tables.push_back({.fieldListId = row.fields->resourceId,
                                 .access = row.access,
                                 .triggerEvents = row.triggerEvents,
                                 .invisible = row.invisible});
        names.push_back(row.name);
    }
    if (const ResultCode error =
            WriteOwnResource(file, kStructureHeaderType, 0, EncodeStructureHeader(stored))) {
        return error;
    }
    return WriteOwnResource(file, kTableNamesType, 0, EncodeTableNames(names));
}

// Subtables go first so that their ids are known when SubtableIds collects them. Each list is also
// stored before the next id of its type is chosen: FreeResourceId sees only what the file holds,
// so two new lists would otherwise get the same id.
ResultCode WriteFieldList(ResFileRef file, FieldArray& fields) {
    for (FieldDescriptor& field : fields.descriptors) {
        if (!field.subtable) continue;
        if (const ResultCode error = WriteFieldList(file, *field.subtable)) return error;
    }
    if (fields.resourceId == 0) fields.resourceId = FreeResourceId(file, kFieldListType);
    if (fields.formListId == 0) fields.formListId = FreeResourceId(file, kFormListType);
    if (!fields.formList) fields.formList = std::make_shared<TableFormList>();
    ComputeRecordLayout(fields);
    if (const ResultCode error = WriteOwnResource(file, kFormListType, fields.formListId,
                                                  EncodeFormList(*fields.formList))) {
        return error;
    }
    return WriteOwnResource(file, kFieldListType, fields.resourceId,
                            EncodeFieldList(fields, SubtableIds(fields)));
}

}  // namespace kz
