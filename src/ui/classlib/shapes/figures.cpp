#include "ui/classlib/shapes/figures.h"

#include <algorithm>
#include <cstring>

#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz {

constexpr FourCharCode kColorIconType = "cicn"_code;

PolygonShape::PolygonShape(std::vector<PolygonPoint> points) : points_(std::move(points)) {
    UpdateFrame();
}

void PolygonShape::AddPoint(int32_t h, int32_t v) {
    points_.push_back({h, v});
    UpdateFrame();
}

void PolygonShape::UpdateFrame() {
    if (points_.empty()) {
        StoreFrame(0, 0, 0, 0);
        return;
    }
    const auto [minH, maxH] = std::minmax_element(
        points_.begin(), points_.end(), [](const auto& a, const auto& b) { return a.h < b.h; });
    const auto [minV, maxV] = std::minmax_element(
        points_.begin(), points_.end(), [](const auto& a, const auto& b) { return a.v < b.v; });
    StoreFrame(minH->h, minV->v, maxH->h - minH->h, maxV->v - minV->v);
}

void PolygonShape::MoveTo(int32_t left, int32_t top) {
    const int32_t dh = left - GetLeft();
    const int32_t dv = top - GetTop();
    for (PolygonPoint& point : points_) {
        point.h += dh;
        point.v += dv;
    }
    StoreFrame(left, top, GetWidth(), GetHeight());
}

IconShape::IconShape(const char* resourceName) {
    const Handle handle = TbGetNamedResource(kColorIconType, PStringView(resourceName));
    if (handle == nullptr) return;
    const std::span<uint8_t> bytes = HandleBytes(handle);
    Adopt(ByteSpan(bytes.data(), bytes.size()));
}

IconShape::IconShape(ByteSpan stored) {
    Adopt(stored);
}

void IconShape::Adopt(ByteSpan stored) {
    std::optional<ColorIcon> icon = DecodeColorIcon(stored);
    if (!icon) return;
    stored_.assign(stored.begin(), stored.end());
    const Rect& bounds = icon->Bounds();
    StoreFrame(GetLeft(), GetTop(), bounds.Width(), bounds.Height());
    images_ = std::move(icon);
}

bool IconShape::MakeBitmaps() {
    if (images_) return true;
    if (stored_.empty()) return false;
    images_ = DecodeColorIcon(stored_);
    return images_.has_value();
}

}  // namespace kz
