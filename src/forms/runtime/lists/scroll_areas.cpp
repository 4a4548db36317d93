/*
 * Keeps the rows of scrollable areas in step with their scroll bar: it fits the bar to the rows,
 * scrolls, draws single rows and picks the row under a click. The rows come from an array or from
 * numbered variables, of which number 0 holds the count. `runState1` is the number of rows
 * scrolled off the top, and `runValue` holds the bar, if the area has one. Areas linked through
 * `nextInGroup` share the bar of their owner, so a scroll or a click starts at the owner and is
 * repeated for each linked area. Rows are drawn at the current drawing offsets, which must be
 * right before a row is drawn or clicked.
 */
#include "forms/runtime/lists/scroll_areas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/form_object.h"
#include "language/values/arrays.h"
#include "platform/ref32.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/script.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/drawing/emboss.h"

namespace kz {

namespace {

constexpr int kBarWidth = 16;

// Expects an active object; IsScrollableArea checks the kind before it calls this.
ActiveObject& AreaOf(Handle area) {
    return ObjectAs<ActiveObject>(area);
}

bool IsScrollableArea(Handle object) {
    return object != nullptr && ObjectOf(object).kind == FormObjectKind::Active &&
           AreaOf(object).objectType == active_type::kScrollableArea;
}

ControlHandle BarOf(const ActiveObject& area) {
    return static_cast<ControlHandle>(area.runValue);
}

void UseAreaFont(const ActiveObject& area) {
    toolbox::SetTextFont(area.font);
    toolbox::SetTextSize(area.size);
    toolbox::SetTextFace(area.style);
}

// A set line height wins; otherwise the font decides. At least 1, because the result is used as a
// divisor.
int RowHeightOf(const ActiveObject& area) {
    if (area.lineHeight > 0) return area.lineHeight;
    const ScopedTextState text;
    UseAreaFont(area);
    return std::max(toolbox::GetFontInfo().LineHeight(), 1);
}

// The area in the window: its rectangle moved by the drawing offsets, less the bar's strip.
Rect RowsRect(const ActiveObject& area) {
    Rect rect = area.rect.Moved(DrawOffsetH, DrawOffsetV);
    if (BarOf(area) != nullptr) rect.right = static_cast<int16_t>(rect.right - kBarWidth);
    return rect;
}

int VisibleRows(const ActiveObject& area) {
    // Whole rows only: a height of 100 with rows of 16 gives 6, and the 4 points left over count
    // for nothing.
    return std::max(area.rect.Height() / RowHeightOf(area), 0);
}

// The variable a numbered row or the row count lives in: the area's name with a number after it.
ObjectVariable NumberedVariable(const ActiveObject& area, int number) {
    // The name is changed in a copy of the object, so the area itself keeps its own. For an area
    // named `List`, number 3 reads `List3`.
    ActiveObject named = area;
    PString31 name = area.variableName;
    name.Append(std::to_string(number));
    named.variableName = name;
    return ReadObjectVariable(named);
}

int32_t RoundedMagnitude(const ValueCell& value) {
    // The sign is dropped and halves round up: -2.5 gives 3.
    return static_cast<int32_t>(std::lround(std::fabs(GetValueCellReal(value))));
}

// Rows count from 1, so 0 in `selected` means that no row is selected.
struct Rows {
    int32_t count = 0;
    int32_t selected = 0;
};

Rows RowsOf(const ActiveObject& area, const ValueCell& value) {
    if (value.IsArray()) {
        const ArrayValue& array = AsArray(value);
        return {array.data.count, array.data.current};
    }
    // Without an array, the area's own variable holds the selected row and variable 0 the count.
    // An undefined count gives no rows and no selection, whatever the area's variable holds.
    const ObjectVariable count = NumberedVariable(area, 0);
    if (count.value->type == ValueType::Undefined) return {};
    return {RoundedMagnitude(*count.value), RoundedMagnitude(value)};
}

// The areas that scroll with the owner of the bar: the owner, then each area it links to.
template <typename Visit>
void ForEachLinkedArea(Handle owner, Visit visit) {
    Handle area = owner;
    // The links may form a ring. Coming back to the owner ends the walk, and the limit of 256 ends
    // it for a ring that does not include the owner. The owner is visited first in every case.
    for (int guard = 0; area != nullptr && guard < 256; ++guard) {
        visit(area);
        area = AreaOf(area).nextInGroup;
        if (area == owner || !IsScrollableArea(area)) break;
    }
}

Rect RowRect(const ActiveObject& area, int row) {
    const Rect rows = RowsRect(area);
    const int height = RowHeightOf(area);
    // With 4 rows scrolled off and a height of 16, row 5 stands at the top and row 7 stands 32
    // below it.
    const int top = rows.top + (row - area.runState1 - 1) * height;
    return {static_cast<int16_t>(top), rows.left, static_cast<int16_t>(top + height), rows.right};
}

bool RowIsVisible(const ActiveObject& area, int row) {
    return row > area.runState1 && row <= area.runState1 + VisibleRows(area);
}

// Erases before drawing, because DrawScrollRow draws over what is there. The clip keeps a row cut
// off by the area's edge from spilling onto the bar or past the bottom.
void ShowRow(Handle area, int row, RowSelection selection) {
    const ActiveObject& shown = AreaOf(area);
    const Rect rect = RowRect(shown, row).Intersection(RowsRect(shown));
    if (rect.IsEmpty()) return;
    const ScopedClip clip(rect);
    toolbox::EraseRect(rect);
    DrawScrollRow(area, row, selection);
}

std::string BooleanRowText(const ValueCell& value, PStringView format, bool fromArray) {
    const bool on = ValueIsOn(value);
    const std::string_view text = format;
    const size_t split = text.find(';');
    // For array elements a format such as `Yes;No` gives the text for on before the semicolon and
    // the text for off after it. Without a semicolon, or for a plain variable, ValueText applies
    // the format.
    if (fromArray && split != std::string_view::npos) {
        return std::string(on ? text.substr(0, split) : text.substr(split + 1));
    }
    return ValueText(value, format);
}

}  // namespace

// Links lead forward only, so each step searches `chain` for the area that links to the current
// one. If A has the bar and links to B, and B to C, a search from C passes B and returns A. Null
// when the links run out or come back to the start without a bar; callers then let the area stand
// as its own owner.
Handle FindScrollBarOwner(Handle chain, Handle area) {
    Handle current = area;
    for (int guard = 0; current != nullptr && guard < 256; ++guard) {
        if (BarOf(AreaOf(current)) != nullptr) return current;
        Handle linking = nullptr;
        for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
            if (IsScrollableArea(object) && AreaOf(object).nextInGroup == current) {
                linking = object;
                break;
            }
        }
        current = linking;
        if (current == area) break;
    }
    return nullptr;
}

// Sets the first row and the bar's range so that the selected row is in view, moving as little as
// possible. Nothing is redrawn here except the bar; the rows are left to the caller.
void FitScrollArea(Handle area, const ValueCell& value, const ValueCell* rowCount) {
    ActiveObject& shown = AreaOf(area);
    const int visible = VisibleRows(shown);
    int32_t maximum = 0;
    int32_t selected = 0;
    if (value.IsArray()) {
        const ArrayValue& array = AsArray(value);
        maximum = std::max(0, array.data.count - visible);
        // The selection is limited to the larger of the row count and the visible rows.
        selected = std::max(0, std::min<int32_t>(maximum + visible, array.data.current));
    } else if (rowCount != nullptr && rowCount->type != ValueType::Undefined) {
        maximum = std::max(0, RoundedMagnitude(*rowCount) - visible);
        selected = std::max(0, std::min(maximum + visible, RoundedMagnitude(value)));
    }
    // With 20 rows, 6 visible and 10 scrolled off, `maximum` is 14. Selecting row 3 gives a first
    // of 2, which puts it at the top; selecting row 18 gives 12, which puts it at the bottom; row
    // 13 is already in view and changes nothing.
    int32_t first = shown.runState1;
    if (first > maximum) first = maximum;
    if (selected - 1 < first && selected > 0) first = selected - 1;
    if (first + visible < selected) first = selected - visible;
    // The first row is kept in 16 bits, hence the upper limit here and for the bar.
    first = std::clamp<int32_t>(first, 0, 32767);
    shown.runState1 = static_cast<int16_t>(first);
    if (ControlHandle bar = BarOf(shown)) {
        // The maximum goes first, since a control holds its value within its range and would cut a
        // new value down to the old maximum.
        toolbox::SetControlMaximum(bar, std::min<int32_t>(maximum, 32767));
        toolbox::SetControlValue(bar, first);
    }
}

void RefitScrollArea(Handle area) {
    if (!IsScrollableArea(area)) return;
    const ActiveObject& shown = AreaOf(area);
    const ObjectVariable value = ReadObjectVariable(shown);
    if (value.value->IsArray()) {
        FitScrollArea(area, *value.value, nullptr);
        return;
    }
    const ObjectVariable count = NumberedVariable(shown, 0);
    FitScrollArea(area, *value.value, count.value);
}

// Fits the owner of the bar by the value of the area passed in, then gives each linked area the
// same first row. Linked areas are marked for redrawing; the owner is not, so that is left to the
// caller.
void FitLinkedScrollAreas(Handle chain, Handle area, const ValueCell& value) {
    Handle owner = FindScrollBarOwner(chain, area);
    if (owner == nullptr) owner = area;
    if (value.IsArray()) {
        FitScrollArea(owner, value, nullptr);
    } else {
        const ObjectVariable count = NumberedVariable(AreaOf(owner), 0);
        FitScrollArea(owner, value, count.value);
    }
    const int16_t first = AreaOf(owner).runState1;
    ForEachLinkedArea(owner, [&](Handle linked) {
        if (linked == owner) return;
        AreaOf(linked).runState1 = first;
        toolbox::InvalidateRect(AreaOf(linked).rect.Moved(DrawOffsetH, DrawOffsetV));
    });
}

void ScrollAreaAction(ControlHandle bar, int16_t part) {
    if (bar == nullptr) return;
    // The bar's reference value holds the area it belongs to, which is how an action finds its
    // object.
    const auto object =
        Ref32<std::remove_pointer_t<Handle>>::FromValue(toolbox::GetControlReference(bar)).Get();
    if (!IsScrollableArea(object)) return;
    const int current = toolbox::GetControlValue(bar);
    const int visible = VisibleRows(AreaOf(object));
    // The range plus the visible rows gives back the row count when the rows overflow the area: 14
    // + 6 = 20. The down arrow then stops at 14, and a page down from 10 goes to 14 instead of 16.
    const int total = toolbox::GetControlMaximum(bar) + visible;
    int next = current;
    switch (part) {
        case kUpArrowPart: next = current > 0 ? current - 1 : current; break;
        case kDownArrowPart: next = current + visible < total ? current + 1 : current; break;
        case kPageUpPart: next = std::max(0, current - visible); break;
        case kPageDownPart: next = std::max(0, std::min(total - visible, current + visible)); break;
        default: next = current; break;
    }
    // An arrow at the end of its way has nothing to do. The thumb must go on although `next`
    // equals `current`, because the tracker has moved the bar but the areas still have their old
    // first row.
    if (next == current && (part == kUpArrowPart || part == kDownArrowPart)) return;
    const bool byOneRow = part == kUpArrowPart || part == kDownArrowPart;
    if (byOneRow) toolbox::HighlightControl(bar, part);
    ForEachLinkedArea(object, [&](Handle area) {
        ActiveObject& shown = AreaOf(area);
        const ObjectVariable variable = ReadObjectVariable(shown);
        const bool pictures = variable.value->type == ValueType::PictureArray;
        const Rect rows = RowsRect(shown);
        // Set before ShowRow, which places the uncovered row by it.
        shown.runState1 = static_cast<int16_t>(next);
        // A step of one row shifts the pixels and draws just the row that appears; pages, the
        // thumb and picture arrays have the whole area redrawn.
        if (!byOneRow || pictures) {
            toolbox::InvalidateRect(rows);
            return;
        }
        const int height = RowHeightOf(shown);
        toolbox::ScrollRect(rows, 0, part == kUpArrowPart ? height : -height);
        // Going down from 4 to 5 with 6 visible rows uncovers row 11; going up from 5 to 4
        // uncovers row 5.
        const int uncovered = part == kUpArrowPart ? next + 1 : next + VisibleRows(shown);
        const Rows rowsOf = RowsOf(shown, *variable.value);
        ShowRow(area, uncovered,
                uncovered == rowsOf.selected ? RowSelection::Selected : RowSelection::Plain);
    });
    toolbox::SetControlValue(bar, next);
    if (byOneRow) toolbox::HighlightControl(bar, kNoControlPart);
}

// Draws one row at its place without erasing or checking that it is in view; ShowRow does both. A
// row outside the array draws nothing.
void DrawScrollRow(Handle area, int row, RowSelection selection) {
    const ActiveObject& shown = AreaOf(area);
    const ObjectVariable variable = ReadObjectVariable(shown);
    const bool fromArray = variable.value->IsArray();
    ValueCell value;
    if (fromArray) {
        const ArrayValue& array = AsArray(*variable.value);
        if (row < 1 || row > array.data.count) return;
        value = ViewArrayElement(array, row);
    } else {
        value = *NumberedVariable(shown, row).value;
    }
    const Rect rect = RowRect(shown, row);
    const ScopedTextState text;
    const ScopedColors colours;
    UseAreaFont(shown);
    const bool selected = selection == RowSelection::Selected;
    if (value.type == ValueType::Picture) {
        const ScopedClip clip(rect);
        DrawPictureByDisplayCode(value.block.handle, rect, kPictureAtTopLeft);
        if (selected) HighlightRectNative(rect, HighlightState::On, HighlightErase::No);
    } else {
        if (selected) BeginSelectedTextRow(rect);
        const FontInfo font = toolbox::GetFontInfo();
        // Centres the text in a set line height: a height of 20 with a font line of 16 moves the
        // baseline down by 2.
        const int offset = shown.lineHeight > 0 ? (shown.lineHeight - font.LineHeight()) / 2 : 0;
        const int baseline = rect.top + font.ascent + font.leading + offset;
        std::string line;
        if (value.type == ValueType::Boolean) {
            line = BooleanRowText(value, shown.format.View(), fromArray);
        } else {
            line = ValueText(value, shown.format.View());
            // A row shows one line, so unformatted text ends at its first carriage return.
            if (shown.format.View().empty()) line = line.substr(0, line.find('\r'));
        }
        const bool number = IsNumberType(value.type);
        // The system's alignment puts numbers on the right.
        bool right = shown.alignment == kAlignRight || (number && shown.alignment == kAlignSystem);
        // In a right-to-left system the sides swap: with system alignment, numbers go to the left
        // and text to the right.
        if (toolbox::GetSystemTextDirection() == kRightToLeft &&
            (number || shown.alignment == kAlignSystem)) {
            right = !right;
        }
        toolbox::MoveTo(right ? rect.right - 1 - toolbox::TextWidth(line) : rect.left + 1,
                        baseline);
        toolbox::DrawText(line);
    }
    if (variable.disabled) EmbossRect(rect);
}

// Applies the click's height to every linked area, so the same line is picked across all columns,
// and each area writes its own variable. A click on no row clears the selection. True when at
// least one area's selection changed; a disabled area refuses the click.
bool ClickScrollArea(Handle chain, Handle area, int16_t v) {
    if (!IsScrollableArea(area) || ReadObjectVariable(AreaOf(area)).disabled) return false;
    Handle owner = FindScrollBarOwner(chain, area);
    if (owner == nullptr) owner = area;
    bool changed = false;
    ForEachLinkedArea(owner, [&](Handle linked) {
        ActiveObject& shown = AreaOf(linked);
        const ObjectVariable variable = ReadObjectVariable(shown);
        const Rows rows = RowsOf(shown, *variable.value);
        const Rect rect = RowsRect(shown);
        // With the top at 40, a row height of 16 and 4 rows scrolled off, a click at 75 gives 35 /
        // 16 = 2, and so row 7. A point above the top is tested separately, because the division
        // rounds towards zero and would take it for the first visible row.
        int row = (v - rect.top) / RowHeightOf(shown) + shown.runState1 + 1;
        if (v < rect.top || row < 1 || row > rows.count ||
            row > shown.runState1 + VisibleRows(shown)) {
            row = 0;
        }
        if (row == rows.selected) return;
        if (rows.selected > 0 && RowIsVisible(shown, rows.selected)) {
            ShowRow(linked, rows.selected, RowSelection::Plain);
        }
        if (row > 0) ShowRow(linked, row, RowSelection::Selected);
        if (variable.value->IsArray()) {
            // The selection is part of the array value, so a copy of the array with the new
            // current row is written back.
            OwnedValue selected = OwnedValue::CopyOf(*variable.value);
            AsArray(*selected).data.current = row;
            WriteObjectVariable(shown, std::move(selected));
        } else {
            WriteObjectVariable(shown, OwnedValue::OfReal(row));
        }
        changed = true;
    });
    return changed;
}

// Works in the rectangle passed in, not at the drawing offsets, so `local` must be in the same
// coordinates. Gives the row and its rectangle, or -1 and the blank space below the last row. An
// object that is not a scrollable area leaves `rect` as it was.
int32_t ScrollAreaRowAt(Handle area, const Rect& shown, Point local, Rect& rect) {
    if (!IsScrollableArea(area)) return -1;
    const ActiveObject& shownArea = AreaOf(area);
    Rect rows = shown;
    if (BarOf(shownArea) != nullptr) rows.right = static_cast<int16_t>(rows.right - kBarWidth);
    const int height = RowHeightOf(shownArea);
    const int first = shownArea.runState1;
    const Rows counts = RowsOf(shownArea, *ReadObjectVariable(shownArea).value);
    const int row = local.v >= rows.top ? (local.v - rows.top) / height + first + 1 : 0;
    if (rows.Contains(local) && row >= 1 && row <= counts.count) {
        const int top = rows.top + (row - first - 1) * height;
        rect = Rect(top, rows.left, top + height, rows.right).Inset(1, 1);
        return row;
    }
    // With 8 rows, 5 of them scrolled off, 3 are listed, and at a height of 16 the blank space
    // starts 48 below the top.
    const int listed = std::clamp(counts.count - first, 0, VisibleRows(shownArea));
    rect = Rect(std::min<int>(rows.top + listed * height, rows.bottom), rows.left, rows.bottom,
                rows.right)
               .Inset(1, 1);
    return -1;
}

// The index counts from 1, so 0 can mean that the control is not in the array or does not belong
// to a scrollable area. If the control is listed twice, the last place counts.
int FindScrollBarIndex(ControlHandle control, const ControlHandle* madeControls, int count) {
    if (control == nullptr || madeControls == nullptr) return 0;
    int found = 0;
    for (int i = 0; i < count; ++i) {
        if (madeControls[i] != control) continue;
        const auto object =
            Ref32<std::remove_pointer_t<Handle>>::FromValue(toolbox::GetControlReference(control))
                .Get();
        if (IsScrollableArea(object)) found = i + 1;
    }
    return found;
}

}  // namespace kz
