/*
 * Makes, copies, numbers, marks and disposes of chart objects held as raw pointers in lists.
 * Ownership follows the list: deleting a group deletes its members through the destructor, while
 * the shell functions empty a list without touching the objects. A copy is built in two steps,
 * plain values first and then whatever needs its own handle, graph or member list, and CopyObject
 * and CopyObjectList call each other to descend into groups. Objects get their numbers from the
 * document's counter when they are added to it. Null entries may stand in a list, and the loops
 * that read objects pass over them.
 */
#include "chart/objects/objects.h"

#include <algorithm>

#include "chart/chart_results.h"
#include "chart/document/chart_document.h"
#include "chart/graph/graph_record.h"

namespace kz::chart {

// The vertical coordinate grows upward here, so the union takes the larger top and the smaller
// bottom. Members with top 50, bottom 40 and top 30, bottom 10 give top 50, bottom 10.
DocumentRect ListBounds(const ChartObjectList& members) {
    // The first member found seeds the result. Starting from a zero rectangle would pull the
    // origin into the union: the bottom of members lying between 10 and 50 would come out as 0.
    bool first = true;
    DocumentRect bounds;
    for (const ChartObject* member : members.entries) {
        if (member == nullptr) continue;
        const DocumentRect& next = member->bounds;
        if (first) {
            bounds = next;
            first = false;
            continue;
        }
        bounds.top = std::max(bounds.top, next.top);
        bounds.left = std::min(bounds.left, next.left);
        bounds.bottom = std::min(bounds.bottom, next.bottom);
        bounds.right = std::max(bounds.right, next.right);
    }
    return bounds;
}

namespace {

// A copy of the handle's bytes; a null handle copies to null.
ResultOr<OwnedHandle> CopyOwnedHandle(const OwnedHandle& handle) {
    if (handle == nullptr) return OwnedHandle{};
    // A null source has already been answered as a success above, so a null copy here can only
    // mean that the allocation failed.
    OwnedHandle copy(toolbox::CopyHandle(handle.get()));
    if (copy == nullptr) return {Failure{kMemoryFull}};
    return copy;
}

// The handle is copied first because it is the only step that can fail; on failure `to` has not
// been touched.
ResultCode CopyImage(const ImageRecord& from, ImageRecord& to) {
    ResultOr<OwnedHandle> pixels = CopyOwnedHandle(from.pixels);
    if (!pixels.Ok()) return pixels.code;
    to.pixels = std::move(pixels.value);
    to.size = from.size;
    // The copy's pixels live in a handle of their own, so the source's value for this field is not
    // carried over.
    to.temporaryMemory = 0;
    to.depth = from.depth;
    to.rowBytes = from.rowBytes;
    to.bounds = from.bounds;
    return kNoError;
}

// The parts of the content that live in handles; the rest is copied with the record.
ResultCode CopyContentHandles(const ChartObject& from, ChartObject& to) {
    // Runs after CopyPlainContent and relies on `to` already holding the content type of
    // `from.kind`. On failure `to` keeps what it had, and CopyObject throws the whole copy away.
    switch (from.kind) {
        case ChartObjectKind::Picture: {
            ResultOr<OwnedHandle> picture = CopyOwnedHandle(from.As<PictureContent>().picture);
            if (!picture.Ok()) return picture.code;
            to.As<PictureContent>().picture = std::move(picture.value);
            return kNoError;
        }
        case ChartObjectKind::Graph: {
            const GraphPointer& graph = from.As<GraphContent>().graph;
            // A graph object without a graph is copied as one without a graph, not treated as an
            // error.
            if (graph == nullptr) return kNoError;
            ResultOr<GraphPointer> copy = CopyGraph(*graph);
            if (!copy.Ok()) return copy.code;
            to.As<GraphContent>().graph = std::move(copy.value);
            return kNoError;
        }
        case ChartObjectKind::Bitmap:
            return CopyImage(from.As<BitmapContent>().pixels, to.As<BitmapContent>().pixels);
        case ChartObjectKind::Group: {
            // Goes back through CopyObject for each member, so nested groups are copied to their
            // full depth and share no object with the source.
            ResultOr<ChartObjectList> members = CopyObjectList(from.As<GroupContent>().members);
            if (!members.Ok()) return members.code;
            to.As<GroupContent>().members = std::move(members.value);
            return kNoError;
        }
        default: return kNoError;
    }
}

// Copies what needs no handle of its own.
void CopyPlainContent(const ChartObject& from, ChartObject& to) {
    // The visit is driven by the content type that `from` holds. The named cases pick their fields
    // one by one so that handles and drawing caches are left out: the handles are copied in
    // CopyContentHandles, and the caches stay empty in the copy.
    std::visit(
        [&to](const auto& part) {
            using Part = std::decay_t<decltype(part)>;
            Part& copy = to.As<Part>();
            if constexpr (std::is_same_v<Part, TextContent>) {
                copy.textBlock = part.textBlock;
                copy.references = part.references;
                copy.framePen = part.framePen;
            } else if constexpr (std::is_same_v<Part, PictureContent>) {
                copy.followPicture = part.followPicture;
                copy.placement = part.placement;
                copy.linkedTable = part.linkedTable;
                copy.linkedField = part.linkedField;
            } else if constexpr (std::is_same_v<Part, BitmapContent>) {
                copy.sourceRect = part.sourceRect;
                copy.drawnRect = part.drawnRect;
                copy.reserved = part.reserved;
                copy.colourKind = part.colourKind;
                copy.colour = part.colour;
                copy.shade = part.shade;
            } else if constexpr (std::is_copy_assignable_v<Part>) {
                // Types that cannot be copy-assigned fall through without any action.
                copy = part;
            }
        },
        from.content);
}

// The counter is raised before it is used, so it always holds the last number given. With the
// counter at 7, a group of two plain members becomes 8, its members 9 and 10, and the counter ends
// at 10.
void NumberObject(ChartDocument& document, ChartObject& object) {
    object.id = ++document.settings.lastObjectId;
    if (object.kind != ChartObjectKind::Group) return;
    for (ChartObject* member : object.As<GroupContent>().members.entries) {
        if (member != nullptr) NumberObject(document, *member);
    }
}

// Visits a group before its members. The object's kind is read after the visit, so `visit` must
// not delete the object, nor may it add or remove entries in the list being walked.
template <typename Visit>
void ForEachDeep(ChartObjectList& list, const Visit& visit) {
    for (ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        visit(*object);
        if (object->kind == ChartObjectKind::Group) {
            ForEachDeep(object->As<GroupContent>().members, visit);
        }
    }
}

}  // namespace

ChartObject::~ChartObject() {
    // Only a group has members to delete; for other kinds get_if answers null. A member that is
    // itself a group runs this destructor again, which clears the whole tree. Anyone who wants to
    // keep the members must empty the list first, as DisposeGroupShell does.
    if (auto* group = std::get_if<GroupContent>(&content)) DisposeObjectList(group->members);
}

ChartObject* NewObject(const ChartDocument& document, ChartObjectKind kind) {
    // A record size of 0 marks a number that is no kind. The test comes before the allocation, so
    // there is nothing to free.
    if (ObjectRecordSize(static_cast<int>(kind)) == 0) return nullptr;
    auto* object = new ChartObject;
    object->kind = kind;
    object->content = ContentOfKind(kind);
    object->userValue = document.settings.defaultUserValue;
    if (kind == ChartObjectKind::Line) {
        auto& line = object->As<LineContent>();
        line.lineEnds = document.settings.defaultLineEnds;
        line.arrows = static_cast<LineArrows>(document.settings.defaultArrows);
    }
    return object;
}

ChartObject* NewGroup(const ChartDocument& document, ChartObjectList members) {
    ChartObject* group = NewObject(document, ChartObjectKind::Group);
    // The bounds must be taken before the move on the next line, which leaves `members` without
    // entries. They are computed once here and do not follow later changes to the members.
    group->bounds = ListBounds(members);
    group->As<GroupContent>().members = std::move(members);
    return group;
}

ChartObject* NewPictureObject(const ChartDocument& document, OwnedHandle picture,
                              const DocumentRect& frame) {
    ChartObject* object = NewObject(document, ChartObjectKind::Picture);
    object->bounds = frame;
    object->As<PictureContent>().picture = std::move(picture);
    return object;
}

// The flags are copied as they stand, so a copy of a selected or hidden object is selected or
// hidden too. The id is not copied, for the object or for members of a group, which pass through
// here as well.
ResultOr<ChartObject*> CopyObject(const ChartObject& object) {
    ChartObject* copy = new ChartObject;
    copy->kind = object.kind;
    copy->flags = object.flags;
    copy->userValue = object.userValue;
    copy->bounds = object.bounds;
    copy->angle = object.angle;
    copy->link = object.link;
    // Puts the right content type in place before the two copy steps, which both reach it through
    // As.
    copy->content = ContentOfKind(object.kind);
    CopyPlainContent(object, *copy);
    if (const ResultCode result = CopyContentHandles(object, *copy); result != kNoError) {
        // Frees the parts that were already copied along with the new object, so the caller only
        // has the code to deal with.
        DisposeObject(copy);
        return {Failure{result}};
    }
    return copy;
}

// Takes the pointer by reference so that the caller's variable cannot keep the address of a
// deleted object.
void DisposeObject(ChartObject*& object) {
    delete object;
    object = nullptr;
}

void DisposeGroupShell(ChartObject*& group) {
    if (group == nullptr) return;
    if (auto* members = std::get_if<GroupContent>(&group->content)) {
        // The list has to be emptied before the group is deleted; otherwise the destructor would
        // delete the members that the caller means to keep.
        DisposeListShell(members->members);
    }
    DisposeObject(group);
}

ResultOr<ChartObjectList> NewObjectList(int32_t count) {
    ChartObjectList list;
    if (const ResultCode result = SetObjectListCount(count, list); result != kNoError) {
        return {Failure{result}};
    }
    return list;
}

// Growing adds null entries. Shrinking only forgets the pointers past `count` and deletes nothing,
// so the objects there must have another owner or be disposed of beforehand.
ResultCode SetObjectListCount(int32_t count, ChartObjectList& list) {
    if (count < 0 || count > kMaxListEntries) return kListFull;
    list.entries.resize(static_cast<size_t>(count), nullptr);
    return kNoError;
}

void CompactObjectList(ChartObjectList& list) {
    std::erase(list.entries, nullptr);
}

ResultCode AppendObject(ChartObject* object, ChartObjectList& list) {
    if (list.Count() >= kMaxListEntries) return kListFull;
    list.entries.push_back(object);
    return kNoError;
}

ResultCode AppendObjectList(const ChartObjectList& source, ChartObjectList& destination) {
    // The sum is tested before anything is inserted, so a refusal never leaves part of `source` in
    // the destination. After a success both lists hold the same pointers, and only one of them may
    // dispose of the objects.
    if (source.Count() + destination.Count() > kMaxListEntries) return kListFull;
    destination.entries.insert(destination.entries.end(), source.entries.begin(),
                               source.entries.end());
    return kNoError;
}

ResultOr<ChartObjectList> CopyObjectList(const ChartObjectList& list) {
    ChartObjectList copy;
    copy.entries.reserve(list.entries.size());
    for (const ChartObject* object : list.entries) {
        if (object == nullptr) {
            // Null entries are kept, so an object's position in the copy matches its position in
            // the source.
            copy.entries.push_back(nullptr);
            continue;
        }
        ResultOr<ChartObject*> one = CopyObject(*object);
        if (!one.Ok()) {
            // Deletes the copies made so far; the source objects are untouched.
            DisposeObjectList(copy);
            return {Failure{one.code}};
        }
        copy.entries.push_back(one.value);
    }
    return copy;
}

void DisposeObjectList(ChartObjectList& list) {
    // The entries are moved out first, so the list is already empty while its objects are being
    // deleted.
    std::vector<ChartObject*> entries = std::move(list.entries);
    list.entries.clear();
    for (ChartObject*& object : entries) DisposeObject(object);
}

void DisposeListShell(ChartObjectList& list) {
    list.entries.clear();
}

FieldReference NewFieldReference(int16_t table, int16_t field, size_t formulaLength,
                                 size_t formatNameLength) {
    FieldReference reference;
    reference.table = table;
    reference.field = field;
    // The text is filled with zero characters, which gives the caller a buffer of the final length
    // to write into.
    reference.formula.assign(formulaLength, '\0');
    reference.formatName.assign(formatNameLength, '\0');
    return reference;
}

void SetReferenceListCount(size_t count, std::vector<FieldReference>& list) {
    list.resize(count);
}

std::vector<FieldReference> CopyReferenceRange(const std::vector<FieldReference>& source, int first,
                                               int last, int shift) {
    std::vector<FieldReference> copy;
    // The range is clamped to the entries that exist: 0 to 9 on a list of five copies entries 1 to
    // 5. A range that ends before it begins yields an empty list.
    const int from = std::max(first, 1);
    const int to = std::min(last, static_cast<int>(source.size()));
    for (int index = from; index <= to; ++index) {
        FieldReference reference = source[static_cast<size_t>(index - 1)];
        // Makes the start relative to the piece being cut out: a start of 12 with a shift of 10
        // becomes 2. The source keeps its own value.
        reference.start = static_cast<int16_t>(reference.start - shift);
        copy.push_back(std::move(reference));
    }
    return copy;
}

void DropImageCache(ChartObject& object) {
    // Cache answers null for an object that has no drawing cache, so this can be called for every
    // kind.
    if (ImageRecord* cache = object.Cache()) cache->Drop();
}

void DropImageCaches(ChartObjectList& list) {
    ForEachDeep(list, [](ChartObject& object) { DropImageCache(object); });
}

// `object` must not be null, because numbering reads it. On failure it has not been added or
// numbered and still belongs to the caller.
ResultCode AddObject(ChartDocument& document, ChartObject* object) {
    if (const ResultCode result = AppendObject(object, document.objectList); result != kNoError) {
        return result;
    }
    NumberObject(document, *object);
    return kNoError;
}

ResultCode AddObjects(ChartDocument& document, ChartObjectList& list) {
    if (const ResultCode result = AppendObjectList(list, document.objectList); result != kNoError) {
        return result;
    }
    for (ChartObject* object : list.entries) {
        if (object != nullptr) NumberObject(document, *object);
    }
    // Comes last because the numbering loop still walks `list`. Emptying it leaves the document as
    // the one owner; after a refusal above, the list keeps its entries and the caller keeps the
    // objects.
    DisposeListShell(list);
    return kNoError;
}

bool PictureLinked(const ChartObject& object) {
    if (object.kind != ChartObjectKind::Picture) return false;
    const auto& picture = object.As<PictureContent>();
    return picture.linkedTable >= 1 && picture.linkedField >= 1;
}

void GetPictureLink(const ChartObject& object, int16_t& table, int16_t& field) {
    table = field = 0;
    if (object.kind != ChartObjectKind::Picture) return;
    table = object.As<PictureContent>().linkedTable;
    field = object.As<PictureContent>().linkedField;
}

// The numbers are stored unchecked. A table or field below 1 therefore leaves a picture that
// PictureLinked reports as not linked.
void SetPictureLink(ChartObject& object, int16_t table, int16_t field) {
    if (object.kind != ChartObjectKind::Picture) return;
    object.As<PictureContent>().linkedTable = table;
    object.As<PictureContent>().linkedField = field;
}

bool ObjectIsVisible(const ChartObject& object) {
    return !object.Has(ObjectFlag::Hidden);
}

// The stored flag is the opposite of the argument. Showing a group also shows members that had
// been hidden on their own, since their earlier state is not kept.
void SetObjectVisible(ChartObject& object, bool visible) {
    object.Set(ObjectFlag::Hidden, !visible);
    if (object.kind != ChartObjectKind::Group) return;
    ForEachDeep(object.As<GroupContent>().members,
                [visible](ChartObject& member) { member.Set(ObjectFlag::Hidden, !visible); });
}

namespace {

// Counts entries of the list itself; a flagged member inside a group is not counted.
int32_t CountWith(const ChartObjectList& list, ObjectFlag flag) {
    return static_cast<int32_t>(std::count_if(
        list.entries.begin(), list.entries.end(),
        [flag](const ChartObject* object) { return object != nullptr && object->Has(flag); }));
}

void SetDeep(ChartObject& object, ObjectFlag flag, bool on) {
    // The object is set here because ForEachDeep below only reaches the members, not the group
    // that holds them.
    object.Set(flag, on);
    if (object.kind != ChartObjectKind::Group) return;
    ForEachDeep(object.As<GroupContent>().members,
                [flag, on](ChartObject& member) { member.Set(flag, on); });
}

void SetListDeep(ChartObjectList& list, ObjectFlag flag, bool on) {
    ForEachDeep(list, [flag, on](ChartObject& object) { object.Set(flag, on); });
}

}  // namespace

int32_t CountSelected(const ChartObjectList& list) {
    return CountWith(list, ObjectFlag::Selected);
}

int32_t CountMarked(const ChartObjectList& list) {
    return CountWith(list, ObjectFlag::Mark);
}

void SetObjectSelected(ChartObject& object, bool selected) {
    object.Set(ObjectFlag::Selected, selected);
    // Selecting leaves the graph's selected part as it is; only deselecting goes on to clear it.
    if (selected || object.kind != ChartObjectKind::Graph) return;
    if (Graph* graph = object.As<GraphContent>().graph.get()) ClearSelectedPart(*graph);
}

void SetListSelected(ChartObjectList& list, bool selected) {
    for (ChartObject* object : list.entries) {
        if (object != nullptr) SetObjectSelected(*object, selected);
    }
}

void SetListMarked(ChartObjectList& list, bool on) {
    SetListDeep(list, ObjectFlag::Mark, on);
}

void SetListPendingRemoval(ChartObjectList& list, bool on) {
    SetListDeep(list, ObjectFlag::PendingRemoval, on);
}

void SetListChanged(ChartObjectList& list, bool on) {
    SetListDeep(list, ObjectFlag::Changed, on);
}

void SetPendingRemoval(ChartObject& object, bool on) {
    SetDeep(object, ObjectFlag::PendingRemoval, on);
}

void SetObjectChanged(ChartObject& object, bool on) {
    SetDeep(object, ObjectFlag::Changed, on);
}

// Unlike SetObjectChanged, this flags the object alone and not the members of a group.
void TouchObject(ChartDocument& document, ChartObject& object) {
    constexpr uint32_t kContentsChanged = 1;
    object.Set(ObjectFlag::Changed, true);
    document.changeFlags |= kContentsChanged;
}

void SetListUserValue(ChartObjectList& list, int32_t value) {
    for (ChartObject* object : list.entries) {
        if (object != nullptr) object->userValue = value;
    }
}

// The whole list is tested before any group is entered, so a match at this level wins over one
// inside an earlier group. Among groups the order decides: a match deep in the first group is
// found before a direct member of the second.
ChartObject* FindObjectById(const ChartObjectList& list, int32_t id, SearchGroups search) {
    for (ChartObject* object : list.entries) {
        if (object != nullptr && object->id == id) return object;
    }
    if (search == SearchGroups::No) return nullptr;
    for (ChartObject* object : list.entries) {
        if (object == nullptr || object->kind != ChartObjectKind::Group) continue;
        if (ChartObject* found = FindObjectById(object->As<GroupContent>().members, id, search)) {
            return found;
        }
    }
    return nullptr;
}

void SetObjectLink(ChartObject& object, const LinkInfo& link) {
    object.link = link;
    // A longer name is cut to the limit, not refused.
    if (object.link.name.size() > kMaxLinkNameLength) object.link.name.resize(kMaxLinkNameLength);
    // Without a subscription the whole link is reset, so no leftover values from `link` stay
    // behind.
    if (!object.link.Subscribed()) object.link = LinkInfo{};
}

void ClearObjectLink(ChartObject& object) {
    object.link = LinkInfo{};
}

int16_t GetObjectTypeCode(const ChartObject& object) {
    constexpr int16_t kLinkedCode = 2;
    int16_t code = 0;
    switch (object.kind) {
        case ChartObjectKind::Text: code = 1; break;
        case ChartObjectKind::Picture: code = 3; break;
        case ChartObjectKind::Bitmap: code = 4; break;
        case ChartObjectKind::Graph: code = 5; break;
        case ChartObjectKind::Rectangle: code = 6; break;
        case ChartObjectKind::Polygon: code = 7; break;
        case ChartObjectKind::Arc: {
            const int16_t angle = object.As<ArcContent>().arcAngle;
            // A full turn in either direction counts as an oval: 360 and -360 give 8, while 90
            // gives 9.
            code = angle == 360 || angle == -360 ? 8 : 9;
            break;
        }
        case ChartObjectKind::Line: code = 10; break;
        case ChartObjectKind::Group: code = 11; break;
    }
    // A subscribed link replaces the kind's own code, so a linked picture reports 2 and not 3. A
    // kind that matched no case keeps 0 even when it is linked.
    return code != 0 && object.link.Subscribed() ? kLinkedCode : code;
}

}  // namespace kz::chart
