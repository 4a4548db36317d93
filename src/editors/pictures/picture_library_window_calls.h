// What the rest of the program asks of the picture library window, without its classes.
#pragma once

#include <cstdint>

namespace kz {

// Opens the window over the library of the open structure, or brings the open one forward;
// nothing without a structure. `requestedId` is the picture to show first, when the library has
// it. Yields.
void OpenPictureLibrary(int16_t requestedId = 0);
// Closes the open window, saving the picture shown. Yields.
void ClosePictureLibrary();
// Notices from the other users of the library (the dialog toolkit, the language's picture
// commands): a code with the high bit set means the list changed, else the picture of that id.
// Nothing without an open window.
void PictureLibraryChanged(int16_t code);
void PictureLibraryRemoved(int16_t id);

}  // namespace kz
