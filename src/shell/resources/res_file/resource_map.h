// The resources of an open file, in map order: types as they first came, and so the entries of
// each type. Of two entries with one type and id, the later hides the earlier.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "shell/resources/res_file/format.h"

namespace kz::res_file {

struct OpenFile;

struct Entry : ResReference {
    // The contents that the next update has to write, if there are any.
    std::optional<ByteSpan> PendingContents() const;
    int32_t StoredSize() const { return std::max(block.length - kDataHeaderSize, 0); }
    int32_t Size() const;

    OpenFile* file = nullptr;
    // Null while it is not loaded. Set through SetHandle.
    Handle handle = nullptr;
    // The handle holds a change that was not written.
    bool changed = false;
    // Such a change when there is no handle to hold it.
    std::optional<ByteVector> unwritten;
    // Whether the map on disk names `block`.
    bool committed = false;

    bool purgeable = false;
    bool wasPurgeable = false;
    uint8_t fetchCount = 0;
};

struct ResTypeRecord {
    FourCharCode type = 0;
    std::vector<std::unique_ptr<Entry>> entries;
};

// An entry keeps its address until it is removed.
class ResourceMap {
public:
    std::span<const ResTypeRecord> Types() const { return types_; }
    std::span<const std::unique_ptr<Entry>> OfType(FourCharCode type) const;
    std::vector<Entry*> All() const;
    Entry* Find(ResourceKey key) const;

    // Null when the map's 16-bit counts have no room for it.
    Entry* Append(const ResReference& reference);
    void Remove(Entry& entry);

private:
    std::vector<ResTypeRecord> types_;
    std::map<ResourceKey, Entry*> visible_;
};

}  // namespace kz::res_file
