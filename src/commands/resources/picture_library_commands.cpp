// The structure's picture library from methods: its list, and its pictures by number. A picture
// value carries six zero bytes after the picture, which a library picture does not.
#include <algorithm>
#include <string>
#include <vector>

#include "commands/array_results.h"
#include "commands/command_handlers.h"
#include "db/files/structure_file.h"
#include "editors/pictures/picture_library_store.h"
#include "foundation/last_error.h"
#include "language/errors.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"
#include "ui/toolkit/pictures/picture_library.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// Refuses a number instead of letting the cast wrap it: 40000 would otherwise become -25536 and
// name another picture. No error is raised; the callers just stop.
std::optional<int16_t> PictureNumberParam(Frame frame, int index) {
    const int32_t number = GetParamLong(frame, index);
    if (number < 0 || number > INT16_MAX) return std::nullopt;
    return static_cast<int16_t>(number);
}

void ListLibraryPictures(Frame frame) {
    std::vector<int32_t> numbers;
    std::vector<std::string> names;
    // A list that cannot be loaded is treated as an empty one, so both arrays are then emptied of
    // old entries and not left stale.
    for (const LibraryPicture& entry : LoadPictureLibraryList().value_or(PictureIndex{})) {
        // The two lists grow together, so the same index in both arrays belongs to one picture.
        numbers.push_back(entry.id);
        names.emplace_back(entry.name.View());
    }
    // The names are stored only when the numbers were, and a failure with the names changes
    // nothing further here.
    if (StoreNumberArrayParam(frame, parameters::ListLibraryPictures::kNumbers, numbers))
        (void)StoreTextArrayParam(frame, parameters::ListLibraryPictures::kNames, names);
}

// A copy with the trailer; the library's picture keeps the purge state it had.
OwnedHandle CopyLibraryPicture(int16_t number) {
    if (StructureResourceFile == kNoResFile) return OwnedHandle();
    const CurrentResFileScope scope(StructureResourceFile);
    const Handle picture = ResFileGetResource(kLibraryPictureType, number);
    if (picture == nullptr) return OwnedHandle();
    const bool purgeable = ResFileWasPurgeable(picture);
    // Must come before the allocation below: making a new handle can purge purgeable blocks, and
    // bytes points into this one.
    ResFileMarkNonPurgeable(picture);
    const std::span<const uint8_t> bytes = HandleBytes(picture);
    // The new block is filled with zeros, so copying the picture to its start leaves the trailer
    // ready: 1000 bytes of picture make a value of 1006.
    OwnedHandle copy(
        toolbox::NewHandleClear(static_cast<int32_t>(bytes.size()) + kPictureTrailerSize));
    if (copy) std::ranges::copy(bytes, HandleBytes(copy.get()).begin());
    // Put back whether or not the copy was made, and before any error is raised.
    if (purgeable) ResFileMarkPurgeable(picture);
    if (!copy) RaiseRuntimeError(kPictureErrorItem, kMemoryFull);
    return copy;
}

void GetLibraryPictureCommand(Frame frame) {
    // OK becomes true only after the picture is stored, so each early return below leaves it
    // false.
    SetOKVariable(false);
    const std::optional<int16_t> number =
        PictureNumberParam(frame, parameters::GetLibraryPicture::kNumber);
    if (!number) return;
    OwnedHandle copy = CopyLibraryPicture(*number);
    if (copy &&
        StorePictureInParam(frame, parameters::GetLibraryPicture::kPicture, std::move(copy)))
        SetOKVariable(true);
}

void SetLibraryPicture(Frame frame) {
    std::optional<int16_t> number =
        PictureNumberParam(frame, parameters::SetLibraryPicture::kNumber);
    const Handle picture = GetParamPictureHandle(frame, parameters::SetLibraryPicture::kPicture);
    // A value no longer than the trailer has no picture in front of it and is ignored, as is a
    // number out of range.
    if (!number || picture == nullptr || toolbox::GetHandleSize(picture) <= kPictureTrailerSize)
        return;
    (void)StorePictureInLibrary(
        picture, *number, PString31(GetParamText(frame, parameters::SetLibraryPicture::kName)),
        StoreBy::Id, PictureTrailer::Strip);
    if (LastError == kMemoryFull) RaiseRuntimeError(kPictureErrorItem, kMemoryFull);
}

void RemoveLibraryPicture(Frame frame) {
    const std::optional<int16_t> number =
        PictureNumberParam(frame, parameters::RemoveLibraryPicture::kNumber);
    if (!number || StructureResourceFile == kNoResFile) return;
    PictureLibraryStore library(StructureResourceFile);
    library.AddCompanionType(kPictureSettingsType);
    // A nonzero code is a failure and enters the branch; zero means success and the command ends
    // quietly.
    if (const ResultCode code = library.RemoveAt(library.IndexOfId(*number))) {
        RaiseRuntimeError(kPictureErrorItem, code);
    }
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::ListLibraryPictures, ListLibraryPictures},
    {Command::GetLibraryPicture, GetLibraryPictureCommand},
    {Command::SetLibraryPicture, SetLibraryPicture},
    {Command::RemoveLibraryPicture, RemoveLibraryPicture},
};

}  // namespace

// Hands out a constant array of static lifetime, so the span may be kept.
std::span<const CommandHandlerEntry> PictureLibraryCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
