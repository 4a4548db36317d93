// Saving variables to a variables document and loading them back.
#include "commands/command_handlers.h"
#include "commands/documents/document_access.h"
#include "commands/documents/document_choosers.h"
#include "commands/documents/safe_save.h"
#include "commands/transfer/received_values.h"
#include "commands/transfer/variables_document.h"
#include "foundation/last_error.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr FourCharCode kVariablesType = "VAR1"_code;
constexpr RuntimeErrorItem kWriteErrorItem = 29;
constexpr RuntimeErrorItem kReadErrorItem = 30;

// A parameter that is a variable is read through its reference; for anything else, such as an
// expression, the parameter's value is copied.
OwnedValue ParamVariableValue(Frame frame, int index) {
    const std::optional<VariableRef> variable = GetParamVariable(frame, index);
    return variable ? GetVariableByRef(*variable) : OwnedValue::CopyOf(GetParamValue(frame, index));
}

void SaveVariables(Frame frame) {
    // OK stays 0 through each early return and becomes 1 only after the document is saved.
    SetOKVariable(false);
    PString255 path = GetParamPath(frame, parameters::SaveVariables::kPath);
    ChooseSaveDocumentIfUnnamed(path, kVariablesType);
    if (path.empty()) return;
    ByteWriter writer(ByteOrder::Big);
    // The variables start at parameter 2, after the path. Entries gather in memory, so an error
    // while reading a variable ends the command before the document is touched.
    for (int index = 2; index <= frame.ParameterCount() && ErrorVariable == 0; ++index) {
        WriteVariablesEntry(writer, *ParamVariableValue(frame, index));
    }
    if (ErrorVariable != 0) return;
    WriteVariablesEnd(writer);
    const ResultCode code = SaveDocumentSafely(path, writer.View());
    LastError = code;
    if (code != kNoError) return RaiseErrorWithText(kWriteErrorItem, code, path);
    SetOKVariable(true);
}

void LoadVariables(Frame frame) {
    SetOKVariable(false);
    PString255 path = GetParamPath(frame, parameters::LoadVariables::kPath);
    ChooseOpenDocument(path, kVariablesType, DocumentVariable::Set);
    if (path.empty()) return;
    ByteVector bytes;
    const ResultCode opened = ReadWholeDocument(path, bytes);
    LastError = opened;
    // A missing document leaves its code in LastError and OK at 0, but raises no error.
    if (opened == kFileNotFound) return;
    if (opened != kNoError) return RaiseErrorWithText(kReadErrorItem, opened, path);
    // Set before the loop because running out of entries still counts as success; the failures
    // below set it back to 0.
    SetOKVariable(true);
    ByteReader reader(bytes, ByteOrder::Big);
    for (int index = 2; index <= frame.ParameterCount() && ErrorVariable == 0; ++index) {
        EntryRead kind = EntryRead::End;
        OwnedValue value;
        if (const ResultCode code = ReadVariablesEntry(reader, kind, value); code != kNoError) {
            LastError = code;
            SetOKVariable(false);
            return RaiseErrorWithText(kReadErrorItem, code, path);
        }
        // With three entries and five variables, the last two variables keep their values.
        if (kind == EntryRead::End) break;
        // A skipped entry still uses up its parameter, so later entries reach the right variables.
        // Values stored before a failure stay stored.
        if (kind == EntryRead::Value && !StoreReceivedValue(frame, index, std::move(value))) {
            SetOKVariable(false);
            return;
        }
    }
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::LoadVariables, LoadVariables},
    {Command::SaveVariables, SaveVariables},
};

}  // namespace

std::span<const CommandHandlerEntry> VariablesFileCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
