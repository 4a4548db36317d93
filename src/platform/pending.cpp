// Stand-ins for the parts of the layer that are not written yet.
#include "platform/toolbox/printing.h"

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

}  // namespace kz
