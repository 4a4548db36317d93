/*
 * Keeps a picture library in a resource file as one list resource plus one resource per entry,
 * joined by id. Queries read and decode the list afresh through Entries(), and changes edit such a
 * decoded copy and hand the whole of it to WriteEntries(), so an index is good only until the next
 * change. The free functions after the class handle two kinds of fixed-size settings record: they
 * encode or decode the bytes, look the record up by type and id, and add it when it is missing. A
 * scope object makes the given file current around the resource calls, and results go into the
 * shared LastError, where a later call can replace them.
 */
#include "editors/pictures/picture_library_store.h"

#include <algorithm>
#include <cstring>

#include "foundation/last_error.h"
#include "foundation/resources.h"
#include "platform/toolbox/memory.h"
#include "ui/toolkit/pictures/picture_library.h"

namespace kz {
namespace {

constexpr size_t kLongestName = 31;
constexpr int32_t kSettingsVersion = 1;
constexpr size_t kSettingsSize = 20;
// The settings themselves lie between the tag and version and the four reserved bytes.
constexpr size_t kSettingsFieldsAt = 8;
// Tag and version take 4 + 4 bytes and the four 16-bit fields take 8 more, so the fields end at 16
// of the 20 bytes.
constexpr size_t kSettingsFieldsEnd = 16;

ByteVector EncodePictureSettings(const PictureSettings& settings) {
    ByteWriter out(kNativeOrder);
    out.U32(kPictureSettingsType);
    out.I32(kSettingsVersion);
    out.I16(settings.accepted ? 1 : 0);
    out.I16(settings.columns);
    out.I16(settings.rows);
    out.I16(settings.matrixDefined ? 1 : 0);
    // Pads to the full record: 16 bytes are written by now, so 20 - 16 = 4 zeros follow.
    // RepairPictureSettings compares against this length, so a new field has to fit into the
    // padding or the size must change with it.
    out.Zeros(kSettingsSize - out.Size());
    return out.Take();
}

PictureSettings DecodePictureSettings(ByteSpan bytes) {
    ByteReader in(bytes, kNativeOrder);
    // Tag and version are passed over unread; a record is judged by its size alone, in
    // RepairPictureSettings.
    in.Skip(kSettingsFieldsAt);
    PictureSettings settings;
    settings.accepted = in.I16() != 0;
    settings.columns = std::max<int16_t>(in.I16(), 1);
    settings.rows = std::max<int16_t>(in.I16(), 1);
    settings.matrixDefined = in.I16() != 0;
    return settings;
}

constexpr FourCharCode kWindowSettingsTag = "0001"_code;
// 4 + 2 + 2 + 4 + 4, the sum of what EncodeWindowSettings writes; it must change together with the
// encoder.
constexpr int32_t kWindowSettingsSize = 16;

ByteVector EncodeWindowSettings(const LibraryWindowSettings& settings) {
    ByteWriter out(kNativeOrder);
    out.U32(kWindowSettingsTag);
    out.I16(static_cast<int16_t>(settings.view));
    out.I16(static_cast<int16_t>(settings.panel));
    out.I32(settings.expandedWidth);
    out.I32(settings.expandedHeight);
    return out.Take();
}

LibraryWindowSettings DecodeWindowSettings(ByteSpan bytes) {
    ByteReader in(bytes, kNativeOrder);
    in.Skip(4);
    LibraryWindowSettings settings;
    // Only 2 gives thumbnails and only 0 hides the panel. Any other stored number reads as the
    // list of names or as a shown panel, which are also the defaults of the struct.
    settings.view = in.I16() == 2 ? LibraryView::Thumbnails : LibraryView::Names;
    settings.panel = in.I16() == 0 ? EditorPanel::Hidden : EditorPanel::Shown;
    settings.expandedWidth = in.I32();
    settings.expandedHeight = in.I32();
    return settings;
}

// Adds the record to the current file and writes it at once; the handle is freed on failure.
void AddAndWrite(ByteSpan bytes, FourCharCode type, int16_t id) {
    // Opens no scope of its own: the record goes to whichever file is current, so the caller must
    // hold a CurrentResFileScope.
    Handle record = NewHandleFrom(bytes);
    if (record == nullptr) {
        LastError = kMemoryFull;
        return;
    }
    LastError = ResFileAddResource(record, type, id);
    // Until the add succeeds the handle belongs to this function. Afterwards the resource manager
    // owns it, so a failed write below must not dispose it.
    if (LastError != kNoError) return toolbox::DisposeHandle(record);
    LastError = MarkResourceChanged(record, FileUpdate::Now);
}

}  // namespace

PictureLibraryStore::PictureLibraryStore(ResFileRef file, FourCharCode listType, int16_t listId,
                                         FourCharCode itemType)
    : file_(file), listType_(listType), listId_(listId), itemType_(itemType) {
    // The starting point for CheckChanged. Count() reads the file and the list's type and id, so
    // it has to run after the initialisers.
    cachedCount_ = Count();
}

void PictureLibraryStore::AddCompanionType(FourCharCode type) {
    companionTypes_.push_back(type);
}

PictureIndex PictureLibraryStore::Entries() const {
    const CurrentResFileScope scope(file_);
    const Handle list = ResFileGet1Resource(listType_, listId_);
    // A null master pointer means that the data is not in memory. That counts as an empty list, as
    // does data that does not decode.
    if (list == nullptr || *list == nullptr) return {};
    return DecodePictureIndex(HandleBytes(list)).value_or(PictureIndex{});
}

ResultCode PictureLibraryStore::WriteEntries(const PictureIndex& entries) {
    const ByteVector bytes = EncodePictureIndex(entries);
    const CurrentResFileScope scope(file_);
    if (Handle list = ResFileGet1Resource(listType_, listId_)) {
        // The list is resized in place, so the manager keeps the same handle. HandleBytes is asked
        // for only after this, because resizing may move the block.
        LastError = toolbox::SetHandleSize(list, static_cast<int32_t>(bytes.size()));
        if (LastError != kNoError) return LastError;
        std::ranges::copy(bytes, HandleBytes(list).begin());
        LastError = MarkResourceChanged(list, FileUpdate::Now);
    } else {
        Handle made = NewHandleFrom(bytes);
        LastError = made != nullptr ? ResFileAddResource(made, listType_, listId_) : kMemoryFull;
        if (LastError != kNoError) {
            toolbox::DisposeHandle(made);
            return LastError;
        }
        LastError = MarkResourceChanged(made, FileUpdate::Now);
    }
    // The store's own changes must not show up in CheckChanged. This runs even when the write just
    // before failed, since the resource in memory already holds the new entries.
    cachedCount_ = static_cast<int>(entries.size());
    return LastError;
}

int PictureLibraryStore::Count() const {
    return static_cast<int>(Entries().size());
}

int16_t PictureLibraryStore::IdAt(int index) const {
    const PictureIndex entries = Entries();
    if (index < 0 || index >= std::ssize(entries)) return -1;
    return entries[static_cast<size_t>(index)].id;
}

PString31 PictureLibraryStore::NameAt(int index) const {
    const PictureIndex entries = Entries();
    if (index < 0 || index >= std::ssize(entries)) return {};
    return entries[static_cast<size_t>(index)].name;
}

int PictureLibraryStore::IndexOfId(int16_t id) const {
    const PictureIndex entries = Entries();
    const auto found = std::ranges::find(entries, id, &LibraryPicture::id);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

Handle PictureLibraryStore::GetPicture(int index) const {
    return GetCompanion(index, itemType_);
}

Handle PictureLibraryStore::GetCompanion(int index, FourCharCode type) const {
    const PictureIndex entries = Entries();
    if (index < 0 || index >= std::ssize(entries)) return nullptr;
    const CurrentResFileScope scope(file_);
    return ResFileGet1Resource(type, entries[static_cast<size_t>(index)].id);
}

bool PictureLibraryStore::IsIdFree(int16_t id) const {
    const CurrentResFileScope scope(file_);
    const std::vector<ResourceId> used = ResFileGetIDList(itemType_);
    return std::ranges::find(used, id) == used.end();
}

int16_t PictureLibraryStore::NewId() const {
    if (lastAddedId_ < 0) {
        const CurrentResFileScope scope(file_);
        return ResFileUniqueID(itemType_);
    }
    // The counter is an int so that it can pass INT16_MAX and end the loop; an int16_t never
    // could. With 200 added last and 201 taken, the answer is 202.
    for (int id = lastAddedId_ + 1; id <= INT16_MAX; ++id) {
        if (IsIdFree(static_cast<int16_t>(id))) return static_cast<int16_t>(id);
    }
    // No id above the last one is free. Lower ids are not tried, even if some are.
    return 0;
}

// The item is added before the list is written, so the list does not name a picture that the file
// never took. If the list then fails, the item is taken out again.
bool PictureLibraryStore::Add(PStringView name, int16_t id, Handle picture) {
    PictureIndex entries = Entries();
    entries.push_back({.name = PString31(name.substr(0, kLongestName)), .id = id});
    {
        const CurrentResFileScope scope(file_);
        LastError = ResFileAddResource(picture, itemType_, id);
        if (LastError != kNoError) {
            toolbox::DisposeHandle(picture);
            return false;
        }
        LastError = MarkResourceChanged(picture, FileUpdate::Now);
        ResFileMarkPurgeable(picture);
    }
    // Set before the list is written, so after a failure there NewId still continues above this
    // id.
    lastAddedId_ = id;
    if (WriteEntries(entries) == kNoError) return true;
    // Saved so that the clean-up calls cannot replace the error that the caller should see.
    const ResultCode failure = LastError;
    const CurrentResFileScope scope(file_);
    // Removing detaches the handle from the file. Only then may it be disposed as an ordinary
    // handle.
    ResFileRemoveResource(picture);
    toolbox::DisposeHandle(picture);
    LastError = failure;
    return false;
}

ResultCode PictureLibraryStore::Rename(PStringView name, int index) {
    PictureIndex entries = Entries();
    // An index out of range changes nothing and still answers kNoError, so the result speaks only
    // of the write.
    if (index < 0 || index >= std::ssize(entries)) return kNoError;
    entries[static_cast<size_t>(index)].name.Assign(name.substr(0, kLongestName));
    return WriteEntries(entries);
}

ResultCode PictureLibraryStore::RemoveAt(int index) {
    PictureIndex entries = Entries();
    if (readOnly_ || index < 0 || index >= std::ssize(entries)) return kNoError;
    const int16_t id = entries[static_cast<size_t>(index)].id;
    {
        const CurrentResFileScope scope(file_);
        // A picture that someone still shows stays theirs; its resource goes all the same.
        const bool held = ForgetCachedPicture(id);
        if (Handle picture = ResFileGet1Resource(itemType_, id)) {
            ResFileRemoveResource(picture);
            if (!held) toolbox::DisposeHandle(picture);
        }
        // Runs even when the item itself was missing, so companions are not left behind under an
        // id that the list no longer names.
        for (const FourCharCode type : companionTypes_) ResFileRemoveResourceById(type, id);
    }
    entries.erase(entries.begin() + index);
    return WriteEntries(entries);
}

int PictureLibraryStore::RemoveEntryForId(int16_t id) {
    PictureIndex entries = Entries();
    const auto found = std::ranges::find(entries, id, &LibraryPicture::id);
    if (found == entries.end()) return -1;
    // Worked out before the erase, which invalidates the iterator.
    const int index = static_cast<int>(found - entries.begin());
    entries.erase(found);
    return WriteEntries(entries) == kNoError ? index : -1;
}

ResultCode PictureLibraryStore::Flush() {
    // Encodes the entries just read and writes them back; a file without a list gains an empty
    // one.
    return readOnly_ ? kNoError : WriteEntries(Entries());
}

PictureLibraryStore::ListChange PictureLibraryStore::CheckChanged() {
    // Only the number of entries is compared, so a rename, or one removal and one addition, reads
    // as Same. The cached count is not updated here: with 5 cached and 7 in the file, the answer
    // stays More until this store next writes the list.
    const int count = Count();
    if (count < cachedCount_) return ListChange::Fewer;
    if (count > cachedCount_) return ListChange::More;
    return ListChange::Same;
}

void AddPictureSettings(ResFileRef file, int16_t id, const PictureSettings& settings) {
    const CurrentResFileScope scope(file);
    AddAndWrite(EncodePictureSettings(settings), kPictureSettingsType, id);
}

bool RepairPictureSettings(Handle record) {
    if (record == nullptr || toolbox::GetHandleSize(record) == kSettingsSize) return false;
    const ByteVector defaults = EncodePictureSettings({});
    if (toolbox::SetHandleSize(record, kSettingsSize) != kNoError) return false;
    std::ranges::copy(defaults, HandleBytes(record).begin());
    LastError = MarkResourceChanged(record, FileUpdate::Now);
    // True says that the record now holds the defaults; whether they reached the file is in
    // LastError.
    return true;
}

PictureSettings ReadPictureSettings(ResFileRef file, int16_t id) {
    const CurrentResFileScope scope(file);
    Handle record = ResFileGet1Resource(kPictureSettingsType, id);
    if (record == nullptr) {
        AddPictureSettings(file, id, {});
        // The defaults are answered whether or not the record could be added.
        return {};
    }
    RepairPictureSettings(record);
    return DecodePictureSettings(HandleBytes(record));
}

void WritePictureSettings(ResFileRef file, int16_t id, const PictureSettings& settings) {
    const CurrentResFileScope scope(file);
    Handle record = ResFileGet1Resource(kPictureSettingsType, id);
    if (record == nullptr) return AddPictureSettings(file, id, settings);
    RepairPictureSettings(record);
    const ByteVector encoded = EncodePictureSettings(settings);
    std::copy(encoded.begin() + kSettingsFieldsAt, encoded.begin() + kSettingsFieldsEnd,
              HandleBytes(record).begin() + kSettingsFieldsAt);
    LastError = MarkResourceChanged(record, FileUpdate::Now);
}

LibraryWindowSettings ReadLibraryWindowSettings(ResFileRef file, int16_t user) {
    const CurrentResFileScope scope(file);
    const Handle record = ResFileGet1Resource(kLibraryWindowSettingsType, user);
    if (record == nullptr || *record == nullptr) {
        AddAndWrite(EncodeWindowSettings({}), kLibraryWindowSettingsType, user);
        return {};
    }
    if (toolbox::GetHandleSize(record) != kWindowSettingsSize) return {};
    return DecodeWindowSettings(HandleBytes(record));
}

void WriteLibraryWindowSettings(ResFileRef file, int16_t user,
                                const LibraryWindowSettings& settings) {
    const ByteVector bytes = EncodeWindowSettings(settings);
    const CurrentResFileScope scope(file);
    const Handle record = ResFileGet1Resource(kLibraryWindowSettingsType, user);
    if (record == nullptr || *record == nullptr) {
        return AddAndWrite(bytes, kLibraryWindowSettingsType, user);
    }
    if (toolbox::GetHandleSize(record) < kWindowSettingsSize) {
        LastError = toolbox::SetHandleSize(record, kWindowSettingsSize);
        if (LastError != kNoError) return;
    }
    std::ranges::copy(bytes, HandleBytes(record).begin());
    LastError = MarkResourceChanged(record, FileUpdate::Now);
}

}  // namespace kz
