// The files that the remote file service may reach: only those beneath its folder.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/classlib/files/folder_ref.h"

namespace kz {

// The file that a peer names, as a path relative to the folder (a host path) with either
// separator, for the type's extension to be added to. Null when the name is refused: empty, with
// a drive, a leading separator, an empty name, "." or "..", a control character, or a way there
// that leaves the folder through a link; or when the folder that would hold it is missing.
std::unique_ptr<FileObject> ServiceFileBeneath(const std::string& folder, std::string_view name,
                                               FourCharCode type, FourCharCode creator);

// The last name of a path written with either separator or a colon; empty when it is "." or "..",
// or holds a control character, so that a name from a peer is only ever a name.
std::string_view PlainFileName(std::string_view path);

}  // namespace kz
