// Forms of the old storage form: after the version byte and the page count, one list of object
// records for each page, each list ended by a record of kind 0. Numbers are in the machine's order
// by the time the loader reads them (the resource layer converts them); every record starts at an
// even offset, with its kind byte, a spare byte and then its data:
//
//   shapes (2, 3, 4, 6)  34  rect, pen width, pen height, filled, picture comment, fill pattern,
//                            pen pattern, foreground and background colour codes
//   grid (19)            38  the shape's data, rows, columns
//   text, group box      30  rect, background pattern, style, spare, font, size, alignment, the
//   (5, 20)                  two colour codes, text length n; then n characters, padded to even
//   field (1)            28  rect, style, carried, font, size, field, entry options, table,
//                            attribute choice, alignment, framed, carried, the two colour codes,
//                            method; then the entry rules below
//   active object (9)    42  rect, variable name (12), font, style, carried, size (negative for an
//                            interprocess variable), entry options, alignment, the two colour
//                            codes, type, second type, method, framed, attribute choice, the
//                            shortcut's character, key code and modifiers; then the entry rules
//   picture (10)         12  rect, 32-bit length L, L bytes of picture, padded to even
//   included list (11)   48  rect, listFlags, spare, table, detail form name (16), list form
//                            name (16), 2 spare
//   group (18)            8  rect, then a list of its members ended by its own kind 0
//
// The entry rules: the display format (length byte and characters, padded to even); a 16-bit word,
// which when -2 is followed by the help message number and another word; that word, when not 0,
// announces an ObjectExtras record (default text in 32 bytes, reals as 80-bit values, the filter
// padded to even).
#pragma once

#include <cstdint>

#include "forms/form_object.h"
#include "platform/byte_io.h"
#include "platform/result_code.h"

namespace kz {

// A form that is neither an interchange form nor of the old version, or an object of a kind the
// old form never had.
constexpr ResultCode kUnknownFormFormat = 9001;

// Items of the old storage form start on even offsets: after an item of an odd count of bytes the
// reader passes its pad byte.
constexpr size_t kOldFormAlignment = 2;

inline void SkipOldFormPad(ByteReader& in, size_t itemSize) {
    if (itemSize % kOldFormAlignment != 0) in.Skip(1);
}

constexpr uint8_t kOldFormVersion = 13;

struct OldFormReadState {
    explicit OldFormReadState(ByteSpan resource) : reader(resource, kNativeOrder) {}

    ByteReader reader;
    ResultCode error = kNoError;
    // Text references in texts and formats are resolved while reading.
    bool resolveReferences = true;
    // Pictures get a number under which the web server serves them.
    bool numberPictures = false;
    Handle groupAreas = nullptr;  // the scrollable areas of the group being read, last first
    int depth = 0;                // of groups inside groups
};

// Reads one object list from the state's position and appends its objects to `chain`. Groups are
// spliced away, their members taking their place. A record that runs past the end, a group nested
// too deep or an unknown kind sets kUnknownFormFormat; a memory error sets itself. Either way the
// objects read so far stay in `chain`, for the caller to free.
// A list of a page, or of a group's members.
enum class ListNesting : bool { Page, InGroup };

void UnflattenObjectList(FormPage& chain, ListNesting nesting, OldFormReadState& state);

// A whole form: version 13, a spare byte, the page count N, then one list for each page 1 to N;
// page 0 stays empty. On failure `header` holds what was read, for the caller to free.
[[nodiscard]] ResultCode ReadOldForm(ByteSpan data, Handle& header);

}  // namespace kz
