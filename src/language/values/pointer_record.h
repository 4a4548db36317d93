// What a pointer value names: a table, a field, a variable or an element of an array.
#pragma once

#include <cstdint>

#include "language/values/field_token.h"
#include "platform/pstring.h"

namespace kz {

struct ValueCell;

enum class VariableScope : uint8_t { Local = 0, Process = 1, Interprocess = 2 };

constexpr int32_t kNoElement = -1;

// A variable by name, or one of its elements. The name carries no scope prefix; a parameter of the
// running method is the local variable whose name is its number.
struct VariableRef {
    PString31 name;
    VariableScope scope = VariableScope::Process;
    int32_t element = kNoElement;
    int32_t secondElement = kNoElement;  // Within row `element` of a two-dimensional array.
    uint32_t activation = 0;             // The method call that a local belongs to; 0 for this one.

    bool HasElement() const { return element != kNoElement; }
};

enum class PointerKind : uint8_t {
    Field = 0,
    Variable = 1,
    // An element of a two-dimensional array: row and column share `element`, 16 bits each.
    VariableInTwoDimensions = 2,
};

// The 38 bytes that a pointer's handle and an element of a pointer array hold. A new one is nil.
struct PointerRecord {
    struct LocalName {
        PString<27> name;
        uint32_t activation [[gnu::packed]];
    };

    PointerRecord() : name() {}

    PointerKind kind = PointerKind::Field;
    VariableScope scope = VariableScope::Local;
    union {
        PString31 name;
        LocalName local;
        FieldToken field;
    };
    int32_t element [[gnu::packed]] = 0;

    static PointerRecord To(const FieldToken& field);
    // Nil when the record has no room for the reference: see CanPointTo.
    static PointerRecord To(const VariableRef& variable);
    static bool CanPointTo(const VariableRef& variable);

    bool IsVariable() const { return kind != PointerKind::Field; }
    bool IsNil() const;
    // Each only for its kind of pointer.
    VariableRef Variable() const;
    FieldToken Field() const;
};

static_assert(sizeof(PointerRecord) == 38);

// Nil for a value that is no pointer.
PointerRecord GetValueCellPointer(const ValueCell& cell);

bool PointerValuesEqual(const PointerRecord& first, const PointerRecord& second);

}  // namespace kz
