// Accepting an entry: the text of a field or variable is converted to its type, tested against the
// rules of the object and of the field (type range, required and excluded choice lists, limits,
// uniqueness, the external text check), and stored: into the record for a field, into the variable
// for an active object. A refusal shows one alert and changes nothing.
//
// Typing and HTML posts share AcceptEntryValue, so that a value reaches a record only through
// these checks. Everything here may show an alert or follow a relation, and so yield.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/engine/records/record_buffer.h"
#include "foundation/date.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/toolbox/text_edit.h"

namespace kz {

struct FieldArray;
struct FormWindow;

// Skip: the window is being cancelled. The checks still run, but quietly: a value that fails them
// is not stored and not refused either, so that the cancel goes through and nothing unchecked is
// left in the record or the variable.
enum class EntryChecks : bool { Run, Skip };
// For a plug-in area: whether the area is told to commit its value or only to check it.
enum class AreaCommit : bool { No, Yes };

enum class EntryOutcome : uint8_t {
    Refused,   // an alert was shown; nothing changed
    Accepted,  // the value was stored (or needed no storing)
    Withheld,  // checks were skipped and the value failed them: nothing stored, nothing refused
};

// The working record of one acceptance.
struct EntryContext {
    Handle pageObjects = nullptr;
    FieldArray* fields = nullptr;  // of the object's table; null for an active object
    RecordBuffer* record = nullptr;
    Handle object = nullptr;
    TextEditHandle edit = nullptr;  // null when the text comes from elsewhere (a post)
    Handle segments = nullptr;      // the entry's filter; null for none
    Handle extras = nullptr;        // the object's entry rules; null for none
    FormWindow* window = nullptr;
    int32_t recordNumber = 0;  // of the current record, for the uniqueness test
    int16_t tableNumber = 0;
    int16_t field = 0;
    EntryChecks checks = EntryChecks::Run;
    bool accepted = true;
    // The alert of the first refusal, by string list and item, and its text; shown unless quiet.
    int16_t refusalList = 0;
    int16_t refusalItem = 0;
    PString255 refusal;
    std::string text;  // as typed, literals of dates and times kept, at most 80 characters

    bool Quiet() const { return checks == EntryChecks::Skip; }
    // Clears `accepted` and, unless quiet, shows the item of the string list.
    void Refuse(int16_t list, int16_t item, PStringView replacement = {});
};

// Accepts the text of the entry's edit record into the object (a field of `fields` and `record`,
// or an active object's variable).
[[nodiscard]] EntryOutcome AcceptAreaEntry(Handle pageObjects, FieldArray* fields,
                                           RecordBuffer* record, Handle entryObject,
                                           TextEditHandle edit, EntryChecks checks,
                                           int32_t recordNumber, int16_t tableNumber,
                                           Handle segments, FormWindow& window, AreaCommit commit);

// The same for a text that comes from elsewhere, such as a posted form: `typed` is the text as
// entered (with the separators of a date or time), `filtered` the characters without a filter's
// literals; for a text without a filter they are the same.
[[nodiscard]] EntryOutcome AcceptEntryValue(EntryContext& context, std::string_view typed,
                                            std::string_view filtered);

// False for not a number: a real whose text holds "nan".
[[nodiscard]] bool IsValidReal(double number);
[[nodiscard]] bool IsIntegerInRange(double number);
[[nodiscard]] bool IsLongintInRange(double number);

// The required and excluded choice lists and the limits of the object's entry rules. Each clears
// `accepted` and shows its alert at the first failure.
void CheckRealEntry(double number, EntryContext& context);
void CheckDateEntry(Date date, EntryContext& context);
void CheckTimeEntry(int32_t seconds, EntryContext& context);
void CheckTextEntry(EntryContext& context);

// The field must be indexed and unique for this to test anything: the value is refused when
// another record holds it. The whole entry text is then selected.
void CheckUniqueValue(const FieldValue& value, EntryContext& context);

// The external text check, before and after the conversion, when the object asks for it.
void TextCheckFirst(EntryContext& context);
void TextCheckSecond(EntryContext& context);

}  // namespace kz
