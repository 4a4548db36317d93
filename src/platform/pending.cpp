// Stand-ins for the parts of the layer that are not written yet.
#include "platform/toolbox/printing.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/keyboard.h"

namespace kz {

// There is no printer.
ResultCode TbPrError() {
    return kNotAvailable;
}
void TbSyncPrintRecord(Handle) {}
Port* TbPrOpenDoc(Handle) {
    return nullptr;
}
void TbPrCloseDoc(Port*) {}
void TbPrOpenPage(Port*, const Rect*) {}
void TbPrClosePage(Port*) {}

namespace win32 {

// Only the Roman script's own layout exists, and it needs no input method.
bool LoadKeyboardLayoutA(std::string_view, uint32_t) {
    return false;
}
void ImmSetConversionMode(Window*, uint32_t) {}

}  // namespace win32

}  // namespace kz
