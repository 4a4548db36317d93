// Loading and saving the current label document, the older fixed-size label settings that are
// still read and converted, and the editor's undo copy.
//
// The older settings are one big-endian record of 986 bytes (978 without the last four fields):
//
//     0 i16 lines (0 to 20)   2 u8 output           3 reserved              4 i16 output device
//     6 120 print record    126 i16 left margin   128 i16 right margin    130 i16 bottom margin
//   132 i16 top margin      134 i16 labels down   136 i16 labels across
//   138 20 lines of 42: i16 field count (0 to 10), 10 x i16 field, 10 x i16 table
//   978 i16 font            980 i16 size          982 u8 style            983 reserved
//   984 i16 labels per record
#pragma once

#include <array>
#include <cstdint>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/pstring.h"
#include "platform/result_code.h"
#include "platform/result_or.h"
#include "platform/toolbox/resources.h"
#include "print/labels/label_document.h"

namespace kz {

constexpr size_t kLegacyLabelBytes = 986;
constexpr size_t kShortLegacyLabelBytes = 978;
constexpr int kMostLegacyLines = 20;
constexpr int kMostLegacyLineFields = 10;

struct LegacyLabelLine {
    int16_t fieldCount = 0;
    std::array<int16_t, kMostLegacyLineFields> fields{};
    std::array<int16_t, kMostLegacyLineFields> tables{};
};

struct LegacyLabelRecord {
    int16_t lineCount = 0;
    uint8_t output = 1;  // 1 the record's print record is used, 2 an output device
    int16_t outputDevice = -1;
    PrintRecordBytes printRecord{};
    int16_t leftMargin = 0;
    int16_t rightMargin = 0;
    int16_t bottomMargin = 0;
    int16_t topMargin = 0;
    int16_t labelsDown = 7;
    int16_t labelsAcross = 3;
    std::array<LegacyLabelLine, kMostLegacyLines> lines{};
    int16_t fontNumber = 1;
    int16_t fontSize = 9;
    uint8_t style = 0;
    int16_t labelsPerRecord = 1;
};

// Fails with kBadParameter for a size other than the two, counts out of range, or no labels.
ResultOr<LegacyLabelRecord> DecodeLegacyLabels(ByteSpan bytes);
ByteVector EncodeLegacyLabels(const LegacyLabelRecord& record);

// Replaces the layout and elements of the document by those of the older settings: the sheet of
// the engine's print record, one field element for each line that has fields. The current port's
// text state is left as it was.
void ConvertLegacyLabels(LabelDocument& document, const LegacyLabelRecord& record);

// What loading the bytes of a label file gave.
enum class LabelLoad : uint8_t {
    Loaded,                   // the document's print record is now the engine's
    LoadedWithEnginePrinter,  // the document's print record needed correcting: the engine kept its
    Failed,                   // nothing changed
};
// Reads the bytes into the document, which is left as it was when they do not hold one. Element
// 0 then holds nothing copied.
LabelLoad LoadLabelDocumentFromBytes(LabelDocument& document, ByteSpan bytes);

// The open dialog for a label file, whose bytes are then read whole. Unreadable when the chosen
// file could not be read; the user has been told, unless it did not exist. Can yield inside the
// dialog.
enum class LabelFileChoice : uint8_t { Read, Cancelled, Unreadable };
LabelFileChoice ChooseLabelFile(PString255& path, ByteVector& bytes);

// Loads the label file at the path into the current document, or the one that the user chooses
// when the path is empty. False when the user cancelled or the chosen file could not be opened
// (the user has been told, unless it did not exist); true otherwise, with `loaded` telling whether
// a document was loaded. A named file that cannot be opened, even with the extension KLB, loads
// nothing and is no failure. Can yield inside the dialog.
bool OpenLabelFile(PStringView path, bool& loaded);

// The three-colon path that asks for no file at all.
constexpr std::string_view kNoLabelFilePath = ":::";

// Asks for a name, proposing the document's, and saves it there; a file that exists is replaced
// whole or kept as it was. False when cancelled or not written (the user has been told). Can
// yield inside the dialog.
bool SaveLabelDocumentAs(LabelDocument& document);

// Standard label sheets: resources 'EtiK' of 16-bit labels down, across, label width and height,
// left and top margin, horizontal and vertical gap (points), then a length-prefixed name.
constexpr FourCharCode kStandardSheetType = MakeFourCharCode("EtiK");
// Takes the sheet's layout, with the start label 1 and the bottom and right margins that its labels
// leave of the document's paper (0 when they pass its edge). False, with the document as it was,
// when there is no such sheet or it is damaged.
bool ApplyStandardLabelSheet(LabelDocument& document, ResourceId sheet);

// One step of undo: a copy of the document written before a change, swapped with the document.
void SaveLabelUndo(const LabelDocument& document);
// Swaps the document with the copy, so that a second undo restores the state before the first.
// The elements selected when the copy was written are selected again. Nothing happens without a
// copy.
void UndoLabelChange(LabelDocument& document);
void ForgetLabelUndo();

}  // namespace kz
