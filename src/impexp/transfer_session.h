// One import or export: the table, the file, its format and the columns that move between them.
//
// A column is bound to a field of the table, or to nothing (then an import drops its values).
// Export columns follow the table's fields in order; import columns are bound to the fields in
// order, one for each value of the file's records. Nothing here yields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/engine/numbers.h"
#include "db/files/fields.h"
#include "impexp/delimited_text.h"

namespace kz {

enum class FormatKind : uint8_t {
    FormatTextDelimited = 0,
    FormatTextFixed = 1,
    FormatDif = 2,
    FormatSylk = 3,
    FormatDbase = 4,
    FormatKzie = 5,
};

enum class ImportMode : int16_t { ImportAdd = 0, ImportReplace = 1, ImportUpdate = 2 };

struct TransferColumn {
    // The field's table: the session's own unless a form's object names another.
    TableNumber table = 0;
    // 0 when the column is bound to no field.
    FieldNumber fieldNumber = 0;
    FieldType type = FieldType::Alpha;
    // As read from the file's header.
    std::string name;
};

struct ImportExportSession {
    explicit ImportExportSession(bool fromCommand);

    // Takes the delimiters of the language's FLDdelimit and RECdelimit; the Windows platform ends
    // a record with CR LF where the language says CR.
    void ResetDelimiters();
    // One column for each field whose values a file can hold.
    void ExportColumnsFromFields();
    // The i-th import column to the i-th field, or to none when that field holds nothing a file
    // can give; columns beyond the fields stay unbound.
    void BindColumnsToFields();
    // With a current output form, its field objects in order make the export columns and
    // useForm is set; without one nothing is built. Can show nothing, does not yield.
    void ExportColumnsFromForm();
    // With a current input form, its field objects bind the import columns in order, the first
    // object to the first column; objects beyond the last column are left out.
    void BindColumnsToForm();

    TableNumber tableNumber = 0;
    FormatKind formatKind = FormatKind::FormatTextDelimited;
    TextDelimiters delimiters;
    TextPlatform platform = TextPlatform::Windows;
    bool columnTitles = false;
    // The columns came from the objects of form `formNumber`.
    bool useForm = false;
    int16_t formNumber = 1;
    // 1-based line of a text file where the data begin.
    int32_t firstLine = 1;
    ImportMode importMode = ImportMode::ImportAdd;
    std::vector<TransferColumn> importColumns;
    std::vector<TransferColumn> exportColumns;
    std::string fileName;
    bool fromCommand = false;
};

// Whether a file can hold values of the field's type: no picture, subtable, BLOB or type unknown
// to the engine.
bool IsTransferableFieldType(FieldType type);

}  // namespace kz
