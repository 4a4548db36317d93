// The call chain of each process: one frame for each piece of code that runs in it, named by a
// method locator. The runners of code push a frame before they run code and pop it after; the
// method runner starts the frame once the method's locals exist and ends it when the method ends.
// The debugger reads the chain to name the running methods, to find a frame's locals and to
// evaluate expressions in a frame.
//
// While compiled code is installed no frame is recorded. The hooks are called for every method,
// so they are quick; none yields.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "debugger/explorer/watch_list.h"
#include "foundation/method_locator.h"
#include "language/call_frames.h"
#include "platform/pstring.h"
#include "platform/result_code.h"

namespace kz {

struct FieldArray;
struct MethodContext;
class MethodCode;
struct ValueCell;

struct CallFrame {
    // The running method's context; null while the frame is pushed but not running, and again
    // after the method ended.
    const MethodContext* key = nullptr;
    uint32_t startedAt = 0;  // The chain's change count when the method started.
    // Null when the locator could not be made. A project method's frame has its method's index in
    // the project method table instead, until GetCallFrame makes the locator.
    std::unique_ptr<MethodLocator> locator;
    int projectMethod = 0;
};

struct CallChain {
    std::vector<CallFrame> frames;  // The bottom first.
    uint32_t changeCount = 0;       // Grows with every push, start, end and pop.
    std::string stopMessage;        // Empty when none.
    int32_t lowestFreeStack = -1;   // -1 until measured.
    bool ignoreTrace = false;
};

// The debugger's share of a process record: CurrentProcess->debugger.
struct DebuggerProcessState {
    CallChain chain;
    // Table t - 1, then field f - 1: the levels of nested forms that have not seen its change.
    std::vector<std::vector<uint32_t>> fieldChanges;
    bool stopRequested = false;
    // While an expression is evaluated for the debugger, the process keeps the processor and no
    // stop is requested.
    bool evaluating = false;
    WatchList watches;
};

CallChain& CurrentCallChain();

// From the bottom; null outside the chain.
const CallFrame* GetCallFrame(size_t index);
// The lowest frame with that key; null when none.
const CallFrame* FindCallFrame(const MethodContext* key);
// The context whose locals the frame with that key sees; null when no frame has it.
const MethodContext* GetFrameLocals(const MethodContext* key);

// Cut to `maximum` - 1 characters.
std::string GetStopMessage(size_t maximum);
void DisposeStopMessage();

// Evaluates the expression in the frame with that key (in the running method's setting when it
// is null) and answers the language's error number, 0 on success. The value is undefined after
// an error. The process's state is restored in every case.
[[nodiscard]] int16_t EvaluateInFrame(const MethodContext* key, const MethodCode& expression,
                                      ValueCell& value);

enum class StopReason : int16_t { Trace = 1, BreakPoint = 3, Catch = 4 };

// Asks the process to stop at its next line. `title` is the item that caused it; empty gives the
// reason's own text.
void RequestDebuggerStop(StopReason reason, std::string_view title = {});
// Does nothing: no runner tests for stops line by line.
void EnterTraceMode(int16_t reason);
// For the language's command that ends tracing.
void ClearDebuggerStop();

}  // namespace kz
