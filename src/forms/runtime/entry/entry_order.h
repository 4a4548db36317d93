// Which objects of a form may hold the entry, and the order in which the entry moves through them.
// Also the small look-ups that the entry code shares: a form by name, the table and record an
// object shows, the included-list area of an object, four-digit years and push buttons.
//
// The entry order is chain order. Nothing here yields.
#pragma once

#include <cstdint>

#include "db/engine/records/record_buffer.h"
#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

struct FieldArray;
struct FormEventContext;
struct FormWindow;

// By keyboard, objects without their keyboard-stop byte are passed over.
enum class FocusBy : bool { Click, Keyboard };
enum class EntryDirection : bool { Forward, Backward };
// Where FirstEntryObject looks first.
enum class EntryChainScope : bool { CurrentPageFirst, WholeChain };

// True when the object may hold the entry of a window showing `fields` (the form's table, or a
// row's table inside an included list). Sets the context's picture-field and boolean-field answers.
[[nodiscard]] bool CanTakeEntryFocus(const FieldArray* fields, Handle object, FocusBy by,
                                     FormEventContext& context);

// The first object from `start` (itself included), walking the chain in the direction, that may
// take the entry by keyboard. Included lists count only in the window's own page chain. Null when
// none.
[[nodiscard]] Handle NextEntryObject(const FieldArray* fields, Handle chain, Handle start,
                                     EntryDirection direction, FormEventContext& context);

// The object before `object` in the chain; null for the first object, a null object or one that
// is not in the chain.
[[nodiscard]] Handle PreviousObjectInChain(Handle chain, Handle object);

// The first object of the page that may take the entry; null when none.
[[nodiscard]] Handle FirstEntryObject(FormEventContext& context, EntryChainScope scope);

// Tells the scheduler whether the window has anything that can take the keyboard.
void UpdateWindowKeyFocus(FormEventContext& context);

// The 1-based number of the table's form of that name; 0 when the name is empty or not found.
[[nodiscard]] int16_t FindTableFormByName(PStringView name, FieldArray& fields);

// The table and record that an object works on.
struct ObjectTarget {
    FieldArray* fields = nullptr;
    RecordPtr record;  // null when the table has no current record
    int32_t recordNumber = 0;
    int16_t tableNumber = 0;
};

// Defaults to `fields` and `record` with the window's record and table numbers; a related-table
// area (area number above 0) gives its table and current record; a field object that names a table
// of its own gives that table and its current record.
[[nodiscard]] ObjectTarget FieldObjectContext(FieldArray* fields, const RecordPtr& record,
                                              Handle object, int16_t areaNumber,
                                              const FormWindow& window);

// The 1-based number of the included-list object's area; 0 when it has none.
[[nodiscard]] int16_t AreaNumberOfObject(Handle listObject, const FormWindow& window);

// True when the entry format of the object's extras (a named filter resolved) asks for the year in
// four digits: it holds "####", "0000" or "^^^^".
[[nodiscard]] bool UsesFourDigitYear(Handle extras);

// An active object shown as a push button or a default button.
[[nodiscard]] bool IsPushButtonObject(Handle object);

}  // namespace kz
