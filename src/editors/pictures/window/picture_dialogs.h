// The dialog that asks for a picture's name, id, size and matrix: for a new picture, and for the
// properties of the one shown. It runs the engine form "ice_NewPicture" modally; the form's
// objects are "vPictName", "vPictID" (enterable only for a new picture), "vSizeH", "vSizeV"
// (the size of one cell when the picture is a matrix, else the whole size), "bPictArray" (a
// matrix), "vLine" and "vCol" (its rows and columns), "bOK" and "bCancel".
//
// The counts keep the total size: the cell size shown is the total divided by the count, and a
// count that leaves a cell of no pixels, or no count at all, is refused with a beep and the
// previous one comes back. Running it yields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/bridge/controller/form_controller.h"

namespace kz {

class PictureLibraryStore;
struct TextBlock;

struct PictureSpec {
    std::string name;  // Mac Roman, stored with 31 characters at most
    int16_t id = 0;
    int16_t width = 100;
    int16_t height = 100;
    bool matrix = false;
    int16_t rows = 1;
    int16_t columns = 1;
};

// The side of a cell when `total` pixels are shared by `count` cells; nothing when a cell would
// have no pixels.
std::optional<int16_t> CellSide(int32_t total, int32_t count);

class NewPictureDialog final : public FormController {
public:
    // Without a spec, a new picture: the defaults and the store's next id.
    NewPictureDialog(const PictureSpec* given, PictureLibraryStore& store);

    const PictureSpec& GetSpec() const { return spec_; }

    bool OnLoad() override;
    bool OnLoadDone() override;
    void OnObjectChanged(const String& object, int16_t page) override;
    void OnObjectEvent20(const String& object, int16_t page) override;
    bool ValidateObjectB(const String& object, int16_t page) override;
    bool CanAccept() override;

private:
    void ShowSizes();
    // The count typed in `object`, or the previous one back with a beep.
    void TakeCount(const char* object, const char* sizeObject, int16_t total, int16_t& count);

    PictureSpec spec_;
    PictureLibraryStore& store_;
    bool isNew_;
};

// A new size for the picture, in the engine form "ice_ResizePict": "sizeH" and "sizeV", and the
// check box "bAjust", set at first, to scale the picture into the new size rather than crop or
// extend it. A side below one pixel, or beyond the longest a picture may have, is refused with a
// beep. Running it yields.
class ResizePictureDialog final : public FormController {
public:
    ResizePictureDialog(int16_t width, int16_t height);

    bool OnLoad() override;
    bool OnLoadDone() override;
    bool CanAccept() override;

    // After acceptance.
    int16_t GetWidth() const { return width_; }
    int16_t GetHeight() const { return height_; }
    bool Scales() const { return scale_; }
    bool Changed() const { return width_ != givenWidth_ || height_ != givenHeight_; }

private:
    int16_t givenWidth_;
    int16_t givenHeight_;
    int16_t width_;
    int16_t height_;
    bool scale_ = true;
};

// The item of the text dialog's size list for a size: 1 to 7 for 9, 10, 12, 14, 18, 24 and 36,
// 8 for any other. The size of an item; the items past 7 keep `size`.
int16_t TextSizeItem(int16_t size);
int16_t TextSizeOfItem(int16_t item, int16_t size);

// The text of a text box, with its font, size, justification and style, edited in place in the
// engine form "ice_EnterTexte": "vTexte", the lists "vFontName" and "vFontSize", the radio buttons
// "j410" (justified 3), "j411" (0), "j412" (1) and "j413" (2), and the check boxes "cbFace404"
// (plain) to "cbFace409" (bold, italic, underline, outline, shadow). The block changes only when
// the form is validated. Running it yields.
class EnterTextDialog final : public FormController {
public:
    explicit EnterTextDialog(TextBlock& block);

    bool OnLoad() override;
    bool OnLoadDone() override;
    void OnObjectChanged(const String& object, int16_t page) override;
    bool CanAccept() override;

private:
    TextBlock& block_;
    int16_t size_;
    std::vector<std::string> fonts_;
};

}  // namespace kz
