// The frames that the runners of code push for the debugger's call chain, which implements these.
// A runner pushes a frame before it runs code and pops it after; the method runner starts the frame
// once the method's locals exist and ends it when the method ends. The calls are made for every
// method, so they are quick; none yields.
#pragma once

#include <cstdint>

#include "platform/pstring.h"

namespace kz {

struct FieldArray;
struct MethodContext;
class MethodCode;

// `method` counts from 1 in the project method table, or is its code id with `byNumber`.
enum class MethodReference { ByIndex, ByNumber };
void PushProjectMethodFrame(int method, MethodReference reference = MethodReference::ByIndex);
void PushFormMethodFrame(FieldArray* table, int formIndex);
void PushObjectMethodFrame(FieldArray* table, int formIndex, PStringView objectName,
                           int16_t objectMethod);
// The same for a form that the form layer built, known by its record; the form's name is looked
// up when the frame is shown.
struct FormRecord;
void PushFormMethodFrameByForm(FieldArray* table, const FormRecord* form);
void PushObjectMethodFrameByForm(FieldArray* table, const FormRecord* form, PStringView objectName,
                                 int16_t objectMethod);
void PushTableMethodFrame(FieldArray* table);
// `index` from 1 to 8.
void PushDatabaseMethodFrame(int index);
void PushTriggerFrame(int table);
// The formula stays the caller's and must outlive the frame.
void PushFormulaFrame(const MethodCode* formula);
// Does nothing on an empty chain.
void PopCallFrame();

// The method of the top frame has its locals and is about to run; it has ended.
void StartCallFrame(MethodContext& context);
void EndCallFrame();

// The method runner tells the chain of a project method's frame only when the chain is looked at
// while the method runs (RecordPendingCallFrames in language/runtime/methods.h), and counts the
// changes of the frames that nobody looked at. With these the chain then stands as it would had
// every frame been pushed and started as its method began.
//
// A started frame on top, as PushProjectMethodFrame and StartCallFrame would have left it when
// the chain's change count was `changesBefore` less than now. The count stays as it is.
void RecordStartedProjectMethodFrame(int method, MethodContext& context, uint32_t changesBefore);
// Adds the changes that the runner counted.
void CountCallChainChanges(uint32_t changes);
// As EndCallFrame and PopCallFrame, for a frame that was recorded so.
void EndAndPopCallFrame();

// The chain keeps the least free stack that the process has measured.
void NoteFreeStack(int32_t freeBytes);

// As the debugger names the method whose frame has that context: a database method, a trigger or a
// form's method by what it belongs to. Empty when no frame has it or its name is not known.
PString255 CallFrameName(const MethodContext& context);

}  // namespace kz
