/*
 * Publishes chart objects under named links and turns the data of links made elsewhere into
 * objects of the document. Publications live in the document's `publishList`, whose entries point
 * at objects that the document's own list also holds, so an object has to leave those entries
 * before it is disposed of. A subscribed object carries its link on itself instead, and is found
 * again by walking the object list and its groups. Changes to a publication's objects go through
 * one resend step, while links are matched by record for publications and by name alone for
 * removal.
 */
#include "chart/document/publications.h"

#include <algorithm>

#include "chart/chart_results.h"
#include "chart/document/documents.h"
#include "chart/document/graph_creation.h"
#include "chart/document/hot_links.h"
#include "chart/document/insertion.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/engine/engine_calls.h"
#include "chart/graph/graph_messages.h"
#include "chart/objects/objects.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_utilities.h"

namespace kz::chart {
namespace {

// The square a picture link without data shows: 72 points from the page's origin.
constexpr DocumentRect kNoDataSquare{72 * kUnitsPerPoint, 0, 0, 72 * kUnitsPerPoint};

// Case and diacritics don't count: "Resume" and "résumé" name the same link.
bool SameLinkName(std::string_view first, std::string_view second) {
    return toolbox::EqualString(first, second, LetterCase::Ignore, Diacritics::Ignore);
}

// For an entry whose object list has already been changed. The pending flag is set before the
// engine is called, and the host is notified whatever the engine answers.
void SendAgain(ChartDocument& document, PublishEntry& entry) {
    entry.republishPending = 1;
    document.hotLinksChanged = 1;
    DiscardResult(PublishLinkEntry(document, entry, kObjectsChangedTable, 0, 0, nullptr),
                  "the publication stands whatever the engine says");
    ChartHost().NotifyLink(HotLinkKey(entry));
}

// Whether an object of the list, at any depth, follows a link that the engine refuses to chain
// to the publication.
bool FollowsRefusedLink(const HotLinkRecord& publication, const ChartObjectList& objects) {
    return std::ranges::any_of(objects.entries, [&publication](const ChartObject* object) {
        if (object == nullptr) return false;
        // True from the engine call means that the chain is refused. A group is searched even when
        // its own link was accepted, since a member may follow a refused one.
        if (object->link.Subscribed() &&
            ChartEpChainHotLinks(publication,
                                 MakeHotLinkRecord(object->link.dataKind, object->link.name))) {
            return true;
        }
        return object->kind == ChartObjectKind::Group &&
               FollowsRefusedLink(publication, object->As<GroupContent>().members);
    });
}

// The marked objects in drawing order; a marked group stands for its members.
void CollectMarked(const ChartObjectList& list, std::vector<ChartObject*>& marked) {
    for (ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        // A marked group isn't descended, so a member that is marked as well doesn't appear a
        // second time beside its group.
        if (object->Has(ObjectFlag::Mark)) {
            marked.push_back(object);
        } else if (object->kind == ChartObjectKind::Group) {
            CollectMarked(object->As<GroupContent>().members, marked);
        }
    }
}

void MarkEach(const ChartObjectList& list) {
    for (ChartObject* object : list.entries) {
        if (object != nullptr) object->Set(ObjectFlag::Mark, true);
    }
}

ResultOr<ChartObject*> PictureObjectOfLink(ChartDocument& document, const ByteVector& data) {
    // Empty data is tested first, so no frame is read from it. Without data, or with an empty
    // frame, the object gets a null picture and the default square.
    const bool drawn = !data.empty() && !PictureFrame(data).IsEmpty();
    DocumentRect bounds = kNoDataSquare;
    OwnedHandle picture;
    if (drawn) {
        const Rect frame = PictureFrame(data);
        // Only the frame's size is kept, not its position: a frame from (20, 10) to (220, 110)
        // gives an object 200 points wide and 100 high, placed at the origin.
        bounds = {(frame.bottom - frame.top) * kUnitsPerPoint, 0, 0,
                  (frame.right - frame.left) * kUnitsPerPoint};
        picture.reset(NewHandleFrom(data));
        if (picture == nullptr) return {Failure{kMemoryFull}};
    }
    ChartObject* object = NewPictureObject(document, std::move(picture), bounds);
    if (object == nullptr) return {Failure{kMemoryFull}};
    return object;
}

ResultOr<ChartObject*> GraphObjectOfLink(ChartDocument& document, const ByteVector& data) {
    ResultOr<GraphData> table = GraphDataOfLinkText(data);
    if (!table.Ok()) return {Failure{table.code}};
    GraphFromData made;
    const int type = document.settings.newGraphType;
    // A type from the settings that can't be created leaves the default that `GraphFromData`
    // starts with.
    made.chartType = IsCreatableChartType(type) ? type : made.chartType;
    made.series = std::move(table.value.seriesList);
    made.categories = std::move(table.value.categories);
    made.seriesNames = std::move(table.value.seriesNames);
    return MakeGraphObject(document, made);
}

// Compares the name only, not the link's kind, so picture and graph objects under one name both
// count.
bool CarriesLink(const ChartObjectList& list, std::string_view name) {
    return std::ranges::any_of(list.entries, [name](const ChartObject* object) {
        if (object == nullptr) return false;
        if (object->link.Subscribed() && SameLinkName(object->link.name, name)) return true;
        return object->kind == ChartObjectKind::Group &&
               CarriesLink(object->As<GroupContent>().members, name);
    });
}

void FlagLinked(ChartDocument& document, ChartObjectList& list, std::string_view name) {
    for (ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        // An object that matches is flagged as a whole; the members of a matching group are not
        // visited. Pending removal only marks the object here, and disposal comes later.
        if (object->link.Subscribed() && SameLinkName(object->link.name, name)) {
            InvalObject(&document, *object);
            SetPendingRemoval(*object, true);
            SetObjectSelected(*object, false);
        } else if (object->kind == ChartObjectKind::Group) {
            FlagLinked(document, object->As<GroupContent>().members, name);
        }
    }
}

void DropFlaggedFromPublications(ChartDocument& document) {
    for (PublishEntry& entry : document.publishList) {
        // Erases pointers only; the objects still exist at this point. An entry that loses its
        // last object stays in the list and is sent again with no objects.
        const size_t dropped = std::erase_if(entry.objects.entries, [](const ChartObject* object) {
            return object != nullptr && object->Has(ObjectFlag::PendingRemoval);
        });
        if (dropped > 0) SendAgain(document, entry);
    }
}

// A group all of whose members go goes too, so that no group is left empty.
bool FlagEmptiedGroups(ChartObjectList& list) {
    // Starts false for an empty list, so a group that had no members to begin with is not flagged.
    bool all = !list.Empty();
    for (ChartObject* object : list.entries) {
        if (object == nullptr) continue;
        // Inner groups are settled before their own flag is read below. With A flagged beside a
        // group holding only flagged B, the inner group is flagged first, and then the outer one
        // counts as emptied too.
        if (object->kind == ChartObjectKind::Group && !object->Has(ObjectFlag::PendingRemoval) &&
            FlagEmptiedGroups(object->As<GroupContent>().members)) {
            SetPendingRemoval(*object, true);
            SetObjectSelected(*object, false);
        }
        all = all && object->Has(ObjectFlag::PendingRemoval);
    }
    return all;
}

// Disposes of the flagged objects of the list; a group that lost members is bounded again. True
// when the list lost any.
bool DisposeFlagged(ChartDocument& document, ChartObjectList& list) {
    // Tells of losses in this list itself; a loss inside a member group is handled at that group
    // and does not set it.
    bool lost = false;
    for (ChartObject*& object : list.entries) {
        if (object == nullptr) continue;
        if (object->Has(ObjectFlag::PendingRemoval)) {
            DisposeObject(object);
            lost = true;
            continue;
        }
        if (object->kind != ChartObjectKind::Group) continue;
        ChartObjectList& members = object->As<GroupContent>().members;
        if (!DisposeFlagged(document, members)) continue;
        object->bounds = ListBounds(members);
        SetObjectChanged(*object, true);
        InvalObject(&document, *object);
    }
    // Done after the loop, because closing gaps while the entries are being walked would upset the
    // iteration.
    CompactObjectList(list);
    return lost;
}

}  // namespace

bool LinkNameInUse(const HotLinkRecord& link) {
    return ChartEpHotLinkNameInUse(link);
}

// The entry has to be in the document's list before the engine is called, and is taken out again
// on failure. Listening, the modified mark and the notification follow only on success. It does
// not check whether the name is taken.
ResultCode Publish(ChartDocument& document, const HotLinkRecord& link,
                   const ChartObjectList& objects) {
    PublishEntry entry;
    entry.linkKind = link.kind;
    entry.name = link.Name();
    // Copies the pointers, not the objects: the publication shares them with the caller's list.
    entry.objects.entries = objects.entries;
    AddHotLinkEntry(document, std::move(entry));
    PublishEntry& added = document.publishList.back();
    if (const ResultCode code = PublishLinkEntry(document, added, 0, 0, 0, nullptr);
        code != kNoError) {
        RemoveHotLinkEntry(document, added);
        return code;
    }
    const HotLinkRecord key = HotLinkKey(added);
    ChartHost().ListenToLink(document, key, DocumentHost::Listening::Start);
    MarkModified(document);
    ChartHost().NotifyLink(key);
    return kNoError;
}

ResultCode PublishNew(ChartDocument& document, const HotLinkRecord& link,
                      const ChartObjectList& objects) {
    if (LinkNameInUse(link)) return kLinkNameInUse;
    return Publish(document, link, objects);
}

ResultCode CancelPublication(ChartDocument& document, const HotLinkRecord& link) {
    PublishEntry* entry = FindHotLinkEntry(document, link);
    if (entry == nullptr) return kNoSuchLink;
    // Copied while the entry exists, as the host calls below need the key after the entry is
    // removed.
    const HotLinkRecord key = HotLinkKey(*entry);
    RemoveHotLinkEntry(document, *entry);
    DocumentHost& host = ChartHost();
    host.NotifyLink(key);
    host.ListenToLink(document, key, DocumentHost::Listening::Stop);
    host.UnpublishLink(key);
    MarkModified(document);
    return kNoError;
}

ResultCode AddToPublication(ChartDocument& document, const ChartObjectList& objects,
                            const HotLinkRecord& link) {
    PublishEntry* entry = FindHotLinkEntry(document, link);
    if (entry == nullptr) return kNoSuchLink;
    // Tested before any mark or list is touched, so a refusal leaves the publication as it was.
    // Only the new objects are tested.
    if (FollowsRefusedLink(HotLinkKey(*entry), objects)) return kLinkChainRefused;
    // The marks form a union in drawing order without duplicates. If the document holds A, B, C,
    // the publication A and C, and the new objects are C and B, the result is A, B, C. Old marks
    // are cleared first, or unrelated objects would join; they are cleared again afterwards.
    SetListMarked(document.objectList, false);
    MarkEach(entry->objects);
    MarkEach(objects);
    std::vector<ChartObject*> joined;
    CollectMarked(document.objectList, joined);
    SetListMarked(document.objectList, false);
    entry->objects.entries = std::move(joined);
    MarkModified(document);
    SendAgain(document, *entry);
    return kNoError;
}

// `made` stays null on every failure and is set only once the object is in the document. Picture
// links become picture objects, text links become graphs.
ResultCode Subscribe(ChartDocument& document, const HotLinkRecord& link, ChartObject*& made) {
    made = nullptr;
    if (link.kind != kPictureLinkKind && link.kind != kTextLinkKind) return kUnsupportedLinkKind;
    ResultOr<DocumentHost::LinkData> data = ChartHost().GetLinkData(link);
    if (!data.Ok()) return data.code;
    const bool picture = link.kind == kPictureLinkKind;
    ResultOr<ChartObject*> object = picture ? PictureObjectOfLink(document, data.value.data)
                                            : GraphObjectOfLink(document, data.value.data);
    if (!object.Ok()) return object.code;
    // The link is attached before insertion, with the stamp that came with the data, so the object
    // enters the document already subscribed.
    SetObjectLink(*object.value, LinkInfo{data.value.stamp, link.kind, link.Name()});
    InsertOptions options;
    // Only graphs get a placement offset; pictures are inserted with the default options.
    if (!picture) {
        const DocumentPoint offset = NewGraphOffset(document, GraphPlacement::Once);
        options.h = offset.h;
        options.v = offset.v;
    }
    if (const ResultCode code = InsertObject(document, options, object.value); code != kNoError) {
        return code;
    }
    MarkModified(document);
    document.lastAction = static_cast<uint16_t>(DocumentAction::Pasted);
    made = object.value;
    return kNoError;
}

ResultCode SubscribeToLink(ChartDocument& document, const HotLinkRecord& link, ChartObject*& made) {
    made = nullptr;
    const ChartGlobals* globals = CurrentGlobals();
    // Without globals the reference passed to the engine is 0. A link that the engine doesn't
    // accept ends the call before any data is fetched.
    const int32_t reference = globals != nullptr ? ReferenceOfDocument(*globals, document) : 0;
    if (const ResultCode code = ChartEpChooseHotLinkAt(link, reference); code != kNoError) {
        return code;
    }
    return Subscribe(document, link, made);
}

void RemoveLinkedObjects(ChartDocument& document, std::string_view name) {
    // With an empty name or no object following the link, nothing happens: the undo is not
    // committed and the document is not marked modified.
    if (name.empty() || !CarriesLink(document.objectList, name)) return;
    CommitUndo(document);
    FlagLinked(document, document.objectList, name);
    FlagEmptiedGroups(document.objectList);  // the document's own list is no group
    // Flagging has just deselected objects, so the selection is rebuilt while they still exist,
    // and once more after the list has been compacted.
    RebuildSelection(document);
    // Must come before disposal: the entries hold plain pointers, and both the flag test and the
    // resend would otherwise meet objects already disposed of.
    DropFlaggedFromPublications(document);
    DisposeFlagged(document, document.objectList);
    MarkModified(document);
    RebuildSelection(document);
    document.menusDirty = 1;
}

}  // namespace kz::chart
