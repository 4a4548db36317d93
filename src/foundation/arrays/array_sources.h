// Text arrays filled from resources, texts and the structure. Each appends to an array that the
// caller has made, and stops when memory runs out.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kz {

struct ValueCell;
enum class FieldType : uint8_t;

// The items of a 'STR#' list, up to the first empty one.
void AppendStringListItems(ValueCell& array, int16_t listId);
// The zero-terminated texts of a 'TXT#' resource. False when there is no such resource.
bool AppendTextListItems(ValueCell& array, int16_t listId);

// Lines end with a return and fields with a tab. Plug-ins pass these numbers.
enum class TextSplit : int16_t {
    Lines = 0,
    FirstFields = 1,
    Columns = 2,  // each element has that field of every line, followed by a tab
    FirstLineFields = 3,
};

// Elements are cut to 255 characters.
void AppendSplitText(ValueCell& array, std::string_view text, TextSplit split);

// Virtual is the real structure too while the application has given no titles.
enum class StructureView { Real, Virtual };

// These leave out what is invisible. With StructureView::Virtual, `table` is a place in that view.
void AppendTableNames(ValueCell& array, StructureView view);
void AppendFieldNames(ValueCell& array, int16_t table, StructureView view,
                      std::span<const FieldType> excludedTypes);

}  // namespace kz
