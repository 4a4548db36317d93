/*
 * Finds the start or end of a line from the record's table of line starts or, when that table was
 * never filled, by searching the text for returns. LineBoundary first clamps the position to the
 * text, which both searches rely on.
 */
#include "editors/text_lines.h"

#include <algorithm>
#include <string_view>

namespace kz {
namespace {

constexpr int16_t kUnfilledMarker[] = {212, 0x5045};
constexpr char kReturn = '\r';

std::string_view TextOf(const TextEditRecord& record) {
    if (record.text == nullptr || *record.text == nullptr) return {};
    return {reinterpret_cast<const char*>(*record.text), static_cast<size_t>(record.length)};
}

int ByTable(int position, LineEnd which, const TextEditRecord& record) {
    // The count and the table's size may differ; the smaller keeps the index in range.
    const int lines = std::min<int>(record.lineCount, static_cast<int>(record.lineStarts.size()));
    for (int i = 0; i < lines; ++i) {
        // With starts 0, 10, 20 and length 25, position 10 stops at 20: start 10, end 20. Position
        // 22 finds no later start: start 20, end 25.
        if (record.lineStarts[static_cast<size_t>(i)] <= position) continue;
        if (which == LineEnd::End) return record.lineStarts[static_cast<size_t>(i)];
        return i > 0 ? record.lineStarts[static_cast<size_t>(i - 1)] : 0;
    }
    if (which == LineEnd::End) return record.length;
    return lines > 0 ? record.lineStarts[static_cast<size_t>(lines - 1)] : 0;
}

int ByReturns(int position, LineEnd which, std::string_view text) {
    const auto at = static_cast<size_t>(position);
    if (which == LineEnd::End) {
        const size_t next = text.find(kReturn, at);
        return next == std::string_view::npos ? static_cast<int>(text.size())
                                              : static_cast<int>(next) + 1;
    }
    // A return belongs to the line it ends, so the search begins before the position. In "ab\rcd",
    // position 2 gives 0 and position 3 gives 3.
    const size_t previous = at == 0 ? std::string_view::npos : text.rfind(kReturn, at - 1);
    return previous == std::string_view::npos ? 0 : static_cast<int>(previous) + 1;
}

}  // namespace

bool HasLineTable(const TextEditRecord* record) {
    // Too short to hold the marker, so it counts as filled.
    if (record == nullptr || record->lineStarts.size() < std::size(kUnfilledMarker)) return true;
    return record->lineStarts[0] != kUnfilledMarker[0] ||
           record->lineStarts[1] != kUnfilledMarker[1];
}

int LineBoundary(int position, LineEnd which, const TextEditRecord& record) {
    const std::string_view text = TextOf(record);
    position = std::clamp(position, 0, static_cast<int>(text.size()));
    if (HasLineTable(&record)) return ByTable(position, which, record);
    return ByReturns(position, which, text);
}

}  // namespace kz
