// Hot links: packages publish named, typed data, chain links to one another and to fields, and
// subscribe their areas to them. Every selector but the reachability test cuts the name in the
// block to the length that links are kept under, and looks the link up by it and the kind in
// number1.
#include <algorithm>
#include <cstring>

#include "api/entry/hot_link_choice.h"
#include "api/entry/selector_table.h"
#include "api/packages/hot_links.h"
#include "api/packages/package_table.h"
#include "db/engine/data_file.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/records/record_reader.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "platform/result_or.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "print/printer_reservation.h"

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
    toolbox::DisposeHandle(handle);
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
            SetFieldBit(masks[table - 1], static_cast<size_t>(field));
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

// What asking for a link's data gave: the package's answer, or nothing to ask for.
constexpr int32_t kNoLinkData = -1;

// A picture or BLOB of a stored record, handed to the publisher as a copy that it may keep as the
// link's data; a copy it does not keep is freed.
int32_t AskForFieldData(const HotLinkEntry& link) {
    const HotLinkSource& source = link.source;
    if (!IsTableNumber(source.table) || !TableFields(source.table).HasField(source.field)) {
        return kNoLinkData;
    }
    const FieldType type = TableFields(source.table).Field(source.field).type;
    if (type != FieldType::Picture && type != FieldType::Blob) return kNoLinkData;
    if (source.record < 0 || source.record >= CountRecordNumbers(source.table)) return kNoLinkData;
    const auto [error, record] = ReadRecordQuietly(source.record, source.table);
    if (error != kNoError || record == nullptr) return kNoLinkData;
    const Handle stored = GetRecordFieldHandle(*record, source.field);
    if (stored == nullptr) return 0;
    const Handle copy = toolbox::CopyHandle(stored);
    if (copy == nullptr) return kNoLinkData;
    const int32_t answer =
        NotifyPackageHotLink(link.owner, KZPackFieldLinkData,
                             Ref32<void>(static_cast<void*>(copy)).Value(), link.name, link.kind);
    if (answer != Ref32<void>(static_cast<void*>(copy)).Value()) toolbox::DisposeHandle(copy);
    return answer;
}

// A link's file is a name in a folder, never a path that leads elsewhere.
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos && name != ".." &&
           name != ".";
}

// The folders where a link's file is looked for, in turn: its own, the structure's and, when it
// is not in the structure's, the data file's.
ResultOr<FileRef> OpenLinkFile(const HotLinkSource& source) {
    const std::string_view name = source.fileName.View();
    if (!IsPlainFileName(name)) return Failure{kFileNotFound};
    ResultOr<FileRef> opened =
        toolbox::OpenFileWithPermission(name, source.folder, FilePermission::ReadWrite);
    if (opened.Ok()) return opened;
    opened = toolbox::OpenFileWithPermission(name, StructureFolder, FilePermission::ReadWrite);
    if (opened.Ok() || opened.code != kFileNotFound) return opened;
    const std::vector<DataSegment> segments = DataSegmentTable();
    if (segments.empty()) return opened;
    PString31 dataName;
    int16_t dataFolder = 0;
    DescribeFile(segments.front().path, PStringRef(dataName), dataFolder);
    return toolbox::OpenFileWithPermission(name, dataFolder, FilePermission::ReadWrite);
}

// The publisher reads the open file; the engine closes it afterwards.
int32_t AskForFileData(const HotLinkEntry& link) {
    const auto [error, file] = OpenLinkFile(link.source);
    if (error != kNoError) return kNoLinkData;
    const int32_t answer =
        NotifyPackageHotLink(link.owner, KZPackFileLinkData, file, link.name, link.kind);
    DiscardResult(toolbox::CloseFile(file), "the package has read what it needed");
    return answer;
}

// Subscribers' links are answered by the publisher on behalf of the newest one; the others by
// their source. Can yield while a package is asked.
int32_t AskForLinkData(const HotLinkEntry& link) {
    if (!link.subscribers.empty()) {
        return NotifyPackageHotLink(link.owner, KZPackSubscriberLinkData, link.subscribers.back(),
                                    link.name, link.kind);
    }
    if (link.source.fromField) return AskForFieldData(link);
    return AskForFileData(link);
}

bool HasDependencies(const HotLinkEntry& link) {
    return !link.dependsOn.empty() || !link.fields.empty() || link.allFields;
}

// The cached data while the link has not changed; otherwise they are asked for again, and while
// printing, a link that depends on records is always asked again. A link that nobody can give
// data for goes.
void EpGetHotLinkData(EntryParamBlock& block) {
    const int number = FindBlockLink(block);
    block.reference = Ref32<void>(nullptr);
    block.number2 = 0;
    if (number == 0) {
        block.result = KZResultNoHotLink;
        return;
    }
    HotLinkEntry& link = HotLinkAt(number);
    if (PrintNesting > 0 && HasDependencies(link)) ++link.version;
    if (link.version == link.cachedVersion && link.cachedData != nullptr) {
        block.reference = Ref32<void>(static_cast<void*>(link.cachedData));
        block.number2 = link.cachedVersion;
        return;
    }
    const HotLinkEntry asked = link;
    const int32_t answer = AskForLinkData(asked);
    // The package may have changed the table while it was asked.
    const int found = FindHotLink(asked.name, asked.kind);
    if (found == 0) {
        block.result = KZResultNoHotLink;
        return;
    }
    HotLinkEntry& answered = HotLinkAt(found);
    if (answered.cachedData != nullptr) toolbox::DisposeHandle(answered.cachedData);
    answered.cachedData = answer != kNoLinkData ? LiveHandleFromValue(answer) : nullptr;
    answered.cachedVersion = answered.version;
    if (answer == kNoLinkData) {
        DeleteHotLink(found);
        WriteHotLinksFile();
        block.result = KZResultNoHotLink;
        return;
    }
    block.reference = Ref32<void>(static_cast<void*>(answered.cachedData));
    block.number2 = answered.cachedVersion;
}

// A package names at most this many kinds of link for the user to choose from.
constexpr int32_t kMostChoiceKinds = 256;

// Without a name the user chooses among the links of the kinds listed at the address in number1,
// number2 of them, or of every kind when there is no list. The block then names the chosen link,
// or none. Yields while the dialog runs.
void ChooseLinkForBlock(EntryParamBlock& block) {
    const auto* listed =
        static_cast<const FourCharCode*>(Ref32<void>::FromValue(block.number1).Get());
    const int32_t count = listed != nullptr ? std::clamp(block.number2, 0, kMostChoiceKinds) : 0;
    const ChosenHotLink chosen =
        ChooseHotLinkInDialog(std::span<const FourCharCode>(listed, static_cast<size_t>(count)));
    BlockName(block).Assign(chosen.name.View());
    block.number1 = static_cast<int32_t>(chosen.kind);
}

// The link named in the block, or one the user chooses: the area at number3 follows it. With the
// kind "****": the area watches the fields of the pairs at number4 and those of the links it
// follows. Can yield.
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
    if (BlockName(block).empty()) ChooseLinkForBlock(block);
    if (BlockName(block).empty()) return;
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
