// The controller's picture variables. The engine takes every handle it is sent for a variable, and
// copies the one of an array's element; each is grown by the trailer that the engine's picture
// variables carry. A picture that cannot be made clears the variable.
#include <cstring>

#include "api/bridge/controller/controller_calls.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "ui/classlib/events/clipboard.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz {

namespace {

// Picture handles that the engine keeps carry three words behind the picture.
constexpr int32_t kPictureTrailer = 6;
constexpr FourCharCode kPictureType = "PICT"_code;

// The resource's bytes in a new handle of the caller's, or null.
Handle CopyPictureResource(ResourceFile& file, int16_t id) {
    ResourceHandle resource = file.GetResource(kPictureType, id, nullptr);
    if (resource == nullptr) return nullptr;
    const int32_t size = file.GetResourceSize(resource);
    const Ptr bytes = file.LockResource(resource);
    const Handle copy = bytes != nullptr ? toolbox::CopyPointerToHandle(bytes, size) : nullptr;
    file.UnlockResource(resource);
    file.ReleaseResource(resource);
    return copy;
}

// Grows the handle by the trailer and zeroes it; false, the handle untouched, without memory.
bool AddTrailer(Handle picture, int32_t size) {
    if (toolbox::SetHandleSize(picture, size + kPictureTrailer) != kNoError) return false;
    std::memset(*picture + size, 0, kPictureTrailer);
    return true;
}

}  // namespace

void FormController::SetPictureFromHandle(const char* name, Handle picture, int32_t size) {
    Change(KZEpDialogSetPicture, name, [&](DialogCall& call) {
        if (picture == nullptr || !AddTrailer(picture, size)) return;
        call->reference = Ref32<void>(static_cast<void*>(picture));
    });
}

void FormController::SetPictureVariable(const char* name, ResourceFile* file, int16_t id) {
    const Handle picture = file != nullptr ? CopyPictureResource(*file, id) : nullptr;
    SetPictureFromHandle(name, picture, picture != nullptr ? toolbox::GetHandleSize(picture) : 0);
}

void FormController::SetPictureFromValue(const char* name, PictureValue& picture) {
    int32_t size = 0;
    const Handle handle =
        EngineBridge::PictureValueToEngineHandle(picture, size, PictureRoom::WithTrailer);
    SetPictureFromHandle(name, handle, size);
}

bool FormController::SetPictureFromClipboard(const char* name) {
    if (TheClipboard == nullptr || !TheClipboard->HasType(kPictureType)) return false;
    const Handle picture = toolbox::NewHandle(0);
    if (picture == nullptr) return false;
    const int32_t size = toolbox::GetScrap(picture, kPictureType);
    if (size < 0) {
        toolbox::DisposeHandle(picture);
        return false;
    }
    SetPictureFromHandle(name, picture, size);
    return true;
}

void FormController::SetPictureFromMetafile(const char* name, MetafilePort& metafile) {
    const Handle picture = EngineBridge::MetafileToPicture(metafile);
    SetPictureFromHandle(name, picture, picture != nullptr ? toolbox::GetHandleSize(picture) : 0);
}

void FormController::SetArrayPictureFromResource(const char* name, int32_t index,
                                                 ResourceFile& file, int16_t id) {
    Handle picture = CopyPictureResource(file, id);
    if (picture != nullptr && !AddTrailer(picture, toolbox::GetHandleSize(picture))) {
        toolbox::DisposeHandle(picture);
        picture = nullptr;
    }
    Change(KZEpDialogSetArrayPicture, name, [&](DialogCall& call) {
        call->number2 = index;
        call->reference = Ref32<void>(static_cast<void*>(picture));
    });
    // The engine copies an element's picture.
    if (picture != nullptr) toolbox::DisposeHandle(picture);
}

}  // namespace kz
