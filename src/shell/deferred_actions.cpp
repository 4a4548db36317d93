/*
 * Keeps a first-in, first-out queue of structure changes and hands each to the handler for its
 * kind. Posting only appends; RunDeferredActions takes actions one at a time until the queue is
 * empty, so an action posted during the run is still carried out by that run. The queue and the
 * running flag are shared by the whole program.
 */
#include "shell/deferred_actions.h"

#include <deque>

#include "language/fields/field_access.h"

namespace kz {
namespace {

std::deque<DeferredAction> DeferredActionQueue;
bool RunningDeferredActions = false;

// The handlers. The engine has nothing to refresh yet when a table's fields or forms change, so
// each accepts the action and does nothing more.
void FieldsChanged(FieldArray&) {}
void FormsChanged(FieldArray&) {}
void EngineChanged() {}
void MethodAboutToRun() {}
void UsersChanged() {}

bool ConcernsTable(const DeferredAction& action) {
    using Kind = DeferredAction::Kind;
    return action.kind == Kind::Fields || action.kind == Kind::Forms ||
           (action.kind == Kind::Structure && action.scope == DeferredAction::Scope::Table);
}

void Perform(const DeferredAction& action) {
    using Kind = DeferredAction::Kind;
    using Scope = DeferredAction::Scope;
    // Stays null for an action that concerns no table. The switch dereferences it only in the
    // cases that ConcernsTable covers, so a new kind that needs a table must be added there too.
    FieldArray* table = nullptr;
    if (ConcernsTable(action)) {
        table = ResolveFieldToken(action.field).fields;
        // The table may have gone since the action was posted.
        if (table == nullptr) return;
    }
    switch (action.kind) {
        case Kind::Fields: return FieldsChanged(*table);
        case Kind::Forms: return FormsChanged(*table);
        case Kind::Users: return UsersChanged();
        case Kind::Structure:
            switch (action.scope) {
                case Scope::Engine: return EngineChanged();
                case Scope::BeforeMethod: return MethodAboutToRun();
                case Scope::Table:
                    return action.flag == 0 ? FieldsChanged(*table) : FormsChanged(*table);
            }
    }
}

}  // namespace

void ResetDeferredActions() {
    DeferredActionQueue.clear();
    RunningDeferredActions = false;
}

void PostDeferredAction(const DeferredAction& action) {
    DeferredActionQueue.push_back(action);
}

std::optional<DeferredAction> TakeDeferredAction() {
    if (DeferredActionQueue.empty()) return std::nullopt;
    // Copied before the pop, which destroys the queue's own element.
    const DeferredAction first = DeferredActionQueue.front();
    DeferredActionQueue.pop_front();
    return first;
}

void RunDeferredActions() {
    // Actions posted before a nested call are left to the loop that is already running.
    if (RunningDeferredActions) return;
    RunningDeferredActions = true;
    while (const std::optional<DeferredAction> action = TakeDeferredAction()) Perform(*action);
    RunningDeferredActions = false;
}

// Leaves the running flag as it is, unlike ResetDeferredActions, and asks for the queue's storage
// to be released.
void DiscardDeferredActions() {
    DeferredActionQueue.clear();
    DeferredActionQueue.shrink_to_fit();
}

}  // namespace kz
