#include "foundation/classlib/class_library.h"

#include "foundation/classlib/memory_globals.h"
#include "foundation/classlib/text/charset_converter.h"

namespace kz {

bool StartClassLibraryCore() {
    StartClassLibraryMemory();
    return CreateCharsetConverter();
}

void StopClassLibraryCore() {
    DestroyCharsetConverter();
    StopClassLibraryMemory();
}

}  // namespace kz
