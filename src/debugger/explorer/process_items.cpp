/*
 * Works out the names and values of the explorer's rows about the running process, its timings and
 * the engine's memory. The Add functions append small items that hold a kind, an index or a cache
 * group; when a row is asked for its text, the item reads the current state and formats it, so no
 * figure is kept between two calls. Memory rows go from a Measure function, which yields bytes and
 * a count, to FormatMemoryCount, which sets them against the size of the engine's heap.
 * CollectTimings decides both whether some rows are added and whether memory rows may show more
 * than a percentage.
 */
#include "debugger/explorer/process_items.h"

#include "db/engine/data_file.h"
#include "db/engine/process_state.h"
#include "db/engine/store/transaction.h"
#include "debugger/break_points.h"
#include "debugger/call_chain.h"
#include "debugger/explorer/category_items.h"
#include "debugger/explorer/explorer_texts.h"
#include "debugger/explorer/value_items.h"
#include "debugger/value_text.h"
#include "foundation/memory/handle_heap.h"
#include "foundation/swap_stream.h"
#include "language/formats/number_formats.h"
#include "platform/toolbox/memory.h"
#include "shell/memory/engine_heap.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler_timing.h"
#include "web/net/net_components.h"

namespace kz {

namespace {

// The window over which the scheduler and the network layer publish their timings.
constexpr int kTimingWindowSeconds = 3;
constexpr int64_t kNanosecondsPerMillisecond = 1'000'000;
constexpr int64_t kNanosecondsPerMicrosecond = 1'000;
constexpr std::string_view kMillisecondsFormat = "### ##0 ms/s";
// Rows for the scheduler's categories: the last one, the ending of processes, is not shown.
constexpr int kShownSchedulerCategories = 6;

// Indexed by category number, so the order must match that of SchedulerTimings. It has one entry
// more than kShownSchedulerCategories: an item with index 6 would have a name but an empty value.
constexpr const char* kSchedulerCategoryNames[] = {
    "sch_Sheduler",     "sch_Process", "sch_System",   "sch_Network",
    "sch_DirectUpdate", "sch_ToolBar", "sch_KillTask",
};

// The layer's heap as its description in memory.h gives it, which the engine's handles come from
// while the engine has no heap of its own; and the header each of its blocks carries.
constexpr int64_t kLayerHeapBytes = int64_t{1} << 30;
constexpr int64_t kBlockHeaderBytes = 16;

// Items of the memory names.
constexpr int16_t kHandleHeapName = 3;
// FormatMemoryCount picks between these two texts by the sign of the count it is given; the sign
// itself is not printed.
constexpr int16_t kPositiveCount = 28;
constexpr int16_t kNegativeCount = 29;

// The cache groups whose hit rates are shown, and the item of the memory names of each.
constexpr struct {
    CacheGroup group;
    int16_t name;
} kShownCacheGroups[] = {
    {CacheGroup::All, 2},
    {CacheGroup::Records, 15},
    {CacheGroup::Indexes, 17},
};

// The item of the memory names of each part of the memory category.
constexpr struct {
    ExplorerCategory category;
    int16_t name;
} kMemoryParts[] = {
    {ExplorerCategory::RecordCache, 5},
    {ExplorerCategory::IndexCache, 6},
    {ExplorerCategory::TransactionMemory, 7},
};

// The grow-zone runs in the last counted minute that each text of the pressure list stands for.
constexpr int16_t kPressureTexts = 871;
// Upper bounds, each inclusive, in rising order. Three limits separate four texts, so a new limit
// needs a new item in the list too.
constexpr int32_t kPressureLimits[] = {1, 5, 20};

std::string Words(bool flag) {
    return ExplorerText(explorer_text::kWords,
                        flag ? explorer_text::kTrueWord : explorer_text::kFalseWord);
}

// Starts at item 1 and moves on one item for each limit exceeded. With 7 runs, 1 and 5 are
// exceeded and 20 is not, which gives item 3; more than 20 runs give item 4.
std::string PressureText() {
    const int32_t runs = GetGrowZoneCounts().lastMinute;
    int16_t item = 1;
    for (int32_t limit : kPressureLimits) {
        if (runs <= limit) break;
        ++item;
    }
    return ExplorerText(kPressureTexts, item);
}

// The destination's numeric value is added to the first item's number, so the order of the
// enumeration must stay the order of the texts from item 25 on. All destinations but the selection
// are followed by the name of their set, named selection or variable.
std::string QueryDestinationText() {
    constexpr int16_t kFirstDestinationText = 25;
    const QuerySettings& query = CurrentDatabaseState().query;
    const auto destination = static_cast<int16_t>(query.destination);
    std::string text = ProgramText(static_cast<int16_t>(kFirstDestinationText + destination));
    switch (query.destination) {
        case QueryDestination::Selection: break;
        case QueryDestination::Set:
        case QueryDestination::NamedSelection: text += query.name.ToString(); break;
        case QueryDestination::Variable: text += query.variable.name.ToString(); break;
    }
    return text;
}

// Item of kInformationNames for a kind, and 0 for a kind without a name there. Some kinds named
// here, such as FreeStack, have no value in GetValueText and are not among the rows that
// AddInformationRows appends.
int16_t InformationNameItem(ExplorerKind kind) {
    using enum ExplorerKind;
    switch (kind) {
        case MethodKind: return 1;
        case FreeStack: return explorer_text::kFreeStackName;
        case FreeMemory: return explorer_text::kFreeMemoryName;
        case Transaction: return explorer_text::kTransactionName;
        case QueryDestination: return 9;
        case QueryLimit: return explorer_text::kQueryLimitName;
        case LowestStack: return explorer_text::kLowestStackName;
        case MemoryPressure: return explorer_text::kMemoryPressureName;
        default: return 0;
    }
}

// The heap that the memory rows are shares of: the engine's own, fixed when it was made.
int64_t EngineHeapBytes() {
    // Tests the same pointer as MeasureHandleHeap, so that the bytes in use and the whole they are
    // compared with belong to the same heap. Change both together.
    return HandleHeapBase != nullptr ? EngineHeapSize() : kLayerHeapBytes;
}

// FormatByteSize is given a 32-bit size, so larger figures are held at INT32_MAX: 3,000,000,000
// bytes read as 2,147,483,647 instead of wrapping to a negative number.
std::string ByteSizeText(int64_t bytes) {
    return FormatByteSize(static_cast<int32_t>(std::min<int64_t>(bytes, INT32_MAX)));
}

// The display flag alone is not enough: without CollectTimings the short form is shown even when
// details are asked for.
bool ShowsDetails(uint32_t displayFlags) {
    return (displayFlags & display_flag::kDetails) != 0 && CollectTimings;
}

// The sign of `count` carries a choice of wording, not a quantity. With details, 268,435,456 bytes
// of a heap of 1 << 30 and a count of -1200 read as the size, "(25%), 1200" and the text of
// kNegativeCount. Without details only "25%" is left, and the count is ignored.
std::string FormatMemoryCount(int64_t bytes, int64_t count, uint32_t displayFlags) {
    const int32_t percent = FormatPercent(bytes, EngineHeapBytes());
    if (!ShowsDetails(displayFlags)) return std::to_string(percent) + "%";
    return ByteSizeText(bytes) + " (" + std::to_string(percent) + "%), " +
           std::to_string(count < 0 ? -count : count) +
           ExplorerText(explorer_text::kMemoryNames, count < 0 ? kNegativeCount : kPositiveCount);
}

}  // namespace

// Information rows -------------------------------------------------------------------------------

ExplorerItemRef InformationItem::Clone() const {
    // The kind is all that such an item holds, so a copy needs nothing more.
    return MakeExplorerItem<InformationItem>(Kind());
}

std::string InformationItem::GetNameText(const ExplorerContext& /*context*/) {
    return ExplorerText(explorer_text::kInformationNames, InformationNameItem(Kind()));
}

std::string InformationItem::GetValueText(const ExplorerContext& /*context*/) {
    using enum ExplorerKind;
    switch (Kind()) {
        case Transaction: return Words(CurrentDatabaseState().transaction != nullptr);
        case MemoryPressure: return PressureText();
        case LowestStack: {
            const int32_t lowest = CurrentCallChain().lowestFreeStack;
            // A negative figure is not a size and leaves the value blank; 0 is a real reading and
            // is shown.
            return lowest >= 0 ? FormatByteSize(lowest) : std::string();
        }
        case FreeMemory: return FormatByteSize(toolbox::FreeMemory());
        case QueryDestination: return QueryDestinationText();
        case QueryLimit: return std::to_string(CurrentDatabaseState().query.limit);
        default: return {};
    }
}

void AddInformationRows(ExplorerTree& tree, ExplorerRow row) {
    using enum ExplorerKind;
    // Held until the function returns, so that it covers every append below.
    SuspendedRedraw quiet(tree);
    tree.AppendItemRow(row, MakeExplorerItem<DefaultTableItem>());
    for (ExplorerKind kind : {Transaction, MemoryPressure, LowestStack, FreeMemory})
        tree.AppendItemRow(row, MakeExplorerItem<InformationItem>(kind));
    // Checked when the rows are added, not when they are drawn: switching the collection on later
    // does not bring these rows in until this runs again.
    if (CollectTimings) {
        for (int operation = 0; operation < kNamedNetSelectors; ++operation)
            tree.AppendItemRow(row, MakeExplorerItem<TimingItem>(NetTiming, int16_t(operation)));
        for (int category = 0; category < kShownSchedulerCategories; ++category)
            tree.AppendItemRow(row,
                               MakeExplorerItem<TimingItem>(SchedulerTiming, int16_t(category)));
    }
    for (ExplorerKind kind : {QueryDestination, QueryLimit})
        tree.AppendItemRow(row, MakeExplorerItem<InformationItem>(kind));
}

// Timings ----------------------------------------------------------------------------------------

std::string FormatTimingValue(int64_t nanoseconds, int64_t calls, int windowSeconds) {
    // Both totals must be 0 for the dash. Calls too short to have measurable time still show their
    // number, with 0 ms/s.
    if (nanoseconds == 0 && calls == 0) return "-";
    // Both divisions truncate. Over 3 seconds, 4,500,000,000 ns become 4500 ms and then 1500 ms/s,
    // while 2,000,000 ns become 2 ms and then 0. `windowSeconds` must not be 0, since it divides
    // here and in the count of calls.
    const int64_t perSecond = nanoseconds / kNanosecondsPerMillisecond / windowSeconds;
    return FormatNumber(static_cast<double>(perSecond), kMillisecondsFormat) + " (" +
           std::to_string(calls / windowSeconds) + " calls)";
}

// Only the index is in the stream; the kind comes from the constructor. The index is taken as
// read, which is why the name and value methods check its range before they use it.
ResultCode TimingItem::ReadFromSwapStream(SwapStream& stream, int32_t /*mode*/) {
    return stream.GetShort(index_);
}

ResultCode TimingItem::WriteToSwapStream(SwapStream& stream) {
    return stream.PutShort(index_);
}

ExplorerItemRef TimingItem::Clone() const {
    return MakeExplorerItem<TimingItem>(Kind(), index_);
}

std::string TimingItem::GetNameText(const ExplorerContext& /*context*/) {
    const bool network = Kind() == ExplorerKind::NetTiming;
    const char* name = nullptr;
    if (network) {
        // A null name is possible from here on, either from this lookup or from an index outside
        // the scheduler's table; the last line turns it into an empty string, because appending a
        // null pointer to a std::string is undefined.
        name = NetSelectorName(index_);
    } else if (index_ >= 0 && static_cast<size_t>(index_) < std::size(kSchedulerCategoryNames)) {
        name = kSchedulerCategoryNames[index_];
    }
    return std::string("Time in: ") + (name != nullptr ? name : "");
}

std::string TimingItem::GetValueText(const ExplorerContext& /*context*/) {
    if (Kind() == ExplorerKind::NetTiming) {
        // The lower bound matters as much as the upper one: cast to size_t, a negative index would
        // turn into a huge one.
        if (index_ < 0 || index_ >= kNamedNetSelectors) return {};
        const NetTimings& timings = LastNetTimings();
        const auto index = static_cast<size_t>(index_);
        // The network layer's totals are in microseconds and FormatTimingValue expects
        // nanoseconds: 1500 microseconds are passed as 1,500,000.
        return FormatTimingValue(timings.microseconds[index] * kNanosecondsPerMicrosecond,
                                 timings.calls[index], kTimingWindowSeconds);
    }
    if (index_ < 0 || index_ >= kShownSchedulerCategories) return {};
    const CategoryTiming& timing = SchedulerTimings[static_cast<size_t>(index_)];
    // The count is passed on unscaled, so the ticks of `time` have to be nanoseconds.
    return FormatTimingValue(timing.time.count(), timing.entries, kTimingWindowSeconds);
}

// Memory -----------------------------------------------------------------------------------------

namespace {

// Walks the whole heap block by block until one without data comes back, so the cost grows with
// the number of blocks, free ones included. Free blocks are stepped over, and each block in use
// counts with its header.
HeapFigures MeasureEngineHeap() {
    HeapFigures figures;
    for (HeapBlockInfo block = HeapFirstSegment(); block.data; block = HeapNextBlock(block)) {
        if (!block.inUse) continue;
        figures.bytes += block.size + kHeapBlockHeaderSize;
        ++figures.handles;
    }
    return figures;
}

// Derives the bytes in use by subtraction instead of a walk, then adds one header for each live
// handle. With 1,073,641,824 of the 1,073,741,824 bytes free and 50 handles, that is 100,000 + 50
// * 16 = 100,800.
HeapFigures MeasureLayerHeap() {
    const auto handles = static_cast<int64_t>(LiveHandleCount());
    return {.bytes = kLayerHeapBytes - toolbox::FreeMemory() + handles * kBlockHeaderBytes,
            .handles = handles};
}

HeapFigures CachedPages(CacheGroup group) {
    const CacheCounters counters = CacheStatistics(group);
    return {.bytes = counters.bytes, .handles = counters.pages};
}

// What the touched-record maps of every transaction under way hold.
HeapFigures TransactionMaps() {
    // Here `handles` counts maps, at most two for each table that a transaction has touched. Ended
    // processes, empty places in the list and processes without database state or without a
    // transaction add nothing.
    HeapFigures figures;
    for (const ProcessRecord* process : ProcessList) {
        if (process == nullptr || process->ended) continue;
        const DatabaseProcessState* database = process->database.IfMade();
        if (database == nullptr || database->transaction == nullptr) continue;
        for (const auto& [table, changes] : database->transaction->Tables()) {
            for (const RecordBitmap* map : {&changes.superseded, &changes.saved}) {
                const size_t bytes = map->MemoryBytes();
                // A map that takes no memory is not counted as a block either.
                if (bytes == 0) continue;
                figures.bytes += static_cast<int64_t>(bytes);
                ++figures.handles;
            }
        }
    }
    return figures;
}

// Has to know each category listed in kMemoryParts; one that is missing here would show as 0 bytes
// and a count of 0.
HeapFigures MeasureMemoryPart(ExplorerCategory category) {
    switch (category) {
        case ExplorerCategory::RecordCache: return CachedPages(CacheGroup::Records);
        case ExplorerCategory::IndexCache: return CachedPages(CacheGroup::Indexes);
        case ExplorerCategory::TransactionMemory: return TransactionMaps();
        default: return {};
    }
}

}  // namespace

HeapFigures MeasureHandleHeap() {
    return HandleHeapBase != nullptr ? MeasureEngineHeap() : MeasureLayerHeap();
}

// Works in long double because `part` * 100 could overflow 64 bits for a very large part. The cast
// truncates towards zero: 2 of 3 gives 66.
int32_t FormatPercent(int64_t part, int64_t whole) {
    if (whole == 0) return 0;
    return static_cast<int32_t>(static_cast<long double>(part) * 100 / whole);
}

ExplorerItemRef HandleHeapItem::Clone() const {
    return MakeExplorerItem<HandleHeapItem>();
}

std::string HandleHeapItem::GetNameText(const ExplorerContext& /*context*/) {
    return ExplorerText(explorer_text::kMemoryNames, kHandleHeapName);
}

std::string HandleHeapItem::GetValueText(const ExplorerContext& context) {
    const HeapFigures heap = MeasureHandleHeap();
    // The minus only selects the kNegativeCount text; FormatMemoryCount prints the number without
    // its sign.
    return FormatMemoryCount(heap.bytes, -heap.handles, context.flags);
}

ExplorerItemRef CacheHitsItem::Clone() const {
    return MakeExplorerItem<CacheHitsItem>(group_);
}

// The kind is compared first, since the cast is valid only for another item of this class.
bool CacheHitsItem::IsSameAs(const ExplorerItem& other) const {
    return other.Kind() == Kind() && static_cast<const CacheHitsItem&>(other).group_ == group_;
}

std::string CacheHitsItem::GetNameText(const ExplorerContext& /*context*/) {
    for (const auto& [group, name] : kShownCacheGroups) {
        if (group == group_) return ExplorerText(explorer_text::kMemoryNames, name);
    }
    return {};
}

// A group that has had no lookups yet reads "0%", because FormatPercent guards the division. 90
// hits in 120 lookups read "75%", or "90 / 120 (75%)" with details.
std::string CacheHitsItem::GetValueText(const ExplorerContext& context) {
    const CacheCounters counters = CacheStatistics(group_);
    const auto hits = static_cast<int64_t>(counters.hits);
    const auto lookups = static_cast<int64_t>(counters.lookups);
    const std::string percent = std::to_string(FormatPercent(hits, lookups)) + "%";
    if (!ShowsDetails(context.flags)) return percent;
    return std::to_string(hits) + " / " + std::to_string(lookups) + " (" + percent + ")";
}

// Searches the same table that MemoryPartName and AddMemoryRows use, so an entry there brings the
// name and the row with it.
bool IsMemoryPart(ExplorerCategory category) {
    return std::ranges::any_of(kMemoryParts,
                               [&](const auto& part) { return part.category == category; });
}

std::string MemoryPartName(ExplorerCategory category) {
    for (const auto& [part, name] : kMemoryParts) {
        if (part == category) return ExplorerText(explorer_text::kMemoryNames, name);
    }
    return {};
}

std::string MemoryPartValue(ExplorerCategory category, uint32_t displayFlags) {
    const HeapFigures figures = MeasureMemoryPart(category);
    return FormatMemoryCount(figures.bytes, figures.handles, displayFlags);
}

void AddMemoryPartRows(ExplorerTree& tree, ExplorerRow row, ExplorerCategory category) {
    const CacheGroup group =
        category == ExplorerCategory::RecordCache ? CacheGroup::Records : CacheGroup::Indexes;
    tree.AppendItemRow(row, MakeExplorerItem<CacheHitsItem>(group));
}

void AddMemoryRows(ExplorerTree& tree, ExplorerRow row) {
    SuspendedRedraw quiet(tree);
    tree.AppendItemRow(row, MakeExplorerItem<CacheHitsItem>(CacheGroup::All));
    if (CollectTimings) tree.AppendItemRow(row, MakeExplorerItem<HandleHeapItem>());
    for (const auto& part : kMemoryParts) {
        // NewCategoryItem may return an empty reference; that part is then left out and the others
        // still follow.
        if (ExplorerItemRef item = NewCategoryItem(part.category)) tree.AppendItemRow(row, item);
    }
}

// Unlike the memory rows, the summary takes no display flags, so it gives sizes whether or not
// timings are collected.
std::string MemorySummaryText() {
    const HeapFigures cache = CachedPages(CacheGroup::All);
    const int64_t heap = EngineHeapBytes();
    return ByteSizeText(cache.bytes) + " / " + ByteSizeText(heap) + " (" +
           std::to_string(FormatPercent(cache.bytes, heap)) + "%), " +
           std::to_string(cache.handles) + " handles";
}

}  // namespace kz
