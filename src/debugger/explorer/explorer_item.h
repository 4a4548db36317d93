// The rows of the runtime explorer and the watch list. Every row stands for one ExplorerItem: a
// category (variables, tables, processes, memory ...), an object under one (a table, a variable,
// a process) or a single value (an expression, a counter, a timing). An item knows how to write
// its name and value, whether it has children and how to add them to the tree that shows it,
// how to compare itself with another, how to copy itself, and how to stand in a row stream.
//
//   kind  item                               kind   item
//   1     a category                         13-28  the running process (method kind, stack,
//   2, 3  interprocess / process variable           memory, transaction, query settings ...)
//   4, 5  local variable / parameter         29     the locked records of a table
//   6, 7  set / semaphore                    30-41  memory counters, made by their categories
//   8, 9  table / field                      45     time spent in a network operation
//   10    expression                         46     time spent in a scheduler category
//   11    process                            18     the object whose method runs
//   12    named selection                    19,20  plug-in routine / package, 21 default table
//
// Items are shared: a row, a drag and a copy on the clipboard each hold one through an
// ExplorerItemRef, and the last holder to let go deletes it. A tree keeps one typed holder per
// row; no row is ever encoded in a machine word.
//
// Item record in a row stream: s32 kind, s32 category (kind 1 only), then the item's own data.
//
// Values are read when a row is drawn, never stored, so an item that names a variable looks it up
// by name every time. Nothing here yields, except the evaluation of expressions, which runs code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/classlib/base_object.h"
#include "language/values/value_cell.h"

namespace kz {

struct MethodContext;
class SwapStream;
class ExplorerItem;

enum class ExplorerKind : int32_t {
    Category = 1,
    InterprocessVariable = 2,
    ProcessVariable = 3,
    LocalVariable = 4,
    Parameter = 5,
    Set = 6,
    Semaphore = 7,
    Table = 8,
    Field = 9,
    Expression = 10,
    Process = 11,
    NamedSelection = 12,
    MethodKind = 13,
    FreeStack = 14,
    LowestStack = 15,
    FreeMemory = 16,
    Transaction = 17,
    CurrentObject = 18,
    PluginRoutine = 19,
    PluginPackage = 20,
    DefaultTable = 21,
    TriggerDepth = 24,
    PendingPage = 25,
    QueryDestination = 26,
    QueryLimit = 27,
    MemoryPressure = 28,
    LockedRecords = 29,
    HandleHeap = 36,
    CacheHits = 37,
    NetTiming = 45,
    SchedulerTiming = 46,
};

// What a pane asks its rows to show.
namespace display_flag {
constexpr uint32_t kIcons = 1 << 0;
constexpr uint32_t kDetails = 1 << 1;
constexpr uint32_t kTypes = 1 << 2;
constexpr uint32_t kWatchMode = 1 << 3;  // rows may be typed, edited, dropped and pasted
constexpr uint32_t kSortByName = 1 << 4;
constexpr uint32_t kAlternativeFormat = 1 << 5;
constexpr uint32_t kQuoteTexts = 1 << 6;  // set for value texts only
}  // namespace display_flag

// What a row is asked in: the method frame that the debugger shows (null for the running
// method's setting), and the pane's display flags.
struct ExplorerContext {
    const MethodContext* frame = nullptr;
    uint32_t flags = 0;
};

// Flags of a row as the tree keeps them.
namespace row_flag {
constexpr uint32_t kExpanded = 0x02;
constexpr uint32_t kHasChildren = 0x04;
constexpr uint32_t kPlainTexts = 0x10;  // the texts are asked without display flags
constexpr uint32_t kExpandable = 0x20;
}  // namespace row_flag

// A shared hold on an item; empty holds nothing.
class ExplorerItemRef {
public:
    ExplorerItemRef() = default;
    // Takes a new item, which starts with no holder.
    explicit ExplorerItemRef(ExplorerItem* item);
    ExplorerItemRef(const ExplorerItemRef& other);
    ExplorerItemRef& operator=(const ExplorerItemRef& other);
    ExplorerItemRef(ExplorerItemRef&& other) noexcept : item_(other.item_) {
        other.item_ = nullptr;
    }
    ExplorerItemRef& operator=(ExplorerItemRef&& other) noexcept;
    ~ExplorerItemRef() { Release(); }

    ExplorerItem* get() const { return item_; }
    ExplorerItem* operator->() const { return item_; }
    ExplorerItem& operator*() const { return *item_; }
    explicit operator bool() const { return item_ != nullptr; }
    // Lets go of the item, deleting it when this was its last holder.
    void Release();

private:
    ExplorerItem* item_ = nullptr;
};

template <typename Item, typename... Arguments>
ExplorerItemRef MakeExplorerItem(Arguments&&... arguments) {
    return ExplorerItemRef(new Item(std::forward<Arguments>(arguments)...));
}

using ExplorerRow = int32_t;
constexpr ExplorerRow kNoExplorerRow = -1;
// As the parent: the top level; as the row to insert after: before the first.
constexpr ExplorerRow kTopLevel = -1;

// The rows that show items: a runtime explorer pane, or a plain tree in the tests. Rows are
// numbered by the tree. Inserting takes a hold on the item for as long as the row lives.
class ExplorerTree {
public:
    virtual ~ExplorerTree() = default;

    // kNoExplorerRow when no row could be made. `after` kTopLevel inserts first; kAppendRow last.
    static constexpr ExplorerRow kAppendRow = -2;
    virtual ExplorerRow InsertItemRow(ExplorerRow parent, ExplorerRow after,
                                      const ExplorerItemRef& item) = 0;
    virtual void DeleteRowChildren(ExplorerRow row) = 0;
    virtual ExplorerItem* RowItem(ExplorerRow row) = 0;
    virtual uint32_t RowFlags(ExplorerRow row) = 0;
    virtual void SetRowFlags(ExplorerRow row, uint32_t flags) = 0;
    // Tells the item of the row, as a click on its triangle would.
    virtual void CollapseRow(ExplorerRow row) = 0;
    virtual ExplorerRow FirstChildRow(ExplorerRow row) = 0;  // kTopLevel: the first row
    virtual ExplorerRow NextSiblingRow(ExplorerRow row) = 0;
    virtual void SuspendRedraw() = 0;
    virtual void ResumeRedraw() = 0;
    virtual ExplorerContext Context() = 0;

    bool IsRowExpanded(ExplorerRow row) { return (RowFlags(row) & row_flag::kExpanded) != 0; }
    void SetRowHasChildren(ExplorerRow row, bool hasChildren);
    // Appends under the parent and answers the row.
    ExplorerRow AppendItemRow(ExplorerRow parent, const ExplorerItemRef& item) {
        return InsertItemRow(parent, kAppendRow, item);
    }
};

class [[nodiscard]] SuspendedRedraw {
public:
    explicit SuspendedRedraw(ExplorerTree& tree) : tree_(tree) { tree_.SuspendRedraw(); }
    ~SuspendedRedraw() { tree_.ResumeRedraw(); }
    SuspendedRedraw(const SuspendedRedraw&) = delete;
    SuspendedRedraw& operator=(const SuspendedRedraw&) = delete;

private:
    ExplorerTree& tree_;
};

class ExplorerItem : public BaseObject {
public:
    explicit ExplorerItem(ExplorerKind kind) : kind_(kind) {}
    ExplorerItem(const ExplorerItem&) = delete;
    ExplorerItem& operator=(const ExplorerItem&) = delete;

    ExplorerKind Kind() const { return kind_; }
    int32_t HolderCount() const { return holders_; }

    // The item's data in a row stream, without kind and category; nothing in the base.
    [[nodiscard]] ResultCode ReadFromSwapStream(SwapStream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteToSwapStream(SwapStream& stream) override;

    // A name that never gives way to a typed expression, even in the watch list.
    virtual bool IsNameLocked() const { return false; }
    virtual bool CanEditValue(const ExplorerContext& /*context*/) { return false; }
    virtual bool CanEditName() const { return false; }
    virtual bool HasChildren(const ExplorerContext& /*context*/) { return false; }
    virtual void SetElementIndex(int32_t /*index*/) {}
    // The same kind; the kinds that hold data compare that too.
    virtual bool IsSameAs(const ExplorerItem& other) const { return other.kind_ == kind_; }
    virtual ExplorerItemRef Clone() const = 0;
    virtual std::string GetNameText(const ExplorerContext& context);
    virtual std::string GetValueText(const ExplorerContext& context);
    virtual ValueType GetValueType(const ExplorerContext& context);
    // The flags that the row shows from the item; the base adds none.
    virtual uint32_t FillRowInfo(const ExplorerContext& context);
    // A container takes its children out of the tree, or puts them in.
    virtual void Collapse(ExplorerTree& tree, ExplorerRow row);
    virtual void Expand(ExplorerTree& /*tree*/, ExplorerRow /*row*/) {}
    // Stores what the user typed as the value; false when nothing was stored.
    virtual bool SetValueFromText(std::string_view /*text*/, const ExplorerContext& /*context*/) {
        return false;
    }
    // Brings the row's children up to date; answers whether the tree should refresh them in
    // turn.
    virtual bool Refresh(ExplorerTree& /*tree*/, ExplorerRow /*row*/, bool /*force*/) {
        return true;
    }
    virtual int16_t GetIconNumber() const { return 0; }

private:
    friend class ExplorerItemRef;
    ExplorerKind kind_;
    int32_t holders_ = 0;
};

// The explorer's categories. Numbers 1 to 13 list objects of the application; 12 and 14 on tell
// of the running process and of memory.
enum class ExplorerCategory : int32_t {
    LineObjects = 1,
    Variables = 2,
    InterprocessVariableList = 3,
    ProcessVariableList = 4,
    LocalVariables = 5,
    Parameters = 6,
    Tables = 7,
    Semaphores = 8,
    Sets = 9,
    Processes = 10,
    NamedSelections = 11,
    ProcessInformation = 12,
    Plugins = 13,
    Memory = 14,
    // The parts of the memory that the memory category shows at all times.
    RecordCache = 16,
    IndexCache = 17,
    TransactionMemory = 24,
};

class ExplorerCounterItem : public ExplorerItem {
public:
    explicit ExplorerCounterItem(ExplorerCategory category)
        : ExplorerItem(ExplorerKind::Category), category_(category) {}

    ExplorerCategory Category() const { return category_; }
    bool IsNameLocked() const override { return true; }
    bool IsSameAs(const ExplorerItem& other) const override;
    ExplorerItemRef Clone() const override;
    std::string GetNameText(const ExplorerContext& context) override;
    std::string GetValueText(const ExplorerContext& context) override;
    uint32_t FillRowInfo(const ExplorerContext& context) override;
    void Expand(ExplorerTree& tree, ExplorerRow row) override { AddChildren(tree, row); }
    void Collapse(ExplorerTree& tree, ExplorerRow row) override;
    bool Refresh(ExplorerTree& tree, ExplorerRow row, bool force) override;
    int16_t GetIconNumber() const override;

    // Rows that a category has from its insertion on, expanded or not.
    virtual void AddFixedChildren(ExplorerTree& tree, ExplorerRow row);
    virtual void AddChildren(ExplorerTree& tree, ExplorerRow row);

private:
    // Deletes the children and adds them again.
    void Rebuild(ExplorerTree& tree, ExplorerRow row);
    // What the refresh compares to decide whether the children are still the right ones.
    int64_t CurrentIdentity(const ExplorerContext& context) const;

    ExplorerCategory category_;
    int64_t remembered_ = -1;
};

// Null for a kind or a category that the factory does not make: counters, the rows that only
// their parents make, and numbers outside the tables.
ExplorerItemRef NewExplorerItem(ExplorerKind kind, int32_t category = 0);
// Null when the record cannot be read whole or names what the factory does not make.
ExplorerItemRef ReadExplorerItem(SwapStream& stream);
[[nodiscard]] ResultCode WriteExplorerItem(ExplorerItem& item, SwapStream& stream);

}  // namespace kz
