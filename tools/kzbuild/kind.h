// A kind of resource: how an entry of a source becomes the resource's contents. Each has a file in
// kinds/ that ends with its registration, so adding one touches nothing else:
//
//   const KindRegistration kString({.name = "string", .type = "STR "_code, .compile = Compile});
//
// The contents are what the engine finds in the resource's handle; nothing converts them later.
#pragma once

#include <span>
#include <string_view>

#include "kzbuild/node.h"
#include "platform/byte_io.h"

namespace kz::build {

struct Kind {
    std::string_view name;
    // Unless the entry gives a type of its own; 0 if it must.
    FourCharCode type = 0;

    // A kind has one of these two. With the second, entries of one type and id are the parts of
    // one resource, wherever they are written.
    ByteVector (*compile)(const Node& entry) = nullptr;
    ByteVector (*compileParts)(std::span<const Node* const> entries) = nullptr;
};

struct KindRegistration {
    explicit KindRegistration(const Kind& kind);
};

// The kind that the value names.
const Kind& FindKind(const Node& name);

}  // namespace kz::build
