/*
 * Holds table or field numbers, not names, and orders them by looking up the names in every
 * comparison. Loading fills in the numbers from 1 and sorts them in one go. A renamed table or
 * field therefore needs a new load, and a search by number matches on the name.
 */
#include "foundation/arrays/name_order_arrays.h"

#include <numeric>

#include "db/files/structure.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {

namespace {

void LoadNumbersUpTo(SortedShortArray& array, int16_t count) {
    array.RemoveAll();
    if (array.AddElements(count, NewElements::Uninitialised) < 0) return;
    const std::span<int16_t> numbers = array.Items<int16_t>();
    std::iota(numbers.begin(), numbers.end(), 1);
    array.Sort(SortOrder::Ascending);
}

}  // namespace

void TablesByNameArray::LoadAllTables() {
    LoadNumbersUpTo(*this, TableCount());
}

int TablesByNameArray::Compare(const void* a, const void* b) {
    const auto nameOf = [](const void* element) {
        const auto table = LoadInteger<int16_t>(element);
        // A number that is not a table compares as an empty name.
        return IsTableNumber(table) ? TableName(table) : PStringView();
    };
    return toolbox::CompareText(nameOf(a), nameOf(b));
}

void FieldsByNameArray::LoadTable(int16_t table) {
    // Must be set before loading, since the sort calls Compare, which reads it.
    table_ = table;
    LoadNumbersUpTo(*this, IsTableNumber(table) ? TableFields(table).FieldCount() : 0);
}

int FieldsByNameArray::Compare(const void* a, const void* b) {
    const auto nameOf = [this](const void* element) {
        const FieldDescriptor* const field = FindField(table_, LoadInteger<int16_t>(element));
        return field ? field->name.View() : std::string_view();
    };
    return toolbox::CompareText(nameOf(a), nameOf(b));
}

}  // namespace kz
