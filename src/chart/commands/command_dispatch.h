// The path from the package entry to a command's handler and back: the document a command acts
// on is found and prepared, the handler runs, and its result code is kept twice: in
// `ChartGlobals.commandResult` for the most recent command of any process, and in the table of
// process errors for the process that ran it (an entry exists exactly while that process's last
// chart command failed). After a failure the user's error method, when one is named, is called
// with the document, the code and its message, except for the failures of the commands that the
// error method itself issues, which would call it again without end.
//
// Every call here runs a command or a method of the user, and may yield.
#pragma once

#include <cstdint>
#include <string>

#include "chart/document/chart_globals.h"
#include "platform/ref32.h"
#include "platform/result_code.h"

namespace kz::chart {

// A command of a method, from the package entry once the package is ready. Command 13 reads the
// last error and changes nothing; any other command sets `commandResult` and the process's entry.
void CommandEntry(int32_t number, const Ref32<void>* arguments, int32_t* result);

// Runs one command: 0 for a number without a handler, kNoSuchDocument when the area reference of a
// document command names no open document (then no drawing state is touched and the current
// document is none), else the handler's code.
[[nodiscard]] ResultCode RunCommand(ChartDocument& templateDocument, int32_t number,
                                    const Ref32<void>* arguments, int32_t* result);

// The queries of a document that answer even when the area reference names no document: every
// output, or the result, becomes -32000 (texts are left as they are).
void AnswerQueryOfNoDocument(int32_t number, const Ref32<void>* arguments, int32_t* result);

// Command 13: the last error of the calling process and its message. A process without an entry
// had no failure since its last command, and answers 0; `commandResult` answers only where the
// table does not exist or the process cannot be told.
void GetLastError(const Ref32<void>* arguments, int32_t* result);

// The message of a result code: an item of the package's message list for codes 1 to 66, else
// empty.
std::string ResultMessage(int32_t code);

// The table of process errors. Entries are found from 1, 0 for none.
void RecordProcessError(ChartGlobals& globals, ResultCode code);
size_t FindProcessError(const ChartGlobals& globals, int32_t process);
void AddProcessError(ChartGlobals& globals, int32_t process, ResultCode code);
void RemoveProcessError(ChartGlobals& globals, size_t entry);

// The two forms of the call of the error method: with three parameters on engines of interface
// 1104 and later, as the text of a statement before.
void CallErrorMethodWithParameters(ChartGlobals& globals, ResultCode code);
void CallErrorMethodAsText(ChartGlobals& globals, ResultCode code);

}  // namespace kz::chart
