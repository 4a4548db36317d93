/*
 * Builds keyed and byte-wise containers on the dynamic array. Keyed entries are found by their
 * leading integer alone, so a search needs just the key. Byte runs check their range first and
 * then move whole blocks.
 */
#include "foundation/arrays/number_arrays.h"

#include <algorithm>

#include "foundation/memory/bytes.h"

namespace kz {

int32_t FieldPairArray::AddPair(int16_t table, int16_t field) {
    // Table 2, field 3 becomes 0x00020003. The field goes through uint16_t because the sign bits
    // of a negative one would overwrite the table.
    return AddValue(static_cast<uint32_t>(table) << 16 | static_cast<uint16_t>(field));
}

FieldPairArray::Pair FieldPairArray::GetPair(int32_t index) const {
    const uint32_t pair = (*this)[index];
    return {static_cast<int16_t>(pair >> 16), static_cast<int16_t>(pair)};
}

bool KeyValueArray::AddIfAbsent(int16_t value, uint32_t key) {
    return key != 0 && (FindValue(key) >= 0 || AddValue({key, value}) >= 0);
}

std::optional<int16_t> KeyValueArray::FindKey(uint32_t key) {
    const int32_t index = FindValue(key);
    if (index < 0) return std::nullopt;
    return (*this)[index].value;
}

int16_t KeyValueArray::RemoveKey(uint32_t key) {
    const int16_t value = FindKey(key).value_or(0);
    // For an absent key the index is -1, which RemoveAt ignores.
    RemoveAt(FindValue(key));
    return value;
}

int32_t ByteRunArray::AppendBytes(const void* bytes, int32_t count) {
    const int32_t offset = GetCount();
    return InsertBytes(bytes, offset, count) ? offset : -1;
}

bool ByteRunArray::InsertBytes(const void* bytes, int32_t offset, int32_t count) {
    if (offset < 0 || count < 0) return false;
    const int64_t needed = int64_t{GetCount()} + count;
    // Rounds up to the multiple of the step above the need: with a step of 16, 20 bytes get 32 and
    // 32 get 48.
    if (needed > Capacity() && SetCapacity((needed / GrowStep() + 1) * GrowStep()) != kNoError) {
        return false;
    }
    CopyBytes(bytes, OpenGap(std::min(offset, GetCount()), count), count);
    return true;
}

void ByteRunArray::RemoveBytes(int32_t offset, int32_t count) {
    if (Holds(offset, count)) CloseGap(offset, count);
}

void ByteRunArray::CopyBytesOut(void* destination, int32_t offset, int32_t count) const {
    if (Holds(offset, count)) CopyBytes(Data() + offset, destination, count);
}

void ByteRunArray::DropTail(int32_t count) {
    // Dropping more than there is gives a negative offset, so nothing is removed.
    if (count > 0) RemoveBytes(GetCount() - count, count);
}

bool ByteRunArray::Holds(int32_t offset, int32_t count) const {
    // With 10 bytes, 3 from offset 8 fail, as just 2 exist. A count of 0 is refused too.
    return CountWithin(offset, count) == count && count > 0;
}

}  // namespace kz
