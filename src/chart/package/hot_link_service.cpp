// The data of links whose source is a chart: an open document, a document file or a field value
// holding a chart. The answer is a picture of the objects published under the link's name.
#include <algorithm>
#include <cstring>
#include <limits>

#include "api/entry_block.h"
#include "chart/chart_services.h"
#include "chart/document/clipboard.h"
#include "chart/document/document_stream.h"
#include "chart/document/documents.h"
#include "chart/document/hot_links.h"
#include "chart/package/area_events.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_utilities.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {
namespace {

constexpr int32_t kNoSource = 0;
constexpr int32_t kNoPublication = -1;
constexpr size_t kLongestLinkName = 31;

// The engine keeps the first 30 characters of a link's name, so a publication named with the 31
// that methods may give answers for the link under those.
constexpr size_t kEngineLinkName = 30;

PublishEntry* PublicationAsked(ChartDocument& document, FourCharCode kind, std::string_view name) {
    for (PublishEntry& entry : document.publishList) {
        const std::string_view kept = std::string_view(entry.name).substr(0, kEngineLinkName);
        if (entry.linkKind == kind &&
            toolbox::EqualString(kept, name, LetterCase::Ignore, Diacritics::Ignore)) {
            return &entry;
        }
    }
    return nullptr;
}

int32_t PictureOfLink(ChartDocument& document, const KZHotLinkRequest& request) {
    const size_t length = std::min<size_t>(request.name[0], kLongestLinkName);
    const std::string_view name(reinterpret_cast<const char*>(request.name + 1), length);
    PublishEntry* entry = PublicationAsked(document, request.kind, name);
    if (entry == nullptr || entry->objects.Empty()) return kNoPublication;
    const ResultOr<ByteVector> drawn = PictureOfObjects(document, entry->objects);
    const Handle picture = drawn.Ok() ? NewHandleFrom(drawn.value) : nullptr;
    return picture != nullptr ? Ref32<void>(static_cast<void*>(picture)).Value() : kNoPublication;
}

// A document read from a file for a link is laid out as it would be shown, and its linked
// content follows the current record, so the picture published is the one a user would see.
void PrepareLinkedDocument(ChartDocument& document) {
    ChartHost().ContentReplaced(document);
    RefreshLinkedContent(document, document.objectList);
}

// A hidden document read from the file or the value, asked for the link, and disposed of.
int32_t ServeFromStoredChart(ChartGlobals& globals, int32_t selector, int32_t parameter,
                             const KZHotLinkRequest& request) {
    const ScopedPort keepPort;
    ResultOr<ChartDocument*> made = NewOffscreenDocument(globals);
    if (!made.Ok()) return kNoSource;
    ChartDocument* document = made.value;
    document->hidden = 1;
    SetCurrentDocument(globals, *document);
    bool read = false;
    if (selector == KZPackFileLinkData) {
        read = parameter > 0 && parameter <= std::numeric_limits<FileRef>::max() &&
               ReadDocumentFile(*document, static_cast<FileRef>(parameter)) == kNoError;
        if (read) PrepareLinkedDocument(*document);
    } else if (const Handle value = LiveHandleFromValue(parameter)) {
        read = ReadDocument(*document, HandleBytes(value)) == kNoError;
    }
    const int32_t answer = read ? PictureOfLink(*document, request) : kNoSource;
    CloseDocumentRecord(globals, document);
    return answer;
}

}  // namespace

void ServeHotLinkRequest(ChartGlobals& globals, int32_t selector, int32_t parameter,
                         int32_t* result) {
    const auto* request =
        static_cast<const KZHotLinkRequest*>(Ref32<void>::FromValue(*result).Get());
    if (request == nullptr) return;
    if (selector != KZPackSubscriberLinkData) {
        *result = ServeFromStoredChart(globals, selector, parameter, *request);
        return;
    }
    ChartDocument* document = parameter > 0 ? DocumentFromReference(globals, parameter) : nullptr;
    if (document == nullptr) {
        *result = kNoSource;
        return;
    }
    SetCurrentDocument(globals, *document);
    *result = PictureOfLink(*document, *request);
}

}  // namespace kz::chart
