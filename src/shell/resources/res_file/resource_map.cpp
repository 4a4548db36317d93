/*
 * Keeps a file's entries in two structures that Append and Remove must hold in step: types_ owns
 * them, grouped by type in order of arrival, and visible_ leads from a key to the latest entry
 * with it. Entries with a repeated key stay in types_ and are written on an update, though Find no
 * longer reaches the earlier ones. An entry also answers which of its contents still have to be
 * written.
 */
#include "shell/resources/res_file/resource_map.h"

#include "platform/toolbox/memory.h"

namespace kz::res_file {

std::optional<ByteSpan> Entry::PendingContents() const {
    // A changed handle comes before unwritten bytes. If its memory is gone, those bytes are used
    // instead. The span points into their storage and lasts no longer than it.
    if (changed && IsLiveHandle(handle) && *handle != nullptr) return HandleBytes(handle);
    if (unwritten) return *unwritten;
    return std::nullopt;
}

int32_t Entry::Size() const {
    const std::optional<ByteSpan> pending = PendingContents();
    return pending ? static_cast<int32_t>(pending->size()) : StoredSize();
}

std::span<const std::unique_ptr<Entry>> ResourceMap::OfType(FourCharCode type) const {
    const auto record = std::ranges::find(types_, type, &ResTypeRecord::type);
    if (record == types_.end()) return {};
    return record->entries;
}

std::vector<Entry*> ResourceMap::All() const {
    std::vector<Entry*> all;
    for (const ResTypeRecord& record : types_) {
        for (const auto& entry : record.entries) all.push_back(entry.get());
    }
    return all;
}

Entry* ResourceMap::Find(ResourceKey key) const {
    const auto found = visible_.find(key);
    return found == visible_.end() ? nullptr : found->second;
}

Entry* ResourceMap::Append(const ResReference& reference) {
    // The file stores both counts as signed 16-bit numbers.
    constexpr size_t kMaxCount = INT16_MAX;
    auto record = std::ranges::find(types_, reference.key.type, &ResTypeRecord::type);
    if (record == types_.end()) {
        if (types_.size() == kMaxCount) return nullptr;
        record = types_.insert(record, {.type = reference.key.type});
    }
    if (record->entries.size() == kMaxCount) return nullptr;

    record->entries.push_back(std::make_unique<Entry>(Entry{reference}));
    // A repeated key now leads to this entry.
    return visible_[reference.key] = record->entries.back().get();
}

void ResourceMap::Remove(Entry& entry) {
    // Copied, because the erase destroys the entry.
    const ResourceKey key = entry.key;
    const auto record = std::ranges::find(types_, key.type, &ResTypeRecord::type);
    std::erase_if(record->entries, [&](const auto& other) { return other.get() == &entry; });

    visible_.erase(key);
    // The last match wins, so removing the third of three equal keys brings back the second.
    for (const auto& other : record->entries) {
        if (other->key == key) visible_[key] = other.get();
    }
    if (record->entries.empty()) types_.erase(record);
}

}  // namespace kz::res_file
