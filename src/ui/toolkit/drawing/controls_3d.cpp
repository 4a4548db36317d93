/*
 * Draws push buttons, check boxes and radio pairs in the system colours: the buttons line by line,
 * the glyphs from cached colour icons. A button drawer paints face and edges, puts the port's
 * colours back and hands the same rectangle to its title drawer, so an enabled title appears in
 * the port's own foreground colour. Check items and radio pairs turn their state into a glyph
 * index, plot that icon and set the label beside it. The title helpers leave their colours in the
 * port, so the drawers that call them save the colours first and restore them at the end.
 */
#include "ui/toolkit/drawing/controls_3d.h"

#include <array>
#include <memory>

#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "ui/toolkit/drawing/system_colors.h"
#include "ui/toolkit/looks/look_colours.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

using enum SystemColorIndex;

constexpr int kGlyphSide = 12;
constexpr int kFirstGlyphIcon = 130;
// Titles start 4 pixels past the 12-pixel glyph, so the focus frame, which begins 2 pixels before
// the title, stays clear of the glyph.
constexpr int kCheckTitleOffset = 16;
constexpr int kRadioPairTitleOffset = 20;
constexpr int kRadioPairGap = 40;

// The pen stays at the second point, so a following LineTo can carry the line on, as the square
// button's shadow does.
void Line(int h1, int v1, int h2, int v2) {
    toolbox::MoveTo(h1, v1);
    toolbox::LineTo(h2, v2);
}

// Grey, embossed or plain: the title at (h, v) in the or mode.
void DrawEmbossedTitle(PStringView title, int h, int v, bool disabled) {
    // The highlight copy goes down first, one pixel lower and to the right; the grey title then
    // covers all but its edge. In the other order the highlight would cut into the title.
    if (disabled) {
        SetForeSystemColor(OuterHighlight);
        toolbox::MoveTo(h + 1, v + 1);
        toolbox::DrawString(title);
        SetForeSystemColor(DisabledText);
    }
    toolbox::MoveTo(h, v);
    toolbox::DrawString(title);
}

struct TitlePlace {
    int h = 0;
    int v = 0;
    int width = 0;
    int height = 0;
};

// Needs the port's font to be set already. The baseline lies a third of the text height below the
// middle: in a rectangle 20 high with ascent 9 and descent 3, v is top + 10 + 4, so the text spans
// top + 5 to top + 17.
TitlePlace CentreTitle(const Rect& rect, PStringView title) {
    const FontInfo font = toolbox::GetFontInfo();
    TitlePlace place;
    place.width = toolbox::StringWidth(title);
    place.height = font.ascent + font.descent;
    place.h = rect.left + rect.Width() / 2 - place.width / 2;
    place.v = rect.top + rect.Height() / 2 + place.height / 3;
    return place;
}

// The check and radio glyphs are kept for the life of the program once loaded.
struct GlyphCache {
    // A unique_ptr whose deleter is a function pointer has no default constructor, so each of the
    // eight slots must be given its deleter here.
    std::array<std::unique_ptr<ColorIcon, void (*)(ColorIcon*)>, 8> icons{
        {{nullptr, toolbox::DisposeColorIcon},
         {nullptr, toolbox::DisposeColorIcon},
         {nullptr, toolbox::DisposeColorIcon},
         {nullptr, toolbox::DisposeColorIcon},
         {nullptr, toolbox::DisposeColorIcon},
         {nullptr, toolbox::DisposeColorIcon},
         {nullptr, toolbox::DisposeColorIcon},
         {nullptr, toolbox::DisposeColorIcon}}};
};

}  // namespace

void DrawRoundedButtonTitle(const Rect& rect, int16_t state, bool disabled, PStringView title) {
    const TitlePlace place = CentreTitle(rect, title);
    // A pressed title moves one pixel down and right, so its clip area reaches one pixel further:
    // in a button 20 high it ends at 18 instead of 17.
    const int inset = state == 1 ? 2 : 3;
    const Rect area{rect.top + 3, rect.left + 3, rect.bottom - inset, rect.right - inset};
    const bool clip = place.width >= area.Width() || place.height >= area.Height();
    ScopedClip clipped(clip ? Region(area) : kEverywhere);
    if (state == -1 || state == 0) {
        // When the grey equals the face colour the title would vanish, so it keeps the port's
        // foreground colour instead.
        if (disabled && GetSystemColor(Face) != GetSystemColor(DisabledText)) {
            SetForeSystemColor(DisabledText);
        }
        if (!disabled) SetBackSystemColor(Face);
        toolbox::MoveTo(place.h, place.v);
    } else if (state == 1) {
        SetBackSystemColor(Face);
        toolbox::MoveTo(place.h + 1, place.v + 1);
    }
    // The or mode draws only the letters and leaves the painted face around them.
    toolbox::SetTextMode(TransferMode::SourceOr);
    toolbox::DrawString(title);
    toolbox::SetTextMode(TransferMode::SourceCopy);
}

void DrawRoundedPushButton(const Rect& rect, const PushButtonLook& look, PStringView title) {
    ScopedPen pen;
    ColorSaveRecord saved;
    SaveColors(saved);
    toolbox::ResetPen();
    const int t = rect.top, l = rect.left, b = rect.bottom, r = rect.right;
    if (look.isDefault) {
        SetForeSystemColor(Frame);
        // The default ring lies one pixel outside the rectangle, so the caller must leave room for
        // it and include it when erasing.
        toolbox::FrameRoundRect(rect.Inset(-1, -1), 4, 4);
    }
    if (look.state == -1 || look.state == 0) {
        SetForeSystemColor(Face);
        SetBackSystemColor(Face);
        toolbox::PaintRoundRect(rect, 4, 4);
        RestoreColors(saved);
        SetForeSystemColor(Frame);
        toolbox::FrameRoundRect(rect, 4, 4);
        // Two nested shadow edges go along the bottom and right, then two highlights along the top
        // and left. The highlights stop a pixel short, so the corners stay in shadow: with l = 0
        // and r = 60 the lowest shadow runs from 1 to 58 and the top highlight from 1 to 57.
        SetForeSystemColor(Shadow);
        Line(l + 1, b - 2, r - 2, b - 2);
        Line(r - 2, b - 2, r - 2, t + 1);
        Line(l + 2, b - 3, r - 3, b - 3);
        Line(r - 3, b - 3, r - 3, t + 2);
        SetForeSystemColor(InnerHighlight);
        Line(l + 1, t + 1, r - 3, t + 1);
        Line(l + 1, t + 1, l + 1, b - 3);
        Line(l + 2, t + 2, r - 4, t + 2);
        Line(l + 2, t + 2, l + 2, b - 4);
    } else if (look.state == 1) {
        // The pressed button is drawn one pixel smaller on each side, with a single shadow at the
        // top and left and no highlight, so it seems to sink.
        const Rect inner = rect.Inset(1, 1);
        SetForeSystemColor(Face);
        SetBackSystemColor(Face);
        toolbox::PaintRoundRect(inner, 4, 4);
        RestoreColors(saved);
        SetForeSystemColor(Frame);
        toolbox::FrameRect(inner);
        SetForeSystemColor(Shadow);
        Line(l + 2, t + 2, r - 3, t + 2);
        Line(l + 2, t + 2, l + 2, b - 3);
    }
    if (look.focused) {
        SetForeSystemColor(Frame);
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::FrameRect(rect.Inset(3, 3));
        toolbox::SetPenPattern(kBlackPattern);
    }
    // The title drawer takes the port's foreground for an enabled title, so the edge colours must
    // be gone before the call; the second restore undoes what the title itself set.
    RestoreColors(saved);
    DrawRoundedButtonTitle(rect, look.state, look.disabled, title);
    RestoreColors(saved);
}

void DrawSquareButtonTitle(const Rect& rect, int16_t state, bool disabled, PStringView title) {
    ScopedTextState text;
    const TitlePlace place = CentreTitle(rect, title);
    const Rect area = rect.Inset(2, 2);
    const bool clip = place.width >= area.Width() || place.height > area.Height();
    ScopedClip clipped(clip ? Region(area) : kEverywhere);
    SetBackSystemColor(Face);
    toolbox::SetTextMode(TransferMode::SourceOr);
    // The embossed title ignores the pressed shift. The text mode is still put back on this early
    // return, by the scope object above.
    if (disabled) return DrawEmbossedTitle(title, place.h, place.v, true);
    if (state == 1) {
        toolbox::MoveTo(place.h + 1, place.v + 1);
    } else if (state == -1 || state == 0) {
        toolbox::MoveTo(place.h, place.v);
    }
    toolbox::DrawString(title);
}

void DrawSquarePushButton(const Rect& rect, const PushButtonLook& look, PStringView title) {
    ScopedPen pen;
    ColorSaveRecord saved;
    SaveColors(saved);
    toolbox::ResetPen();
    SetBackSystemColor(Face);
    toolbox::EraseRect(rect);
    Rect edges = rect;
    if (look.isDefault) {
        SetForeSystemColor(Frame);
        toolbox::FrameRect(edges);
        // Here the default frame takes the outermost pixel inside the rectangle, and the edges and
        // focus frame move in by one to make room.
        edges = edges.Inset(1, 1);
    }
    if (look.focused) {
        SetForeSystemColor(Frame);
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::FrameRect(edges.Inset(3, 3));
        // The edges below are drawn with the same pen and would come out dotted if the grey
        // pattern stayed.
        toolbox::SetPenPattern(kBlackPattern);
    }
    if (look.isDefault && look.state != 0) {
        SetForeSystemColor(Shadow);
        toolbox::FrameRect(edges);
    } else {
        // Each frame is partly covered by the next. With edges of 60 by 20 the first keeps only
        // column 59 and row 19; the highlight frame, one pixel shorter, keeps column 0 and row 0;
        // the shadow then covers its right and bottom sides at column 58 and row 18.
        SetLookRoleForeColor(22, GetLookDrawer(3));
        toolbox::FrameRect(edges);
        edges.right = static_cast<int16_t>(edges.right - 1);
        edges.bottom = static_cast<int16_t>(edges.bottom - 1);
        SetForeSystemColor(OuterHighlight);
        toolbox::FrameRect(edges);
        SetForeSystemColor(Shadow);
        Line(edges.right - 1, edges.top + 1, edges.right - 1, edges.bottom - 1);
        toolbox::LineTo(edges.left + 1, edges.bottom - 1);
    }
    RestoreColors(saved);
    DrawSquareButtonTitle(rect, look.state, look.disabled, title);
    RestoreColors(saved);
}

// The cache keeps ownership, so callers must not dispose of the icon. A failed load leaves the
// slot empty and is tried again on the next call.
const ColorIcon* CheckGlyphIcon(int glyphIndex) {
    static GlyphCache cache;
    if (glyphIndex < 0 || glyphIndex >= std::ssize(cache.icons)) return nullptr;
    auto& slot = cache.icons[static_cast<size_t>(glyphIndex)];
    if (!slot) slot.reset(toolbox::GetColorIcon(kFirstGlyphIcon + glyphIndex));
    return slot.get();
}

void DrawCheckGlyph(const Rect& rect, int value, bool disabled, CheckKind kind, bool mixedAllowed) {
    int index = 0;
    if (kind == CheckKind::CheckBox && mixedAllowed) {
        index = value;
    } else {
        // Boxes use glyphs 0 to 3 and radio buttons 4 to 7, adding 1 for on and 2 for disabled: a
        // disabled radio button that is on gives 4 + 1 + 2 = 7, icon 137.
        index = (kind == CheckKind::CheckBox ? 0 : 4) + (value != 0 ? 1 : 0) + (disabled ? 2 : 0);
    }
    const int top = rect.top + (rect.Height() - kGlyphSide) / 2;
    // A local copy, because DrawColorIconAt resizes the rectangle it is given.
    Rect place{top, rect.left, top + kGlyphSide, rect.left + kGlyphSide};
    DrawColorIconAt(place, CheckGlyphIcon(index));
}

void DrawCheckItem(const Rect& rect, PStringView title, const CheckItemLook& look) {
    const bool mixed = look.kind == CheckKind::CheckBox && look.mixedAllowed;
    // In the mixed case the value picks the glyph directly, so it is held to 0 to 2; a value of 4
    // would otherwise show a radio button.
    DrawCheckGlyph(rect, mixed ? std::clamp(look.value, 0, 2) : look.value, look.disabled,
                   look.kind, look.mixedAllowed);
    ColorSaveRecord saved;
    SaveColors(saved);
    ScopedTextState text;
    ScopedPen pen;
    toolbox::SetTextMode(TransferMode::SourceOr);
    const FontInfo font = toolbox::GetFontInfo();
    const int width = toolbox::StringWidth(title);
    const int left = rect.left + kCheckTitleOffset;
    Rect textBox;
    // One line needs a title narrower than the room and free of returns: in a rectangle 100 wide,
    // 83 pixels fit on the line and 84 go to the text box.
    if (width < rect.Width() - kCheckTitleOffset && CountReturns(title) == 0) {
        const int v = rect.top + (rect.Height() - font.LineHeight()) / 2 + font.ascent;
        DrawEmbossedTitle(title, left, v, look.disabled);
        textBox = {v - font.ascent, left, v + font.descent, left + width};
    } else {
        const TextBoxSize size = MeasureTextBox(title, rect.right - left);
        // Limiting the height keeps the centred top from rising above the rectangle when the text
        // is too tall.
        const int height = std::min(size.height, rect.Height());
        const int top = rect.top + (rect.Height() - height) / 2;
        textBox = {top, left, top + height, left + size.width};
        if (look.disabled) {
            SetForeSystemColor(OuterHighlight);
            DrawTextBox(title, textBox.Moved(1, 1), TextJustification::System);
            SetForeSystemColor(DisabledText);
        }
        DrawTextBox(title, textBox, TextJustification::System);
    }
    if (look.focused) {
        toolbox::ResetPen();
        toolbox::SetPenPattern(kGrayPattern);
        toolbox::FrameRect(
            {textBox.top - 2, left - 2, textBox.bottom + 2, left + 2 + textBox.Width()});
    }
    RestoreColors(saved);
}

void DrawRadioPair(const Rect& rect, PStringView first, PStringView second, int value,
                   bool disabled, bool focused) {
    ColorSaveRecord saved;
    SaveColors(saved);
    ScopedTextState text;
    ScopedPen pen;
    toolbox::SetTextMode(TransferMode::SourceOr);
    const FontInfo font = toolbox::GetFontInfo();
    const int middle = rect.top + rect.Height() / 2;
    const int baseline =
        rect.top + (rect.Height() - font.LineHeight()) / 2 + font.ascent + font.leading;
    int x = rect.left;
    for (const bool isFirst : {true, false}) {
        const PStringView label = isFirst ? first : second;
        // Exactly one button is on: a value of 5 turns on the first, 0 the second.
        const bool on = isFirst == (value != 0);
        DrawRadioGlyph({middle - kGlyphSide / 2, x, middle + kGlyphSide / 2, x + kGlyphSide}, on,
                       false);
        RestoreColors(saved);
        DrawEmbossedTitle(label, x + kRadioPairTitleOffset, baseline, disabled);
        const int width = toolbox::StringWidth(label);
        if (focused && on) {
            toolbox::ResetPen();
            toolbox::SetPenMode(TransferMode::PatternXor);
            toolbox::SetPenPattern(kGrayPattern);
            // The label starts at x + 20, so the frame leaves two pixels on either side of it.
            toolbox::FrameRect({baseline - font.ascent - font.leading - 1, x + 18,
                                baseline + font.descent + 1, x + width + 22});
            toolbox::ResetPen();
        }
        // The step leaves out the title offset, so 20 of the 40 pixels remain as space: after a
        // label 50 wide the next glyph starts at x + 90, while the label ended at x + 70.
        x += width + kRadioPairGap;
    }
    RestoreColors(saved);
}

void DrawColorIconAt(Rect& rect, const ColorIcon* icon) {
    if (icon == nullptr) return;
    rect.bottom = static_cast<int16_t>(rect.top + icon->Bounds().Height());
    rect.right = static_cast<int16_t>(rect.left + icon->Bounds().Width());
    // Copying and plotting tint the image with the port's colours, so black on white is needed to
    // keep the icon's own.
    ScopedColors colours(kBlackColor, kWhiteColor);
    if (IsPrintingPort()) {
        toolbox::CopyBits(icon->bitMap, CurrentPort().surface, icon->Bounds(), rect);
        return;
    }
    toolbox::PlotColorIcon(rect, icon);
}

}  // namespace kz
