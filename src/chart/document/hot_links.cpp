/*
 * Keeps a document's published links, and its objects that subscribe to links or show fields, in
 * step with the engine. Publishing works on the document's publishList: an entry is known to the
 * host by a key made of its kind and name, and is published again when its objects are removed.
 * Subscribing works on object lists: a stamp that differs from the host's means new data to take,
 * while pictures linked to fields are read again on request. Changes inside groups are passed up
 * through object flags and bounds to the document's change flags. Notification is separate from
 * publishing and waits for AnnounceChangedPublications.
 */
#include "chart/document/hot_links.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "chart/document/chart_data_block.h"
#include "chart/document/clipboard.h"
#include "chart/document/document_files.h"
#include "chart/document/selection.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/graph_record.h"
#include "chart/graph/text_tables.h"
#include "chart/objects/objects.h"
#include "chart/text/reference_display.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/text_utilities.h"

namespace kz::chart {

namespace {

// A bit of the document's changeFlags; it is or-ed in so that the other bits stay as they are.
constexpr uint32_t kContentsChanged = 1;

// A group may have a subscription of its own besides those of its members, so the group test does
// not depend on the link test.
void CollectSubscribers(const ChartObjectList& objects, std::vector<HotLinkRecord>& keys) {
    for (const ChartObject* object : objects.entries) {
        if (object == nullptr) continue;
        if (object->link.Subscribed())
            keys.push_back(MakeHotLinkRecord(object->link.dataKind, object->link.name));
        if (object->kind == ChartObjectKind::Group) {
            CollectSubscribers(object->As<GroupContent>().members, keys);
        }
    }
}

// Looks only at objects listed directly in the entry; a member of a group that is pending removal
// does not count.
bool HoldsDeleted(const PublishEntry& entry) {
    return std::any_of(entry.objects.entries.begin(), entry.objects.entries.end(),
                       [](const ChartObject* object) {
                           return object != nullptr && object->Has(ObjectFlag::PendingRemoval);
                       });
}

// Goes into groups at any depth, so a changed member counts even when its group does not carry the
// flag.
bool HoldsChangedObject(const ChartObjectList& list) {
    return std::ranges::any_of(list.entries, [](const ChartObject* object) {
        if (object->Has(ObjectFlag::Changed)) return true;
        return object->kind == ChartObjectKind::Group &&
               HoldsChangedObject(object->As<GroupContent>().members);
    });
}

void Republished(ChartDocument& document, PublishEntry& entry) {
    // Both flags are needed later: AnnounceChangedPublications gives up early without the
    // document's flag and then notifies only entries with their own. They are set before
    // publishing, so the notice goes out even if the engine refuses.
    document.hotLinksChanged = 1;
    entry.changed = 1;
    DiscardResult(PublishLinkEntry(document, entry, kObjectsChangedTable, 0, 0, nullptr),
                  "the entry stands whatever the engine says");
}

void WithdrawLink(ChartDocument& document, const PublishEntry& entry) {
    DocumentHost& host = ChartHost();
    const HotLinkRecord key = HotLinkKey(entry);
    // The notice goes out while the link is still published, and listening stops before the key is
    // withdrawn. The entry itself stays listed; the caller removes it.
    host.NotifyLink(key);
    host.ListenToLink(document, key, DocumentHost::Listening::Stop);
    host.UnpublishLink(key);
}

enum class LinkTaken : uint8_t { Taken, NotNow, Mismatch };

// The link's data as the object's content. A graph that cannot take its table now keeps its
// subscription and stamp, so that the next update tries again.
LinkTaken TakeLinkData(ChartDocument& document, ChartObject& object, ByteVector data) {
    // Two pairings are accepted: picture data for a picture and text data for a graph. Any other
    // answers Mismatch, on which UpdateSubscriber ends the subscription.
    if (object.link.dataKind == kPictureLinkKind && object.kind == ChartObjectKind::Picture) {
        // Counts as taken even when the data holds an empty picture, in which case InstallPicture
        // leaves the object without one.
        InstallPicture(object, std::move(data));
        return LinkTaken::Taken;
    }
    if (object.link.dataKind != kTextLinkKind || object.kind != ChartObjectKind::Graph) {
        return LinkTaken::Mismatch;
    }
    ResultOr<GraphData> taken = GraphDataOfLinkText(data);
    Graph* graph = object.As<GraphContent>().graph.get();
    if (!taken.Ok() || graph == nullptr) return LinkTaken::NotNow;
    if (SetGraphData(&document, taken.value, *graph) != kNoError) return LinkTaken::NotNow;
    return LinkTaken::Taken;
}

bool RefreshPicture(ChartDocument& document, ChartObject& object) {
    const auto& content = object.As<PictureContent>();
    ResultOr<ByteVector> value =
        ChartHost().ReadFieldPicture(document, content.linkedTable, content.linkedField);
    // A field that cannot be read leaves the picture shown last; an empty one takes it away.
    if (!value.Ok()) return false;
    // Stays unset when the trailer cannot be taken off. InstallPicture then clears the object, and
    // the refresh still counts as a change.
    std::optional<ByteVector> picture;
    ResultOr<ByteVector> bare = CopyPictureWithoutTrailer(value.value);
    if (bare.Ok()) {
        StripChartData(bare.value);
        picture = std::move(bare.value);
    }
    InstallPicture(object, std::move(picture));
    return true;
}

bool RefreshObject(ChartDocument& document, ChartObject& object) {
    bool changed = false;
    if (PictureLinked(object)) {
        changed = RefreshPicture(document, object);
    } else if (object.kind == ChartObjectKind::Group) {
        ChartObjectList& members = object.As<GroupContent>().members;
        changed = RefreshLinkedContent(document, members);
        // Members may have been resized to their new pictures, so the group's bounds are worked
        // out again from them.
        if (changed) object.bounds = ListBounds(members);
    }
    // Set on each level that changed, so that a group is marked along with the member inside it.
    if (changed) object.Set(ObjectFlag::Changed, true);
    return changed;
}

// Cuts one object loose from links and fields while keeping what it shows. Groups are handled by
// recursion, and the answer tells the caller whether anything was cut.
bool FreezeObject(ChartDocument& document, ChartObject& object) {
    bool changed = false;
    if (object.link.Subscribed()) {
        ClearObjectLink(object);
        changed = true;
    }
    switch (object.kind) {
        case ChartObjectKind::Text: {
            // Names shown lose their delimiters and formats: the text keeps what they name.
            if (document.settings.showValues == 0) ShowBareNames(document, object);
            auto& references = object.As<TextContent>().references;
            // Has to be read before the references are cleared, or text that lost its references
            // would not count as changed.
            changed = changed || !references.empty();
            references.clear();
            break;
        }
        case ChartObjectKind::Picture:
            if (PictureLinked(object)) {
                // Only the link is reset, to table and field 0; no other picture is installed.
                SetPictureLink(object, 0, 0);
                changed = true;
            }
            break;
        case ChartObjectKind::Group:
            for (ChartObject* member : object.As<GroupContent>().members.entries) {
                // The loop does not stop at the first change, since each member has to be frozen.
                if (member != nullptr && FreezeObject(document, *member)) changed = true;
            }
            break;
        default: break;
    }
    if (changed) object.Set(ObjectFlag::Changed, true);
    return changed;
}

}  // namespace

ResultOr<GraphData> GraphDataOfLinkText(ByteSpan data) {
    // Views the bytes in place, so the length comes from the span and no terminating zero is
    // needed. The data must outlive the parsing below.
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    // Without globals the cells are read with date order 0 and a full stop as the decimal point.
    const CellReading reading{
        CurrentGlobals() != nullptr ? CurrentGlobals()->dateOrder : int16_t{0},
        CurrentGlobals() != nullptr ? static_cast<char>(CurrentGlobals()->decimalPoint) : '.'};
    ResultOr<TableSeries> series = SeriesFromTable(text, reading);
    if (!series.Ok()) return {Failure{series.code}};
    return GraphDataFromTable(std::move(series.value));
}

HotLinkRecord HotLinkKey(const PublishEntry& entry) {
    return MakeHotLinkRecord(entry.linkKind, entry.name);
}

void AddHotLinkEntry(ChartDocument& document, PublishEntry entry) {
    document.publishList.push_back(std::move(entry));
}

void RemoveHotLinkEntry(ChartDocument& document, const PublishEntry& entry) {
    // The entry is matched by address, not by name, so it has to be a reference into publishList;
    // a copy would remove nothing. Erasing moves later entries down, which makes references to
    // this entry and those after it unusable.
    std::erase_if(document.publishList, [&entry](PublishEntry& listed) {
        if (&listed != &entry) return false;
        DisposeListShell(listed.objects);
        DisposeListShell(listed.previousObjects);
        return true;
    });
}

PublishEntry* FindHotLinkEntry(ChartDocument& document, const HotLinkRecord& key) {
    // Names match without regard to case or diacritics, so "Sales" finds "SALES", but the kind
    // must be equal. The first match in list order wins.
    const std::string name = key.Name();
    for (PublishEntry& entry : document.publishList) {
        if (entry.linkKind == key.kind &&
            toolbox::EqualString(entry.name, name, LetterCase::Ignore, Diacritics::Ignore)) {
            return &entry;
        }
    }
    return nullptr;
}

ResultCode PublishLinkEntry(ChartDocument& document, PublishEntry& entry, int16_t table,
                            int16_t field, int32_t value, const std::string* label) {
    DocumentHost::Publication publication;
    publication.key = HotLinkKey(entry);
    publication.table = table;
    publication.field = field;
    publication.value = value;
    publication.label = label;
    // Field dependencies are gathered only if something in the entry depends on a field.
    // Subscribers are gathered in any case, as a subscribed object need not be tied to a field.
    if (HasLinkedContent(entry.objects)) {
        publication.fields = CollectFieldDependencies(entry.objects);
    }
    CollectSubscribers(entry.objects, publication.subscribers);
    return ChartHost().PublishLink(document, publication);
}

void RepublishAll(ChartDocument& document, int32_t value, const std::string* label) {
    for (PublishEntry& entry : document.publishList) {
        DiscardResult(PublishLinkEntry(document, entry, 0, 0, value, label),
                      "each link is published on its own");
    }
}

void RepublishForField(ChartDocument& document, int16_t table, int16_t field) {
    for (PublishEntry& entry : document.publishList) {
        DiscardResult(PublishLinkEntry(document, entry, table, field, 0, nullptr),
                      "each link is published on its own");
    }
}

void RegisterHotLinks(ChartDocument& document, DocumentHost::Listening listening) {
    for (const PublishEntry& entry : document.publishList) {
        ChartHost().ListenToLink(document, HotLinkKey(entry), listening);
    }
}

void NotifyHotLinks(ChartDocument& document) {
    for (const PublishEntry& entry : document.publishList)
        ChartHost().NotifyLink(HotLinkKey(entry));
}

void AnnounceChangedPublications(ChartDocument& document) {
    // An object can be listed in several entries, so the Changed flags are cleared in a pass of
    // their own after each entry has been examined. Clearing them here would hide the change from
    // a later entry with the same object.
    for (PublishEntry& link : document.publishList) {
        if (!HoldsChangedObject(link.objects)) continue;
        link.changed = 1;
        document.hotLinksChanged = 1;
    }
    for (PublishEntry& link : document.publishList) SetListChanged(link.objects, false);
    // Reading also resets the flag. It may have been set by the loop above or earlier by
    // Republished, when objects were removed.
    if (std::exchange(document.hotLinksChanged, 0) == 0) return;
    for (PublishEntry& link : document.publishList) {
        // The entry's flag is taken back as it is read, so one change leads to one notice.
        if (std::exchange(link.changed, 0) != 0) ChartHost().NotifyLink(HotLinkKey(link));
    }
}

// Frees the lists only. The host is not told here, so ending publication or listening is a
// separate step.
void DisposeHotLinks(ChartDocument& document) {
    for (PublishEntry& entry : document.publishList) {
        DisposeListShell(entry.objects);
        DisposeListShell(entry.previousObjects);
    }
    document.publishList.clear();
}

void RemoveDeletedFromLinks(ChartDocument& document, KeepUndoCopy keep) {
    for (PublishEntry& entry : document.publishList) {
        if (!HoldsDeleted(entry)) continue;
        // Copied before the erase, so that the undo list still holds the objects about to go. It
        // copies pointers, not objects, and replaces any copy kept before.
        if (keep == KeepUndoCopy::Yes) entry.previousObjects.entries = entry.objects.entries;
        std::erase_if(entry.objects.entries, [](const ChartObject* object) {
            return object != nullptr && object->Has(ObjectFlag::PendingRemoval);
        });
        Republished(document, entry);
    }
}

void ClearDeletedFromLinks(ChartDocument& document) {
    for (PublishEntry& entry : document.publishList) {
        if (!HoldsDeleted(entry)) continue;
        // Slots are set to null first and closed up afterwards by CompactObjectList. Unlike
        // RemoveDeletedFromLinks, this keeps no copy for undo.
        for (ChartObject*& object : entry.objects.entries) {
            if (object != nullptr && object->Has(ObjectFlag::PendingRemoval)) object = nullptr;
        }
        CompactObjectList(entry.objects);
        Republished(document, entry);
    }
}

void PurgeEmptyLinks(ChartDocument& document) {
    // The undo lists are dropped for all entries, including those that stay, so a removal can't be
    // undone from them after this.
    for (PublishEntry& entry : document.publishList) DisposeListShell(entry.previousObjects);
    std::vector<PublishEntry>& entries = document.publishList;
    // Runs from the end because removal shifts later entries down: with three entries it visits 2,
    // 1 and 0, and none is skipped.
    for (size_t index = entries.size(); index-- > 0;) {
        if (!entries[index].objects.Empty()) continue;
        // Comes before the removal because the key is built from the entry.
        WithdrawLink(document, entries[index]);
        RemoveHotLinkEntry(document, entries[index]);
    }
}

bool UpdateSubscriber(ChartDocument& document, ChartObject& object) {
    if (!object.link.Subscribed()) return false;
    ResultOr<DocumentHost::LinkData> current =
        ChartHost().GetLinkData(MakeHotLinkRecord(object.link.dataKind, object.link.name));
    bool changed = true;
    if (!current.Ok()) {
        // A link that cannot be read ends the subscription. No content is replaced, but the object
        // still counts as changed because it lost its link.
        ClearObjectLink(object);
    } else if (current.value.stamp == object.link.editionStamp) {
        // An equal stamp means this data was taken before, so nothing is marked.
        changed = false;
    } else {
        switch (TakeLinkData(document, object, std::move(current.value.data))) {
            // Only the data was moved out of the result, so its stamp can still be read here.
            case LinkTaken::Taken: object.link.editionStamp = current.value.stamp; break;
            case LinkTaken::NotNow: changed = false; break;
            case LinkTaken::Mismatch: ClearObjectLink(object); break;
        }
    }
    if (changed) {
        object.Set(ObjectFlag::Changed, true);
        // Set here as well as in UpdateSubscribers, so that updating a single object also marks
        // the document.
        document.changeFlags |= kContentsChanged;
    }
    return changed;
}

bool UpdateSubscribers(ChartDocument& document, ChartObjectList& objects) {
    bool changed = false;
    for (ChartObject* object : objects.entries) {
        if (object == nullptr) continue;
        bool changedHere = UpdateSubscriber(document, *object);
        if (object->kind == ChartObjectKind::Group) {
            ChartObjectList& members = object->As<GroupContent>().members;
            if (UpdateSubscribers(document, members)) {
                changedHere = true;
                object->Set(ObjectFlag::Changed, true);
                object->bounds = ListBounds(members);
            }
        }
        // The object is updated before its result is merged; with the update to the right of the
        // || it would be skipped after the first change.
        changed = changed || changedHere;
    }
    if (changed) document.changeFlags |= kContentsChanged;
    return changed;
}

void InstallPicture(ChartObject& object, std::optional<ByteVector> picture) {
    // The cached image shows the old picture, so it goes before the picture is replaced.
    DropImageCache(object);
    auto& content = object.As<PictureContent>();
    content.picture.reset();
    // A picture with an empty frame is treated like no picture: the old one is already gone and
    // the object keeps its bounds.
    if (picture.has_value() && PictureFrame(*picture).IsEmpty()) picture.reset();
    if (!picture.has_value()) return;
    const Rect frame = PictureFrame(*picture);
    content.picture.reset(NewHandleFrom(*picture));
    // An object of fixed size keeps its bounds, as does one for which no handle could be made.
    if (content.followPicture == 0 || content.picture == nullptr) return;
    DocumentRect& bounds = object.bounds;
    // The top left corner stays put. A frame 100 wide and 50 high puts the right edge 100 *
    // kUnitsPerPoint past the left, and the bottom 50 * kUnitsPerPoint below the top, downwards
    // being negative.
    bounds.right = bounds.left + (frame.right - frame.left) * kUnitsPerPoint;
    bounds.bottom = bounds.top - (frame.bottom - frame.top) * kUnitsPerPoint;
}

bool RefreshLinkedContent(ChartDocument& document, ChartObjectList& objects) {
    // Text references pass this test too, but RefreshObject does nothing for text, so a list with
    // only those is walked and reports no change.
    if (!HasLinkedContent(objects)) return false;
    bool changed = false;
    for (ChartObject* object : objects.entries) {
        if (object != nullptr && RefreshObject(document, *object)) changed = true;
    }
    if (changed) document.changeFlags |= kContentsChanged;
    return changed;
}

void RefreshLinkedObjects(ChartDocument& document, LinkRefresh refresh) {
    // Subscribers are updated whatever the refresh mode. The second refresh stands in its own test
    // so that it also runs when the first has already found a change.
    bool changed = UpdateSubscribers(document, document.objectList);
    if (refresh == LinkRefresh::WithReferences &&
        RefreshLinkedContent(document, document.objectList)) {
        changed = true;
    }
    if (!changed) return;
    MarkModified(document);
    // Pictures may have taken a new size, so the bounds of the selection can be out of date.
    UpdateSelectionBounds(document);
}

bool HasLinkedContent(const ChartObjectList& objects) {
    // Subscriptions do not count here: a graph that subscribes to a link answers false.
    return std::any_of(objects.entries.begin(), objects.entries.end(),
                       [](const ChartObject* object) {
                           if (object == nullptr) return false;
                           switch (object->kind) {
                               case ChartObjectKind::Text:
                                   return !object->As<TextContent>().references.empty();
                               case ChartObjectKind::Picture: return PictureLinked(*object);
                               case ChartObjectKind::Group:
                                   return HasLinkedContent(object->As<GroupContent>().members);
                               default: return false;
                           }
                       });
}

bool FreezeLinkedContent(ChartDocument& document, ChartObjectList& objects) {
    bool changed = false;
    for (ChartObject* object : objects.entries) {
        // FreezeObject is called for each object present, whatever changed before it, so none
        // keeps its link.
        if (object != nullptr && FreezeObject(document, *object)) changed = true;
    }
    if (changed) document.changeFlags |= kContentsChanged;
    return changed;
}

}  // namespace kz::chart
