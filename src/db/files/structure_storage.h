// Reading a structure's tables from a resource file and writing them back, for the open structure
// and for one that is only an open file. The formats are in structure_format.h. Nothing here
// yields; writes reach the disk with the file's next update.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "db/files/structure.h"
#include "platform/byte_io.h"
#include "platform/result_or.h"
#include "shell/resources/res_file.h"

namespace kz {

// The tables of a structure, as TableDirectory holds them.
struct StructureImage {
    StructureHeaderRecord header;
    std::vector<TableRow> tables;
};

// kResFileResourceNotFound when the file has no structure header, kResFileDamaged when the
// tables do not agree with it or with each other, and the file's own errors.
[[nodiscard]] ResultCode ReadStructureImage(ResFileRef file, StructureImage& image);

// The header and the table names.
[[nodiscard]] ResultCode WriteTableList(ResFileRef file, const StructureHeaderRecord& header,
                                        std::span<const TableRow> tables);
// The fields and form list of a table or subtable, and of its subtables. Lists without a resource
// id are given one.
[[nodiscard]] ResultCode WriteFieldList(ResFileRef file, FieldArray& fields);

// A resource of the file itself; kResFileResourceNotFound when it has none.
ResultOr<ByteVector> ReadOwnResource(ResFileRef file, FourCharCode type, ResourceId id);
[[nodiscard]] ResultCode WriteOwnResource(ResFileRef file, FourCharCode type, ResourceId id,
                                          ByteSpan bytes);
// The lowest positive id that the type does not use in the file.
ResourceId FreeResourceId(ResFileRef file, FourCharCode type);

}  // namespace kz
