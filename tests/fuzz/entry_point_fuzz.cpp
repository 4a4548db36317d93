#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "api/entry/value_cells.h"
#include "api/entry_block.h"
#include "api/entry_point.h"
#include "db/engine/queries/sort.h"
#include "db/engine/selections/current_selection.h"
#include "fuzz/fuzzer.h"
#include "support/database_fixture.h"

namespace kz::test {
namespace {

// Room for as many criteria as a call may carry.
constexpr size_t kFuzzBlockSize = kCriteriaOffset + kCriterionSize * kMaxSortCriteria;

class EntryPointFuzz : public DatabaseTest {
protected:
    EntryPointFuzz() {
        OpenData();
        for (int32_t age = 20; age < 26; ++age) AddRecord(table, {Alpha("Name"), age});
    }

    // The input is a 16-bit selector and then the block. Any call may fail, none may crash.
    void Call(ByteSpan input) const {
        SelectAllRecords(table);
        std::vector<uint8_t> bytes(kFuzzBlockSize);
        int16_t selector = 0;
        if (input.size() >= sizeof selector) std::memcpy(&selector, input.data(), sizeof selector);
        if (input.size() > sizeof selector) {
            std::memcpy(bytes.data(), input.data() + sizeof selector,
                        std::min(input.size() - sizeof selector, bytes.size()));
        }
        auto* block = reinterpret_cast<EntryParamBlock*>(bytes.data());
        if (!PointAtScratch(selector, *block)) return;
        EntryPointDispatcher(selector, block);
        if (scratchFilled_) ClearScratch();
        EXPECT_EQ(block->called, 1);
    }

    // Some selectors take the address of the caller's own memory, which the engine has no way to
    // confirm; a package that passes a wrong one breaks only itself. Those addresses point at a
    // cell here, filled with the block's first bytes. Texts, records and rectangles passed by
    // address, events included, procedures of the package's code that the engine calls or keeps,
    // files written under a name the package gives, documents it has the desktop open and
    // structures built in a file it names are not fuzzed, nor the quit, which ends the program.
    static bool IsNotFuzzed(int number) {
        static constexpr int kNotFuzzed[] = {KZEpCompareText,
                                             KZEpNewProcess,
                                             KZEpStartProcess,
                                             KZEpQuit,
                                             KZEpExportForms,
                                             KZEpAlert,
                                             KZEpConfirm,
                                             KZEpAsk,
                                             KZEpShellOpen,
                                             KZEpGetEngineResourceFile,
                                             KZEpSuspendEventPatches,
                                             KZEpRemoveTrapPatches,
                                             KZEpInstallTrapPatches,
                                             KZEpDialogGetObjectRect,
                                             KZEpDialogMoveObject,
                                             KZEpShowTip,
                                             KZEpDrawLookElement,
                                             KZEpGetNextEvent,
                                             KZEpSendFormContextMessage,
                                             KZEpDialogRun,
                                             KZEpPostEvent,
                                             KZEpAddIdleProc,
                                             KZEpSetFloatingWindowHandler,
                                             KZEpSetProgressProc,
                                             KZEpSetWebHooks,
                                             KZEpSetWebTransport,
                                             KZEpStartWebServer,
                                             KZEpBackupCall,
                                             KZEpBeginBackupProcess,
                                             KZEpApplyLogEntry,
                                             KZEpGetLogFieldText,
                                             KZEpGetLogFieldTextByStructure,
                                             KZEpGetLogFieldType,
                                             KZEpOpenLogFile,
                                             KZEpCreateLogFile,
                                             KZEpConvertText,
                                             KZEpGetConversionRoutines,
                                             KZEpOpenResourceFile,
                                             KZEpCreateResourceFile,
                                             KZEpStructAddTable,
                                             KZEpStructAddField,
                                             KZEpStructSetRelation,
                                             KZEpStructArrangeTables};
        return std::ranges::find(kNotFuzzed, number) != std::end(kNotFuzzed);
    }

    bool PointAtScratch(int16_t selector, EntryParamBlock& block) const {
        const int number = selector < 0 ? -int{selector} : selector;
        if (IsNotFuzzed(number)) return false;
        const bool fills = number == KZEpGetVariable || number == KZEpGetInterprocessVariable ||
                           number == KZEpEvaluateText || number == KZEpEvaluateFormula;
        const bool reads = number == KZEpSetVariable || number == KZEpSetInterprocessVariable ||
                           number == KZEpClearValueCell;
        // Without a name the kinds of link that the user may choose from are a list of the
        // caller's, here the block's first bytes.
        if (number == KZEpChooseHotLink && block.name.text[0] == 0) {
            std::memcpy(kinds_.data(), &block, std::min(sizeof kinds_, sizeof block));
            block.number1 = Ref32<void>(static_cast<void*>(kinds_.data())).Value();
            block.number2 = std::clamp<int32_t>(block.number2, 0, int32_t(kinds_.size()));
        }
        if (!fills && !reads) return true;
        std::memcpy(static_cast<void*>(&scratch_), &block, sizeof scratch_);
        scratchFilled_ = fills;
        const Ref32<void> cell(static_cast<void*>(&scratch_));
        block.reference = cell;
        block.number1 = cell.Value();
        return true;
    }
    // What the engine put in the cell is the caller's to free.
    void ClearScratch() const {
        scratchFilled_ = false;
        if (IsSoundOutsideCell(scratch_)) ClearValueCell(scratch_);
    }

    static ByteVector Seed(int16_t selector, int16_t criteria) {
        ByteVector seed(2 + kEntryBlockSize);
        std::memcpy(seed.data(), &selector, sizeof selector);
        auto* block = reinterpret_cast<EntryParamBlock*>(seed.data() + 2);
        block->table = 1;
        block->criterionCount = criteria;
        block->criteria[0].field = 2;
        block->criteria[0].comparison = 3;
        return seed;
    }

    mutable ValueCell scratch_;
    mutable std::array<uint32_t, kEntryBlockSize / sizeof(uint32_t)> kinds_{};
    mutable bool scratchFilled_ = false;
    const TableNumber table =
        DefineTable("People", {{"Name", FieldType::Alpha}, {"Age", FieldType::Longint}});
};

TEST_F(EntryPointFuzz, Dispatcher) {
    Fuzz("entry-point",
         {Seed(KZEpQuery, 1), Seed(KZEpOrderBy, 1), Seed(KZEpNextRecord, 0), Seed(-KZEpAddToSet, 0),
          Seed(KZEpSetFieldValue, 0), Seed(KZEpGetFieldProperties, 0), Seed(KZEpSetVariable, 0)},
         [this](ByteSpan input) { Call(input); });
}

}  // namespace
}  // namespace kz::test
