#include "language/formats/file_types.h"

#include <algorithm>
#include <vector>

#include "foundation/text/characters.h"
#include "platform/byte_io.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz {
namespace {

constexpr FourCharCode kFileTypesResource = MakeFourCharCode("ExtW");
// A row: the type, the extension in four bytes ending in zero, the description length-prefixed.
constexpr size_t kRowSize = 40;
constexpr size_t kExtensionSize = 4;
constexpr size_t kDescriptionSize = 32;
constexpr size_t kLongestExtension = 3;
constexpr size_t kLongestDescription = 31;

std::vector<FileTypeRow> Table;
bool TableBuilt = false;
// The types that the program registered before the table was built; the resources add to them
// and may describe them again, but never take them away.
std::vector<FileTypeRow> ProgramRows;

bool SameRow(const FileTypeRow& first, const FileTypeRow& second) {
    return first.type == second.type && first.extension == second.extension &&
           first.description == second.description;
}

// The layer holds the program's own types until it is given the table; a table there that it was
// not given is the program's registering its types again.
bool ProgramRegisteredAgain() {
    return !TableBuilt || !std::ranges::equal(RegisteredFileTypes(), Table, SameRow);
}

std::string StoredDescription(std::string_view description) {
    const std::string_view cut = description.substr(0, kLongestDescription);
    return TwoByteTables ? std::string(cut) : MacToWindowsText(cut);
}

void AddUnlessKnown(FileTypeRow row) {
    if (std::ranges::find(Table, row.type, &FileTypeRow::type) == Table.end()) {
        Table.push_back(std::move(row));
    }
}

void ReadRows(Handle resource) {
    ByteReader reader(HandleBytes(resource));
    while (reader.Remaining() >= kRowSize) {
        ByteReader row(reader.Bytes(kRowSize));
        FileTypeRow entry;
        entry.type = row.U32();
        const std::string_view extension = AsText(row.Bytes(kExtensionSize));
        entry.extension = extension.substr(0, std::min(extension.find('\0'), kLongestExtension));
        entry.description = StoredDescription(row.ReadPStringField(kDescriptionSize));
        if (entry.type == 0) break;
        AddUnlessKnown(std::move(entry));
    }
}

}  // namespace

void RebuildFileTypeTable() {
    if (ProgramRegisteredAgain()) {
        const std::span<const FileTypeRow> registered = RegisteredFileTypes();
        ProgramRows.assign(registered.begin(), registered.end());
    }
    Table.clear();
    for (int index = 1; index <= toolbox::CountResources(kFileTypesResource); ++index) {
        const Handle resource = toolbox::GetIndexedResource(kFileTypesResource, index);
        if (resource != nullptr) ReadRows(resource);
    }
    for (const FileTypeRow& row : ProgramRows) AddUnlessKnown(row);
    TableBuilt = true;
    toolbox::SetFileTypeTable(Table);
}

std::span<const FileTypeRow> GetFileTypeTable() {
    if (!TableBuilt) RebuildFileTypeTable();
    return Table;
}

bool FindFileTypeEntry(FourCharCode type, FileTypeRow& entry) {
    const std::span<const FileTypeRow> table = GetFileTypeTable();
    const auto row = std::ranges::find(table, type, &FileTypeRow::type);
    if (row == table.end()) return false;
    entry = *row;
    return true;
}

void AddFileTypeRow(FourCharCode type, std::string_view extension, std::string_view description) {
    GetFileTypeTable();
    if (std::ranges::find(Table, type, &FileTypeRow::type) != Table.end()) return;
    Table.push_back({type, std::string(extension.substr(0, kLongestExtension)),
                     StoredDescription(description)});
    toolbox::SetFileTypeTable(Table);
}

}  // namespace kz
