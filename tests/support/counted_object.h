// An object of the class library that keeps count of how many of its kind are alive, for tests of
// who destroys what.
#pragma once

#include "foundation/classlib/base_object.h"

namespace kz::test {

class CountedObject final : public BaseObject {
public:
    explicit CountedObject(int& alive) : alive_(alive) { ++alive_; }
    ~CountedObject() override { --alive_; }

private:
    int& alive_;
};

}  // namespace kz::test
