// The colour dialog: swatches to pick from, the user's own colours below them, and the three
// components to type.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/desktop/theme.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/dialogs/dialog_internals.h"
#include "platform/toolbox/dialogs/system_dialogs.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/win32/dialogs/dialogs.h"

namespace kz::win32 {
namespace {

enum Item {
    kOk = 1,
    kCancel,
    kSwatches,
    kCustom,
    kPreview,
    kRed,
    kGreen,
    kBlue,
    kRedLabel,
    kGreenLabel,
    kBlueLabel,
    kCustomLabel,
};

constexpr int kColumns = 8;
constexpr int kRows = 6;
constexpr int kSide = 22;
constexpr int kPitch = kSide + 4;
constexpr int kMargin = 16;
constexpr int kPanelLeft = kMargin + kColumns * kPitch + 16;
constexpr int kWidth = kPanelLeft + 144 + kMargin;

using Palette = std::array<Color, kColumns * kRows>;

Color FromHsl(double hue, double saturation, double lightness) {
    const double chroma = (1 - std::abs(2 * lightness - 1)) * saturation;
    const double sector = hue / 60;
    const double second = chroma * (1 - std::abs(std::fmod(sector, 2) - 1));
    const int index = static_cast<int>(sector) % 6;
    const std::array<std::array<double, 3>, 6> shapes{{{chroma, second, 0},
                                                       {second, chroma, 0},
                                                       {0, chroma, second},
                                                       {0, second, chroma},
                                                       {second, 0, chroma},
                                                       {chroma, 0, second}}};
    const double lift = lightness - chroma / 2;
    const auto channel = [&](double value) {
        return static_cast<uint32_t>(std::lround((value + lift) * 255));
    };
    return MakeColor(channel(shapes[index][0]), channel(shapes[index][1]),
                     channel(shapes[index][2]));
}

// Eight hues in five shades, then greys from white to black.
const Palette& BasicColors() {
    static const Palette palette = [] {
        constexpr double kHues[kColumns] = {0, 30, 52, 120, 180, 210, 260, 310};
        constexpr double kShades[kRows - 1] = {0.85, 0.7, 0.5, 0.35, 0.2};
        Palette colors{};
        for (int row = 0; row < kRows - 1; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                colors[row * kColumns + column] = FromHsl(kHues[column], 0.75, kShades[row]);
            }
        }
        for (int column = 0; column < kColumns; ++column) {
            const uint32_t grey = 255 - column * 255 / (kColumns - 1);
            colors[(kRows - 1) * kColumns + column] = MakeColor(grey, grey, grey);
        }
        return colors;
    }();
    return palette;
}

Rect SwatchRect(const Rect& area, int index) {
    const int top = area.top + index / kColumns * kPitch;
    const int left = area.left + index % kColumns * kPitch;
    return {top, left, top + kSide, left + kSide};
}

std::optional<int> SwatchAt(const Rect& area, Point local, int count) {
    for (int index = 0; index < count; ++index) {
        if (SwatchRect(area, index).Contains(local)) return index;
    }
    return std::nullopt;
}

void DrawSwatches(const Rect& area, std::span<const Color> colors, Color current) {
    TbEraseRect(area);
    for (int index = 0; index < static_cast<int>(colors.size()); ++index) {
        const Rect swatch = SwatchRect(area, index);
        TbRGBForeColor(RGBColor::From(colors[index]));
        TbPaintRect(swatch);
        const bool chosen = colors[index] == current;
        TbRGBForeColor(RGBColor::From(chosen ? theme::kAccent : theme::kActiveBorder));
        TbFrameRect(swatch);
        if (chosen) TbFrameRect(swatch.Inset(1, 1));
    }
}

int ParseComponent(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::clamp(value, 0, 255);
}

DialogItemList Items() {
    using enum DialogItemType;
    constexpr int kGridBottom = kMargin + kRows * kPitch - 4;
    constexpr int kCustomTop = kGridBottom + 30;
    constexpr int kCustomBottom = kCustomTop + 2 * kPitch - 4;
    constexpr int kButtonsTop = kCustomBottom + 20;
    constexpr int kFieldLeft = kPanelLeft + 60;
    constexpr int kRight = kWidth - kMargin;
    const auto field = [](int top) { return Rect{top, kFieldLeft, top + 16, kRight - 3}; };
    const auto label = [](int top) { return Rect{top, kPanelLeft, top + 18, kFieldLeft - 6}; };
    return {
        {Button, {kButtonsTop, kRight - 80, kButtonsTop + 24, kRight}, "OK"},
        {Button, {kButtonsTop, kRight - 170, kButtonsTop + 24, kRight - 90}, "Cancel"},
        {User, {kMargin, kMargin, kGridBottom, kMargin + kColumns * kPitch - 4}},
        {User, {kCustomTop, kMargin, kCustomBottom, kMargin + kColumns * kPitch - 4}},
        {User, {kMargin, kPanelLeft, kMargin + 64, kRight}, "", false},
        {EditText, field(98)},
        {EditText, field(128)},
        {EditText, field(158)},
        {StaticText, label(98), "Red:", false},
        {StaticText, label(128), "Green:", false},
        {StaticText, label(158), "Blue:", false},
        {StaticText,
         {kGridBottom + 8, kMargin, kGridBottom + 26, kPanelLeft},
         "Custom colours:",
         false},
    };
}

class ColorSession {
public:
    ColorSession(Color initial, CustomColors& custom) : current_(initial), custom_(custom) {}

    std::optional<Color> Run() {
        const DialogItemList items = Items();
        dialog_ =
            NewCenteredDialog("Colour", {items[kOk - 1].bounds.bottom + kMargin, kWidth}, items);
        if (dialog_ == nullptr) return std::nullopt;
        SetUp();
        const int item = RunSystemDialog(
            dialog_, [&](int hit) { return Handle(hit); },
            [&](DialogPtr, EventRecord& event) -> std::optional<int> {
                if (event.what == EventKind::MouseDown) lastClick_ = event.where;
                return std::nullopt;
            });
        std::optional<Color> chosen;
        if (item == kOk) {
            ReadFields();
            chosen = current_;
            Remember(current_);
        }
        TbDisposeDialog(dialog_);
        return chosen;
    }

private:
    void SetUp() {
        dialog_->items[kSwatches - 1].draw = [this](DialogPtr dialog, int item) {
            DrawSwatches(dialog->items[item - 1].bounds, BasicColors(), current_);
        };
        dialog_->items[kCustom - 1].draw = [this](DialogPtr dialog, int item) {
            DrawSwatches(dialog->items[item - 1].bounds, custom_, current_);
        };
        dialog_->items[kPreview - 1].draw = [this](DialogPtr dialog, int item) {
            const Rect area = dialog->items[item - 1].bounds;
            TbRGBForeColor(RGBColor::From(current_));
            TbPaintRect(area);
            TbRGBForeColor(RGBColor::From(theme::kActiveBorder));
            TbFrameRect(area);
        };
        ShowCurrent();
        TbFocusDialogItem(dialog_, kRed);
    }

    void ShowCurrent() {
        TbSetIText(dialog_, kRed, std::to_string(RedOf(current_)));
        TbSetIText(dialog_, kGreen, std::to_string(GreenOf(current_)));
        TbSetIText(dialog_, kBlue, std::to_string(BlueOf(current_)));
        for (const int item : {kSwatches, kCustom, kPreview}) DrawDialogItem(dialog_, item);
    }

    void ReadFields() {
        current_ = MakeColor(ParseComponent(TbGetIText(dialog_, kRed)),
                             ParseComponent(TbGetIText(dialog_, kGreen)),
                             ParseComponent(TbGetIText(dialog_, kBlue)));
    }

    void Pick(int item, std::span<const Color> colors) {
        Point local;
        {
            const ScopedPort port(dialog_);
            local = TbGlobalToLocal(lastClick_);
        }
        const Rect area = dialog_->items[item - 1].bounds;
        if (const auto index = SwatchAt(area, local, static_cast<int>(colors.size()))) {
            current_ = colors[*index];
            ShowCurrent();
        }
    }

    bool Handle(int item) {
        switch (item) {
            case kOk:
            case kCancel: return true;
            case kSwatches: Pick(item, BasicColors()); return false;
            case kCustom: Pick(item, custom_); return false;
            case kRed:
            case kGreen:
            case kBlue:
                ReadFields();
                for (const int shown : {kSwatches, kCustom, kPreview}) {
                    DrawDialogItem(dialog_, shown);
                }
                return false;
            default: return false;
        }
    }

    // A colour that the dialog offers already needs no place of its own.
    void Remember(Color color) {
        if (std::ranges::count(custom_, color) != 0) return;
        if (std::ranges::count(BasicColors(), color) != 0) return;
        std::shift_right(custom_.begin(), custom_.end(), 1);
        custom_.front() = color;
    }

    Color current_;
    CustomColors& custom_;
    DialogPtr dialog_ = nullptr;
    Point lastClick_;
};

}  // namespace

std::optional<Color> ChooseColor(Color initial, CustomColors& customColors) {
    if (!TbUserCanAnswer()) return std::nullopt;
    return ColorSession(initial, customColors).Run();
}

}  // namespace kz::win32
