// Stand-ins for the parts of the layer that are not written yet.
#include "platform/toolbox/printing.h"

namespace kz {

// The layer draws no print dialogs yet, so none can be accepted; the error says why.
bool TbPrStlDialog(Handle) {
    TbPrSetError(kNotAvailable);
    return false;
}
bool TbPrJobDialog(Handle) {
    TbPrSetError(kNotAvailable);
    return false;
}

}  // namespace kz
