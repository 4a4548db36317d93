/*
 * Reads and writes the packed parts of a report definition and builds its columns and total cells.
 * Rows, entries and columns count from 1, so lookups subtract 1 and answer false, 0 or null for a
 * number out of range. New columns and cells take a copy of the default look, so changing the
 * default later does not alter them.
 */
#include "print/quick/quick_report.h"

#include <cstdlib>

namespace kz {
namespace {

constexpr int kBitsInByte = 8;

}  // namespace

bool QuickReportDefinition::IsRowHidden(int row) const {
    // Row 10 is bit 9, which is byte 1 with mask 2. The four bytes cover rows 1 to 32.
    const int bit = row - 1;
    if (bit < 0 || bit >= static_cast<int>(hiddenRows.size()) * kBitsInByte) return false;
    return (hiddenRows[bit / kBitsInByte] & (1u << (bit % kBitsInByte))) != 0;
}

void QuickReportDefinition::SetRowHidden(int row, bool hidden) {
    const int bit = row - 1;
    if (bit < 0 || bit >= static_cast<int>(hiddenRows.size()) * kBitsInByte) return;
    const auto mask = static_cast<uint8_t>(1u << (bit % kBitsInByte));
    uint8_t& byte = hiddenRows[bit / kBitsInByte];
    byte = static_cast<uint8_t>(hidden ? byte | mask : byte & ~mask);
}

int16_t QuickReportDefinition::SortColumnNumber(int entry) const {
    if (entry < 1 || entry > SortCount()) return 0;
    return static_cast<int16_t>(std::abs(sortEntries[entry - 1]));
}

const QuickReportColumn* QuickReportDefinition::SortColumn(int entry) const {
    // A bad entry gives 0, which the range test turns into null.
    const int16_t column = SortColumnNumber(entry);
    if (column < 1 || column > ColumnCount()) return nullptr;
    return &columns[column - 1];
}

QuickReportDefinition NewQuickReportDefinition(TableNumber table) {
    QuickReportDefinition definition;
    definition.table = table;
    definition.printRecord = EncodePrintRecord(DefaultPrintRecord());
    return definition;
}

QuickReportTotalCell NewQuickReportTotalCell(const QuickReportDefinition& definition) {
    QuickReportTotalCell cell;
    cell.look = definition.defaultLook;
    return cell;
}

QuickReportColumn NewQuickReportColumn(const QuickReportDefinition& definition) {
    QuickReportColumn column;
    column.titleLook = definition.defaultLook;
    column.valueLook = definition.defaultLook;
    column.totals.assign(definition.totalRowCount, NewQuickReportTotalCell(definition));
    return column;
}

void SetTotalRowCount(QuickReportDefinition& definition, int16_t count) {
    definition.totalRowCount = count;
    for (QuickReportColumn& column : definition.columns) {
        // Cells are added or dropped at the end: growing from 1 to 2 leaves the old cell as total
        // row 1 and makes the new one the grand total.
        column.totals.resize(count, NewQuickReportTotalCell(definition));
    }
}

}  // namespace kz
