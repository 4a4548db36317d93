// The lists and items of the program's texts that the runtime explorer shows.
#pragma once

#include <cstdint>
#include <string>

namespace kz {

namespace explorer_text {
constexpr int16_t kCategoryNames = 851;     // item n names category n
constexpr int16_t kProgram = 852;           // kProgramTextsList
constexpr int16_t kInformationNames = 856;  // the rows about the running process
constexpr int16_t kWords = 50;              // 7 true, 8 false
constexpr int16_t kProcessStates = 205;     // item state + 1
constexpr int16_t kProcessTexts = 169;      // 3: the process has ended
constexpr int16_t kSigns = 104;             // the language's own signs
constexpr int16_t kMemoryNames = 541;

// Items of kProgram.
constexpr int16_t kNewExpression = 1;
constexpr int16_t kEvaluationError = 2;
constexpr int16_t kRecordsInSelection = 6;
constexpr int16_t kHeldBy = 7;
constexpr int16_t kRecordsOf = 8;
constexpr int16_t kTypeSeparator = 10;
constexpr int16_t kBreakLocationTitle = 21;
constexpr int16_t kConditionTitle = 22;
constexpr int16_t kWatchTitle = 23;
constexpr int16_t kCatchTitle = 24;
constexpr int16_t kLockedRecords = 55;

// Items of kInformationNames.
constexpr int16_t kFreeStackName = 2;
constexpr int16_t kFreeMemoryName = 3;
constexpr int16_t kTransactionName = 4;
constexpr int16_t kCurrentObjectName = 5;
constexpr int16_t kDefaultTableName = 6;
constexpr int16_t kTriggerDepthName = 10;
constexpr int16_t kPendingPageName = 11;
constexpr int16_t kQueryLimitName = 12;
constexpr int16_t kLowestStackName = 13;
constexpr int16_t kMemoryPressureName = 14;

// Items of kSigns.
constexpr int16_t kTableOpening = 2;
constexpr int16_t kTableClosing = 3;
constexpr int16_t kProcessOpening = 7;
constexpr int16_t kProcessClosing = 8;
constexpr int16_t kElementOpening = 9;
constexpr int16_t kElementClosing = 10;
constexpr int16_t kLocalPrefix = 12;
constexpr int16_t kInterprocessPrefix = 39;

constexpr int16_t kEndedProcess = 3;
constexpr int16_t kTrueWord = 7;
constexpr int16_t kFalseWord = 8;
}  // namespace explorer_text

// The item's text; empty when the list or the item is missing.
std::string ExplorerText(int16_t list, int16_t item);
// The item of the program's texts.
inline std::string ProgramText(int16_t item) {
    return ExplorerText(explorer_text::kProgram, item);
}

}  // namespace kz
