// Actions: objects with one operation that a long task calls again and again as it goes. The
// delayed progress action shows a progress bar in a tool bar's item group only once the task has
// lasted long enough, and hands the bar what the task reported before it showed.
//
//   DelayedProgressAction progress(group, file, kProgressId, 0, total, 60);
//   for (...) progress.Perform(step);    // the bar shows after a second, with all steps so far
//
// Nothing here yields.
#pragma once

#include <cstdint>

#include "foundation/classlib/base_object.h"

namespace kz {

class ResourceFile;
class ToolBarItemGroup;

class Action : public BaseObject {
public:
    // Answers whether the task should stop; the base asks nothing of it.
    virtual bool Perform(int32_t /*amount*/) { return false; }
};

class DelayedProgressAction final : public Action {
public:
    // The group is kept only while it is displayed. The bar is made from the 'XPRG' resource
    // `progressId` of the file, with the two values, once `delayTicks` have passed.
    DelayedProgressAction(ToolBarItemGroup* group, ResourceFile* file, int16_t progressId,
                          int32_t first, int32_t second, int32_t delayTicks);
    // Stops the bar when it was started.
    ~DelayedProgressAction() override;

    // Before the bar shows the amounts are collected; the bar then gets them all at once, and
    // each later amount as it comes. Always false: the task goes on.
    bool Perform(int32_t amount) override;

private:
    ToolBarItemGroup* group_ = nullptr;
    ResourceFile* file_;
    int16_t progressId_;
    int32_t first_;
    int32_t second_;
    uint32_t dueTick_;
    int32_t pending_ = 0;
    bool started_ = false;
};

}  // namespace kz
