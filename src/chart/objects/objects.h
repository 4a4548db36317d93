// Making, copying, disposing of and finding objects, and the lists that hold them. None of these
// calls yields. Those that allocate answer kMemoryFull (or the memory layer's code) and leave the
// caller's state as it was: a failed copy leaves nothing behind.
//
// Object numbers: the document's settings keep the last number given. AddObject gives the object
// the next one and, for a group, each member after it, depth first; copies carry 0 until added.
#pragma once

#include <cstdint>

#include "chart/objects/chart_object.h"
#include "platform/result_or.h"

namespace kz::chart {

// A cleared object of the kind with its default content and the document's default user value;
// null for a number that is no kind.
[[nodiscard]] ChartObject* NewObject(const ChartDocument& document, ChartObjectKind kind);
// The union of the objects' bounds; all zero for an empty list.
DocumentRect ListBounds(const ChartObjectList& objects);
// A group holding `members` (taken over); its bounds are the union of the members' bounds.
[[nodiscard]] ChartObject* NewGroup(const ChartDocument& document, ChartObjectList members);
// A picture object framed by `frame`, following its picture, scaled to its bounds, not linked.
// Takes over `picture`, which is disposed of when the object cannot be made.
[[nodiscard]] ChartObject* NewPictureObject(const ChartDocument& document, OwnedHandle picture,
                                            const DocumentRect& frame);

// A deep copy with id 0 and empty drawing caches; null with the failure's code.
[[nodiscard]] ResultOr<ChartObject*> CopyObject(const ChartObject& object);
// Disposes of the object and all it owns (a group's members too) and clears the variable. A null
// variable is left alone.
void DisposeObject(ChartObject*& object);
// Disposes of a group record and its member list, not the members.
void DisposeGroupShell(ChartObject*& group);

// Lists. A count above kMaxListEntries is refused with kListFull and the list left unchanged.
// A list of `count` empty entries.
[[nodiscard]] ResultOr<ChartObjectList> NewObjectList(int32_t count);
[[nodiscard]] ResultCode SetObjectListCount(int32_t count, ChartObjectList& list);
// Takes the null entries out, keeping the order of the rest.
void CompactObjectList(ChartObjectList& list);
// Adds at the front end (drawn last). Refused with kListFull when the list is full.
[[nodiscard]] ResultCode AppendObject(ChartObject* object, ChartObjectList& list);
// Adds every entry of `source`, shared, not copied; refused whole when the sum would be too many.
[[nodiscard]] ResultCode AppendObjectList(const ChartObjectList& source,
                                          ChartObjectList& destination);
// Deep copies of every object; on failure nothing is left and the code is the answer.
[[nodiscard]] ResultOr<ChartObjectList> CopyObjectList(const ChartObjectList& list);
// Disposes of every object and empties the list.
void DisposeObjectList(ChartObjectList& list);
// Empties a list that only shares its entries, disposing of none of them.
void DisposeListShell(ChartObjectList& list);

// A reference of `table` and `field` whose formula and format name have the given lengths, to be
// filled in by the caller.
FieldReference NewFieldReference(int16_t table, int16_t field, size_t formulaLength,
                                 size_t formatNameLength);
// The reference list of a text block grows and shrinks without the limit of object lists; new
// entries are empty references.
void SetReferenceListCount(size_t count, std::vector<FieldReference>& list);
// The reference list of a text block: entries first..last (counting from 1) copied, each start
// reduced by `shift`.
std::vector<FieldReference> CopyReferenceRange(const std::vector<FieldReference>& source, int first,
                                               int last, int shift);

// Drawing caches: dropped for text, pictures and bitmaps; the list form descends into groups.
void DropImageCache(ChartObject& object);
void DropImageCaches(ChartObjectList& list);

// Appends to the document's objects and numbers the object (and a group's members, depth first).
[[nodiscard]] ResultCode AddObject(ChartDocument& document, ChartObject* object);
// The same for every entry of `list`, whose entries the document then owns; the list is emptied.
[[nodiscard]] ResultCode AddObjects(ChartDocument& document, ChartObjectList& list);

// Pictures linked to a picture field: linked when both table and field are at least 1.
bool PictureLinked(const ChartObject& object);
void GetPictureLink(const ChartObject& object, int16_t& table, int16_t& field);
void SetPictureLink(ChartObject& object, int16_t table, int16_t field);

// Header queries and marks.
bool ObjectIsVisible(const ChartObject& object);
// Hides or shows; a group passes the same to its members at every depth.
void SetObjectVisible(ChartObject& object, bool visible);
int32_t CountSelected(const ChartObjectList& list);
int32_t CountMarked(const ChartObjectList& list);
// Deselecting a graph object also drops the part of the graph that was selected.
void SetObjectSelected(ChartObject& object, bool selected);
// Not recursive.
void SetListSelected(ChartObjectList& list, bool selected);
// These three recurse into groups.
void SetListMarked(ChartObjectList& list, bool on);
void SetListPendingRemoval(ChartObjectList& list, bool on);
void SetListChanged(ChartObjectList& list, bool on);
void SetPendingRemoval(ChartObject& object, bool on);
void SetObjectChanged(ChartObject& object, bool on);
// Marks the object changed and the document's contents changed (bit 0 of its change flags).
void TouchObject(ChartDocument& document, ChartObject& object);
// Stores the value in every object of the list, not in members of groups.
void SetListUserValue(ChartObjectList& list, int32_t value);

enum class SearchGroups : uint8_t { No, Yes };
// The first object with the id; with SearchGroups::Yes the groups of the list are searched in
// order when the list itself has none. Null when there is none.
ChartObject* FindObjectById(const ChartObjectList& list, int32_t id, SearchGroups search);

// Subscriptions. SetObjectLink with an empty name clears the link.
void SetObjectLink(ChartObject& object, const LinkInfo& link);
void ClearObjectLink(ChartObject& object);

// The type code that commands report: text 1, linked object 2, picture 3, bitmap 4, graph 5,
// rectangle 6, polygon 7, oval 8, other arc 9, line 10, group 11.
int16_t GetObjectTypeCode(const ChartObject& object);

}  // namespace kz::chart
