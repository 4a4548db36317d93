/*
 * Answers questions about a drawing object that depend on its kind: the pen, fill or cache inside
 * its content, and the length of its stored record. The pointers lead into the object itself, so
 * they hold only while its present content does.
 */
#include "chart/objects/chart_object.h"

#include <algorithm>

namespace kz::chart {

namespace {

constexpr int32_t kRecordSizes[kObjectKindCount] = {76, 62, 34, 98, 64, 64, 80, 64, 34};

}  // namespace

uint8_t LinkInfo::StoredLength() const {
    if (!Subscribed()) return 0;
    // Longer names count as 31 characters, so the result is at most 40 and fits the byte; a name
    // of 5 gives 14.
    return static_cast<uint8_t>(kLinkInfoHeaderSize + std::min(name.size(), kMaxLinkNameLength));
}

void ChartObject::Set(ObjectFlag flag, bool on) {
    const auto bit = static_cast<uint16_t>(flag);
    flags = on ? static_cast<uint16_t>(flags | bit) : static_cast<uint16_t>(flags & ~bit);
}

ChartPen* ChartObject::Pen() {
    return const_cast<ChartPen*>(std::as_const(*this).Pen());
}

const ChartPen* ChartObject::Pen() const {
    return std::visit(
        [](const auto& part) -> const ChartPen* {
            using Part = std::decay_t<decltype(part)>;
            // Text names its pen framePen, so the member test below would not find it.
            if constexpr (std::is_same_v<Part, TextContent>) return &part.framePen;
            if constexpr (requires { part.pen; }) return &part.pen;
            return nullptr;
        },
        content);
}

ChartPaint* ChartObject::Fill() {
    return const_cast<ChartPaint*>(std::as_const(*this).Fill());
}

const ChartPaint* ChartObject::Fill() const {
    return std::visit(
        [](const auto& part) -> const ChartPaint* {
            if constexpr (requires { part.fill; }) return &part.fill;
            return nullptr;
        },
        content);
}

ImageRecord* ChartObject::Cache() {
    return std::visit(
        [](auto& part) -> ImageRecord* {
            if constexpr (requires { part.cache; }) return &part.cache;
            return nullptr;
        },
        content);
}

int32_t ObjectRecordSize(int kind) {
    if (kind < 1 || kind > kObjectKindCount) return 0;
    return kRecordSizes[kind - 1];
}

int32_t StoredRecordLength(const ChartObject& object) {
    // A rectangle linked under a name of 5 characters takes 64 + 14 = 78 bytes.
    return ObjectRecordSize(static_cast<int>(object.kind)) + object.link.StoredLength();
}

}  // namespace kz::chart
