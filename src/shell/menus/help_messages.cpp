/*
 * Finds help texts by message id or by string list item, through two cached holders: one for the
 * open structure's resource file, one for a file's 'STR#' lists. A lookup by id opens an
 * IndexAccess, searches with FindEntry and copies what it needs before the access ends, because
 * the entry lies in a vector that is then emptied. GetHelpText runs the whole path for a form
 * object: the message by id, else the list item, then the expansion of references, then the cut.
 * The holders stay in file-level pointers until ReleaseHelpHolders, or until another structure
 * file replaces the first.
 */
#include "shell/menus/help_messages.h"

#include <algorithm>

#include "db/files/structure_file.h"
#include "db/files/structure_storage.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/text_references.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "shell/shell_services.h"

namespace kz {
namespace {

constexpr char kReferenceMark = ':';

// A name longer than one character that begins with the mark stands for a 'STR#' item.
bool IsReferenceName(PStringView name) {
    // A lone ":" is an ordinary name, while ":128,3" is a reference.
    return name.size() > 1 && name.front() == kReferenceMark;
}

// The result points into the holder's own vector, so it is valid only until the index is loaded
// again or forgotten. With duplicate ids the first entry wins.
const HelpIndexEntry* FindEntry(const HelpResourceHolder& holder, int16_t id) {
    const std::vector<HelpIndexEntry>& index = holder.Index();
    const auto found = std::ranges::find(index, id, &HelpIndexEntry::id);
    return found == index.end() ? nullptr : &*found;
}

// The index is loaded for the time of one lookup, and released again by whoever loaded it.
class IndexAccess {
public:
    // When the index is loaded already, BeginAccess() returns false and this object leaves the
    // release to whoever loaded it. A nested lookup thus cannot empty the index under an outer
    // one.
    explicit IndexAccess(HelpResourceHolder& holder)
        : holder_(holder), loadedHere_(holder.BeginAccess()) {}
    ~IndexAccess() {
        if (loadedHere_) holder_.EndAccess();
    }
    IndexAccess(const IndexAccess&) = delete;
    IndexAccess& operator=(const IndexAccess&) = delete;

private:
    HelpResourceHolder& holder_;
    bool loadedHere_;
};

std::unique_ptr<HelpMessageHolder> StructureHolder;
ResFileRef StructureHolderFile = kNoResFile;
std::unique_ptr<StringListHelpHolder> ProgramHolder;

void Cut(PString255& text, size_t maximum) {
    if (text.size() > maximum) text.Assign(text.View().substr(0, maximum));
}

}  // namespace

// --- The base

bool HelpResourceHolder::BeginAccess() {
    // A missing index resource still ends up as loaded: both versions of LoadIndex() then hand
    // ReadIndex() no bytes, and that sets the flag over an empty index.
    if (indexLoaded_) return false;
    LoadIndex();
    return true;
}

void HelpResourceHolder::EndAccess() {
    ReleaseIndex();
}

void HelpResourceHolder::EnableWrite(int16_t id) {
    // An id is kept once at most, so enabling does not count: one DisableWrite() undoes several
    // calls.
    if (!IsWriteEnabled(id)) writeEnabled_.push_back(id);
}

bool HelpResourceHolder::IsWriteEnabled(int16_t id) const {
    return std::ranges::find(writeEnabled_, id) != writeEnabled_.end();
}

void HelpResourceHolder::DisableWrite(int16_t id) {
    std::erase(writeEnabled_, id);
}

ByteVector EncodeHelpIndex(std::span<const HelpIndexEntry> index) {
    ByteWriter writer(kNativeOrder);
    for (const HelpIndexEntry& entry : index) {
        // The name field takes 16 bytes and the id 2, which must add up to kHelpIndexEntrySize,
        // the step by which ReadIndex() decides whether another entry follows.
        writer.WritePStringField(entry.name, kLongestHelpName + 1);
        writer.I16(entry.id);
    }
    return writer.Take();
}

void HelpResourceHolder::ReadIndex(ByteSpan stored) {
    index_.clear();
    ByteReader reader(stored, kNativeOrder);
    // Asking for a whole entry keeps the reads below inside the data: 40 stored bytes give two
    // entries, and the last 4 are ignored.
    while (reader.Remaining() >= kHelpIndexEntrySize) {
        HelpIndexEntry entry;
        entry.name.Assign(reader.ReadPStringField(kLongestHelpName + 1));
        entry.id = reader.I16();
        index_.push_back(entry);
    }
    indexLoaded_ = true;
    ++changeCount_;
}

void HelpResourceHolder::ForgetIndex() {
    index_.clear();
    indexLoaded_ = false;
}

// --- The structure's messages

void HelpMessageHolder::GetText(int16_t id, int16_t list, int16_t item, PString255& text) {
    static_cast<void>(GetTextP(id, list, item, text, kMaxPStringLength));
}

bool HelpMessageHolder::GetTextP(int16_t id, int16_t, int16_t, PString255& text, size_t maximum) {
    text.Clear();
    {
        // The inner block ends the access before the text resource is read. The entry must not be
        // used past it, since the index may be emptied there.
        const IndexAccess access(*this);
        if (const HelpIndexEntry* entry = FindEntry(*this, id);
            entry != nullptr && IsReferenceName(entry->name)) {
            text.Assign(entry->name);
            ResolveIndexedStringRef(text);
            Cut(text, maximum);
            return !text.empty();
        }
    }
    const auto [code, bytes] = ReadOwnResource(file_, kHelpTextType, id);
    if (code != kNoError || bytes.empty()) return false;
    ByteReader reader(bytes);
    text.Assign(reader.ReadPString());
    Cut(text, maximum);
    // The reader decides here, not the length of the text, so an empty text that was read properly
    // counts as found. The reference branch above treats an empty text as none.
    return reader.Ok();
}

void HelpMessageHolder::LoadIndex() {
    const auto [code, bytes] = ReadOwnResource(file_, kHelpIndexType, 0);
    ReadIndex(code == kNoError ? ByteSpan(bytes) : ByteSpan());
}

void HelpMessageHolder::ReleaseIndex() {
    ForgetIndex();
}

// --- A file's string lists

StringListHelpHolder::StringListHelpHolder(ResourceFileRef file)
    : file_(std::make_unique<ToolboxResourceFile>(file)) {}

StringListHelpHolder::~StringListHelpHolder() = default;

void StringListHelpHolder::GetText(int16_t id, int16_t list, int16_t item, PString255& text) {
    static_cast<void>(GetTextP(id, list, item, text, kMaxPStringLength));
}

bool StringListHelpHolder::GetTextP(int16_t, int16_t list, int16_t item, PString255& text,
                                    size_t maximum) {
    text.Clear();
    if (list == 0 || item == 0 || !file_->IsOpen()) return false;
    Text255 found;
    file_->GetStringListItem(found, list, item);
    text = found.ToPascal();
    Cut(text, maximum);
    return !text.empty();
}

void StringListHelpHolder::LoadIndex() {
    uint8_t found = 0;
    const ResourceHandle index = file_->GetResource(kHelpIndexType, 0, &found);
    // A handle can exist while its master pointer is null, so both are tested before the bytes are
    // used.
    if (index == nullptr || *index == nullptr) return ReadIndex({});
    ReadIndex(HandleBytes(index));
    // ReadIndex() has copied the entries by now, so nothing refers to the resource's memory any
    // more.
    file_->ReleaseResource(index);
}

void StringListHelpHolder::ReleaseIndex() {
    ForgetIndex();
}

ResourceFileRef StringListHelpHolder::File() const {
    return file_->GetFileNumber();
}

void StringListHelpHolder::SetHelpHolderFile(ResourceFileRef file) {
    if (file == File()) return;
    // The loaded entries belong to the old file; kept, they would make BeginAccess() skip loading
    // those of the new one.
    ReleaseIndex();
    file_->SetFileNumber(file);
}

// --- The two holders

HelpResourceHolder* StructureHelpHolder() {
    if (StructureResourceFile == kNoResFile) return nullptr;
    // The file number is remembered beside the holder so that opening another structure replaces
    // it. A pointer returned earlier is dead after that, so callers should ask again and not keep
    // it.
    if (StructureHolder == nullptr || StructureHolderFile != StructureResourceFile) {
        StructureHolder = std::make_unique<HelpMessageHolder>(StructureResourceFile);
        StructureHolderFile = StructureResourceFile;
    }
    return StructureHolder.get();
}

StringListHelpHolder* ProgramHelpHolder() {
    const ResourceFileRef program = MainResourceFile();
    if (program == kNoResourceFile) return nullptr;
    if (ProgramHolder == nullptr) ProgramHolder = std::make_unique<StringListHelpHolder>(program);
    return ProgramHolder.get();
}

void ReleaseHelpHolders() {
    StructureHolder.reset();
    StructureHolderFile = kNoResFile;
    ProgramHolder.reset();
}

// --- Lookups

bool GetHelpNameById(HelpResourceHolder& holder, int16_t id, PString255& name, size_t maximum) {
    name.Clear();
    const IndexAccess access(holder);
    const HelpIndexEntry* entry = FindEntry(holder, id);
    if (entry == nullptr) return false;
    // The name is copied while the access still holds the index. A `maximum` above the name's
    // length takes the whole name.
    name.Assign(entry->name.View().substr(0, maximum));
    return true;
}

void GetHelpReferenceById(HelpResourceHolder& holder, int16_t id, int16_t& list, int16_t& item) {
    list = 0;
    item = 0;
    PString255 name;
    // For ":128,3" the mark is dropped, the comma is found at offset 3, and "128" and "3" are
    // parsed. A name such as ":128", without a comma, leaves both numbers 0.
    if (!GetHelpNameById(holder, id, name, kLongestHelpName) || !IsReferenceName(name)) return;
    const std::string_view reference = name.View().substr(1);
    const size_t comma = reference.find(',');
    if (comma == std::string_view::npos) return;
    list = ParseRefNumber(reference.substr(0, comma));
    item = ParseRefNumber(reference.substr(comma + 1));
}

bool GetHelpText(int16_t helpId, int16_t list, int16_t item, const FieldArray* form,
                 PString255& text, size_t maximum) {
    text.Clear();
    // Without this test `maximum` - 1 would wrap round to the largest size_t and the cuts below
    // would limit nothing.
    if (maximum == 0) return false;
    if (helpId != 0) {
        if (HelpResourceHolder* holder = StructureHelpHolder()) {
            // The full length is asked for, not `maximum`, because references are expanded later
            // and an early cut could split one. The result is ignored, since an empty text is what
            // leads to the list item below.
            static_cast<void>(holder->GetTextP(helpId, list, item, text, kMaxPStringLength));
        }
    }
    if (text.empty() && list != 0 && item != 0) text = toolbox::GetIndexedString(list, item);
    if (text.empty()) return false;
    DiscardResult(ExpandReferencesInPString(text, static_cast<int>(maximum - 1), form, nullptr,
                                            IndexedStringRefs::Keep),
                  "a reference that cannot be expanded stays as it is");
    // The limit is applied again because a text whose expansion failed may still be too long. With
    // `maximum` 64, 63 characters remain; with 1 the text is empty, yet the result is true.
    Cut(text, maximum - 1);
    return true;
}

}  // namespace kz
