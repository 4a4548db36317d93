/*
 * Draws the check box and radio looks, drop-downs, combo boxes and tab strips, and tracks clicks
 * on check boxes, radios and strips. A draw or track call reads the object's variable, turns it
 * into a state, a text or a StripItems, and paints shifted by the drawing offsets. Tab strips keep
 * their layout in the object between calls: MeasureStrip sets the band height, flags and first
 * shown item, DrawStrip records which tab was cut, and TrackStrip relies on both. Width sums in
 * measuring, drawing and tracking have to agree, or clicks land on the wrong tab.
 */
#include "forms/drawing/choice_objects.h"

#include <cmath>
#include <vector>

#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "foundation/window/drawing.h"
#include "language/formats/alpha_formats.h"
#include "language/values/arrays.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/script.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/drawing/emboss.h"
#include "ui/toolkit/drawing/system_colors.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_drawing.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/pictures/recolouring.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

using namespace active_type;

// DrawStripArrows shows these two icons by halves, so each icon carries both arrows, and a half is
// greyed by taking it from the disabled one.
constexpr int kArrowsIcon = 803;
constexpr int kArrowsDisabledIcon = 805;
constexpr int kDownArrowIcon = 806;

// Colour codes of the looks' shades.
constexpr int32_t kTextShade = -1;
constexpr int32_t kDisabledShade = -2;
constexpr int32_t kShadowShade = -3;
constexpr int32_t kLightShade = -4;
constexpr int32_t kMidShade = -5;
constexpr int32_t kHighlightShade = -6;

// Compares the look's number and not the drawer itself; the metrics of combo boxes and the edges
// of tabs both hang on this test.
bool IsGreyLook(LookDrawer drawer) {
    return GetLookNumber(drawer) == look_number::kGrey;
}

// The pen paints the end point too, so callers stop at right - 1 or bottom - 1 to stay inside a
// rectangle.
void Line(int h1, int v1, int h2, int v2) {
    toolbox::MoveTo(h1, v1);
    toolbox::LineTo(h2, v2);
}

void Shade(int32_t code, LookDrawer look) {
    SetForeColorFromCode(code, look);
}

// Has to run before any text is measured or drawn, since TextWidth and GetFontInfo answer for the
// port's current font.
void SetObjectFont(const ActiveObject& object) {
    toolbox::SetTextFont(object.font);
    toolbox::SetTextSize(object.size);
    toolbox::SetTextFace(object.style);
}

// The state a click starts from. It asks for exactly 1 and not merely non-zero: a longint 1 or a
// real 1.4, which rounds to 1, is on, while a longint 2 is off. Infinity and NaN are ruled out
// first because lround has no defined result for them.
bool TracksOn(const ValueCell& value) {
    if (value.type == ValueType::Longint) return value.longint == 1;
    if (value.type == ValueType::Real)
        return std::isfinite(value.real) && std::lround(value.real) == 1;
    return false;
}

// The new value comes from the variable and not from the tracked state: a longint 0 becomes 1 and
// anything else 0. A real is rounded first, so 0.4 counts as off and becomes 1.0, as do NaN and
// infinity. The numeric kinds keep their type; a variable of another type is replaced by a real 1.
OwnedValue Toggled(const ValueCell& value) {
    switch (value.type) {
        case ValueType::Longint: return OwnedValue::OfLongint(value.longint == 0 ? 1 : 0);
        case ValueType::Real: {
            const bool off = !std::isfinite(value.real) || std::lround(value.real) == 0;
            return OwnedValue::OfReal(off ? 1.0 : 0.0);
        }
        case ValueType::EightByte: return ValueOfSameKind(value, value.eightByte.low == 0 ? 1 : 0);
        default: return OwnedValue::OfReal(1.0);
    }
}

// The key of a radio group: the first letter of the variable's name, upper-cased, after the
// prefix "rb" that the names of radio buttons may carry, so that rbA1 and rbA2 are one group and
// rbB1 another.
char RadioKey(const ActiveObject& object) {
    constexpr std::string_view kRadioPrefix = "RB";
    std::string_view name = object.variableName;
    // The strict comparison keeps a letter for the key after the prefix is removed: rbA1 gives A,
    // whereas a variable named just rb keeps its name and gives R.
    if (name.size() > kRadioPrefix.size() && UppercaseChar(name[0]) == kRadioPrefix[0] &&
        UppercaseChar(name[1]) == kRadioPrefix[1]) {
        name.remove_prefix(kRadioPrefix.size());
    }
    // An empty name gives 0, so unnamed radio buttons share one group.
    return name.empty() ? 0 : UppercaseChar(name[0]);
}

// Turns off the other radio buttons of the group, walking the chain from the handle given to its
// end. The chosen button is skipped, so its own value can be written before or after this call.
void ResetRadioGroup(Handle chosen, Handle chain) {
    const ActiveObject& radio = ObjectAs<ActiveObject>(chosen);
    const char key = RadioKey(radio);
    for (Handle handle = chain; handle != nullptr; handle = ObjectOf(handle).next) {
        // The kind is tested before the cast below, because the chain also holds objects that are
        // not active objects.
        if (handle == chosen || ObjectOf(handle).kind != FormObjectKind::Active) continue;
        const ActiveObject& other = ObjectAs<ActiveObject>(handle);
        if (other.objectType != kBevelRadioButton || RadioKey(other) != key) continue;
        const ValueCell& value = *ReadObjectVariable(other).value;
        const bool on = value.type == ValueType::EightByte ? value.eightByte.low != 0
                        : value.type == ValueType::Real
                            ? std::isfinite(value.real) && std::lround(value.real) != 0
                            : value.type == ValueType::Longint && value.longint != 0;
        // A button that is already off is neither written nor redrawn, which spares the window
        // needless updates.
        if (!on) continue;
        // Writes 0 in the variable's own type, so a real stays a real and an eight-byte value
        // stays one.
        WriteObjectVariable(other, ValueOfSameKind(value, 0));
        toolbox::InvalidateRect(other.rect.Moved(DrawOffsetH, DrawOffsetV));
    }
}

// Lightens the face colour of what lies under the box, as a button that is pushed in shows.
void LightenUnder(const Rect& rect) {
    Port& port = CurrentPort();
    // The effect works on pixels already in the surface, so it is left out while a picture is
    // being recorded or the port has its own drawing procedures.
    if (port.picture || port.procs != nullptr) return;
    // Limits the copy to the part of the box inside the port, where there are pixels to read.
    const Rect area = rect.Intersection(port.portRect);
    if (area.IsEmpty()) return;
    // Source and destination are the same spot, so the pixels go through a separate copy. When no
    // copy can be made the box stays as it is.
    std::optional<Image> copy = Image::CopyOf(port.surface, area);
    if (!copy) return;
    const ScopedClip clip(area);
    // CopyBits tints what it copies with the port's colours; black on white leaves the pixels' own
    // colours for the lightening step to work on.
    const ScopedColors colours(kBlackColor, kWhiteColor);
    // The bits procedure does the lightening while the copy is drawn back, and it is in force
    // until the end of this scope.
    const InstalledBitsProc lighten(FaceLightenBits);
    toolbox::CopyBits(*copy, port.surface, copy->bounds, area);
}

// Whether the item is enabled by the boolean array named after the object's variable with "_".
bool ItemEnabled(const ActiveObject& object, int index) {
    // For a variable named tabs the array is tabs_, looked up among the interprocess or the
    // process variables as the object's own variable is.
    PString31 name(object.variableName);
    name.Append("_");
    const ValueCell& bits =
        object.interprocess != 0 ? GetVariableValue(name) : GetProcessVariableValue(name);
    // Items are enabled by default: with no such boolean array all of them are, and with an array
    // of 2 elements the third item still is.
    if (bits.type != ValueType::BooleanArray) return true;
    const ArrayValue& array = AsArray(bits);
    if (index > array.data.count) return true;
    return ViewArrayElement(array, index).boolean != 0;
}

// Loads the icon, draws it and disposes of it again, so nothing is kept between calls. An icon
// that cannot be loaded draws nothing.
void PlotIcon(int id, const Rect& area) {
    ColorIcon* icon = toolbox::GetColorIcon(id);
    if (icon == nullptr) return;
    DrawColorIconSystemColors(area, *icon);
    toolbox::DisposeColorIcon(icon);
}

// The icon's natural size placed at the given corner, or an empty rectangle when it cannot be
// loaded. The bounds are copied out before the icon is disposed of.
Rect IconRect(int id, int left, int top) {
    ColorIcon* icon = toolbox::GetColorIcon(id);
    if (icon == nullptr) return {};
    const Rect bounds = icon->Bounds();
    toolbox::DisposeColorIcon(icon);
    return {top, left, top + bounds.Height(), left + bounds.Width()};
}

// The items of a strip: the elements of an array, or the rows of a live hierarchical list.
class StripItems {
public:
    // Keeps references to the object and the value, so both must outlive it. The count and
    // selection are taken once, here; texts and icons are read afresh at each call. A value that
    // is neither an array nor a number gives no items.
    StripItems(const ActiveObject& object, const ValueCell& value)
        : object_(object), value_(value) {
        if (value.IsArray()) {
            const ArrayValue& array = AsArray(value);
            count_ = std::max(array.data.count, 0);
            selected_ = array.data.current;
        } else if (value.type == ValueType::Longint || value.type == ValueType::Real) {
            // A list is held as a number. A real loses its fraction, so 12.7 refers to list 12,
            // and NaN or infinity becomes 0, since converting them to an integer is undefined.
            const int32_t reference =
                value.type == ValueType::Longint
                    ? value.longint
                    : static_cast<int32_t>(std::isfinite(value.real) ? value.real : 0);
            list_ = HierListFromReference(reference);
            if (list_ != nullptr) {
                // The rows are brought up to date before they are counted; the count then comes
                // from asking for row 1, 2 and so on until there is none.
                UpdateHierListRows(list_);
                while (HierListRowItem(list_, count_ + 1) != nullptr) ++count_;
                selected_ = list_->selectedRow;
            }
        }
    }

    int Count() const { return count_; }
    bool IsList() const { return list_ != nullptr; }
    HierList* List() const { return list_; }
    // From 1; the first item when the selection is out of range.
    int Selected() const { return selected_ >= 1 && selected_ <= count_ ? selected_ : 1; }

    // Empty when the item has no text to show, since the answer of GetStripItem is dropped here.
    std::string Text(int index) const {
        std::string text;
        GetStripItem(object_, value_, index, text);
        return text;
    }
    // Arrays have no icons and answer 0, which IconSize turns into a zero size.
    int32_t Icon(int index) const {
        const HierListItem* item = list_ != nullptr ? HierListRowItem(list_, index) : nullptr;
        return item != nullptr ? item->icon : 0;
    }

private:
    const ActiveObject& object_;
    const ValueCell& value_;
    HierList* list_ = nullptr;
    int count_ = 0;
    int selected_ = 0;
};

// An icon number of 0 means no icon, so a width above 0 serves elsewhere as the test for having
// one.
Point IconSize(int32_t icon) {
    return icon != 0 ? GetItemIconSize(icon) : Point{};
}

// The width of an item's cell as the strip draws it.
int CellWidth(const StripItems& items, int index, bool iconsOnly) {
    // Follows the same sum as PlaceTab, without the 2 added to the selected tab. A text 40 wide
    // with an icon 16 wide takes 40 + 10 + 16 + 2 = 68, or 26 with icons only. The object's font
    // must already be set.
    const Point icon = IconSize(items.Icon(index));
    if (iconsOnly) return icon.h + 10;
    return toolbox::TextWidth(items.Text(index)) + 10 + (icon.h > 0 ? icon.h + 2 : 0);
}

// One tab of a strip; answers the x of the next tab, or -1 when this one was cut at the arrows.
struct TabPlace {
    int index = 0;
    // Measured from the strip's left edge and not the port's; DrawTab hands back the value for the
    // next tab.
    int x = 0;
    bool selected = false;
    // The selected tab overlaps both neighbours, so each neighbour leaves out the edge that would
    // cross it.
    bool previousSelected = false;
    bool nextSelected = false;
    bool enabled = true;
    int32_t icon = 0;
};

// What the tabs of one drawing share. The rectangle is already moved by the drawing offsets, and
// the height and flags come from MeasureStrip.
struct StripGeometry {
    Rect rect;
    int bandHeight = 0;
    bool tooWide = false;
    bool iconsOnly = false;
    LookDrawer look = nullptr;
};

// Where one tab lies on the strip: its edges, and whether it was cut at the arrows.
struct TabBox {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    bool cut = false;
};

// The selected tab reaches 2 further right, over its neighbour's edge.
TabBox PlaceTab(const StripGeometry& strip, const TabPlace& tab, std::string_view text) {
    const Rect& object = strip.rect;
    TabBox box{.top = object.top, .left = object.left + tab.x};
    const Point icon = IconSize(tab.icon);
    // With the strip at 100, x 0, a text 40 wide and no icon, the tab runs from 100 to 150, or to
    // 152 when selected.
    box.right = box.left + (strip.iconsOnly ? 0 : toolbox::TextWidth(text)) + 10;
    if (icon.h > 0) box.right += icon.h + (strip.iconsOnly ? 0 : 2);
    // Room for the arrows is kept back just when the strip is too wide; a tab reaching into it is
    // cut there and ends the drawing loop.
    if (strip.tooWide && box.right > object.right - kStripArrowRoom) {
        box.right = object.right - kStripArrowRoom;
        box.cut = true;
    }
    box.bottom = box.top + strip.bandHeight - 2;
    // Added after the cut, so a selected tab that was cut still reaches 2 past the limit.
    if (tab.selected) box.right += 2;
    return box;
}

// A tab that is not selected stands behind the band's line, 2 lower and 2 further in.
void LowerTab(const StripGeometry& strip, TabBox& box) {
    // The edges are copied because the lines below are placed from the tab's position before it is
    // moved.
    const int top = box.top, left = box.left, bottom = box.bottom, right = box.right;
    if (IsGreyLook(strip.look)) {
        // Restores the port's colours at the end of this branch, so the grey background does not
        // leak into later drawing.
        const ScopedColors colours;
        toolbox::SetBackgroundColor(GetGreyLevel(4));
        toolbox::EraseRect(Rect(top + 3, left + 3, bottom + 2, right - 1));
        Shade(kTextShade, strip.look);
        Line(left + 1, bottom + 2, right - 1, bottom + 2);
        Shade(kHighlightShade, strip.look);
        Line(left, bottom + 3, right - 1, bottom + 3);
    } else {
        Shade(kHighlightShade, strip.look);
        Line(left, bottom + 2, right - 1, bottom + 2);
    }
    // Just the top and left move. The right edge stays, so the place of the next tab does not
    // depend on this step.
    box.top += 2;
    box.left += 2;
}

// The tab's left edge and top, with a bevelled corner unless the selected tab to its left covers
// it, and its right edge: ragged where it was cut, left to the selected tab to its right.
void DrawTabEdges(const StripGeometry& strip, const TabPlace& tab, const TabBox& box) {
    const bool grey = IsGreyLook(strip.look);
    const int top = box.top, left = box.left, right = box.right;
    // The selected tab's sides run 2 further down, through the band's line, so that it opens onto
    // the panel below.
    const int bottom = box.bottom, edgeBottom = bottom + (tab.selected ? 2 : 0);
    Shade(grey ? (tab.previousSelected ? kShadowShade : kTextShade) : kHighlightShade, strip.look);
    if (!tab.previousSelected) {
        Line(left, edgeBottom, left, top + 2);
        Line(left, top + 2, left + 2, top);
    } else {
        Line(left + 1, top + 1, left + 2, top);
    }
    Line(left + 2, top, right - 2, top);
    if (grey) {
        Shade(tab.selected ? kLightShade : kMidShade, strip.look);
        if (!tab.previousSelected) Line(left + 1, edgeBottom, left + 1, top + 2);
        Line(left + 2, top + 1, right - 3, top + 1);
    }
    if (box.cut) {
        Shade(kShadowShade, strip.look);
        // Offsets of the torn edge, one for each dash of 2 pixels with a gap of 1. From a top of
        // 10 the dashes cover 10 to 11, 13 to 14, 16 to 17 and 19 to 20, shifted by 0, 1, 0 and
        // -1, and then the pattern repeats.
        static constexpr int kRagged[] = {0, 1, 0, -1};
        for (int v = top, step = 0; v <= bottom - 2; v += 3, ++step) {
            const int edge = right - 2 + kRagged[step % 4];
            Line(edge, v, edge, std::min(v + 1, bottom - 2));
        }
    } else if (!tab.nextSelected) {
        Shade(kShadowShade, strip.look);
        Line(right - 2, top, right - 2, edgeBottom);
        Shade(kTextShade, strip.look);
        Line(right - 1, top + 2, right - 1, edgeBottom);
    }
}

// The tab's icon, then its text, which is embossed when the tab is disabled and left to a tip
// when the strip shows icons only.
void DrawTabLabel(const StripGeometry& strip, const TabPlace& tab, const TabBox& box,
                  std::string_view text) {
    // LowerTab has moved the other tabs 2 to the right, so this inset keeps a label at the same
    // place across whether its tab is selected or not: left + 3 + 2 in both cases.
    const int inset = tab.selected ? 2 : 0;
    const int height = strip.bandHeight;
    int left = box.left;
    if (const Point icon = IconSize(tab.icon); icon.h > 0) {
        const int iconLeft = left + 3 + inset;
        const int iconTop = box.top + (height - icon.v) / 2;
        DrawItemIcon(tab.icon, Rect(iconTop, iconLeft, iconTop + icon.v, iconLeft + icon.h),
                     tab.enabled ? IconState::Enabled : IconState::Disabled, IconHighlight::None);
        // The same step of icon width plus 2 that CellWidth counts, so the text that follows fits
        // its cell.
        left += icon.h + 2;
    }
    if (strip.iconsOnly) return;
    const FontInfo font = toolbox::GetFontInfo();
    const int textLeft = left + 3 + inset;
    const int baseline = box.top + (height - font.LineHeight()) / 2 + font.ascent + font.leading;
    // Runs to the tab's right edge, so the text of a cut tab is fitted to the part that shows.
    const int room = box.right - textLeft;
    if (tab.enabled) {
        Shade(kTextShade, strip.look);
        toolbox::MoveTo(textLeft, baseline);
        DrawTextFitted(text, room);
        return;
    }
    // The offset copy is drawn first, so that the second one lies whole on top of it and the pair
    // looks engraved.
    Shade(kDisabledShade, strip.look);
    toolbox::MoveTo(textLeft + 1, box.bottom - font.descent + 1);
    DrawTextFitted(text, room);
    Shade(kShadowShade, strip.look);
    toolbox::MoveTo(textLeft, baseline);
    DrawTextFitted(text, room);
}

// The band's line from the tab's right edge to the strip's end, drawn after the selected tab and
// after one cut at the arrows, so that the tabs behind them do not cross it.
void DrawBandAfterTab(const StripGeometry& strip, const TabBox& box) {
    const Rect& object = strip.rect;
    const int bottom = box.bottom;
    if (IsGreyLook(strip.look)) {
        Shade(kTextShade, strip.look);
        Line(box.right, bottom + 2, object.right - 2, bottom + 2);
        Shade(kHighlightShade, strip.look);
        Line(box.right, bottom + 3, object.right - 2, bottom + 3);
    } else {
        Shade(kHighlightShade, strip.look);
        Line(box.right, bottom + 2, object.right - 1, bottom + 2);
    }
}

// Draws one tab in a fixed order: a tab behind the band is lowered first, because its edges and
// label are placed from the moved box. The x handed back includes the selected tab's extra 2,
// which TrackStrip adds as well.
int DrawTab(const StripGeometry& strip, const TabPlace& tab, std::string_view text) {
    TabBox box = PlaceTab(strip, tab, text);
    if (!tab.selected) LowerTab(strip, box);
    DrawTabEdges(strip, tab, box);
    DrawTabLabel(strip, tab, box, text);
    if (tab.selected || box.cut) DrawBandAfterTab(strip, box);
    return box.cut ? -1 : box.right - strip.rect.left;
}

// Draws the left, bottom and right sides below the band. The top side is left to the tabs, through
// LowerTab and DrawBandAfterTab, so that it can stay open under the selected tab.
void DrawPanelFrame(const StripGeometry& strip) {
    const Rect& r = strip.rect;
    const int b = r.top + strip.bandHeight;
    if (IsGreyLook(strip.look)) {
        Shade(kTextShade, strip.look);
        Line(r.left, b + 1, r.left, r.bottom - 2);
        Line(r.left + 1, r.bottom - 1, r.right - 2, r.bottom - 1);
        Line(r.right - 1, r.bottom - 2, r.right - 1, b + 1);
        Shade(kHighlightShade, strip.look);
        Line(r.left + 1, b + 1, r.left + 1, r.bottom - 2);
        Shade(kShadowShade, strip.look);
        Line(r.right - 2, b + 1, r.right - 2, r.bottom - 2);
        Line(r.right - 2, r.bottom - 2, r.left + 2, r.bottom - 2);
    } else {
        SetLookRoleForeColor(20, strip.look);
        Line(r.left, b, r.left, r.bottom - 1);
        SetLookRoleForeColor(21, strip.look);
        Line(r.right - 2, b, r.right - 2, r.bottom - 2);
        Line(r.right - 2, r.bottom - 2, r.left, r.bottom - 2);
        SetLookRoleForeColor(22, strip.look);
        Line(r.right - 1, b, r.right - 1, r.bottom - 1);
        Line(r.right - 1, r.bottom - 1, r.left, r.bottom - 1);
    }
}

// The strip's scroll arrows are one icon at the band's right end, reaching kStripArrowHeight above
// the band's foot: its left half goes back, its right half on.
constexpr int kStripArrowsIconSize = 32;
// Shared by DrawStripArrows and TrackStrip, so that the arrow drawn and the arrow hit are the same
// half.
constexpr int kStripArrowWidth = kStripArrowsIconSize / 2;
constexpr int kStripArrowHeight = 16;

// The box ends 1 past the strip's right edge, and TrackStrip uses the same offset. With a strip
// top of 0 and a band of 25, it starts at 9.
void DrawStripArrows(const StripGeometry& strip, bool canGoBack, bool canGoOn) {
    const int right = strip.rect.right + 1;
    const int top = strip.rect.top + strip.bandHeight - kStripArrowHeight;
    const Rect box{top, right - kStripArrowsIconSize, top + kStripArrowsIconSize, right};
    const int left = canGoBack ? kArrowsIcon : kArrowsDisabledIcon;
    const int rightIcon = canGoOn ? kArrowsIcon : kArrowsDisabledIcon;
    const Rect iconArea = IconRect(left, box.left, box.top);
    // When both directions are in the same state one plot is enough. Otherwise the whole icon is
    // plotted twice in the same place, each time clipped to one half.
    if (left == rightIcon) {
        PlotIcon(left, iconArea);
    } else {
        {
            const ScopedClip clip(Rect(box.top, box.left, box.bottom, box.left + kStripArrowWidth));
            PlotIcon(left, iconArea);
        }
        // The block above has ended the first clip by now, so the right half is not limited by the
        // left one.
        const ScopedClip clip(Rect(box.top, box.left + kStripArrowWidth, box.bottom, box.right));
        PlotIcon(rightIcon, iconArea);
    }
    toolbox::ResetPen();
}

}  // namespace

// Draws the box from the variable's present value and writes nothing back to it. A bevel button
// holds no state, so it is drawn as off whatever its variable contains.
void DrawCheckBox(ActiveObject& object, const Rect& rect) {
    const ObjectVariable variable = ReadObjectVariable(object);
    if (variable.disabled) EmbossRect(rect);
    // An eight-byte value is on when it is not 0, as the toggle leaves it.
    const bool on = object.objectType != kBevelButton && ValueIsOn(*variable.value);
    SetObjectFont(object);
    LookMessage message = FillActiveLookMessage(object, LookPart::BevelButton, rect);
    message.value = on ? 1 : 0;
    // The message comes filled in as enabled, so a disabled object has to clear the flags.
    message.flags = variable.disabled ? 0 : look_flag::kEnabled;
    // Done before the look draws, so that the button's border and title go on top of the lightened
    // area.
    if (on) LightenUnder(rect);
    SendLookMessage(message, object.lookDrawer);
}

// Follows a click through the look and stores the new state. True means that the look reported a
// result other than 0, even if the state did not change; false leaves the variable as it was.
bool TrackCheckBox(Handle handle, Handle chain, const Rect& rect, BevelTracking tracking) {
    const ActiveObject& object = ObjectAs<ActiveObject>(handle);
    const ObjectVariable variable = ReadObjectVariable(object);
    if (variable.disabled) return false;
    const ValueCell& value = *variable.value;
    const bool state = object.objectType != kBevelButton && TracksOn(value);
    const bool toggles = tracking == BevelTracking::Toggles;
    // A radio button that is on cannot be clicked off, so it is not tracked at all unless the
    // caller asks for toggling.
    if (object.objectType == kBevelRadioButton && state && !toggles) return false;
    LookMessage message = FillActiveLookMessage(object, LookPart::BevelButton, rect);
    // The message was filled in for drawing; this turns it into a request to track the mouse.
    message.message = static_cast<int16_t>(LookMessageCode::Track);
    message.value = state ? 1 : 0;
    message.flags = (object.entryFlags[2] & 1) != 0 ? 66 : look_flag::kEnabled;
    message.flags2 = toggles ? look_flag2::kToggles : 0;
    SendLookMessage(message, object.lookDrawer);
    if (message.result == 0) return false;
    // The look hands the state back in the same field it was given in. The variable is written
    // just when that state differs from the one the click began with.
    if ((message.value != 0) != state) {
        WriteObjectVariable(object, Toggled(value));
        // Buttons of the same key are turned off once the chosen one is on; the reset passes over
        // the chosen one.
        if (object.objectType == kBevelRadioButton) ResetRadioGroup(handle, chain);
    }
    return true;
}

// For an object from 0 to 100 the text runs from 2 to 71 in a grey combo box and from 2 to 82 in
// the others. The difference is the room for the button, which is wider in the grey look.
Rect ComboTextRect(const ActiveObject& object, const Rect& rect) {
    Rect text = rect.Inset(2, 2);
    const bool greyCombo = IsGreyLook(object.lookDrawer) && object.objectType == kComboBox;
    text.right = static_cast<int16_t>(text.right - (greyCombo ? 27 : 16));
    return text;
}

// Tests the position across and not the height, so the caller must know that the point lies on the
// object's row. The offset brings the point to the object's own unmoved rectangle.
bool HitDropDownButton(const ActiveObject& object, Point point, int horizontalOffset) {
    // Callers pass a point this far off for no point at all.
    constexpr int16_t kNearestNoPoint = -999;
    if (point.h < kNearestNoPoint || point.v < kNearestNoPoint) return false;
    const bool greyCombo = IsGreyLook(object.lookDrawer) && object.objectType == kComboBox;
    const int h = point.h + horizontalOffset;
    // With a right edge of 200 the button covers 175 to 199 in a grey combo box and 184 to 199 in
    // the others; the right edge itself is outside.
    return h >= object.rect.right - (greyCombo ? 25 : 16) && h < object.rect.right;
}

namespace {

// The text a drop-down shows: its array's selected element, or its list's selected row.
std::string DropDownText(ActiveObject& object, const ValueCell& value) {
    std::string text;
    if (value.IsArray()) {
        // A selection of 0 is passed on as it stands and reads element 0 of the array.
        GetStripItem(object, value, AsArray(value).data.current, text);
    } else if (const StripItems items(object, value); items.IsList()) {
        // Asks the list for its selected row and not Selected, which falls back to the first item:
        // a list with no selection shows no text.
        if (items.List()->selectedRow >= 1) text = items.Text(items.List()->selectedRow);
    }
    return text;
}

// Look 4's combo box: its pop-up button at the right and a sunken frame around its text, which
// shows the focus. The area left for the text.
Rect DrawGreyComboFrame(ActiveObject& object, const Rect& rect, bool disabled) {
    LookMessage button = FillActiveLookMessage(
        object, LookPart::PopUpList, Rect(rect.top, rect.right - 23, rect.bottom, rect.right));
    button.flags = disabled ? 0 : look_flag::kEnabled;
    static const PString255 kNoTitle;
    // The message is filled with the object's format as its title, which must not appear on the
    // button.
    button.SetTitle(kNoTitle);
    SendLookMessage(button, object.lookDrawer);
    const Rect textArea = ComboTextRect(object, rect);
    LookMessage frame = FillActiveLookMessage(object, LookPart::FieldFrame, textArea);
    frame.variant = look_variant::kSunken;
    // The focus shows while the object's flag is set and its window is in front, so a window
    // behind shows none.
    if ((object.runState1 & 1) != 0 && PortWindowIsActive()) frame.flags |= look_flag::kFocused;
    SendLookMessage(frame, object.lookDrawer);
    return textArea;
}

// Any other: a raised box in the system's colours with the arrow icon at its right. The area left
// for the text.
Rect DrawDropDownBox(const Rect& rect) {
    constexpr int kIconSize = 16;
    // The background fills the rectangle, so it has to come before the frame and the bevel lines.
    PaintLookBackground(rect, GetLookDrawer(3));
    SetForeSystemColor(SystemColorIndex::Frame);
    toolbox::FrameRect(rect);
    SetForeSystemColor(SystemColorIndex::InnerHighlight);
    Line(rect.left + 1, rect.bottom - 2, rect.left + 1, rect.top + 1);
    Line(rect.left + 1, rect.top + 1, rect.right - 2, rect.top + 1);
    SetForeSystemColor(SystemColorIndex::Shadow);
    Line(rect.right - 2, rect.top + 1, rect.right - 2, rect.bottom - 2);
    Line(rect.right - 2, rect.bottom - 2, rect.left + 1, rect.bottom - 2);
    const int iconTop = rect.top + (rect.Height() - kIconSize) / 2;
    PlotIcon(kDownArrowIcon, IconRect(kDownArrowIcon, rect.right - kIconSize, iconTop));
    SetBlackOnWhite();
    // The 18 at the right keeps the text clear of the 16 wide arrow icon.
    return Rect(rect.top + 2, rect.left + 4, rect.bottom - 2, rect.right - 18);
}

// The text in the object's font, aligned as it asks and centred on the area's height.
void DrawDropDownText(const ActiveObject& object, const std::string& text, const Rect& textArea,
                      bool disabled) {
    const ScopedClip clip(textArea);
    SetObjectFont(object);
    toolbox::SetTextMode(TransferMode::SourceOr);
    if (disabled) SetForeSystemColor(SystemColorIndex::DisabledText);
    int alignment = object.alignment;
    // System alignment turns into right alignment when the system's text runs from right to left;
    // otherwise it falls through to the left, as does any value not named here.
    if (alignment == kAlignSystem && toolbox::GetSystemTextDirection() == kRightToLeft)
        alignment = kAlignRight;
    // Limited to the area, so a long text starts at the left edge under each alignment: 80 wide in
    // an area of 60 counts as 60 and leaves nothing to shift.
    const int width = std::min(toolbox::TextWidth(text), textArea.Width());
    int left = textArea.left;
    if (alignment == kAlignRight) left = textArea.right - width;
    if (alignment == kAlignCentre) left = textArea.left + (textArea.Width() - width) / 2;
    const FontInfo font = toolbox::GetFontInfo();
    toolbox::MoveTo(left, textArea.top + (textArea.Height() - font.LineHeight()) / 2 + font.ascent +
                              font.leading);
    DrawTextFitted(text, textArea.Width());
    SetBlackOnWhite();
}

}  // namespace

// Box, text and emboss go in this order, so that the emboss of a disabled object covers the text
// as well.
void DrawDropDown(ActiveObject& object, const Rect& rect) {
    const ObjectVariable variable = ReadObjectVariable(object);
    const std::string text = DropDownText(object, *variable.value);
    const Rect textArea = IsGreyLook(object.lookDrawer) && object.objectType == kComboBox
                              ? DrawGreyComboFrame(object, rect, variable.disabled)
                              : DrawDropDownBox(rect);
    if (!text.empty()) DrawDropDownText(object, text, textArea, variable.disabled);
    if (variable.disabled) EmbossRect(rect);
}

// The array types whose elements GetStripItem turns into text; an array of another type, such as a
// boolean one, is refused there.
bool IsListArrayType(ValueType type) {
    switch (type) {
        case ValueType::RealArray:
        case ValueType::IntegerArray:
        case ValueType::LongintArray:
        case ValueType::DateArray:
        case ValueType::TextArray:
        case ValueType::FixedStringArray: return true;
        default: return false;
    }
}

// The cell receives a copy of the value even when the answer is false, so the caller must check
// the answer before using it as an array. Changes to the copy do not reach the variable.
bool GetListObjectArray(const ActiveObject& object, OwnedValue& cell) {
    cell = OwnedValue::CopyOf(*ReadObjectVariable(object).value);
    return IsListArrayType(cell->type);
}

// Answers false and leaves the text untouched when there is no such item, so a caller has to start
// with a text it can live with.
bool GetStripItem(const ActiveObject& object, const ValueCell& value, int index,
                  std::string& text) {
    // Just negative indexes are refused: 0 goes on to the array's element 0, which a drop-down
    // without a selection asks for.
    if (index < 0) return false;
    if (!value.IsArray()) {
        if (value.type != ValueType::Longint && value.type != ValueType::Real) return false;
        HierList* list = HierListFromReference(
            value.type == ValueType::Longint
                ? value.longint
                : static_cast<int32_t>(std::isfinite(value.real) ? value.real : 0));
        const HierListItem* item = list != nullptr ? HierListRowItem(list, index) : nullptr;
        if (item == nullptr) return false;
        text = std::string(item->text.View().substr(0, kHierItemTextRoom));
        return true;
    }
    const ArrayValue& array = AsArray(value);
    if (index > array.data.count || !IsListArrayType(value.type)) return false;
    text = ValueText(ViewArrayElement(array, index), object.format);
    return true;
}

// Works out the band's height, whether the tabs fit, and the first item to show. The results stay
// in the object's run state, where DrawStrip and TrackStrip read them.
void MeasureStrip(ActiveObject& object) {
    // A strip not measured before, or one that showed icons only, starts again from the first
    // item; any other keeps the place it was scrolled to.
    if ((object.runState0b & strip_state::kMeasured) == 0 ||
        (object.runState0b & strip_state::kIconsOnly) != 0) {
        object.runState1 = 1;
    }
    // An assignment and not an addition, so the too-wide and icons-only flags of an earlier
    // measuring are cleared before they are decided again.
    object.runState0b = strip_state::kMeasured;
    const ScopedTextState textState;
    SetObjectFont(object);
    const FontInfo font = toolbox::GetFontInfo();
    const StripItems items(object, *ReadObjectVariable(object).value);
    // The right edge of every cell, from the strip's left: however many tabs there are.
    std::vector<int> edges;
    edges.reserve(static_cast<size_t>(items.Count()));
    int total = 0;
    int iconsTotal = 0;
    int tallestIcon = 0;
    bool everyRowHasAnIcon = true;
    for (int i = 1; i <= items.Count(); ++i) {
        total += CellWidth(items, i, false);
        edges.push_back(total);
        const Point icon = IconSize(items.Icon(i));
        tallestIcon = std::max<int>(tallestIcon, icon.v);
        everyRowHasAnIcon = everyRowHasAnIcon && icon.h > 0;
        iconsTotal += icon.h + 10;
    }
    // The taller of the text line and the tallest icon, plus 5: a line of 16 with an icon of 20
    // gives 25.
    object.runState0a = static_cast<int16_t>(std::max(font.LineHeight(), tallestIcon) + 5);
    // Holds back the 2 by which the selected tab is wider than its cell.
    const int room = object.rect.Width() - 2;
    if (total <= room || items.Count() < 1) return;
    // Before scrolling is resorted to, texts are dropped if that makes the strip fit. Each row
    // needs an icon for this, since a tab without one would be left blank.
    if (items.IsList() && everyRowHasAnIcon && iconsTotal <= room) {
        object.runState0b |= strip_state::kIconsOnly;
        return;
    }
    object.runState0b |= strip_state::kTooWide;
    const int selected = items.Selected();
    // The selected item lies before the first one shown, so the strip scrolls back to start with
    // it.
    if (object.runState1 > selected) {
        object.runState1 = static_cast<int16_t>(selected);
        return;
    }
    // Items count from 1 and the vector from 0, so an item of 0 must never get here; the tests on
    // selected and runState1 see to that.
    const auto edge = [&](int item) { return edges[static_cast<size_t>(item - 1)]; };
    const int selectedWidth = edge(selected) - (selected > 1 ? edge(selected - 1) : 0);
    const int shown = object.rect.Width() - selectedWidth - 40;
    // Moves the first item on until the selected one comes into reach. With a width of 300 and six
    // cells of 60, shown is 300 - 60 - 40 = 200; for item 6 the distances are 300, 240 and then
    // 180, so the strip starts at item 3.
    while (object.runState1 < selected && object.runState1 >= 1 &&
           edge(selected) - edge(object.runState1) >= shown) {
        ++object.runState1;
    }
}

void DrawStrip(ActiveObject& object, const Rect& rect) {
    if (object.runState0b == strip_state::kFromFirstItem) object.runState1 = 1;
    // Measuring happens once and is kept, so whatever changes the items, the font or the width
    // must clear the measured flag to get a new layout.
    if ((object.runState0b & strip_state::kMeasured) == 0) MeasureStrip(object);
    const ScopedTextState textState;
    SetObjectFont(object);
    // Built after the measuring above, which sets the height and both flags it reads.
    StripGeometry strip{rect, object.runState0a, (object.runState0b & strip_state::kTooWide) != 0,
                        (object.runState0b & strip_state::kIconsOnly) != 0, object.lookDrawer};
    const Rect band{rect.top, rect.left, rect.top + strip.bandHeight + 2, rect.right};
    if (object.noBackground == 0) PaintLookBackground(band, object.lookDrawer);
    DrawPanelFrame(strip);
    if (!CurrentPort().clip.Intersects(band)) return;
    // Zero means that no tab was cut. The loop stores the number of the cut tab here, and
    // TrackStrip takes it as the sign that there is more to scroll to.
    object.textScroll = 0;
    const StripItems items(object, *ReadObjectVariable(object).value);
    int selected = items.Selected();
    // A selected item scrolled off the left counts as none, as tabs number from 1 and 0 matches
    // none of them.
    if (selected < object.runState1) selected = 0;
    toolbox::SetTextMode(TransferMode::SourceOr);
    const int first = std::max<int>(object.runState1, 1);
    int x = 0;
    for (int i = first; i <= items.Count(); ++i) {
        const TabPlace tab{.index = i,
                           .x = x,
                           .selected = i == selected,
                           .previousSelected = i - 1 == selected && i > first,
                           .nextSelected = i + 1 == selected,
                           .enabled = ItemEnabled(object, i),
                           .icon = items.Icon(i)};
        x = DrawTab(strip, tab, items.Text(i));
        // The cut tab is the last one drawn; the items after it have no room left.
        if (x < 0) {
            object.textScroll = static_cast<int16_t>(i);
            break;
        }
    }
    // Put back for drawing that expects the copying text mode; the loop needed the mode that
    // leaves the background alone.
    toolbox::SetTextMode(TransferMode::SourceCopy);
    if (strip.tooWide) DrawStripArrows(strip, first > 1, object.textScroll != 0);
    SetBlackOnWhite();
}

// Answers true when the click selected another item. Scrolling answers false although it redraws
// the band, as the variable has not changed. It depends on the layout and cut tab left by the last
// measuring and drawing.
bool TrackStrip(ActiveObject& object, Point point) {
    const Rect rect = object.rect.Moved(DrawOffsetH, DrawOffsetV);
    const int bandHeight = object.runState0a;
    if (point.v <= rect.top + 1 || point.v >= rect.top + bandHeight) return false;
    const Rect band{rect.top, rect.left, rect.top + bandHeight + 2, rect.right};
    const bool canScroll = object.textScroll != 0 || object.runState1 > 1;
    const int arrowsRight = rect.right + 1;
    // The arrows are tested before the tabs because they lie over the band. With a right edge of
    // 300 they take 269 to 300: from 285 the click goes on, before that it goes back.
    if (canScroll && point.v >= rect.top + bandHeight - kStripArrowHeight &&
        point.h >= arrowsRight - kStripArrowsIconSize && point.h <= rect.right) {
        if (point.h >= arrowsRight - kStripArrowWidth) {
            // Goes on just while a tab is cut, so the strip cannot scroll past its last item.
            if (object.textScroll != 0) ++object.runState1;
        } else if (object.runState1 > 1) {
            --object.runState1;
        }
        toolbox::InvalidateRect(band);
        return false;
    }
    // The slot itself is needed and not a copy of the value, because the selection is written into
    // the variable's own array.
    VariableSlot* slot = FindVariableSlot({object.variableName, object.interprocess != 0
                                                                    ? VariableScope::Interprocess
                                                                    : VariableScope::Process});
    if (slot == nullptr) return false;
    const StripItems items(object, slot->value);
    const ScopedTextState textState;
    SetObjectFont(object);
    const bool iconsOnly = (object.runState0b & strip_state::kIconsOnly) != 0;
    const int selected = items.Selected();
    int right = rect.left;
    for (int i = std::max<int>(object.runState1, 1); i <= items.Count(); ++i) {
        // Adds up the same widths as the drawing, from the first shown item. With the strip at 100
        // and a first cell of 50, a click at 149 hits it and one at 150 goes to the next tab.
        right += CellWidth(items, i, iconsOnly) + (i == selected ? 2 : 0);
        if (right <= point.h) continue;
        // A click on the tab already selected or on a disabled one changes nothing and reports
        // nothing.
        if (i == selected || !ItemEnabled(object, i)) return false;
        if (items.IsList()) {
            SelectHierListItem(items.List(), HierListRowItem(items.List(), i), ExpandSelected::No,
                               0);
        } else {
            AsArray(slot->value).data.current = static_cast<int16_t>(i);
        }
        // The selection was changed in place, past the usual writing of a variable, so the slot
        // has to be told.
        slot->MarkChanged();
        // The tab chosen was the one cut at the arrows, so the strip moves on by one item to show
        // more of it.
        if (i == object.textScroll) ++object.runState1;
        toolbox::InvalidateRect(band);
        return true;
    }
    return false;
}

}  // namespace kz
