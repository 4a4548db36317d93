// What the rest of the program asks of the picture library window and of the picture editor,
// without their classes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/byte_io.h"

namespace kz {

// Opens the window over the library of the open structure, in a process of its own, or brings the
// open one forward; nothing without a structure. `requestedId` is the picture to show first, when
// the library has it. Returns at once, before the window opens.
void OpenPictureLibrary(int16_t requestedId = 0);
// From the opening until the window has gone.
bool IsPictureLibraryOpen();
// Closes the open window, saving the picture shown. Yields.
void ClosePictureLibrary();
// Notices from the other users of the library (the dialog toolkit, the language's picture
// commands): a code with the high bit set means the list changed, else the picture of that id.
// Nothing without an open window.
void PictureLibraryChanged(int16_t code);
void PictureLibraryRemoved(int16_t id);

// The picture of a picture field, edited on its own in a modal window titled `title` (Mac Roman).
// `picture` is PICT data; an empty one opens as a white picture of width x height, as does one
// that cannot be read (after telling the user), whose bytes stay the caller's. The new PICT data
// when the user kept the changes, else nothing. Yields.
std::optional<ByteVector> EditPictureData(std::string_view title, ByteSpan picture, int16_t width,
                                          int16_t height);

}  // namespace kz
