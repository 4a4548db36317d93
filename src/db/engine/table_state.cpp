/*
 * Gives out the running process's state of a table, and the form node of a table or subtable,
 * whose missing ancestors the recursion up the parent chain creates first.
 */
#include "db/engine/table_state.h"

#include "db/engine/process_state.h"
#include "db/files/structure.h"
#include "platform/check.h"

namespace kz {

TableState& TableStateOf(TableNumber table) {
    KZ_ASSERT(IsTableNumber(table));
    auto& states = CurrentDatabaseState().tableStates;
    // Asking for table 5 while four states are held makes the list grow first.
    if (static_cast<size_t>(table) > states.size()) EnsureTableStates();
    return *states[static_cast<size_t>(table - 1)];
}

SubtableNode& FindSubtableNode(const FieldArray& fields) {
    if (!fields.parent) return TableStateOf(fields.tableNumber).forms;
    auto& siblings = FindSubtableNode(*fields.parent).children;
    for (const auto& node : siblings) {
        if (node->fields == &fields) return *node;
    }
    siblings.push_back(std::make_unique<SubtableNode>());
    siblings.back()->fields = &fields;
    return *siblings.back();
}

}  // namespace kz
