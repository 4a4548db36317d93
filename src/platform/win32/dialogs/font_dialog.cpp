// The font dialog: the families in a list, the size to type or pick, and a sample of the result.
#include <algorithm>
#include <charconv>

#include "platform/desktop/theme.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/dialogs/dialog_internals.h"
#include "platform/toolbox/dialogs/system_dialogs.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/text_utilities.h"
#include "platform/win32/dialogs/dialogs.h"

namespace kz::win32 {
namespace {

// The numbers are the places of the items in Items(), counted from 1, so that items[item - 1] is
// the item itself. The two have to change together.
enum Item { kOk = 1, kCancel, kFamilies, kSize, kSizes, kSample, kFamilyLabel, kSizeLabel };

constexpr int kMargin = 16;
constexpr int kRowHeight = 18;
constexpr int kFamiliesRight = 240;
constexpr int kSizesLeft = kFamiliesRight + 16;
// Comes to 362: 240 up to the right edge of the families, 16 between the columns, 90 for the sizes
// and 16 for the margin.
constexpr int kWidth = kSizesLeft + 90 + kMargin;
constexpr int kLargestSize = 127;
constexpr int kDefaultSize = 12;
constexpr int kSizesOffered[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72};

// Bounds run top, left, bottom, right, and each block is placed from the one above it: the lists
// end at 218, the sample runs from 234 to 298 and the buttons start at 314.
DialogItemList Items() {
    using enum DialogItemType;
    constexpr int kListTop = kMargin + 22;
    constexpr int kListBottom = kListTop + 10 * kRowHeight;
    constexpr int kSampleTop = kListBottom + 16;
    constexpr int kSampleBottom = kSampleTop + 64;
    constexpr int kButtonsTop = kSampleBottom + 16;
    constexpr int kRight = kWidth - kMargin;
    return {
        {Button, {kButtonsTop, kRight - 80, kButtonsTop + 24, kRight}, "OK"},
        {Button, {kButtonsTop, kRight - 170, kButtonsTop + 24, kRight - 90}, "Cancel"},
        {User, {kListTop, kMargin, kListBottom, kFamiliesRight}},
        {EditText, {kMargin + 3, kSizesLeft + 40, kMargin + 19, kRight - 3}},
        {User, {kListTop + 14, kSizesLeft, kListBottom, kRight}},
        {User, {kSampleTop, kMargin, kSampleBottom, kRight}, "", false},
        {StaticText, {kMargin + 3, kMargin, kMargin + 21, kFamiliesRight}, "Font:", false},
        {StaticText, {kMargin + 3, kSizesLeft, kMargin + 21, kSizesLeft + 36}, "Size:", false},
    };
}

// Reads as far as the digits go, so "12pt" gives 12. Empty text, "abc" or a number too large for
// an int leaves the 0, which Handle refuses as below 1.
int ParseSize(std::string_view text) {
    int size = 0;
    std::from_chars(text.data(), text.data() + text.size(), size);
    return size;
}

class FontSession {
public:
    // A size outside 1 to 127 is replaced, so 200 opens the dialog at 12. The name is kept in the
    // Toolbox's character set until Run converts it back.
    explicit FontSession(const FontChoice& initial)
        : families_(FontFamilyNames()),
          family_(WindowsToMacText(initial.name)),
          size_(initial.points >= 1 && initial.points <= kLargestSize ? initial.points
                                                                      : kDefaultSize) {}

    std::optional<FontChoice> Run() {
        const DialogItemList items = Items();
        dialog_ =
            NewCenteredDialog("Font", {items[kOk - 1].bounds.bottom + kMargin, kWidth}, items);
        if (dialog_ == nullptr) return std::nullopt;
        SetUp();
        const int item = RunSystemDialog(dialog_, [&](int hit) { return Handle(hit); });
        std::optional<FontChoice> chosen;
        // With no families to offer, OK ends the same way as Cancel, since there is no name to
        // give back.
        if (item == kOk && !family_.empty()) chosen = FontChoice{MacToWindowsText(family_), size_};
        TbDisposeDialog(dialog_);
        return chosen;
    }

private:
    // Needs dialog_ to be set. The view is narrowed to leave the scroll bar its room inside the
    // item's bounds, and the list starts with no rows until SetListRows fills it.
    ListHandle MakeList(int item, std::vector<std::string> rows) {
        DialogItem& holder = dialog_->items[item - 1];
        Rect view = holder.bounds;
        view.right = static_cast<int16_t>(view.right - kScrollBarWidth);
        holder.list = TbLNew(view, {kRowHeight, static_cast<int16_t>(view.Width())}, 0, dialog_);
        SetListRows(std::move(rows), holder.list);
        return holder.list;
    }

    void SetUp() {
        const ListHandle families = MakeList(kFamilies, families_);
        // The name is replaced by the list's own spelling, so that the exact search below finds
        // its row. A name that is not in the list gives way to the first family.
        const auto known = std::ranges::find_if(
            families_, [&](const std::string& name) { return TbEqualText(name, family_); });
        family_ = known != families_.end() ? *known : families_.empty() ? "" : families_.front();
        if (!families_.empty()) {
            TbLSetSelect(
                static_cast<int>(std::ranges::find(families_, family_) - families_.begin()),
                families);
        }
        std::vector<std::string> sizes;
        for (const int size : kSizesOffered) sizes.push_back(std::to_string(size));
        const ListHandle offered = MakeList(kSizes, std::move(sizes));
        // A size that is not offered, such as 13, selects no row and shows in the size field
        // alone.
        if (const auto known = std::ranges::find(kSizesOffered, size_);
            known != std::end(kSizesOffered)) {
            TbLSetSelect(static_cast<int>(known - std::begin(kSizesOffered)), offered);
        }
        // The closure holds this session, which therefore has to outlive the dialog; Run disposes
        // of the dialog before it returns.
        dialog_->items[kSample - 1].draw = [this](DialogPtr dialog, int item) {
            DrawSample(dialog->items[item - 1].bounds);
        };
        TbSetIText(dialog_, kSize, std::to_string(size_));
        TbFocusDialogItem(dialog_, kSize);
        // The lists and the sample's drawing were added after the dialog was made, so they are
        // drawn here for the first time.
        for (const int item : {kFamilies, kSizes, kSample}) DrawDialogItem(dialog_, item);
    }

    void DrawSample(const Rect& area) {
        const ScopedTextState text;
        // Keeps a large size inside the frame: a sample wider than the area starts left of it and
        // is cut at both ends.
        const ScopedClip clip(area);
        TbEraseRect(area);
        TbRGBForeColor(RGBColor::From(theme::kActiveBorder));
        TbFrameRect(area);
        TbTextFont(TbGetFNum(family_));
        TbTextSize(size_);
        TbRGBForeColor(RGBColor::From(theme::kText));
        const FontInfo font = TbGetFontInfo();
        const std::string sample = "AaBbYyZz 0123";
        // Centres the text between ascent and descent. In a height of 64, an ascent of 12 and a
        // descent of 4 put the baseline 36 below the top, so the text fills 24 to 40.
        TbMoveTo(area.left + (area.Width() - TbTextWidth(sample)) / 2,
                 area.top + (area.Height() + font.ascent - font.descent) / 2);
        TbDrawText(sample);
    }

    std::optional<int> Selected(int item) const {
        const ListHandle list = dialog_->items[item - 1].list;
        return list != nullptr ? (*list)->selectedRow : std::nullopt;
    }

    // True ends the dialog. A changed family or size breaks out of the switch to redraw the
    // sample, and the other cases return directly.
    bool Handle(int item) {
        switch (item) {
            case kOk: {
                // The field is read again because size_ keeps the last usable number: with 500
                // typed it still holds the earlier size, and OK must not accept that unseen.
                const int typed = ParseSize(TbGetIText(dialog_, kSize));
                if (typed < 1 || typed > kLargestSize) {
                    // Selected, so that what is typed next replaces it.
                    TbSysBeep(1);
                    TbFocusDialogItem(dialog_, kSize);
                    return false;
                }
                size_ = typed;
                return true;
            }
            case kCancel: return true;
            case kFamilies:
                // The rows were filled from families_ in order, so a row number is also an index
                // into it.
                if (const auto row = Selected(kFamilies)) family_ = families_[*row];
                break;
            case kSizes:
                if (const auto row = Selected(kSizes)) {
                    size_ = kSizesOffered[*row];
                    TbSetIText(dialog_, kSize, std::to_string(size_));
                }
                break;
            case kSize: {
                const int typed = ParseSize(TbGetIText(dialog_, kSize));
                // While the user types, an empty or unusable number leaves the sample at the last
                // good size without a beep.
                if (typed >= 1 && typed <= kLargestSize) size_ = typed;
                break;
            }
            default: return false;
        }
        DrawDialogItem(dialog_, kSample);
        return false;
    }

    std::vector<std::string> families_;
    std::string family_;
    int size_;
    DialogPtr dialog_ = nullptr;
};

}  // namespace

std::optional<FontChoice> ChooseFont(const FontChoice& initial) {
    if (!TbUserCanAnswer()) return std::nullopt;
    return FontSession(initial).Run();
}

}  // namespace kz::win32
