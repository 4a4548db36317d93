/*
 * Writes a container of resources as bytes and reads it back, in one of two layouts that differ by
 * an attribute byte in each resource. The encoder picks the layout from the contents, and the
 * decoder follows the version byte. Input that does not fit gives nothing, never a partial
 * container.
 */
#include "platform/toolbox/resources/resource_container.h"

#include <algorithm>

namespace kz {
namespace {

constexpr FourCharCode kSignature = "KZRF"_code;
constexpr uint8_t kPlainVersion = 1;
constexpr uint8_t kAttributesVersion = 2;

bool AnyAttributes(const ResourceContainer& container) {
    return std::ranges::any_of(container.resources,
                               [](const StoredResource& resource) { return resource.attributes; });
}

}  // namespace

ByteVector EncodeResourceContainer(const ResourceContainer& container) {
    // One resource with attributes switches the whole file: with attributes 0, 0 and 4, all three
    // resources get the extra byte.
    const uint8_t version = AnyAttributes(container) ? kAttributesVersion : kPlainVersion;
    ByteWriter out;
    out.U32(kSignature);
    out.U8(version);
    out.U8(container.order == kNativeOrder);
    out.U32(static_cast<uint32_t>(container.resources.size()));
    for (const StoredResource& resource : container.resources) {
        out.U32(resource.type);
        out.I16(resource.id);
        out.WritePString(resource.name);
        if (version == kAttributesVersion) out.U8(resource.attributes);
        out.U32(static_cast<uint32_t>(resource.contents.size()));
        out.Bytes(resource.contents);
    }
    return out.Take();
}

std::optional<ResourceContainer> DecodeResourceContainer(ByteSpan bytes) {
    ByteReader in(bytes);
    if (in.U32() != kSignature) return std::nullopt;
    const uint8_t version = in.U8();
    if (version != kPlainVersion && version != kAttributesVersion) return std::nullopt;

    ResourceContainer container;
    container.order = in.U8() == 0 ? ByteOrder::Big : kNativeOrder;
    for (uint32_t left = in.U32(); left > 0 && in.Ok(); --left) {
        StoredResource& resource = container.resources.emplace_back();
        resource.type = in.U32();
        resource.id = in.I16();
        resource.name = in.ReadPString();
        // Resources from a version 1 file keep the default of 0.
        if (version == kAttributesVersion) resource.attributes = in.U8();
        const ByteSpan contents = in.Bytes(in.U32());
        resource.contents.assign(contents.begin(), contents.end());
    }
    // The length must fit exactly. In version 1, one unnamed resource with 4 bytes of contents
    // takes 10 + 15 = 25 bytes; a 26th makes the file invalid.
    if (!in.Ok() || !in.AtEnd()) return std::nullopt;
    return container;
}

}  // namespace kz
