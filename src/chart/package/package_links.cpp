// The package host's side of hot links and field references: the engine's hot-link entry points
// and its values of fields and formulas, in the forms the documents use.
#include <cstring>

#include "chart/document/documents.h"
#include "chart/document/hot_links.h"
#include "chart/engine/engine_calls.h"
#include "chart/package/package_host.h"
#include "chart/text/text_references.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"

namespace kz::chart {
namespace {

// The number of bytes taken from each published field's entry; it must not exceed the size of the
// entry.
constexpr size_t kFieldPairSize = 4;
constexpr size_t kLongestFileName = 31;

// A handle of the entries' bytes for the engine, which frees it once read; 0 for none.
template <typename Entry>
int32_t EntriesForEngine(const std::vector<Entry>& entries, size_t size) {
    if (entries.empty()) return 0;
    Handle handle = toolbox::NewHandle(static_cast<int32_t>(entries.size() * size));
    // A failed allocation gives the same 0 as an empty list, so the publication goes out without
    // these entries.
    if (handle == nullptr) return 0;
    uint8_t* at = HandleBytes(handle).data();
    for (const Entry& entry : entries) {
        // Entries are copied as raw bytes, packed without gaps, so the order and size of their
        // members are part of what the engine reads. Three field pairs of 4 bytes make a 12-byte
        // handle, with the second pair at offset 4.
        std::memcpy(at, &entry, size);
        at += size;
    }
    return Ref32<void>(static_cast<void*>(handle)).Value();
}

struct LinkFile {
    std::string name;
    int16_t folder = 0;
};

// The document's file as the engine keeps a link's source: a plain name within a folder.
LinkFile FileOfLabel(const std::string& path) {
    LinkFile file;
    // Longer names are cut: one of 40 characters keeps its first 31.
    file.name = std::string(host::LastName(path).substr(0, kLongestFileName));
    const ResultOr<VolumeRef> folder = WorkingDirectoryOf(host::ParentFolder(path));
    // The folder stays 0 when no working directory can be had for the path; the name is still
    // sent.
    if (folder.Ok()) file.folder = static_cast<int16_t>(folder.value);
    return file;
}

// Walks the objects depth first. A group may itself be subscribed and also hold subscribed
// members, so the two tests are independent. A failure on one link is dropped and the walk goes
// on.
void FollowSubscriptions(int32_t reference, const ChartObjectList& objects) {
    for (const ChartObject* object : objects.entries) {
        if (object == nullptr) continue;
        if (object->link.Subscribed()) {
            DiscardResult(
                ChartEpChooseHotLinkAt(MakeHotLinkRecord(object->link.dataKind, object->link.name),
                                       reference),
                "a link that is gone leaves its subscriber as it is");
        }
        if (object->kind == ChartObjectKind::Group) {
            FollowSubscriptions(reference, object->As<GroupContent>().members);
        }
    }
}

// The host's methods receive no globals, so the reference comes from those the entry bound for
// this call; it is 0 when none are bound.
int32_t ReferenceOfThe(const ChartDocument& document) {
    const ChartGlobals* globals = CurrentGlobals();
    return globals != nullptr ? ReferenceOfDocument(*globals, document) : 0;
}

ResultOr<std::string> FormattedValue(const ChartValue& value, const FieldReference& reference) {
    const std::string format = GetRefFormat(reference);
    Handle text = nullptr;
    // Without a format text the engine gets null and has only the reference's format kind and
    // number to go by.
    const ResultCode code = ChartEpFormatValue(value, reference.formatKind, reference.format,
                                               format.empty() ? nullptr : &format, text);
    // Ownership is taken before the code is checked, so the text is freed on the error returns
    // too. The string below is a copy made before that happens.
    const OwnedHandle owned(text);
    if (code != kNoError) return {Failure{code}};
    // A call that succeeds but yields no text is still reported as a failure.
    if (owned == nullptr) return {Failure{kNotAvailable}};
    const std::span<uint8_t> bytes = HandleBytes(owned.get());
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

ResultOr<std::string> PackageHost::ReferenceValueText(const FieldReference& reference) {
    ChartValue value;
    ResultCode code = kNoError;
    // The table is tested first, so a reference that names one is read as a field and never
    // evaluated as a formula. A formula must also have field number 0; anything else is not
    // available.
    if (reference.table >= 1) {
        code = ChartEpGetFieldValue(reference.table, reference.field, value);
    } else if (reference.IsFormula() && reference.field == 0) {
        code = ChartEpEvaluateText(GetRefText(reference), value);
    } else {
        code = kNotAvailable;
    }
    if (code != kNoError) return {Failure{code}};
    return FormattedValue(value, reference);
}

void PackageHost::Resubscribe(ChartDocument& document) {
    // The document's own publications are registered before its subscriptions are followed.
    RegisterHotLinks(document, Listening::Start);
    FollowSubscriptions(ReferenceOfThe(document), document.objectList);
}

ResultCode PackageHost::PublishLink(ChartDocument&, const Publication& publication) {
    // Both lists become handles that the engine takes over, so nothing here disposes of them. The
    // fields travel as a 32-bit value, while the subscribers' value is turned back into a handle,
    // null for an empty list.
    const int32_t fieldPairs = EntriesForEngine(publication.fields, kFieldPairSize);
    const auto chained = static_cast<Handle>(
        Ref32<void>::FromValue(EntriesForEngine(publication.subscribers, sizeof(HotLinkRecord)))
            .Get());
    if (publication.label == nullptr) {
        return ChartEpPublishHotLink(publication.key, publication.table, publication.field, 0,
                                     nullptr, fieldPairs, chained);
    }
    // The label is a path; only its last name and folder number are sent. The name is passed by
    // address, so this local must last until the call returns.
    const LinkFile file = FileOfLabel(*publication.label);
    return ChartEpPublishHotLink(publication.key, publication.table, publication.field, file.folder,
                                 &file.name, fieldPairs, chained);
}

void PackageHost::NotifyLink(const HotLinkRecord& key) {
    DiscardResult(ChartEpNotifyHotLink(key), "a link nobody follows needs no news");
}

void PackageHost::ListenToLink(ChartDocument& document, const HotLinkRecord& key,
                               Listening listening) {
    DiscardResult(
        ChartEpSubscribeHotLink(listening == Listening::Start, key, ReferenceOfThe(document)),
        "a link that is gone has nobody to listen to");
}

void PackageHost::UnpublishLink(const HotLinkRecord& key) {
    DiscardResult(ChartEpUnpublishHotLink(key), "a link that is gone is withdrawn already");
}

ResultOr<DocumentHost::LinkData> PackageHost::GetLinkData(const HotLinkRecord& key) {
    int32_t version = 0;
    int32_t data = 0;
    if (const ResultCode code = ChartEpGetHotLinkData(version, data, key); code != kNoError) {
        return {Failure{code}};
    }
    LinkData answer;
    answer.stamp = version;
    // The engine keeps its handle; the document takes a copy.
    if (const Handle handle = LiveHandleFromValue(data)) {
        const std::span<uint8_t> bytes = HandleBytes(handle);
        answer.data.assign(bytes.begin(), bytes.end());
    }
    return answer;
}

}  // namespace kz::chart
