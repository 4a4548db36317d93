// Building a kit window's items from its 'DITL' item list and 'Item' style.
#include <algorithm>

#include "platform/byte_io.h"
#include "platform/toolbox/dialog_format.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "ui/toolkit/kit/edit_text_item.h"
#include "ui/toolkit/kit/kit_window.h"

namespace kz {
namespace {

constexpr FourCharCode kItemListType = "DITL"_code;
constexpr FourCharCode kDialogType = "DLOG"_code;
constexpr FourCharCode kItemStyleType = "Item"_code;

// The top bit of the type byte is a flag, not part of the type: 0x88 is an inactive item of type
// 8, and 0x08 the same item active.
constexpr uint8_t kInactiveBit = 0x80;

// One record of the list. The same data bytes are kept in both readings, as a title and as an id;
// the item's type decides in LoadItems which of them is used.
struct ItemRecord {
    Rect rect;
    uint8_t type = 0;
    PString255 title;  // the data as a length-prefixed string
    int16_t resourceId = 0;
};

// Each record: 4 bytes not read, the rectangle, the type, the data length and the data, padded
// to an even length. A list cut short ends where its last whole record ends.
std::vector<ItemRecord> ReadItemRecords(ByteSpan bytes) {
    ByteReader reader(bytes);
    // The list stores its count less one: a word of 2 announces three records, and -1 an empty
    // list.
    const int count = reader.I16() + 1;
    std::vector<ItemRecord> records;
    for (int i = 0; i < count && reader.Ok(); ++i) {
        ItemRecord record;
        reader.Skip(4);
        // Initialisers in braces are evaluated left to right, so the four reads keep the order of
        // the file. As arguments in parentheses they could run in any order.
        record.rect = {reader.I16(), reader.I16(), reader.I16(), reader.I16()};
        record.type = reader.U8();
        const uint8_t length = reader.U8();
        const ByteSpan data = reader.Bytes(length);
        constexpr int kRecordAlignment = 2;
        // Data of 5 bytes takes 6 in the list. The pad byte is skipped before the check below, so
        // it counts as part of its record.
        if (length % kRecordAlignment != 0) reader.Skip(1);
        if (!reader.Ok()) break;
        record.title.Assign(std::string_view(reinterpret_cast<const char*>(data.data()), length));
        // The data of an icon or picture item is its resource id, a big-endian word.
        if (length >= sizeof(int16_t))
            record.resourceId = static_cast<int16_t>(data[0] << 8 | data[1]);
        records.push_back(record);
    }
    return records;
}

bool IsLinePicture(int16_t id) {
    return std::ranges::find(kLinePictureIds, id) != std::end(kLinePictureIds);
}

}  // namespace

// The defaults go in first, so a missing or short resource still leaves a usable style. The item
// number is ignored here: every item gets the same style unless a subclass overrides this.
// editValueA and editValueB have no default and keep what the caller's style holds.
void KitWindow::GetItemStyle(int /*itemNumber*/, ItemStyle& style) {
    style.font = 0;
    style.size = 0;
    style.face = kPlainFace;
    style.extraValue = 0;
    style.hasMaximum = false;
    style.maximumLength = -1;
    style.extraStyleA = -1;
    style.extraStyleB = -1;
    style.justification = 0;
    style.refValue = 0;
    const Handle resource = toolbox::GetNamedResource(kItemStyleType, "");
    if (resource == nullptr) return;
    ByteReader reader(HandleBytes(resource));
    // All 22 bytes are read into locals and checked once at the end, so a short resource changes
    // no field of the style.
    const int16_t font = reader.I16();
    const int16_t size = reader.I16();
    const uint8_t face = reader.U8();
    reader.Skip(1);
    const int16_t extraValue = reader.I16();
    const int16_t maximumLength = reader.I16();
    const int16_t justification = reader.I16();
    const int16_t editValueA = reader.I16();
    const int16_t editValueB = reader.I16();
    const int16_t extraStyleA = reader.I16();
    const int16_t extraStyleB = reader.I16();
    const int16_t refValue = reader.I16();
    if (!reader.Ok()) return;
    // -1 stands for "not given" in font and size, and becomes 0 like the defaults.
    style.font = font == -1 ? int16_t{0} : font;
    style.size = size == -1 ? int16_t{0} : size;
    style.face = static_cast<TextFace>(face);
    style.extraValue = extraValue;
    style.maximumLength = maximumLength;
    style.hasMaximum = maximumLength > 0;
    style.justification = justification;
    style.editValueA = editValueA;
    style.editValueB = editValueB;
    style.extraStyleA = extraStyleA;
    style.extraStyleB = extraStyleB;
    style.refValue = refValue;
}

// Items are appended in record order. The style is asked for by the record's position counted from
// 1.
ResultCode KitWindow::LoadItems(const Rect& /*portRect*/) {
    const Handle list = toolbox::GetResource(kItemListType, GetResourceId());
    if (list == nullptr) return kNoItemList;
    // The records are copies, so nothing below reads the handle's memory while items are being
    // made.
    const std::vector<ItemRecord> records = ReadItemRecords(HandleBytes(list));
    bool haveTextItem = false;
    for (size_t i = 0; i < records.size(); ++i) {
        const ItemRecord& record = records[i];
        const bool active = (record.type & kInactiveBit) == 0;
        ItemStyle style;
        GetItemStyle(static_cast<int>(i) + 1, style);
        const Rect& rect = record.rect;
        const PStringView title = record.title;
        int index = -1;
        using enum DialogItemType;
        switch (static_cast<DialogItemType>(record.type & ~kInactiveBit)) {
            case User: NewUserItem(rect, active, &style, index); break;
            case Button: NewPushButton(rect, active, title, &style, index); break;
            case CheckBox: NewCheckBox(rect, active, title, &style, index); break;
            case RadioButton: NewRadioButton(rect, active, title, &style, index); break;
            case StaticText: NewStaticText(rect, active, title, &style, index); break;
            case EditText: {
                PaneBase* item = NewEditText(rect, active, &style, index);
                if (item != nullptr && !haveTextItem) {
                    // Only the first edit text that could be made becomes the active one. The cast
                    // holds as long as an override of NewEditText also answers an EditTextItem.
                    SetActiveTextItem(static_cast<EditTextItem*>(item));
                    haveTextItem = true;
                }
                break;
            }
            case Icon: NewIcon(rect, active, record.resourceId, &style, index); break;
            case Picture:
                // The id picks the class: 824 makes a line, 825 a rectangle, and 900 a real
                // picture. Lines and rectangles do not receive the id.
                if (IsLinePicture(record.resourceId)) {
                    NewLine(rect, active, &style, index);
                } else if (record.resourceId == kRectPictureId) {
                    NewRect(rect, active, &style, index);
                } else {
                    NewPicture(rect, active, record.resourceId, &style, index);
                }
                break;
            default: break;
        }
    }
    // Done last, because the memory manager may discard a purgeable handle whenever it needs room.
    toolbox::MakeHandlePurgeable(list);
    return 0;
}

// Only the size is taken from the template: bounds of 40, 60, 240, 360 (top, left, bottom, right)
// give width 300 and height 200, while `rect` stays empty. Without a template, or with one cut
// short, the default side stands for both.
void KitWindow::GetDefaultRect(Rect& rect, int& width, int& height) {
    rect = {};
    width = kDefaultWindowSide;
    height = kDefaultWindowSide;
    if (GetResourceId() == 0) return;
    const Handle dialog = toolbox::GetResource(kDialogType, GetResourceId());
    if (dialog == nullptr) return;
    ByteReader reader(HandleBytes(dialog));
    const Rect bounds{reader.I16(), reader.I16(), reader.I16(), reader.I16()};
    if (!reader.Ok()) return;
    width = bounds.Width();
    height = bounds.Height();
}

}  // namespace kz
