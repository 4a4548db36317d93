/*
 * Groups entries by type and id, then compiles each group into one resource. Add keeps pointers,
 * and Compile reads the entries through them.
 */
#include "kzbuild/resource_set.h"

namespace kz::build {

void ResourceSet::Add(const Node& entry) {
    const Kind& kind = FindKind(entry["kind"]);
    // An entry's own type overrides that of its kind, and is required when the kind's type is 0.
    const FourCharCode type =
        (kind.type == 0 || entry.Find("type")) ? entry["type"].Code() : kind.type;
    const auto id = entry["id"].Integer<ResourceId>();

    Source& source = sources_[{type, id}];
    // Entries may share a type and id only if their kind is the same and compiles from parts.
    const bool isAnotherPart = source.kind == &kind && kind.compileParts != nullptr;
    if (!source.entries.empty() && !isAnotherPart) {
        entry.Fail("'" + FourCharCodeText(type) + "' " + std::to_string(id) +
                   " is already defined at " + source.entries.front()->Place());
    }
    source.kind = &kind;
    source.entries.push_back(&entry);
}

std::vector<StoredResource> ResourceSet::Compile() const {
    std::vector<StoredResource> resources;
    for (const auto& [key, source] : sources_) {
        StoredResource resource{.type = key.first, .id = key.second};
        for (const Node* entry : source.entries) {
            // Of several named parts, the last gives the name.
            if (entry->Find("name")) resource.name = entry->GetText("name");
        }
        resource.contents = source.kind->compileParts
                                ? source.kind->compileParts(source.entries)
                                : source.kind->compile(*source.entries.front());
        resources.push_back(std::move(resource));
    }
    return resources;
}

}  // namespace kz::build
