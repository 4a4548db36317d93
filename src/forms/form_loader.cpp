/*
 * Finds a form or a method's code by resource number, decodes it into relocatable blocks of its
 * own and leaves the result in the hand-over globals. Both loads first ask whether the running
 * process is building a dialog; that decides where LoadedResource searches, and the object keeps
 * the resource locked while a decoder reads it. LoadForm then picks the decoder by the data and
 * maps the fonts of forms that came from the structure. A failed load frees what was built so far,
 * while a missing resource is no error: it leaves null results with LastError 0.
 */
#include "forms/form_loader.h"

#include <cstdlib>
#include <utility>

#include "db/files/structure_file.h"
#include "db/files/structure_format.h"
#include "forms/iff/form_state_chunks.h"
#include "forms/iff/iff_form.h"
#include "forms/old_form_reader.h"
#include "forms/process_hooks.h"
#include "foundation/last_error.h"
#include "foundation/memory/handles.h"
#include "language/compiled_code.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"
#include "shell/resources/res_file.h"

namespace kz {

namespace {

constexpr FourCharCode kFontListType = MakeFourCharCode("FON#");

// A resource from the structure, or from the layer's chain while a dialog is being built.
class LoadedResource {
public:
    // The handle stays locked and unpurgeable for the life of this object, because the callers
    // read it through a span while they allocate memory, which could otherwise move or purge it.
    LoadedResource(FourCharCode type, int16_t id, bool fromChain) : fromChain_(fromChain) {
        if (fromChain_) {
            handle_ = toolbox::GetResource(type, id);
            error_ = toolbox::ResourceError();
            if (handle_ != nullptr) {
                home_ = toolbox::HomeResourceFile(handle_);
                toolbox::LockHandle(handle_);
                toolbox::MakeHandleUnpurgeable(handle_);
            }
        } else {
            const CurrentResFileScope structure(StructureResourceFile);
            handle_ = ResFileGetResource(type, id);
            error_ = handle_ == nullptr && ResFileLastError != kResFileResourceNotFound
                         ? ResFileLastError
                         : kNoError;
            if (handle_ != nullptr) {
                ResFileLockResource(handle_);
                ResFileMarkNonPurgeable(handle_);
            }
        }
        // Not found becomes success with a null handle, so callers have to test handle() as well
        // as error().
        if (handle_ == nullptr && error_ == kResourceNotFound) error_ = kNoError;
    }
    // Undoes both marks by the route that set them. From then on the resource may move or be
    // purged, so no pointer into it may outlive this object.
    ~LoadedResource() {
        if (handle_ == nullptr) return;
        if (fromChain_) {
            toolbox::UnlockHandle(handle_);
            toolbox::MakeHandlePurgeable(handle_);
        } else {
            ResFileUnlockResource(handle_);
            ResFileMarkPurgeable(handle_);
        }
    }
    LoadedResource(const LoadedResource&) = delete;
    LoadedResource& operator=(const LoadedResource&) = delete;

    Handle handle() const { return handle_; }
    ResultCode error() const { return error_; }
    ResourceFileRef home() const { return home_; }

private:
    bool fromChain_;
    Handle handle_ = nullptr;
    ResultCode error_ = kNoError;
    ResourceFileRef home_ = 0;
};

// The answer points into the object's block and must be used before that block can move. Null
// marks the kinds without a font, which the remapping skips.
int16_t* FontOf(Handle object) {
    switch (ObjectOf(object).kind) {
        case FormObjectKind::Field: return &ObjectAs<FieldObject>(object).font;
        case FormObjectKind::Text:
        case FormObjectKind::GroupBox: return &ObjectAs<TextObject>(object).font;
        case FormObjectKind::Active: return &ObjectAs<ActiveObject>(object).font;
        default: return nullptr;
    }
}

void ApplyFontList(int16_t form, Handle header) {
    const CurrentResFileScope structure(StructureResourceFile);
    const Handle list = ResFileGet1Resource(kFontListType, form);
    // Without a list the objects keep their stored font numbers.
    if (list == nullptr) return;
    RemapFormFonts(FontMapList::Decode(HandleBytes(list), kNativeOrder), header);
    ResFileMarkPurgeable(list);
}

// The blocks of a code list: a 16-bit size and that many bytes each, none reaching past the end.
ResultCode ReadCodeBlocks(ByteSpan data, Handle& list, int16_t& count) {
    ByteReader reader(data, kNativeOrder);
    // The count lies at byte 8. With a count of 2 and a first size of 4, the first block takes
    // bytes 12 to 15 and the second size is read at 16.
    reader.Skip(8);
    count = reader.I16();
    if (!reader.Ok()) return kEndOfFile;
    const int blocks = std::abs(count);
    if (blocks == 0) return kNoError;
    list = NewHandleChecked(blocks * static_cast<int32_t>(sizeof(Handle)));
    if (list == nullptr) return LastError;
    auto* entries = BlockAs<Handle>(list);
    // Null entries let the caller free a list that is only partly filled when a later block fails.
    for (int block = 0; block < blocks; ++block) entries[block] = nullptr;
    for (int block = 0; block < blocks; ++block) {
        const int16_t size = reader.I16();
        // A negative size reads 0 bytes here instead of turning into a huge unsigned length, and
        // the next test rejects it. A size of 0 is accepted.
        const ByteSpan bytes = reader.Bytes(static_cast<size_t>(std::max<int16_t>(size, 0)));
        if (!reader.Ok() || size < 0) return kEndOfFile;
        const Handle copy = NewHandleFrom(bytes);
        if (copy == nullptr) return kMemoryFull;
        // Looks the list up again, because allocating the copy may have moved the block that
        // `entries` points into.
        BlockAs<Handle>(list)[block] = copy;
    }
    return kNoError;
}

}  // namespace

ResourceFileRef LoadForm(int16_t form) {
    // Fonts are measured in the port of the process's window.
    const ScopedPort port(ProcessWindow != nullptr ? ProcessWindow : toolbox::GetPort());
    const bool fromChain = RunningProcessInDialog();
    Handle header = nullptr;
    ResultCode error = kNoError;
    ResourceFileRef home = 0;
    LoadedFormFirstPageTail = nullptr;
    if (form != 0) {
        const LoadedResource resource(kFormType, form, fromChain);
        error = resource.error();
        if (fromChain) home = resource.home();
        if (resource.handle() != nullptr && error == kNoError) {
            const ByteSpan data = HandleBytes(resource.handle());
            if (IsIffForm(data)) {
                header = LoadIffForm(resource.handle());
                // The interchange reader reports through LastError, so it is taken before another
                // call can change it.
                error = LastError;
            } else {
                error = ReadOldForm(data, header);
                // The header is looked at only after a successful read. A form with page 0 alone
                // leaves the tail null.
                if (error == kNoError && ObjectAs<FormHeader>(header).lastPage >= 1) {
                    LoadedFormFirstPageTail = FormPages(header)[1].last;
                }
            }
        }
        // Also reached without an error when the resource is missing; the header is then null,
        // which the disposal accepts. After a failed read this frees whatever part of the form was
        // built.
        if (error != kNoError || header == nullptr) {
            DisposeFormObjectList(header);
            LoadedFormFirstPageTail = nullptr;
        } else if (!fromChain) {
            ApplyFontList(form, header);
        }
    }
    // Set after the clean-up and the font list, so that it reports the load and not those calls.
    LastError = error;
    LoadedFormObjects = header;
    // A form that was found in a dialog's files but could not be decoded still answers its file.
    return home;
}

void LoadFormCodeList(int16_t code) {
    const bool fromChain = RunningProcessInDialog();
    Handle list = nullptr;
    int16_t count = 0;
    ResultCode error = kNoError;
    if (CompiledCodeHook != nullptr && !fromChain) {
        LastError = kNoError;
        LoadedCodeList = nullptr;
        // A count of 1 beside a null list sets this case apart from a method without code, which
        // leaves 0.
        LoadedCodeCount = 1;
        return;
    }
    // In a dialog number 0 is looked up like any other; in the structure it means that there is no
    // method.
    if (fromChain || code != 0) {
        const LoadedResource resource(kMethodCodeType, code, fromChain);
        error = resource.error();
        if (resource.handle() != nullptr && error == kNoError) {
            error = ReadCodeBlocks(HandleBytes(resource.handle()), list, count);
            if (error != kNoError) DisposeFormCodeList(list, count);
        }
    }
    LastError = error;
    if (list == nullptr) count = 0;
    LoadedCodeList = list;
    LoadedCodeCount = count;
}

void DisposeFormCodeList(Handle& list, int16_t& count) {
    if (list != nullptr) {
        // The block's size limits the walk should the count name more entries than it holds: with
        // 8-byte handles, a list of 24 bytes and a count of -5 give 3 entries.
        const int blocks =
            std::min<int>(std::abs(count), toolbox::GetHandleSize(list) / sizeof(Handle));
        for (int block = 0; block < blocks; ++block) {
            if (Handle entry = BlockAs<Handle>(list)[block]) toolbox::DisposeHandle(entry);
        }
        toolbox::DisposeHandle(std::exchange(list, nullptr));
    }
    count = 0;
}

// Each page is walked along its next links, so page 0 must not be linked in front of another page
// yet: the walk would run on into that page, and its fonts would be mapped twice.
void RemapFormFonts(const FontMapList& map, Handle header) {
    for (const FormPage& page : FormPages(header)) {
        for (Handle object = page.first; object != nullptr; object = ObjectOf(object).next) {
            if (int16_t* font = FontOf(object)) map.Remap(*font);
        }
    }
}

}  // namespace kz
