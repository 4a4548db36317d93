/*
 * Translates the templates of dialogs, alerts and item lists to and from their resource bytes.
 * Each encoder and its decoder walk the same fields in the same order, so a change to one needs
 * the same change in the other. A decoder answers nullopt when the bytes run out or a value is
 * unreasonable, and does not hand out half a template. A dialog or an alert holds only the id of
 * its item list, which the caller loads and decodes separately.
 */
#include "platform/toolbox/dialog_format.h"

namespace kz {
namespace {

// Shares the byte with the item's type: a disabled item of type 4 is stored as 0x84.
constexpr uint8_t kDisabledItem = 0x80;
constexpr uint16_t kSecondItemIsDefault = 0x0008;
constexpr uint16_t kEveryStageShows = 0x4444;
// Nothing on the screen is this big, and a resource that asks for more is damaged.
constexpr int kLargestSide = 4096;

bool IsReasonableWindow(const Rect& bounds) {
    return !bounds.IsEmpty() && bounds.Width() <= kLargestSide && bounds.Height() <= kLargestSide;
}

bool HasResourceId(DialogItemType type) {
    return type == DialogItemType::Control || type == DialogItemType::Icon ||
           type == DialogItemType::Picture;
}

}  // namespace

ByteVector EncodeDialog(const DialogTemplate& dialog) {
    ByteWriter writer;
    writer.WriteRect(dialog.bounds);
    writer.I16(dialog.definition);
    writer.U8(dialog.visible ? 1 : 0);
    writer.U8(0);
    writer.U8(dialog.hasCloseBox ? 1 : 0);
    writer.U8(0);
    writer.I32(dialog.referenceValue);
    writer.I16(dialog.itemsId);
    writer.WritePString(dialog.title);
    return writer.Take();
}

ByteVector EncodeAlert(const AlertTemplate& alert) {
    ByteWriter writer;
    writer.WriteRect(alert.bounds);
    writer.I16(alert.itemsId);
    // Multiplying by 0x1111 repeats the bit in all four stages: 0x8888 with 0x4444 gives 0xCCCC. A
    // default item other than 2 is stored as 1.
    writer.U16(kEveryStageShows | (alert.defaultItem == 2 ? kSecondItemIsDefault * 0x1111 : 0));
    return writer.Take();
}

ByteVector EncodeDialogItems(const DialogItemList& items) {
    ByteWriter writer;
    // The count is stored less one, so an empty list is written as -1 and read back as 0 items.
    writer.I16(static_cast<int16_t>(items.size() - 1));
    for (const DialogItemTemplate& item : items) {
        writer.Zeros(4);
        writer.WriteRect(item.bounds);
        writer.U8(static_cast<uint8_t>(item.type) | (item.enabled ? 0 : kDisabledItem));
        if (HasResourceId(item.type)) {
            // The id is stored as data two bytes long, so the decoder can treat it like a text
            // with its length in front.
            writer.U8(2);
            writer.I16(item.resourceId);
        } else {
            writer.WritePString(item.text);
        }
        // Items start at even offsets: a text of 3 letters takes 4 + 8 + 1 + 1 + 3 = 17 bytes and
        // one of padding.
        writer.AlignTo(2);
    }
    return writer.Take();
}

std::optional<DialogTemplate> DecodeDialog(ByteSpan bytes) {
    ByteReader reader(bytes);
    DialogTemplate dialog;
    dialog.bounds = reader.ReadRect();
    dialog.definition = reader.I16();
    dialog.visible = reader.U8() != 0;
    reader.Skip(1);
    dialog.hasCloseBox = reader.U8() != 0;
    reader.Skip(1);
    dialog.referenceValue = reader.I32();
    dialog.itemsId = reader.I16();
    dialog.title = std::string(reader.ReadPString());
    if (!reader.Ok() || !IsReasonableWindow(dialog.bounds)) return std::nullopt;
    return dialog;
}

std::optional<AlertTemplate> DecodeAlert(ByteSpan bytes) {
    ByteReader reader(bytes);
    AlertTemplate alert;
    alert.bounds = reader.ReadRect();
    alert.itemsId = reader.I16();
    // Looks only at the lowest of the four stages.
    alert.defaultItem = (reader.U16() & kSecondItemIsDefault) != 0 ? 2 : 1;
    if (!reader.Ok() || !IsReasonableWindow(alert.bounds)) return std::nullopt;
    return alert;
}

std::optional<DialogItemList> DecodeDialogItems(ByteSpan bytes) {
    // 4 skipped bytes, 8 of bounds, a type and a length. Checking the count against this before
    // the list is allocated stops a damaged count early: 100 items need at least 1400 bytes.
    constexpr size_t kLeastItemSize = 14;
    ByteReader reader(bytes);
    const int count = reader.I16() + 1;
    if (!reader.Ok() || count < 0 ||
        static_cast<size_t>(count) * kLeastItemSize > reader.Remaining()) {
        return std::nullopt;
    }
    DialogItemList items(static_cast<size_t>(count));
    for (DialogItemTemplate& item : items) {
        reader.Skip(4);
        item.bounds = reader.ReadRect();
        const uint8_t type = reader.U8();
        // A type that is not known is kept, and DrawDialogItem draws nothing for it.
        item.type = static_cast<DialogItemType>(type & ~kDisabledItem);
        item.enabled = (type & kDisabledItem) == 0;
        const ByteSpan data = reader.Bytes(reader.U8());
        if (HasResourceId(item.type)) {
            // Reads within the item's own data, so an id shorter than two bytes fails instead of
            // running into the next item.
            ByteReader id(data);
            item.resourceId = id.I16();
            if (!id.Ok()) return std::nullopt;
        } else {
            item.text = std::string(AsText(data));
        }
        // Some lists leave out the last item's padding.
        if (!reader.AtEnd()) reader.AlignTo(2);
        if (!reader.Ok()) return std::nullopt;
    }
    return items;
}

}  // namespace kz
