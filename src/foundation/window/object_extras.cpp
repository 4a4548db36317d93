#include "foundation/window/object_extras.h"

#include <utility>

#include "foundation/memory/bytes.h"
#include "foundation/memory/handles.h"

namespace kz {

namespace {

bool HasNoLists(const ObjectExtras& extras) {
    return extras.choiceList == ObjectExtras::kNoList && extras.choiceListFlag == 0 &&
           extras.requiredList == ObjectExtras::kNoList &&
           extras.excludedList == ObjectExtras::kNoList;
}

bool HasNoEntryRules(const ObjectExtras& extras) {
    return extras.mandatory == 0 && extras.scrollBar == 0 &&
           extras.minimum.type == ValueType::Undefined &&
           extras.maximum.type == ValueType::Undefined && extras.defaultText.empty() &&
           extras.filterLength == 0;
}

}  // namespace

Handle NewObjectExtrasHandle() {
    const ObjectExtras defaults;
    const Handle extras = NewHandleChecked(kEmptyObjectExtrasSize);
    if (extras != nullptr) CopyBytes(&defaults, *extras, kEmptyObjectExtrasSize);
    return extras;
}

void DisposeObjectExtras(Handle& extras) {
    if (extras != nullptr) DisposeHandleChecked(std::exchange(extras, nullptr));
}

void DisposeObjectExtrasIfDefault(Handle& extras, ExtrasOwner owner) {
    if (extras == nullptr) return;
    const ObjectExtras& options = *BlockAs<ObjectExtras>(extras);
    const bool usualEntry = (options.enterable != 0) == (owner == ExtrasOwner::Field);
    if (usualEntry && HasNoLists(options) && HasNoEntryRules(options)) DisposeObjectExtras(extras);
}

}  // namespace kz
