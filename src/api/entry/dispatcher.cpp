// The frame around every call of the entry point.
#include <array>

#include "api/entry/selector_table.h"
#include "api/entry_point.h"
#include "db/engine/queries/query.h"
#include "db/engine/records/current_record.h"
#include "db/files/structure.h"
#include "foundation/memory/handles.h"
#include "language/errors.h"

namespace kz {

// The codes that packages see are the engine's own.
static_assert(KZQueryContains == int(QueryOperator::Contains) &&
              KZQueryExcept == int(QueryConjunction::Except));
static_assert(KZFieldBlob == int(FieldType::Blob) && KZFieldTime == int(FieldType::Time) &&
              KZFieldSubtable == int(FieldType::Subtable));
static_assert(KZValueBooleanArray == int(ValueType::BooleanArray) &&
              KZValueFixedString == int(ValueType::FixedString) &&
              KZValueBlob == int(ValueType::Blob) && KZValueTextArray == int(ValueType::TextArray));

namespace {

using SelectorArray = std::array<SelectorFunction, kHighestSelector + 1>;

SelectorArray BuildTable() {
    SelectorArray table{};
    for (const auto family :
         {RecordSelectors, StructureSelectors, VariableSelectors, HotLinkSelectors,
          ProcessSelectors, WindowSelectors, PrintingSelectors, LogSelectors, DialogRunSelectors,
          DialogVariableSelectors, StructureListSelectors, DialogObjectSelectors,
          MessageDialogSelectors, ModelessDialogSelectors, ResourceSelectors, TransferSelectors,
          FieldMenuSelectors, OtherSelectors}) {
        for (const SelectorEntry& entry : family()) table[entry.selector] = entry.function;
    }
    return table;
}

}  // namespace

SelectorFunction FindSelector(int number) {
    static const SelectorArray table = BuildTable();
    if (number < kLowestSelector || number > kHighestSelector) return nullptr;
    return table[static_cast<size_t>(number)];
}

void AnswerNotAvailable(EntryParamBlock& block) {
    block.result = KZResultNotAvailable;
}

void DoNothing(EntryParamBlock&) {}

void AnswerNoSuchOperation(EntryParamBlock& block) {
    block.result = KZResultNoSuchSelector;
}

bool CheckEntryTable(EntryParamBlock& block) {
    if (IsTableNumber(block.table)) return true;
    block.result = KZResultBadTable;
    return false;
}

void EntryPointDispatcher(int32_t selector, EntryParamBlock* block) {
    if (block == nullptr) return;
    const int16_t low = static_cast<int16_t>(selector);
    const int number = low < 0 ? -int{low} : int{low};
    block->called = 1;
    const int16_t savedNesting = RecordWriteNesting;
    block->result = KZResultOk;
    const bool savedPurge = PurgeAllowed;
    if (const SelectorFunction function = FindSelector(number)) {
        function(*block);
    } else {
        block->result = KZResultNoSuchSelector;
    }
    PurgeAllowed = savedPurge;
    RecordWriteNesting = savedNesting;
    ErrorVariable = 0;
}

}  // namespace kz
