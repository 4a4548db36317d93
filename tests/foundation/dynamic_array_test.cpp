#include <gtest/gtest.h>

#include <random>

#include "db/files/structure.h"
#include "foundation/arrays/name_order_arrays.h"
#include "foundation/arrays/number_arrays.h"
#include "foundation/arrays/run_array.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

using Shorts = std::vector<int16_t>;

Shorts ContentsOf(const SortedShortArray& array) {
    return {array.Items<int16_t>().begin(), array.Items<int16_t>().end()};
}

TEST(DynamicArray, KeepsOrderAndIgnoresBadIndexes) {
    SortedShortArray array(4);
    for (const int16_t value : {5, 1, 3, 9, 7}) array.AddValue(value);
    EXPECT_EQ(array.GetByteSize(), 16);
    EXPECT_EQ(array.FindValue(7), 3);
    EXPECT_EQ(array.FindValue(4), -1);

    const int16_t other = 0;
    EXPECT_FALSE(array.InsertAt(&other, -1));
    array.SetAt(5, &other);
    array.RemoveAt(-1);
    array.RemoveRange(2, 10);
    EXPECT_TRUE(array.InsertAt(&array[1], 0));
    EXPECT_EQ(ContentsOf(array), (Shorts{3, 1, 3}));

    const OwnedHandle elements(array.DetachHandle());
    EXPECT_EQ(toolbox::GetHandleSize(elements.get()), 6);
    EXPECT_EQ(array.AddValue(2), 0);
}

TEST(DynamicArray, StaysAsItWasWithoutMemory) {
    SortedShortArray array(1);
    array.AddValue(4);
    FailNthAllocation(1, 100);
    EXPECT_EQ(array.AddValue(2), -1);
    EXPECT_EQ(array.AddElements(INT32_MAX, NewElements::Zeroed), -1);
    EXPECT_EQ(ContentsOf(array), Shorts{4});
}

TEST(DynamicArray, SortsAnyInputInFewComparisons) {
    struct Counting : SortedShortArray {
        int Compare(const void* a, const void* b) override {
            ++comparisons;
            return SortedShortArray::Compare(a, b);
        }
        int comparisons = 0;
    };
    std::mt19937 random(1);
    for (const int distinct : {1, 3, 30000}) {
        Counting array;
        Shorts expected(2000);
        for (int16_t& value : expected) array.Append(&(value = random() % distinct));
        std::ranges::sort(expected);
        array.Sort(SortOrder::Ascending);
        EXPECT_EQ(ContentsOf(array), expected);
        std::ranges::reverse(expected);
        array.Sort(SortOrder::Descending);
        EXPECT_EQ(ContentsOf(array), expected);
        EXPECT_LT(array.comparisons, 100'000);
    }
}

TEST(DynamicArray, KeysKeepTheirFirstValue) {
    KeyValueArray map;
    map.AddIfAbsent(1, 0x80000000);
    map.AddIfAbsent(2, 7);
    map.AddIfAbsent(3, 7);
    EXPECT_FALSE(map.AddIfAbsent(4, 0));
    EXPECT_EQ(map.RemoveKey(7), 2);
    EXPECT_EQ(map.FindKey(7), std::nullopt);
    EXPECT_EQ(map.FindKey(0x80000000), 1);
}

TEST(DynamicArray, ListsTablesByName) {
    TableDirectory.clear();
    for (const char* name : {"Orders", "customers", "Items"}) AppendTable(name);
    TablesByNameArray tables;
    tables.LoadAllTables();
    EXPECT_EQ(ContentsOf(tables), (Shorts{2, 3, 1}));
}

std::string Joined(const RunArray& array, int32_t slots) {
    std::string text;
    for (int32_t i = 0; i < slots; ++i) (text += AsText(array.ItemPointer(i))) += '|';
    return text;
}

TEST(RunArray, ItemsKeepTheirBytesAsNeighboursChange) {
    StringRunArray array(InsertionOrder::Sorted);
    for (const char* text : {"pear", "Apple", "", "fig", "quince"}) array.Add(AsBytes(text));
    EXPECT_EQ(Joined(array, 5), "|Apple|fig|pear|quince|");
    array.Replace(2, AsBytes("grapefruit"));
    array.RemoveRange(0, 2);
    array.RemoveLast();
    FailNthAllocation(1, 100);
    EXPECT_FALSE(array.InsertAt(AsBytes(std::string(1000, 'x')), 1));
    EXPECT_EQ(Joined(array, array.GetCount()), "grapefruit|pear|");
}

TEST(RunArray, RecyclingKeepsIndexesStable) {
    RecyclingStringRunArray array;
    for (const char* text : {"a", "b", "c"}) array.Add(AsBytes(text));
    array.RemoveAt(1);
    array.RemoveAt(1);
    EXPECT_EQ(array.GetCount(), 2);
    EXPECT_EQ(array.Add(AsBytes("new")), 1);
    EXPECT_EQ(array.Add(AsBytes("d")), 3);
    EXPECT_EQ(Joined(array, 4), "a|new|c|d|");
}

}  // namespace
}  // namespace kz
