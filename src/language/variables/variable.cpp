/*
 * Keeps variables sorted by name, so that a binary search finds them and also yields the place for
 * a new one. The table holds pointers, so an insertion shifts those and leaves the variables where
 * they are. Only removal ends an address, and it renews the stamp.
 */
#include "language/variables/variable.h"

#include <algorithm>

#include "language/text/collation.h"

namespace kz {
namespace {

uint64_t NewStamp() {
    static uint64_t lastStamp = 0;
    return ++lastStamp;
}

}  // namespace

VariableTable::VariableTable() : stamp_(NewStamp()) {}

VariableTable::~VariableTable() {
    Clear();
}

int VariableTable::FindVariableIndex(PStringView name) const {
    // Stored names are cut, so an uncut longer name would never match its own entry.
    const PStringView cut = name.substr(0, PString31::capacity());
    int low = 1;
    for (int high = Count(); low <= high;) {
        const int middle = low + (high - low) / 2;
        switch (CompareNamesByReference(At(middle).name, cut)) {
            case TextOrder::Equal: return middle;
            case TextOrder::Less: low = middle + 1; break;
            case TextOrder::Greater: high = middle - 1; break;
        }
    }
    // Since low starts at 1, a miss is never 0. Looking for B among A and C ends with low at 2 and
    // gives -2, which FindOrCreate turns into offset 1.
    return -low;
}

Variable* VariableTable::Find(PStringView name) const {
    const int index = FindVariableIndex(name);
    return index > 0 ? &At(index) : nullptr;
}

Variable& VariableTable::FindOrCreate(PStringView name) {
    const int index = FindVariableIndex(name);
    if (index > 0) return At(index);
    variables_.insert(variables_.begin() + (-index - 1), std::make_unique<Variable>());
    At(-index).name = name;
    return At(-index);
}

const ValueCell& VariableTable::Get(PStringView name) const {
    const Variable* variable = Find(name);
    return variable != nullptr ? variable->value : kUndefinedValue;
}

void VariableTable::Set(PStringView name, OwnedValue value) {
    Variable& variable = FindOrCreate(name);
    MoveValueCell(*value, variable.value);
    variable.MarkChanged();
}

void VariableTable::Remove(int first, int last) {
    if (first > last) return;
    // A ValueCell has no destructor that frees its handles, so this must come before the erase.
    for (int index = first; index <= last; ++index) ClearValueCell(At(index).value);
    variables_.erase(variables_.begin() + (first - 1), variables_.begin() + last);
    stamp_ = NewStamp();
}

}  // namespace kz
