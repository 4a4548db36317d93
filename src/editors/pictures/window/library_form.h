// What the files of the picture library window share: the objects of its engine form by name, the
// class library's messages it shows, and the picture data it reads out of handles.
#pragma once

#include <cstdint>

#include "foundation/classlib/text/strings.h"
#include "platform/byte_io.h"
#include "platform/handle.h"

namespace kz {

namespace library_form {

inline constexpr const char* kName = "ice_PictureLibrary";
inline constexpr const char* kNameList = "tList1";
inline constexpr const char* kEditorArea = "r_edit";
inline constexpr const char* kCommandArea = "xmenu";
inline constexpr const char* kNewButton = "bNew";
inline constexpr const char* kDeleteButton = "bDelete";
inline constexpr const char* kThumbnailArea = "ext_ListImage";
// The check box, and the variable, of the thumbnails shown in the list's place.
inline constexpr const char* kThumbnailView = "gopage2";
// The check box that shows the editor.
inline constexpr const char* kPanelBox = "plus";
// The line right of the list, where the window ends while the editor is hidden.
inline constexpr const char* kSeparator = "oSeparator";
inline constexpr int16_t kNameLength = 31;

}  // namespace library_form

// The items of the class library's list of the picture editor's messages.
namespace library_message {

inline constexpr int16_t kDeleteQuestion = 4;
inline constexpr int16_t kUnreadablePicture = 5;
inline constexpr int16_t kNotAPictureFile = 6;

}  // namespace library_message

// The message of that item; empty without the class library's resources.
MacText255 EditorMessage(int16_t item);
// A copy of the handle's bytes; empty for a null or purged handle.
ByteVector BytesOf(Handle handle);

}  // namespace kz
