// Preparing a form's objects before it is first drawn for a record, and putting them back when it
// closes: references in static texts are replaced by current values, fields and variables take
// their default values on a new record, plug-in areas receive their load and close events.
//
// A reference in a text is "<" [anything "?"] [anything "[" table "]"] name [";" format] ">":
// a "?" asks for the title in place of the value, the table is a name or a number, the name is a
// field's name or number in that table (or in the default table) or else a variable's name, and
// the format is a display format, or the number of a date or time format. A "<" inside a reference
// nests it. Whatever a reference names that does not exist inserts nothing; a "<" without its ">"
// stays as it is.
//
// A default text may hold one code: "#D" today's date, "#H" the time, "#N" the table's next
// sequence number; "#" with any other character stands for nothing. Only the first "#" counts.
//
// Static texts are expanded once per opening (the saved unexpanded text marks an expanded text)
// and given back at close, so the next opening shows the values of then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "db/engine/numbers.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/result_code.h"

namespace kz {

struct FieldArray;
struct FormWindow;
class RecordBuffer;

// Replaces the references of the text, pass after pass, until a pass finds none; the text that a
// reference inserts is read again by the next pass. A text whose values keep bringing references
// back stops after kMaxReferencePasses passes, or when it would outgrow kMaxExpandedTextLength.
// No memory: the value is left out, and nothing is said. Can run a variable's read only, does not
// yield.
constexpr int kMaxReferencePasses = 256;
constexpr int32_t kMaxExpandedTextLength = 32000;
void ExpandTextReferences(Handle text, const FieldArray* fields, const RecordBuffer* record);

// The same for a length-prefixed text, cut to `maximumLength`. With ResolveIndexed, a text of more
// than one character that starts with ":" is first replaced by the string list item it names.
// Fails with the memory error, leaving the text as it was.
enum class IndexedStringRefs : bool { Keep, Resolve };
[[nodiscard]] ResultCode ExpandReferencesInPString(PStringRef text, int maximumLength,
                                                   const FieldArray* fields,
                                                   const RecordBuffer* record,
                                                   IndexedStringRefs indexed);

// True when the bytes hold a "<" followed later by a ">", bytes of two-byte characters aside.
bool TextHasReference(const char* text, size_t length);

// Grow the handle and put the bytes in at the offset; nothing when it cannot grow.
void InsertBytesInHandle(const void* bytes, int32_t count, Handle handle, int32_t offset);
void InsertPStringInHandle(PStringView text, Handle handle, int32_t offset);

// How a default text is to be converted once its code is replaced.
enum class DefaultValueKind { Text, Date, Time };

// Replaces the default code of the text. `table` 0 names the table that owns `fields`. "#N" takes
// the table's sequence number for its new record once: the next call for the same record gives
// the same number.
DefaultValueKind ExpandDefaultValueCode(PStringRef text, TableNumber table,
                                        const FieldArray* fields);

// What InitFormObjectValues prepares.
enum class ObjectSetUp { Everything = 0, StaticTextsOnly = 1, AllButStaticTexts = 2 };
// Whether the record is new, so that defaults are written.
enum class NewRecordDefaults : bool { Off, On };
// Passed on to the plug-in areas' load event.
enum class PluginLoadFlag : bool { Off, On };

// Prepares every object of a form (each page once) or of a chain, for the table's fields and
// record: defaults into the fields of a new record whose changed mark is set and into variables,
// references in static texts, and the load event of plug-in areas. Yields through plug-in areas.
void InitFormObjectValues(const FieldArray* fields, RecordBuffer* record, Handle formOrChain,
                          NewRecordDefaults defaults, PluginLoadFlag pluginFlag, ObjectSetUp setUp);

// Gives every check box of a form (each page) or chain that is written with three states its third
// state, which loading leaves clear; one that a dialog gave it keeps it. InitFormObjectValues does
// this for the objects it prepares; a window without a screen, which does not prepare them, calls
// it itself. Does not yield.
void GiveThirdStates(Handle formOrChain);

// Calls `visit` with each page's own chain of the form, page 0 to the last, once each: the link
// from a page's last object to whatever follows it is cut meanwhile.
void VisitPageChains(Handle form, const std::function<void(Handle chain, int16_t page)>& visit);

// Gives the static texts of a form or chain their unexpanded text back, and plug-in areas their
// close event. Yields through plug-in areas.
void CloseFormObjects(Handle formOrChain);

// A plug-in area loaded with mode -1 hands that mode to the included lists of the window, so that
// the areas of their rows start the same way.
void PassAreaModeToSubforms(FormWindow& window, int16_t mode);
// The run-time state that the window keeps beside an external area is brought up to date after
// the area has been given its load event.
void RefreshExternalAreaState(Handle area);

// Makes the forms that included lists of the chain name by their list and full form names the
// current output and input forms of their source tables. A name that is not found changes nothing.
void SetIncludedListForms(const FieldArray& fields, Handle chain);

// Removes a form's code ('CCKZ', and then its companion 'CCHE') from the program's resource files.
void RemoveFormCodeResources(int16_t codeId);

// Called before a form of the same name is imported into the structure; nothing to undo here, so
// both answer false.
bool RemoveProjectFormHook(int16_t formId, bool flag);
bool RemoveTableFormHook(FieldArray& fields, int16_t formId, bool flag);

}  // namespace kz
