/*
 * Packs references to tables, fields and variables into a fixed-size record and unpacks them
 * again. The variable name, the local name with its activation and the field token share the same
 * bytes, so `kind` and `scope` decide which may be read. CanPointTo tells what the record has room
 * for, and To gives nil for the rest.
 */
#include "language/values/pointer_record.h"

#include <algorithm>
#include <cstring>

#include "language/text/collation.h"
#include "language/values/value_cell.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

constexpr int kIndexBits = 16;
constexpr int32_t kLargestSharedIndex = (1 << kIndexBits) - 1;

bool FitsSharedIndex(int32_t index) {
    return index >= 0 && index <= kLargestSharedIndex;
}

}  // namespace

bool FieldToken::operator==(const FieldToken& other) const {
    if (field != other.field || table != other.table || pathLength != other.pathLength)
        return false;
    // Bounded by the array as well as by the length, as a record read from a handle may carry any
    // length.
    for (int step = 0; step < std::min<int>(pathLength, kMaxSubtablePath); ++step) {
        if (path[step] != other.path[step]) return false;
    }
    return true;
}

PointerRecord PointerRecord::To(const FieldToken& field) {
    PointerRecord pointer;
    pointer.field = field;
    return pointer;
}

bool PointerRecord::CanPointTo(const VariableRef& variable) {
    if (variable.scope == VariableScope::Local &&
        variable.name.size() > decltype(LocalName::name)::capacity()) {
        return false;
    }
    // Two indexes must fit 16 bits each, while a single element has all 32 bits to itself.
    return variable.secondElement == kNoElement ||
           (FitsSharedIndex(variable.element) && FitsSharedIndex(variable.secondElement));
}

PointerRecord PointerRecord::To(const VariableRef& variable) {
    PointerRecord pointer;
    if (!CanPointTo(variable)) return pointer;
    pointer.kind = PointerKind::Variable;
    pointer.scope = variable.scope;
    // The name goes in first: the activation lies in the last four bytes that `name` spans, which
    // a local name of up to 27 characters leaves free.
    pointer.name.Assign(variable.name);
    if (variable.scope == VariableScope::Local) pointer.local.activation = variable.activation;
    pointer.element = variable.element;
    if (variable.secondElement != kNoElement) {
        pointer.kind = PointerKind::VariableInTwoDimensions;
        // Row 2, column 3 becomes 2 * 65536 + 3 = 131075.
        pointer.element = variable.element << kIndexBits | variable.secondElement;
    }
    return pointer;
}

bool PointerRecord::IsNil() const {
    return IsVariable() ? name.empty() : field.table == 0 && field.field == 0;
}

VariableRef PointerRecord::Variable() const {
    VariableRef variable{.name = name, .scope = scope, .element = element};
    if (scope == VariableScope::Local) variable.activation = local.activation;
    if (kind == PointerKind::VariableInTwoDimensions) {
        // The mask drops the sign bits that the shift brings in for rows above 32767.
        variable.element = element >> kIndexBits & kLargestSharedIndex;
        variable.secondElement = element & kLargestSharedIndex;
    }
    return variable;
}

FieldToken PointerRecord::Field() const {
    FieldToken token = field;
    token.pathLength = static_cast<int16_t>(std::clamp<int>(token.pathLength, 0, kMaxSubtablePath));
    return token;
}

PointerRecord GetValueCellPointer(const ValueCell& cell) {
    PointerRecord pointer;
    if (cell.type != ValueType::Pointer) return pointer;
    const std::span<const uint8_t> stored = HandleBytes(cell.pointer);
    // A block that is too short yields nil rather than part of a record.
    if (stored.size() >= sizeof pointer) {
        std::memcpy(static_cast<void*>(&pointer), stored.data(), sizeof pointer);
    }
    return pointer;
}

bool PointerValuesEqual(const PointerRecord& first, const PointerRecord& second) {
    if (first.kind != second.kind) return false;
    if (!first.IsVariable()) return first.field == second.field;
    // Variable() gives activation 0 to all but locals, so the tail of a longer name is not
    // mistaken for one.
    return first.scope == second.scope && first.element == second.element &&
           CompareNamesByReference(first.name, second.name) == TextOrder::Equal &&
           first.Variable().activation == second.Variable().activation;
}

}  // namespace kz
