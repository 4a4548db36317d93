#include "foundation/classlib/tasks/task.h"

#include <algorithm>

#include "foundation/classlib/class_library_bridge.h"

namespace kz {

void Task::AttachObject(BaseObject* object) {
    attached_.Add(object);
    ReportAttachedWindow(object, GetProcessNumber());
}

BaseObject* Task::TakeNext() {
    BaseObject* const item = pending_.First();
    if (item != nullptr) pending_.RemoveObject(item, RemovedObjects::Keep);
    return item;
}

int32_t DispatchingPort::PutParam(FourCharCode tag, int32_t value) {
    const auto found = std::ranges::find(params_, tag, &std::pair<FourCharCode, int32_t>::first);
    if (found != params_.end()) return 1;
    params_.emplace_back(tag, value);
    return 0;
}

int32_t DispatchingPort::GetParam(FourCharCode tag, int32_t& value) const {
    const auto found = std::ranges::find(params_, tag, &std::pair<FourCharCode, int32_t>::first);
    if (found == params_.end()) return 1;
    value = found->second;
    return 0;
}

}  // namespace kz
