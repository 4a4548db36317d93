// Changes to the structure, queued until some process is about to wait for an event. What each
// action does is up to its handler; as yet every handler lets it go.
#pragma once

#include <cstdint>
#include <optional>

#include "language/values/field_token.h"

namespace kz {

struct DeferredAction {
    enum class Kind : int16_t { Fields = 2, Forms = 3, Structure = 4, Users = 5 };
    // Of Kind::Structure.
    enum class Scope : int32_t { Engine = 1, BeforeMethod = 2, Table = 3 };

    Kind kind = Kind::Structure;
    FieldToken field{};  // The table, for Fields, Forms and a Structure action on a table.
    int32_t flag = 0;  // For a Structure action on a table: 0 concerns its fields, else its forms.
    Scope scope = Scope::Engine;
};

// Start-up clears what an earlier run left.
void ResetDeferredActions();

// None of these yields, so the queue needs no lock. Actions are taken in the order of posting.
void PostDeferredAction(const DeferredAction& action);
std::optional<DeferredAction> TakeDeferredAction();
// Does nothing when called again from inside a handler.
void RunDeferredActions();
void DiscardDeferredActions();

}  // namespace kz
