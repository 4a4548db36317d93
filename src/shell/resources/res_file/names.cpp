// The names of a file's resources are themselves a resource, 'NAM#' 128:
//
//   type count (4); for each type the type (4), an entry count (4) and the entries:
//     id (2), name (a length byte and 31 characters)
#include "language/text/collation.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file/table.h"

namespace kz {

using namespace res_file;

namespace {

constexpr ResourceKey kNameListKey{"NAM#"_code, 128};

struct NamedId {
    ResourceId id = 0;
    PString31 name;
};

struct NamesOfType {
    FourCharCode type = 0;
    std::vector<NamedId> names;
};

// A decoded copy of one name list. Changes made through Of and Find stay in memory until SaveIn
// encodes the whole list again.
class NameList {
public:
    // Empty for a null entry. A damaged list is read as far as it goes.
    explicit NameList(Entry* entry) {
        if (entry == nullptr) return;
        // The former value is put back rather than false, since a load may already be under way.
        const bool wasLoading = std::exchange(Table().loading, true);
        handle_ = Fetch(entry);
        Table().loading = wasLoading;
        // Taken straight after the fetch, before another call can report over it.
        error_ = ResFileLastError;
        Decode(ByteReader(HandleBytes(handle_), kNativeOrder));
    }

    // Why the list could not be read.
    ResultCode Error() const { return error_; }

    // Adds the type if it is missing, so even a lookup can grow the list, and a later save writes
    // that type with a count of 0. The reference holds until another type is added.
    std::vector<NamedId>& Of(FourCharCode type) {
        const auto found = std::ranges::find(types_, type, &NamesOfType::type);
        return (found != types_.end() ? *found : types_.emplace_back(NamesOfType{type})).names;
    }

    NamedId* Find(ResourceKey key) {
        std::vector<NamedId>& names = Of(key.type);
        const auto found = std::ranges::find(names, key.id, &NamedId::id);
        return found == names.end() ? nullptr : &*found;
    }

    ResultCode SaveIn(OpenFile& file) const {
        // A list that could not be read is not written, since that would replace the stored names
        // with the few known here.
        if (error_ != kNoError) return Reported(error_);
        const ByteVector bytes = Encode();
        // No handle and no error means that the file had no list, so one is added. Otherwise the
        // change goes to the file that owns the handle, which has to be the one passed in.
        if (handle_ == nullptr) return AddTo(file, bytes);

        if (toolbox::SetHandleSize(handle_, static_cast<int32_t>(bytes.size())) != kNoError) {
            return Reported(kMemoryFull);
        }
        // The handle is followed only now, because resizing may move its block.
        std::ranges::copy(bytes, *handle_);
        return ResFileChangedResource(handle_);
    }

private:
    static ResultCode AddTo(OpenFile& file, ByteSpan bytes) {
        const Handle added = NewHandleFrom(bytes);
        if (added == nullptr) return Reported(kMemoryFull);
        const ResultCode result = AddResource(file, added, kNameListKey);
        // The handle is still ours when the file did not take it.
        if (result != kNoError) toolbox::DisposeHandle(added);
        return result;
    }

    void Decode(ByteReader in) {
        for (uint32_t typesLeft = in.U32(); typesLeft > 0 && !in.AtEnd(); --typesLeft) {
            std::vector<NamedId>& names = Of(in.U32());
            for (uint32_t left = in.U32(); left > 0 && in.Ok(); --left) {
                // Braces evaluate from left to right, so the id is read before the name. A name
                // cut off by the end of the bytes is dropped below.
                const NamedId named{in.I16(), in.ReadPStringField(sizeof(PString31))};
                if (in.Ok()) names.push_back(named);
            }
        }
    }

    // An entry takes 2 + 32 bytes, so a list of one type with two names takes 4 + 8 + 68 = 80.
    ByteVector Encode() const {
        ByteWriter out(kNativeOrder);
        out.U32(static_cast<uint32_t>(types_.size()));
        for (const auto& [type, names] : types_) {
            out.U32(type);
            out.U32(static_cast<uint32_t>(names.size()));
            for (const auto& [id, name] : names) {
                out.I16(id);
                out.WritePStringField(name, sizeof name);
            }
        }
        return out.Take();
    }

    Handle handle_ = nullptr;
    ResultCode error_ = kNoError;
    std::vector<NamesOfType> types_;
};

// A file without names of its own goes by the first list that a search finds.
NameList NamesFor(const OpenFile& file) {
    Entry* own = file.map.Find(kNameListKey);
    return NameList(own ? own : FindInChain(kNameListKey));
}

PString31 NameIn(NameList& list, ResourceKey key) {
    const NamedId* named = list.Find(key);
    return named ? named->name : PString31();
}

}  // namespace

ResourceId ResFileGetNamedID(FourCharCode type, PStringView name) {
    // Just the first list in the search order is consulted. An id is answered without a check that
    // such a resource exists.
    NameList list(FindInChain(kNameListKey));
    if (Reported(list.Error()) != kNoError) return 0;
    for (const NamedId& named : list.Of(type)) {
        if (CompareNamePStrings(named.name, name) == TextOrder::Equal) return named.id;
    }
    Report(kResFileResourceNotFound);
    return 0;
}

PString31 ResFileGetResName(FourCharCode type, ResourceId id) {
    const Entry* entry = FindInChain({type, id});
    if (entry == nullptr) return {};
    NameList list = NamesFor(*entry->file);
    // Replaces any error from looking for a list. Having no list is no error, and the name is then
    // empty.
    Report(list.Error());
    return NameIn(list, entry->key);
}

std::vector<PString31> ResFileGetNameList(FourCharCode type) {
    const std::vector<ResourceId> ids = ResFileGetIDList(type);
    if (ids.empty()) return {};
    // Ids were found, so there is a current file. The names run parallel to the ids, with an empty
    // one for a resource without a name.
    NameList list = NamesFor(*CurrentFile());
    Report(list.Error());
    std::vector<PString31> names;
    for (const ResourceId id : ids) names.push_back(NameIn(list, {type, id}));
    return names;
}

ResultCode ResFileSetResName(FourCharCode type, ResourceId id, PStringView name) {
    const Entry* entry = FindInChain({type, id});
    if (entry == nullptr) return kResFileResourceNotFound;

    // Uses the file's own list, never one found by searching, so that no other file is changed.
    // Once a file has a list of its own, NamesFor stops falling back for it.
    NameList list(entry->file->map.Find(kNameListKey));
    if (NamedId* named = list.Find(entry->key)) {
        named->name = name;
    } else {
        std::vector<NamedId>& names = list.Of(type);
        names.insert(names.begin(), {id, name});
    }
    return list.SaveIn(*entry->file);
}

void ResFileDeleteResource(FourCharCode type, ResourceId id) {
    ResFileRemoveResourceById(type, id);
    NameList list(CurrentMap().Find(kNameListKey));
    // Saves only if a name went, which also means that the list came from the current file and
    // CurrentFile is not null.
    if (std::erase_if(list.Of(type), [id](const NamedId& named) { return named.id == id; }) > 0) {
        DiscardResult(list.SaveIn(*CurrentFile()),
                      "a failure is kept as the file's resource error");
    }
}

}  // namespace kz
