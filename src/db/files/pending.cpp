// Stand-ins for what is declared but not written yet.
#include "db/files/close_database.h"

namespace kz {

bool StructureOpen = false;

void CloseDatabaseFiles() {}

}  // namespace kz
