// The hot links a document publishes: named lists of its objects that the engine offers to
// subscribers elsewhere, kept in `ChartDocument::publishList` in the order they were made. An
// entry shares the document's objects; the copy it keeps for undo after a delete shares them too.
//
// A delete takes the deleted objects out of every entry at once (keeping the list before, for the
// undo); committing the delete withdraws each link left without objects. The engine is reached
// through the document host (document_files.h); its errors come back unchanged and change nothing.
#pragma once

#include <optional>

#include "chart/document/chart_document.h"
#include "chart/document/document_host.h"

namespace kz::chart {

// Table and field of a publication whose objects changed.
constexpr int16_t kObjectsChangedTable = -32000;

// The 36-byte key: data kind and name, the name's field zero after the name.
HotLinkRecord HotLinkKey(const PublishEntry& entry);
void AddHotLinkEntry(ChartDocument& document, PublishEntry entry);
// Unlinks the entry and disposes of it (its lists, not the objects).
void RemoveHotLinkEntry(ChartDocument& document, const PublishEntry& entry);
// The first entry of the same data kind whose name is equal, case and accents aside; or none.
PublishEntry* FindHotLinkEntry(ChartDocument& document, const HotLinkRecord& key);

// Publishes the entry with the fields its objects follow and the subscriptions among them.
[[nodiscard]] ResultCode PublishLinkEntry(ChartDocument& document, PublishEntry& entry,
                                          int16_t table, int16_t field, int32_t value,
                                          const std::string* label);
void RepublishAll(ChartDocument& document, int32_t value, const std::string* label);
void RepublishForField(ChartDocument& document, int16_t table, int16_t field);
void RegisterHotLinks(ChartDocument& document, DocumentHost::Listening listening);
void NotifyHotLinks(ChartDocument& document);
// After an event or a command: each publication that holds an object marked changed since, or that
// lost objects, is announced to the engine, so that its subscribers refresh; the marks of the
// published objects are cleared. May yield.
void AnnounceChangedPublications(ChartDocument& document);
void DisposeHotLinks(ChartDocument& document);

enum class KeepUndoCopy : uint8_t { No, Yes };
// Takes the objects flagged PendingRemoval out of every entry that holds any, republishing it.
void RemoveDeletedFromLinks(ChartDocument& document, KeepUndoCopy keep);
// The same when a delete is committed.
void ClearDeletedFromLinks(ChartDocument& document);
// Drops every entry's undo copy, and withdraws and disposes of the entries left without objects.
void PurgeEmptyLinks(ChartDocument& document);

// The series of a 'TTR ' link's text table, read with the package's date order and decimal point.
struct GraphData;
[[nodiscard]] ResultOr<GraphData> GraphDataOfLinkText(ByteSpan data);

// Subscribers. A subscribed object takes what its link publishes when the stamp has moved on: a
// picture object a 'PICT', a graph a 'TTR ' table; a link that is gone, or data of another kind,
// drops the subscription and the object keeps its content. True when the object changed.
bool UpdateSubscriber(ChartDocument& document, ChartObject& object);
bool UpdateSubscribers(ChartDocument& document, ChartObjectList& objects);
// Gives a picture object a new picture (or none: a picture with an empty frame counts as none);
// an object that follows its picture takes the picture's size, its top left corner staying.
void InstallPicture(ChartObject& object, std::optional<ByteVector> picture);
// Linked pictures take their field's picture in the current record again (without the field's
// trailer or chart data); groups are descended and re-bounded. True when something changed.
bool RefreshLinkedContent(ChartDocument& document, ChartObjectList& objects);

// The subscriptions of the document's objects brought up to date, and with WithReferences the
// linked pictures too; a change marks the document modified and the selection re-bounded.
enum class LinkRefresh : uint8_t { Subscriptions, WithReferences };
void RefreshLinkedObjects(ChartDocument& document, LinkRefresh refresh);

// Whether some object is a text block with field references, a picture linked to a field, or a
// group holding one.
bool HasLinkedContent(const ChartObjectList& objects);
// Turns live content into fixed content: subscriptions dropped, field references taken out of
// text blocks (their text stays as shown), pictures unlinked from their fields. True when
// something changed.
bool FreezeLinkedContent(ChartDocument& document, ChartObjectList& objects);

}  // namespace kz::chart
