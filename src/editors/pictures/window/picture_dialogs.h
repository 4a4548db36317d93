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

#include "api/bridge/controller/form_controller.h"

namespace kz {

class PictureLibraryStore;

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

}  // namespace kz
