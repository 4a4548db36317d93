/*
 * Fills text arrays from three kinds of source: list resources, delimited text and the names in
 * the structure. Delimited text is consumed from the front of a view, line by line and then field
 * by field, and is split completely before the first append. Names come from the application's own
 * titles when the virtual view has them, otherwise from the real structure. A failed append ends
 * the filling and leaves the elements added so far in the array.
 */
#include "foundation/arrays/array_sources.h"

#include <algorithm>
#include <vector>

#include "db/files/structure.h"
#include "db/files/virtual_structure.h"
#include "foundation/arrays/typed_arrays.h"
#include "foundation/resources.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_number.h"

namespace kz {

namespace {

// Takes the text before the next separator off `rest`, and the separator with it.
std::string_view TakeUntil(std::string_view& rest, char separator) {
    // Without a separator, find answers npos and the whole rest is taken. The min below then keeps
    // the removal from running one past the end.
    const std::string_view taken = rest.substr(0, rest.find(separator));
    rest.remove_prefix(std::min(taken.size() + 1, rest.size()));
    return taken;
}

// Line feeds and empty lines after a line go with it. So do tabs, unless fields matter.
std::string_view TakeLine(std::string_view& rest, TextSplit split) {
    const std::string_view line = TakeUntil(rest, '\r');
    // A return is below ' ' too, which is how empty lines vanish: "a\r\r\nb" gives "a" and "b".
    // When fields matter a leading tab stays, since it marks an empty first field.
    const auto isSkipped = [split](uint8_t character) {
        return character < ' ' && (character != '\t' || split == TextSplit::Lines);
    };
    while (!rest.empty() && isSkipped(rest.front())) rest.remove_prefix(1);
    return line;
}

// Lines and FirstFields make one element per line. The other two make one per field of the first
// line, so "a\tb\rc\td" gives "a\tc\t" and "b\td\t" as Columns, but "a" and "b" as
// FirstLineFields.
std::vector<PString255> SplitText(std::string_view text, TextSplit split) {
    std::vector<PString255> elements;
    if (split == TextSplit::Lines || split == TextSplit::FirstFields) {
        while (!text.empty()) {
            std::string_view line = TakeLine(text, split);
            elements.emplace_back(split == TextSplit::Lines ? line : TakeUntil(line, '\t'));
        }
        return elements;
    }

    if (text.empty()) return elements;
    elements.resize(std::ranges::count(text.substr(0, text.find('\r')), '\t') + 1);
    do {
        std::string_view line = TakeLine(text, split);
        // The first line has fixed the number of columns: extra fields of later lines are dropped,
        // and missing ones add just the tab that keeps the lines aligned.
        for (PString255& column : elements) {
            column.Append(TakeUntil(line, '\t'));
            if (split == TextSplit::Columns) column.Append('\t');
        }
    } while (split == TextSplit::Columns && !text.empty());
    return elements;
}

bool HasSomethingToShow(const TableRow& table) {
    return !table.invisible &&
           std::ranges::any_of(table.fields->descriptors, [](const FieldDescriptor& field) {
               return !field.Has(kFieldInvisible) && field.type != FieldType::Subtable;
           });
}

// An empty span tells the callers to use the real structure.
std::span<const TableTitle> TitlesOf(StructureView view) {
    return view == StructureView::Virtual ? TableTitles() : std::span<const TableTitle>();
}

// Invisible fields are included here; AppendFieldNames filters them.
std::vector<FieldTitle> OwnFieldTitles(const FieldArray& fields) {
    std::vector<FieldTitle> titles;
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
        titles.push_back({fields.Field(field).name, field});
    }
    return titles;
}

}  // namespace

void AppendStringListItems(ValueCell& array, int16_t listId) {
    // Stopping below INT16_MAX matters: an int16_t index could never exceed it, so `<=` would not
    // end the loop.
    for (int16_t index = 1; index < INT16_MAX; ++index) {
        const PString255 item = GetIndStringCached(listId, index);
        if (item.empty() || !ArrayAppendPString(array, item)) return;
    }
}

bool AppendTextListItems(ValueCell& array, int16_t listId) {
    const Handle list = GetResourceChecked("TXT#"_code, listId);
    if (list == nullptr) return false;
    // `rest` points into the resource's block, which must not move while the appends allocate
    // memory.
    const ScopedHandleLock lock(list);
    ByteReader reader(HandleBytes(list), kNativeOrder);
    int count = reader.I16();
    // Ends at the stated count or at the end of the data, whichever comes first. Unlike in a
    // string list, an empty text is appended and does not end the list.
    for (std::string_view rest = AsText(reader.Rest()); count > 0 && !rest.empty(); --count) {
        if (!ArrayAppendPString(array, TakeUntil(rest, '\0'))) break;
    }
    return true;
}

void AppendSplitText(ValueCell& array, std::string_view text, TextSplit split) {
    for (const PString255& element : SplitText(text, split)) {
        if (!ArrayAppendPString(array, element)) return;
    }
}

void AppendTableNames(ValueCell& array, StructureView view) {
    const std::span<const TableTitle> titles = TitlesOf(view);
    for (const TableTitle& entry : titles) {
        if (!IsTableNumber(entry.table)) continue;
        // In process 0 a titled table is listed even when it is invisible or has no field to show.
        const bool shown = CurrentProcessNumber == 0 || HasSomethingToShow(TableRowOf(entry.table));
        if (shown && !ArrayAppendPString(array, entry.title)) return;
    }
    // Names from the directory are a substitute for the titles, not an addition to them.
    if (!titles.empty()) return;
    for (const TableRow& table : TableDirectory) {
        if (!table.invisible && !ArrayAppendPString(array, table.name)) return;
    }
}

void AppendFieldNames(ValueCell& array, int16_t table, StructureView view,
                      std::span<const FieldType> excludedTypes) {
    TableTitle entry{.table = table};
    if (const std::span<const TableTitle> titles = TitlesOf(view); !titles.empty()) {
        // The place counts from 1 and need not equal the table number: place 2 may hold table 5.
        // From here on entry.table is the real number.
        if (table < 1 || table > std::ssize(titles)) return;
        entry = titles[table - 1];
    }
    if (!IsTableNumber(entry.table)) return;
    // `entry` is a copy, so filling in the fields leaves the application's titles untouched.
    if (!entry.fields) entry.fields = OwnFieldTitles(TableFields(entry.table));

    for (const auto& [title, number] : *entry.fields) {
        const FieldDescriptor* const field = FindField(entry.table, number);
        if (field == nullptr || field->Has(kFieldInvisible)) continue;
        if (std::ranges::count(excludedTypes, field->type) != 0) continue;
        if (!ArrayAppendPString(array, title)) return;
    }
}

}  // namespace kz
