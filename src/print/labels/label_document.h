// The label document: one sheet of labels. It says how the paper is set up, how many labels stand
// across and down it with which margins and gaps, in which order they fill, how many each record
// gets, which method runs and which form prints in each label, and the objects drawn on each.
//
// The engine keeps one, the current label document: the labels editor edits it and label printing
// prints it. Element 0 is not drawn: it holds a new document's defaults and is the editor's
// clipboard, whose kind kNothingCopied says that nothing was copied.
//
// Positions are in points. Element rectangles are in the coordinates of the label rectangle, whose
// top-left corner is their origin when a label is printed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/geometry.h"
#include "platform/graphics/color.h"
#include "platform/toolbox/printing.h"

namespace kz {

constexpr int kMostLabelElements = 500;
// Labels across and down a page.
constexpr int16_t kFewestLabelsInLine = 1;
constexpr int16_t kMostLabelsInLine = 25;
// Texts of the document and of its elements keep at most this many characters.
constexpr size_t kLabelNameLength = 41;
constexpr size_t kLabelFileNameLength = 255;
constexpr size_t kMostLabelTextBytes = 32767;
constexpr int16_t kNoLayoutForm = -1;
constexpr int16_t kSelectionTool = 1;

enum class LabelElementKind : int16_t {
    Text = 1,
    Rectangle = 2,
    RoundRectangle = 3,
    Oval = 4,
    Line = 5,
    Picture = 6,
    Fields = 7,
    NothingCopied = -9999,  // element 0 only
};

// Style bits of text and field elements.
namespace label_style {
constexpr uint8_t kBold = 1;
constexpr uint8_t kItalic = 2;
constexpr uint8_t kUnderline = 4;
constexpr uint8_t kOutline = 8;
constexpr uint8_t kShadow = 16;
}  // namespace label_style

// Text justification; a line element keeps its direction in the same place.
namespace label_justification {
constexpr int16_t kLeft = 0;
constexpr int16_t kCentre = 1;
constexpr int16_t kRight = -1;
}  // namespace label_justification
enum class LineDirection : int16_t { Descending = 0, Ascending = 1, Vertical = 2, Horizontal = 3 };

// One field shown by a field element. A negative field number marks a field that begins a line.
struct LabelField {
    int16_t table = 0;
    int16_t field = 0;

    int16_t FieldNumber() const { return field < 0 ? static_cast<int16_t>(-field) : field; }
    bool OnNewLine() const { return field < 0; }
    friend bool operator==(const LabelField&, const LabelField&) = default;
};

using LabelReservedValues = std::array<int32_t, 4>;
constexpr LabelReservedValues kNewReservedValues{1, 2, 3, 4};

struct LabelElement {
    bool selected = false;
    bool inside = false;  // meets the label; set when the label is printed or previewed
    Rect rect;
    Pattern framePattern = kBlackPattern;
    Pattern fillPattern = kBlackPattern;
    uint8_t style = 0;
    // The static text of a text element, or what a field element shows.
    std::string text;
    std::string format;  // display format of a field element
    std::string fontName;
    int16_t fontNumber = 1;
    int16_t penWidth = 0;  // 0: no outline
    int16_t penColour = 0;
    int16_t frameBackground = 0;  // negative: the outline has no pattern
    int16_t reserved = 0;
    int16_t fontSize = 9;
    int16_t justification = label_justification::kLeft;  // or a LineDirection
    LabelElementKind kind = LabelElementKind::Text;
    int16_t colour = 0;
    int16_t fillBackground = 0;  // negative: not filled
    int16_t fieldType = 0;       // of the last field added
    std::vector<LabelField> fields;
    // The picture of a picture element, in the form pictures have in memory.
    ByteVector picture;
    LabelReservedValues reservedValues = kNewReservedValues;

    bool IsFilled() const { return fillBackground >= 0; }
    bool HasText() const {
        return kind == LabelElementKind::Text || kind == LabelElementKind::Fields;
    }
    friend bool operator==(const LabelElement&, const LabelElement&) = default;
};

using PrintRecordBytes = std::array<uint8_t, kPrintRecordSize>;

struct LabelDocument {
    // What the editor last drew; not kept across loading.
    Rect previewRect1;
    Rect previewRect2;
    Rect paperRect;
    Rect pageRect;
    Rect marginRect;
    // The label in the design area; elements are placed relative to its top-left corner.
    Rect labelRect;
    Rect designAreaRect;
    double previewScale = 1.0;
    double zoom = 1.0;  // 0 is taken as 1
    bool designAreaActive = false;
    bool redrawPending = false;
    bool previewValid = false;
    bool layoutChanged = false;

    enum class SizeMode : uint8_t { LabelSize = 0, Margins = 1 };
    SizeMode sizeMode = SizeMode::LabelSize;
    bool horizontal = false;  // the labels stand on the paper turned by a quarter turn
    bool fillVertically = false;
    bool runPerLabel = false;  // else the method runs once per record
    int16_t tool = kSelectionTool;
    int16_t elementUnderPointer = -1;
    int16_t clickedElement = -1;
    int16_t labelWidth = 255;
    int16_t labelHeight = 113;
    int16_t startLabel = 1;  // from 1, in fill order, on the first page
    int16_t labelsDown = 7;
    int16_t labelsAcross = 2;
    int16_t topMargin = 0;
    int16_t bottomMargin = 0;
    int16_t leftMargin = 0;
    int16_t rightMargin = 0;
    int16_t horizontalGap = 0;
    int16_t verticalGap = 0;
    int16_t labelsPerRecord = 1;
    int16_t layoutForm = kNoLayoutForm;  // from 1 in the table's list of forms
    std::string layoutFormName;
    // The layout form as a picture, in the form pictures have in memory, which the editor shows
    // in place of the elements. Not kept in files.
    ByteVector layoutFormPicture;
    std::string reservedText;
    std::string methodName;  // run before each record or label; empty for none
    PrintRecordBytes printRecord{};
    LabelReservedValues reservedValues = kNewReservedValues;
    std::string fileName;  // of the file last loaded or saved
    // Index 0 is the defaults and the clipboard; the label's elements follow.
    std::vector<LabelElement> elements{NewDefaultElement()};

    int ElementCount() const { return static_cast<int>(elements.size()) - 1; }
    int LabelsOnAPage() const { return labelsAcross * labelsDown; }

    static LabelElement NewDefaultElement();
    friend bool operator==(const LabelDocument&, const LabelDocument&) = default;
};

// A new document with the defaults, taking the engine's print record with its paper, page and the
// margins between them.
LabelDocument NewLabelDocumentValues();

// The current label document, or null when there is none.
LabelDocument* CurrentLabelDocument();
// Makes a new current label document; true when made. Replaces one that exists.
bool NewLabelDocument();
// The current document, made first when there is none.
LabelDocument& EnsureLabelDocument();
// Frees the current document; there is none afterwards.
void DisposeLabelDocument();
// Removes every element but element 0 and marks the design area for redrawing.
void RemoveAllLabelElements(LabelDocument& document);

// Margins from the paper's edges to the page's.
void TakeMarginsFromPrintRecord(LabelDocument& document, const PrintRecordFields& record);

// The size of each of `count` labels that share `usable` points with the gaps between them. A count
// below 1 is our own mistake: documents and dialogs refuse one.
int16_t FittingLabelSize(int usable, int16_t gap, int16_t count);

}  // namespace kz
