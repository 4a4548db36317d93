/*
 * Builds the entries of open and save dialogs and answers questions about them. The resource
 * constructors lock the resource, let ReadHead take the common head, and then walk the entries
 * from the offset it answers, stopping at the first that does not fit. The list constructors go
 * through BuildFromLists, where TypeOfCode turns each code into a type and notes the ones it had
 * to register, which the destructor removes again. Both routes add types through
 * FileTypeEntry::AddType, which consults the type map in TheSystem, so the system object has to
 * exist before a description is built for its types to be kept.
 */
#include "foundation/classlib/files/file_dialog_spec.h"

#include <algorithm>
#include <cstring>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/system/system_services.h"

namespace kz {
namespace {

// Three 16-bit values, the 32-byte title at 6, the current entry at 38 and the count at 40 make
// 42.
constexpr size_t kHeadSize = 42;
constexpr size_t kTextSize = 32;
// Text, default type at 32 and a 16-bit count of types at 36; the types themselves follow.
constexpr size_t kOpenEntryHead = 38;
constexpr size_t kSaveEntrySize = 44;

// Copies because the fields need not be aligned: the first entry's default type lies at 42 + 32 =
// 74. No bytes are swapped, so the data must already be in the machine's byte order.
template <typename T>
T Load(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The length-prefixed text of a 32-byte field.
PString255 FieldText(const uint8_t* field) {
    return PString255(PStringView::InField({field, kTextSize}));
}

// Without a system object no type counts as known, and AddType then adds nothing.
bool KnownType(FourCharCode type) {
    return TheSystem != nullptr && TheSystem->IsKnownType(type);
}

// The resource, locked while it is read.
class [[nodiscard]] LockedResource {
public:
    LockedResource(ResourceFile& file, FourCharCode type, int16_t id)
        : file_(file), resource_(file.GetResource(type, id, nullptr)) {
        if (resource_ == nullptr) return;
        data_ = reinterpret_cast<const uint8_t*>(file_.LockResource(resource_));
        // A negative size becomes 0 before the cast, which would otherwise turn it into a huge
        // unsigned number.
        size_ = data_ != nullptr
                    ? static_cast<size_t>(std::max(file_.GetResourceSize(resource_), 0))
                    : 0;
    }
    ~LockedResource() {
        // Data() points into the locked resource, so nothing may keep that pointer beyond this
        // object's life.
        if (resource_ == nullptr) return;
        file_.UnlockResource(resource_);
        file_.ReleaseResource(resource_);
    }
    LockedResource(const LockedResource&) = delete;
    LockedResource& operator=(const LockedResource&) = delete;

    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    ResourceFile& file_;
    ResourceHandle resource_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace

FileTypeEntry::FileTypeEntry(TextRun description) {
    description_.SetText(description);
}

FileTypeEntry::FileTypeEntry(TextRun description, FourCharCode type, FourCharCode creator)
    : FileTypeEntry(description) {
    AddType(type, creator);
}

void FileTypeEntry::AddType(FourCharCode type, FourCharCode creator) {
    // An unknown type is skipped together with its creator, which keeps the two arrays parallel.
    if (!KnownType(type)) return;
    types_.AppendLong(int32_t(type));
    creators_.AppendLong(int32_t(creator));
    if (defaultType_ == 0) defaultType_ = type;
}

FileDialogSpec::~FileDialogSpec() {
    // The system object may be gone before the description; there is then no map to clean up.
    if (TheSystem == nullptr) return;
    for (int32_t index = 1; index <= temporaryTypes_.GetCount(); ++index) {
        TheSystem->RemoveType(FourCharCode(temporaryTypes_.GetLong(index)));
    }
}

void FileDialogSpec::GetDialogPosition(int16_t& horizontal, int16_t& vertical) const {
    horizontal = horizontal_;
    vertical = vertical_;
}

void FileDialogSpec::SetDialogPosition(int16_t horizontal, int16_t vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
}

const FileTypeEntry* FileDialogSpec::GetEntry(int32_t index) const {
    // The current index can be 0 or lie past the entries, so the getters that use it rely on this
    // null.
    if (index < 1 || index > CountEntries()) return nullptr;
    return entries_[static_cast<size_t>(index - 1)].get();
}

const LongArray* FileDialogSpec::GetEntryTypes(int32_t index) const {
    const FileTypeEntry* entry = GetEntry(index);
    return entry != nullptr && entry->GetTypes().GetCount() > 0 ? &entry->GetTypes() : nullptr;
}

const LongArray* FileDialogSpec::GetEntryCreators(int32_t index) const {
    const FileTypeEntry* entry = GetEntry(index);
    // Tests the types, as the creators run parallel to them; a non-null answer therefore has an
    // element 1.
    return entry != nullptr && entry->GetTypes().GetCount() > 0 ? &entry->GetCreators() : nullptr;
}

FourCharCode FileDialogSpec::GetDefaultType() const {
    const FileTypeEntry* entry = GetEntry(currentEntry_);
    return entry != nullptr ? entry->GetDefaultType() : 0;
}

FourCharCode FileDialogSpec::GetFirstType() const {
    const auto* types = GetEntryTypes(currentEntry_);
    return types != nullptr ? FourCharCode(types->GetLong(1)) : 0;
}

FourCharCode FileDialogSpec::GetFirstCreator() const {
    const auto* creators = GetEntryCreators(currentEntry_);
    return creators != nullptr ? FourCharCode(creators->GetLong(1)) : 0;
}

void FileDialogSpec::SelectType(FourCharCode type) {
    const auto holds = [type](const FileTypeEntry& entry) { return entry.HasType(type); };
    if (const FileTypeEntry* current = GetEntry(currentEntry_); current && holds(*current)) return;
    const std::initializer_list<std::function<bool(const FileTypeEntry&)>> preferences = {
        [type](const FileTypeEntry& entry) {
            return entry.GetTypes().GetCount() == 1 && entry.GetType(1) == type;
        },
        [type](const FileTypeEntry& entry) {
            return entry.GetTypes().GetCount() > 0 && entry.GetType(1) == type;
        },
        holds,
    };
    // The preferences form the outer loop, so a better fit further down beats a weaker one above
    // it. With entries (A, B), (B, A) and (B) and none current, type B selects the third; without
    // that one, the second.
    for (const auto& fits : preferences) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (fits(*entries_[i])) {
                currentEntry_ = static_cast<int16_t>(i + 1);
                return;
            }
        }
    }
    currentEntry_ = 0;
}

void FileDialogSpec::AddTypeEntry(std::unique_ptr<FileTypeEntry> entry) {
    if (entry != nullptr) entries_.push_back(std::move(entry));
}

void FileDialogSpec::Configure(const String& first, const String& second) {
    // An empty text also clears the earlier one, and GetText then answers false for it.
    texts_[0] = first.IsEmpty() ? nullptr : first.CloneString();
    texts_[1] = second.IsEmpty() ? nullptr : second.CloneString();
}

bool FileDialogSpec::GetText(int which, String& text) const {
    if (which < 1 || static_cast<size_t>(which) > texts_.size() ||
        texts_[size_t(which - 1)] == nullptr) {
        return false;
    }
    text = *texts_[size_t(which - 1)];
    return true;
}

FileDialogSpec::Head FileDialogSpec::ReadHead(ResourceFile& file, const uint8_t* data, size_t size,
                                              uint16_t flagMask) {
    // The count of 0 keeps the constructors' loops from running, and the members keep their
    // defaults.
    if (data == nullptr || size < kHeadSize) return {};
    const auto flags = static_cast<uint16_t>(Load<uint16_t>(data) & flagMask);
    // The order is bits 0, 2, 1. Flags of 6 give false, true, true for an open dialog; a save
    // dialog's mask of 3 leaves 2, which gives false, false, true.
    options_ = {(flags & 1) != 0, (flags & 4) != 0, (flags & 2) != 0};
    horizontal_ = Load<int16_t>(data + 2);
    vertical_ = Load<int16_t>(data + 4);
    file.ResolveStringRef(title_, FieldText(data + 6));
    const int32_t count = std::max<int32_t>(Load<int16_t>(data + 40), 0);
    const int16_t current = Load<int16_t>(data + 38);
    // With a count of 5, a current entry of 7 or 0 becomes 1. The count is the one the resource
    // states, even if fewer entries turn out to fit.
    currentEntry_ = current <= 0 || current > count ? int16_t{1} : current;
    return {count, kHeadSize};
}

OpenDialogSpec::OpenDialogSpec(ResourceFile& file, int16_t id) {
    const LockedResource resource(file, kOpenDescription, id);
    const uint8_t* data = resource.Data();
    const size_t size = resource.Size();
    const Head head = ReadHead(file, data, size, 0x7);
    size_t at = head.entries;
    for (int32_t entry = 0; entry < head.count && at + kOpenEntryHead <= size; ++entry) {
        Text255 description;
        file.ResolveStringRef(description, FieldText(data + at));
        auto kind = std::make_unique<FileTypeEntry>(description.Run());
        const auto defaultType = Load<FourCharCode>(data + at + kTextSize);
        // A known default type is also the entry's first type. An unknown one is only remembered:
        // when it is not zero, the types added below do not replace it.
        if (KnownType(defaultType)) {
            kind->AddType(defaultType, 0);
        } else {
            kind->SetDefaultType(defaultType);
        }
        const size_t types =
            static_cast<size_t>(std::max<int16_t>(Load<int16_t>(data + at + 36), 0));
        // An entry at 42 with two types ends at 42 + 38 + 8 = 88, where the next one begins. If
        // that lies past the end, the entry is kept without its listed types and the outer loop
        // stops.
        const size_t next = at + kOpenEntryHead + 4 * types;
        for (size_t type = 0; type < types && next <= size; ++type) {
            kind->AddType(Load<FourCharCode>(data + at + kOpenEntryHead + 4 * type), 0);
        }
        AddTypeEntry(std::move(kind));
        at = next;
    }
}

SaveDialogSpec::SaveDialogSpec(ResourceFile& file, int16_t id) {
    const LockedResource resource(file, kSaveDescription, id);
    const uint8_t* data = resource.Data();
    const size_t size = resource.Size();
    const Head head = ReadHead(file, data, size, 0x3);
    for (int32_t entry = 0; entry < head.count; ++entry) {
        // Save entries have a fixed size: the second starts at 42 + 44 = 86 and must end by 130.
        const size_t at = head.entries + kSaveEntrySize * static_cast<size_t>(entry);
        if (at + kSaveEntrySize > size) break;
        Text255 description;
        file.ResolveStringRef(description, FieldText(data + at));
        auto kind =
            std::make_unique<FileTypeEntry>(description.Run(), Load<FourCharCode>(data + at + 36),
                                            Load<FourCharCode>(data + at + 40));
        // Overrides the default that the constructor took from the entry's own type; zero leaves
        // that one in place.
        if (const auto defaultType = Load<FourCharCode>(data + at + kTextSize)) {
            kind->SetDefaultType(defaultType);
        }
        AddTypeEntry(std::move(kind));
    }
}

FourCharCode FileDialogSpec::TypeOfCode(FourCharCode code, FileCodeKind kind) {
    if (code == kAnyFileType || kind == FileCodeKind::AsGiven || TheSystem == nullptr) return code;
    FourCharCode type = 0;
    if (kind == FileCodeKind::FileType) {
        type = TheSystem->TypeForCode(code, false, nullptr);
        // Only types registered here are noted. One that the map held already must outlive this
        // description, so the destructor must not see it.
        if (type == 0) temporaryTypes_.AppendLong(int32_t(type = TheSystem->AddTypeForCode(code)));
    } else {
        type = TheSystem->MapExtensionToType(SystemServices::NormalizeExtension(code));
        if (type == 0) {
            temporaryTypes_.AppendLong(int32_t(type = TheSystem->AddTypeForExtension(code)));
        }
    }
    return type;
}

void FileDialogSpec::BuildFromLists(const LongArray& codes, const ObjectArray& descriptions,
                                    FileCodeKind kind, FourCharCode creator) {
    for (int32_t index = 1; index <= codes.GetCount(); ++index) {
        const auto code = FourCharCode(codes.GetLong(index));
        // The codes decide the number of entries: a code without a description beside it gets an
        // empty text, and surplus descriptions are ignored.
        const String* description =
            index <= descriptions.GetCount() ? descriptions.GetAt(index) : nullptr;
        const TextRun text = description != nullptr ? description->Run() : TextRun();
        auto entry = std::make_unique<FileTypeEntry>(text, TypeOfCode(code, kind), creator);
        // Set directly, since AddType would leave the default alone if the map did not know this
        // type.
        if (code == kAnyFileType && entry != nullptr) entry->SetDefaultType(kAnyFileType);
        AddTypeEntry(std::move(entry));
    }
}

OpenDialogSpec::OpenDialogSpec(const LongArray& codes, const ObjectArray& descriptions,
                               FileCodeKind kind) {
    BuildFromLists(codes, descriptions, kind, 0);
}

SaveDialogSpec::SaveDialogSpec(const LongArray& codes, const ObjectArray& descriptions,
                               FileCodeKind kind, FourCharCode creator) {
    // One creator serves all the entries, whereas a resource gives each its own.
    BuildFromLists(codes, descriptions, kind, creator);
}

}  // namespace kz
