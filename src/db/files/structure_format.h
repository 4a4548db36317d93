// How a structure file stores its tables, fields and form lists. Each resource is in memory order,
// which is the order of every structure that KZ writes; a big-endian file's resources reach these
// codecs already converted (resources/shell/byte_swap_templates.txt).
//
// 'PRKZ' 0, the header:
//   0   i16 table count
//   2   u8  options: 0x80 automatic transactions, 0x40 a transaction per entry, 0x20 typed-name
//           log-in, 0x10 sorted user list, 0x08 print header
//   3   u8  drop highlight style
//   4   i32 design access group
//   8   i16 minutes between two flushes
//   36  rect background window       44  rect users editor window
//   68  u16 web server port          71  u8 start the web server
//   72  u8  the start-up method is the first database method
//   80  a 14-byte entry per table: i16 'FIKZ' id, i16 load, save, add and remove groups,
//       u8 trigger events, u8 0, u8 invisible, u8 0
//
// 'WNKZ' 0, the table names: 32 bytes each, in table order.
//
// 'FIKZ' id, a table's or a subtable's fields:
//   0   i16 field count              2   i16 trigger's code id
//   4   i16 table number (1 for a subtable's list)
//   6   i16 fixed data size          8   i16 'TFKZ' id of the form list
//   10  rect window in a drawing of the structure
//   18  u8  0x01 when a field holds text or a picture
//   19  u8  1 when a field is a subtable
//   30  a 66-byte descriptor per field:
//       0  name (32)          32 u8 type       34 i16 alpha length
//       36 i16 related table, for a subtable field its 'FIKZ' id
//       38 i16 related field  40 i16 choice list  42 u16 attributes
//       44 i16 length of the path through the related table's subtables (0 to 2)
//       46 i16, 48 i16 the subtable fields of that path
//       52 i16 index number   54 i16 field listed beside a wildcard lookup's candidates
//       56 i16 fixed data offset                 58 i16 -1
//       60 u16 relation options
//
// 'TFKZ' id, a form list: i16 form count, i16 default output form, i16 default input form, then a
// 270-byte entry per form:
//   0   name (32)          32 i16 'FOKZ' id   34 i16 menu bar
//   40  i16 form method's code id            46 i16 access group
//   48  print settings (120)
//   168 i16 break header count, 9 x i16 break headers
//   188 i16 break count, 9 x i16 breaks
//   216 i16 footer bottom   218 i16 header bottom   220 i16 detail bottom   222 i16 break bottom
//
// 'TPKZ' 0, the project methods: a 44-byte entry each: name (32), i16 code id, i16 access group,
// u8 hidden, 7 zero bytes.
//
// 'DBPR' 0, the database methods: eight i16 code ids, -1 for none.
//
// 'BBOX' 0, switches: byte 2 exclusive transactions, 3 shared semaphores, 5 reduced form flags,
// 6 design access for the designer alone, 7 a window for each form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "platform/byte_io.h"
#include "platform/four_char_code.h"

namespace kz {

struct ProjectMethod;

constexpr FourCharCode kStructureHeaderType = "PRKZ"_code;
constexpr FourCharCode kTableNamesType = "WNKZ"_code;
constexpr FourCharCode kFieldListType = "FIKZ"_code;
constexpr FourCharCode kFormListType = "TFKZ"_code;
constexpr FourCharCode kProjectMethodsType = "TPKZ"_code;
constexpr FourCharCode kMethodCodeType = "CCKZ"_code;
constexpr FourCharCode kFormType = "FOKZ"_code;
constexpr FourCharCode kDatabaseMethodsType = "DBPR"_code;
constexpr FourCharCode kStructureSettingsType = "BBOX"_code;
constexpr FourCharCode kLookType = "Look"_code;
constexpr ResourceId kLookId = 128;

constexpr size_t kStructureHeaderSize = 80;
constexpr size_t kTableEntrySize = 14;
constexpr size_t kTableNameSize = 32;
constexpr size_t kFieldListHeaderSize = 30;
constexpr size_t kFieldDescriptorSize = 66;
constexpr size_t kFormListHeaderSize = 6;
constexpr size_t kFormListEntrySize = 270;
constexpr size_t kProjectMethodEntrySize = 44;
constexpr size_t kStructureSettingsSize = 10;
constexpr int kMaxRelationSubtablePath = 2;

// What the header keeps of each table beside its fields.
struct StoredTableEntry {
    ResourceId fieldListId = 0;
    TableAccessGroups access;
    uint8_t triggerEvents = 0;
    bool invisible = false;
};

struct StoredHeader {
    StructureHeaderRecord header;
    std::vector<StoredTableEntry> tables;
};

ByteVector EncodeStructureHeader(const StoredHeader& stored);
// None when the bytes are too few for the table count.
std::optional<StoredHeader> DecodeStructureHeader(ByteSpan bytes);

ByteVector EncodeTableNames(std::span<const PString31> names);
std::vector<PString31> DecodeTableNames(ByteSpan bytes);

// A field list as stored: the descriptors of subtable fields hold their lists' ids.
struct StoredFieldList {
    FieldArray fields;
    // For each field, the 'FIKZ' id of its subtable, or 0.
    std::vector<ResourceId> subtableIds;
};

// `subtableIds` gives the id to store for each subtable field, in field order.
ByteVector EncodeFieldList(const FieldArray& fields, std::span<const ResourceId> subtableIds);
// None for a count that does not fit the bytes, an unknown type or a relation path that is too
// long. Subtable fields come without their FieldArray.
std::optional<StoredFieldList> DecodeFieldList(ByteSpan bytes);

ByteVector EncodeFormList(const TableFormList& list);
std::optional<TableFormList> DecodeFormList(ByteSpan bytes);

ByteVector EncodeProjectMethods(std::span<const ProjectMethod> methods);
// Without their code, which stays in the resources.
std::optional<std::vector<ProjectMethod>> DecodeProjectMethods(ByteSpan bytes);

ByteVector EncodeDatabaseMethods(const std::array<int16_t, 8>& codeIds);
// Shorter data is padded with "none".
std::array<int16_t, 8> DecodeDatabaseMethods(ByteSpan bytes);

ByteVector EncodeStructureSettings(const StructureSettingsRecord& settings);
// All off when there are too few bytes.
StructureSettingsRecord DecodeStructureSettings(ByteSpan bytes);

}  // namespace kz
