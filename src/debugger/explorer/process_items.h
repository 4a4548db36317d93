// Rows about the running process and about the engine's time and memory: its stack, free memory,
// transaction, query settings and triggers; the time that the network operations and the
// scheduler's categories take; and how much the engine's handle heap holds. Each is computed when
// its row is drawn. Nothing here yields.
#pragma once

#include <cstdint>
#include <string>

#include "db/engine/data_file.h"
#include "debugger/explorer/explorer_item.h"

namespace kz {

// Kinds 13 to 28 that need no data.
class InformationItem final : public ExplorerItem {
public:
    explicit InformationItem(ExplorerKind kind) : ExplorerItem(kind) {}
    ExplorerItemRef Clone() const override;
    std::string GetNameText(const ExplorerContext& context) override;
    std::string GetValueText(const ExplorerContext& context) override;
    int16_t GetIconNumber() const override { return 877; }
};

// Kinds 45 and 46: one network operation or one scheduler category, over the last window of
// about three seconds.
class TimingItem final : public ExplorerItem {
public:
    TimingItem(ExplorerKind kind, int16_t index) : ExplorerItem(kind), index_(index) {}

    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream& stream) override;
    ExplorerItemRef Clone() const override;
    std::string GetNameText(const ExplorerContext& context) override;
    std::string GetValueText(const ExplorerContext& context) override;
    int16_t GetIconNumber() const override { return 877; }

private:
    int16_t index_;
};

// How a timing row reads: "-" without time or calls, else the milliseconds spent in each second
// and the calls in each second of a window of `windowSeconds`. Totals are 64-bit: a window of
// nanoseconds overflows 32 bits in little more than two seconds.
std::string FormatTimingValue(int64_t nanoseconds, int64_t calls, int windowSeconds);

// Kind 36: every block of the engine's handle heap in use (of the layer's while the engine has no
// heap of its own).
class HandleHeapItem final : public ExplorerItem {
public:
    HandleHeapItem() : ExplorerItem(ExplorerKind::HandleHeap) {}
    ExplorerItemRef Clone() const override;
    std::string GetNameText(const ExplorerContext& context) override;
    std::string GetValueText(const ExplorerContext& context) override;
};

struct HeapFigures {
    int64_t bytes = 0;    // the blocks' sizes, each with its header
    int64_t handles = 0;  // blocks in use
};
// The heap as its allocator counts it now.
HeapFigures MeasureHandleHeap();
// `part` in percent of `whole`, truncated; 0 for a whole of 0.
int32_t FormatPercent(int64_t part, int64_t whole);

// Kind 37: how often a group of the data file's cache had the page asked for.
class CacheHitsItem final : public ExplorerItem {
public:
    explicit CacheHitsItem(CacheGroup group)
        : ExplorerItem(ExplorerKind::CacheHits), group_(group) {}
    ExplorerItemRef Clone() const override;
    bool IsSameAs(const ExplorerItem& other) const override;
    std::string GetNameText(const ExplorerContext& context) override;
    // The percentage of lookups that were hits; with details while timings are collected, the
    // hits and the lookups too.
    std::string GetValueText(const ExplorerContext& context) override;

private:
    CacheGroup group_;
};

// The parts of the memory category: the record and index pages in the cache, and the maps of
// the records that transactions under way have touched. Each is a share of the engine's heap.
bool IsMemoryPart(ExplorerCategory category);
std::string MemoryPartName(ExplorerCategory category);
std::string MemoryPartValue(ExplorerCategory category, uint32_t displayFlags);
// The hit rate of the part's cache group.
void AddMemoryPartRows(ExplorerTree& tree, ExplorerRow row, ExplorerCategory category);

// The rows that the process information category shows from its insertion on.
void AddInformationRows(ExplorerTree& tree, ExplorerRow row);
// The memory category's children: the hit rate of the whole cache, the handle heap while timings
// are collected, and the parts.
void AddMemoryRows(ExplorerTree& tree, ExplorerRow row);
// The pages in the cache against the engine's heap, as bytes, a percentage and a count.
std::string MemorySummaryText();

}  // namespace kz
