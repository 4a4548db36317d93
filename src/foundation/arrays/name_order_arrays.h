// The tables and fields of the open structure in the order of their names.
#pragma once

#include <cstdint>

#include "foundation/arrays/number_arrays.h"

namespace kz {

class TablesByNameArray : public SortedShortArray {
public:
    // Left empty when memory runs out.
    void LoadAllTables();
    int Compare(const void* a, const void* b) override;
};

class FieldsByNameArray : public SortedShortArray {
public:
    // Left empty when there is no such table or memory runs out.
    void LoadTable(int16_t table);
    int Compare(const void* a, const void* b) override;

private:
    int16_t table_ = 0;
};

}  // namespace kz
