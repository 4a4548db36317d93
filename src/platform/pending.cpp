// Stand-ins for what is declared but not written yet.

#include "platform/win32/printing/printer.h"

namespace kz::win32 {

// The common page set-up and print dialogs of the Windows layer are not written yet: nobody is
// asked, so nothing is confirmed and the settings stay as they were.
bool PageSetupDlgA(PageSetupChoice&) {
    return false;
}

bool PrintDlgA(PrintChoice&) {
    return false;
}

}  // namespace kz::win32
