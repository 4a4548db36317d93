// Style sheets: named text styles, each a font, size and face, that forms and dialogs draw their
// texts in. The structure keeps one table; the program's dialogs have tables of their own.
//
// An entry is stored in 238 bytes: its name (32), its id (i16), then three font specifications of
// 68 bytes each: a name (64), a number (i16, filled in when loaded), a size (u8) and face bits
// (u8). The newer shell uses the third specification, older ones the second; the first is kept
// and not used. A table is an i16 count, an i16 word (a format number when stored, 1 for tables
// the program makes), then the entries.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/byte_io.h"
#include "platform/graphics/drawing_state.h"
#include "platform/pstring.h"
#include "platform/toolbox/resources.h"

namespace kz {

struct FontSpecification {
    PString63 name;
    int16_t number = 0;
    uint8_t size = 0;
    TextFace face = kPlainFace;
};

struct StyleSheetEntry {
    PString31 name;
    int16_t id = 0;
    std::array<FontSpecification, 3> fonts;
};

struct StyleSheetTable {
    int16_t format = 1;  // as stored
    std::vector<StyleSheetEntry> entries;
};

constexpr size_t kStyleSheetEntrySize = 238;
// The structure's table.
constexpr FourCharCode kStyleSheetType = "Styl"_code;
constexpr ResourceId kStructureStyleSheets = 128;

// Nothing for bytes that are not a whole table.
std::optional<StyleSheetTable> DecodeStyleSheets(ByteSpan bytes);
ByteVector EncodeStyleSheets(const StyleSheetTable& table);

// Font numbers for the names: a name whose first byte has its top bit set carries the number in
// that byte; the layer looks up the others, 0 for a name it does not know.
void ResolveStyleSheetFonts(StyleSheetTable& table);

// Makes the structure's table current when none is: its 'Styl' 128, or without one a table made
// from the program's template and stored in the structure. Without either the table is empty.
void LoadStyleSheets();
// The next use loads the structure's table again.
void ForgetStyleSheets();
// Makes the table of the dialog's block of 3000 ids current, and answers the one that was; the
// dialog's builder puts that back with SetStyleSheetTable. A table is loaded once.
const StyleSheetTable* SelectDialogStyleSheets(int dialogId);
void SetStyleSheetTable(const StyleSheetTable* table);

struct StyleFont {
    int16_t font = 1;
    int16_t size = 0;
    TextFace face = kPlainFace;
};
// The later of two entries with one id wins; an unknown id gives font 1, size 0, plain. Id -1
// forgets the last one looked up.
StyleFont GetStyleSheetFont(int16_t styleId);
// The port takes the style's font, size and face, with the extra face bits.
void SetPortTextStyle(int16_t styleId, TextFace extraFace = kPlainFace);
// Ascent, descent and leading of the style's font, plus 1. Leaves the port in that style.
int StyleLineHeight(int16_t styleId);

}  // namespace kz
