// The dispatcher's table: each family of selectors lists its numbers and the functions that serve
// them.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "api/entry_block.h"
#include "platform/pstring.h"
#include "platform/toolbox/events.h"

namespace kz {

struct WindowRecord;

using SelectorFunction = void (*)(EntryParamBlock& block);

struct SelectorEntry {
    int16_t selector;
    SelectorFunction function;
};

// The families, one file each.
std::span<const SelectorEntry> RecordSelectors();
std::span<const SelectorEntry> StructureSelectors();
std::span<const SelectorEntry> VariableSelectors();
std::span<const SelectorEntry> HotLinkSelectors();
std::span<const SelectorEntry> ProcessSelectors();
std::span<const SelectorEntry> WindowSelectors();
std::span<const SelectorEntry> PrintingSelectors();
std::span<const SelectorEntry> LogSelectors();
std::span<const SelectorEntry> DialogRunSelectors();
std::span<const SelectorEntry> DialogVariableSelectors();
std::span<const SelectorEntry> StructureListSelectors();
std::span<const SelectorEntry> DialogObjectSelectors();
std::span<const SelectorEntry> MessageDialogSelectors();
std::span<const SelectorEntry> ModelessDialogSelectors();
std::span<const SelectorEntry> ResourceSelectors();
std::span<const SelectorEntry> TransferSelectors();
std::span<const SelectorEntry> FieldMenuSelectors();
std::span<const SelectorEntry> OtherSelectors();

// Null for a number that names no operation.
SelectorFunction FindSelector(int number);

// For the operations that this engine does not offer: the result code says so.
void AnswerNotAvailable(EntryParamBlock& block);
// For the numbers that are kept for old packages: one does nothing, the other answers -1.
void DoNothing(EntryParamBlock& block);
void AnswerNoSuchOperation(EntryParamBlock& block);

// The texts of the block: the name or text of up to 255 characters and the alpha value of up to
// 80. A length byte beyond that is read as the most that fits.
inline PStringRef BlockName(EntryParamBlock& block) {
    return PStringRef(block.name.text, kMaxPStringLength);
}
inline PStringRef BlockAlpha(EntryParamBlock& block) {
    return PStringRef(block.alpha, sizeof block.alpha - 1);
}

// A length byte and characters in an array of the block or of a record that a selector passes.
template <size_t Size>
PStringRef BlockText(uint8_t (&stored)[Size]) {
    return PStringRef(stored, Size - 1);
}

// A word in the reference slot that the engine hands over as it is and never follows, such as a
// package's own data.
inline void SetReferenceWord(EntryParamBlock& block, int32_t word) {
    std::memcpy(static_cast<void*>(&block.reference), &word, sizeof word);
}

// A file's own name, empty when it does not fit, and the working directory of its folder; both
// empty or 0 for an empty path.
void DescribeFile(const std::string& hostPath, PStringRef name, int16_t& folder);

// The size word of a text, picture or BLOB that goes with its handle: -1 from 32768 bytes on.
inline int16_t BlockSizeWord(int32_t size) {
    return size > INT16_MAX ? int16_t{-1} : static_cast<int16_t>(size);
}

// The window at the reference slot, which must be one that the scheduler lists; null after setting
// the result code to -1 when it is not. Nothing is read at the address before that.
WindowRecord* BlockWindow(EntryParamBlock& block);

// Whether the resource file is one of those open now.
bool IsOpenResourceFile(int16_t file);

// Refreshes what packages may read of the log (its header, zeros while none is open, and the word
// of its file reference, always 0) and answers the address of a pair of addresses: that of the
// word, then that of the header. Valid until the next call.
Ref32<void> PublishLogState();

// The table must be one of the structure's; otherwise the result code says it is not.
[[nodiscard]] bool CheckEntryTable(EntryParamBlock& block);

}  // namespace kz
