/*
 * Turns the raw bytes of a control's resource into a plain struct. LoadControlResource copies the
 * bytes out, and a reader then tests their length once through ReaderOver; the length it asks for
 * must reach past the last fixed field, because ByteAt does not test again. ReadPlace takes the
 * head, Seek jumps to later fields, and TitleIn and ByteAt work on the span by absolute offset
 * without moving the reader. Parts of varying length, such as titles, items and pairs, are cut to
 * the bytes present.
 */
#include "ui/classlib/controls/control_resources.h"

#include <algorithm>

#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/text/string.h"

namespace kz {

namespace {

constexpr uint8_t kBit7 = 0x80;
constexpr uint8_t kBit6 = 0x40;
constexpr uint8_t kBit5 = 0x20;
constexpr uint8_t kBit4 = 0x10;
constexpr uint8_t kBit3 = 0x08;

constexpr size_t kDropDownItemSlot = 66;
constexpr size_t kDropDownItemsAt = 68;
constexpr size_t kIconPairsAt = 56;
constexpr size_t kIconPairSize = 4;

ControlPlace ReadPlace(ByteReader& in) {
    ControlPlace place;
    // The reads follow the stored order and leave the reader at offset 20.
    place.commandId = in.I32();
    place.left = in.I32();
    place.top = in.I32();
    place.width = in.I32();
    place.height = in.I32();
    return place;
}

// The length-prefixed string in the slot [at, at + size), cut to the slot and to the bytes there.
std::string TitleIn(ByteSpan bytes, size_t at, size_t size) {
    if (at >= bytes.size()) return {};
    // A drop-down item at 134 in a resource of 150 bytes gets a slot of 16 bytes, not 66.
    const ByteSpan slot = bytes.subspan(at, std::min(size, bytes.size() - at));
    return std::string(PStringView::InField(slot));
}

// The reader placed at `at`, or nothing when the resource ends before `end`.
std::optional<ByteReader> ReaderOver(ByteSpan bytes, size_t end) {
    // The reader starts at offset 0 whatever the end is; callers seek from there.
    if (bytes.size() < end) return std::nullopt;
    return ByteReader(bytes, kNativeOrder);
}

uint8_t ByteAt(ByteSpan bytes, size_t at) {
    return bytes[at];
}

}  // namespace

std::optional<CheckBoxResource> ReadCheckBoxResource(ByteSpan bytes) {
    // 55 bytes just take in the flags at 54.
    auto in = ReaderOver(bytes, 55);
    if (!in) return std::nullopt;
    CheckBoxResource resource{.place = ReadPlace(*in), .title = TitleIn(bytes, 20, 34)};
    resource.allowsMixed = (ByteAt(bytes, 54) & kBit7) != 0;
    return resource;
}

std::optional<ButtonResource> ReadButtonResource(ByteSpan bytes) {
    auto in = ReaderOver(bytes, 57);
    if (!in) return std::nullopt;
    ButtonResource resource{.place = ReadPlace(*in), .title = TitleIn(bytes, 20, 32)};
    in->Seek(52);
    resource.iconId = in->I16();
    // A byte of 0xA0 sets autoRepeat and boldTitle and leaves the other three false.
    const uint8_t flags = ByteAt(bytes, 56);
    resource.autoRepeat = (flags & kBit7) != 0;
    resource.toggles = (flags & kBit6) != 0;
    resource.boldTitle = (flags & kBit5) != 0;
    resource.noFrame = (flags & kBit4) != 0;
    resource.iconList = (flags & kBit3) != 0;
    return resource;
}

std::optional<IconListResource> ReadIconListResource(ByteSpan bytes) {
    auto in = ReaderOver(bytes, 8);
    if (!in) return std::nullopt;
    IconListResource list;
    list.main = in->I16();
    list.pressed = in->I16();
    list.mixed = in->I16();
    list.disabled = in->I16();
    // The main icon is required; the other three may be 0.
    if (list.main == 0) return std::nullopt;
    return list;
}

// A menu button's resource of this size or more ends with a menu id; older ones stop before it.
constexpr size_t kMenuButtonWithMenuId = 62;

std::optional<MenuButtonResource> ReadMenuButtonResource(ByteSpan bytes) {
    auto in = ReaderOver(bytes, 60);
    if (!in) return std::nullopt;
    MenuButtonResource resource{.commandId = in->I32(), .title = TitleIn(bytes, 20, 36)};
    in->Seek(56);
    resource.menuKind = in->U32();
    // The reader already stands at 60 after the menu kind. A shorter resource leaves menuId at 0.
    if (bytes.size() >= kMenuButtonWithMenuId) resource.menuId = in->I16();
    return resource;
}

std::optional<EditFieldResource> ReadEditFieldResource(ByteSpan bytes) {
    auto in = ReaderOver(bytes, 56);
    if (!in) return std::nullopt;
    EditFieldResource resource{.place = ReadPlace(*in), .title = TitleIn(bytes, 20, 34)};
    in->Seek(54);
    resource.keyFilter = in->I16();
    return resource;
}

std::optional<StaticTextResource> ReadStaticTextResource(ByteSpan bytes) {
    auto in = ReaderOver(bytes, 24);
    if (!in) return std::nullopt;
    StaticTextResource resource{.place = ReadPlace(*in)};
    // The head ends at 20, so two bytes are passed over here.
    in->Seek(22);
    resource.columnWidth = in->I16();
    return resource;
}

std::optional<LockKeyResource> ReadLockKeyResource(ByteSpan bytes) {
    // 23 bytes just cover the title's length byte; the slot runs on to the end of the resource.
    auto in = ReaderOver(bytes, 23);
    if (!in) return std::nullopt;
    return LockKeyResource{.place = ReadPlace(*in), .title = TitleIn(bytes, 22, bytes.size())};
}

std::optional<IconControlResource> ReadIconControlResource(ByteSpan bytes) {
    auto in = ReaderOver(bytes, kIconPairsAt);
    if (!in) return std::nullopt;
    IconControlResource resource{.place = ReadPlace(*in), .title = TitleIn(bytes, 22, 32)};
    in->Seek(54);
    // The length test above keeps this subtraction from going below zero. With 70 bytes three
    // pairs are present, so a stored count of 5 reads three, and a negative count reads none.
    const size_t present = (bytes.size() - kIconPairsAt) / kIconPairSize;
    const size_t count = std::min<size_t>(std::max<int16_t>(in->I16(), 0), present);
    for (size_t i = 0; i < count; ++i) {
        // Read into a local first, because the order in which call arguments are evaluated is not
        // fixed and the icon id must come second.
        const int16_t value = in->I16();
        resource.pairs.emplace_back(value, in->I16());
    }
    return resource;
}

std::optional<ChooserResource> ReadChooserResource(ByteSpan bytes) {
    auto in = ReaderOver(bytes, 26);
    if (!in) return std::nullopt;
    ChooserResource resource{.place = ReadPlace(*in)};
    in->Seek(22);
    resource.iconId = in->I16();
    resource.menuId = in->I16();
    return resource;
}

std::optional<DropDownResource> ReadDropDownResource(ByteSpan bytes) {
    auto in = ReaderOver(bytes, 66);
    if (!in) return std::nullopt;
    DropDownResource resource{.place = ReadPlace(*in), .title = TitleIn(bytes, 20, 36)};
    in->Seek(56);
    resource.keyFilter = in->I16();
    resource.listSource = in->U32();
    resource.visibleRows = ByteAt(bytes, 62);
    const uint8_t flags = ByteAt(bytes, 63);
    resource.editable = (flags & kBit7) != 0;
    resource.sorted = (flags & kBit4) != 0;
    // The reader stands at 62 after the list source; ByteAt took the two bytes there without
    // moving it.
    in->Seek(64);
    const int16_t count = in->I16();
    for (int16_t i = 0; i < count; ++i) {
        const size_t at = kDropDownItemsAt + static_cast<size_t>(i) * kDropDownItemSlot;
        // Items start at 68, 134, 200 and so on. A count larger than the resource holds ends here,
        // and a negative one does not enter the loop.
        if (at >= bytes.size()) break;
        resource.items.push_back(TitleIn(bytes, at, kDropDownItemSlot));
    }
    return resource;
}

ByteVector LoadControlResource(ResourceFile* file, FourCharCode type, int16_t id) {
    if (file == nullptr || id == 0) return {};
    const ResourceHandle resource = file->GetResource(type, id, nullptr);
    if (resource == nullptr) return {};
    // The copy is made while the lock is held. If the lock gives no data the result is empty,
    // which the readers take as missing, and the unlock and release below still run.
    ByteVector bytes;
    if (const auto* data = reinterpret_cast<const uint8_t*>(file->LockResource(resource))) {
        const int32_t size = std::max(file->GetResourceSize(resource), 0);
        bytes.assign(data, data + size);
    }
    file->UnlockResource(resource);
    file->ReleaseResource(resource);
    return bytes;
}

void ResolveControlTitle(ResourceFile& file, const std::string& stored, String& title) {
    file.ResolveStringRef(title, stored);
}

}  // namespace kz
