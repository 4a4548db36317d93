// Opening, updating, closing and choosing the engine's resource files.
#include "platform/toolbox/files.h"

#include "platform/scope_guard.h"
#include "platform/toolbox/date_time.h"
#include "shell/resources/res_file/table.h"

namespace kz {

using namespace res_file;

namespace {

// An entry stored with this time is given the current time as it loads.
constexpr ResourceTime kUnknownTime = 0xFFFFFFFF;

// Fills the map in the file's order, which settles that a lookup finds the later of two entries
// with one key. Append answers null once a count has reached 32,767, and that is taken for damage.
// A failure leaves the map half filled, so the caller must drop the file.
ResultCode LoadMap(OpenFile& file) {
    std::vector<ResReference> references;
    if (const ResultCode result = file.store.Load(references)) return result;
    for (const ResReference& reference : references) {
        Entry* entry = file.map.Append(reference);
        if (entry == nullptr) return kResFileDamaged;
        entry->file = &file;
        entry->committed = true;
        if (entry->modified == kUnknownTime) {
            entry->modified = static_cast<ResourceTime>(toolbox::ReadDateTime());
        }
    }
    return kNoError;
}

enum class Contents { Existing, New };

ResFileRef Open(std::string_view name, VolumeRef volume, FilePermission permission,
                Contents contents) {
    const auto [code, reference] = toolbox::OpenFileWithPermission(name, volume, permission);
    if (Reported(code) != kNoError) return kNoResFile;

    // The unique_ptr holds the file until it has loaded, so a failure on the way leaves the table
    // as it was. A new file must be formatted before LoadMap has anything to read.
    auto file = std::make_unique<OpenFile>(reference);
    if (contents == Contents::New && Reported(file->store.Format()) != kNoError) return kNoResFile;
    if (Reported(LoadMap(*file)) != kNoError) return kNoResFile;
    Table().current = Table().files.emplace_back(std::move(file)).get();
    return reference;
}

FilePermission PermissionFor(ResFileSharing sharing) {
    return sharing == ResFileSharing::Shared ? FilePermission::SharedReadWrite
                                             : FilePermission::WhateverIsAllowed;
}

// Writes the contents first and the map after them, so that the map is not committed while
// contents it names are unwritten. A failure returns with needsUpdate still set, and a later call
// tries again.
ResultCode Update(OpenFile& file) {
    if (!file.needsUpdate) return kNoError;

    const std::vector<Entry*> entries = file.map.All();
    std::vector<ResReference> references;
    for (Entry* entry : entries) {
        if (const std::optional<ByteSpan> contents = entry->PendingContents()) {
            if (const ResultCode result = WriteContents(*entry, *contents)) return result;
        }
        // Copied after the write, so that whatever WriteContents changes in the entry reaches the
        // map.
        references.push_back(*entry);
    }
    if (const ResultCode result = file.store.Commit(references)) return result;

    for (Entry* entry : entries) entry->committed = true;
    file.needsUpdate = false;
    return kNoError;
}

// Writes nothing, so changes are lost unless Update ran before. The file must be in the table.
// With A, B and C open, forgetting a current B makes A current; forgetting a current A leaves
// none.
void Forget(OpenFile& file) {
    for (Entry* entry : file.map.All()) DisposeLoadedHandle(*entry);

    ResFileTable& table = Table();
    const auto place = std::ranges::find(table.files, &file, &std::unique_ptr<OpenFile>::get);
    OpenFile* before = place == table.files.begin() ? nullptr : std::prev(place)->get();
    if (table.current == &file) table.current = before;
    if (table.defaultFile == &file) table.defaultFile = before;
    // Destroys the file, so the reference passed in is dead from here on.
    table.files.erase(place);
    table.changeCounts.clear();
}

// A file that is not open is no error here: the choice just becomes "none".
void Choose(OpenFile*& choice, ResFileRef file) {
    if (file != kNoResFile) choice = FindFile(file);
    // Set after the lookup, to replace any error that FindFile left.
    Report(file == kNoResFile ? kResFileNotOpen : kNoError);
    CurrentFile();
}

}  // namespace

void ResFileInit() {
    ResFileTable& table = Table();
    while (!table.files.empty()) Forget(*table.files.back());
    table.initialised = true;
    Report(kNoError);
}

ResFileRef ResFileOpen(PStringView name, VolumeRef volume, ResFileSharing sharing) {
    return Open(name, volume, PermissionFor(sharing), Contents::Existing);
}

ResFileRef ResFileOpenPath(PStringView path, ResFileSharing sharing) {
    return ResFileOpen(path, kDefaultVolume, sharing);
}

ResFileRef ResFileCreate(PStringView name, VolumeRef volume, FourCharCode creator,
                         FourCharCode fileType) {
    const ResultCode created = Reported(toolbox::CreateFile(name, volume, creator, fileType));
    // A file that exists is opened instead, with kFileExists left as the error beside a valid
    // reference. Callers must therefore judge by the reference.
    if (created == kFileExists) {
        const ResFileRef existing = ResFileOpen(name, volume);
        if (existing != kNoResFile) Report(kFileExists);
        return existing;
    }
    if (created != kNoError) return kNoResFile;

    const ResFileRef file = Open(name, volume, FilePermission::ReadWrite, Contents::New);
    // Left in place, the file would be found by the next call and opened as an existing one.
    if (file == kNoResFile)
        DiscardResult(toolbox::DeleteFile(name, volume),
                      "the creation failed already, which is what is told");
    return file;
}

ResultCode ResFileUpdateFile(ResFileRef file) {
    OpenFile* open = FindFile(file);
    return open ? Reported(Update(*open)) : kResFileNotOpen;
}

ResultCode ResFileCloseFile(ResFileRef file) {
    OpenFile* open = FindFile(file);
    if (open == nullptr) return kResFileNotOpen;
    const ResultCode result = Update(*open);
    // The file goes even if the update failed. The result is reported afterwards, so that it is
    // what remains as the last error.
    Forget(*open);
    return Reported(result);
}

int ResFileOpenCount() {
    return static_cast<int>(Table().files.size());
}

ResFileRef ResFileGetCurrent() {
    const OpenFile* file = CurrentFile();
    return file ? file->store.File() : kNoFile;
}

void ResFileUseFile(ResFileRef file) {
    Choose(Table().current, file);
}

void ResFileSetDefault(ResFileRef file) {
    Choose(Table().defaultFile, file);
}

bool ResFileIsNative(ResFileRef file) {
    const OpenFile* open = FindFile(file);
    return open && open->store.Header().order == kNativeOrder;
}

CurrentResFileScope::~CurrentResFileScope() {
    const ScopedValue keepError(ResFileLastError, kNoError);
    ResFileUseFile(saved_);
}

}  // namespace kz
