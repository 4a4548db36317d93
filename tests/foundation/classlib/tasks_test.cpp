/*
 * Tests the parts tasks communicate with: ports that carry tagged parameters and an answer, a
 * task's callback queue and attachments, the object lists with their iterators, and values that
 * hold a handle. The lists hold pointers to objects that mostly live on the test's stack, so they
 * must not destroy what they contain unless told to. Values that hold a handle are checked for
 * copying their bytes rather than sharing the block.
 */
#include "foundation/classlib/tasks/task.h"

#include <gtest/gtest.h>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/values/handle_value.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

TEST(DispatchingPorts, MatchTagsAndNeverValues) {
    DispatchingPort port(1, 2, nullptr);
    // A value that looks like a tag must not hide the tag.
    EXPECT_EQ(port.PutParam("SIZE"_code, static_cast<int32_t>("NAME"_code)), 0);
    EXPECT_EQ(port.PutParam("NAME"_code, 5), 0);
    // A tag can be put once: the second put answers 1 and the first value, 5, stays.
    EXPECT_EQ(port.PutParam("NAME"_code, 6), 1);
    int32_t value = -1;
    EXPECT_EQ(port.GetParam("NAME"_code, value), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(port.GetParam("SIZE"_code, value), 0);
    EXPECT_EQ(value, static_cast<int32_t>("NAME"_code));
    // Nor may a tag be taken for a value.
    value = -1;
    EXPECT_EQ(port.GetParam(5, value), 1);
    // A failed lookup leaves the caller's variable alone, so the -1 set before it survives.
    EXPECT_EQ(value, -1);
    port.ClearParams();
    EXPECT_EQ(port.GetParam("NAME"_code, value), 1);

    port.SetAnswer(9);
    EXPECT_TRUE(port.IsAnswered());
    EXPECT_EQ(port.GetAnswer(), 9);
}

TEST(StreamPorts, CarryOutNoRequestOfTheirOwn) {
    StreamPort port(0, 0, nullptr);
    uint8_t byte = 0;
    EXPECT_EQ(port.SendRequest(1, &byte, 1), kNotImplemented);
    EXPECT_EQ(port.ReceiveReply(0, 0, 0), kNotImplemented);
    EXPECT_EQ(port.ReadReply(&byte, 1), kNotImplemented);
    EXPECT_EQ(port.Flush(), kNotImplemented);
    EXPECT_EQ(port.Open(0), kNotImplemented);
    EXPECT_EQ(port.Close(), kNotImplemented);
    EXPECT_EQ(port.Abort(), kNotImplemented);
    // Dispatching and storing parameters answer 0 on this port, unlike the requests above.
    EXPECT_EQ(port.Dispatch(0, 0, nullptr), 0);
    EXPECT_EQ(port.PutParam("SIZE"_code, 1), 0);
}

// Stubs out the scheduling calls so that a Task can be created; the queue and the attachments
// tested below are Task's own.
struct Job final : Task {
    Job() : Task(nullptr, 16000) {}
    void DelayTicks(int32_t) override {}
    void Resume() override {}
    int32_t Start() override { return 0; }
    void Pause() override {}
    void Stop() override {}
    int16_t GetProcessNumber() const override { return 3; }
};

TEST(Tasks, QueueFirstInFirstOutAndHandObjectsBack) {
    Job job;
    // An empty queue answers null, both before the first Enqueue and once the last callback is
    // taken.
    EXPECT_EQ(job.TakeNext(), nullptr);
    Callback first, second;
    job.Enqueue(&first);
    job.Enqueue(&second);
    EXPECT_EQ(job.TakeNext(), &first);
    EXPECT_EQ(job.TakeNext(), &second);
    EXPECT_EQ(job.TakeNext(), nullptr);

    job.AttachObject(&first);
    EXPECT_EQ(job.CountAttached(), 1);
    EXPECT_EQ(job.FindAttached(&first), &first);
    job.DetachObject(&first);
    EXPECT_EQ(job.FindAttached(&first), nullptr);
    EXPECT_FALSE(job.HandleMessageFrom(nullptr, 1, 2, nullptr));
    EXPECT_EQ(job.Query(7), 0);
}

TEST(ObjectLists, IteratorsKeepTheirPlaceWhileObjectsLeave) {
    ObjectList list;
    Callback a, b, c;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    ObjectListIterator iterator(&list);
    EXPECT_EQ(iterator.Next(), &a);
    EXPECT_EQ(iterator.Next(), &b);
    // The iterator stands on b as b leaves. It then has no current object but keeps the gap
    // between a and c, so Next gives c, and Previous from there gives a.
    list.RemoveObject(&b, RemovedObjects::Keep);
    EXPECT_EQ(iterator.Current(), nullptr);
    EXPECT_EQ(iterator.Next(), &c);
    EXPECT_EQ(iterator.Previous(), &a);
    list.InsertBefore(&b, &a);
    // The new b shifts a from index 1 to 2. The iterator follows the object and not the index, so
    // it still stands on a.
    EXPECT_EQ(iterator.Current(), &a);
    EXPECT_EQ(list.IndexOf(&b), 1);
    EXPECT_EQ(list.NextOf(&c), nullptr);

    // True means that x belongs after y, so the sort leaves the addresses ascending.
    list.Sort([](BaseObject* x, BaseObject* y, void*) { return x > y; }, nullptr);
    EXPECT_LT(list.GetAt(1), list.GetAt(2));
    EXPECT_LT(list.GetAt(2), list.GetAt(3));

    list.SetUnique(true);
    // In a unique list, adding an object already present changes nothing, so the count stays at 3.
    list.Add(&a);
    EXPECT_EQ(list.Count(), 3);

    ObjectArrayList array;
    array.Add(&a);
    array.InsertAfter(&b, &c);  // a missing key lies before the first
    EXPECT_EQ(array.First(), &b);
    // The same rule applies to lookups: c is not in the array, so what follows it is the first
    // element, b. ObjectList above gave null because c was there and was the last.
    EXPECT_EQ(array.NextOf(&c), &b);
}

TEST(ObjectLists, DestroyWhatTheyAreToldTo) {
    // Static because a member of a local class cannot use the function's automatic variables.
    static int destroyed = 0;
    struct Counted final : BaseObject {
        ~Counted() override { ++destroyed; }
    };
    ObjectList list;
    list.Add(new Counted);
    list.Add(new Counted);
    Counted kept;
    list.Add(&kept);
    // This object lives on the stack, so it must leave the list before RemoveAll destroys the rest
    // with it. Its own destructor runs after the count is checked, at the end of the test.
    list.RemoveObject(&kept, RemovedObjects::Keep);
    list.RemoveAll(RemovedObjects::Destroy);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(HandleValues, CopyTheirBytesAndHaveNoOrder) {
    HandleValue empty;
    // Cloning a value without a handle gives another without a handle, not a failed clone.
    const auto emptyClone = empty.Clone();
    ASSERT_NE(emptyClone, nullptr);
    EXPECT_EQ(static_cast<HandleValue&>(*emptyClone).GetHandle(), nullptr);
    EXPECT_EQ(empty.LockData(), nullptr);

    const Handle bytes = toolbox::NewHandle(3);
    std::memcpy(*bytes, "abc", 3);
    HandleValue value(bytes);
    EXPECT_EQ(value.GetSize(), 3);
    EXPECT_EQ(value.GetKind(), ValueKind::Handle);
    EXPECT_FALSE(value.HasValue());
    const auto clone = value.Clone();
    auto& copy = static_cast<HandleValue&>(*clone);
    // The clone must have a block of its own; this is fatal because the checks below would prove
    // nothing on a shared one.
    ASSERT_NE(copy.GetHandle(), bytes);
    EXPECT_EQ(std::string(copy.LockData(), copy.LockData() + 3), "abc");
    copy.UnlockData();
    // Even equal bytes do not compare as equal, so code that sorts or searches must expect
    // kIncomparable.
    EXPECT_EQ(value.Compare(copy), kIncomparable);
    EXPECT_EQ(value.Compare(empty), kIncomparable);
}

TEST(HandleValues, MadeFromBytesHoldACopyOfThem) {
    const char text[] = "blob";
    HandleValue value(text, 4);
    ASSERT_NE(value.GetHandle(), nullptr);
    EXPECT_EQ(value.GetSize(), 4);
    EXPECT_EQ(std::string(value.LockData(), value.LockData() + 4), "blob");
    value.UnlockData();
    // A length of 0 gives a real block of size 0, whereas a default-made HandleValue has a null
    // handle.
    HandleValue none(text, 0);
    ASSERT_NE(none.GetHandle(), nullptr) << "no bytes still make a block";
    EXPECT_EQ(HandleManager::GetHandleSize(none.GetHandle()), 0);
}

}  // namespace
}  // namespace kz
