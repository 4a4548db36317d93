// Table and field names as the chart shows them, and the walk over the shown ones.
#include <algorithm>

#include "chart/document/chart_globals.h"
#include "chart/engine/engine_calls.h"

namespace kz::chart {
namespace {

constexpr std::string_view kUnreadableName = "??";
constexpr size_t kOpeningBracket = 0;
constexpr size_t kClosingBracket = 1;

std::string NameOrMark(ResultCode code, const std::string& name) {
    return code == kNoError ? name : std::string(kUnreadableName);
}

// A mark of 0 counts as not set, so a missing globals record and an unset mark both give the
// caller's fallback. The index must be one of the two bracket constants above.
char LocalChar(size_t index, char fallback) {
    const ChartGlobals* globals = CurrentGlobals();
    const int16_t mark = globals != nullptr ? globals->localChars[index] : 0;
    return mark != 0 ? static_cast<char>(mark) : fallback;
}

}  // namespace

std::string BuildTableFieldName(int16_t table, int16_t field) {
    uint8_t shown = 0;
    std::string tableName;
    const ResultCode tableCode = ChartEpGetTableName(table, shown, &tableName);
    int32_t type = 0;
    int32_t attributes = 0;
    std::string fieldName;
    const ResultCode fieldCode = ChartEpGetFieldInfo(table, field, type, attributes, &fieldName);
    return LocalChar(kOpeningBracket, '[') + NameOrMark(tableCode, tableName) +
           LocalChar(kClosingBracket, ']') + NameOrMark(fieldCode, fieldName);
}

// Unlike BuildTableFieldName this gives up at the first failure and hands its code back. The text
// is cleared beforehand and set only at the end, so it is empty after a failure. The brackets are
// the plain ones, whatever the local characters are.
ResultCode BuildBracketedFieldName(int16_t table, int16_t field, std::string& text) {
    text.clear();
    uint8_t shown = 0;
    std::string tableName;
    if (const ResultCode code = ChartEpGetTableName(table, shown, &tableName); code != kNoError) {
        return code;
    }
    int32_t type = 0;
    int32_t attributes = 0;
    std::string fieldName;
    if (const ResultCode code = ChartEpGetFieldInfo(table, field, type, attributes, &fieldName);
        code != kNoError) {
        return code;
    }
    text = "[" + tableName + "]" + fieldName;
    return kNoError;
}

// Turns a position among the shown tables, counted from 1, into the table's own number. If table 2
// of 4 is hidden, position 2 gives table 3. The result is 0 when the count fails or the position
// lies past the last shown table.
int16_t ShownTableNumber(int16_t nth) {
    int16_t count = 0;
    if (ChartEpCountTables(count) != kNoError) return 0;
    int16_t seen = 0;
    for (int16_t table = 1; table <= count; ++table) {
        uint8_t shown = 0;
        if (ChartEpGetTableName(table, shown, nullptr) != kNoError || shown == 0) continue;
        if (++seen == nth) return table;
    }
    return 0;
}

// The result is the field's own number, 0 when fewer than nth fields qualify, and -1 when the
// fields cannot be counted, so callers must tell the last two apart.
int16_t ShownFieldNumber(int16_t table, int16_t nth, const std::string* leftOut) {
    int32_t count = 0;
    if (ChartEpCountFields(table, count) != kNoError) return -1;
    const bool virtualStructure = ChartEpHasVirtualStructure();
    int16_t seen = 0;
    for (int16_t field = 1; field <= count; ++field) {
        int32_t type = 0;
        int32_t attributes = 0;
        if (ChartEpGetFieldInfo(table, field, type, attributes, nullptr) != kNoError) continue;
        // Under a virtual structure every field it lists is shown.
        if ((attributes & kHiddenFieldAttribute) != 0 && !virtualStructure) continue;
        // Each character of leftOut is a field type number, not a letter to read. It is compared
        // as an unsigned byte so that types above 127 can match too.
        if (leftOut != nullptr && std::ranges::any_of(*leftOut, [type](char letter) {
                return static_cast<uint8_t>(letter) == type;
            })) {
            continue;
        }
        if (++seen == nth) return field;
    }
    return 0;
}

}  // namespace kz::chart
