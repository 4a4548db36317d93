// What the document commands share: paths and types from parameters, the default folder while a
// command runs, and the references of the documents that methods open.
#pragma once

#include <optional>
#include <string>

#include "language/command_frame.h"
#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/pstring.h"
#include "platform/toolbox/files.h"

namespace kz {

// Makes the folder the default one while the scope lasts, so that relative names are taken from
// it, and puts the previous default back.
class DefaultFolderScope {
public:
    explicit DefaultFolderScope(VolumeRef folder);
    ~DefaultFolderScope();
    DefaultFolderScope(const DefaultFolderScope&) = delete;
    DefaultFolderScope& operator=(const DefaultFolderScope&) = delete;

private:
    std::string saved_;
};

// A text parameter cut to 255 characters.
PString255 GetParamPath(const CommandFrame& frame, int index);

// A document reference is a time value whose low 16 bits are the file reference.
FileRef GetParamDocument(const CommandFrame& frame, int index);
inline bool IsDocumentParam(const CommandFrame& frame, int index) {
    return HasParam(frame, index) && GetParamValue(frame, index).type == ValueType::Time;
}

// Reads the whole document, relative to the default folder. kFileNotFound when there is none,
// kMemoryFull for one of a gigabyte or more.
[[nodiscard]] ResultCode ReadWholeDocument(PStringView path, ByteVector& bytes);

// The engine path of the folder, ending with a backslash; empty when it cannot be resolved.
std::string FolderPathOf(VolumeRef folder);

// The Windows spelling of an engine path, for the calls that take one.
std::string WindowsPathOf(std::string_view enginePath);

}  // namespace kz
