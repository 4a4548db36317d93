/*
 * Holds the objects as plain pointers in a vector and keeps the registered iterators in step with
 * it. Insertions end in InsertAtPosition and removals in RemoveAt, and these two shift the
 * iterators' positions. An iterator enters and leaves `iterators_` through Reset, and a dying list
 * clears the back pointers, so either side may go first. Positions count from 1, which leaves 0
 * free for "not found" and "before the first".
 */
#include "foundation/classlib/containers/object_list.h"

#include <algorithm>

namespace kz {

ObjectList& ObjectList::operator=(const ObjectList& other) {
    if (this == &other) return *this;
    objects_ = other.objects_;
    for (ObjectListIterator* iterator : iterators_) {
        // The iterators stay with this list: one at 5 stands at 3 when the new contents hold three
        // objects.
        iterator->position_ = std::min(iterator->position_, Count());
        iterator->objectRemoved_ = false;
    }
    return *this;
}

ObjectList::~ObjectList() {
    for (ObjectListIterator* iterator : iterators_) iterator->list_ = nullptr;
}

bool ObjectList::operator==(const ObjectList& other) const {
    if (Count() != other.Count()) return false;
    // Sorted copies make duplicates count: a, a, b differs from a, b, b.
    std::vector<BaseObject*> mine = objects_;
    std::vector<BaseObject*> theirs = other.objects_;
    std::ranges::sort(mine);
    std::ranges::sort(theirs);
    return mine == theirs;
}

int32_t ObjectList::PositionForMissingKey() const {
    return GetListKind() == ListKind::Array ? 0 : Count();
}

void ObjectList::InsertAfter(BaseObject* object, const BaseObject* key) {
    const int32_t position = IndexOf(key);
    InsertAtPosition(object, position != 0 ? position : PositionForMissingKey());
}

void ObjectList::InsertBefore(BaseObject* object, const BaseObject* key) {
    const int32_t position = IndexOf(key);
    // Insertion happens after a position, so a key at 3 gives 2 and the object takes place 3.
    InsertAtPosition(object, position != 0 ? position - 1 : PositionForMissingKey());
}

void ObjectList::InsertAtPosition(BaseObject* object, int32_t position) {
    if (unique_ && IndexOf(object) != 0) return;
    position = std::clamp(position, 0, Count());
    objects_.insert(objects_.begin() + position, object);
    for (ObjectListIterator* iterator : iterators_) {
        // After an insertion at position 2, an iterator at 3 moves to 4 and keeps its object; one
        // at 2 stays, and its Next reaches the new object.
        if (iterator->position_ > position) ++iterator->position_;
    }
}

void ObjectList::RemoveObject(BaseObject* object, RemovedObjects fate) {
    if (const int32_t position = IndexOf(object)) RemoveAt(position, fate);
}

void ObjectList::RemoveAll(RemovedObjects fate) {
    while (!objects_.empty()) RemoveAt(Count(), fate);
}

void ObjectList::RemoveAt(int32_t position, RemovedObjects fate) {
    BaseObject* const object = objects_[static_cast<size_t>(position - 1)];
    objects_.erase(objects_.begin() + position - 1);
    for (ObjectListIterator* iterator : iterators_) {
        if (iterator->position_ > position) {
            --iterator->position_;
        } else if (iterator->position_ == position) {
            // Removing 3 under an iterator leaves it at 2 with the flag set: Next goes to 3, the
            // former fourth object, and Previous to 2.
            iterator->position_ = position - 1;
            iterator->objectRemoved_ = true;
        }
    }
    if (fate == RemovedObjects::Destroy) delete object;
}

int32_t ObjectList::IndexOf(const BaseObject* object) const {
    const auto found = std::ranges::find(objects_, object);
    return found == objects_.end() ? 0 : static_cast<int32_t>(found - objects_.begin()) + 1;
}

BaseObject* ObjectList::GetAt(int32_t position) const {
    if (position < 1 || position > Count()) return nullptr;
    return objects_[static_cast<size_t>(position - 1)];
}

BaseObject* ObjectList::NextOf(const BaseObject* object) const {
    const int32_t position = IndexOf(object);
    if (position == 0 && GetListKind() != ListKind::Array) return nullptr;
    return GetAt(position + 1);
}

// An insertion sort: stable whatever the procedure answers.
void ObjectList::Sort(CompareProc mustSwap, void* context) {
    for (size_t i = 1; i < objects_.size(); ++i) {
        for (size_t j = i; j > 0 && mustSwap(objects_[j - 1], objects_[j], context); --j) {
            std::swap(objects_[j - 1], objects_[j]);
        }
    }
}

std::unique_ptr<ObjectListIterator> ObjectList::NewIterator() {
    return std::make_unique<ObjectListIterator>(this);
}

void ObjectListIterator::Reset(ObjectList* list) {
    // Leaves the old list before joining the new one, so a reset to the same list registers the
    // iterator once.
    if (list_ != nullptr) std::erase(list_->iterators_, this);
    list_ = list;
    position_ = 0;
    objectRemoved_ = false;
    if (list_ != nullptr) list_->iterators_.push_back(this);
}

BaseObject* ObjectListIterator::MoveTo(int32_t position) {
    objectRemoved_ = false;
    if (list_ == nullptr) return nullptr;
    // In a list of three, Next stops at 4 and answers null however often it is called, and
    // Previous then gives 3.
    position_ = std::clamp(position, 0, list_->Count() + 1);
    return list_->GetAt(position_);
}

BaseObject* ObjectListIterator::Current() {
    if (list_ == nullptr || objectRemoved_) return nullptr;
    return position_ == 0 ? MoveTo(1) : list_->GetAt(position_);
}

}  // namespace kz
