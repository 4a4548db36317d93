// Changes to the structure, queued until some process is about to wait for an event.
#pragma once

#include <cstdint>
#include <optional>

#include "db/engine/numbers.h"

namespace kz {

struct DeferredAction {
    enum class Kind : int16_t { Fields = 2, Forms = 3, Structure = 4, Users = 5 };

    Kind kind = Kind::Structure;
    TableNumber table = 0;
};

// None of these yields, so the queue needs no lock.
void PostDeferredAction(const DeferredAction& action);
std::optional<DeferredAction> TakeDeferredAction();
void RunDeferredActions();
void DiscardDeferredActions();

}  // namespace kz
