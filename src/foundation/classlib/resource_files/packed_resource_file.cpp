#include "foundation/classlib/resource_files/packed_resource_file.h"

#include <algorithm>
#include <cstring>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/class_resource_flipper.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/system/code_pages.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/charset_converter.h"
#include "foundation/classlib/text/strings.h"
#include "platform/pstring.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {
namespace {

constexpr int32_t kSignatureOffset = 0;
constexpr int32_t kVersionOffset = 4;
constexpr int32_t kCountOffset = 8;
// Within a record.
constexpr int32_t kTypeOffset = 4;
constexpr int32_t kNameOffset = 8;
constexpr int32_t kSizeOffset = 40;
constexpr int32_t kIdOffset = 44;
constexpr int32_t kReservedOffset = 46;
constexpr int16_t kFirstRandomId = 1;
constexpr int16_t kRandomIdLimit = 32000;

template <typename T>
T Load(const uint8_t* at, bool swapped) {
    T value;
    std::memcpy(&value, at, sizeof value);
    if (swapped) {
        if constexpr (sizeof(T) == 4) value = static_cast<T>(__builtin_bswap32(value));
        if constexpr (sizeof(T) == 2) value = static_cast<T>(__builtin_bswap16(value));
    }
    return value;
}

template <typename T>
void Store(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

int32_t RoundedUp(int32_t size) {
    return (size + 3) & ~3;
}

// Text in the wide form that the converter compares.
std::u16string WideOf(TextRun text) {
    std::u16string wide(static_cast<size_t>(text.count), u'\0');
    const int32_t count = TheCharsetConverter->Convert(text, TextEncoding::Wide, wide.data(),
                                                       static_cast<int32_t>(wide.size()));
    wide.resize(static_cast<size_t>(std::max(count, 0)));
    return wide;
}

}  // namespace

std::string_view PackedResourceFile::Entry::Name() const {
    return PStringView::InField(std::span(name).first(kLongestName + 1));
}

void PackedResourceFile::Entry::SetName(std::string_view macText) {
    name.fill(0);
    PStringRef(name.data(), kLongestName).Assign(macText);
}

PackedResourceFile::PackedResourceFile(Handle image, PackedImage start) : image_(image) {
    if (image_ == nullptr) return;
    if (start == PackedImage::Create) {
        valid_ = true;
        changed_ = true;
        return;
    }
    ReadImage();
}

PackedResourceFile::PackedResourceFile(const void* image, int32_t size)
    : readOnlyImage_(static_cast<const uint8_t*>(image)), readOnlySize_(size), readOnly_(true) {
    if (readOnlyImage_ != nullptr) ReadImage();
}

PackedResourceFile::~PackedResourceFile() {
    if (valid_ && changed_ && !readOnly_)
        DiscardResult(Flush(), "no one is left to tell: callers that must know flush");
    for (auto& [type, ids] : index_) {
        for (auto& [id, entry] : ids) HandleManager::DisposeHandle(entry->block);
    }
}

PackedResourceFile::ImageBytes PackedResourceFile::LockImage() const {
    if (readOnly_) return {readOnlyImage_, std::max(readOnlySize_, 0)};
    if (HandleManager::IsLocked(image_)) return {*image_, HandleManager::GetHandleSize(image_)};
    const Ptr data = HandleManager::LockHandle(image_);
    imageLockedHere_ = true;
    return {data, HandleManager::GetHandleSize(image_)};
}

void PackedResourceFile::UnlockImage() const {
    if (imageLockedHere_) HandleManager::UnlockHandle(image_);
    imageLockedHere_ = false;
}

void PackedResourceFile::ReadImage() {
    const ImageBytes image = LockImage();
    if (image.data == nullptr || image.size < kHeaderSize) {
        UnlockImage();
        return;
    }
    const auto signature = Load<uint32_t>(image.data + kSignatureOffset, false);
    if (signature != kSignature && signature != __builtin_bswap32(kSignature)) {
        UnlockImage();
        return;
    }
    valid_ = true;
    oppositeOrder_ = signature != kSignature;
    version_ = Load<uint32_t>(image.data + kVersionOffset, oppositeOrder_);
    const auto count = Load<int32_t>(image.data + kCountOffset, oppositeOrder_);
    const uint32_t marker = oppositeOrder_ ? __builtin_bswap32(kEntryMarker) : kEntryMarker;

    // A record whose header or data would run past the end ends the reading.
    int64_t position = kHeaderSize;
    for (int32_t tries = 0; tries < count && position + 4 <= image.size; ++tries) {
        const uint8_t* record = image.data + position;
        if (Load<uint32_t>(record, false) != marker) {
            position += 4;
            continue;
        }
        if (position + kEntryHeaderSize > image.size) break;
        auto entry = std::make_unique<Entry>();
        entry->type = Load<FourCharCode>(record + kTypeOffset, oppositeOrder_);
        std::memcpy(entry->name.data(), record + kNameOffset, entry->name.size());
        entry->size = Load<int32_t>(record + kSizeOffset, oppositeOrder_);
        entry->id = Load<int16_t>(record + kIdOffset, oppositeOrder_);
        entry->reserved = Load<uint16_t>(record + kReservedOffset, false);
        entry->dataOffset = static_cast<int32_t>(position + kEntryHeaderSize);
        if (entry->size < 0 || entry->dataOffset + int64_t{entry->size} > image.size) break;
        position += kEntryHeaderSize + int64_t{RoundedUp(entry->size)};
        Insert(std::move(entry));
    }
    UnlockImage();
}

PackedResourceFile::Entry* PackedResourceFile::Find(FourCharCode type, int16_t id) const {
    const IdIndex* ids = IdsOf(type);
    if (ids == nullptr) return nullptr;
    const auto entry = ids->find(id);
    return entry == ids->end() ? nullptr : entry->second.get();
}

PackedResourceFile::Entry* PackedResourceFile::FindByHandle(ResourceHandle resource) const {
    if (resource == nullptr) return nullptr;
    const auto entry = std::find_if(live_.begin(), live_.end(), [resource](const Entry* each) {
        return each->block == resource;
    });
    return entry == live_.end() ? nullptr : *entry;
}

const PackedResourceFile::IdIndex* PackedResourceFile::IdsOf(FourCharCode type) const {
    const auto ids = index_.find(type);
    return ids == index_.end() ? nullptr : &ids->second;
}

void PackedResourceFile::Insert(std::unique_ptr<Entry> entry) {
    changed_ = true;
    IdIndex& ids = index_[entry->type];
    const int16_t id = entry->id;
    ids.try_emplace(id, std::move(entry));
}

void PackedResourceFile::AddToLive(Entry* entry) {
    if (std::find(live_.begin(), live_.end(), entry) == live_.end()) live_.push_back(entry);
}

void PackedResourceFile::RemoveFromLive(Entry* entry) {
    std::erase(live_, entry);
}

void PackedResourceFile::RemoveEntry(FourCharCode type, int16_t id) {
    Entry* entry = Find(type, id);
    if (entry == nullptr) return;
    changed_ = true;
    ForgetIfCached(entry->block);
    HandleManager::DisposeHandle(entry->block);
    RemoveFromLive(entry);
    IdIndex& ids = index_[type];
    ids.erase(id);
    if (ids.empty()) index_.erase(type);
}

void PackedResourceFile::ConvertData(FourCharCode type, uint8_t* data, int32_t size) const {
    const ResourceSwapProc procedure = SwapProc();
    if (procedure != nullptr && procedure(SwapDirection::ToMemory, type, size, data)) return;
    FlipClassResource(SwapDirection::ToMemory, type, size, data);
}

int16_t PackedResourceFile::AddResource(FourCharCode type, int16_t id, const String* name,
                                        const void* data, int32_t size) {
    if (!CanChange() || size < 0) return -1;
    if (id == -1 || Find(type, id) != nullptr) id = UniqueId(type);
    if (id == -1) return -1;
    const Handle block = data != nullptr ? HandleManager::NewHandleFromData(data, size)
                                         : HandleManager::NewHandleClear(size);
    if (block == nullptr) return -1;
    auto entry = std::make_unique<Entry>();
    entry->type = type;
    entry->id = id;
    entry->size = size;
    if (name != nullptr) entry->SetName(BytesInCodePage(*name, TextEncoding::Mac));
    entry->block = block;
    entry->flags = kDataOnlyInBlock;
    AddToLive(entry.get());
    Insert(std::move(entry));
    return id;
}

bool PackedResourceFile::RemoveResource(ResourceHandle resource) {
    if (!CanChange()) return false;
    const Entry* entry = FindByHandle(resource);
    if (entry == nullptr) return false;
    RemoveEntry(entry->type, entry->id);
    return true;
}

bool PackedResourceFile::RemoveResourceById(FourCharCode type, int16_t id) {
    if (!CanChange() || Find(type, id) == nullptr) return false;
    RemoveEntry(type, id);
    return true;
}

bool PackedResourceFile::RemoveNamedResourceS(FourCharCode type, const String& name) {
    if (!CanChange()) return false;
    const int16_t id = GetResourceIdByStringName(type, name);
    return id != -1 && RemoveResourceById(type, id);
}

bool PackedResourceFile::RemoveResourcesOfType(FourCharCode type) {
    if (!CanChange()) return false;
    const auto ids = GetResourceIds(type);
    if (ids == nullptr) return IdsOf(type) == nullptr;
    for (int32_t index = ids->GetCount(); index >= 1; --index) {
        if (!RemoveResourceById(type, ids->GetShort(index))) return false;
    }
    return true;
}

void PackedResourceFile::SetResourceName(FourCharCode type, int16_t id, const String& name) {
    if (!CanChange()) return;
    Entry* entry = Find(type, id);
    if (entry == nullptr) return;
    entry->SetName(BytesInCodePage(name, TextEncoding::Mac));
    changed_ = true;
}

bool PackedResourceFile::SetResourceSize(ResourceHandle resource, int32_t size) {
    if (!CanChange() || size < 0) return false;
    Entry* entry = FindByHandle(resource);
    if (entry == nullptr) return false;
    const bool resized = HandleManager::SetHandleSize(entry->block, size);
    // The entry never claims more than its block holds.
    entry->size = HandleManager::GetHandleSize(entry->block);
    entry->flags |= kDataOnlyInBlock;
    changed_ = true;
    return resized && entry->size == size;
}

void PackedResourceFile::WriteResource(ResourceHandle resource) {
    if (!CanChange()) return;
    Entry* entry = FindByHandle(resource);
    if (entry == nullptr) return;
    entry->size = HandleManager::GetHandleSize(entry->block);
    entry->flags |= kDataOnlyInBlock;
    changed_ = true;
}

std::optional<int32_t> PackedResourceFile::AppendEntryRecord(Handle written, Entry& entry,
                                                             const ImageBytes& old) const {
    const bool inBlock = entry.block != nullptr && (entry.flags & kDataToRead) == 0;
    if (inBlock) entry.size = HandleManager::GetHandleSize(entry.block);
    const int32_t position = HandleManager::GetHandleSize(written);
    if (!HandleManager::SetHandleSizeZeroed(written,
                                            position + kEntryHeaderSize + RoundedUp(entry.size))) {
        return std::nullopt;
    }
    uint8_t* record = *written + position;
    Store(record, kEntryMarker);
    Store(record + kTypeOffset, entry.type);
    std::memcpy(record + kNameOffset, entry.name.data(), entry.name.size());
    Store(record + kSizeOffset, entry.size);
    Store(record + kIdOffset, entry.id);
    Store(record + kReservedOffset, entry.reserved);
    uint8_t* data = record + kEntryHeaderSize;
    if (inBlock) {
        std::memcpy(data, *entry.block, static_cast<size_t>(entry.size));
    } else if (entry.dataOffset != kNotInImage && old.data != nullptr &&
               entry.dataOffset + int64_t{entry.size} <= old.size) {
        std::memcpy(data, old.data + entry.dataOffset, static_cast<size_t>(entry.size));
        if (oppositeOrder_) ConvertData(entry.type, data, entry.size);
    }
    return position + kEntryHeaderSize;
}

ResultCode PackedResourceFile::Flush() {
    if (!valid_) return kPackedFileInvalid;
    if (readOnly_ || !changed_) return kNoError;

    const Handle written = HandleManager::NewHandleClear(kHeaderSize);
    if (written == nullptr) return kPackedFlushNoMemory;
    ResultCode result = kNoError;
    int32_t entries = 0;
    std::vector<std::pair<Entry*, int32_t>> newOffsets;
    const ImageBytes old = LockImage();
    for (auto type = index_.rbegin(); result == 0 && type != index_.rend(); ++type) {
        for (auto each = type->second.rbegin(); each != type->second.rend(); ++each) {
            Entry& entry = *each->second;
            const std::optional<int32_t> offset = AppendEntryRecord(written, entry, old);
            if (!offset) {
                result = kPackedFlushNoMemory;
                break;
            }
            newOffsets.emplace_back(&entry, *offset);
            ++entries;
        }
    }
    UnlockImage();
    Store(*written + kSignatureOffset, kSignature);
    Store(*written + kVersionOffset, version_);
    Store(*written + kCountOffset, static_cast<int32_t>(static_cast<int16_t>(entries)));

    const int32_t length = HandleManager::GetHandleSize(written);
    if (result == 0 && !HandleManager::SetHandleSize(image_, length)) result = kPackedFlushNoMemory;
    if (result == 0) {
        std::memcpy(*image_, *written, static_cast<size_t>(length));
        changed_ = false;
        // Every record is in memory order now, so none is converted again.
        oppositeOrder_ = false;
        for (const auto& [entry, offset] : newOffsets) entry->dataOffset = offset;
    }
    HandleManager::DisposeHandle(written);
    return result;
}

ResourceHandle PackedResourceFile::GetResource(FourCharCode type, int16_t id, uint8_t* found) {
    if (found != nullptr) *found = 0;
    if (!valid_) return nullptr;
    Entry* entry = Find(type, id);
    if (entry == nullptr) return nullptr;
    if (entry->block == nullptr) {
        entry->block = HandleManager::NewEmptyHandle();
        if (entry->block == nullptr) return nullptr;
        entry->flags = static_cast<uint8_t>((entry->flags & 0x1F) | kDataToRead);
    }
    if ((entry->flags & kDataToRead) != 0) {
        const ImageBytes image = LockImage();
        const bool inside = image.data != nullptr && entry->dataOffset != kNotInImage &&
                            entry->dataOffset + int64_t{entry->size} <= image.size;
        if (!inside || !HandleManager::SetHandleSize(entry->block, entry->size)) {
            UnlockImage();
            // Nothing was read: the entry stays as it was in the image.
            HandleManager::DisposeHandle(entry->block);
            entry->block = nullptr;
            entry->flags &= static_cast<uint8_t>(~kDataToRead);
            return nullptr;
        }
        const Ptr data = HandleManager::LockHandle(entry->block);
        std::memcpy(data, image.data + entry->dataOffset, static_cast<size_t>(entry->size));
        UnlockImage();
        if (oppositeOrder_) {
            ConvertData(type, reinterpret_cast<uint8_t*>(data), entry->size);
            entry->flags |= kDataConverted;
        }
        HandleManager::UnlockHandle(entry->block);
        entry->flags &= static_cast<uint8_t>(~(kDataToRead | kDataOnlyInBlock));
    }
    if (entry->useCount == 0) AddToLive(entry);
    ++entry->useCount;
    return entry->block;
}

ResourceHandle PackedResourceFile::GetIndResource(FourCharCode type, int32_t index,
                                                  uint8_t* found) {
    if (!valid_) return nullptr;
    return GetResource(type, GetIndResourceId(type, index), found);
}

ResourceHandle PackedResourceFile::GetResourceByCStringName(FourCharCode type, const char* name,
                                                            uint8_t* found) {
    if (found != nullptr) *found = 0;
    if (!valid_) return nullptr;
    return GetResource(type, GetResourceIdByCStringName(type, name), nullptr);
}

ResourceHandle PackedResourceFile::GetResourceByPascalName(FourCharCode type, PStringView name,
                                                           uint8_t* found) {
    if (found != nullptr) *found = 0;
    if (!valid_) return nullptr;
    return GetResource(type, GetResourceIdByPascalName(type, name), nullptr);
}

ResourceHandle PackedResourceFile::GetResourceNamedByNumber(FourCharCode type, const String& text,
                                                            uint8_t* found) {
    if (found != nullptr) *found = 0;
    if (!valid_) return nullptr;
    const auto number = ResourceIdOfText(text);
    return GetResource(type, number ? *number : GetResourceIdByStringName(type, text), nullptr);
}

void PackedResourceFile::ReleaseResource(ResourceHandle resource) {
    Entry* entry = FindByHandle(resource);
    if (entry == nullptr || entry->useCount <= 0) return;
    if (--entry->useCount > 0) return;
    RemoveFromLive(entry);
    if ((entry->flags & kDataOnlyInBlock) != 0) return;
    ForgetIfCached(entry->block);
    HandleManager::DisposeHandle(entry->block);
    entry->block = nullptr;
    entry->flags &= static_cast<uint8_t>(~(kDataToRead | kDataConverted));
}

void PackedResourceFile::ReleaseResourceById(FourCharCode type, int16_t id) {
    if (const Entry* entry = Find(type, id)) ReleaseResource(entry->block);
}

Handle PackedResourceFile::DetachResource(ResourceHandle resource) {
    Entry* entry = FindByHandle(resource);
    if (entry == nullptr) return nullptr;
    if (entry->useCount > 0 && --entry->useCount == 0) RemoveFromLive(entry);
    if ((entry->flags & kDataOnlyInBlock) != 0) return HandleManager::DuplicateHandle(entry->block);
    ForgetIfCached(entry->block);
    const Handle block = std::exchange(entry->block, nullptr);
    RemoveFromLive(entry);
    entry->flags &= static_cast<uint8_t>(~(kDataToRead | kDataConverted));
    return block;
}

Ptr PackedResourceFile::LockResource(ResourceHandle resource) {
    return FindByHandle(resource) != nullptr ? HandleManager::LockHandle(resource) : nullptr;
}

void PackedResourceFile::UnlockResource(ResourceHandle resource) {
    if (FindByHandle(resource) != nullptr) HandleManager::UnlockHandle(resource);
}

int32_t PackedResourceFile::GetResourceSize(ResourceHandle resource) {
    return FindByHandle(resource) != nullptr ? HandleManager::GetHandleSize(resource) : 0;
}

int32_t PackedResourceFile::GetResourceSizeById(FourCharCode type, int16_t id) {
    const Entry* entry = valid_ ? Find(type, id) : nullptr;
    return entry != nullptr ? entry->size : 0;
}

bool PackedResourceFile::HasResource(FourCharCode type, int16_t id) {
    return valid_ && Find(type, id) != nullptr;
}

int32_t PackedResourceFile::CountResources(FourCharCode type) {
    const IdIndex* ids = valid_ ? IdsOf(type) : nullptr;
    return ids != nullptr ? static_cast<int32_t>(ids->size()) : 0;
}

int16_t PackedResourceFile::GetResourceId(ResourceHandle resource) {
    if (!valid_) return 0;
    const Entry* entry = FindByHandle(resource);
    return entry != nullptr ? entry->id : int16_t{-1};
}

int16_t PackedResourceFile::GetIndResourceId(FourCharCode type, int32_t index) {
    const IdIndex* ids = valid_ ? IdsOf(type) : nullptr;
    if (ids == nullptr || index < 1 || index > static_cast<int32_t>(ids->size())) return -1;
    return std::next(ids->begin(), index - 1)->first;
}

int16_t PackedResourceFile::FindName(FourCharCode type, TextRun name) const {
    const IdIndex* ids = valid_ ? IdsOf(type) : nullptr;
    if (ids == nullptr) return -1;
    const bool converter = TheCharsetConverter != nullptr;
    const std::u16string wideName = converter ? WideOf(name) : std::u16string();
    const std::string macName =
        converter ? std::string() : BytesInCodePage(name, TextEncoding::Mac);
    for (const auto& [id, entry] : *ids) {
        const TextRun stored(entry->Name(), TextEncoding::Mac);
        const bool same = converter ? TheCharsetConverter->CompareWide(WideOf(stored), wideName,
                                                                       LetterCase::Ignore) == 0
                                    : toolbox::EqualString(entry->Name(), macName,
                                                           LetterCase::Ignore, Diacritics::Respect);
        if (same) return id;
    }
    return -1;
}

int16_t PackedResourceFile::GetResourceIdByPascalName(FourCharCode type, PStringView name) {
    return FindName(type, TextRun(name, TextEncoding::Mac));
}

int16_t PackedResourceFile::GetResourceIdByCStringName(FourCharCode type, const char* name) {
    if (name == nullptr) return -1;
    return FindName(type, TextRun(name, TextEncoding::Windows));
}

int16_t PackedResourceFile::GetResourceIdByStringName(FourCharCode type, const String& name) {
    return FindName(type, name.Run());
}

int16_t PackedResourceFile::UniqueId(FourCharCode type) {
    if (!valid_) return 0;
    if (index_.empty()) return 1;
    const IdIndex* ids = IdsOf(type);
    for (int tries = 0; tries < 1000; ++tries) {
        const auto id =
            static_cast<int16_t>(SystemServices::GetRandom(kFirstRandomId, kRandomIdLimit));
        if (ids == nullptr || !ids->contains(id)) return id;
    }
    // The type is crowded: take the first free id there is.
    for (int16_t id = kFirstRandomId; id < kRandomIdLimit; ++id) {
        if (!ids->contains(id)) return id;
    }
    return -1;
}

std::unique_ptr<LongArray> PackedResourceFile::GetTypeList() {
    if (!valid_ || index_.empty()) return nullptr;
    auto types = std::make_unique<LongArray>();
    if (types == nullptr) return nullptr;
    for (const auto& [type, ids] : index_) types->AppendLong(static_cast<int32_t>(type));
    return types;
}

std::unique_ptr<ObjectArray> PackedResourceFile::GetResourceNameList(FourCharCode type) {
    const IdIndex* ids = valid_ ? IdsOf(type) : nullptr;
    if (ids == nullptr) return nullptr;
    auto names = std::make_unique<ObjectArray>();
    if (names == nullptr) return nullptr;
    for (const auto& [id, entry] : *ids) {
        auto name = std::make_unique<WideText63>(entry->Name(), TextEncoding::Mac);
        if (name == nullptr) return nullptr;
        names->AppendObject(std::move(name));
    }
    return names;
}

std::unique_ptr<ShortArray> PackedResourceFile::GetResourceIds(FourCharCode type) {
    const IdIndex* ids = valid_ ? IdsOf(type) : nullptr;
    if (ids == nullptr) return nullptr;
    auto result = std::make_unique<ShortArray>();
    if (result == nullptr) return nullptr;
    for (const auto& [id, entry] : *ids) result->AppendShort(id);
    return result;
}

void PackedResourceFile::GetResourceName(String& name, FourCharCode type, int16_t id) {
    name.ClearText();
    const Entry* entry = valid_ ? Find(type, id) : nullptr;
    if (entry != nullptr) name.SetText(TextRun(entry->Name(), TextEncoding::Mac));
}

void PackedResourceFile::GetResourceNameOfHandle(String& name, ResourceHandle resource) {
    name.ClearText();
    const Entry* entry = valid_ ? FindByHandle(resource) : nullptr;
    if (entry != nullptr) name.SetText(TextRun(entry->Name(), TextEncoding::Mac));
}

}  // namespace kz
