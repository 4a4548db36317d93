// Dialog resources, which stay big-endian in their handles.
//
//   'DLOG'  rect bounds, i16 definition, u8 visible, u8 0, u8 close box, u8 0, i32 reference value,
//           i16 id of the 'DITL', string title
//   'ALRT'  rect bounds, i16 id of the 'DITL', u16 stages (bit 3: item 2 is the default)
//   'DITL'  i16 count less one; for each item: 4 bytes 0, rect bounds, u8 type (+ 128: disabled),
//           u8 length, the text or an i16 resource id, padded to an even length
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/byte_io.h"

namespace kz {

struct DialogTemplate {
    Rect bounds;
    int16_t definition = 0;
    bool visible = true;
    bool hasCloseBox = false;
    int32_t referenceValue = 0;
    int16_t itemsId = 0;
    std::string title;
};

struct AlertTemplate {
    Rect bounds;
    int16_t itemsId = 0;
    int16_t defaultItem = 1;  // 1 or 2
};

// A list may hold other numbers; such items show nothing.
enum class DialogItemType : uint8_t {
    User = 0,
    Button = 4,
    CheckBox = 5,
    RadioButton = 6,
    Control = 7,
    StaticText = 8,
    EditText = 16,
    Icon = 32,
    Picture = 64,
};

struct DialogItemTemplate {
    DialogItemType type = DialogItemType::User;
    Rect bounds;
    std::string text;
    bool enabled = true;     // clicks and keys in it are reported
    int16_t resourceId = 0;  // of a control, an icon or a picture
};

using DialogItemList = std::vector<DialogItemTemplate>;

ByteVector EncodeDialog(const DialogTemplate& dialog);
ByteVector EncodeAlert(const AlertTemplate& alert);
ByteVector EncodeDialogItems(const DialogItemList& items);

// Nothing for one that is cut short, or whose window would be empty or beyond reason.
std::optional<DialogTemplate> DecodeDialog(ByteSpan bytes);
std::optional<AlertTemplate> DecodeAlert(ByteSpan bytes);
std::optional<DialogItemList> DecodeDialogItems(ByteSpan bytes);

}  // namespace kz
