// A progress module that a user could leave in a folder of documents. The program must not take it.
#include "shell/progress/progress_routine.h"

extern "C" void ProgressRoutine(kz::EventRecord*, kz::Ref32<kz::WindowRecord>*, uint8_t*, int32_t*,
                                int32_t*, uint32_t*, int32_t) {}
