// One import or export: the table, the file, its format, the options of the transfer and the
// columns that move between them.
//
// A column reads from or writes to a field of a table, a process variable, or nothing (then an
// import drops its values). Export columns follow the table's fields or the current output form;
// import columns come from the file and are bound to the fields in order, to the current input
// form's objects, or to what settings name. Nothing here yields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/engine/numbers.h"
#include "db/files/fields.h"
#include "impexp/formats/delimited_text.h"

namespace kz {

enum class FormatKind : uint8_t {
    FormatTextDelimited = 0,
    FormatTextFixed = 1,
    FormatDif = 2,
    FormatSylk = 3,
    FormatDbase = 4,
    FormatKzie = 5,
};
constexpr uint8_t kLastFormatKind = 5;

enum class ImportMode : int16_t { ImportAdd = 0, ImportReplace = 1, ImportUpdate = 2 };

// How the editors show delimiters and pad characters.
enum class DelimiterNotation : uint8_t { Characters = 1, Decimal = 2, Hexadecimal = 3 };

struct TransferColumn {
    // The field's table: the session's own unless a form's object names another.
    TableNumber table = 0;
    // 0 when the column is bound to no field.
    FieldNumber fieldNumber = 0;
    // The process variable of a column bound to no field; empty for none.
    std::string variable;
    FieldType type = FieldType::Alpha;
    // As read from the file's header.
    std::string name;
    // In characters, for fixed-width text and dBASE; the alpha length of a field to create.
    int16_t width = 0;
    // Display format of numbers, alphas and booleans; empty for the default text.
    std::string formatText;
    // Display format code of dates and times.
    int16_t formatNumber = 0;
    // The type that the user gave the field a new table makes of the column. A new reading of the
    // file guesses the column's type again, but keeps this one.
    std::optional<FieldType> chosenType;
    // The name that the user gave that field, which a new reading keeps in place of the header's.
    std::optional<std::string> chosenName;

    bool IsFieldSource() const { return table != 0 && fieldNumber != 0; }
    bool IsVariableSource() const { return fieldNumber == 0 && !variable.empty(); }
    bool HasSource() const { return IsFieldSource() || IsVariableSource(); }
};

struct ImportExportSession {
    explicit ImportExportSession(bool fromCommand);

    // Takes the delimiters of the language's FLDdelimit and RECdelimit; the Windows platform ends
    // a record with CR LF where the language says CR. Fixed-width text has no field delimiter.
    void ResetDelimiters();
    // One column for each field whose values a file can hold.
    void ExportColumnsFromFields();
    // The i-th import column to the i-th field, or to none when that field holds nothing a file
    // can give; columns beyond the fields keep their source.
    void BindColumnsToFields();
    // With a current output form, its field objects, and the variable objects of its first two
    // pages that are not buttons, make the export columns in order and useForm is set; without
    // one nothing is built.
    void ExportColumnsFromForm();
    // With a current input form, its field and variable objects bind the import columns in order,
    // the first object to the first column; objects beyond the last column are left out.
    void BindColumnsToForm();
    // The same with form `form` of the table (from 1); nothing for a form the table lacks.
    void ExportColumnsFromForm(int16_t form);
    void BindColumnsToForm(int16_t form);
    // The default width of the column's values in fixed-width text and dBASE.
    int16_t GetDefaultWidth(const TransferColumn& column) const;

    TableNumber tableNumber = 0;
    FormatKind formatKind = FormatKind::FormatTextDelimited;
    int16_t savedInputForm = 0;
    // The columns came from the objects of form `formNumber`.
    bool useForm = false;
    int16_t formNumber = 1;
    DelimiterNotation delimiterNotation = DelimiterNotation::Decimal;
    // Pads of fixed-width text and dBASE; only the first character is used.
    std::string alphaPad = " ";
    std::string numberPad = " ";
    std::string datePad = " ";
    TextDelimiters delimiters;
    // Written after the last record of a text export.
    std::string endOfFileText;
    TextPlatform platform = TextPlatform::Windows;
    // Options of the editors, kept with the settings.
    uint8_t convertCharacters = 1;
    uint8_t advancedOptions = 1;
    // Transfer every record of the table, keeping the selection aside meanwhile.
    bool allRecords = false;
    // The import makes a new table, named newTableName, with one field a column.
    bool createTable = false;
    bool settingsLoaded = false;
    // A text export begins with titleText and a record delimiter.
    bool writeTitle = false;
    // A line of column titles precedes the data.
    bool columnTitles = false;
    // A text export writes the record's number as a first column.
    bool lineNumbers = false;
    // 1-based line of a text file where the data begin.
    int32_t firstLine = 1;
    std::string titleText;
    bool arrayMode = false;
    ImportMode importMode = ImportMode::ImportAdd;
    std::vector<TransferColumn> importColumns;
    std::vector<TransferColumn> exportColumns;
    std::string newTableName;
    std::string fileName;
    bool fromCommand = false;
};

// The columns of the field objects of form `number` of the table, from 1, and of the variable
// objects of its first two pages that are not buttons, in the form's order; false when the table
// has no such form or it cannot be read.
bool FormColumns(TableNumber table, int16_t number, std::vector<TransferColumn>& columns);

// Whether a file can hold values of the field's type: no picture, subtable, BLOB or type unknown
// to the engine.
bool IsTransferableFieldType(FieldType type);

// The format a file's name says, by its extension; delimited text for any other.
FormatKind FormatKindOfPath(std::string_view path);

}  // namespace kz
