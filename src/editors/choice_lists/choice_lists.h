// The open structure's choice lists: the directory ('LEKZ' 0, held in ChoiceListDirectory) and one
// 'List' resource for each list, read into and written from hierarchical lists.
//
// Every change of the directory is written through the structure's resource file at once. Indexes
// count from 1 in directory order. None of these calls yields except the dialogs.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/byte_io.h"
#include "platform/pstring.h"
#include "platform/result_code.h"

namespace kz {

struct HierList;
struct HierListItem;

// The first entry whose name equals `name` as names compare, 0 when there is none.
int FindChoiceListIndexByName(PStringView name);
// That entry's id, -1 when there is none.
int16_t FindChoiceListIdByName(PStringView name);
int FindChoiceListIndexById(int16_t id);
// Empty for an index or id that is not listed.
PString31 GetChoiceListNameAtIndex(int index);
PString31 GetChoiceListName(int16_t id);

// With a name, looks it up and sets `id` (0 when it is not listed, and then gives nothing); with
// an empty name, reads the list of that id and sets `name` to the directory's name for it (empty
// when not listed). Gives the stored list.
std::optional<ByteVector> GetChoiceListFromDirectory(PString31& name, int16_t& id);

// Adds the stored list as a 'List' resource and lists it under the name (cut to 31 characters).
// An id of 0 or -1, or one that a list already has, is replaced by a free one. Sets `index` to
// the new entry. On failure nothing is listed and the directory is as it was.
[[nodiscard]] ResultCode AddChoiceList(ByteSpan stored, PStringView name, int16_t& id, int& index);

enum class ListOptions { Leave, Take };
// Empties the list and fills it from the 'List' of that id, with its icon and row height and,
// when asked, whether the user may modify it. A missing list leaves it empty and gives
// kResFileResourceNotFound; damage keeps the items read before it and gives kResFileDamaged.
[[nodiscard]] ResultCode LoadChoiceList(int16_t id, HierList* list, ListOptions options);
// Replaces the 'List' of that id with the list and updates the structure file. When the list
// cannot be written the old one stays; a list nested deeper than a reader takes back, or holding
// itself as a sublist, gives kBadParameter.
[[nodiscard]] ResultCode SaveChoiceList(int16_t id, HierList* list);

// The items of one level and their sublists, ending with the level's end marker; the stream form
// that BLOBs share. Appends to the list; stops at the first damage, keeping what was read, and
// fails the reader. Sets `last` to the last top-level item appended and counts the items read at
// every level.
void ReadHierListItems(ByteReader& reader, HierList* list, HierListItem*& last, int& count);
// The chain from `first`, with the sublists below it. Writes nothing and answers false when it
// nests deeper than a reader takes back, as a list that holds itself as a sublist does.
[[nodiscard]] bool WriteHierListItems(ByteWriter& writer, const HierListItem* first);

// Whether a choice or editing dialog is showing the list of that id, so that it may not be
// replaced beneath it. At most two are shown at once.
bool IsChoiceListInUse(int16_t id);

// The choice dialog. True when the user chose an item, whose text (cut to 80 characters) is
// `text`; false, with `text` empty, when the list does not exist or the dialog is cancelled. When
// the user asks to modify a modifiable list, the result is that of ModifyChoiceList. Yields.
bool ChooseFromChoiceList(int16_t id, PString255& text);
// The editing dialog: true when the list was saved. A list that does not exist sets `id` to -1
// and `text` empty. Yields.
bool ModifyChoiceList(int16_t& id, PString255& text);

}  // namespace kz
