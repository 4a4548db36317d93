/*
 * Runs the area in which a label is designed: it draws the label and turns presses, keys, drops
 * and commands into changes to its elements. LabelDesignArea sends an event on to the press, key,
 * draw or edit code, and what they share is the LabelDocument passed in. Element rects are kept at
 * full size and the mouse works in screen pixels, so ZoomToScreen and ScreenToZoom stand between
 * the two. A draw sets the zoom and labelRect that later hit tests go by. Element 0 of the
 * document is the copied element; those on the label count from 1.
 */
#include "print/labels/label_design_area.h"

#include <algorithm>
#include <cmath>
#include <ranges>
#include <vector>

#include "db/files/structure.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "print/labels/label_drawing.h"
#include "print/labels/label_elements.h"
#include "print/labels/label_storage.h"

namespace kz {
namespace {

constexpr int kHandleSize = 5;
constexpr int kLabelCorner = 16;
// A release this close to the press is a click, not a drag.
constexpr int kClickSlop = 2;
// In screen pixels, and FarEnough asks for more than this: a handle dragged by 3 changes nothing,
// one dragged by 4 resizes.
constexpr int kResizeSlop = 3;
constexpr int16_t kDuplicateOffset = 10;
// The least width and height that the arrow keys with Option may leave an element.
constexpr int16_t kSmallestEdgeMove = 2;
// Distributing keeps the first and the last, so it needs one between them.
constexpr size_t kLeastDistributed = 3;
constexpr int16_t kArrowStep = 1;
constexpr int16_t kCommandArrowStep = 10;
constexpr char kBackspace = 8;
constexpr char kDelete = 127;
constexpr char kLeftArrow = 28;
constexpr char kRightArrow = 29;
constexpr char kUpArrow = 30;
constexpr char kDownArrow = 31;
constexpr int kRefusalBeepTicks = 10;
constexpr Pattern kLightGrey{{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};

// at() throws for an index outside the vector, but index 0 passes and gives the copied element, so
// an element of the label needs 1 or more.
LabelElement& ElementOf(LabelDocument& document, int index) {
    return document.elements.at(static_cast<size_t>(index));
}

// The elements of the label, without element 0.
std::span<LabelElement> Elements(LabelDocument& document) {
    // Element 0 must exist, as an empty vector has no subspan from 1. The span goes stale once the
    // vector grows or shrinks, which is why Duplicate and TakeBackSelected go by index instead.
    return std::span(document.elements).subspan(1);
}
std::span<const LabelElement> Elements(const LabelDocument& document) {
    return std::span(document.elements).subspan(1);
}

// A corner at v 20, h 30 gives top 18, left 28, bottom 23 and right 33: 5 by 5 pixels with the
// corner in the middle. An even kHandleSize would come out one pixel larger than it says.
Rect HandleRect(Point corner) {
    return {corner.v - kHandleSize / 2, corner.h - kHandleSize / 2, corner.v + kHandleSize / 2 + 1,
            corner.h + kHandleSize / 2 + 1};
}

// Clockwise from the top left. ResizeElement relies on this order, in which the corner opposite to
// corner c is (c + 2) % 4.
std::array<Point, 4> Corners(const Rect& rect) {
    return {Point{rect.top, rect.left}, Point{rect.top, rect.right}, Point{rect.bottom, rect.right},
            Point{rect.bottom, rect.left}};
}

// Sorts the coordinates, so that a drag upwards or to the left still gives a rect whose top and
// left come first.
Rect Spanning(Point a, Point b) {
    return {std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

int ZoomedLength(const LabelDocument& document, int screen) {
    const double zoom = document.zoom > 0 ? document.zoom : 1.0;
    return static_cast<int>(std::lround(screen / zoom));
}

// While the button is down, the XOR outline follows the mouse; answers where it came up.
template <typename Outline>
Point TrackOutline(Point press, Outline outline) {
    const ScopedPen pen;
    toolbox::SetPenMode(TransferMode::SourceXor);
    toolbox::SetPenPattern(kBlackPattern);
    Point shown = press;
    // Drawing the same outline twice with XOR brings back the pixels beneath. The calls therefore
    // come in pairs with equal points: the old outline goes before `shown` changes, and the last
    // one goes after the button is up. An outline passed in must draw the same for the same two
    // points, or traces stay on the screen.
    outline(press, shown);
    while (toolbox::StillDown()) {
        const Point now = toolbox::GetMouse();
        // An unmoved mouse is skipped, as wiping and redrawing the same outline would make it
        // flicker.
        if (now == shown) continue;
        outline(press, shown);
        shown = now;
        outline(press, shown);
    }
    outline(press, shown);
    return shown;
}

void FrameSpan(Point a, Point b) {
    toolbox::FrameRect(Spanning(a, b));
}

void LineSpan(Point a, Point b) {
    toolbox::MoveTo(a.h, a.v);
    toolbox::LineTo(b.h, b.v);
}

// From h 10, v 10 to h 40, v 30 both distances have the same sign, which is Descending; to h 40, v
// 2 they differ, which is Ascending. Swapping the ends gives the same answer. Equal h is tested
// first, so a line without length counts as Vertical.
LineDirection DirectionOf(Point press, Point release) {
    if (press.h == release.h) return LineDirection::Vertical;
    if (press.v == release.v) return LineDirection::Horizontal;
    const bool descending = (release.h > press.h) == (release.v > press.v);
    return descending ? LineDirection::Descending : LineDirection::Ascending;
}

// Shift keeps squares, and lines horizontal or vertical.
Point Constrained(Point press, Point release, LabelTool tool, EventModifiers modifiers) {
    if ((modifiers & kShiftKey) == 0) return release;
    const int dh = release.h - press.h;
    const int dv = release.v - press.v;
    // A line keeps its longer direction: 40 across and 10 down becomes horizontal, and equal
    // distances become vertical.
    if (tool == LabelTool::Line) {
        return std::abs(dh) > std::abs(dv) ? Point{press.v, release.h} : Point{release.v, press.h};
    }
    // The longer side sets the square and the signs keep the way of the drag: 30 to the right and
    // 12 up becomes 30 to the right and 30 up.
    const int side = std::max(std::abs(dh), std::abs(dv));
    return {static_cast<int16_t>(press.v + (dv < 0 ? -side : side)),
            static_cast<int16_t>(press.h + (dh < 0 ? -side : side))};
}

// Converts by number, so a tool that makes a shape must have the same value as its kind in the
// other enum.
LabelElementKind KindOfTool(LabelTool tool) {
    return static_cast<LabelElementKind>(static_cast<int16_t>(tool));
}

void ClickElement(LabelDocument& document, int index, EventModifiers modifiers) {
    LabelElement& element = ElementOf(document, index);
    // Shift toggles this element and leaves the others. Without Shift, a press on an element
    // already selected changes nothing, so that several selected elements can be dragged by one of
    // them.
    if ((modifiers & kShiftKey) != 0) {
        element.selected = !element.selected;
    } else if (!element.selected) {
        DeselectAllElements(document);
        element.selected = true;
    }
    document.clickedElement = static_cast<int16_t>(index);
}

// More than the slop in one direction is enough: with a slop of 2, a move of 3 across counts, and
// 2 across with 2 down does not.
bool FarEnough(Point press, Point release, int slop) {
    return std::abs(release.h - press.h) > slop || std::abs(release.v - press.v) > slop;
}

void MoveBy(LabelElement& element, int dh, int dv) {
    element.rect = element.rect.Moved(dh, dv);
}

// Gives indexes in ascending order, which is also the order of drawing. Unlike pointers, they
// still hold after elements are appended.
std::vector<int> SelectedIndexes(const LabelDocument& document) {
    std::vector<int> indexes;
    for (int index = 1; index <= document.ElementCount(); ++index) {
        if (document.elements[static_cast<size_t>(index)].selected) indexes.push_back(index);
    }
    return indexes;
}

void Align(LabelDocument& document, LabelTool command) {
    const std::vector<int> selected = SelectedIndexes(document);
    if (selected.empty()) return;
    // `value` reads an edge or centre from a rect and `pick` keeps the larger or smaller of two.
    // The search starts from the first selected element, so the selection must not be empty here.
    const auto edge = [&](auto value, auto pick) {
        int chosen = value(ElementOf(document, selected.front()).rect);
        for (const int index : selected)
            chosen = pick(chosen, value(ElementOf(document, index).rect));
        return chosen;
    };
    const auto most = [](int a, int b) { return std::max(a, b); };
    const auto least = [](int a, int b) { return std::min(a, b); };
    // The target is worked out again for each element, and comes out the same because the element
    // that sets it does not move: right edges at 40, 70 and 55 all go to 70.
    for (const int index : selected) {
        Rect& rect = ElementOf(document, index).rect;
        switch (command) {
            case LabelTool::AlignRights:
                rect = rect.Moved(
                    edge([](const Rect& r) { return int{r.right}; }, most) - rect.right, 0);
                break;
            case LabelTool::AlignLefts:
                rect = rect.Moved(
                    edge([](const Rect& r) { return int{r.left}; }, least) - rect.left, 0);
                break;
            case LabelTool::AlignBottoms:
                rect = rect.Moved(
                    0, edge([](const Rect& r) { return int{r.bottom}; }, most) - rect.bottom);
                break;
            case LabelTool::AlignTops:
                rect =
                    rect.Moved(0, edge([](const Rect& r) { return int{r.top}; }, least) - rect.top);
                break;
            // Centres line up on the one furthest down, or furthest right in the next case, not on
            // an average: vertical centres at 20 and 50 both go to 50.
            case LabelTool::AlignVerticalCentres: {
                const int centre = edge([](const Rect& r) { return (r.top + r.bottom) / 2; }, most);
                rect = rect.Moved(0, centre - (rect.top + rect.bottom) / 2);
                break;
            }
            case LabelTool::AlignHorizontalCentres: {
                const int centre = edge([](const Rect& r) { return (r.left + r.right) / 2; }, most);
                rect = rect.Moved(centre - (rect.left + rect.right) / 2, 0);
                break;
            }
            default: break;
        }
    }
}

// The first and the last by position stay; those between get equal gaps.
void Distribute(LabelDocument& document, bool vertically) {
    std::vector<int> selected = SelectedIndexes(document);
    if (selected.size() < kLeastDistributed) return;
    const auto start = [&](int index) {
        const Rect& r = ElementOf(document, index).rect;
        return vertically ? r.top : r.left;
    };
    const auto length = [&](int index) {
        const Rect& r = ElementOf(document, index).rect;
        return vertically ? r.Height() : r.Width();
    };
    // The indexes come in drawing order, which says nothing about position, so they are sorted by
    // their top or left before the gaps are worked out.
    std::ranges::sort(selected, {}, start);
    const int first = start(selected.front());
    const int end = start(selected.back()) + length(selected.back());
    int lengths = 0;
    for (const int index : selected) lengths += length(index);
    // Elements 20 long at 0, 30 and 90 end at 110. Their lengths take 60, the two gaps share the
    // other 50, and at 25 each the elements start at 0, 45 and 90. Elements longer together than
    // the span get a negative gap and overlap by equal amounts.
    const int gap = (end - first - lengths) / static_cast<int>(selected.size() - 1);
    int at = first;
    for (const int index : selected) {
        const int by = at - start(index);
        MoveBy(ElementOf(document, index), vertically ? 0 : by, vertically ? by : 0);
        at += length(index) + gap;
    }
}

// Later elements are drawn over earlier ones, so front means the end of the vector. Both groups
// keep their own order: with B and D selected among A B C D, to the front gives A C B D, and to
// the back gives B D A C.
void Reorder(LabelDocument& document, bool toFront) {
    std::vector<LabelElement> kept;
    std::vector<LabelElement> moved;
    for (LabelElement& element : Elements(document)) {
        (element.selected ? moved : kept).push_back(std::move(element));
    }
    // Keeps the copied element and cuts off the rest, which have just been moved from, before the
    // two groups are put back behind it.
    document.elements.resize(1);
    auto& first = toFront ? kept : moved;
    auto& second = toFront ? moved : kept;
    for (auto* group : {&first, &second}) {
        for (LabelElement& element : *group) document.elements.push_back(std::move(element));
    }
}

bool Duplicate(LabelDocument& document) {
    const std::vector<int> selected = SelectedIndexes(document);
    // Counted before anything changes, so that either the whole selection is duplicated or none of
    // it. An empty selection passes and changes nothing.
    if (document.ElementCount() + std::ssize(selected) > kMostLabelElements) return false;
    for (const int index : selected) {
        // Copied before the original is deselected, so that the copy stays selected and the
        // selection passes to the copies. It is a value and not a reference because push_back may
        // move the vector's storage.
        LabelElement copy = ElementOf(document, index);
        ElementOf(document, index).selected = false;
        MoveBy(copy, kDuplicateOffset, kDuplicateOffset);
        document.elements.push_back(std::move(copy));
    }
    return true;
}

// Backspace takes the last field from a field element that has more than one; any other selected
// element becomes the copied one and goes.
void TakeBackSelected(LabelDocument& document) {
    // Runs from the end, so that erasing an element does not shift those still to come. When
    // several are erased, the one with the lowest index comes last and is left as the copied
    // element.
    for (int index = document.ElementCount(); index >= 1; --index) {
        LabelElement& element = ElementOf(document, index);
        if (!element.selected) continue;
        if (element.kind == LabelElementKind::Fields && element.fields.size() > 1) {
            // The text names the fields, so it is built anew from those left.
            element.fields.pop_back();
            element.text = FieldReferencesText(element);
            continue;
        }
        // The copy must come before the erase, after which `element` no longer refers to the same
        // element.
        document.elements.front() = element;
        document.elements.front().selected = false;
        document.elements.erase(document.elements.begin() + index);
    }
}

void RemoveSelected(LabelDocument& document) {
    std::erase_if(document.elements, [&](const LabelElement& element) {
        // Comparing addresses keeps element 0 out whatever its own flag says. Unlike Backspace,
        // this removes a field element with all its fields and leaves the copied element as it
        // was.
        return &element != &document.elements.front() && element.selected;
    });
}

bool MoveSelectionByKey(LabelDocument& document, int dh, int dv, EventModifiers modifiers) {
    // With Option the arrows move the right and bottom edges in place of the whole element.
    const bool edge = (modifiers & kOptionKey) != 0;
    for (LabelElement& element : Elements(document)) {
        if (!element.selected || !edge) continue;
        // Tests the whole selection before changing it, so that a refusal leaves the document and
        // its undo copy as they were. An element 11 wide, narrowed by the Command step of 10,
        // would be 1 wide, less than 2, and is refused.
        if (element.rect.Width() + dh < kSmallestEdgeMove ||
            element.rect.Height() + dv < kSmallestEdgeMove) {
            toolbox::SystemBeep(1);
            return false;
        }
    }
    SaveLabelUndo(document);
    for (LabelElement& element : Elements(document)) {
        if (!element.selected) continue;
        if (edge) {
            element.rect.right = static_cast<int16_t>(element.rect.right + dh);
            element.rect.bottom = static_cast<int16_t>(element.rect.bottom + dv);
        } else {
            MoveBy(element, dh, dv);
        }
    }
    return true;
}

// Centred in the area at its own size, where the label's elements would be.
void DrawLayoutFormPicture(const LabelDocument& document, const Rect& area) {
    if (document.layoutFormPicture.empty()) return;
    const Rect frame = PictureFrame(document.layoutFormPicture);
    const int top = area.top + (area.Height() - frame.Height()) / 2;
    // A picture larger than the area starts outside it and is cut by the clip that DrawDesignArea
    // has set: one 260 wide in an area 200 wide starts 30 to the left.
    const int left = area.left + (area.Width() - frame.Width()) / 2;
    const OwnedHandle picture(NewHandleFrom(document.layoutFormPicture));
    if (picture.get() == nullptr) return;
    toolbox::DrawPicture(picture.get(), {top, left, top + frame.Height(), left + frame.Width()});
}

}  // namespace

void PlaceLabelInArea(LabelDocument& document, const Rect& area) {
    // At least 1, so that the zoom below is not divided by zero for a label without a size.
    const int width = std::max<int>(document.labelWidth, 1);
    const int height = std::max<int>(document.labelHeight, 1);
    const bool fits = area.Width() >= width && area.Height() >= height;
    // A label that fits is not enlarged. One 400 wide and 200 high in an area 200 wide and 150
    // high gets the smaller of 150 / 200 and 200 / 400, which is 0.5; it shows as 200 by 100 and
    // starts 25 below the area's top.
    document.zoom = fits ? 1.0
                         : std::min(static_cast<double>(area.Height()) / height,
                                    static_cast<double>(area.Width()) / width);
    const int shownWidth = static_cast<int>(width * document.zoom);
    const int shownHeight = static_cast<int>(height * document.zoom);
    const int top = area.top + (area.Height() - shownHeight) / 2;
    const int left = area.left + (area.Width() - shownWidth) / 2;
    // The elements keep their places on the label, which is their origin.
    const int dh = left - document.labelRect.left;
    const int dv = top - document.labelRect.top;
    // The shift is measured from the labelRect of the last placing, so it must be taken before
    // that is replaced. Placing again in the same area shifts by 0, so repeated draws do not make
    // the elements drift.
    if (dh != 0 || dv != 0) {
        for (LabelElement& element : Elements(document)) MoveBy(element, dh, dv);
    }
    // The corner is where the shown label starts, but width and height stay at full size;
    // ZoomToScreen shrinks them for drawing and hit tests.
    document.labelRect = {top, left, top + height, left + width};
    document.designAreaRect = area;
}

void DrawDesignArea(const LabelDocument& document, const Rect& area) {
    const ScopedDrawingState saved;
    const ScopedClip clip(area);
    toolbox::ResetPen();
    toolbox::FillRect(area, kLightGrey);
    if (document.designAreaActive) toolbox::FrameRect(area);
    const Rect label = ZoomToScreen(document, document.labelRect);
    toolbox::EraseRoundRect(label, kLabelCorner, kLabelCorner);
    toolbox::FrameRoundRect(label, kLabelCorner, kLabelCorner);
    // With a form chosen, its picture takes the place of the elements and no handles are drawn.
    if (document.layoutForm != kNoLayoutForm) return DrawLayoutFormPicture(document, area);
    for (const LabelElement& element : Elements(document)) {
        DrawLabelElement(document, element, {}, LabelDrawing::Design, LabelColours::Own);
    }
    toolbox::ResetPen();
    // A second pass, after the elements are drawn, so that an element in front does not cover the
    // handles of one behind it.
    for (const LabelElement& element : Elements(document)) {
        if (!element.selected) continue;
        for (const Point corner : Corners(ZoomToScreen(document, element.rect))) {
            toolbox::PaintRect(HandleRect(corner));
        }
    }
}

std::optional<int> ElementAt(const LabelDocument& document, Point point) {
    // Searches from the last drawn to the first, so that the element in front wins where several
    // overlap.
    for (int index = document.ElementCount(); index >= 1; --index) {
        const Rect shown =
            ZoomToScreen(document, document.elements[static_cast<size_t>(index)].rect);
        // Inset by -1 widens the shown rect by a pixel on each side, which makes thin lines easier
        // to hit.
        if (shown.Inset(-1, -1).Contains(point)) return index;
    }
    return std::nullopt;
}

std::optional<HandleHit> HandleAt(const LabelDocument& document, Point point) {
    for (int index = document.ElementCount(); index >= 1; --index) {
        const LabelElement& element = document.elements[static_cast<size_t>(index)];
        // Handles belong to selected elements, and an unselected element lying over one does not
        // hide it. The target is a pixel wider on each side than the 5 by 5 square drawn.
        if (!element.selected) continue;
        const std::array<Point, 4> corners = Corners(ZoomToScreen(document, element.rect));
        for (int corner = 0; corner < 4; ++corner) {
            if (HandleRect(corners[static_cast<size_t>(corner)]).Inset(-1, -1).Contains(point)) {
                return HandleHit{index, corner};
            }
        }
    }
    return std::nullopt;
}

void MoveSelection(LabelDocument& document, Point press, Point release) {
    // Converted once for the whole selection, so that rounding cannot change the distances between
    // the elements moved.
    const int dh = ZoomedLength(document, release.h - press.h);
    const int dv = ZoomedLength(document, release.v - press.v);
    for (LabelElement& element : Elements(document)) {
        if (element.selected) MoveBy(element, dh, dv);
    }
}

void ResizeElement(LabelDocument& document, HandleHit handle, Point release) {
    LabelElement& element = ElementOf(document, handle.element);
    const std::array<Point, 4> corners = Corners(ZoomToScreen(document, element.rect));
    // The opposite corner stays where it is: dragging corner 1, the top right, holds corner 3, the
    // bottom left. A drag past it turns the rect over, and Spanning sorts the edges again.
    const Point opposite = corners[static_cast<size_t>((handle.corner + 2) % 4)];
    Rect spanned = ScreenToZoom(document, Spanning(opposite, release));
    if (element.kind == LabelElementKind::Line) {
        // A rect cannot tell its two diagonals apart, so a line keeps its direction in
        // `justification`, which has to be set again when the drag turns it over.
        element.justification = static_cast<int16_t>(DirectionOf(opposite, release));
    }
    // Keeps the element at least 1 by 1 when the release is level with the opposite corner.
    spanned.right = std::max<int16_t>(spanned.right, static_cast<int16_t>(spanned.left + 1));
    spanned.bottom = std::max<int16_t>(spanned.bottom, static_cast<int16_t>(spanned.top + 1));
    element.rect = spanned;
}

void MakeShape(LabelDocument& document, LabelTool tool, Point press, Point release,
               EventModifiers modifiers, const LabelElement& look) {
    // Comes first, because both the line's direction and the rect below are taken from the
    // constrained release.
    release = Constrained(press, release, tool, modifiers);
    SaveLabelUndo(document);
    LabelElement made = look;
    made.kind = KindOfTool(tool);
    if (tool == LabelTool::Line) {
        made.justification = static_cast<int16_t>(DirectionOf(press, release));
    }
    const Rect rect = ScreenToZoom(document, Spanning(press, release));
    // The look is a whole element and may bring content with it, which a shape does not have.
    made.text.clear();
    made.fields.clear();
    made.picture.clear();
    // At least 3 by 3, so that a plain click with a shape tool still makes something to see and
    // take hold of: a click at 50, 50 reaches to 53, 53.
    made.rect = {rect.top, rect.left, std::max<int>(rect.bottom, rect.top + 3),
                 std::max<int>(rect.right, rect.left + 3)};
    if (document.ElementCount() >= kMostLabelElements) {
        toolbox::SystemBeep(kRefusalBeepTicks);
        return;
    }
    DeselectAllElements(document);
    made.selected = true;
    document.elements.push_back(std::move(made));
    // Back to the selection tool, so that the next press can move the new shape and does not draw
    // another.
    document.tool = static_cast<int16_t>(LabelTool::Selection);
}

void SelectWithin(LabelDocument& document, const Rect& screen, EventModifiers modifiers) {
    const bool inside = (modifiers & kOptionKey) != 0;
    for (LabelElement& element : Elements(document)) {
        const Rect shown = ZoomToScreen(document, element.rect);
        const Rect common = shown.Intersection(screen);
        // With Option an element must lie wholly inside the dragged rect, where the common part
        // equals its shown rect; otherwise an overlap is enough. The flag is set either way, so
        // the earlier selection is replaced.
        element.selected = inside ? common == shown : !common.IsEmpty();
    }
}

bool PressDesignArea(LabelDocument& document, Point press, EventModifiers modifiers,
                     const LabelElement& look) {
    if (document.layoutForm != kNoLayoutForm) return false;
    const auto tool = static_cast<LabelTool>(document.tool);
    // Handles come before elements and whatever the tool, as they reach outside their element and
    // may lie over another one.
    if (const std::optional<HandleHit> handle = HandleAt(document, press)) {
        const Point release = TrackOutline(press, FrameSpan);
        if (!FarEnough(press, release, kResizeSlop)) return false;
        SaveLabelUndo(document);
        ResizeElement(document, *handle, release);
        return true;
    }
    const std::optional<int> hit = ElementAt(document, press);
    // With a drawing tool a press on an element passes on to the code below, so that a shape can
    // be started on top of another.
    if (hit && tool == LabelTool::Selection) {
        ClickElement(document, *hit, modifiers);
        const Rect shown = ZoomToScreen(document, ElementOf(document, *hit).rect);
        // The outline shows the pressed element alone, though the whole selection moves on
        // release.
        const Point release = TrackOutline(press, [&](Point from, Point to) {
            toolbox::FrameRect(shown.Moved(to.h - from.h, to.v - from.v));
        });
        // A click without a drag still answers true, since it may have changed the selection, but
        // it moves nothing and writes no undo copy.
        if (!FarEnough(press, release, kClickSlop)) return true;
        SaveLabelUndo(document);
        MoveSelection(document, press, release);
        return true;
    }
    DeselectAllElements(document);
    const bool line = tool == LabelTool::Line;
    const Point release = TrackOutline(press, line ? LineSpan : FrameSpan);
    if (tool == LabelTool::Selection) {
        SelectWithin(document, Spanning(press, release), modifiers);
    } else {
        MakeShape(document, tool, press, release, modifiers, look);
    }
    return true;
}

std::optional<int> FieldDropTarget(const LabelDocument& document, Point point, FieldType type) {
    if (document.layoutForm != kNoLayoutForm) return std::nullopt;
    const std::optional<int> hit = ElementAt(document, point);
    if (!hit) return std::nullopt;
    const LabelElement& element = document.elements[static_cast<size_t>(*hit)];
    // Just the element in front is asked: one that takes no such field hides a field element
    // beneath it.
    if (element.kind != LabelElementKind::Fields || !ElementAcceptsField(element, type)) {
        return std::nullopt;
    }
    return hit;
}

bool DropField(LabelDocument& document, Point point, TableNumber table, FieldNumber field,
               EventModifiers modifiers, const LabelElement& look) {
    if (document.layoutForm != kNoLayoutForm) {
        toolbox::SystemBeep(kRefusalBeepTicks);
        return false;
    }
    const FieldType type = TableFields(table).Field(field).type;
    // Dropped on a field element that accepts the type, the field joins that element, on a new
    // line with Shift. Elsewhere it becomes an element of its own at the point.
    if (const std::optional<int> target = FieldDropTarget(document, point, type)) {
        const bool newLine = (modifiers & kShiftKey) != 0;
        AddFieldToElement(document, *target, table, field,
                          newLine ? FieldPlacement::NewLine : FieldPlacement::SameLine);
        return true;
    }
    if (!LabelAcceptsFieldType(type)) return false;
    // ScreenToZoom converts rects, so the point goes in as an empty one and comes back as its top
    // left.
    const Rect at = ScreenToZoom(document, {point.v, point.h, point.v, point.h});
    return AddFieldElement(document, table, field, at.TopLeft(), look).has_value();
}

bool DropText(LabelDocument& document, Point point, std::string_view text,
              const LabelElement& look) {
    if (document.layoutForm != kNoLayoutForm) {
        toolbox::SystemBeep(kRefusalBeepTicks);
        return false;
    }
    if (text.empty()) return false;
    const Rect at = ScreenToZoom(document, {point.v, point.h, point.v, point.h});
    const std::optional<int> made = AddTextElement(document, text, at.TopLeft(), look);
    if (!made) return false;
    // The new text is left as the one selected element, so that the next change of look or move
    // applies to it.
    DeselectAllElements(document);
    ElementOf(document, *made).selected = true;
    return true;
}

bool RunLabelCommand(LabelDocument& document, LabelTool command, EventModifiers) {
    SaveLabelUndo(document);
    switch (command) {
        case LabelTool::DistributeVertically: Distribute(document, true); return true;
        case LabelTool::DistributeHorizontally: Distribute(document, false); return true;
        case LabelTool::BringToFront: Reorder(document, true); return true;
        case LabelTool::SendToBack: Reorder(document, false); return true;
        case LabelTool::Duplicate: return Duplicate(document);
        // Commands not named above go to Align, whose own default leaves the elements where they
        // are.
        default: Align(document, command); return true;
    }
}

namespace {

// The first selected element becomes the copied one.
bool CopySelection(LabelDocument& document) {
    for (const LabelElement& element : Elements(document)) {
        if (!element.selected) continue;
        document.elements.front() = element;
        // Element 0 is kept unselected, so that a paste decides for itself what is selected.
        document.elements.front().selected = false;
        return true;
    }
    return false;
}

// A copy of the copied element, appended as the only selection.
bool PasteCopiedElement(LabelDocument& document) {
    // The kind of element 0 tells whether there is anything to paste; nothing is changed before
    // this and the count have been tested.
    if (document.elements.front().kind == LabelElementKind::NothingCopied) return false;
    if (document.ElementCount() >= kMostLabelElements) {
        toolbox::SystemBeep(kRefusalBeepTicks);
        return false;
    }
    SaveLabelUndo(document);
    DeselectAllElements(document);
    LabelElement copy = document.elements.front();
    copy.selected = true;
    document.elements.push_back(std::move(copy));
    return true;
}

// Command with a letter: select all, copy the first selected element, duplicate, paste the copy.
bool CommandKey(LabelDocument& document, char key) {
    // Setting the bit 0x20 makes a capital small, so 'D', 0x44, becomes 0x64, 'd', and the letters
    // work with Shift or Caps Lock too.
    switch (key | 0x20) {
        case 'a': SelectAllElements(document); return true;
        // True says that the key was a command, not that something was selected to copy; pasting
        // below answers in the same way.
        case 'c': CopySelection(document); return true;
        case 'd': return RunLabelCommand(document, LabelTool::Duplicate, 0);
        case 'v': PasteCopiedElement(document); return true;
        default: return false;
    }
}

// The scrap's data of that type, empty when it has none.
ByteVector ScrapData(FourCharCode type) {
    const OwnedHandle data(toolbox::NewHandle(0));
    // GetScrap sizes the handle to the data and answers its length, or a negative error when the
    // type is not there, so 0 and below both count as empty.
    if (data.get() == nullptr || toolbox::GetScrap(data.get(), type) <= 0) return {};
    const std::span<const uint8_t> bytes = HandleBytes(data.get());
    return {bytes.begin(), bytes.end()};
}

// A picture on the scrap becomes a picture element, else a text a text element, both at the
// label's corner; else the copied element comes again.
bool PasteFromScrap(LabelDocument& document) {
    const Point corner = document.labelRect.TopLeft();
    if (ByteVector picture = ScrapData("PICT"_code); !picture.empty()) {
        return AddPictureElement(document, std::move(picture), corner).has_value();
    }
    if (const ByteVector text = ScrapData("TEXT"_code); !text.empty()) {
        const std::string_view shown(reinterpret_cast<const char*>(text.data()), text.size());
        // The text takes its look from the copied element, which stands at the front.
        return AddTextElement(document, shown, corner, document.elements.front()).has_value();
    }
    return PasteCopiedElement(document);
}

bool EditDesignArea(LabelDocument& document, DesignAreaEvent event) {
    switch (event) {
        case DesignAreaEvent::Undo: UndoLabelChange(document); return true;
        case DesignAreaEvent::Cut: return SelectedCount(document) > 0;
        case DesignAreaEvent::Copy:
            if (!CopySelection(document)) return false;
            // An emptied scrap makes the next Paste fall through to the copied element; a picture
            // or text left there would be pasted in its place. When nothing is selected the scrap
            // is left alone.
            static_cast<void>(toolbox::ClearScrap());
            return true;
        case DesignAreaEvent::Paste: return PasteFromScrap(document);
        case DesignAreaEvent::Clear: RemoveAllLabelElements(document); return true;
        case DesignAreaEvent::SelectAll: SelectAllElements(document); return true;
        default: return false;
    }
}

}  // namespace

bool DesignAreaKey(LabelDocument& document, char key, EventModifiers modifiers) {
    // The arrows, 28 to 31, and Backspace, 8, lie below the space and go on to the switch, which
    // is how Command with an arrow gets the step of 10. So does a key that CommandKey does not
    // take, such as Delete.
    if ((modifiers & kCommandKey) != 0 && key > ' ' && CommandKey(document, key)) return true;
    const int16_t step = (modifiers & kCommandKey) != 0 ? kCommandArrowStep : kArrowStep;
    switch (key) {
        case kBackspace:
            SaveLabelUndo(document);
            TakeBackSelected(document);
            return true;
        case kDelete:
            SaveLabelUndo(document);
            RemoveSelected(document);
            return true;
        case kLeftArrow: return MoveSelectionByKey(document, -step, 0, modifiers);
        case kRightArrow: return MoveSelectionByKey(document, step, 0, modifiers);
        case kUpArrow: return MoveSelectionByKey(document, 0, -step, modifiers);
        case kDownArrow: return MoveSelectionByKey(document, 0, step, modifiers);
        default: return false;
    }
}

namespace {

void ApplyToElement(LabelElement& element, LabelAttribute attribute, int16_t value,
                    EventModifiers modifiers) {
    // Pen and back colours each set two values of the element. With Shift the second, `colour` or
    // the fill's background, stays as it was.
    const bool keepOther = (modifiers & kShiftKey) != 0;
    const auto shown = [](int16_t item) {
        return item == kNoPatternItem ? PatternShown::Hidden : PatternShown::Shown;
    };
    switch (attribute) {
        case LabelAttribute::PenColour:
            element.penColour = LabelColourOfItem(value);
            if (!keepOther) element.colour = element.penColour;
            return;
        case LabelAttribute::BackColour: {
            const int16_t code = LabelColourOfItem(value);
            // The background's sign holds whether its pattern is shown, so a new colour takes over
            // the old sign and does not bring a hidden pattern back.
            element.frameBackground = WithSignOf(element.frameBackground, code);
            if (!keepOther) element.fillBackground = WithSignOf(element.fillBackground, code);
            return;
        }
        case LabelAttribute::PenWidth: element.penWidth = std::max<int16_t>(value, 0); return;
        case LabelAttribute::FramePattern:
            // The item for no pattern leaves the stored pattern in place and just marks it hidden
            // through the background's sign.
            if (value != kNoPatternItem) element.framePattern = LabelPatternOfItem(value);
            element.frameBackground = SignedBackground(element.frameBackground, shown(value));
            return;
        case LabelAttribute::FillPattern:
            if (value != kNoPatternItem) element.fillPattern = LabelPatternOfItem(value);
            element.fillBackground = SignedBackground(element.fillBackground, shown(value));
            return;
        case LabelAttribute::FontSize:
        case LabelAttribute::Font:
        case LabelAttribute::Style:
            if (!element.HasText()) return;
            if (attribute == LabelAttribute::FontSize) {
                element.fontSize = std::max<int16_t>(value, 1);
            } else if (attribute == LabelAttribute::Font) {
                element.fontNumber = value;
                element.fontName =
                    std::string(toolbox::GetFontName(value).View().substr(0, kLabelNameLength));
            } else {
                element.style = static_cast<uint8_t>(value);
            }
            // Size, font and style all change the height the text needs, so the three share this
            // step: the top stays and the bottom follows.
            element.rect.bottom =
                static_cast<int16_t>(element.rect.top + ElementTextHeight(element));
            return;
        case LabelAttribute::Justification:
            if (element.HasText()) element.justification = value;
            return;
    }
}

}  // namespace

// Gives each selected element the change, writing the undo copy first; a change that leaves every
// element as it was keeps the copy, so that a pop-up's choice that reaches the selection a second
// time does not take the way back from the change it made.
template <typename Change>
void ChangeSelection(LabelDocument& document, Change change) {
    // Changes are found by comparing with this copy, which then also serves as the state to go
    // back to.
    const LabelDocument before = document;
    for (LabelElement& element : Elements(document)) {
        if (element.selected) change(element);
    }
    if (document.elements == before.elements) return;
    SaveLabelUndo(before);
    // Nothing is drawn here; the flag stays set until LabelDesignArea handles a Draw.
    document.redrawPending = true;
}

void ApplyFormatToSelection(LabelDocument& document, std::string_view format) {
    ChangeSelection(document, [&](LabelElement& element) {
        if (element.HasText()) element.format = std::string(format.substr(0, kLabelNameLength));
    });
}

void ApplyAttributeToSelection(LabelDocument& document, LabelAttribute attribute, int16_t value,
                               EventModifiers modifiers) {
    ChangeSelection(document, [&](LabelElement& element) {
        ApplyToElement(element, attribute, value, modifiers);
    });
}

void ApplyLookToSelection(LabelDocument& document, const LabelLook& look) {
    ChangeSelection(document, [&](LabelElement& element) { GiveLook(element, look); });
}

bool LabelDesignArea(LabelDocument& document, const DesignAreaCall& call) {
    switch (call.event) {
        case DesignAreaEvent::MouseDown:
            return PressDesignArea(
                document, call.where, call.modifiers,
                call.look != nullptr ? *call.look : LabelDocument::NewDefaultElement());
        case DesignAreaEvent::KeyDown:
        case DesignAreaEvent::AutoKey:
            // Elements are not shown while a form fills the label, so keys must not change them
            // unseen.
            return document.layoutForm == kNoLayoutForm &&
                   DesignAreaKey(document, call.key, call.modifiers);
        case DesignAreaEvent::Draw:
            // An area without width or height would give a zoom of 0, so it is refused before the
            // label is placed.
            if (call.area.IsEmpty()) return false;
            // Placing comes before drawing, which uses the zoom and labelRect set here, as do the
            // presses that follow.
            PlaceLabelInArea(document, call.area);
            DrawDesignArea(document, call.area);
            document.redrawPending = false;
            return true;
        default: return EditDesignArea(document, call.event);
    }
}

void SelectAllElements(LabelDocument& document) {
    for (LabelElement& element : Elements(document)) element.selected = true;
}

void DeselectAllElements(LabelDocument& document) {
    for (LabelElement& element : Elements(document)) element.selected = false;
}

int SelectedCount(const LabelDocument& document) {
    // Counts without element 0, so the copied element does not make an empty selection look
    // filled.
    return static_cast<int>(std::ranges::count_if(Elements(document), &LabelElement::selected));
}

}  // namespace kz
