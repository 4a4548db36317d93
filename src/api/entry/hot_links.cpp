// Hot links: packages publish named, typed data, chain links to one another and to fields, and
// subscribe their areas to them. Every selector but the reachability test cuts the name in the
// block to the length that links are kept under, and looks the link up by it and the kind in
// number1.
#include <algorithm>
#include <cstring>

#include "api/entry/selector_table.h"
#include "api/packages/hot_links.h"
#include "api/packages/package_table.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

constexpr FourCharCode kAnyKind = "****"_code;
constexpr int16_t kEveryFieldOfTable = -2;
constexpr int16_t kEveryFieldOfRecord = -3;

// The link named in the block; the name there is cut as links are kept.
int FindBlockLink(EntryParamBlock& block) {
    block.result = KZResultOk;
    PStringRef name = BlockName(block);
    if (name.size() > kHotLinkNameLength) name.Assign(name.View().substr(0, kHotLinkNameLength));
    return FindHotLink(name.View(), static_cast<FourCharCode>(block.number1));
}

// Entries of the caller's handle, which the engine frees once it has read them.
template <typename Entry>
std::vector<Entry> TakeHandleEntries(int32_t value) {
    std::vector<Entry> entries;
    Handle handle = LiveHandleFromValue(value);
    if (handle == nullptr) return entries;
    const auto bytes = HandleBytes(handle);
    entries.resize(bytes.size() / sizeof(Entry));
    if (!entries.empty()) std::memcpy(entries.data(), bytes.data(), entries.size() * sizeof(Entry));
    TbDisposeHandle(handle);
    return entries;
}

struct ChainedLinkName {
    uint32_t kind;
    uint8_t name[32];
};
static_assert(sizeof(ChainedLinkName) == 36);

struct FieldPair {
    int16_t table;
    int16_t field;
};

void SetChainedLinks(HotLinkEntry& link, int32_t value) {
    link.dependsOn.clear();
    for (const ChainedLinkName& chained : TakeHandleEntries<ChainedLinkName>(value)) {
        const PStringView name(
            std::string_view(reinterpret_cast<const char*>(chained.name + 1),
                             std::min<size_t>(chained.name[0], sizeof chained.name - 1)));
        if (const int number = FindHotLink(name, chained.kind)) {
            link.dependsOn.push_back(static_cast<int16_t>(number));
        }
    }
}

// Pairs that name no table or field of the structure are passed over.
void SetFieldMasks(std::vector<TableFieldMap>& masks, bool& allFields, int32_t value) {
    masks.clear();
    allFields = false;
    for (const auto [table, field] : TakeHandleEntries<FieldPair>(value)) {
        if (table == kEveryFieldOfTable || table == kEveryFieldOfRecord) {
            allFields = true;
        } else if (IsTableNumber(table) && TableFields(table).HasField(field)) {
            if (masks.size() < static_cast<size_t>(table)) masks.resize(table, TableFieldMap{});
            masks[table - 1][field / 8] |= static_cast<uint8_t>(1 << (field % 8));
        }
    }
}

// The areas that follow the link take its new dependencies.
void RebuildAreasOf(int number) {
    for (FieldWatchEntry& area : FieldWatchList()) {
        if (std::ranges::count(area.links, number) == 0) continue;
        const std::vector<int16_t> links = std::exchange(area.links, {});
        area.fields.clear();
        area.allFields = false;
        for (const int16_t link : links) MergeLinkIntoSubscriber(link, area);
    }
}

HotLinkSource FileSource(EntryParamBlock& block) {
    return {.fromField = false,
            .field = 0,
            .record = 0,
            .fileName = BlockAlpha(block).View().substr(0, PString31::capacity()),
            .folder = static_cast<int16_t>(block.number3)};
}

// A publication without a file makes the publisher itself the source, and remembers the source
// it had unless that was a record not yet saved.
void SetPublishedSource(HotLinkEntry& link, EntryParamBlock& block) {
    if (block.number2 != 0) {
        link.source = FileSource(block);
        link.previousSource.reset();
        return;
    }
    const HotLinkSource publisher;
    if (link.source == publisher) return;
    if (!(link.source.fromField && link.source.record == HotLinkSource::kNewRecord)) {
        link.previousSource = link.source;
    }
    link.source = publisher;
}

void EpPublishHotLink(EntryParamBlock& block) {
    int number = FindBlockLink(block);
    if (number == 0) {
        if (block.table == KZHotLinkUpdateOnly) {
            block.result = KZResultNoHotLink;
            return;
        }
        HotLinkEntry link{.name = BlockName(block).View(),
                          .kind = static_cast<FourCharCode>(block.number1),
                          .owner = CurrentPackageKey,
                          .version = 1};
        if (block.number2 != 0) link.source = FileSource(block);
        HotLinkList().push_back(std::move(link));
        number = static_cast<int>(HotLinkList().size());
    } else if (block.integer == KZHotLinkCreateOnly) {
        block.result = KZResultHotLinkExists;
        return;
    } else if (block.table != KZHotLinkUpdateOnly) {
        SetPublishedSource(HotLinkAt(number), block);
    }
    HotLinkEntry& link = HotLinkAt(number);
    const bool chainsChange = block.reference.Value() != KZHotLinkNoChange;
    const bool fieldsChange = block.number4 != KZHotLinkNoChange;
    if (chainsChange) SetChainedLinks(link, block.reference.Value());
    if (fieldsChange) SetFieldMasks(link.fields, link.allFields, block.number4);
    if (chainsChange || fieldsChange) RebuildAreasOf(number);
    WriteHotLinksFile();
}

void EpUnpublishHotLink(EntryParamBlock& block) {
    const int number = FindBlockLink(block);
    if (number == 0) {
        block.result = KZResultNoHotLink;
        return;
    }
    DeleteHotLink(number);
    WriteHotLinksFile();
}

void EpNotifyHotLink(EntryParamBlock& block) {
    if (const int number = FindBlockLink(block)) {
        MarkHotLinkChanged(number);
    } else {
        block.result = KZResultNoHotLink;
    }
}

// The cached data while the link has not changed; otherwise the publisher is asked on behalf of
// the newest subscriber. A link that nobody can give data for goes.
void EpGetHotLinkData(EntryParamBlock& block) {
    const int number = FindBlockLink(block);
    block.reference = Ref32<void>(nullptr);
    block.number2 = 0;
    if (number == 0) {
        block.result = KZResultNoHotLink;
        return;
    }
    HotLinkEntry& link = HotLinkAt(number);
    if (link.version != link.cachedVersion || link.cachedData == nullptr) {
        if (link.subscribers.empty() && !(link.source.fromField && link.source.table == 0)) {
            // Records and files as sources are not read by this engine yet.
            block.result = KZResultNotAvailable;
            return;
        }
        if (link.subscribers.empty()) {
            DeleteHotLink(number);
            WriteHotLinksFile();
            block.result = KZResultNoHotLink;
            return;
        }
        const int32_t answer = NotifyPackageHotLink(link.owner, KZPackSubscriberLinkData,
                                                    link.subscribers.back(), link.name, link.kind);
        HotLinkEntry& asked = HotLinkAt(number);
        if (asked.cachedData != nullptr) TbDisposeHandle(asked.cachedData);
        asked.cachedData = LiveHandleFromValue(answer);
        asked.cachedVersion = asked.version;
    }
    const HotLinkEntry& answered = HotLinkAt(number);
    block.reference = Ref32<void>(static_cast<void*>(answered.cachedData));
    block.number2 = answered.cachedVersion;
}

// With a name: the area at number3 follows that link. With the kind "****": the area watches the
// fields of the pairs at number4 and those of the links it follows. Without a name the user would
// choose in a dialog, which this engine does not show yet.
void EpChooseHotLink(EntryParamBlock& block) {
    block.result = KZResultOk;
    const auto kind = static_cast<FourCharCode>(block.number1);
    const int32_t area = block.number3;
    if (kind == kAnyKind) {
        FieldWatchEntry& record = AreaLinkOf(area, CurrentPackageKey);
        SetFieldMasks(record.fields, record.allFields, block.number4);
        const std::vector<int16_t> links = std::exchange(record.links, {});
        for (const int16_t link : links) MergeLinkIntoSubscriber(link, record);
        return;
    }
    const bool chooseOnly = block.number4 == KZHotLinkChooseOnly;
    if (chooseOnly) block.number4 = 0;
    if (BlockName(block).empty()) return AnswerNotAvailable(block);
    const int number = FindBlockLink(block);
    if (number == 0) return;
    BlockName(block).Assign(HotLinkAt(number).name.View());
    if (chooseOnly) return;
    AddAreaUpdate(area);
    MergeLinkIntoSubscriber(number, AreaLinkOf(area, CurrentPackageKey));
}

void EpSubscribeHotLink(EntryParamBlock& block) {
    const int number = FindBlockLink(block);
    if (number == 0) {
        block.result = KZResultNoHotLink;
        return;
    }
    std::vector<int32_t>& subscribers = HotLinkAt(number).subscribers;
    if (std::ranges::count(subscribers, block.number3) == 0) subscribers.push_back(block.number3);
}

void EpHotLinkExists(EntryParamBlock& block) {
    if (FindBlockLink(block) == 0) block.result = KZResultNoHotLink;
}

void EpUnsubscribeHotLink(EntryParamBlock& block) {
    const int number = FindBlockLink(block);
    if (number == 0) {
        block.result = KZResultNoHotLink;
        return;
    }
    std::erase(HotLinkAt(number).subscribers, block.number3);
}

// Asked before the second link is chained to the first, so that chains never close on themselves.
void EpHotLinkReachable(EntryParamBlock& block) {
    block.result = KZResultOk;
    const int first =
        FindHotLink(BlockName(block).View(), static_cast<FourCharCode>(block.number1));
    const int second =
        FindHotLink(BlockAlpha(block).View(), static_cast<FourCharCode>(block.number2));
    if (first == 0 || second == 0) {
        block.result = KZResultNoHotLink;
    } else if (HotLinkReaches(second, first)) {
        block.result = KZResultHotLinkLoop;
    }
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpPublishHotLink, EpPublishHotLink},     {KZEpUnpublishHotLink, EpUnpublishHotLink},
    {KZEpNotifyHotLink, EpNotifyHotLink},       {KZEpGetHotLinkData, EpGetHotLinkData},
    {KZEpChooseHotLink, EpChooseHotLink},       {KZEpSubscribeHotLink, EpSubscribeHotLink},
    {KZEpHotLinkExists, EpHotLinkExists},       {KZEpUnsubscribeHotLink, EpUnsubscribeHotLink},
    {KZEpHotLinkReachable, EpHotLinkReachable},
};

}  // namespace

std::span<const SelectorEntry> HotLinkSelectors() {
    return kSelectors;
}

}  // namespace kz
