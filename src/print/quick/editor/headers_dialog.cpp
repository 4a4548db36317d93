// The dialog of a report's page header and footer. It edits one band at a time; every change the
// user makes is written into the definition at once and shown in the page preview, and a cancel
// puts back the copy taken when the dialog was made.
#include "print/quick/editor/headers_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "forms/dialogs/dialog_controller.h"
#include "forms/dialogs/dialog_objects.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/nodes/form_document.h"
#include "foundation/resources.h"
#include "foundation/window/dialog_arrays.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/resources.h"

namespace kz {
namespace {

constexpr const char* kFormName = "Headers & Footers";

// Items of the program's texts.
constexpr int16_t kHeaderItem = 38;
constexpr int16_t kFooterItem = 39;
constexpr int16_t kFirstUnitItem = 40;
constexpr int16_t kUnitCount = 3;
constexpr int16_t kFirstCodeItem = 43;
constexpr int16_t kCodeCount = 3;
// The order matches the program's texts from kFirstCodeItem on, since choice n in a code list
// shows text n of those and appends kCodes[n - 1].
constexpr const char* kCodes[kCodeCount] = {"#P", "#H", "#D"};

constexpr int16_t kFontMenu = 281;
constexpr int16_t kStyleMenu = 282;
constexpr int16_t kFirstSizeItem = 13;
constexpr const auto& kListedSizes = kListedTextSizes;
// The choice after the last listed size. Choices count from 1, so with nine listed sizes it would
// be 10. StoreBandValues relies on its lying outside the list.
constexpr int32_t kOtherSizeChoice = kListedSizes.size() + 1;

constexpr int32_t kHeaderChoice = 1;
constexpr int32_t kFooterChoice = 2;

// The style boxes: plain, then one for each face bit.
constexpr const char* kPlainBox = "cbFace404";
// Position is the bit number in the text face: cbFace405 stands for bit 0 and cbFace409 for bit 4.
// Loading and storing both walk the array this way, so reordering it would change the styles that
// reports get.
constexpr const char* kFaceBoxes[] = {"cbFace405", "cbFace406", "cbFace407", "cbFace408",
                                      "cbFace409"};
constexpr std::string_view kFaceBoxPrefix = "cbFace";

constexpr double kCentimetresPerInch = 2.54;
constexpr double kInchesPerCentimetre = 0.39370078740157477;

// The preview's background is not quite white, so that the picture paints its own background
// wherever it is shown.
constexpr RGBColor kPreviewBackground{0xFFFE, 0xFFFF, 0xFFFF};
constexpr RGBColor kGuideColour{0x9999, 0x9999, 0x9999};

// The two dialog objects of one place in a band: its text field and the list of codes that can be
// added to it.
struct TextObjects {
    const char* text;
    const char* codes;
};
// Same order as Band::texts (left, centre, right): the code uses one index for both arrays.
constexpr TextObjects kTextObjects[] = {
    {"vLeft", "tCodeLeft"}, {"vCenter", "tCodeCenter"}, {"vRight", "tCodeRight"}};

// One band of the page, as the dialog edits it.
struct Band {
    // References into the definition, so an assignment through a Band changes the report at once.
    // A Band keeps pointing to the band it was made for, even if editingHeader_ changes
    // afterwards.
    int16_t& height;
    std::array<PString<81>, 3>& texts;
    ReportTextLook& look;
};

// The font numbers of the items of the program's font menu, in the menu's order.
std::vector<int16_t> FontMenuNumbers(std::vector<std::string>& names) {
    // The menu may already be installed; if not, one is built from the font resources just to be
    // read, and disposed of below. An installed menu belongs to others and is left alone.
    MenuHandle menu = toolbox::GetMenuHandle(kFontMenu);
    const bool own = menu == nullptr;
    if (own) {
        menu = toolbox::NewMenu(kFontMenu, "");
        toolbox::AddResourceMenu(menu, "FONT"_code);
    }
    std::vector<int16_t> numbers;
    for (int item = 1; item <= toolbox::CountMenuItems(menu); ++item) {
        const PString255 name = toolbox::GetMenuItemText(menu, item);
        // Both vectors grow together, so names[i] is the name of the font numbers[i].
        names.emplace_back(name.View());
        numbers.push_back(toolbox::GetFontNumber(name));
    }
    if (own) toolbox::DisposeMenu(menu);
    return numbers;
}

// Values travel in two directions. LoadBandValues copies the edited band from the definition into
// the dialog's variables, and StoreBandValues copies them back after an event. DrawPreview reads
// the definition alone, so a change shows only once it is stored. Header and footer share one set
// of controls, and editingHeader_ says which of them the controls stand for.
class HeaderFooterDialog final : public DialogController {
public:
    explicit HeaderFooterDialog(QuickReportDefinition& definition)
        : DialogController(kFormName), definition_(definition), savedCopy_(definition) {
        const PrintRecordFields record = DecodePrintRecord(definition.printRecord);
        // Heights are converted by dividing by this, so a record without a usable resolution falls
        // back to 72.
        resolution_ = record.verticalResolution > 0 ? record.verticalResolution : 72.0;
        // Shifts the page rectangle so that its top left is 0, 0. The drawing code can then use
        // plain widths and heights: a page whose top is -18 and left is -20 keeps its size but
        // starts at the origin.
        page_ = record.page.Moved(-record.page.top, -record.page.left);
    }

    void OnLoad() override;
    // The boxes take their values once the form is open.
    void OnOpened() override {
        SetDialogVariableLong(Dialog(), "bWithFrame", definition_.withFrame ? 1 : 0);
        LoadBandValues();
    }
    void OnClose(bool cancelled) override {
        // Puts back the whole definition, including ruler units, frame and the band not on show,
        // because each of them was written as it changed.
        if (cancelled) definition_ = savedCopy_;
    }
    int32_t OnObjectEvent(int16_t page, PStringView object, bool cancelled, bool& done) override;

private:
    Band Edited() {
        if (editingHeader_) {
            return {definition_.headerHeight, definition_.headerTexts, definition_.headerLook};
        }
        return {definition_.footerHeight, definition_.footerTexts, definition_.footerLook};
    }
    DialogContext& Dialog() { return *GetDialog(); }
    // What is being typed goes to its variable, which the dialog may then change: the form
    // window would otherwise put the typed text back over the change.
    void StopTyping() {
        // Before the form has opened no entry can be under way, so there is nothing to take.
        if (!GetDialog()->notYetOpened) static_cast<void>(TakeDialogEntry(Dialog()));
    }
    void FillSizes();
    void LoadBandValues();
    void StoreBandValues();
    void ShowHeight();
    void ShowSize(int16_t size);
    void ChooseOtherSize();
    void AppendCode(const TextObjects& objects);
    void ClickFaceBox(PStringView box);
    void DrawPreview();
    void DrawBand(const Band& band, int baseline);

    // The caller's own object, edited in place; it must outlive the dialog.
    QuickReportDefinition& definition_;
    const QuickReportDefinition savedCopy_;
    // Change it only between StoreBandValues and LoadBandValues, as the tEditWhat case does.
    // Otherwise the values on show would be stored in the other band.
    bool editingHeader_ = true;
    // Font numbers in the order of the arFont402 list: choice n is fonts_[n - 1]. Filled by
    // OnLoad.
    std::vector<int16_t> fonts_;
    double resolution_ = 72.0;
    Rect page_;
    // The style menu's own wording for the last size item, kept because ShowSize overwrites that
    // item with a number.
    PString255 otherSizeText_;
};

void HeaderFooterDialog::OnLoad() {
    DialogContext& dialog = Dialog();
    for (const TextObjects& objects : kTextObjects) {
        SetDialogTextArrayEmpty(dialog, objects.codes);
        for (int16_t item = 0; item < kCodeCount; ++item) {
            SetDialogArrayText(dialog, objects.codes, -1,
                               GetIndStringCached(kProgramTextsList, kFirstCodeItem + item).View());
        }
        // Choice 0 means that no code is picked.
        SetDialogVariableLong(dialog, objects.codes, 0);
    }
    SetDialogTextArrayEmpty(dialog, "tEditWhat");
    for (const int16_t item : {kHeaderItem, kFooterItem}) {
        SetDialogArrayText(dialog, "tEditWhat", -1,
                           GetIndStringCached(kProgramTextsList, item).View());
    }
    SetDialogVariableLong(dialog, "tEditWhat", editingHeader_ ? kHeaderChoice : kFooterChoice);
    SetDialogTextArrayEmpty(dialog, "tUnits");
    for (int16_t item = 0; item < kUnitCount; ++item) {
        SetDialogArrayText(dialog, "tUnits", -1,
                           GetIndStringCached(kProgramTextsList, kFirstUnitItem + item).View());
    }
    // The enum's values count from 0 and choices from 1, so the unit texts must stand in the order
    // of the enum's values.
    SetDialogVariableLong(dialog, "tUnits", static_cast<int32_t>(definition_.rulerUnits) + 1);

    std::vector<std::string> names;
    fonts_ = FontMenuNumbers(names);
    SetDialogTextArrayEmpty(dialog, "arFont402");
    for (const std::string& name : names) SetDialogArrayText(dialog, "arFont402", -1, name);
    FillSizes();
    // Possible before the band's values are loaded, since the preview is drawn from the definition
    // and not from the dialog's variables.
    DrawPreview();
}

void HeaderFooterDialog::FillSizes() {
    DialogContext& dialog = Dialog();
    SetDialogTextArrayEmpty(dialog, "arSize403");
    // The editor's menu bar holds the style menu's resource itself: only a copy loaded here for
    // want of it is released.
    MenuHandle menu = toolbox::GetMenuHandle(kStyleMenu);
    const bool own = menu == nullptr;
    if (own) menu = toolbox::GetMenu(kStyleMenu);
    // Reads one item for each listed size and one more for the other size. With nine listed sizes
    // that is items 13 to 22. The last text read is the one that stays in otherSizeText_.
    for (int item = kFirstSizeItem; item <= kFirstSizeItem + kOtherSizeChoice - 1; ++item) {
        // Without a menu the entries are blank, but their number stays right, so choices still
        // match kListedSizes.
        const PString255 text =
            menu != nullptr ? toolbox::GetMenuItemText(menu, item) : PString255();
        SetDialogArrayText(dialog, "arSize403", -1, text.View());
        otherSizeText_ = text;
    }
    if (own && menu != nullptr) toolbox::ReleaseResource(reinterpret_cast<Handle>(menu));
}

// The stored height is in dots of the page, and only the figure shown depends on the unit. At a
// resolution of 72, a height of 36 shows as 0.5 in inches and 1.27 in centimetres.
void HeaderFooterDialog::ShowHeight() {
    StopTyping();
    const double height = Edited().height;
    double shown = height;
    switch (definition_.rulerUnits) {
        case RulerUnits::Points: break;
        case RulerUnits::Centimetres: shown = height / resolution_ * kCentimetresPerInch; break;
        case RulerUnits::Inches: shown = height / resolution_; break;
    }
    SetDialogVariableReal(Dialog(), "vHeight", shown);
}

// A listed size is its item; any other takes the last item's place, showing its number.
void HeaderFooterDialog::ShowSize(int16_t size) {
    DialogContext& dialog = Dialog();
    const auto listed = std::ranges::find(kListedSizes, size);
    const bool isListed = listed != kListedSizes.end();
    // The wording is put back for a listed size because the other band, or an earlier choice, may
    // have left a number there.
    SetDialogArrayText(dialog, "arSize403", kOtherSizeChoice,
                       isListed ? otherSizeText_.View() : std::to_string(size));
    SetDialogVariableLong(
        dialog, "arSize403",
        isListed ? static_cast<int32_t>(listed - kListedSizes.begin()) + 1 : kOtherSizeChoice);
}

void HeaderFooterDialog::LoadBandValues() {
    StopTyping();
    DialogContext& dialog = Dialog();
    const Band band = Edited();
    ShowHeight();
    for (size_t place = 0; place < band.texts.size(); ++place) {
        SetDialogVariableString(dialog, kTextObjects[place].text, band.texts[place]);
    }
    const auto font = std::ranges::find(fonts_, band.look.font);
    // A font that is not in the menu shows as choice 0. StoreBandValues ignores that choice, so
    // the band keeps its font unless the user picks another.
    SetDialogVariableLong(
        dialog, "arFont402",
        font == fonts_.end() ? 0 : static_cast<int32_t>(font - fonts_.begin()) + 1);
    ShowSize(band.look.size);
    SetDialogVariableLong(dialog, kPlainBox, band.look.face == 0 ? 1 : 0);
    // A face of 5 has bits 0 and 2 set, so cbFace405 and cbFace407 are ticked and the plain box is
    // not.
    for (size_t bit = 0; bit < std::size(kFaceBoxes); ++bit) {
        SetDialogVariableLong(dialog, kFaceBoxes[bit], (band.look.face >> bit) & 1);
    }
}

// The reverse of LoadBandValues, for the band that editingHeader_ names. It reads every control,
// not just the one that changed, so the variables must already hold this band's values.
void HeaderFooterDialog::StoreBandValues() {
    DialogContext& dialog = Dialog();
    const Band band = Edited();
    const double shown = GetDialogVariableReal(dialog, "vHeight");
    double height = shown;
    switch (definition_.rulerUnits) {
        case RulerUnits::Points: break;
        case RulerUnits::Centimetres: height = shown * resolution_ * kInchesPerCentimetre; break;
        case RulerUnits::Inches: height = shown * resolution_; break;
    }
    // Rounds to whole dots and keeps the result within 0 and the largest int16_t before narrowing:
    // 1.27 centimetres at 72 gives 36 again, and a negative entry gives 0.
    band.height = static_cast<int16_t>(std::clamp(std::lround(height), 0L, long{INT16_MAX}));
    for (size_t place = 0; place < band.texts.size(); ++place) {
        band.texts[place] = PString<81>(GetObjectText(kTextObjects[place].text).View());
    }
    const int32_t font = GetDialogVariableLong(dialog, "arFont402");
    if (font >= 1 && font <= std::ssize(fonts_)) band.look.font = fonts_[font - 1];
    const int32_t size = GetDialogVariableLong(dialog, "arSize403");
    // kOtherSizeChoice falls outside this range, so a size set by ChooseOtherSize is left as it
    // is.
    if (size >= 1 && size <= std::ssize(kListedSizes)) band.look.size = kListedSizes[size - 1];
    uint8_t face = 0;
    // A ticked plain box wins: the face stays 0 whatever the other boxes hold.
    if (GetDialogVariableLong(dialog, kPlainBox) == 0) {
        for (size_t bit = 0; bit < std::size(kFaceBoxes); ++bit) {
            if (GetDialogVariableLong(dialog, kFaceBoxes[bit]) != 0) face |= 1 << bit;
        }
    }
    band.look.face = face;
}

void HeaderFooterDialog::ChooseOtherSize() {
    const int32_t chosen = ChooseAnotherSize(Edited().look.size);
    // Zero or less leaves the size unchanged.
    if (chosen > 0) Edited().look.size = static_cast<int16_t>(chosen);
    // Needed in either case: the click has moved the list to its last item, and this returns it to
    // the item for the size now in force, or writes the number there.
    ShowSize(Edited().look.size);
}

void HeaderFooterDialog::AppendCode(const TextObjects& objects) {
    DialogContext& dialog = Dialog();
    const int32_t choice = GetDialogVariableLong(dialog, objects.codes);
    if (choice >= 1 && choice <= kCodeCount) {
        // Must come before the text is read and changed, or the entry still open would overwrite
        // the added code.
        StopTyping();
        std::string text(GetObjectText(objects.text).View());
        // With "Page " in the field and choice 1, the text becomes "Page #P".
        text += kCodes[choice - 1];
        SetDialogVariableString(dialog, objects.text, PString255(text).View());
    }
    SetDialogVariableLong(dialog, objects.codes, 0);
}

// Plain and the faces exclude each other.
void HeaderFooterDialog::ClickFaceBox(PStringView box) {
    DialogContext& dialog = Dialog();
    if (NameEqualsCString(box, kPlainBox)) {
        for (const char* face : kFaceBoxes) SetDialogVariableLong(dialog, face, 0);
    } else {
        SetDialogVariableLong(dialog, kPlainBox, 0);
    }
}

int32_t HeaderFooterDialog::OnObjectEvent(int16_t /*page*/, PStringView object, bool cancelled,
                                          bool& /*done*/) {
    if (cancelled) return 0;
    DialogContext& dialog = Dialog();
    if (IsClickedObject("tUnits")) {
        const int32_t choice = GetDialogVariableLong(dialog, "tUnits");
        if (choice >= 1 && choice <= kUnitCount) {
            // Only the unit changes here. The height is shown afresh from its stored dots and not
            // stored again, so switching units back and forth adds no rounding.
            definition_.rulerUnits = static_cast<RulerUnits>(choice - 1);
        }
        ShowHeight();
        return 1;
    }
    if (IsClickedObject("tEditWhat")) {
        const bool header = GetDialogVariableLong(dialog, "tEditWhat") != kFooterChoice;
        if (header != editingHeader_) {
            // The order matters: store while editingHeader_ still names the old band, then switch,
            // then load the new one. Choosing the band already on show skips all this.
            StoreBandValues();
            editingHeader_ = header;
            LoadBandValues();
        }
        return 1;
    }
    if (IsClickedObject("bWithFrame")) {
        definition_.withFrame = GetDialogVariableLong(dialog, "bWithFrame") != 0;
    }
    for (const TextObjects& objects : kTextObjects) {
        if (IsClickedObject(objects.codes)) AppendCode(objects);
    }
    const bool otherSize = IsClickedObject("arSize403") &&
                           GetDialogVariableLong(dialog, "arSize403") == kOtherSizeChoice;
    // Runs before StoreBandValues, which cannot work out a size from this choice and keeps the one
    // set here.
    if (otherSize) ChooseOtherSize();
    if (object.starts_with(kFaceBoxPrefix)) ClickFaceBox(object);
    // Storing precedes drawing because the preview reads the definition.
    StoreBandValues();
    DrawPreview();
    return 1;
}

// The baseline comes from the caller; each place is set by the width of its text in the band's
// look. On a page 600 wide with a right margin of 20, a right-hand text 100 wide starts at 480 and
// ends at the margin.
void HeaderFooterDialog::DrawBand(const Band& band, int baseline) {
    toolbox::SetTextFont(band.look.font);
    toolbox::SetTextSize(band.look.size);
    toolbox::SetTextFace(band.look.face);
    const int width = page_.Width();
    for (size_t place = 0; place < band.texts.size(); ++place) {
        const PStringView text = band.texts[place];
        if (text.empty()) continue;
        const int textWidth = toolbox::TextWidth(text);
        const int x = place == 0   ? definition_.leftMargin
                      : place == 1 ? definition_.leftMargin +
                                         (width - 2 * definition_.rightMargin - textWidth) / 2
                                   : width - definition_.rightMargin - textWidth;
        toolbox::MoveTo(x, baseline);
        toolbox::DrawText(text);
    }
}

// The page with both bands, the codes as typed, and grey guides where the bands and margins end.
void HeaderFooterDialog::DrawPreview() {
    // With no page size, or no memory for the drawing world below, the preview is simply not
    // renewed.
    if (page_.IsEmpty()) return;
    GraphicsWorld* world = toolbox::NewGraphicsWorld(32, page_);
    if (world == nullptr) return;
    Handle picture = nullptr;
    {
        // The inner block ends these scopes, and so restores the previous port, before the world
        // they draw into is disposed of.
        const ScopedPort port(world);
        const ScopedColors colours;
        toolbox::SetBackgroundColor(kPreviewBackground);
        toolbox::SetClassicForegroundColor(ClassicColor::Black);
        // From here to ClosePicture the drawing is recorded. The picture is what the dialog shows;
        // the world serves only as a port to draw in.
        picture = toolbox::OpenPicture(page_);
        if (picture != nullptr) {
            toolbox::EraseRect(page_);
            toolbox::FrameRect(page_);
            const int height = page_.Height();
            const int width = page_.Width();
            const Band header{definition_.headerHeight, definition_.headerTexts,
                              definition_.headerLook};
            const Band footer{definition_.footerHeight, definition_.footerTexts,
                              definition_.footerLook};
            // DrawBand sets the same look again, but the font's measures are needed first to work
            // out the baseline.
            toolbox::SetTextFont(header.look.font);
            toolbox::SetTextSize(header.look.size);
            toolbox::SetTextFace(header.look.face);
            FontInfo font = toolbox::GetFontInfo();
            // Centres the line in the header's height: with a height of 40, a line height of 16
            // and an ascent of 12, the baseline is at 12 + 12 = 24.
            DrawBand(header, font.ascent + (header.height - font.LineHeight()) / 2);
            toolbox::SetTextFont(footer.look.font);
            toolbox::SetTextSize(footer.look.size);
            toolbox::SetTextFace(footer.look.face);
            font = toolbox::GetFontInfo();
            // The same centring measured up from the page's bottom edge: with a page 800 high, a
            // footer of 40, a line height of 16, a descent of 3 and a leading of 1, the baseline
            // is at 800 - 3 - 1 - 12 = 784.
            DrawBand(footer, height - font.descent - font.leading -
                                 (footer.height - font.LineHeight()) / 2);
            toolbox::SetForegroundColor(kGuideColour);
            const int headerLine = header.height;
            // The row just above the footer: on a page 800 high a footer of 40 fills rows 760 to
            // 799, so the guide is at 759.
            const int footerLine = height - footer.height - 1;
            toolbox::MoveTo(0, headerLine);
            toolbox::LineTo(width - 1, headerLine);
            toolbox::MoveTo(0, footerLine);
            toolbox::LineTo(width - 1, footerLine);
            toolbox::MoveTo(width - definition_.rightMargin - 1, 0);
            toolbox::LineTo(width - definition_.rightMargin - 1, height - 1);
            toolbox::MoveTo(definition_.leftMargin, 0);
            toolbox::LineTo(definition_.leftMargin, height - 1);
            toolbox::ClosePicture();
        }
    }
    toolbox::DisposeGraphicsWorld(world);
    if (picture != nullptr) SetDialogVariablePicture(Dialog(), "vPreview", picture);
}

}  // namespace

// Runs until the dialog closes. The result of DoModal can be dropped because OnClose has already
// undone the changes of a cancelled dialog.
void RunHeadersAndFootersDialog(QuickReportDefinition& definition) {
    HeaderFooterDialog dialog(definition);
    // The definition holds what the user chose, or again what it held for a cancel.
    static_cast<void>(dialog.DoModal());
}

}  // namespace kz
