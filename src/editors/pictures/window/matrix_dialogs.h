// The dialogs that ask for the cells of a matrix picture: its counts and the cell to show
// ("ice_WizardSetting"), and the cells, columns or rows to insert ("ice_Insert") or remove
// ("ice_Remove"). Each runs its engine form modally; running one yields.
//
// "ice_WizardSetting": "vSizeH" and "vSizeV" (columns and rows), the radio buttons "cFull" (the
// whole matrix) and "cFrame" (one cell), "vFrameH" and "vFrameV" (that cell, from 0).
// "ice_Insert" and "ice_Remove": the radio buttons "cFrame", "cColone", "cLine" (cells, columns,
// rows), "vColone" and "vLine" (where, from 0), "vInsCombien" (how many); for an insert also the
// radio buttons "dBlank" and "dCopy" and "vColone1", "vLine1" (what to copy).
#pragma once

#include <cstdint>

#include "api/bridge/controller/form_controller.h"

namespace kz {

class PictureWizardSettingDialog final : public FormController {
public:
    PictureWizardSettingDialog(int16_t columns, int16_t rows);

    bool OnLoad() override;
    bool OnLoadDone() override;
    void OnObjectChanged(const String& object, int16_t page) override;
    bool CanAccept() override;

    // After acceptance; counts below 1 are raised to 1.
    int16_t GetColumns() const { return columns_; }
    int16_t GetRows() const { return rows_; }
    int16_t GetCellColumn() const { return cellColumn_; }
    int16_t GetCellRow() const { return cellRow_; }
    // Whether one cell is to be shown rather than the whole matrix.
    bool ShowsOneCell() const { return oneCell_; }

private:
    // The cell's column and row are enterable, and the preview shows one cell, only when one cell
    // is chosen.
    enum class MatrixPart : uint8_t { Whole, OneCell };
    void ShowCellObjects(MatrixPart part);

    int16_t columns_;
    int16_t rows_;
    int16_t cellColumn_ = 0;
    int16_t cellRow_ = 0;
    bool oneCell_ = false;
};

enum class CellEditWhat : int16_t { Cells = 0, Columns = 1, Rows = 2 };
enum class CellEditKind { Insert, Remove };

// What the insert or remove dialog asks for.
struct CellEdit {
    CellEditWhat what = CellEditWhat::Rows;
    int16_t column = 0;
    int16_t row = 0;
    int16_t count = 1;
    bool blank = true;
    int16_t sourceColumn = 0;
    int16_t sourceRow = 0;
};

// Whether the edit fits a matrix of `columns` x `rows`: a position may equal the count (after the
// last), a source of copies must lie inside, and the count is not 0. Only the coordinates that the
// kind of edit uses are checked.
bool IsCellEditValid(const CellEdit& edit, CellEditKind kind, int16_t columns, int16_t rows);

class InsertRemovePictureDialog final : public FormController {
public:
    InsertRemovePictureDialog(int16_t columns, int16_t rows, CellEditKind kind);
    // The cell shown, which the position starts from.
    void SetCurrentCell(int16_t column, int16_t row);

    bool OnLoad() override;
    bool OnLoadDone() override;
    void OnObjectChanged(const String& object, int16_t page) override;
    bool ValidateObjectB(const String& object, int16_t page) override;
    bool CanAccept() override;

    const CellEdit& GetEdit() const { return edit_; }

private:
    CellEdit Read();
    void FollowChoice();

    int16_t columns_;
    int16_t rows_;
    CellEditKind kind_;
    CellEdit edit_;
};

}  // namespace kz
