// Lists of objects, with positions from 1. A list does not own its objects: only a removal that
// asks for it destroys one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/classlib/base_object.h"

namespace kz {

class ObjectListIterator;

enum class RemovedObjects { Destroy, Keep };
enum class ListKind { Array = 0, Linked = 1 };

class ObjectList : public BaseObject {
public:
    // Answers whether the two must change places.
    using CompareProc = bool (*)(BaseObject* first, BaseObject* second, void* context);

    ObjectList() = default;
    ObjectList(const ObjectList& other)
        : BaseObject(), objects_(other.objects_), unique_(other.unique_) {}
    // Keeps this list's own unique flag.
    ObjectList& operator=(const ObjectList& other);
    ~ObjectList() override;

    // The same objects, in any order.
    bool operator==(const ObjectList& other) const;

    virtual ListKind GetListKind() const { return ListKind::Linked; }
    bool IsEmpty() const { return objects_.empty(); }
    int32_t Count() const { return static_cast<int32_t>(objects_.size()); }

    // A unique list ignores an object that it holds already.
    void SetUnique(bool unique) { unique_ = unique; }
    bool IsUnique() const { return unique_; }

    void Add(BaseObject* object) { AddLast(object); }
    void AddFirst(BaseObject* object) { InsertAtPosition(object, 0); }
    void AddLast(BaseObject* object) { InsertAtPosition(object, Count()); }
    // At the end when the key is not in the list.
    void InsertAfter(BaseObject* object, const BaseObject* key);
    void InsertBefore(BaseObject* object, const BaseObject* key);
    // After the object at the position, which is brought into range.
    void InsertAtPosition(BaseObject* object, int32_t position);

    // An object leaves the list before it is destroyed, so its destructor may use the list.
    void RemoveObject(BaseObject* object, RemovedObjects fate);
    void RemoveAll(RemovedObjects fate);

    // 0 or null when there is no such object.
    int32_t IndexOf(const BaseObject* object) const;
    BaseObject* GetAt(int32_t position) const;
    BaseObject* Find(const BaseObject* object) const { return GetAt(IndexOf(object)); }
    BaseObject* First() const { return GetAt(1); }
    BaseObject* Last() const { return GetAt(Count()); }
    BaseObject* NextOf(const BaseObject* object) const;
    BaseObject* PreviousOf(const BaseObject* object) const { return GetAt(IndexOf(object) - 1); }

    // Objects that need not change places keep their order.
    void Sort(CompareProc mustSwap, void* context);

    // For loops that leave the list alone; the others need an iterator.
    auto begin() const { return objects_.begin(); }
    auto end() const { return objects_.end(); }
    std::unique_ptr<ObjectListIterator> NewIterator();

private:
    friend class ObjectListIterator;

    int32_t PositionForMissingKey() const;
    void RemoveAt(int32_t position, RemovedObjects fate);

    std::vector<BaseObject*> objects_;
    std::vector<ObjectListIterator*> iterators_;
    bool unique_ = false;
};

// Takes an object that it does not hold to lie before its first: the insertions go to the front,
// and NextOf answers the first object.
class ObjectArrayList final : public ObjectList {
public:
    ListKind GetListKind() const override { return ListKind::Array; }
};

// Starts before the first object, and keeps its place while the list changes: when its object is
// removed, Next and Previous give that object's neighbours. Every move answers the object reached,
// or null.
class ObjectListIterator final : public BaseObject {
public:
    explicit ObjectListIterator(ObjectList* list) { Reset(list); }
    ~ObjectListIterator() override { Reset(nullptr); }
    ObjectListIterator(const ObjectListIterator&) = delete;
    ObjectListIterator& operator=(const ObjectListIterator&) = delete;

    void Reset(ObjectList* list);

    BaseObject* First() { return MoveTo(1); }
    BaseObject* Last() { return MoveTo(list_ ? list_->Count() : 0); }
    BaseObject* Next() { return MoveTo(position_ + 1); }
    BaseObject* Previous() { return MoveTo(objectRemoved_ ? position_ : position_ - 1); }
    // From before the first object, moves to it.
    BaseObject* Current();

private:
    friend class ObjectList;

    BaseObject* MoveTo(int32_t position);

    ObjectList* list_ = nullptr;
    int32_t position_ = 0;        // from 0 to one past the last
    bool objectRemoved_ = false;  // the iterator stands just after `position_`
};

}  // namespace kz
