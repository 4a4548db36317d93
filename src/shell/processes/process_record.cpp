#include "shell/processes/process_record.h"

namespace kz {

ProcessNumber CurrentProcessNumber = kMainLoop;

}  // namespace kz
