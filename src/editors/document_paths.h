// Where the editors' file dialogs point: the host path of the document that the user chose.
#pragma once

#include <string>

#include "platform/result_or.h"

namespace kz {

struct FileSpec;

// Fails with the code of the conversion when the document has no path on the host.
ResultOr<std::string> HostPathOfSpec(const FileSpec& spec);

}  // namespace kz
