// Pictures and icons mark their background with magenta, which is drawn in the colour of buttons.
#pragma once

namespace kz {

struct BitsTransfer;

// For DrawingProcs::bits. Leaves the source as it is.
void SystemColorBitsProc(const BitsTransfer& transfer);

}  // namespace kz
