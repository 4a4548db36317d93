// What the files of the quick report editor's grid share, and nobody else: the row labels and
// total kinds they show, the measures that both the heights and the drawing follow, and the text
// looks. report_grid.cpp places and measures the cells and scrolls them; _drawing draws the grid;
// _input takes the presses, the keys and the drops; _menus runs the context menus; _commands
// obeys the grid's commands.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/toolbox/drawing/text.h"
#include "print/quick/editor/report_layout.h"

namespace kz::report_grid {

// 'STR#' 137: the labels of the rows; 'STR#' 135: the names of the total kinds.
constexpr int16_t kRowLabelTexts = 137;
constexpr int16_t kTitlesRowItem = 1;
constexpr int16_t kDetailRowItem = 2;
constexpr int16_t kLevelRowItem = 3;
constexpr int16_t kGrandTotalItem = 4;
constexpr int16_t kTotalKindNames = 135;

constexpr int kRulerHeight = 16;
// Room left of a total kind's name for its mark, and the least height of its line.
constexpr int kKindIconRoom = 20;
constexpr int kSmallestKindLine = 15;

inline void UseLook(const ReportTextLook& look) {
    toolbox::SetTextFont(look.font);
    toolbox::SetTextSize(look.size);
    toolbox::SetTextFace(look.face);
}

inline int LineHeight() {
    return toolbox::GetFontInfo().LineHeight();
}

// A kind's place in the order of the kinds, from 1.
inline int KindNumber(TotalKinds kind) {
    const auto at = std::ranges::find(total_kind::kInOrder, kind);
    return static_cast<int>(at - total_kind::kInOrder.begin()) + 1;
}

}  // namespace kz::report_grid
