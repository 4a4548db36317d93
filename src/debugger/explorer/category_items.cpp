/*
 * Supplies the runtime explorer's category rows and the items for sets, named selections and
 * processes, and builds whole trees from them. An item holds an identity, such as a name or a
 * number, and looks up its value when asked, so its text follows the live state. AddChildren
 * creates a category's rows and remembers a cheap identity of the list; Refresh compares it to
 * choose between rebuilding the rows and keeping them. Variables and ProcessInformation differ:
 * AddFixedChildren gives them their children once the row exists, and those stay when the row
 * collapses.
 */
#include "debugger/explorer/category_items.h"

#include <algorithm>
#include <vector>

#include "db/engine/process_state.h"
#include "db/engine/selections/named_sets.h"
#include "db/files/structure.h"
#include "debugger/call_chain.h"
#include "debugger/drawing_services.h"
#include "debugger/explorer/explorer_texts.h"
#include "debugger/explorer/process_items.h"
#include "debugger/explorer/value_items.h"
#include "foundation/swap_stream.h"
#include "language/compiled_code.h"
#include "language/runtime/method_context.h"
#include "language/text/collation.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"

namespace kz {

namespace {

using enum ExplorerCategory;

// The character between a process's number and its name.
constexpr char kProcessNameSeparator = '\xCA';
constexpr int32_t kTicksPerSecond = 60;

// Without a chosen frame the current method is used. The answer is null when no method runs or the
// frame has gone, so callers test it.
const MethodContext* FrameLocals(const ExplorerContext& context) {
    return context.frame != nullptr ? GetFrameLocals(context.frame) : CurrentMethodContext;
}

// The fixed children need a row to hang under, so they come after the append and are skipped if it
// fails. Variables leads back here for its child lists, which have no fixed children themselves,
// so the recursion ends there.
void AppendCategory(ExplorerTree& tree, ExplorerRow parent, ExplorerCategory category) {
    ExplorerItemRef item = NewCategoryItem(category);
    if (!item) return;
    const ExplorerRow row = tree.AppendItemRow(parent, item);
    if (row != kNoExplorerRow) static_cast<ExplorerCounterItem&>(*item).AddFixedChildren(tree, row);
}

void AddVariableRows(ExplorerTree& tree, ExplorerRow row, ExplorerKind kind,
                     const VariableTable& table) {
    for (int i = 1; i <= table.Count(); ++i)
        tree.AppendItemRow(row, MakeExplorerItem<VariableItem>(kind, table.At(i).name));
}

void AddLocalRows(ExplorerTree& tree, ExplorerRow row) {
    const MethodContext* locals = FrameLocals(tree.Context());
    if (locals == nullptr) return;
    // The names are copied and sorted here, which leaves the context's own order of locals
    // untouched.
    std::vector<PString31> names;
    for (int i = 0; i < locals->LocalCount(); ++i) names.emplace_back(locals->LocalName(i));
    std::ranges::sort(names, [](const PString31& a, const PString31& b) {
        return CompareTextCollated(a, b, CompareMode::SortOrder) == TextOrder::Less;
    });
    for (const PString31& name : names) tree.AppendItemRow(row, MakeExplorerItem<LocalItem>(name));
}

void AddParameterRows(ExplorerTree& tree, ExplorerRow row) {
    const MethodContext* locals = FrameLocals(tree.Context());
    if (locals == nullptr) return;
    // Starts at 0, so a method with a parameter count of 2 gets three rows: 0, 1 and 2.
    for (int number = 0; number <= locals->parameterCount; ++number)
        tree.AppendItemRow(row, MakeExplorerItem<ParameterItem>(static_cast<int16_t>(number)));
}

void AddTableRows(ExplorerTree& tree, ExplorerRow row) {
    std::vector<TableNumber> order;
    for (TableNumber table = 1; table <= TableCount(); ++table) order.push_back(table);
    if ((tree.Context().flags & display_flag::kSortByName) != 0) {
        // Tables whose names collate as equal stay in number order, since the sort is stable.
        std::ranges::stable_sort(order, [](TableNumber a, TableNumber b) {
            return CompareTextCollated(TableName(a), TableName(b), CompareMode::SortOrder) ==
                   TextOrder::Less;
        });
    }
    for (TableNumber table : order) tree.AppendItemRow(row, MakeExplorerItem<TableItem>(table));
}

template <typename List>
void AddNamedRows(ExplorerTree& tree, ExplorerRow row, ExplorerKind kind, const List& list) {
    for (const auto& entry : list)
        tree.AppendItemRow(row, MakeExplorerItem<NamedListItem>(kind, entry.name));
}

void AddProcessRows(ExplorerTree& tree, ExplorerRow row) {
    // Makes a row for each number, live or not; ProcessItem shows a fixed text in place of the
    // name of an ended process.
    for (int number = 1; number <= ProcessCount; ++number)
        tree.AppendItemRow(row, MakeExplorerItem<ProcessItem>(static_cast<int16_t>(number)));
}

// Categories whose children are asked again whenever the row refreshes, and those that are
// rebuilt only when their identity changes.
enum class RefreshRule {
    // Replaces the rows at each refresh while the category is expanded, without looking for a
    // change first.
    RebuildAlways,
    Descend,
    // Passes the refresh on to the rows, unless the category is collapsed.
    DescendWhenExpanded,
    // Rebuilds on a changed identity or by force; otherwise passes the refresh on to the rows.
    ByIdentity,
    // Rebuilds on a changed identity alone: force has no effect, and unchanged rows are not asked.
    ByIdentityQuiet,
    Never
};

RefreshRule RefreshRuleOf(ExplorerCategory category) {
    switch (category) {
        case LineObjects: return RefreshRule::RebuildAlways;
        case ProcessInformation: return RefreshRule::Descend;
        case Variables:
        case Tables:
        case Memory:
        case RecordCache:
        case IndexCache:
        case TransactionMemory: return RefreshRule::DescendWhenExpanded;
        case InterprocessVariableList:
        case ProcessVariableList:
        case LocalVariables:
        case Parameters: return RefreshRule::ByIdentity;
        case Semaphores:
        case Sets:
        case Processes:
        case NamedSelections: return RefreshRule::ByIdentityQuiet;
        case Plugins: return RefreshRule::Never;
    }
    return RefreshRule::Never;
}

// Must name the same categories as AddFixedChildren, or ResetWatchList would add a row without its
// fixed children.
bool HasFixedRows(ExplorerCategory category) {
    return category == Variables || category == ProcessInformation;
}

}  // namespace

// Categories -------------------------------------------------------------------------------------

ExplorerItemRef NewCategoryItem(ExplorerCategory category) {
    return MakeExplorerItem<ExplorerCounterItem>(category);
}

// Leaves the remembered identity out, so that a fresh item finds the row of an older one for the
// same category.
bool ExplorerCounterItem::IsSameAs(const ExplorerItem& other) const {
    return other.Kind() == Kind() &&
           static_cast<const ExplorerCounterItem&>(other).category_ == category_;
}

ExplorerItemRef ExplorerCounterItem::Clone() const {
    return NewCategoryItem(category_);
}

std::string ExplorerCounterItem::GetNameText(const ExplorerContext& /*context*/) {
    if (IsMemoryPart(category_)) return MemoryPartName(category_);
    return ExplorerText(explorer_text::kCategoryNames, static_cast<int16_t>(category_));
}

std::string ExplorerCounterItem::GetValueText(const ExplorerContext& context) {
    if (category_ == Memory) return MemorySummaryText();
    return IsMemoryPart(category_) ? MemoryPartValue(category_, context.flags) : std::string();
}

uint32_t ExplorerCounterItem::FillRowInfo(const ExplorerContext& /*context*/) {
    if (category_ == TransactionMemory) return 0;
    return row_flag::kHasChildren | row_flag::kExpandable;
}

int16_t ExplorerCounterItem::GetIconNumber() const {
    switch (category_) {
        case LineObjects: return 873;
        case Tables: return 865;
        case Semaphores: return 868;
        case Sets: return 867;
        case Processes: return 874;
        case NamedSelections: return 872;
        case Plugins: return 664;
        case ProcessInformation:
        case Memory:
        case RecordCache:
        case IndexCache:
        case TransactionMemory: return 877;
        default: return 866;
    }
}

void ExplorerCounterItem::AddFixedChildren(ExplorerTree& tree, ExplorerRow row) {
    if (category_ == Variables) {
        SuspendedRedraw quiet(tree);
        for (ExplorerCategory child :
             {InterprocessVariableList, ProcessVariableList, LocalVariables, Parameters}) {
            AppendCategory(tree, row, child);
        }
    } else if (category_ == ProcessInformation) {
        AddInformationRows(tree, row);
    }
}

void ExplorerCounterItem::AddChildren(ExplorerTree& tree, ExplorerRow row) {
    const ExplorerContext context = tree.Context();
    // Taken as the rows are made, so that the next Refresh compares against the list they show.
    remembered_ = CurrentIdentity(context);
    SuspendedRedraw quiet(tree);
    DatabaseProcessState& database = CurrentDatabaseState();
    switch (category_) {
        case InterprocessVariableList:
            AddVariableRows(tree, row, ExplorerKind::InterprocessVariable, InterprocessVariables());
            break;
        case ProcessVariableList:
            AddVariableRows(tree, row, ExplorerKind::ProcessVariable, ProcessVariables());
            break;
        case LocalVariables: AddLocalRows(tree, row); break;
        case Parameters: AddParameterRows(tree, row); break;
        case Tables: AddTableRows(tree, row); break;
        case Sets: AddNamedRows(tree, row, ExplorerKind::Set, database.sets); break;
        case NamedSelections:
            AddNamedRows(tree, row, ExplorerKind::NamedSelection, database.namedSelections);
            break;
        case Processes: AddProcessRows(tree, row); break;
        case Memory: AddMemoryRows(tree, row); break;
        case RecordCache:
        case IndexCache: AddMemoryPartRows(tree, row, category_); break;
        case LineObjects: {
            const MethodContext* locals = FrameLocals(context);
            const MethodCode* line = locals != nullptr ? locals->CurrentLineCode() : nullptr;
            if (line == nullptr) break;
            std::vector<ExplorerItemRef> found;
            for (const Token& token : ReadTokens(*line)) {
                ExplorerItemRef item = MakeItemFromToken(locals->fields, token);
                if (!item) continue;
                // A line that names the same thing twice gets one row for it, at the place of its
                // first mention.
                const bool known = std::ranges::any_of(
                    found, [&](const ExplorerItemRef& other) { return other->IsSameAs(*item); });
                if (!known) found.push_back(std::move(item));
            }
            for (const ExplorerItemRef& item : found) tree.AppendItemRow(row, item);
            break;
        }
        default: break;
    }
}

void ExplorerCounterItem::Collapse(ExplorerTree& tree, ExplorerRow row) {
    // The fixed rows stay: AddChildren has no case for ProcessInformation or Variables, so once
    // deleted they would not come back through it.
    if (category_ == ProcessInformation) return;
    if (category_ != Variables) {
        tree.DeleteRowChildren(row);
        return;
    }
    // Keeps the child lists themselves and collapses those that are open.
    for (ExplorerRow child = tree.FirstChildRow(row); child != kNoExplorerRow;
         child = tree.NextSiblingRow(child)) {
        if (tree.IsRowExpanded(child)) tree.CollapseRow(child);
    }
}

void ExplorerCounterItem::Rebuild(ExplorerTree& tree, ExplorerRow row) {
    SuspendedRedraw quiet(tree);
    // The old rows go first, since AddChildren appends and would otherwise list everything twice.
    tree.DeleteRowChildren(row);
    AddChildren(tree, row);
}

// Gives a number that is quick to get and changes as a list grows or shrinks: five process
// variables give 5, and a sixth makes it 6. Categories without a case give 0, which compares as
// unchanged.
int64_t ExplorerCounterItem::CurrentIdentity(const ExplorerContext& context) const {
    const DatabaseProcessState& database = CurrentDatabaseState();
    switch (category_) {
        case InterprocessVariableList: return InterprocessVariables().Count();
        case ProcessVariableList: return ProcessVariables().Count();
        case LocalVariables: {
            const MethodContext* locals = FrameLocals(context);
            // Differs from the 0 of a method without locals, so that gaining or losing the method
            // itself counts as a change.
            return locals != nullptr ? locals->LocalCount() : -2;
        }
        case Parameters:
            // The context's address stands for the running method, so a move to another context
            // rebuilds the rows even when both have the same number of parameters.
            return static_cast<int64_t>(reinterpret_cast<intptr_t>(FrameLocals(context)));
        case Sets: return static_cast<int64_t>(database.sets.size());
        case NamedSelections: return static_cast<int64_t>(database.namedSelections.size());
        case Processes: return ProcessCount;
        default: return 0;
    }
}

// The answer tells whether the refresh should go on into the child rows. After a rebuild it is
// false, because those rows were just made from the current state.
bool ExplorerCounterItem::Refresh(ExplorerTree& tree, ExplorerRow row, bool force) {
    switch (RefreshRuleOf(category_)) {
        case RefreshRule::Descend: return true;
        case RefreshRule::DescendWhenExpanded: return tree.IsRowExpanded(row);
        case RefreshRule::Never: return false;
        case RefreshRule::RebuildAlways:
            if (tree.IsRowExpanded(row)) Rebuild(tree, row);
            return false;
        case RefreshRule::ByIdentity:
            if (!tree.IsRowExpanded(row)) return false;
            // With 5 remembered and 5 counted, the rows stay and are refreshed themselves; with 6
            // counted, or under force, they are replaced.
            if (!force && CurrentIdentity(tree.Context()) == remembered_) return true;
            Rebuild(tree, row);
            return false;
        case RefreshRule::ByIdentityQuiet:
            if (tree.IsRowExpanded(row) && CurrentIdentity(tree.Context()) != remembered_)
                Rebuild(tree, row);
            return false;
    }
    return false;
}

// Objects ----------------------------------------------------------------------------------------

ExplorerItemRef NewObjectItem(ExplorerKind kind) {
    // Makes an item from its kind alone. The empty name and the process number 1 are placeholders
    // that ReadFromSwapStream overwrites. Other kinds give an empty reference, which the caller
    // must test for.
    switch (kind) {
        case ExplorerKind::Set:
        case ExplorerKind::NamedSelection:
            return MakeExplorerItem<NamedListItem>(kind, PStringView());
        case ExplorerKind::Process: return MakeExplorerItem<ProcessItem>(int16_t{1});
        case ExplorerKind::MethodKind:
        case ExplorerKind::FreeStack:
        case ExplorerKind::LowestStack:
        case ExplorerKind::FreeMemory:
        case ExplorerKind::Transaction:
        case ExplorerKind::QueryDestination:
        case ExplorerKind::QueryLimit:
        case ExplorerKind::MemoryPressure: return MakeExplorerItem<InformationItem>(kind);
        default: return {};
    }
}

// Must read just what WriteToSwapStream puts, the name alone. The kind is not in it and has to be
// known beforehand, to make the item.
ResultCode NamedListItem::ReadFromSwapStream(SwapStream& stream, int32_t /*mode*/) {
    return stream.GetPString(name_);
}

ResultCode NamedListItem::WriteToSwapStream(SwapStream& stream) {
    return stream.PutPString(name_);
}

// The kind counts as well, so a set and a named selection of the same name are two different
// items.
bool NamedListItem::IsSameAs(const ExplorerItem& other) const {
    return other.Kind() == Kind() && static_cast<const NamedListItem&>(other).name_ == name_;
}

ExplorerItemRef NamedListItem::Clone() const {
    return MakeExplorerItem<NamedListItem>(Kind(), name_);
}

// Looks the name up at each call, as the item holds no link to the set or selection. When nothing
// has that name, count and table stay 0, and the text gives 0 records with nothing between the
// brackets.
std::string NamedListItem::GetValueText(const ExplorerContext& /*context*/) {
    int32_t count = 0;
    TableNumber table = 0;
    if (Kind() == ExplorerKind::Set) {
        if (const NamedSet* set = FindNamedSet(name_)) {
            count = set->records.Count();
            table = set->table;
        }
    } else {
        for (const NamedSelection& selection : CurrentDatabaseState().namedSelections) {
            if (selection.name != name_) continue;
            count = selection.selection.Count();
            table = selection.table;
        }
    }
    return std::to_string(count) + ProgramText(explorer_text::kRecordsOf) +
           BracketedTableName(IsTableNumber(table) ? TableName(table) : PStringView());
}

int16_t NamedListItem::GetIconNumber() const {
    return Kind() == ExplorerKind::Set ? 867 : 872;
}

ResultCode ProcessItem::ReadFromSwapStream(SwapStream& stream, int32_t /*mode*/) {
    return stream.GetShort(number_);
}

ResultCode ProcessItem::WriteToSwapStream(SwapStream& stream) {
    return stream.PutShort(number_);
}

bool ProcessItem::IsSameAs(const ExplorerItem& other) const {
    return other.Kind() == Kind() && static_cast<const ProcessItem&>(other).number_ == number_;
}

ExplorerItemRef ProcessItem::Clone() const {
    return MakeExplorerItem<ProcessItem>(number_);
}

std::string ProcessItem::GetNameText(const ExplorerContext& /*context*/) {
    using namespace explorer_text;
    std::string text = ExplorerText(kSigns, kProcessOpening) + std::to_string(number_) +
                       ExplorerText(kSigns, kProcessClosing) + kProcessNameSeparator;
    // Sought by number at each call, so the row outlives its process and changes its text when the
    // process ends.
    const ProcessRecord* record = FindLiveProcess(number_);
    return text + (record != nullptr ? record->name.ToString()
                                     : ExplorerText(kProcessTexts, kEndedProcess));
}

std::string ProcessItem::GetValueText(const ExplorerContext& /*context*/) {
    // A negative state leaves the value empty; it has no place in the list of state texts, which
    // is read below.
    const auto state = static_cast<int16_t>(GetProcessState(number_));
    if (state < 0) return {};
    int32_t recent = kPeekRecentTicks;
    // Whole seconds, with the rest dropped: 150 ticks give 2.
    const int32_t seconds = GetProcessTime(number_, recent) / kTicksPerSecond;
    // States count from 0 and the texts from 1, so state 0 takes the first text.
    return std::to_string(seconds) + "s " +
           ExplorerText(explorer_text::kProcessStates, static_cast<int16_t>(state + 1));
}

// Trees ------------------------------------------------------------------------------------------

namespace {

// Searches depth first and tests a row before its children, so a match higher in a branch wins. It
// sees just the rows now in the tree: those that a collapsed category deleted are not found.
ExplorerRow FindBelow(ExplorerTree& tree, ExplorerRow parent, const ExplorerItem& item) {
    for (ExplorerRow row = tree.FirstChildRow(parent); row != kNoExplorerRow;
         row = tree.NextSiblingRow(row)) {
        const ExplorerItem* shown = tree.RowItem(row);
        if (shown != nullptr && shown->IsSameAs(item)) return row;
        const ExplorerRow found = FindBelow(tree, row, item);
        if (found != kNoExplorerRow) return found;
    }
    return kNoExplorerRow;
}

}  // namespace

ExplorerRow FindItemRow(ExplorerTree& tree, const ExplorerItem& item) {
    return FindBelow(tree, kTopLevel, item);
}

// Answers with the existing row when an equal item is anywhere in the tree, even nested; the
// passed item is then not inserted. A new one goes to the end of the top level. An empty item or a
// failed append gives kNoExplorerRow.
ExplorerRow FindOrInsertItem(ExplorerTree& tree, const ExplorerItemRef& item) {
    if (!item) return kNoExplorerRow;
    ExplorerRow row = FindItemRow(tree, *item);
    if (row != kNoExplorerRow) return row;
    row = tree.AppendItemRow(kTopLevel, item);
    if (row != kNoExplorerRow && item->Kind() == ExplorerKind::Category)
        static_cast<ExplorerCounterItem&>(*item).AddFixedChildren(tree, row);
    return row;
}

void FillExplorerTree(ExplorerTree& tree) {
    SuspendedRedraw quiet(tree);
    for (ExplorerCategory category : {LineObjects, Variables, Plugins, Tables, Semaphores, Sets,
                                      Processes, NamedSelections, ProcessInformation, Memory}) {
        AppendCategory(tree, kTopLevel, category);
    }
}

// Adds the listed categories that the tree lacks. Rows already there stay where they are, and none
// is removed.
void ResetWatchList(ExplorerTree& tree) {
    SuspendedRedraw quiet(tree);
    std::vector<ExplorerCategory> rows;
    // The order matters: adding Variables also adds the two lists as its fixed children, so
    // FindItemRow then finds them there and they are not repeated at the top level. In compiled
    // mode these three are left out.
    if (!CompiledMode) rows = {Variables, InterprocessVariableList, ProcessVariableList};
    rows.insert(rows.end(),
                {Tables, Semaphores, Sets, NamedSelections, ProcessInformation, Memory});
    for (ExplorerCategory category : rows) {
        ExplorerItemRef item = NewCategoryItem(category);
        if (!item) continue;
        const bool fixed = HasFixedRows(category);
        ExplorerRow row = FindItemRow(tree, *item);
        if (row == kNoExplorerRow) {
            row = tree.AppendItemRow(kTopLevel, item);
            if (fixed && row != kNoExplorerRow)
                static_cast<ExplorerCounterItem&>(*item).AddFixedChildren(tree, row);
        }
    }
}

}  // namespace kz
