// Label files (type 'KZET', extension LBL) and the editor's undo copy: one interchange 'FORM' of
// subtype 'ETIK'. The program writes little-endian; a big-endian file reads the same.
//
//   'Desc'   4  i16 version (65; 6 is read too), i16 element count (0 to 500)
//   'Bloc' 610  the document
//   then for each element from 1:
//   'PICT'      a picture element's picture: i16 size and the frame in the file's order, the rest
//               as it is
//   'FFTS'      the field list: pairs of i16 table and field
//   'TEXT'      the text bytes
//   'Elem' 151  the element; what precedes it belongs to it
//
// 'Bloc', offsets in bytes:
//
//     0  7 rectangles of 4 x i16 (top, left, bottom, right): preview 1, preview 2, paper, page,
//        margins, label, design area
//    56 u8 size mode      57 u8 horizontal     58 u8 fill vertically   59 u8 run per label
//    60 i16 tool          62 i16 under pointer 64 i16 clicked          66 i16 label width
//    68 i16 label height  70 i16 start label   72 i16 down             74 i16 across
//    76 i16 top margin    78 i16 bottom margin 80 i16 left margin      82 i16 right margin
//    84 i16 horizontal gap                     86 i16 vertical gap     88 i16 labels per record
//    90 i16 layout form   92 42 layout form name (length byte first)  134 42 reserved text
//   176 42 method name   218 120 print record 338 4 x i32 reserved    354 256 file name
//
// 'Elem':
//
//     0 8 rectangle        8 8 frame pattern   16 8 fill pattern        24 u8 style
//    25 i16 text length   27 42 format         69 42 font name
//   111 12 x i16: font number, pen width, pen colour, frame background, reserved, font size,
//       justification, kind, colour, fill background, field type, field count
//   135 4 x i32 reserved
//
// A version 6 'Elem' (423 bytes) has a 256-byte static text in place of the text length, eleven
// values (no field type or count) and then five pairs of table and field; it is placed 45 points
// further left than this version places it.
//
// Where memory keeps a handle nothing is stored; what only the editor's screen uses is written
// as it is and reset when read. Nothing here yields.
#pragma once

#include <cstdint>

#include "forms/iff/iff.h"
#include "platform/byte_io.h"
#include "platform/byte_order.h"
#include "platform/four_char_code.h"
#include "platform/result_or.h"
#include "print/labels/label_document.h"

namespace kz {

constexpr FourCharCode kLabelFileType = MakeFourCharCode("KZET");
constexpr FourCharCode kLabelGroup = MakeFourCharCode("ETIK");
constexpr int16_t kLabelVersion = 65;
constexpr int16_t kOlderLabelVersion = 6;
constexpr size_t kLabelBlocBytes = 610;
constexpr size_t kLabelElemBytes = 151;
constexpr size_t kOlderLabelElemBytes = 423;

// Writes the document as one 'FORM'. The first failing result of the library, 0 on success.
[[nodiscard]] ResultCode WriteLabelDocument(IffStream& stream, const LabelDocument& document,
                                            ByteOrder order = ByteOrder::Little);

// Reads a label 'FORM' into `document`, which is replaced only when the whole document was read.
// Fails with kIffNotIff for interchange data that holds no label document or one of an unknown
// version, kIffMalformed for counts, lengths or values out of range, kIffEndOfGroup when fewer
// elements follow than announced, and with the library's codes.
[[nodiscard]] ResultCode ReadLabelDocument(IffStream& stream, LabelDocument& document);

// The same over bytes in memory.
ByteVector EncodeLabelDocument(const LabelDocument& document, ByteOrder order = ByteOrder::Little);
ResultOr<LabelDocument> DecodeLabelDocument(ByteSpan bytes);

}  // namespace kz
