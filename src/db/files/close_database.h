// The database's part in the quit sequence.
#pragma once

namespace kz {

// Set by the open sequence, cleared by the quit sequence.
extern bool StructureOpen;

// Once every process has ended: frees the interprocess sets and selections, and closes the log, the
// data file and the structure. Tells the user of changes that could not be written.
void CloseDatabaseFiles();

}  // namespace kz
