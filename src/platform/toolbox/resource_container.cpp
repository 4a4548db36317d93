/*
 * Packs a list of resources into one block of bytes and unpacks it again, both directions walking
 * the same fields in the same order. The decoder gives a container when signature and version
 * match and the fields use up the block exactly; otherwise it gives nothing.
 */
#include "platform/toolbox/resource_container.h"

namespace kz {
namespace {

constexpr FourCharCode kSignature = "KZRF"_code;
constexpr uint8_t kVersion = 1;

}  // namespace

ByteVector EncodeResourceContainer(const ResourceContainer& container) {
    ByteWriter out;
    out.U32(kSignature);
    out.U8(kVersion);
    out.U8(container.order == kNativeOrder);
    out.U32(static_cast<uint32_t>(container.resources.size()));
    for (const StoredResource& resource : container.resources) {
        out.U32(resource.type);
        out.I16(resource.id);
        out.WritePString(resource.name);
        out.U32(static_cast<uint32_t>(resource.contents.size()));
        out.Bytes(resource.contents);
    }
    return out.Take();
}

std::optional<ResourceContainer> DecodeResourceContainer(ByteSpan bytes) {
    ByteReader in(bytes);
    if (in.U32() != kSignature || in.U8() != kVersion) return std::nullopt;

    ResourceContainer container;
    container.order = in.U8() == 0 ? ByteOrder::Big : kNativeOrder;
    // The count comes from the data itself, so a false one must not run the loop to its end: a
    // failed read stops it early.
    for (uint32_t left = in.U32(); left > 0 && in.Ok(); --left) {
        StoredResource& resource = container.resources.emplace_back();
        resource.type = in.U32();
        resource.id = in.I16();
        resource.name = in.ReadPString();
        const ByteSpan contents = in.Bytes(in.U32());
        resource.contents.assign(contents.begin(), contents.end());
    }
    // Bytes left over after the last resource reject the block just as a short read does.
    if (!in.Ok() || !in.AtEnd()) return std::nullopt;
    return container;
}

}  // namespace kz
