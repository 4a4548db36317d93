/*
 * Exercises the arrays held in a value cell: conversion on append, deletion, cutting of texts and
 * failed allocations. Elements are numbered from 1, and the tests lean on what happens just
 * outside that range. Handle counts are compared before and after a deletion to show that the
 * texts that were removed are freed.
 */
#include "foundation/arrays/typed_arrays.h"

#include <gtest/gtest.h>

#include "foundation/last_error.h"
#include "language/values/boolean_elements.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

TEST(TypedArrays, NumbersConvertToTheArraysKind) {
    // The second and third elements differ by kind. An integer array stores 2.5 as 2 and keeps the
    // low 16 bits of 70000, which is 70000 - 65536 = 4464.
    const struct {
        bool (*init)(ValueCell&);
        double second;
        int32_t third;
    } cases[] = {
        {InitRealArray, 2.5, 70000}, {InitLongArray, 2, 70000}, {InitIntegerArray, 2, 4464}};
    for (const auto& [init, second, third] : cases) {
        OwnedValue array;
        init(*array);
        ArrayAppendShort(*array, 7);
        ArrayAppendValueCell(*array, *OwnedValue::OfReal(2.5));
        ArrayAppendLong(*array, 70000);
        // A text cannot become a number, so the append is refused and the count stays at 3.
        EXPECT_FALSE(ArrayAppendPString(*array, "text"));
        EXPECT_EQ(GetArrayValueCount(*array), 3);
        EXPECT_EQ(ArrayGetReal(*array, 2), second);
        EXPECT_EQ(ArrayGetLong(*array, 3), third);
        // Searching for 2.5 finds element 2 even where that element was stored as 2, so the sought
        // number must be converted to the array's kind too. A miss gives -1.
        EXPECT_EQ(ArrayFindReal(*array, 2.5, 0), 2);
        EXPECT_EQ(ArrayFindLong(*array, 0, 0), -1);
        for (const int32_t outside : {-1, 4}) {
            EXPECT_EQ(ArrayGetLong(*array, outside), 0);
            EXPECT_FALSE(ArraySetReal(*array, outside, 1));
        }
    }
}

TEST(TypedArrays, DeletingMovesTheRestDownAndFreesWhatItOwned) {
    OwnedValue flags;
    OwnedValue texts;
    InitBooleanArray(*flags);
    InitTextArray(*texts);
    for (const char* text : {"a", "bb", "c", "dd", "e"}) {
        ArrayAppendBoolean(*flags, text[1] == 0);
        ArrayAppendPString(*texts, text);
    }
    // Taken after the appends, so that only deletions can change the count.
    const size_t handles = LiveHandleCount();
    ArrayDeleteElements(*flags, 2, 1);
    ArrayDeleteElements(*texts, 2, 2);
    // A negative start removes the first element. The texts go from a, bb, c, dd, e to a, dd, e,
    // then to dd, e. The last call clips its huge count and leaves dd, so four handles are freed
    // in all.
    ArrayDeleteElements(*texts, -4, 1);
    ArrayDeleteElements(*texts, 2, INT32_MAX);
    EXPECT_EQ(LiveHandleCount(), handles - 4);
    EXPECT_EQ(GetArrayValueCount(*texts), 1);
    EXPECT_EQ(ArrayGetText(*texts, 1), "dd");
    EXPECT_TRUE(GetBooleanElement(flags->array, 2));
    EXPECT_FALSE(GetBooleanElement(flags->array, 3));
}

TEST(TypedArrays, TextsAreCutToTheElement) {
    const OwnedHandle text(NewHandleFrom(AsBytes(std::string(300, 'x'))));
    OwnedValue array;
    // An element of 81 bytes holds 80 characters, so the 300 are cut to 80.
    InitFixedStringArray(*array, 81);
    ArrayAppendTextHandle(*array, text.get());
    // The array supplies its own new element, so growing it must not spoil the text being copied.
    ArrayAppendPString(*array, ArrayGetText(*array, 1));
    EXPECT_EQ(ArrayGetText(*array, 2).size(), 80u);
    EXPECT_FALSE(ArraySetPString(*array, -1, "before"));

    InitTextArray(*array);
    ArrayAppendTextHandle(*array, text.get());
    // A null handle is stored as an empty text. Reading it back must shrink the 300-byte handle to
    // 0.
    ArrayAppendTextHandle(*array, nullptr);
    EXPECT_EQ(ArrayGetText(*array, 1).size(), 300u);
    EXPECT_EQ(ArrayGetPString(*array, 1).size(), 80u);
    ArrayGetTextHandle(*array, 2, text.get());
    EXPECT_EQ(toolbox::GetHandleSize(text.get()), 0);
}

TEST(TypedArrays, AFailedAppendChangesNothing) {
    OwnedValue array;
    InitTextArray(*array);
    // Adding a text takes at least two allocations. Whichever of the two fails, the array must
    // stay empty and LastError must say why.
    for (const int nth : {1, 2}) {
        FailNthAllocation(nth, 100);
        EXPECT_FALSE(ArrayAppendPString(*array, "text"));
        EXPECT_EQ(LastError, kMemoryFull);
        EXPECT_EQ(GetArrayValueCount(*array), 0);
    }
}

}  // namespace
}  // namespace kz
