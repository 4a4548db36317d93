// The stored form as an interchange file: a 'FORM' of type 'LAYO' holding the version, the default
// name counters, the form's properties, the number of pages and then, page by page from page 0,
// one chunk for each object ending with a 'PAGE' chunk; a group's children follow its chunk in an
// inner 'FORM' of type 'OBJG'. 'DRAW' and 'FONT' chunks set the state that the objects after them
// take, so a writer puts one down only when an object's state differs from the last one written.
// The program writes its own byte order, little-endian; both orders are read.
//
//   'Vers' 2   16-bit version, 3 when written here
//   'Nam#' 84  21 unsigned 32-bit counters, one for each object kind 0 to 20, for default names
//   'DRAW' 32  'FONT' 12  'FLAG'   the states and properties of form_state_chunks.h
//   'PAG#' 2   16-bit N: pages 0 to N
//   ...        the objects of a page, each after the 'DRAW', 'FONT' and 'SATT' it needs
//   'PAGE' 2   16-bit number of the page it ends
//   'DfSt'     after a variable: its value list ('STR#' tag, 16-bit count, the strings)
//   'CCKZ'     after a field or a variable: its method's code (read by the document only)
//   'FON#'     the fonts the objects use, when any
//
// Nothing here yields.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "forms/iff/form_state_chunks.h"
#include "forms/iff/iff.h"
#include "forms/nodes/form_nodes.h"
#include "platform/byte_order.h"
#include "platform/handle.h"
#include "platform/toolbox/memory.h"

namespace kz {

constexpr FourCharCode kLayoutGroup = MakeFourCharCode("LAYO");
constexpr FourCharCode kObjectGroup = MakeFourCharCode("OBJG");
constexpr FourCharCode kObjectsGroup = MakeFourCharCode("OBJS");  // read like 'LAYO'

constexpr int16_t kIffFormVersion = 3;

constexpr FourCharCode kVersionChunk = MakeFourCharCode("Vers");
constexpr FourCharCode kNameCountersChunk = MakeFourCharCode("Nam#");
constexpr FourCharCode kDrawChunk = MakeFourCharCode("DRAW");
constexpr FourCharCode kFontChunk = MakeFourCharCode("FONT");
constexpr FourCharCode kFlagChunk = MakeFourCharCode("FLAG");
constexpr FourCharCode kPageCountChunk = MakeFourCharCode("PAG#");
constexpr FourCharCode kPageChunk = MakeFourCharCode("PAGE");
constexpr FourCharCode kFontListChunk = MakeFourCharCode("FON#");
constexpr FourCharCode kExtrasChunk = MakeFourCharCode("SATT");
constexpr FourCharCode kMethodChunk = MakeFourCharCode("CCKZ");

// Results beyond those of iff.h: an object that could not be made.
constexpr IffResult kIffObjectFailed = -36;

// One counter for each object kind 0 to 20, numbering the default names of new objects.
using FormNameCounters = std::array<uint32_t, 21>;
// The program's own, used when a form brings none.
inline FormNameCounters GlobalFormNameCounters{};

// What the chunk readers of one form share.
struct FormChunkReader {
    ByteOrder order = ByteOrder::Little;
    int16_t version = 0;
    FormDrawState draw;
    FormFontState font;
    OwnedHandle pendingExtras;  // a 'SATT' that the next active object takes
    // A built-in dialog is being loaded: its help references are kept and some rules differ.
    bool inDialog = false;
    FormDocument* owner = nullptr;  // none for the engine's reader
};

// What the chunk writers of one form share: the last states written and the fonts used.
struct FormChunkWriter {
    ByteOrder order = ByteOrder::Little;
    FormDrawState draw;
    FormFontState font;
    FontMapList fonts;

    // Puts a chunk of the writer's byte order.
    [[nodiscard]] IffResult Put(IffContext& context, FourCharCode identifier, ByteSpan payload);
};

// The pages of a form as nodes, with its properties: what a document keeps and saves.
struct FormNodePages {
    std::vector<FormNodeList> pages;  // 0 to N; at least page 0
    FormProperties properties;
    FormNameCounters nameCounters{};
    int16_t version = kIffFormVersion;
};

// Empties `destination` and writes the form into it. Without counters the global ones are written.
// Stops at the first object that fails and answers false; `result`, when given, gets the IFF
// result, and the handle then holds what was written before the failure.
[[nodiscard]] bool WriteIffForm(std::span<const FormNodeList> pages, Handle destination,
                                const FormProperties& properties,
                                const FormNameCounters* counters = nullptr,
                                ByteOrder order = ByteOrder::Little, IffResult* result = nullptr);

// Reads a stored form into nodes for a document. Objects read without a name get a default one.
// The first failure is answered and `form` then holds what was read before it.
[[nodiscard]] IffResult ReadIffFormToNodes(Handle data, FormDocument* owner, FormNodePages& form);

// Reads a stored form straight into the engine's objects: the form header with every page's
// chain, or null. LastError holds the reader's result (0 on success).
[[nodiscard]] Handle LoadIffForm(Handle data);

// Names an object read without a name after its kind, with the kind's counter raised first.
void GiveDefaultName(FormObjectNode& node, FormNameCounters& counters);

// Whether the data begins with a 'FORM' group in either byte order.
bool IsIffForm(ByteSpan data);

// A variable's list of values: the tag 'STR#', a 16-bit count and that many strings, the tag and
// the count in the machine's order in memory.
constexpr FourCharCode kValueListChunk = MakeFourCharCode("DfSt");
ByteVector EncodeValueListChunk(Handle list, ByteOrder order);
// A tag written big-endian, whatever the stream, has its count reversed too. A count beyond the
// strings present is cut to them. Null, with LastError set, when memory runs out.
[[nodiscard]] Handle DecodeValueListChunk(ByteSpan chunk);

// Whether the running process is building or running one of the program's own dialogs.
bool RunningProcessInDialog();

}  // namespace kz
