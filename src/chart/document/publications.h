// What users and methods do with hot links: publish some of a document's objects under a name,
// withdraw a publication, add objects to one, take a published link in as a new object that
// follows it, and remove the objects that follow a link. The editor's hot-link menu and the link
// commands of methods both come here. Publications are 'PICT' links (a picture of the objects);
// a subscription takes a 'PICT' link as a picture object and a 'TTR ' link (a text table) as a
// graph of the document's new-graph type.
//
// The engine is reached through the document host (document_host.h) and the engine's hot-link
// calls; its errors come back unchanged and leave the document as it was. Every call may yield.
#pragma once

#include <string_view>

#include "chart/document/chart_document.h"

namespace kz::chart {

// Whether some link of that kind is published under the name, by this document or any other.
bool LinkNameInUse(const HotLinkRecord& link);

// Publishes the objects (a list sharing the document's objects, copied into the publication)
// under the link, which the document then answers for. The document is marked changed.
[[nodiscard]] ResultCode Publish(ChartDocument& document, const HotLinkRecord& link,
                                 const ChartObjectList& objects);
// The same for a name that nobody publishes yet: kLinkNameInUse, changing nothing, otherwise.
[[nodiscard]] ResultCode PublishNew(ChartDocument& document, const HotLinkRecord& link,
                                    const ChartObjectList& objects);
// Withdraws the document's publication of that name: kNoSuchLink when it has none.
[[nodiscard]] ResultCode CancelPublication(ChartDocument& document, const HotLinkRecord& link);
// The objects join the publication, which keeps each object once, in drawing order, and is sent
// again. kNoSuchLink when the document has no such publication; kLinkChainRefused, changing
// nothing, when an object (at any depth) follows a link that the publication would then feed.
[[nodiscard]] ResultCode AddToPublication(ChartDocument& document, const ChartObjectList& objects,
                                          const HotLinkRecord& link);

// The link's data as a new object that follows the link: placed, selected, drawn and undoable,
// the document marked changed and its last action "object created". A 'PICT' link without data
// gives a 72-point square. kUnsupportedLinkKind for any other kind of link.
[[nodiscard]] ResultCode Subscribe(ChartDocument& document, const HotLinkRecord& link,
                                   ChartObject*& made);
// The document follows the link from now on (the engine tells it of changes), and a new object
// shows the link's data as Subscribe makes it.
[[nodiscard]] ResultCode SubscribeToLink(ChartDocument& document, const HotLinkRecord& link,
                                         ChartObject*& made);
// Removes and disposes of every object that follows a link of that name (members of groups too,
// whose groups keep their other members and are bounded again); the publications drop them. The
// selection is rebuilt. Nothing changes, and the document stays unmarked, when none follows it.
void RemoveLinkedObjects(ChartDocument& document, std::string_view name);

}  // namespace kz::chart
