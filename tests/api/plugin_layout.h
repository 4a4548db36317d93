/* Sizes and offsets of the plug-in records, listed once so that a C and a C++ translation unit
 * can each measure them. */
#ifndef KZ_TESTS_PLUGIN_LAYOUT_H
#define KZ_TESTS_PLUGIN_LAYOUT_H

/* Hands X one sizeof or offsetof expression after another, and each unit that expands the list
   evaluates them with its own compiler and its own view of the records. The unit must therefore
   see the KZ record types and offsetof before it expands the list. The layout test compares the
   resulting arrays position by position, so an entry added here reaches every unit in the same
   place without a second edit. */
#define KZ_PLUGIN_LAYOUT(X)                               \
    X(sizeof(KZEntryParamBlock))                          \
    X(offsetof(KZEntryParamBlock, record))                \
    X(offsetof(KZEntryParamBlock, name.shared.eightByte)) \
    X(offsetof(KZEntryParamBlock, reference))             \
    X(offsetof(KZEntryParamBlock, result))                \
    X(offsetof(KZEntryParamBlock, number1))               \
    X(offsetof(KZEntryParamBlock, number4))               \
    X(offsetof(KZEntryParamBlock, real))                  \
    X(offsetof(KZEntryParamBlock, date))                  \
    X(offsetof(KZEntryParamBlock, longint))               \
    X(offsetof(KZEntryParamBlock, integer))               \
    X(offsetof(KZEntryParamBlock, alpha))                 \
    X(offsetof(KZEntryParamBlock, valueSize))             \
    X(offsetof(KZEntryParamBlock, valueHandle))           \
    X(offsetof(KZEntryParamBlock, called))                \
    X(offsetof(KZEntryParamBlock, criterionCount))        \
    X(offsetof(KZEntryParamBlock, criteria))              \
    X(sizeof(KZCriterion))                                \
    X(offsetof(KZCriterion, table))                       \
    X(offsetof(KZCriterion, value))                       \
    X(sizeof(KZValueCell))                                \
    X(offsetof(KZValueCell, value.real))                  \
    X(offsetof(KZValueCell, value.text.characters))       \
    X(offsetof(KZValueCell, value.block.handle))          \
    X(offsetof(KZValueCell, value.array.current))         \
    X(sizeof(KZTextElement))                              \
    X(sizeof(KZEventRecord))                              \
    X(offsetof(KZEventRecord, whereH))                    \
    X(sizeof(KZFormChange))

/* Turns an entry into one array element: X(sizeof(KZCriterion)) becomes
   (size_t)(sizeof(KZCriterion)), with its comma. The comma left after the last entry is legal in
   an initializer, and the cast is written so that C accepts it too. */
#define KZ_PLUGIN_LAYOUT_ITEM(value) (size_t)(value),

#endif
