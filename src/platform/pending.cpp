// Stand-ins for the parts of the layer that are not written yet.
#include "platform/toolbox/controls.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/text_edit.h"

namespace kz {

// No control can be made, so there is none to move, draw or find.
ControlHandle TbNewControl(WindowPtr, const Rect&, PStringView, bool, int16_t, int16_t, int16_t,
                           int16_t, int32_t) {
    return nullptr;
}
void TbMoveControl(ControlHandle, int, int) {}
void TbSizeControl(ControlHandle, int, int) {}
void TbDraw1Control(ControlHandle) {}
void TbDrawControls(WindowPtr) {}
ControlHit TbFindControl(Point, WindowPtr) {
    return {};
}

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

// No editable text can be made.
void TbTEAutoView(bool, TextEditHandle) {}

}  // namespace kz
