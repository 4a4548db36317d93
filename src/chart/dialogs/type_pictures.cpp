/*
 * Answers which picture resources show a chart type and its styles, and what a style is called,
 * from one fixed table. A style's number is its place in its row, counted from 1, so the order of
 * the pictures in a row matters.
 */
#include "chart/dialogs/type_pictures.h"

#include <algorithm>
#include <array>

#include "chart/document/graph_creation.h"
#include "platform/toolbox/resources.h"

namespace kz::chart {
namespace {

constexpr size_t kMostStyles = 8;

struct TypeStyles {
    ChartType type;
    // Places from `count` on are zero and stand for no picture.
    std::array<int16_t, kMostStyles> pictures;
    size_t count;
};
constexpr TypeStyles kTypeStyles[] = {
    {ChartType::Area, {14900, 14901, 14902, 14903, 14904, 14905}, 6},
    {ChartType::Column, {14906, 14907, 14908, 14909, 14910, 14911, 14912, 14913}, 8},
    {ChartType::Picture, {14914}, 1},
    {ChartType::Line, {14915, 14916, 14917}, 3},
    {ChartType::Pie, {14918}, 1},
    {ChartType::XY, {14930, 14919}, 2},
    {ChartType::Column3D, {14920, 14921}, 2},
    {ChartType::Line3D, {14922}, 1},
    {ChartType::Area3D, {14923}, 1},
    {ChartType::Surface3D, {14924, 14925}, 2},
    {ChartType::Triangle3D, {14926, 14927}, 2},
    {ChartType::Spike3D, {14928, 14929}, 2},
};

// The style names, an item for each picture from the first on.
constexpr int16_t kStyleNames = 14527;
constexpr int16_t kFirstPicture = 14900;

}  // namespace

std::span<const int16_t> StylePictures(ChartType type) {
    const auto found = std::ranges::find(kTypeStyles, type, &TypeStyles::type);
    if (found == std::end(kTypeStyles)) return {};
    // The span looks into the static table, so it stays valid after the call.
    return std::span<const int16_t>(found->pictures).first(found->count);
}

// Points and polar charts have no row, so each style is asked which type it makes: the second
// style of lines gives 14916 for points. The first match in table order wins.
int16_t TypePicture(ChartType type) {
    for (const TypeStyles& row : kTypeStyles) {
        for (size_t style = 1; style <= row.count; ++style) {
            if (TypeOfStyle(row.type, static_cast<int>(style)) == type)
                return row.pictures[style - 1];
        }
    }
    return 0;
}

std::string StyleName(int16_t picture) {
    if (picture < kFirstPicture) return {};
    // Items count from 1: picture 14900 is item 1, 14930 item 31.
    return std::string(toolbox::GetIndexedString(kStyleNames, picture - kFirstPicture + 1).View());
}

}  // namespace kz::chart
