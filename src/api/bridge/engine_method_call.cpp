/*
 * Runs a project method by name: the name is turned into a number, the arguments are converted
 * into an array of value cells in one handle, and the engine is called with the number, the count
 * and the handle. Both public calls go through Invoke and differ only in whether cell 0 is turned
 * into a value. A number once found is kept in the object and used by later calls.
 */
#include "api/bridge/engine_method_call.h"

#include "api/bridge/bridge_call.h"
#include "api/bridge/value_exchange.h"
#include "foundation/classlib/values/value_base.h"
#include "language/values/value_cell.h"
#include "platform/toolbox/memory.h"

namespace kz {

EngineMethodCall::EngineMethodCall(const String& methodName) : name_(methodName) {}

EngineMethodCall::~EngineMethodCall() = default;

std::unique_ptr<ValueBase> EngineMethodCall::Call(
    std::initializer_list<const ValueBase*> arguments) {
    return Invoke(arguments, Result::Wanted);
}

void EngineMethodCall::Run(std::initializer_list<const ValueBase*> arguments) {
    static_cast<void>(Invoke(arguments, Result::Dropped));
}

bool EngineMethodCall::FindMethod() {
    if (number_ != 0) return true;
    BridgeCall call;
    call.PutName(name_, kLongestBlockAlpha);
    call.Send(KZEpGetMethodNumber);
    if (call.Succeeded()) number_ = call->number1;
    return number_ != 0;
}

// Cell 0 receives the result; cells 1 to n are the arguments, which the method gets copies of.
std::unique_ptr<ValueBase> EngineMethodCall::Invoke(
    std::initializer_list<const ValueBase*> arguments, Result result) {
    arguments_.assign(arguments.begin(), arguments.end());
    if (!FindMethod()) return nullptr;
    const auto count = static_cast<int32_t>(arguments_.size());
    const OwnedHandle cells(toolbox::NewHandleClear((count + 1) * int32_t{sizeof(ValueCell)}));
    if (cells == nullptr) return nullptr;
    {
        // The cell pointer holds only while the block is locked. This lock ends before the engine
        // call, so the address is read again afterwards.
        const ScopedHandleLock locked(cells.get());
        auto* cell = reinterpret_cast<ValueCell*>(*cells);
        for (int32_t i = 0; i <= count; ++i) new (&cell[i]) ValueCell;
        for (int32_t i = 1; i <= count; ++i) {
            // A null argument leaves its cell as constructed, so the arguments after it keep their
            // positions.
            if (arguments_[size_t(i - 1)] != nullptr)
                ValueToValueCell(*arguments_[size_t(i - 1)], cell[i]);
        }
    }
    BridgeCall call;
    call->number1 = number_;
    call->number2 = count;
    call->reference = Ref32<void>(static_cast<void*>(cells.get()));
    call.Send(KZEpCallMethod);
    const ScopedHandleLock locked(cells.get());
    auto* cell = reinterpret_cast<ValueCell*>(*cells);
    std::unique_ptr<ValueBase> answer =
        call.Succeeded() && result == Result::Wanted ? ValueCellToValue(cell[0]) : nullptr;
    // Cleared only after cell 0 has been read, and after a failed call as well, since the argument
    // cells were filled before it.
    for (int32_t i = 0; i <= count; ++i) ClearValueCell(cell[i]);
    return answer;
}

}  // namespace kz
