/*
 * Converts the resources of a structure file to records in memory and back. Each encoder has a
 * decoder that walks the same layout in the same order, so a change to one side needs the same
 * change to the other. Fields go through a sequential writer or reader, and the gaps between them
 * are crossed by padding or skipping to a fixed offset; only the switches are addressed by byte
 * index. Decoders for counted lists compare the count with the bytes left before they read
 * entries, and give nothing when the data does not fit.
 */
#include "db/files/structure_format.h"

#include "language/runtime/methods.h"
#include "platform/check.h"

namespace kz {
namespace {

// Bits of the byte at offset 2 of the header. The encoder builds the byte from these five alone,
// so the other three bits are written as 0.
enum HeaderOption : uint8_t {
    kAutomaticTransactions = 0x80,
    kTransactionPerEntry = 0x40,
    kTypedNameLogin = 0x20,
    kSortedUserList = 0x10,
    kPrintHeader = 0x08,
};

// Worked out from the field types at each write; the decoder skips it.
enum FieldListFlag : uint8_t { kHoldsLargeValues = 0x01 };

// Fixes the stored size of a band list, so it is part of the file format. With nine levels a list
// takes 2 + 9 x 2 = 20 bytes, and the two lists of a form entry fill offsets 168 to 208.
constexpr size_t kMaxBands = kMaxBreakLevels;

ByteWriter NativeWriter() {
    return ByteWriter(kNativeOrder);
}

ByteReader NativeReader(ByteSpan bytes) {
    return ByteReader(bytes, kNativeOrder);
}

// Where a field descriptor's index number follows its relation path.
constexpr size_t kDescriptorIndexOffset = 52;

// Pads or cuts what was written since `start` to `size` bytes.
void EndAt(ByteWriter& writer, size_t start, size_t size) {
    // The record must not have outgrown its size already, because the subtraction below is
    // unsigned and can only yield padding. After the first 10 bytes of the header, for example, a
    // size of 36 adds 26 zeros.
    KZ_ASSERT(writer.Size() <= start + size);
    writer.Zeros(start + size - writer.Size());
}

// The reader's counterpart of EndAt. It only moves forward: at or beyond the offset it does
// nothing.
void ReadTo(ByteReader& reader, size_t start, size_t offset) {
    if (reader.Position() < start + offset) reader.Skip(start + offset - reader.Position());
}

// The byte comes from the file and may hold any value. A type that is missing here makes
// DecodeFieldList refuse the whole list, so a new FieldType has to be added.
bool IsKnownFieldType(uint8_t type) {
    switch (static_cast<FieldType>(type)) {
        case FieldType::Alpha:
        case FieldType::Real:
        case FieldType::Text:
        case FieldType::Picture:
        case FieldType::Date:
        case FieldType::Boolean:
        case FieldType::Subtable:
        case FieldType::Integer:
        case FieldType::Longint:
        case FieldType::Time:
        case FieldType::EightByte:
        case FieldType::Blob: return true;
        default: return false;
    }
}

// Writes all the slots whatever the count, so what follows keeps its offset. Two bands 40 and 60
// become 2, 40, 60 and seven zeros. Bands beyond kMaxBands would be dropped while still counted,
// hence the asserts in EncodeFormList.
void WriteBands(ByteWriter& writer, const std::vector<int16_t>& bands) {
    writer.I16(static_cast<int16_t>(bands.size()));
    for (size_t i = 0; i < kMaxBands; ++i) writer.I16(i < bands.size() ? bands[i] : int16_t{0});
}

std::vector<int16_t> ReadBands(ByteReader& reader) {
    const int16_t count = reader.I16();
    std::vector<int16_t> bands;
    // Unused slots are read as well, to leave the reader at the end of the list. The comparison is
    // signed, so a negative count keeps no band.
    for (size_t i = 0; i < kMaxBands; ++i) {
        const int16_t band = reader.I16();
        if (static_cast<int>(i) < count) bands.push_back(band);
    }
    // Marks the reader as failed instead of returning an error; DecodeFormList sees it in its
    // closing Ok test and rejects the list.
    if (count < 0 || static_cast<size_t>(count) > kMaxBands) reader.Fail();
    return bands;
}

}  // namespace

ByteVector EncodeStructureHeader(const StoredHeader& stored) {
    const StructureHeaderRecord& header = stored.header;
    ByteWriter writer = NativeWriter();
    writer.I16(static_cast<int16_t>(stored.tables.size()));
    uint8_t options = 0;
    if (header.automaticTransactions) options |= kAutomaticTransactions;
    if (header.transactionPerEntry) options |= kTransactionPerEntry;
    if (header.typedNameLogin) options |= kTypedNameLogin;
    if (header.sortedUserList) options |= kSortedUserList;
    if (header.printHeader) options |= kPrintHeader;
    writer.U8(options);
    writer.U8(header.dropHighlightStyle);
    writer.I32(header.designAccessGroup);
    writer.I16(header.flushPeriodMinutes);
    // The fields above end at 10 and the windows start at 36. The two rects then end at 52, and
    // the next padding runs to 68.
    EndAt(writer, 0, 36);
    writer.WriteRect(header.backgroundWindow);
    writer.WriteRect(header.passwordEditorWindow);
    EndAt(writer, 0, 68);
    writer.U16(header.webServerPort);
    // Offset 70, a filler that puts the web server switch at 71.
    writer.U8(0);
    writer.U8(header.startWebServer ? 1 : 0);
    writer.U8(header.startupMethodByNumber ? 1 : 0);
    EndAt(writer, 0, kStructureHeaderSize);
    // Entries are in table order and carry no number or name. A table's name is found by the same
    // position in the separate list from EncodeTableNames.
    for (const StoredTableEntry& table : stored.tables) {
        writer.I16(table.fieldListId);
        writer.I16(table.access.load);
        writer.I16(table.access.save);
        writer.I16(table.access.add);
        writer.I16(table.access.remove);
        writer.U8(table.triggerEvents);
        writer.U8(0);
        writer.U8(table.invisible ? 1 : 0);
        writer.U8(0);
    }
    return writer.Take();
}

std::optional<StoredHeader> DecodeStructureHeader(ByteSpan bytes) {
    ByteReader reader = NativeReader(bytes);
    StoredHeader stored;
    StructureHeaderRecord& header = stored.header;
    const int16_t count = reader.I16();
    const uint8_t options = reader.U8();
    header.automaticTransactions = (options & kAutomaticTransactions) != 0;
    header.transactionPerEntry = (options & kTransactionPerEntry) != 0;
    header.typedNameLogin = (options & kTypedNameLogin) != 0;
    header.sortedUserList = (options & kSortedUserList) != 0;
    header.printHeader = (options & kPrintHeader) != 0;
    header.dropHighlightStyle = reader.U8();
    header.designAccessGroup = reader.I32();
    header.flushPeriodMinutes = reader.I16();
    ReadTo(reader, 0, 36);
    header.backgroundWindow = reader.ReadRect();
    header.passwordEditorWindow = reader.ReadRect();
    ReadTo(reader, 0, 68);
    header.webServerPort = reader.U16();
    reader.U8();
    header.startWebServer = reader.U8() != 0;
    header.startupMethodByNumber = reader.U8() != 0;
    ReadTo(reader, 0, kStructureHeaderSize);
    // Tested before the loop so that a damaged count cannot add entries that have no bytes. Three
    // tables need 42 bytes after the 80 of the header; extra bytes at the end are accepted.
    if (count < 0 || count > kMaxTables || reader.Remaining() < count * kTableEntrySize) {
        return std::nullopt;
    }
    for (int16_t t = 0; t < count; ++t) {
        StoredTableEntry& table = stored.tables.emplace_back();
        table.fieldListId = reader.I16();
        table.access.load = reader.I16();
        table.access.save = reader.I16();
        table.access.add = reader.I16();
        table.access.remove = reader.I16();
        table.triggerEvents = reader.U8();
        reader.U8();
        table.invisible = reader.U8() != 0;
        reader.U8();
    }
    // With a count of 0 the size test above passes on whatever is left, so this is what catches a
    // header that was cut short.
    if (!reader.Ok()) return std::nullopt;
    return stored;
}

ByteVector EncodeTableNames(std::span<const PString31> names) {
    ByteWriter writer = NativeWriter();
    for (const PString31& name : names) writer.WritePStringField(name, kTableNameSize);
    return writer.Take();
}

// Cannot fail: a rest shorter than one name is ignored, so 70 bytes give two names. Whether there
// are as many names as tables is for the caller to compare.
std::vector<PString31> DecodeTableNames(ByteSpan bytes) {
    ByteReader reader = NativeReader(bytes);
    std::vector<PString31> names;
    while (reader.Remaining() >= kTableNameSize) names.emplace_back(reader.ReadPStringField(32));
    return names;
}

ByteVector EncodeFieldList(const FieldArray& fields, std::span<const ResourceId> subtableIds) {
    // One id per field, not per subtable: the loop below uses the field's index for both lists.
    // Entries of other field types are not looked at.
    KZ_ASSERT(subtableIds.size() == fields.descriptors.size());
    ByteWriter writer = NativeWriter();
    writer.I16(fields.FieldCount());
    writer.I16(fields.codeResourceId);
    // A subtable's list has a parent and stores 1 here, so its own tableNumber does not reach the
    // file.
    writer.I16(fields.parent ? TableNumber{1} : fields.tableNumber);
    writer.I16(fields.fixedDataSize);
    writer.I16(fields.formListId);
    writer.WriteRect(fields.windowRect);
    uint8_t flags = 0;
    bool hasSubtable = false;
    // Both summary bytes are derived from the descriptors, so they cannot disagree with the fields
    // being written.
    for (const FieldDescriptor& field : fields.descriptors) {
        if (field.type == FieldType::Text || field.type == FieldType::Picture) {
            flags |= kHoldsLargeValues;
        }
        hasSubtable = hasSubtable || field.type == FieldType::Subtable;
    }
    writer.U8(flags);
    writer.U8(hasSubtable ? 1 : 0);
    EndAt(writer, 0, kFieldListHeaderSize);

    for (size_t i = 0; i < fields.descriptors.size(); ++i) {
        const FieldDescriptor& field = fields.descriptors[i];
        const size_t start = writer.Size();
        KZ_ASSERT(field.relatedSubtablePath.size() <= kMaxRelationSubtablePath);
        writer.WritePStringField(field.name, 32);
        writer.U8(static_cast<uint8_t>(field.type));
        writer.U8(0);
        writer.I16(field.alphaLength);
        const bool isSubtable = field.type == FieldType::Subtable;
        // Offset 36 has two meanings, chosen by the field type: a subtable's list id or the
        // related table. A subtable field therefore cannot store a relation, and its related field
        // is written as 0.
        writer.I16(isSubtable ? subtableIds[i] : field.relatedTable);
        writer.I16(isSubtable ? FieldNumber{0} : field.relatedField);
        writer.I16(field.choiceListId);
        writer.U16(field.attributes);
        writer.I16(static_cast<int16_t>(field.relatedSubtablePath.size()));
        // Both steps are always written, and the length before them tells how many count. A path
        // of just field 3 is stored as 1, 3, 0.
        for (int step = 0; step < kMaxRelationSubtablePath; ++step) {
            writer.I16(static_cast<size_t>(step) < field.relatedSubtablePath.size()
                           ? field.relatedSubtablePath[static_cast<size_t>(step)]
                           : FieldNumber{0});
        }
        // The path ends at offset 50, which leaves two zero bytes before the index number.
        EndAt(writer, start, kDescriptorIndexOffset);
        writer.I16(field.indexNumber);
        writer.I16(field.relatedListField);
        writer.I16(field.fixedDataOffset);
        writer.I16(-1);
        writer.U16(field.relationOptions);
        EndAt(writer, start, kFieldDescriptorSize);
    }
    return writer.Take();
}

namespace {

// One descriptor, with the list id a subtable field holds (0 for the others); none when its type
// is unknown, an alpha length or its relation path's length is out of range.
std::optional<FieldDescriptor> DecodeFieldDescriptor(ByteReader& reader, ResourceId& subtableId) {
    const size_t start = reader.Position();
    FieldDescriptor field;
    field.name = reader.ReadPStringField(32);
    const uint8_t type = reader.U8();
    if (!IsKnownFieldType(type)) return std::nullopt;
    field.type = static_cast<FieldType>(type);
    reader.U8();
    field.alphaLength = reader.I16();
    // The length is checked for alpha fields only; for other types any value is taken over as it
    // is.
    if (field.type == FieldType::Alpha &&
        (field.alphaLength < 1 || field.alphaLength > kMaxAlphaLength)) {
        return std::nullopt;
    }
    const int16_t related = reader.I16();
    const int16_t relatedField = reader.I16();
    const bool isSubtable = field.type == FieldType::Subtable;
    // Handed out separately because the FieldArray of the subtable does not exist yet. The
    // descriptor's own relation members keep their defaults for such a field.
    subtableId = isSubtable ? related : ResourceId{0};
    if (!isSubtable) {
        field.relatedTable = related;
        field.relatedField = relatedField;
    }
    field.choiceListId = reader.I16();
    field.attributes = reader.U16();
    const int16_t pathLength = reader.I16();
    if (pathLength < 0 || pathLength > kMaxRelationSubtablePath) return std::nullopt;
    // Reads the unused steps too, which keeps the reader in line with the layout.
    for (int step = 0; step < kMaxRelationSubtablePath; ++step) {
        const FieldNumber subtableField = reader.I16();
        if (step < pathLength) field.relatedSubtablePath.push_back(subtableField);
    }
    ReadTo(reader, start, kDescriptorIndexOffset);
    field.indexNumber = reader.I16();
    field.relatedListField = reader.I16();
    field.fixedDataOffset = reader.I16();
    reader.I16();
    field.relationOptions = reader.U16();
    ReadTo(reader, start, kFieldDescriptorSize);
    return field;
}

}  // namespace

std::optional<StoredFieldList> DecodeFieldList(ByteSpan bytes) {
    ByteReader reader = NativeReader(bytes);
    StoredFieldList stored;
    FieldArray& fields = stored.fields;
    const int16_t count = reader.I16();
    fields.codeResourceId = reader.I16();
    // For a subtable's list this is the stored 1 and not the number of its table. The parent is
    // not stored either, so the caller has to link the list.
    fields.tableNumber = reader.I16();
    fields.fixedDataSize = reader.I16();
    fields.formListId = reader.I16();
    fields.windowRect = reader.ReadRect();
    ReadTo(reader, 0, kFieldListHeaderSize);
    // Two fields, for example, need 132 bytes after the 30 of the list header. The descriptors are
    // decoded without checks for missing bytes of their own and rely on this one.
    if (!reader.Ok() || count < 0 || count > kMaxFields ||
        reader.Remaining() < count * kFieldDescriptorSize) {
        return std::nullopt;
    }
    for (int16_t i = 0; i < count; ++i) {
        ResourceId subtableId = 0;
        std::optional<FieldDescriptor> field = DecodeFieldDescriptor(reader, subtableId);
        if (!field) return std::nullopt;
        // Pushed for every field, with 0 where there is no subtable, so that both lists share one
        // index, as EncodeFieldList requires.
        stored.subtableIds.push_back(subtableId);
        fields.descriptors.push_back(std::move(*field));
    }
    if (!reader.Ok()) return std::nullopt;
    return stored;
}

ByteVector EncodeFormList(const TableFormList& list) {
    ByteWriter writer = NativeWriter();
    writer.I16(static_cast<int16_t>(list.forms.size()));
    writer.I16(list.defaultOutputForm);
    writer.I16(list.defaultInputForm);
    for (const FormListEntry& form : list.forms) {
        const size_t start = writer.Size();
        writer.WritePStringField(form.name, 32);
        writer.I16(form.formId);
        writer.I16(form.menuBar);
        EndAt(writer, start, 40);
        writer.I16(form.codeId);
        EndAt(writer, start, 46);
        writer.I16(form.accessGroup);
        // Written without padding after it, so the size of printSettings decides where the bands
        // start: 48 + 120 = 168. Another size would shift both band lists.
        writer.Bytes(form.printSettings);
        KZ_ASSERT(form.markers.breakHeaders.size() <= kMaxBands);
        KZ_ASSERT(form.markers.breaks.size() <= kMaxBands);
        WriteBands(writer, form.markers.breakHeaders);
        WriteBands(writer, form.markers.breaks);
        EndAt(writer, start, 216);
        // The file's order is footer, header, detail, break, not their order on a page.
        // DecodeFormList reads them in the same order.
        writer.I16(form.markers.footerBottom);
        writer.I16(form.markers.headerBottom);
        writer.I16(form.markers.detailBottom);
        writer.I16(form.markers.breakBottom);
        EndAt(writer, start, kFormListEntrySize);
    }
    return writer.Take();
}

std::optional<TableFormList> DecodeFormList(ByteSpan bytes) {
    ByteReader reader = NativeReader(bytes);
    TableFormList list;
    const int16_t count = reader.I16();
    list.defaultOutputForm = reader.I16();
    list.defaultInputForm = reader.I16();
    // Ok comes first, since a count from a resource shorter than the three leading numbers means
    // nothing. An empty list is valid and gives a record with no forms.
    if (!reader.Ok() || count < 0 || reader.Remaining() < count * kFormListEntrySize) {
        return std::nullopt;
    }
    for (int16_t i = 0; i < count; ++i) {
        const size_t start = reader.Position();
        FormListEntry& form = list.forms.emplace_back();
        form.name = reader.ReadPStringField(32);
        form.formId = reader.I16();
        form.menuBar = reader.I16();
        ReadTo(reader, start, 40);
        form.codeId = reader.I16();
        ReadTo(reader, start, 46);
        form.accessGroup = reader.I16();
        const ByteSpan print = reader.Bytes(form.printSettings.size());
        std::copy(print.begin(), print.end(), form.printSettings.begin());
        // Break headers come before breaks. Both lists have the same shape, so swapping these two
        // reads would go unnoticed.
        form.markers.breakHeaders = ReadBands(reader);
        form.markers.breaks = ReadBands(reader);
        ReadTo(reader, start, 216);
        form.markers.footerBottom = reader.I16();
        form.markers.headerBottom = reader.I16();
        form.markers.detailBottom = reader.I16();
        form.markers.breakBottom = reader.I16();
        ReadTo(reader, start, kFormListEntrySize);
    }
    if (!reader.Ok()) return std::nullopt;
    return list;
}

// No count is stored; the decoder works it out from the resource's size. Each entry must therefore
// be exactly 44 bytes: 37 of data and 7 of padding.
ByteVector EncodeProjectMethods(std::span<const ProjectMethod> methods) {
    ByteWriter writer = NativeWriter();
    for (const ProjectMethod& method : methods) {
        const size_t start = writer.Size();
        writer.WritePStringField(method.name, 32);
        writer.I16(method.codeId);
        writer.I16(method.accessGroup);
        writer.U8(method.hidden ? 1 : 0);
        EndAt(writer, start, kProjectMethodEntrySize);
    }
    return writer.Take();
}

std::optional<std::vector<ProjectMethod>> DecodeProjectMethods(ByteSpan bytes) {
    // With whole entries only, the loop ends exactly at the last byte and needs no Ok test
    // afterwards. Zero bytes pass and give an empty list, while 50 bytes are refused.
    if (bytes.size() % kProjectMethodEntrySize != 0) return std::nullopt;
    ByteReader reader = NativeReader(bytes);
    std::vector<ProjectMethod> methods;
    while (!reader.AtEnd()) {
        const size_t start = reader.Position();
        ProjectMethod& method = methods.emplace_back();
        method.name = reader.ReadPStringField(32);
        method.codeId = reader.I16();
        method.accessGroup = reader.I16();
        method.hidden = reader.U8() != 0;
        ReadTo(reader, start, kProjectMethodEntrySize);
    }
    return methods;
}

ByteVector EncodeDatabaseMethods(const std::array<int16_t, 8>& codeIds) {
    ByteWriter writer = NativeWriter();
    for (const int16_t id : codeIds) writer.I16(id);
    return writer.Take();
}

std::array<int16_t, 8> DecodeDatabaseMethods(ByteSpan bytes) {
    std::array<int16_t, 8> codeIds;
    // The array starts without values, and the loop may stop early. A resource of 6 bytes gives
    // three ids and leaves five at -1.
    codeIds.fill(-1);
    ByteReader reader = NativeReader(bytes);
    for (int16_t& id : codeIds) {
        if (reader.Remaining() < 2) break;
        id = reader.I16();
    }
    return codeIds;
}

ByteVector EncodeStructureSettings(const StructureSettingsRecord& settings) {
    // Bytes 0, 1, 4, 8 and 9 have no switch here. They are written as 0, and the decoder does not
    // look at them.
    ByteVector bytes(kStructureSettingsSize, 0);
    bytes[2] = settings.exclusiveTransactions ? 1 : 0;
    bytes[3] = settings.sharedSemaphores ? 1 : 0;
    bytes[5] = settings.reducedFormFlags ? 1 : 0;
    bytes[6] = settings.designerOnlyDesignAccess ? 1 : 0;
    bytes[7] = settings.windowPerForm ? 1 : 0;
    return bytes;
}

StructureSettingsRecord DecodeStructureSettings(ByteSpan bytes) {
    StructureSettingsRecord settings;
    // A short resource is not read in part: 9 bytes leave every switch off, even those whose bytes
    // are present. Longer data is accepted and its tail ignored.
    if (bytes.size() < kStructureSettingsSize) return settings;
    settings.exclusiveTransactions = bytes[2] != 0;
    settings.sharedSemaphores = bytes[3] != 0;
    settings.reducedFormFlags = bytes[5] != 0;
    settings.designerOnlyDesignAccess = bytes[6] != 0;
    settings.windowPerForm = bytes[7] != 0;
    return settings;
}

}  // namespace kz
