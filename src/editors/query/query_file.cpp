/*
 * Turns the lines of a query into the bytes of a saved file and back, through paired write and
 * read functions that have to change together. Encoding puts out the count, then the lines at a
 * fixed size, then their paths in the same order. Decoding checks the count against the bytes that
 * remain, rebuilds the lines, and attaches the paths in a second pass. The type code stored in a
 * line lets its value be read back without looking at the table's structure.
 */
#include "editors/query/query_file.h"

#include "db/files/fields.h"
#include "db/files/structure.h"
#include "foundation/numbers/stored_real.h"
#include "platform/host/file_system.h"

namespace kz {
namespace {

constexpr size_t kLineSize = 96;
constexpr size_t kValueOffset = 8;
// The longest form is a length byte and 80 characters, 81 bytes, so the padding that WriteValue
// works out cannot fall below zero.
constexpr size_t kValueSize = 84;
constexpr size_t kPathSize = 12;
constexpr size_t kExtendedSize = 10;
constexpr size_t kLongestText = 80;
constexpr int kDeepestPath = 5;
constexpr size_t kCountSize = 2;

// The type that the line's value is stored under: its field's where the field is known.
FieldType StoredType(TableNumber table, const QueryLine& line) {
    using enum FieldType;
    const TableNumber owner = line.table != 0 ? line.table : table;
    // The order matters: the table number is checked before its fields are fetched, and the
    // field's existence before its type is read. With a path, the field number belongs to a
    // subtable, so the type counts as unknown here.
    const bool known =
        line.path.empty() && IsTableNumber(owner) && TableFields(owner).HasField(line.field);
    const FieldType fieldType = known ? TableFields(owner).Field(line.field).type : None;
    // The form held decides the type; the field's own type only chooses between types that share a
    // form. An int32_t for a Time field is stored as Time, and for an unknown field as Longint,
    // which takes the same four bytes. Because the type follows from the form, the std::get calls
    // in WriteValue find the alternative they ask for.
    return std::visit(
        [fieldType]<typename T>(const T&) {
            if constexpr (std::is_same_v<T, PString80>) return fieldType == Text ? Text : Alpha;
            if constexpr (std::is_same_v<T, double>) return Real;
            if constexpr (std::is_same_v<T, kz::Date>) return FieldType::Date;
            if constexpr (std::is_same_v<T, bool>) return Boolean;
            if constexpr (std::is_same_v<T, int32_t>) {
                return fieldType == Integer || fieldType == Time ? fieldType : Longint;
            }
            if constexpr (std::is_same_v<T, int64_t>) return EightByte;
            return None;
        },
        line.value);
}

void WriteValue(ByteWriter& writer, FieldType type, const FieldValue& value) {
    const size_t start = writer.Size();
    switch (type) {
        case FieldType::Alpha:
        case FieldType::Text: writer.WritePString(std::get<PString80>(value)); break;
        case FieldType::Real: {
            uint8_t extended[kExtendedSize] = {};
            DoubleToExtendedBE(std::get<double>(value), extended);
            writer.Bytes(ByteSpan(extended, kExtendedSize));
            break;
        }
        case FieldType::Date: {
            const Date date = std::get<Date>(value);
            writer.I16(date.day);
            writer.I16(date.month);
            writer.I16(date.year);
            break;
        }
        case FieldType::Boolean: writer.I16(std::get<bool>(value) ? 1 : 0); break;
        case FieldType::Integer: writer.I16(static_cast<int16_t>(std::get<int32_t>(value))); break;
        case FieldType::Longint:
        case FieldType::Time: writer.I32(std::get<int32_t>(value)); break;
        case FieldType::EightByte: writer.I64(std::get<int64_t>(value)); break;
        default: break;
    }
    // Fills the area whatever the value took: a date takes 6 bytes, so 78 zeros follow. This keeps
    // the conjunction at its fixed place.
    writer.Zeros(kValueSize - (writer.Size() - start));
}

FieldValue ReadValue(ByteReader& reader, FieldType type) {
    // Takes the whole area off the outer reader at once, so that reader stands at the conjunction
    // afterwards even if the value is short or its type is unknown.
    ByteReader value(reader.Bytes(kValueSize));
    switch (type) {
        case FieldType::Alpha:
        case FieldType::Text: {
            const PStringView text = value.ReadPString();
            // The length byte can claim up to 255 characters, more than the 80 a value holds.
            return PString80(text.substr(0, kLongestText));
        }
        case FieldType::Real: return ExtendedBEToDouble(value.Bytes(kExtendedSize).data());
        case FieldType::Date: {
            Date date;
            date.day = value.I16();
            date.month = value.I16();
            date.year = value.I16();
            return date;
        }
        case FieldType::Boolean: return value.I16() != 0;
        // Widened because the 16-bit and 32-bit types are both held as int32_t.
        case FieldType::Integer: return static_cast<int32_t>(value.I16());
        case FieldType::Longint:
        case FieldType::Time: return value.I32();
        case FieldType::EightByte: return value.I64();
        default: return std::monostate{};
    }
}

void WriteLine(ByteWriter& writer, TableNumber table, const QueryLine& line) {
    const FieldType type = StoredType(table, line);
    // Field 3 of the table itself is written as 3, and field 3 of a subtable as -3.
    writer.I16(static_cast<int16_t>(line.path.empty() ? line.field : -line.field));
    writer.I16(static_cast<int16_t>(line.table));
    // The enumeration's numbers are part of the file format, as are those of the type and the
    // conjunction below. Renumbering them would change what saved files mean.
    writer.U8(static_cast<uint8_t>(line.comparison));
    writer.U8(0);
    writer.U8(static_cast<uint8_t>(type));
    writer.U8(0);
    WriteValue(writer, type, line.value);
    writer.U8(static_cast<uint8_t>(line.conjunction));
    writer.Zeros(kLineSize - kValueOffset - kValueSize - 1);
}

QueryLine ReadLine(ByteReader& reader) {
    QueryLine line;
    const int16_t field = reader.I16();
    // The sign is dropped, as a line in memory shows a subtable field by its path, which
    // DecodeQueryFile fills in later.
    line.field = static_cast<FieldNumber>(field < 0 ? -field : field);
    line.table = static_cast<TableNumber>(reader.I16());
    line.comparison = static_cast<QueryOperator>(reader.U8());
    reader.Skip(1);
    const auto type = static_cast<FieldType>(reader.U8());
    reader.Skip(1);
    line.value = ReadValue(reader, type);
    line.conjunction = static_cast<QueryConjunction>(reader.U8());
    reader.Skip(kLineSize - kValueOffset - kValueSize - 1);
    return line;
}

void WritePath(ByteWriter& writer, const QueryFieldPath& path) {
    writer.I16(static_cast<int16_t>(path.size()));
    for (int level = 0; level < kDeepestPath; ++level) {
        // Unused levels are written as 0, so each path takes 2 + 5 x 2 = 12 bytes, the size that
        // DecodeQueryFile counts on.
        writer.I16(level < std::ssize(path) ? static_cast<int16_t>(path[level]) : int16_t{0});
    }
}

bool ReadPath(ByteReader& reader, QueryFieldPath& path) {
    const int16_t depth = reader.I16();
    if (depth < 0 || depth > kDeepestPath) return false;
    for (int level = 0; level < kDeepestPath; ++level) {
        const int16_t field = reader.I16();
        // All five numbers are read even for a shorter path, which leaves the reader at the next
        // one. With depth 2, the last three are read and dropped.
        if (level < depth) path.push_back(static_cast<FieldNumber>(field));
    }
    return true;
}

}  // namespace

ByteVector EncodeQueryFile(TableNumber table, const std::vector<QueryLine>& lines) {
    ByteWriter writer;
    writer.I16(static_cast<int16_t>(lines.size()));
    for (const QueryLine& line : lines) WriteLine(writer, table, line);
    for (const QueryLine& line : lines) WritePath(writer, line.path);
    return writer.Take();
}

ResultOr<std::vector<QueryLine>> DecodeQueryFile(ByteSpan bytes) {
    ByteReader reader(bytes);
    const int16_t count = reader.I16();
    if (!reader.Ok()) return Failure{kEndOfFile};
    if (count < 0) return Failure{kIoError};
    // Checked once for the whole file, before anything is allocated or read: a count of 2 needs 2
    // x (96 + 12) = 216 more bytes. Extra bytes at the end are accepted, and a count of 0 gives an
    // empty list.
    if (reader.Remaining() < static_cast<size_t>(count) * (kLineSize + kPathSize)) {
        return Failure{kEndOfFile};
    }
    std::vector<QueryLine> lines;
    for (int16_t index = 0; index < count; ++index) lines.push_back(ReadLine(reader));
    // The paths come after all the lines, so they can be attached only now, matched by position.
    for (QueryLine& line : lines) {
        if (!ReadPath(reader, line.path)) return Failure{kIoError};
    }
    return lines;
}

ResultCode SaveQueryFile(const std::string& path, TableNumber table,
                         const std::vector<QueryLine>& lines) {
    return host::ReplaceWholeFile(path, EncodeQueryFile(table, lines));
}

ResultCode LoadQueryFile(const std::string& path, std::vector<QueryLine>& lines) {
    const ResultOr<ByteVector> bytes = host::ReadWholeFile(path);
    if (!bytes.Ok()) return bytes.code;
    ResultOr<std::vector<QueryLine>> decoded = DecodeQueryFile(bytes.value);
    if (!decoded.Ok()) return decoded.code;
    lines = std::move(decoded.value);
    return kNoError;
}

}  // namespace kz
