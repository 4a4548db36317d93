// The entries that are to go into one file.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "kzbuild/kind.h"
#include "platform/toolbox/resources/resource_container.h"

namespace kz::build {

class ResourceSet {
public:
    // Stops at a type and id that is taken. The entry must outlive the set.
    void Add(const Node& entry);

    // In the order of type and id.
    std::vector<StoredResource> Compile() const;

private:
    struct Source {
        const Kind* kind = nullptr;
        std::vector<const Node*> entries;
    };

    std::map<std::pair<FourCharCode, ResourceId>, Source> sources_;
};

}  // namespace kz::build
