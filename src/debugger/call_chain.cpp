/*
 * Keeps, for each process, the chain of methods now running, so that a debugger can name the
 * frames, find one by its context and evaluate code in it. A call is pushed as a frame, started
 * with the context it runs in, then ended and popped, and every such change moves a counter on.
 * Most access goes through CurrentCallChain, which first takes in the frames that the runner has
 * only counted so far. The chain, the pending stop and the evaluating flag sit together in the
 * process's debugger state, which is replaced when a process is created and when it ends.
 */
#include "debugger/call_chain.h"

#include <utility>

#include "db/files/structure.h"
#include "debugger/break_points.h"
#include "debugger/field_changes.h"
#include "debugger/method_locator.h"
#include "debugger/process_hooks.h"
#include "debugger/window/debugger_window.h"
#include "foundation/resources.h"
#include "language/compiled_code.h"
#include "language/errors.h"
#include "language/runtime/method_context.h"
#include "language/runtime/methods.h"
#include "language/values/value_cell.h"
#include "platform/scope_guard.h"
#include "shell/processes/process_number.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

// While the hook is set, pushes, starts, ends and pops all return at once. It must not change
// between a push and its pop, or the chain is left with one frame too many or too few.
bool Recording() {
    return CompiledCodeHook == nullptr;
}

DebuggerProcessState& State() {
    return *CurrentProcess->debugger;
}

void Push(std::unique_ptr<MethodLocator> locator) {
    if (!Recording()) return;
    CallChain& chain = CurrentCallChain();
    chain.frames.push_back({.locator = std::move(locator)});
    ++chain.changeCount;
}

FieldArray* TableOrNull(int table) {
    return IsTableNumber(table) ? &TableFields(table) : nullptr;
}

}  // namespace

CallChain& CurrentCallChain() {
    RecordPendingCallFrames();
    return State().chain;
}

void PushProjectMethodFrame(int method, MethodReference reference) {
    if (!Recording()) return;
    CallChain& chain = CurrentCallChain();
    // A project method pushed on an empty chain begins a new run, so a wish to ignore traces from
    // the previous run ends here.
    if (chain.frames.empty()) chain.ignoreTrace = false;
    if (reference == MethodReference::ByNumber) {
        Push(std::make_unique<ProjectMethodLocator>(static_cast<int16_t>(method)));
    } else {
        // A method call then allocates nothing for its frame.
        chain.frames.push_back({.projectMethod = method});
        // The frame holds just the method's index; GetCallFrame builds the locator when somebody
        // asks for the frame.
        ++chain.changeCount;
    }
}

// The runner calls these two while it brings the chain up to date, so they must not ask it to.
void RecordStartedProjectMethodFrame(int method, MethodContext& context, uint32_t changesBefore) {
    if (!Recording()) return;
    CallChain& chain = State().chain;
    if (chain.frames.empty()) chain.ignoreTrace = false;
    // Gives the same start number as a push followed by StartCallFrame. With a count of 10 and two
    // changes before, it is 13: the push would make the count 13, and the start would note that
    // value. The count itself stays at 10 here, and CountCallChainChanges adds the changes in
    // bulk.
    chain.frames.push_back({.key = &context,
                            .startedAt = chain.changeCount + changesBefore + 1,
                            .projectMethod = method});
}

void CountCallChainChanges(uint32_t changes) {
    if (Recording()) State().chain.changeCount += changes;
}

void PushFormMethodFrame(FieldArray* table, int formIndex) {
    if (Recording()) Push(FormMethodLocator::ForForm(table, formIndex));
}

void PushObjectMethodFrame(FieldArray* table, int formIndex, PStringView objectName,
                           int16_t objectMethod) {
    if (Recording())
        Push(ObjectMethodLocator::ForObject(table, formIndex, objectName, objectMethod));
}

void PushFormMethodFrameByForm(FieldArray* table, const FormRecord* form) {
    if (!Recording()) return;
    auto locator = std::make_unique<FormMethodLocator>();
    locator->table = table;
    locator->formId = FormIdOfRecord(form);
    Push(std::move(locator));
}

void PushObjectMethodFrameByForm(FieldArray* table, const FormRecord* form, PStringView objectName,
                                 int16_t objectMethod) {
    if (!Recording()) return;
    std::unique_ptr<ObjectMethodLocator> locator =
        ObjectMethodLocator::ForObject(table, 0, objectName, objectMethod);
    // The locator was built for form index 0, so the id must be set afterwards, and the name
    // cleared so that none from that index stays beside it.
    locator->formId = FormIdOfRecord(form);
    locator->formName.Clear();
    Push(std::move(locator));
}

void PushTableMethodFrame(FieldArray* table) {
    if (Recording()) Push(std::make_unique<TableMethodLocator>(table));
}

void PushDatabaseMethodFrame(int index) {
    if (Recording()) Push(std::make_unique<DatabaseMethodLocator>(static_cast<int16_t>(index)));
}

void PushTriggerFrame(int table) {
    if (Recording()) Push(std::make_unique<TriggerLocator>(TableOrNull(table)));
}

void PushFormulaFrame(const MethodCode* formula) {
    if (Recording()) Push(std::make_unique<FormulaLocator>(formula));
}

void PopCallFrame() {
    if (!Recording()) return;
    CallChain& chain = CurrentCallChain();
    if (chain.frames.empty()) return;
    chain.frames.pop_back();
    ++chain.changeCount;
}

void StartCallFrame(MethodContext& context) {
    if (!Recording()) return;
    CallChain& chain = CurrentCallChain();
    if (chain.frames.empty()) return;
    CallFrame& frame = chain.frames.back();
    frame.key = &context;
    // Noted before the count moves on, so a frame started later gets a higher number.
    frame.startedAt = chain.changeCount;
    ++chain.changeCount;
}

void EndCallFrame() {
    if (!Recording()) return;
    CallChain& chain = CurrentCallChain();
    if (chain.frames.empty()) return;
    // The frame stays until its pop, but FindCallFrame no longer finds it by a context that has
    // ended.
    chain.frames.back().key = nullptr;
    ++chain.changeCount;
}

void EndAndPopCallFrame() {
    if (!Recording()) return;
    CallChain& chain = CurrentCallChain();
    if (chain.frames.empty()) return;
    chain.frames.pop_back();
    // Counts as an end and a pop, so the number is the same as with the two separate calls.
    chain.changeCount += 2;
}

// The pointer leads into the chain's vector, so it holds only until the next push or pop. Null for
// an index past the top.
const CallFrame* GetCallFrame(size_t index) {
    std::vector<CallFrame>& frames = CurrentCallChain().frames;
    if (index >= frames.size()) return nullptr;
    CallFrame& frame = frames[index];
    if (frame.locator == nullptr && frame.projectMethod != 0) {
        // Setting the index to 0 makes the conversion happen once; later calls go straight to the
        // locator.
        frame.locator = ProjectMethodLocator::ForIndex(std::exchange(frame.projectMethod, 0));
    }
    if (frame.locator != nullptr) frame.locator->Resolve();
    return &frame;
}

const CallFrame* FindCallFrame(const MethodContext* key) {
    if (key == nullptr) return nullptr;
    for (size_t i = 0; i < CurrentCallChain().frames.size(); ++i) {
        if (CurrentCallChain().frames[i].key == key) return GetCallFrame(i);
    }
    return nullptr;
}

PString255 CallFrameName(const MethodContext& context) {
    const CallFrame* frame = FindCallFrame(&context);
    return frame != nullptr && frame->locator ? LocatorName(*frame->locator) : PString255{};
}

const MethodContext* GetFrameLocals(const MethodContext* key) {
    // A method's locals belong to its context, so a frame's are always its key's.
    return FindCallFrame(key) != nullptr ? key : nullptr;
}

std::string GetStopMessage(size_t maximum) {
    const std::string& message = CurrentCallChain().stopMessage;
    // The result is at most one character shorter than the maximum: 10 gives up to 9 characters,
    // and 1 gives none. The test for 0 keeps the unsigned subtraction from wrapping round to the
    // whole message.
    return message.substr(0, maximum == 0 ? 0 : maximum - 1);
}

void DisposeStopMessage() {
    CurrentCallChain().stopMessage.clear();
}

// Evaluates in the frame of the key, or in the current context when the key has no frame. On an
// error the value stays cleared and the error number is returned.
int16_t EvaluateInFrame(const MethodContext* key, const MethodCode& expression, ValueCell& value) {
    ClearValueCell(value);
    DebuggerProcessState& state = State();
    const ScopedValue stopRequested(state.stopRequested, false);
    // While this is set, RequestDebuggerStop and ClearDebuggerStop leave the stop state alone, so
    // the evaluated code cannot stop the debugger or cancel a stop.
    const ScopedValue evaluating(state.evaluating, true);
    const MethodContext* frame = GetFrameLocals(key);
    MethodContext* context =
        frame != nullptr ? const_cast<MethodContext*>(frame) : CurrentMethodContext;
    const ScopedValue current(CurrentMethodContext, context);
    const ScopedValue pending(ErrorVariable, int16_t{0});
    const MethodSetting setting = context != nullptr ? MethodSetting(*context) : MethodSetting{};
    OwnedValue result = EvaluateFormula(expression, FormulaUse::Expression, setting);
    // Read while the scoped error variable is still in force; it starts at 0, so an earlier error
    // of the method is not taken for one of the expression.
    const int16_t error = ErrorVariable;
    if (error == 0) MoveValueCell(*result, value);
    return error;
}

void RequestDebuggerStop(StopReason reason, std::string_view title) {
    DebuggerProcessState& state = State();
    CallChain& chain = CurrentCallChain();
    // A trace is dropped while the chain ignores traces; any other reason gets through and ends
    // the ignoring.
    if (state.evaluating || (reason == StopReason::Trace && chain.ignoreTrace)) return;
    chain.ignoreTrace = false;
    state.stopRequested = true;
    chain.stopMessage =
        title.empty()
            ? GetIndStringCached(kProcessTextsList, static_cast<int16_t>(reason) + 1).ToString()
            : std::string(title);
}

void EnterTraceMode(int16_t) {}

void ClearDebuggerStop() {
    if (!State().evaluating) State().stopRequested = false;
}

void NoteFreeStack(int32_t freeBytes) {
    if (freeBytes < 0) return;
    CallChain& chain = CurrentCallChain();
    // A negative lowest value means that nothing has been measured yet. Readings of 9000, 12000
    // and 7000 leave 7000.
    if (chain.lowestFreeStack < 0 || freeBytes < chain.lowestFreeStack) {
        chain.lowestFreeStack = freeBytes;
    }
}

void CallChainOnProcessCreated() {
    // What the runner has counted belongs to the chain that is given up.
    RecordPendingCallFrames();
    State() = DebuggerProcessState{};
    BuildFieldChangeWords(*CurrentProcess);
}

void CallChainOnProcessEnded() {
    ForgetDebuggerWindow();
    // The break points and catches set while the database ran are the user's for the next time.
    if (CurrentProcessNumber == UserProcessNumber) SaveDebugLists();
    // The frames go from the top down.
    CallChain& chain = State().chain;
    while (!chain.frames.empty()) chain.frames.pop_back();
    State() = DebuggerProcessState{};
}

}  // namespace kz
