// Resource files that methods open, and the pictures, texts, strings, string lists and raw bytes
// in them.
//
// Each command first chooses where it looks: in the file that its optional parameter names, when
// that is a file a method opened, or else down the whole chain from the file opened last (the
// structure's when methods opened none). Writers look in, and add to, the chosen file alone. The
// current file is always put back before the command returns.
//
// A resource's bytes come from its file and are not believed: a string, a list's count and every
// item in it are checked against the resource's size.
#include <algorithm>
#include <vector>

#include "commands/array_results.h"
#include "commands/command_handlers.h"
#include "commands/documents/document_access.h"
#include "commands/documents/document_choosers.h"
#include "commands/resources/resource_choice.h"
#include "db/files/opening_hooks.h"
#include "foundation/last_error.h"
#include "language/errors.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/resources/string_list.h"
#include "platform/toolbox/standard_types.h"
#include "shell/shell_services.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// These items go with the result code when an error is raised: removing, writing, and copying
// text, string or raw data each have their own. Pictures use kPictureErrorItem instead.
constexpr RuntimeErrorItem kRemoveErrorItem = 44;
constexpr RuntimeErrorItem kWriteErrorItem = 112;
constexpr RuntimeErrorItem kDataErrorItem = 113;
constexpr FourCharCode kColorIconType = "cicn"_code;
// Used when a file is created without a type parameter. Opening starts from any type instead.
constexpr FourCharCode kDefaultResourceFileType = "res "_code;
// Picture values carry six zero bytes after the picture, which a resource does not.
constexpr int32_t kLongestStringList = 32000;

// The files that methods opened, in the order of opening.
std::vector<ResourceFileRef>& LanguageResFiles() {
    // Built on first use and kept until the process ends. The last entry is where the search
    // starts for commands that name no file, so the order must be kept when entries are added or
    // erased.
    static std::vector<ResourceFileRef> files;
    return files;
}

// The gate for every file number that a method passes in. A reference outside the list can be
// neither chosen nor closed, even if it belongs to an open file.
bool IsLanguageResFile(ResourceFileRef file) {
    return std::ranges::find(LanguageResFiles(), file) != LanguageResFiles().end();
}

// Where a command looks, for as long as it runs.
class ResourceChoice {
public:
    // The member restore_ is built before this body runs, so it has noted the earlier current file
    // by the time UseResourceFile changes it.
    ResourceChoice(Frame frame, int fileIndex) {
        if (HasParam(frame, fileIndex)) {
            // Methods hold a file reference as a time value, and only its low 16 bits count: 65541
            // and 5 name the same file.
            const auto file = static_cast<ResourceFileRef>(GetParamTime(frame, fileIndex) & 0xFFFF);
            // A number that is not in the list raises no error; the command goes on as if the
            // parameter had been left out.
            if (IsLanguageResFile(file)) {
                toolbox::UseResourceFile(file);
                oneFile_ = true;
                return;
            }
        }
        // If there is neither a file opened by a method nor a main one, the current file stays as
        // it is and the search starts there.
        const ResourceFileRef fallback =
            LanguageResFiles().empty() ? MainResourceFile() : LanguageResFiles().back();
        if (fallback != kNoResourceFile) toolbox::UseResourceFile(fallback);
    }

    // Commands that count and index resources need this, because they must pick the matching
    // family of calls themselves.
    bool OneFile() const { return oneFile_; }
    // With one file chosen a missing resource is not sought elsewhere. Otherwise the search goes
    // on through the chain, so the result may belong to another file than the current one.
    Handle Get(FourCharCode type, ResourceId id) const {
        return oneFile_ ? toolbox::GetResourceInCurrentFile(type, id)
                        : toolbox::GetResource(type, id);
    }

private:
    // Puts the earlier current file back when the choice goes out of scope. A command must
    // therefore keep its ResourceChoice alive for as long as it works with the current file.
    CurrentResourceFileScope restore_;
    bool oneFile_ = false;
};

// A text of at least four characters; the first four form the type.
std::optional<FourCharCode> TypeParam(Frame frame, int index) {
    const std::string_view text = GetParamText(frame, index);
    if (text.size() < sizeof(FourCharCode)) return std::nullopt;
    return MakeFourCharCode(text);
}

std::optional<ResourceId> IdParam(Frame frame, int index) {
    // The range is tested on the real value before it is narrowed. 70000 is refused; cut to 16
    // bits it would become 4464 and reach another resource. Negative numbers down to -32768 are
    // accepted.
    const double number = GetParamReal(frame, index);
    if (number < INT16_MIN || number > INT16_MAX) return std::nullopt;
    return static_cast<ResourceId>(GetParamLong(frame, index));
}

// A copy of the resource's bytes, the purge state left as it was. Null when it is missing.
OwnedHandle CopyResource(Handle resource, int32_t trailer, RuntimeErrorItem item) {
    // A missing resource raises no error. The caller returns on the null copy with OK still 0.
    if (resource == nullptr) return OwnedHandle();
    // The order matters. The state is saved before it is changed, and the handle is made
    // unpurgeable before the data is loaded, so the allocation below cannot purge the bytes that
    // are about to be copied.
    const HandleState state = toolbox::GetHandleState(resource);
    toolbox::MakeHandleUnpurgeable(resource);
    toolbox::LoadResource(resource);
    const std::span<const uint8_t> bytes = HandleBytes(resource);
    // The block starts as zeros, so the trailer needs no further step. Pictures ask for
    // kPictureTrailerSize extra bytes, the other callers for 0.
    OwnedHandle copy(toolbox::NewHandleClear(static_cast<int32_t>(bytes.size()) + trailer));
    if (copy) std::copy(bytes.begin(), bytes.end(), HandleBytes(copy.get()).begin());
    // Done before the check for a failed copy, so the resource gets its state back on that path
    // too.
    toolbox::SetHandleState(resource, state);
    if (!copy) RaiseRuntimeError(item, kMemoryFull);
    return copy;
}

// Writes the bytes as the resource of the current file, adding it when it is missing.
void WriteResource(FourCharCode type, ResourceId id, ByteSpan bytes) {
    // Looks in the current file alone. A search down the chain could find a resource of the same
    // type and number in another file and overwrite that one. The caller must hold a
    // ResourceChoice, which sets the current file.
    Handle resource = toolbox::GetResourceInCurrentFile(type, id);
    if (resource == nullptr) {
        // A new resource starts empty and gets its size and bytes in the same steps as an existing
        // one.
        resource = toolbox::NewHandleClear(0);
        if (resource == nullptr) return RaiseRuntimeError(kWriteErrorItem, kMemoryFull);
        toolbox::AddResource(resource, type, id);
        if (const ResultCode code = toolbox::ResourceError(); code != kNoError) {
            // Until AddResource succeeds the handle belongs to this function and must be freed
            // here. Afterwards it belongs to the resource file and must not be.
            toolbox::DisposeHandle(resource);
            return RaiseRuntimeError(kWriteErrorItem, code);
        }
    }
    const HandleState state = toolbox::GetHandleState(resource);
    toolbox::MakeHandleUnpurgeable(resource);
    // The resource takes exactly the new length, longer or shorter, so nothing of the old content
    // remains behind the new.
    ResultCode code = toolbox::SetHandleSize(resource, static_cast<int32_t>(bytes.size()));
    if (code == kNoError) {
        std::copy(bytes.begin(), bytes.end(), HandleBytes(resource).begin());
        // The resource must be marked as changed first, since WriteResource writes only marked
        // ones. ResourceError reports on the latest call, so it is read after each step and a
        // failed mark stops the write.
        toolbox::MarkResourceChanged(resource);
        code = toolbox::ResourceError();
        if (code == kNoError) {
            toolbox::WriteResource(resource);
            code = toolbox::ResourceError();
        }
    }
    // Runs on success and failure alike, so a failed resize does not leave the resource
    // unpurgeable.
    toolbox::SetHandleState(resource, state);
    LastError = code;
    if (code != kNoError) return RaiseRuntimeError(kWriteErrorItem, code);
    // The one place where the writing commands get OK set. Each of them sets it to false first, so
    // every other way out leaves it at 0.
    SetOKVariable(true);
}

// The strings of a 'STR#' resource, as far as its bytes hold them.
std::vector<std::string> StringListItems(Handle resource) {
    if (resource == nullptr) return {};
    // The data may have been purged or not read yet, in which case the handle has no bytes to
    // decode until this call.
    toolbox::LoadResource(resource);
    return DecodeStringList(HandleBytes(resource));
}

// Creates when asked, then opens, and gives the file reference as a time. Any failure, or a path
// that stays empty, gives 0 and leaves OK false.
void OpenResourceFile(Frame frame, bool create) {
    SetOKVariable(false);
    LastError = kNoError;
    // Cleared because the opening below depends on it: a value left by an earlier command would
    // stop this one.
    ErrorVariable = 0;
    // Opening a resource file makes it the current one. This puts the earlier file back, so
    // commands find the new file through LanguageResFiles and not through the current file.
    const CurrentResourceFileScope restore;
    FourCharCode type = create ? kDefaultResourceFileType : document_types::kAnyType;
    if (HasParam(frame, parameters::OpenResourceFile::kType) &&
        !GetParamText(frame, parameters::OpenResourceFile::kType).empty()) {
        // A longer text is cut to four characters and a shorter one is filled with zero bytes, so
        // "ab" becomes a, b and two zeros. TypeParam, by contrast, refuses a short type.
        std::string text(GetParamText(frame, parameters::OpenResourceFile::kType).substr(0, 4));
        text.resize(4, '\0');
        type = MakeFourCharCode(text);
    }
    PString255 path = GetParamPath(frame, parameters::OpenResourceFile::kPath);
    // Either chooser may fill in the path. One that is still empty afterwards skips all the work
    // below without an error being raised here.
    if (create) {
        ChooseSaveDocumentIfUnnamed(path, type);
    } else {
        ChooseOpenDocument(path, type, DocumentVariable::Set);
    }
    ResourceFileRef file = 0;
    if (!path.empty()) {
        if (create) {
            toolbox::CreateResourceFile(path);
            // An existing file is replaced: it is deleted and created anew, so its old resources
            // are gone. The second attempt is made only if the deletion worked, and the check
            // below then sees the outcome of the last creation.
            if (toolbox::ResourceError() == kFileExists &&
                toolbox::DeleteFile(path, DocumentReply.folder) == kNoError)
                toolbox::CreateResourceFile(path);
            if (const ResultCode code = toolbox::ResourceError(); code != kNoError) {
                LastError = code;
                RaiseErrorWithText(kCreateDocumentErrorItem, code, path);
            }
        }
        // The variable was cleared at the start, so a nonzero value means that an error was raised
        // since then, for example by the creation, and there is nothing to open.
        if (ErrorVariable == 0) {
            // With loading off, opening reads only the resource map and does not bring preloaded
            // resources into memory.
            const ResourceLoadingOffScope loadingOff;
            const ResourceFileRef opened = toolbox::OpenResourceFile(path);
            ResultCode code = toolbox::ResourceError();
            // An opening that fails without a code would pass for success, so it is given a
            // nonzero one.
            if (opened == kNoResourceFile && code == kNoError) code = -1;
            LastError = code;
            if (code != kNoError) {
                RaiseErrorWithText(kOpenDocumentErrorItem, code, path);
            } else {
                file = opened;
                // Opening a file that is already open can give the same reference again. It is
                // listed once, so that CloseResourceFile removes it in a single step.
                if (!IsLanguageResFile(file)) LanguageResFiles().push_back(file);
                SetOKVariable(true);
            }
        }
    }
    SetResultTime(frame, file);
}

// References 0 and 2 and the structure's main file are never closed from here. The main file can
// get into the list when a method opens it by its path, and the search falls back to it once the
// list is empty.
bool IsClosableResFile(ResourceFileRef file) {
    return file != 0 && file != 2 && file != MainResourceFile();
}

// The update comes first, so changes are written even for a file that then stays open. The list is
// not touched here: CloseLanguageResFiles calls this while it walks through it.
void CloseLanguageResFile(ResourceFileRef file) {
    toolbox::UpdateResourceFile(file);
    if (IsClosableResFile(file)) toolbox::CloseResourceFile(file);
}

void CloseResourceFile(Frame frame) {
    const auto file = static_cast<ResourceFileRef>(
        GetParamTime(frame, parameters::CloseResourceFile::kFile) & 0xFFFF);
    // A reference that no method opened is ignored without an error.
    if (!IsLanguageResFile(file)) return;
    CloseLanguageResFile(file);
    // The entry goes even if the file was left open. A later command that passes this reference
    // then searches the default chain.
    std::erase(LanguageResFiles(), file);
}

void ListResourceTypes(Frame frame) {
    const ResourceChoice choice(frame, parameters::ListResourceTypes::kFile);
    std::vector<std::string> types;
    // Types are taken from the current file alone, even when no file is named; that is then the
    // file opened last or the structure's. Indexes run from 1 to the count inclusive.
    const int count = toolbox::CountTypesInCurrentFile();
    for (int index = 1; index <= count; ++index)
        types.push_back(FourCharCodeText(toolbox::GetIndexedTypeInCurrentFile(index)));
    (void)StoreTextArrayParam(frame, parameters::ListResourceTypes::kTypes, types);
}

void ListResources(Frame frame) {
    const std::optional<FourCharCode> type = TypeParam(frame, parameters::ListResources::kType);
    if (!type) return;
    const ResourceChoice choice(frame, parameters::ListResources::kFile);
    // Only numbers and names are wanted, so the handles are fetched without reading the data of
    // every resource.
    const ResourceLoadingOffScope loadingOff;
    // The count and the indexed look-up below must cover the same files. An index counted over the
    // whole chain has no meaning in one file, and the other way round.
    const int count = choice.OneFile() ? toolbox::CountResourcesInCurrentFile(*type)
                                       : toolbox::CountResources(*type);
    std::vector<int32_t> numbers;
    std::vector<std::string> names;
    for (int index = 1; index <= count; ++index) {
        const Handle resource = choice.OneFile()
                                    ? toolbox::GetIndexedResourceInCurrentFile(*type, index)
                                    : toolbox::GetIndexedResource(*type, index);
        // Skipped before either list grows, so numbers and names stay in step.
        if (resource == nullptr) continue;
        const ResourceInfo info = toolbox::GetResourceInfo(resource);
        numbers.push_back(info.id);
        names.emplace_back(info.name.View());
    }
    // If the numbers cannot be stored, the names are left alone, so the method does not get names
    // without their numbers.
    if (StoreNumberArrayParam(frame, parameters::ListResources::kNumbers, numbers))
        (void)StoreTextArrayParam(frame, parameters::ListResources::kNames, names);
}

void DeleteResource(Frame frame) {
    SetOKVariable(false);
    const std::optional<FourCharCode> type = TypeParam(frame, parameters::DeleteResource::kType);
    const std::optional<ResourceId> id = IdParam(frame, parameters::DeleteResource::kNumber);
    if (!type || !id) return;
    const ResourceChoice choice(frame, parameters::DeleteResource::kFile);
    // The data is not needed in order to remove a resource, so it is not read.
    const ResourceLoadingOffScope loadingOff;
    const Handle resource = choice.Get(*type, *id);
    if (resource == nullptr) return;
    // Takes the resource out of the file's map but does not free its handle. If it fails, the
    // handle still belongs to the file, so the error path must leave without disposing of it.
    toolbox::RemoveResource(resource);
    if (const ResultCode code = toolbox::ResourceError(); code != kNoError)
        return RaiseRuntimeError(kRemoveErrorItem, code);
    // After the removal nothing else owns the handle, so it is freed here.
    toolbox::DisposeHandle(resource);
    SetOKVariable(true);
}

void GetPictureResource(Frame frame) {
    SetOKVariable(false);
    const std::optional<ResourceId> id = IdParam(frame, parameters::GetPictureResource::kNumber);
    if (!id) return;
    const ResourceChoice choice(frame, parameters::GetPictureResource::kFile);
    // The trailer is added in the copy: a resource of 1000 bytes gives a picture value of 1006.
    OwnedHandle copy =
        CopyResource(choice.Get(kPictureType, *id), kPictureTrailerSize, kPictureErrorItem);
    if (copy &&
        StorePictureInParam(frame, parameters::GetPictureResource::kPicture, std::move(copy)))
        SetOKVariable(true);
}

void SetPictureResource(Frame frame) {
    SetOKVariable(false);
    const std::optional<ResourceId> id = IdParam(frame, parameters::SetPictureResource::kNumber);
    const std::span<const uint8_t> picture =
        GetParamBytes(frame, parameters::SetPictureResource::kPicture);
    // A value no longer than the trailer contains no picture. Nothing is written and OK stays 0,
    // which also keeps the subtraction below from going under zero.
    if (!id || picture.size() <= static_cast<size_t>(kPictureTrailerSize)) return;
    const ResourceChoice choice(frame, parameters::SetPictureResource::kFile);
    // The inverse of GetPictureResource: a value of 1006 bytes is written as 1000.
    WriteResource(kPictureType, *id, picture.first(picture.size() - kPictureTrailerSize));
}

// The icon drawn as menus and lists draw it, opaque where its mask is set, recorded over its own
// bounds in a world of its own, so that the current port is left alone. Null without memory.
OwnedHandle RecordColorIcon(const ColorIcon& icon) {
    const Rect& bounds = icon.Bounds();
    GraphicsWorld* world = toolbox::NewGraphicsWorld(32, bounds);
    if (world == nullptr) return {};
    OwnedHandle picture;
    {
        const ScopedPort port(world);
        // The port and the clip are put back at the end of this inner block. That must happen
        // before the world they refer to is disposed of below.
        const ScopedClip clip(bounds);
        picture.reset(toolbox::OpenPicture(bounds));
        if (picture) {
            toolbox::PlotColorIcon(bounds, &icon);
            toolbox::ClosePicture();
            // An error during drawing leaves an incomplete recording, which is dropped and
            // reported to the caller as null.
            if (toolbox::DrawingError() != kNoError) picture.reset();
        }
    }
    toolbox::DisposeGraphicsWorld(world);
    if (!picture) return {};
    const int32_t size = toolbox::GetHandleSize(picture.get());
    // The trailer is added by growing the finished picture. The bytes gained this way are not
    // cleared, so they are filled with zeros next.
    if (toolbox::SetHandleSize(picture.get(), size + kPictureTrailerSize) != kNoError) return {};
    std::fill_n(HandleBytes(picture.get()).begin() + size, kPictureTrailerSize, uint8_t{0});
    return picture;
}

// A missing or damaged icon gives nothing and leaves OK at 0.
void GetColorIconResource(Frame frame) {
    SetOKVariable(false);
    const std::optional<ResourceId> id = IdParam(frame, parameters::GetColorIconResource::kNumber);
    if (!id) return;
    // Declared outside the block because it outlives it. The stored copy is freed and the current
    // file restored before the icon is drawn, so the decoded icon must not refer to the stored
    // bytes.
    std::optional<ColorIcon> icon;
    {
        const ResourceChoice choice(frame, parameters::GetColorIconResource::kFile);
        const OwnedHandle stored =
            CopyResource(choice.Get(kColorIconType, *id), 0, kPictureErrorItem);
        if (!stored) return;
        icon = DecodeColorIcon(HandleBytes(stored.get()));
    }
    if (!icon) return;
    OwnedHandle picture = RecordColorIcon(*icon);
    // The icon itself was readable at this point, so any failure to record it is reported as a
    // lack of memory.
    if (!picture) return RaiseRuntimeError(kPictureErrorItem, kMemoryFull);
    if (StorePictureInParam(frame, parameters::GetColorIconResource::kPicture, std::move(picture)))
        SetOKVariable(true);
}

void GetTextResource(Frame frame) {
    SetOKVariable(false);
    // Set first, so that each early return still gives the method an empty text.
    SetResultText(frame, "");
    const std::optional<ResourceId> id = IdParam(frame, parameters::GetTextResource::kNumber);
    if (!id) return;
    const ResourceChoice choice(frame, parameters::GetTextResource::kFile);
    const OwnedHandle copy = CopyResource(choice.Get(kTextType, *id), 0, kDataErrorItem);
    if (!copy) return;
    const std::span<const uint8_t> bytes = HandleBytes(copy.get());
    // A resource longer than kMaxTextLength is cut at that length, and OK is still set to 1.
    SetResultText(frame, AsText(bytes.first(std::min(bytes.size(), kMaxTextLength))));
    SetOKVariable(true);
}

void GetStringResource(Frame frame) {
    SetOKVariable(false);
    SetResultText(frame, "");
    const std::optional<ResourceId> id = IdParam(frame, parameters::GetStringResource::kNumber);
    if (!id) return;
    const ResourceChoice choice(frame, parameters::GetStringResource::kFile);
    const OwnedHandle copy = CopyResource(choice.Get(kStringType, *id), 0, kDataErrorItem);
    if (!copy) return;
    // The resource is a length byte followed by the characters, and the reader checks that length
    // against the bytes that are there.
    ByteReader reader(HandleBytes(copy.get()), ByteOrder::Big);
    const PStringView text = reader.ReadPString();
    // A length of 10 with only 4 bytes behind it gives an empty text instead of a partial one. OK
    // still becomes 1, since the resource was found.
    SetResultText(frame, reader.Ok() ? std::string_view(text) : std::string_view());
    SetOKVariable(true);
}

// Serves two commands. The text type is stored as it is, without a length; the string type gets a
// length byte in front and is limited to what that byte can count.
void SetTextResource(Frame frame, FourCharCode type) {
    SetOKVariable(false);
    const std::optional<ResourceId> id = IdParam(frame, parameters::SetTextResource::kNumber);
    if (!id) return;
    const ResourceChoice choice(frame, parameters::SetTextResource::kFile);
    const std::string_view text = GetParamText(frame, parameters::SetTextResource::kText);
    if (type == kTextType) return WriteResource(type, *id, AsBytes(text));
    ByteWriter writer(ByteOrder::Big);
    // Cut before the size is narrowed to one byte, so the length written always matches the
    // characters that follow. "Kiwi" becomes the byte 4 and four characters.
    const std::string_view cut = text.substr(0, kMaxPStringLength);
    writer.U8(static_cast<uint8_t>(cut.size()));
    writer.Bytes(AsBytes(cut));
    WriteResource(type, *id, writer.View());
}

void GetResourceData(Frame frame) {
    SetOKVariable(false);
    const std::optional<FourCharCode> type = TypeParam(frame, parameters::GetResourceData::kType);
    const std::optional<ResourceId> id = IdParam(frame, parameters::GetResourceData::kNumber);
    if (!type || !id) return;
    const ResourceChoice choice(frame, parameters::GetResourceData::kFile);
    OwnedHandle copy = CopyResource(choice.Get(*type, *id), 0, kDataErrorItem);
    if (copy && StoreBlobInParam(frame, parameters::GetResourceData::kBlob, std::move(copy)))
        SetOKVariable(true);
}

void SetResourceData(Frame frame) {
    SetOKVariable(false);
    const std::optional<FourCharCode> type = TypeParam(frame, parameters::SetResourceData::kType);
    const std::optional<ResourceId> id = IdParam(frame, parameters::SetResourceData::kNumber);
    const std::span<const uint8_t> bytes = GetParamBytes(frame, parameters::SetResourceData::kBlob);
    // Empty data is not written, so this command cannot make a resource empty; OK stays 0.
    if (!type || !id || bytes.empty()) return;
    const ResourceChoice choice(frame, parameters::SetResourceData::kFile);
    WriteResource(*type, *id, bytes);
}

void GetStringListItem(Frame frame) {
    SetOKVariable(false);
    SetResultText(frame, "");
    const std::optional<ResourceId> id = IdParam(frame, parameters::GetStringListItem::kNumber);
    if (!id) return;
    const ResourceChoice choice(frame, parameters::GetStringListItem::kFile);
    const Handle resource = choice.Get(kStringListType, *id);
    // A missing list leaves OK at 0. An item number outside an existing list also gives an empty
    // text, but with OK at 1, so a method can tell the two apart.
    if (resource == nullptr) return;
    const std::vector<std::string> items = StringListItems(resource);
    const int32_t item = GetParamLong(frame, parameters::GetStringListItem::kItem);
    // Items count from 1: in a list of 3, item 1 is items[0] and item 3 is items[2], while 0 and 4
    // keep the empty text.
    if (item >= 1 && item <= static_cast<int32_t>(items.size()))
        SetResultText(frame, items[static_cast<size_t>(item - 1)]);
    SetOKVariable(true);
}

void StringListToArray(Frame frame) {
    SetOKVariable(false);
    const std::optional<ResourceId> id = IdParam(frame, parameters::StringListToArray::kNumber);
    if (!id) return;
    const ResourceChoice choice(frame, parameters::StringListToArray::kFile);
    const Handle resource = choice.Get(kStringListType, *id);
    if (resource == nullptr) return;
    if (StoreTextArrayParam(frame, parameters::StringListToArray::kItems,
                            StringListItems(resource)))
        SetOKVariable(true);
}

void ArrayToStringList(Frame frame) {
    SetOKVariable(false);
    const ArrayValue* array = GetParamArray(frame, parameters::ArrayToStringList::kItems);
    // Only arrays whose elements are texts are taken. Anything else ends the command with OK at 0
    // and no error.
    if (array == nullptr || !IsTextType(ElementTypeOf(array->type))) return;
    const std::optional<ResourceId> id = IdParam(frame, parameters::ArrayToStringList::kNumber);
    if (!id) return;
    // Elements past kLongestStringList are dropped without an error, so an array of 40000 gives a
    // list of 32000.
    const int32_t count = std::min(array->data.count, kLongestStringList);
    std::vector<std::string> items;
    // Starts at 1, so element 0 of the array does not go into the list.
    for (int32_t index = 1; index <= count; ++index)
        items.emplace_back(GetValueCellText(ViewArrayElement(*array, index)));
    const ResourceChoice choice(frame, parameters::ArrayToStringList::kFile);
    // Replaces the whole list; items of an older, longer one do not survive.
    WriteResource(kStringListType, *id, EncodeStringList(items));
}

enum class InfoOperation : uint8_t { SetName, GetName, SetAttributes, GetAttributes };

// The mark must come before the write, which skips unmarked resources. The outcome goes into
// LastError only; no runtime error is raised here.
void MarkAndWrite(Handle resource) {
    toolbox::MarkResourceChanged(resource);
    toolbox::WriteResource(resource);
    LastError = toolbox::ResourceError();
}

// One body for four commands. The type and the number are read from the positions in
// GetResourceName for all of them, so they must stay the same in each.
void ResourceInformation(Frame frame, InfoOperation operation) {
    SetOKVariable(false);
    const bool getting =
        operation == InfoOperation::GetName || operation == InfoOperation::GetAttributes;
    // A getter's result gets its default before any early return, so a missing resource gives an
    // empty name or 0.
    if (operation == InfoOperation::GetName) SetResultText(frame, "");
    if (operation == InfoOperation::GetAttributes) SetResultLong(frame, 0);
    const std::optional<FourCharCode> type = TypeParam(frame, parameters::GetResourceName::kType);
    const std::optional<ResourceId> id = IdParam(frame, parameters::GetResourceName::kNumber);
    if (!type || !id) return;
    // The place of the file parameter depends on the direction, so getters and setters each use
    // their own position. The casts give the two enumerators a common type.
    const ResourceChoice choice(frame, getting ? int{parameters::GetResourceName::kFile}
                                               : int{parameters::SetResourceName::kFile});
    // Names and attributes are kept in the resource map, so they can be reached without reading
    // the data.
    const ResourceLoadingOffScope loadingOff;
    const Handle resource = choice.Get(*type, *id);
    if (resource == nullptr) return;
    switch (operation) {
        case InfoOperation::GetName:
            SetResultText(frame, toolbox::GetResourceInfo(resource).name);
            break;
        case InfoOperation::GetAttributes:
            SetResultLong(frame, toolbox::GetResourceAttributes(resource));
            break;
        case InfoOperation::SetName:
            // The number is passed back unchanged, so that only the name differs.
            toolbox::SetResourceInfo(
                resource, *id, PString255(GetParamText(frame, parameters::SetResourceName::kName)));
            MarkAndWrite(resource);
            break;
        case InfoOperation::SetAttributes:
            toolbox::SetResourceAttributes(
                resource, static_cast<int16_t>(
                              GetParamLong(frame, parameters::SetResourceAttributes::kAttributes)));
            MarkAndWrite(resource);
            break;
    }
    SetOKVariable(true);
}

// The lambdas capture nothing and so convert to plain function pointers. They supply the extra
// argument for functions that serve more than one command.
constexpr CommandHandlerEntry kHandlers[] = {
    {Command::CreateResourceFile, [](Frame frame) { OpenResourceFile(frame, true); }},
    {Command::OpenResourceFile, [](Frame frame) { OpenResourceFile(frame, false); }},
    {Command::CloseResourceFile, CloseResourceFile},
    {Command::ListResourceTypes, ListResourceTypes},
    {Command::ListResources, ListResources},
    {Command::DeleteResource, DeleteResource},
    {Command::GetPictureResource, GetPictureResource},
    {Command::SetPictureResource, SetPictureResource},
    {Command::GetTextResource, GetTextResource},
    {Command::SetTextResource, [](Frame frame) { SetTextResource(frame, kTextType); }},
    {Command::GetStringResource, GetStringResource},
    {Command::SetStringResource, [](Frame frame) { SetTextResource(frame, kStringType); }},
    {Command::GetResourceData, GetResourceData},
    {Command::SetResourceData, SetResourceData},
    {Command::GetStringListItem, GetStringListItem},
    {Command::StringListToArray, StringListToArray},
    {Command::ArrayToStringList, ArrayToStringList},
    {Command::GetResourceName,
     [](Frame frame) { ResourceInformation(frame, InfoOperation::GetName); }},
    {Command::SetResourceName,
     [](Frame frame) { ResourceInformation(frame, InfoOperation::SetName); }},
    {Command::GetResourceAttributes,
     [](Frame frame) { ResourceInformation(frame, InfoOperation::GetAttributes); }},
    {Command::SetResourceAttributes,
     [](Frame frame) { ResourceInformation(frame, InfoOperation::SetAttributes); }},
    {Command::GetColorIconResource, GetColorIconResource},
};

}  // namespace

// Forgets the references without updating or closing the files behind them. CloseLanguageResFiles
// is the one to call while they are still open.
void NewLanguageResFileTable() {
    LanguageResFiles().clear();
}

void CloseLanguageResFiles() {
    // Every listed file is written, but those that IsClosableResFile refuses stay open. The list
    // is cleared after the loop and not inside it, since erasing would upset the iteration.
    for (const ResourceFileRef file : LanguageResFiles()) CloseLanguageResFile(file);
    LanguageResFiles().clear();
}

std::span<const CommandHandlerEntry> ResourceCommandHandlers() {
    return kHandlers;
}

void UseDefaultResFile() {
    // The same fallback as in ResourceChoice; the two must change together, or commands without a
    // file parameter would look in different places.
    const ResourceFileRef fallback =
        LanguageResFiles().empty() ? MainResourceFile() : LanguageResFiles().back();
    if (fallback != kNoResourceFile) toolbox::UseResourceFile(fallback);
}

}  // namespace kz
