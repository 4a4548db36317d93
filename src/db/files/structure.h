// The open structure's tables and its header.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "db/files/fields.h"

namespace kz {

// Why a table's trigger runs. Methods see these numbers.
enum class TriggerEvent : uint8_t { None = 0, SaveNew = 1, SaveExisting = 2, Delete = 3, Load = 4 };

constexpr uint8_t TriggerBit(TriggerEvent event) {
    return static_cast<uint8_t>(1 << (static_cast<int>(event) - 1));
}

// The groups of users who may work with a table's records; 0 admits everyone.
struct TableAccessGroups {
    int16_t load = 0;
    int16_t save = 0;
    int16_t add = 0;
    int16_t remove = 0;
};

struct TableRow {
    PString31 name;
    std::unique_ptr<FieldArray> fields;
    TableAccessGroups access;
    // The TriggerBits of the events for which the trigger runs.
    uint8_t triggerEvents = 0;
    bool invisible = false;
    // As of the last CountTableRecords; list titles show it.
    int32_t recordCount = 0;
};

// Row t - 1 is table t. Empty while no structure is open.
extern std::vector<TableRow> TableDirectory;

inline TableNumber TableCount() {
    return static_cast<TableNumber>(TableDirectory.size());
}

inline bool IsTableNumber(int table) {
    return table >= 1 && table <= TableCount();
}

// These three need a valid table number.
inline TableRow& TableRowOf(int table) {
    return TableDirectory[static_cast<size_t>(table - 1)];
}
inline FieldArray& TableFields(int table) {
    return *TableRowOf(table).fields;
}
inline PStringView TableName(int table) {
    return TableRowOf(table).name;
}

// For numbers that come from outside: null when there is no such table or field.
FieldDescriptor* FindField(int table, int field);

// Appends a table without fields, in memory only. There must be fewer than kMaxTables.
TableNumber AppendTable(PStringView name);

// Whether `fields` is the address of one of the structure's tables or subtables.
bool IsLiveFieldArray(const FieldArray* fields);

// What the structure's header says beside its list of tables.
struct StructureHeaderRecord {
    // Included lists and linked records are entered inside a transaction.
    bool automaticTransactions = false;
    bool transactionPerEntry = false;
    // Bit 0 frames the target of a drop, bit 1 fills it.
    uint8_t dropHighlightStyle = 0;
    Rect backgroundWindow{};
    Rect passwordEditorWindow{};
    int32_t designAccessGroup = 0;
    bool typedNameLogin = false;
    bool sortedUserList = false;
    bool printHeader = false;
    bool startupMethodByNumber = true;
    bool startWebServer = false;
    uint16_t webServerPort = 80;
    // The time between two flushes of the cache; 0 turns periodic flushing off.
    int16_t flushPeriodMinutes = 15;
};

extern StructureHeaderRecord StructureHeader;

// The structure's 'DBPR' 0: the 'CCKZ' resource of database method n is entry n - 1; 0 or -1 for
// none. Filled when a structure opens.
extern std::array<int16_t, 8> DatabaseMethodTable;

}  // namespace kz
