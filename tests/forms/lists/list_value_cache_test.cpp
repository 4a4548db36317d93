/*
 * Exercises the cache that lets a list be drawn again without its records. While recording, an
 * entry is begun for each band and the values drawn in it are appended; a rewind then switches to
 * replay, where one call walks the values of the current entry and another moves on to the next
 * entry. The tests follow that order, and also check refused appends and who owns the recorded
 * values.
 */
#include "forms/lists/list_value_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "db/engine/records/record_buffer.h"
#include "db/files/fields.h"

namespace kz {
namespace {

// An alpha field and a text field.
void DescribeNameAndNotes(FieldArray& fields) {
    FieldDescriptor name;
    name.name.Assign("Name");
    name.type = FieldType::Alpha;
    name.alphaLength = 40;
    FieldDescriptor notes;
    notes.name.Assign("Notes");
    notes.type = FieldType::Text;
    fields.descriptors.push_back(std::move(name));
    fields.descriptors.push_back(std::move(notes));
    // Comes after both descriptors are in place, because the layout is computed from them and Row
    // makes its buffers from this array.
    ComputeRecordLayout(fields);
}

// Field numbers start at 1, so 1 is the descriptor at index 0. The caller owns the record, and it
// is freed when the pointer goes out of scope.
RecordPtr Row(const FieldArray& fields, const char* name, const std::string& notes) {
    RecordPtr record = NewRecordBuffer(fields);
    static_cast<void>(SetRecordFieldValue(*record, 1, PString80(name)));
    static_cast<void>(SetRecordFieldValue(*record, 2, AsBytes(notes)));
    return record;
}

// Frees the cache even when an ASSERT leaves a test early. The dispose function sets the pointer
// it is given to null, here the operator's own parameter.
struct CacheDeleter {
    void operator()(ListValueCache* cache) const { DisposeListColumnCaches(cache); }
};
using OwnedCache = std::unique_ptr<ListValueCache, CacheDeleter>;

// Records four entries, lets the source records go, and then replays. Band order has to match
// between the two passes, since entries are found by position alone.
TEST(ListValueCache, ReplaysEachBandInTheOrderItWasDrawn) {
    FieldArray fields;
    DescribeNameAndNotes(fields);
    OwnedCache cache(NewListValueCache());
    ASSERT_NE(cache, nullptr);
    EXPECT_TRUE(cache->recording);

    // Header with one variable, footer with none, then two rows; the second row highlighted.
    ASSERT_TRUE(BeginListCacheEntry(*cache));
    ASSERT_TRUE(AppendListVariableValue(*cache, *OwnedValue::OfLongint(42), ListValueMark::Marked));
    ASSERT_TRUE(BeginListCacheEntry(*cache));
    const char* names[] = {"Ada", "Grace"};
    for (int row = 0; row < 2; ++row) {
        // The record goes away with the row, as a list's row does when it is released.
        RecordPtr record = Row(fields, names[row], std::string(300, static_cast<char>('a' + row)));
        ASSERT_TRUE(BeginListCacheEntry(*cache));
        ASSERT_TRUE(AppendListFieldValue(*cache, fields, *record, 1));
        ASSERT_TRUE(AppendListFieldValue(*cache, fields, *record, 2));
        // Marks the entry begun last, so it has to follow that row's BeginListCacheEntry.
        SetListCacheHighlight(*cache, row == 1);
    }
    EXPECT_EQ(cache->EntryCount(), 4);

    // Replay starts at entry 0, the header. The second row was the last one recorded and is
    // highlighted, so a position left there would show up in the next checks.
    RewindListValueCache(*cache);
    EXPECT_FALSE(cache->recording);
    EXPECT_FALSE(GetListCacheHighlight(*cache)) << "a row's highlight must not mark the header";
    ListValueMark mark = ListValueMark::None;
    const ListCachedValue* total = NextListCachedValue(*cache, &mark);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->source, ListValueSource::Variable);
    EXPECT_EQ(total->variable->longint, 42);
    EXPECT_EQ(mark, ListValueMark::Marked);
    // The end of an entry is a null, not the first value of the next band; moving on takes an
    // explicit NextListCacheEntry.
    EXPECT_EQ(NextListCachedValue(*cache), nullptr);
    NextListCacheEntry(*cache);
    EXPECT_EQ(NextListCachedValue(*cache), nullptr);  // the footer drew no cell

    for (int row = 0; row < 2; ++row) {
        NextListCacheEntry(*cache);
        EXPECT_EQ(GetListCacheHighlight(*cache), row == 1) << row;
        const ListCachedValue* name = NextListCachedValue(*cache);
        const ListCachedValue* notes = NextListCachedValue(*cache);
        ASSERT_TRUE(name != nullptr && notes != nullptr) << row;
        EXPECT_EQ(name->type, static_cast<uint8_t>(FieldType::Alpha));
        EXPECT_EQ(std::get<PString80>(name->field), PStringView(names[row]));
        EXPECT_EQ(notes->source, ListValueSource::Field);
        EXPECT_EQ(FieldValueText(notes->field), std::string(300, static_cast<char>('a' + row)));
    }
    // Steps past the fourth and last entry, where reads must answer null and false.
    NextListCacheEntry(*cache);
    EXPECT_EQ(NextListCachedValue(*cache), nullptr);
    EXPECT_FALSE(GetListCacheHighlight(*cache));
    SetListCacheHighlight(*cache, true);  // past the last entry: nothing to mark
}

TEST(ListValueCache, AppendsNeedAnEntry) {
    FieldArray fields;
    DescribeNameAndNotes(fields);
    const RecordPtr record = Row(fields, "Ada", "x");
    OwnedCache cache(NewListValueCache());
    EXPECT_FALSE(AppendListFieldValue(*cache, fields, *record, 1));
    EXPECT_FALSE(AppendListVariableValue(*cache, *OwnedValue::OfText("x"), ListValueMark::None));
    ASSERT_TRUE(BeginListCacheEntry(*cache));
    // The table has two fields, so 9 is refused. The size of 1 checked below shows that the
    // refusal left nothing behind in the entry.
    EXPECT_FALSE(AppendListFieldValue(*cache, fields, *record, 9));
    // An undefined value is a value like any other.
    EXPECT_TRUE(AppendListVariableValue(*cache, kUndefinedValue, ListValueMark::None));
    EXPECT_EQ(cache->entries[0].values.size(), 1u);
}

TEST(ListValueCache, OwnsItsVariableCopies) {
    OwnedCache cache(NewListValueCache());
    ASSERT_TRUE(BeginListCacheEntry(*cache));
    {
        // The source value is destroyed at the end of this block, before the replay reads the
        // text, so a cache that kept just a reference would fail here.
        const OwnedValue text = OwnedValue::OfText("a text of the row");
        ASSERT_TRUE(AppendListVariableValue(*cache, *text, ListValueMark::None));
    }
    RewindListValueCache(*cache);
    const ListCachedValue* value = NextListCachedValue(*cache);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(GetValueCellText(*value->variable), "a text of the row");
    // Takes the cache away from its deleter, so that it is disposed once, by hand, and the nulled
    // pointer can be seen.
    ListValueCache* raw = cache.release();
    DisposeListColumnCaches(raw);
    EXPECT_EQ(raw, nullptr);
    DisposeListColumnCaches(raw);  // nothing for null
}

}  // namespace
}  // namespace kz
