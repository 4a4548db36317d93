// Quick report documents (file type 'KZSE'). Written big-endian; a document that a little-endian
// writer made is told by its marker and read as well.
//
//   i16 marker 0x801A, i16 version 1           absent in documents of older versions
//   the definition                             834 bytes, the default font negated
//   for each column:
//     the column                               194 bytes (174 in older documents)
//     its T total cells                        112 bytes each
//     for a formula column: i16 n, n bytes     the formula's code in the file's byte order
//
// The definition:
//
//     0 i16 header height      2 i16 footer height     4 i16 left margin     6 i16 right margin
//     8 2 bytes, zero         10 i16 header font      12 i16 header size    14 i16 footer font
//    16 i16 footer size       18 u8 header face       19 u8 footer face     20 u8 with frame
//    21 pad                   22 i16 default font     24 i16 default size   26 u8 default face
//    27 pad                   28 i16 column count     30 81 document name (length byte first)
//   111 pad                  112 i16 document folder 114 3 x 82 header texts
//   360 3 x 82 footer texts  606 4 bytes, zero (the columns in memory)
//   610 20 x i16 sort entries                        650 i16 sort count
//   652 u8 has formula columns                       653 u8 has columns of other tables
//   654 22 x i16 row heights 698 4 bytes hidden rows 702 i16 page break level
//   704 i16 total row count  706 i16 table           708 i16 formula counter
//   710 120 bytes print record                       830 u8 ruler units    831 u8 destination
//   832 i16 reserved, -1
//
// A column:
//
//     0 52 title              52 i16 title font       54 i16 title size     56 i16 title
//     justification
//    58 u8 title face         59 pad                  60 i16 title height   62 52 display format
//   114 u8 field column      115 u8 automatic width  116 4 bytes, zero (the formula in memory)
//   120 32 result variable   152 i16 field table     154 i16 field         156 i16 subfield
//   158 i16 value font       160 i16 value size      162 i16 value justification
//   164 2 bytes, zero        166 u8 value face       167 pad               168 i16 detail height
//   170 i16 reserved, 2      172 i16 width           174 16 bytes, zero    190 u8 repeat values
//   191 u8 hidden            192 i16 reserved, 0
//
// An older column's bytes 0-131 are those at 0-131, its bytes 132-173 those at 152-193.
//
// A total cell:
//
//     0 52 label              52 i16 font             54 i16 size           56 i16 justification
//    58 u8 face               59 u8 total kinds       60 40 bytes, zero (the running totals)
//   100 10 bytes, zero       110 i16 cell height
//
// Places where memory keeps a handle, and what only a running report uses, are written as zeros
// and ignored when read.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/byte_io.h"
#include "platform/pstring.h"
#include "platform/result_or.h"
#include "print/quick/quick_report.h"

namespace kz {

constexpr uint16_t kQuickReportMarker = 0x801A;
constexpr int16_t kQuickReportVersion = 1;
constexpr size_t kDefinitionBytes = 834;
constexpr size_t kColumnBytes = 194;
constexpr size_t kOlderColumnBytes = 174;
constexpr size_t kTotalCellBytes = 112;

struct DecodedQuickReport {
    QuickReportDefinition definition;
    // 0 for a document without the marker.
    int16_t version = kQuickReportVersion;
};

ByteVector EncodeQuickReport(const QuickReportDefinition& definition,
                             ByteOrder order = ByteOrder::Big);

// Fails with kEndOfFile for a document cut short, with kBadParameter for one of another version
// or whose counts or numbers are out of range. Formulas are read as they are: CheckReportFormulas
// decides which the structure can run. The document name and folder are left empty.
ResultOr<DecodedQuickReport> DecodeQuickReport(ByteSpan bytes);

// Empties every formula that the structure cannot run for the definition's table; a document of
// an older version keeps none, since this engine cannot translate their code. A field column that
// names a table or a field the structure lacks is kBadParameter.
[[nodiscard]] ResultCode CheckReportFields(const QuickReportDefinition& definition);
void CheckReportFormulas(QuickReportDefinition& definition, int16_t version);

// Loads the document at the path, asking for one when the path is empty. A document that cannot
// be read is reported to the user, except one that does not exist; false then, and `definition`
// is as it was. On success the definition's document name and folder are those of the document.
// Can yield inside the dialog.
bool LoadQuickReport(PStringView path, QuickReportDefinition& definition);

// Saves the definition to the document it names, asking for a name when it has none. False when
// the user cancelled or the document could not be written (the user has been told, and the old
// document is as it was). On success the definition names the document. Can yield inside the
// dialog.
bool SaveQuickReport(QuickReportDefinition& definition);

// The document loaded into a new definition for the table; none when it was not loaded.
std::optional<QuickReportDefinition> LoadQuickReportDocument(PStringView path, TableNumber table);

}  // namespace kz
