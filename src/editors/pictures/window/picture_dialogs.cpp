/*
 * Runs three modal forms that edit a text block, a picture's new size, and a picture's name, id,
 * size and matrix. OnLoad puts a form's objects in a neutral state, OnLoadDone fills them from the
 * data given to the constructor, and CanAccept reads them back. The text dialog writes into the
 * caller's block only in CanAccept, while the two picture dialogs keep their answer in members
 * that the caller reads through getters. For a matrix, the picture's spec holds total sizes while
 * the form shows the size of one cell, so CellSide divides on the way out and CanAccept multiplies
 * on the way back.
 */
#include "editors/pictures/window/picture_dialogs.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "api/engine_bridge.h"
#include "editors/pictures/picture_library_store.h"
#include "editors/pictures/picture_selections.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/events.h"

namespace kz {
namespace {

constexpr const char* kNewPictureForm = "ice_NewPicture";
constexpr const char* kName = "vPictName";
constexpr const char* kId = "vPictID";
constexpr const char* kWidth = "vSizeH";
constexpr const char* kHeight = "vSizeV";
constexpr const char* kMatrix = "bPictArray";
constexpr const char* kRows = "vLine";
constexpr const char* kColumns = "vCol";
constexpr const char* kAccept = "bOK";

// The class library's messages of the picture editor.
constexpr int16_t kEditorMessages = 551;
constexpr int16_t kIdTakenMessage = 3;
constexpr int16_t kNewNameMessage = 9;
constexpr int kBeepTicks = 1;
// Bounds a side in pixels and also the counts of rows and columns. It fits an int16_t, so a value
// checked against it can be narrowed without loss.
constexpr int16_t kLongestSide = 4096;

constexpr const char* kResizeForm = "ice_ResizePict";
constexpr const char* kNewWidth = "sizeH";
constexpr const char* kNewHeight = "sizeV";
constexpr const char* kScale = "bAjust";

// The bytes are taken as Mac text, the form in which ToBytes hands them back. They pass as a C
// string, so text after a zero byte would be dropped.
MacText255 MacText(const std::string& text) {
    MacText255 result;
    result.SetCText(text.c_str(), TextEncoding::Mac);
    return result;
}

bool Named(const String& object, const char* name) {
    return object.EqualsCString(name);
}

// The text dialog's form and objects.
constexpr const char* kTextForm = "ice_EnterTexte";
constexpr const char* kText = "vTexte";
constexpr const char* kFontName = "vFontName";
constexpr const char* kFontSize = "vFontSize";
constexpr int16_t kListedSizes[] = {9, 10, 12, 14, 18, 24, 36};
// The item just past the seven listed sizes. It stands for a size that the list can't name.
constexpr int16_t kOtherSizeItem = 8;

// Each justification's radio button, in the order in which they are read: the last set wins.
constexpr struct {
    const char* button;
    int32_t justification;
} kJustifications[] = {{"j412", 1}, {"j410", 3}, {"j411", 0}, {"j413", 2}};
constexpr const char* kPlainStyle = "cbFace404";
// The position in this array is the index into the block's styles, so the order must not change.
constexpr const char* kFaces[] = {"cbFace405", "cbFace406", "cbFace407", "cbFace408", "cbFace409"};

}  // namespace

// Items count from 1 while the array counts from 0: size 14 is at index 3 and gives item 4, and
// size 13 is not listed and gives 8.
int16_t TextSizeItem(int16_t size) {
    for (size_t item = 0; item < std::size(kListedSizes); ++item) {
        if (kListedSizes[item] == size) return static_cast<int16_t>(item + 1);
    }
    return kOtherSizeItem;
}

// Reverses TextSizeItem for items 1 to 7, so item 4 gives 14. Item 8, or 0 when nothing is chosen,
// returns the size passed in.
int16_t TextSizeOfItem(int16_t item, int16_t size) {
    if (item < 1 || item > static_cast<int16_t>(std::size(kListedSizes))) return size;
    return kListedSizes[item - 1];
}

EnterTextDialog::EnterTextDialog(TextBlock& block)
    : FormController(nullptr, kTextForm), block_(block), size_(block.size) {
    SetWindowKind(2, WindowBoxes::None, 1);
    fonts_ = FontFamilyNames();
    // A text box may use a font that is not among the families found. Its name is put first in the
    // list, so that OnLoadDone can select it and accepting the form without touching the list
    // keeps it.
    if (std::ranges::find(fonts_, block.fontName) == fonts_.end()) {
        fonts_.insert(fonts_.begin(), block.fontName);
    }
}

// Creates the two text arrays that OnLoadDone fills, and clears every button and check box.
bool EnterTextDialog::OnLoad() {
    NewTextArray(kFontName);
    NewTextArray(kFontSize);
    for (const auto& [button, justification] : kJustifications) SetLong(button, 0);
    SetLong(kPlainStyle, 0);
    for (const char* face : kFaces) SetLong(face, 0);
    return true;
}

bool EnterTextDialog::OnLoadDone() {
    SetString(kText, MacText(block_.text));
    for (size_t at = 0; at < fonts_.size(); ++at) {
        // The form's arrays start at 1, so fonts_[0] is item 1. CanAccept subtracts the 1 again.
        SetArrayText(kFontName, static_cast<int32_t>(at + 1), MacText(fonts_[at]));
        if (fonts_[at] == block_.fontName) SetLong(kFontName, static_cast<int32_t>(at + 1));
    }
    for (size_t item = 0; item < std::size(kListedSizes); ++item) {
        SetArrayText(kFontSize, static_cast<int32_t>(item + 1),
                     MacText(std::to_string(kListedSizes[item])));
    }
    SetArrayText(kFontSize, kOtherSizeItem, MacText("Other"));
    SetLong(kFontSize, TextSizeItem(block_.size));
    for (const auto& [button, justification] : kJustifications) {
        SetLong(button, block_.justification == justification ? 1 : 0);
    }
    bool styled = false;
    for (size_t face = 0; face < std::size(kFaces); ++face) {
        SetLong(kFaces[face], block_.styles[face] ? 1 : 0);
        styled = styled || block_.styles[face];
    }
    // Plain is shown set only when none of the five styles is. CanAccept reads the five boxes and
    // not this one.
    SetLong(kPlainStyle, styled ? 0 : 1);
    return true;
}

void EnterTextDialog::OnObjectChanged(const String& object, int16_t) {
    if (Named(object, kFontSize)) {
        // Choosing "Other" keeps the last size: a block of 13 stays 13, but after a choice of 18,
        // "Other" keeps 18. The block itself is not touched until CanAccept.
        size_ = TextSizeOfItem(static_cast<int16_t>(GetLong(kFontSize)), size_);
    }
}

bool EnterTextDialog::CanAccept() {
    for (size_t face = 0; face < std::size(kFaces); ++face) {
        block_.styles[face] = GetLong(kFaces[face]) != 0;
    }
    for (const auto& [button, justification] : kJustifications) {
        // With no button set, the block keeps the justification it had.
        if (GetLong(button) != 0) block_.justification = justification;
    }
    const int32_t font = GetLong(kFontName);
    // A list value outside the fonts, such as 0 for no choice, leaves the block's font alone.
    if (font >= 1 && font <= static_cast<int32_t>(fonts_.size())) {
        block_.fontName = fonts_[static_cast<size_t>(font - 1)];
    }
    block_.size = size_;
    MacText255 text;
    GetString(kText, text);
    block_.text = text.ToBytes();
    return true;
}

ResizePictureDialog::ResizePictureDialog(int16_t width, int16_t height)
    : FormController(nullptr, kResizeForm),
      givenWidth_(width),
      givenHeight_(height),
      width_(width),
      height_(height) {
    SetWindowKind(2, WindowBoxes::None, 1);
}

bool ResizePictureDialog::OnLoad() {
    for (const char* object : {kNewWidth, kNewHeight, kScale, "bOK", "bCancel"}) SetLong(object, 0);
    return true;
}

bool ResizePictureDialog::OnLoadDone() {
    SetLong(kNewWidth, givenWidth_);
    SetLong(kNewHeight, givenHeight_);
    SetLong(kScale, 1);
    return true;
}

bool ResizePictureDialog::CanAccept() {
    const int32_t width = GetLong(kNewWidth);
    const int32_t height = GetLong(kNewHeight);
    // The sides are compared as 32-bit values before they are narrowed. A typed 70000 is therefore
    // refused, where narrowing first would turn it into 4464.
    const auto fits = [](int32_t side) { return side >= 1 && side <= kLongestSide; };
    if (!fits(width) || !fits(height)) {
        toolbox::SystemBeep(kBeepTicks);
        return false;
    }
    // Both sides have passed by now, so a refusal never leaves one member changed and the other
    // not.
    width_ = static_cast<int16_t>(width);
    height_ = static_cast<int16_t>(height);
    scale_ = GetLong(kScale) != 0;
    return true;
}

// The count is tested first, which keeps zero out of the division. The division rounds down: 100
// pixels in 3 cells give 33, and 100 pixels in 101 cells give 0 and so nothing.
std::optional<int16_t> CellSide(int32_t total, int32_t count) {
    if (count < 1 || total / count < 1) return std::nullopt;
    return static_cast<int16_t>(total / count);
}

NewPictureDialog::NewPictureDialog(const PictureSpec* given, PictureLibraryStore& store)
    : FormController(nullptr, kNewPictureForm), store_(store), isNew_(given == nullptr) {
    SetWindowKind(2, WindowBoxes::None, 1);
    if (given != nullptr) {
        spec_ = *given;
        return;
    }
    MacText255 name;
    if (ApplicationResources != nullptr) {
        ApplicationResources->GetStringListItem(name, kEditorMessages, kNewNameMessage);
    }
    // Without the application's resources, or with an empty message, the name falls back to a
    // fixed word. The size and matrix keep the defaults of PictureSpec.
    spec_.name = name.IsEmpty() ? "Untitled" : name.ToBytes();
    spec_.id = store.NewId();
}

bool NewPictureDialog::OnLoad() {
    for (const char* object : {kId, kWidth, kHeight, kMatrix, kRows, kColumns, "bOK", "bCancel"}) {
        SetLong(object, 0);
    }
    return true;
}

// Shows the totals in spec_ as the form presents them: a matrix 300 wide with 3 columns shows 100,
// and without the matrix 300. If the count allows no cell of a pixel or more, the total is shown
// instead. The counts can be typed only for a matrix.
void NewPictureDialog::ShowSizes() {
    const int16_t width =
        spec_.matrix ? CellSide(spec_.width, spec_.columns).value_or(spec_.width) : spec_.width;
    const int16_t height =
        spec_.matrix ? CellSide(spec_.height, spec_.rows).value_or(spec_.height) : spec_.height;
    SetLong(kWidth, width);
    SetLong(kHeight, height);
    SetEnterable(kRows, spec_.matrix);
    SetEnterable(kColumns, spec_.matrix);
}

bool NewPictureDialog::OnLoadDone() {
    SetLong(kRows, spec_.rows);
    SetLong(kColumns, spec_.columns);
    SetLong(kMatrix, spec_.matrix ? 1 : 0);
    SetLong(kId, spec_.id);
    SetEnterable(kId, isNew_);
    SetString(kName, MacText(spec_.name));
    ShowSizes();
    return true;
}

void NewPictureDialog::TakeCount(const char* object, const char* sizeObject, int16_t total,
                                 int16_t& count) {
    const int32_t typed = GetLong(object);
    const std::optional<int16_t> side = CellSide(total, typed);
    // The refused number is replaced by the count still held in spec_, and the cell size is worked
    // out from that count again, so the two fields agree.
    if (!side) {
        SetLong(object, count);
        SetLong(sizeObject, CellSide(total, count).value_or(total));
        toolbox::SystemBeep(kBeepTicks);
        return;
    }
    // CellSide accepted the number, so it lies between 1 and total. As total is an int16_t, the
    // cast loses nothing.
    count = static_cast<int16_t>(typed);
    SetLong(sizeObject, *side);
}

void NewPictureDialog::OnObjectChanged(const String& object, int16_t) {
    if (Named(object, kMatrix)) {
        spec_.matrix = GetLong(kMatrix) != 0;
        ShowSizes();
    }
}

void NewPictureDialog::OnObjectEvent20(const String& object, int16_t) {
    // Rows divide the height and columns the width. The totals stay as they are here, so trying
    // several counts in turn does not shrink the picture by rounding.
    if (Named(object, kRows)) TakeCount(kRows, kHeight, spec_.height, spec_.rows);
    if (Named(object, kColumns)) TakeCount(kColumns, kWidth, spec_.width, spec_.columns);
    if (Named(object, kId)) spec_.id = static_cast<int16_t>(GetLong(kId));
}

// A new picture needs an id that no picture of the library's file has.
bool NewPictureDialog::ValidateObjectB(const String& object, int16_t) {
    // Only the OK button of a new picture is checked. The id of an existing picture can't be
    // typed, and it is naturally taken by that picture itself.
    if (!isNew_ || !Named(object, kAccept)) return true;
    const auto id = static_cast<int16_t>(GetLong(kId));
    if (id > 0 && store_.IsIdFree(id)) return true;
    MacText255 message;
    if (ApplicationResources != nullptr) {
        ApplicationResources->GetStringListItem(message, kEditorMessages, kIdTakenMessage);
    }
    std::string text = message.ToBytes();
    // The message marks the place of the id with a caret. Only the first one is replaced, and a
    // message without one is shown as it is.
    if (const size_t mark = text.find('^'); mark != std::string::npos) {
        text.replace(mark, 1, std::to_string(id));
    }
    if (TheBridge != nullptr) TheBridge->Alert(MacText(text));
    return false;
}

bool NewPictureDialog::CanAccept() {
    spec_.id = static_cast<int16_t>(GetLong(kId));
    MacText255 name;
    GetString(kName, name);
    spec_.name = name.ToBytes();
    const auto count = [&](const char* object) {
        // Numbers out of range are pulled to the nearest limit without a beep: 0 becomes 1, and
        // 5000 becomes 4096.
        return static_cast<int16_t>(std::clamp<int32_t>(GetLong(object), 1, kLongestSide));
    };
    spec_.columns = count(kColumns);
    spec_.rows = count(kRows);
    spec_.matrix = GetLong(kMatrix) != 0;
    const int16_t width = count(kWidth);
    const int16_t height = count(kHeight);
    // The form shows cell sizes only for a matrix, so only then is the size multiplied: 32 by 4
    // columns gives 128. Otherwise the typed size is already the whole.
    const int columns = spec_.matrix ? spec_.columns : 1;
    const int rows = spec_.matrix ? spec_.rows : 1;
    // The product is formed as an int and limited before it is narrowed: 1000 by 5 columns would
    // be 5000 and becomes 4096. Two sides at their limit would not fit an int16_t.
    spec_.width = static_cast<int16_t>(std::min(width * columns, static_cast<int>(kLongestSide)));
    spec_.height = static_cast<int16_t>(std::min(height * rows, static_cast<int>(kLongestSide)));
    return true;
}

}  // namespace kz
