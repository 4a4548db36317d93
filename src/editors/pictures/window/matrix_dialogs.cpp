/*
 * Two form controllers ask for matrix cells, and both follow the same course. OnLoad zeroes the
 * form's variables, OnLoadDone puts in the starting values, OnObjectChanged keeps the enterable
 * fields and the preview in step with the radio buttons, and CanAccept copies the variables into
 * the members that the getters return. The settings dialog corrects numbers that are out of range,
 * while the insert and remove dialog refuses them through IsCellEditValid.
 */
#include "editors/pictures/window/matrix_dialogs.h"

#include <algorithm>

#include "foundation/classlib/class_library.h"
#include "platform/toolbox/events.h"

namespace kz {
namespace {

constexpr const char* kSettingForm = "ice_WizardSetting";
constexpr const char* kInsertForm = "ice_Insert";
constexpr const char* kRemoveForm = "ice_Remove";
constexpr int16_t kDialogWindowKind = 2;
constexpr int kBeepTicks = 1;
// Fits in int16_t, so a number clamped to it can be narrowed without loss.
constexpr int32_t kMostCells = 4096;

// The setting dialog's objects.
constexpr const char* kColumns = "vSizeH";
constexpr const char* kRows = "vSizeV";
constexpr const char* kWhole = "cFull";
// The insert and remove forms use the same object name for another choice, kCells.
constexpr const char* kOneCell = "cFrame";
constexpr const char* kCellColumn = "vFrameH";
constexpr const char* kCellRow = "vFrameV";

// The insert and remove dialogs' objects.
constexpr const char* kCells = "cFrame";
constexpr const char* kColumnsChoice = "cColone";
constexpr const char* kRowsChoice = "cLine";
constexpr const char* kColumn = "vColone";
constexpr const char* kRow = "vLine";
constexpr const char* kCount = "vInsCombien";
constexpr const char* kBlank = "dBlank";
constexpr const char* kCopies = "dCopy";
constexpr const char* kSourceColumn = "vColone1";
constexpr const char* kSourceRow = "vLine1";
constexpr const char* kAccept = "bOK";
constexpr const char* kPreview = "vPreview";

// The class library's pictures of what a choice does.
constexpr int16_t kWholeMatrixPreview = 553;
constexpr int16_t kOneCellPreview = 554;
// By what is chosen: cells, columns, rows.
constexpr int16_t kInsertPreviews[] = {556, 555, 557};
// Both tables are indexed by the value of CellEditWhat, so their order must follow the enum: Rows
// is 2 and gives 557 for an insert, 560 for a removal.
constexpr int16_t kRemovePreviews[] = {559, 558, 560};

// Clamps while the value is still 32 bits wide, then narrows: 70000 becomes 4096, where narrowing
// first would have made it 4464.
int16_t Clamped(int32_t value, int32_t least) {
    return static_cast<int16_t>(std::clamp(value, least, kMostCells));
}

// Whether a place just past the last column or row counts as inside.
enum class EndPlace : uint8_t { Outside, Inside };

// With a count of 3, Outside accepts 0 to 2 and Inside accepts 0 to 3, where 3 is the place after
// the last one.
bool Inside(int16_t value, int16_t count, EndPlace end) {
    return value >= 0 && (end == EndPlace::Inside ? value <= count : value < count);
}

}  // namespace

// --- The matrix settings

PictureWizardSettingDialog::PictureWizardSettingDialog(int16_t columns, int16_t rows)
    : FormController(nullptr, kSettingForm), columns_(columns), rows_(rows) {
    SetWindowKind(kDialogWindowKind, WindowBoxes::None, 1);
}

// Must run before OnLoadDone, whose values it would wipe. The one-cell button and the cell's
// column and row get no other starting value than this 0.
bool PictureWizardSettingDialog::OnLoad() {
    for (const char* object :
         {kColumns, kRows, kWhole, kOneCell, kCellColumn, kCellRow, "bOK", "bCancel"}) {
        SetLong(object, 0);
    }
    return true;
}

// One flag drives both fields and the preview, so they cannot disagree; the first display and
// later changes both come through here.
void PictureWizardSettingDialog::ShowCellObjects(MatrixPart part) {
    const bool enterable = part == MatrixPart::OneCell;
    SetEnterable(kCellColumn, enterable);
    SetEnterable(kCellRow, enterable);
    SetPictureVariable(kPreview, ApplicationResources,
                       enterable ? kOneCellPreview : kWholeMatrixPreview);
}

bool PictureWizardSettingDialog::OnLoadDone() {
    SetLong(kColumns, columns_);
    SetLong(kRows, rows_);
    SetLong(kWhole, 1);
    ShowCellObjects(MatrixPart::Whole);
    return true;
}

void PictureWizardSettingDialog::OnObjectChanged(const String& object, int16_t) {
    if (object.EqualsCString(kWhole)) ShowCellObjects(MatrixPart::Whole);
    if (object.EqualsCString(kOneCell)) ShowCellObjects(MatrixPart::OneCell);
}

// Accepts whatever was typed after bringing it into range. The counts are settled first because
// they bound the cell: with 4 columns, a cell column of 9 becomes 3.
bool PictureWizardSettingDialog::CanAccept() {
    columns_ = Clamped(GetLong(kColumns), 1);
    rows_ = Clamped(GetLong(kRows), 1);
    // The upper bound cannot fall below 0, as std::clamp requires, because columns_ is at least 1
    // by now. The cell is read even when the whole matrix is chosen; oneCell_ tells the caller
    // whether it counts.
    cellColumn_ = static_cast<int16_t>(std::clamp<int32_t>(GetLong(kCellColumn), 0, columns_ - 1));
    cellRow_ = static_cast<int16_t>(std::clamp<int32_t>(GetLong(kCellRow), 0, rows_ - 1));
    oneCell_ = GetLong(kOneCell) != 0;
    return true;
}

// --- Inserting and removing

bool IsCellEditValid(const CellEdit& edit, CellEditKind kind, int16_t columns, int16_t rows) {
    if (edit.count <= 0) return false;
    const bool cells = edit.what == CellEditWhat::Cells;
    const bool usesColumn = cells || edit.what == CellEditWhat::Columns;
    const bool usesRow = cells || edit.what == CellEditWhat::Rows;
    if (usesColumn && !Inside(edit.column, columns, EndPlace::Inside)) return false;
    if (usesRow && !Inside(edit.row, rows, EndPlace::Inside)) return false;
    // A removal or a blank insert has no source, so the source fields are not looked at.
    if (kind == CellEditKind::Remove || edit.blank) return true;
    // The source must be an existing cell: in a matrix of 3 columns, column 3 will do as the
    // position but not as the source.
    if (usesColumn && !Inside(edit.sourceColumn, columns, EndPlace::Outside)) return false;
    return !usesRow || Inside(edit.sourceRow, rows, EndPlace::Outside);
}

// The kind picks the form for good. OnLoad, OnLoadDone, FollowChoice and Read test it before they
// touch the blank, copy and source objects, which only the insert form uses.
InsertRemovePictureDialog::InsertRemovePictureDialog(int16_t columns, int16_t rows,
                                                     CellEditKind kind)
    : FormController(nullptr, kind == CellEditKind::Insert ? kInsertForm : kRemoveForm),
      columns_(columns),
      rows_(rows),
      kind_(kind) {
    SetWindowKind(kDialogWindowKind, WindowBoxes::None, 1);
}

// Call this before the form loads, since OnLoadDone copies the position into the form's fields.
void InsertRemovePictureDialog::SetCurrentCell(int16_t column, int16_t row) {
    edit_.column = column;
    edit_.row = row;
}

bool InsertRemovePictureDialog::OnLoad() {
    for (const char* object :
         {kCells, kColumnsChoice, kRowsChoice, kColumn, kRow, kCount, "bOK", "bCancel"}) {
        SetLong(object, 0);
    }
    if (kind_ == CellEditKind::Insert) {
        for (const char* object : {kBlank, kCopies, kSourceColumn, kSourceRow}) SetLong(object, 0);
    }
    return true;
}

bool InsertRemovePictureDialog::OnLoadDone() {
    SetLong(kRowsChoice, 1);
    if (kind_ == CellEditKind::Insert) SetLong(kBlank, 1);
    SetLong(kCount, 1);
    SetLong(kRow, edit_.row);
    SetLong(kColumn, edit_.column);
    // Matches the radio button set above; FollowChoice reads edit_ and not the form, so this has
    // to come first.
    edit_.what = CellEditWhat::Rows;
    FollowChoice();
    return true;
}

// The position and the source take typing only where the choice uses them.
void InsertRemovePictureDialog::FollowChoice() {
    const bool cells = edit_.what == CellEditWhat::Cells;
    const bool column = cells || edit_.what == CellEditWhat::Columns;
    const bool row = cells || edit_.what == CellEditWhat::Rows;
    SetEnterable(kColumn, column);
    SetEnterable(kRow, row);
    // The reference binds to either array only because both have the same type, so the two tables
    // must keep equal lengths.
    const auto& previews = kind_ == CellEditKind::Insert ? kInsertPreviews : kRemovePreviews;
    SetPictureVariable(kPreview, ApplicationResources, previews[static_cast<int>(edit_.what)]);
    if (kind_ != CellEditKind::Insert) return;
    // A source field needs two things: copies chosen instead of blanks, and a choice that uses
    // that coordinate.
    SetEnterable(kSourceColumn, !edit_.blank && column);
    SetEnterable(kSourceRow, !edit_.blank && row);
}

// Only the radio buttons are tracked in edit_ as they change; the typed numbers stay in the form
// until Read fetches them.
void InsertRemovePictureDialog::OnObjectChanged(const String& object, int16_t) {
    if (object.EqualsCString(kCells)) edit_.what = CellEditWhat::Cells;
    if (object.EqualsCString(kColumnsChoice)) edit_.what = CellEditWhat::Columns;
    if (object.EqualsCString(kRowsChoice)) edit_.what = CellEditWhat::Rows;
    if (object.EqualsCString(kBlank)) edit_.blank = true;
    if (object.EqualsCString(kCopies)) edit_.blank = false;
    FollowChoice();
}

// Combines the tracked choices with the numbers now in the form. It works on a copy, so a refused
// entry leaves edit_ as it was.
CellEdit InsertRemovePictureDialog::Read() {
    CellEdit read = edit_;
    read.column = static_cast<int16_t>(GetLong(kColumn));
    read.row = static_cast<int16_t>(GetLong(kRow));
    // A negative count becomes 0, so -5 is refused as quietly as 0 is.
    read.count = static_cast<int16_t>(std::clamp<int32_t>(GetLong(kCount), 0, kMostCells));
    if (kind_ == CellEditKind::Insert) {
        read.sourceColumn = static_cast<int16_t>(GetLong(kSourceColumn));
        read.sourceRow = static_cast<int16_t>(GetLong(kSourceRow));
    } else {
        // Marks the edit as having no source, which lets IsCellEditValid skip those coordinates.
        read.blank = true;
    }
    return read;
}

// A count of 0 is refused without a beep; anything else that does not fit beeps.
bool InsertRemovePictureDialog::ValidateObjectB(const String& object, int16_t) {
    // Other objects pass unchecked, so the fields may hold numbers that do not fit together until
    // the accept button is used.
    if (!object.EqualsCString(kAccept)) return true;
    const CellEdit read = Read();
    if (IsCellEditValid(read, kind_, columns_, rows_)) return true;
    if (read.count != 0) toolbox::SystemBeep(kBeepTicks);
    return false;
}

// Reads and checks again on its own, and stores the numbers only when they fit, so GetEdit returns
// checked ones after acceptance.
bool InsertRemovePictureDialog::CanAccept() {
    const CellEdit read = Read();
    if (!IsCellEditValid(read, kind_, columns_, rows_)) return false;
    edit_ = read;
    return true;
}

}  // namespace kz
