/*
 * Turns the bytes of label files and older settings into the current label document and writes
 * that document back, and also applies standard sheets and one step of undo. OpenLabelFile gets
 * the bytes from a named or chosen file, and LoadLabelBytes picks the reader by their size: the
 * two legacy sizes are decoded and converted, others go to DecodeLabelDocument. Loading, sheets
 * and undo decode or build a separate value and assign it after their checks, so refused input
 * leaves the document as it was. The state shared beyond the document is LastError, the engine's
 * print record and the undo slot.
 */
#include "print/labels/label_storage.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "commands/documents/document_access.h"
#include "commands/documents/document_choosers.h"
#include "commands/documents/safe_save.h"
#include "db/files/structure.h"
#include "foundation/last_error.h"
#include "language/errors.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "print/labels/label_elements.h"
#include "print/labels/label_file.h"
#include "print/labels/label_looks.h"
#include "print/print_job.h"
#include "shell/file_names.h"
#include "shell/shims/printing.h"

namespace kz {
namespace {

// 'STR#' 91: a label file could not be opened; one could not be saved.
constexpr RuntimeErrorItem kOpenLabelsErrorItem = 71;
constexpr RuntimeErrorItem kSaveLabelsErrorItem = 72;
constexpr std::string_view kOlderLabelExtension = "KLB";
constexpr int kBeepTicks = 1;
// Where the field element of a converted line begins, right of the label's left edge.
constexpr int kConvertedLineIndent = 10;
constexpr int kHundredths = 100;
// The look of converted field elements: the last pattern of the pop-ups, white, for both outline
// and fill, and the older settings' pen colour.
constexpr int16_t kConvertedPatternItem = kLabelPatternItems;
constexpr int16_t kConvertedPenColour = 255;

// Judges the answers of both the open and the save chooser. Five characters alone are an ordinary
// name; they count as no file when the first is the byte 1.
bool IsNoDocument(PStringView path) {
    constexpr size_t kUnnamedAnswerLength = 5;
    return path.empty() || (path.size() == kUnnamedAnswerLength && path[0] == '\x01');
}

// Reads all 42 bytes of a line (2 + 20 + 20) however few fields it uses, so that the next line
// starts at its own offset. A field count outside 0 to 10 marks the reader as failed, which
// DecodeLegacyLabels notices after its last read.
LegacyLabelLine ReadLine(ByteReader& reader) {
    LegacyLabelLine line;
    line.fieldCount = reader.I16();
    for (int16_t& field : line.fields) field = reader.I16();
    for (int16_t& table : line.tables) table = reader.I16();
    if (line.fieldCount < 0 || line.fieldCount > kMostLegacyLineFields) reader.Fail();
    return line;
}

bool InLine(int16_t count) {
    return count >= kFewestLabelsInLine && count <= kMostLabelsInLine;
}

// The field elements of the converted lines share the record's font, and show their text in black
// with a white outline on white: neither fill nor outline shows.
LabelElement ConvertedLook(const LegacyLabelRecord& record) {
    LabelElement look = LabelDocument::NewDefaultElement();
    look.penWidth = 1;
    look.framePattern = LabelPatternOfItem(kConvertedPatternItem);
    look.fillPattern = look.framePattern;
    look.penColour = kConvertedPenColour;
    look.colour = LabelColourOfItem(kLabelColourItems);
    look.frameBackground = 0;
    look.fillBackground = 0;
    look.fontNumber = record.fontNumber;
    look.fontName = toolbox::GetFontName(record.fontNumber);
    look.fontSize = record.fontSize;
    look.style = record.style;
    look.justification = label_justification::kLeft;
    return look;
}

// The first field makes the element at `at` and the later ones join it on the same line, so
// ConvertLegacyLabels can place a whole line by one point. A field count of 0 adds nothing.
void ConvertLine(LabelDocument& document, const LegacyLabelLine& line, Point at,
                 const LabelElement& look) {
    std::optional<int> element;
    for (int index = 0; index < line.fieldCount; ++index) {
        const auto table = static_cast<TableNumber>(line.tables[static_cast<size_t>(index)]);
        const auto field = static_cast<FieldNumber>(line.fields[static_cast<size_t>(index)]);
        if (element) {
            AddFieldToElement(document, *element, table, field, FieldPlacement::SameLine);
        } else {
            element = AddFieldElement(document, table, field, at, look, FieldRoom::Converted);
        }
    }
}

// The print record goes to the engine when the printing layer takes it as it is.
LabelLoad TakePrintRecord(const LabelDocument& document) {
    // Validation may correct the record it is handed, so it gets a copy and the document's own
    // bytes stay as loaded. A true answer means that corrections were needed; then, or when no
    // copy could be made, the engine's record is left alone.
    const OwnedHandle copy(NewHandleFrom(document.printRecord));
    if (copy.get() == nullptr || toolbox::ValidatePrintRecord(copy.get()))
        return LabelLoad::LoadedWithEnginePrinter;
    StorePrintRecord(document.printRecord);
    return LabelLoad::Loaded;
}

// The older settings take the engine's print record unless it has to be corrected.
void UseLegacyPrintRecord(const LegacyLabelRecord& record) {
    constexpr uint8_t kOwnPrintRecord = 1;
    // With another output value the engine keeps its record, and the labels are then laid out on
    // that record's sheet.
    if (record.output != kOwnPrintRecord) return;
    const OwnedHandle copy(NewHandleFrom(record.printRecord));
    if (copy.get() != nullptr && !toolbox::ValidatePrintRecord(copy.get()))
        StorePrintRecord(record.printRecord);
}

bool LoadLabelBytes(LabelDocument& document, const ByteVector& bytes) {
    // The size alone marks the older settings. Bytes of either size that do not decode are refused
    // here and are not tried as the current format.
    if (bytes.size() == kLegacyLabelBytes || bytes.size() == kShortLegacyLabelBytes) {
        const ResultOr<LegacyLabelRecord> record = DecodeLegacyLabels(bytes);
        if (!record.Ok()) return false;
        // This has to come before the conversion, which takes its page from the engine's print
        // record; in the other order the labels would be sized for the previous sheet.
        UseLegacyPrintRecord(record.value);
        ConvertLegacyLabels(document, record.value);
        return true;
    }
    return LoadLabelDocumentFromBytes(document, bytes) != LabelLoad::Failed;
}

// The copy, and which of its elements were selected: the file format keeps no selection, and an
// undone change leaves the elements it touched selected as they were.
struct LabelUndoCopy {
    ByteVector bytes;
    std::vector<bool> selected;
};

// One slot serves the whole process, not one for each document. Empty bytes mean that there is
// nothing to undo.
LabelUndoCopy& UndoSlot() {
    static LabelUndoCopy slot;
    return slot;
}

std::vector<bool> SelectionOf(const LabelDocument& document) {
    std::vector<bool> selected;
    for (const LabelElement& element : document.elements) selected.push_back(element.selected);
    return selected;
}

void GiveSelection(LabelDocument& document, const std::vector<bool>& selected) {
    // The two lists may differ in length, so the shorter one sets the end. Index 0 is passed over
    // because that element holds what was copied.
    const size_t common = std::min(selected.size(), document.elements.size());
    for (size_t index = 1; index < common; ++index) {
        document.elements[index].selected = selected[index];
    }
}

}  // namespace

ResultOr<LegacyLabelRecord> DecodeLegacyLabels(ByteSpan bytes) {
    if (bytes.size() != kLegacyLabelBytes && bytes.size() != kShortLegacyLabelBytes) {
        return Failure{kBadParameter};
    }
    ByteReader reader(bytes, ByteOrder::Big);
    LegacyLabelRecord record;
    record.lineCount = reader.I16();
    record.output = reader.U8();
    reader.Skip(1);
    record.outputDevice = reader.I16();
    std::ranges::copy(reader.Bytes(kPrintRecordSize), record.printRecord.begin());
    for (int16_t* value : {&record.leftMargin, &record.rightMargin, &record.bottomMargin,
                           &record.topMargin, &record.labelsDown, &record.labelsAcross}) {
        *value = reader.I16();
    }
    for (LegacyLabelLine& line : record.lines) line = ReadLine(reader);
    // The short form ends after the lines, at 138 + 20 x 42 = 978. Its record keeps the defaults
    // of LegacyLabelRecord: font 1, size 9, style 0 and one label per record.
    if (bytes.size() == kLegacyLabelBytes) {
        record.fontNumber = reader.I16();
        record.fontSize = reader.I16();
        record.style = reader.U8();
        reader.Skip(1);
        record.labelsPerRecord = reader.I16();
    }
    // One test after the last read covers a failed reader, a bad field count in some line and the
    // ranges. ConvertLegacyLabels relies on it: it indexes the lines up to lineCount, and a count
    // above 20 would run past the array.
    const bool sound = reader.Ok() && record.lineCount >= 0 &&
                       record.lineCount <= kMostLegacyLines && InLine(record.labelsDown) &&
                       InLine(record.labelsAcross) && record.labelsPerRecord >= 1;
    if (!sound) return Failure{kBadParameter};
    return record;
}

// Writes the long form of 986 bytes, even for a record that was read from the short one. The order
// must match the reads in DecodeLegacyLabels, with the reserved bytes written as 0.
ByteVector EncodeLegacyLabels(const LegacyLabelRecord& record) {
    ByteWriter writer(ByteOrder::Big);
    writer.I16(record.lineCount);
    writer.U8(record.output);
    writer.U8(0);
    writer.I16(record.outputDevice);
    writer.Bytes(record.printRecord);
    for (const int16_t value : {record.leftMargin, record.rightMargin, record.bottomMargin,
                                record.topMargin, record.labelsDown, record.labelsAcross}) {
        writer.I16(value);
    }
    for (const LegacyLabelLine& line : record.lines) {
        writer.I16(line.fieldCount);
        for (const int16_t field : line.fields) writer.I16(field);
        for (const int16_t table : line.tables) writer.I16(table);
    }
    writer.I16(record.fontNumber);
    writer.I16(record.fontSize);
    writer.U8(record.style);
    writer.U8(0);
    writer.I16(record.labelsPerRecord);
    return writer.Take();
}

void ConvertLegacyLabels(LabelDocument& document, const LegacyLabelRecord& record) {
    // Starting from a new document's values drops the whole old layout; the design area and
    // element 0 are carried over by hand.
    LabelDocument converted = NewLabelDocumentValues();
    converted.designAreaRect = document.designAreaRect;
    converted.elements.front() = document.elements.front();
    converted.elementUnderPointer = 0;
    converted.clickedElement = 0;
    converted.labelsDown = record.labelsDown;
    converted.labelsAcross = record.labelsAcross;
    converted.labelsPerRecord = record.labelsPerRecord;
    const Rect page = converted.pageRect;
    // The gap is 0 here and for the width, so the labels share out the page edge to edge.
    converted.labelHeight = FittingLabelSize(page.Height(), 0, record.labelsDown);
    converted.labelWidth = FittingLabelSize(page.Width(), 0, record.labelsAcross);
    converted.labelRect = {0, 0, converted.labelHeight, converted.labelWidth};
    converted.reservedValues[0] = (int32_t{record.output} << 16) | record.outputDevice;
    converted.reservedValues[1] = (int32_t{record.outputDevice} << 16) | uint16_t(0);
    // The new layout must be in place before the lines are converted, because they are added to
    // `document` itself and placed by its label size.
    document = std::move(converted);

    const LabelElement look = ConvertedLook(record);
    const int lineHeight = ElementLineHeight(look);
    const int lines = record.lineCount;
    // Counted in hundredths of a point and shared among the lines + 1 spaces above, between and
    // below the lines. A label 104 high with four lines of 12 has 56 points over: 5600 / 5 = 1120,
    // or 11.2 points a space. The + 1 also keeps the division valid for no lines.
    const int spare = (document.labelHeight - lines * lineHeight) * kHundredths / (lines + 1);
    const int step = (lineHeight + spare / kHundredths) / 2;
    for (int index = 0; index < lines; ++index) {
        const Point at{static_cast<int16_t>(document.labelRect.top + (index + 1) * step),
                       static_cast<int16_t>(document.labelRect.left + kConvertedLineIndent)};
        // A line without fields still uses up its step, so the lines after it keep their places.
        ConvertLine(document, record.lines[static_cast<size_t>(index)], at, look);
    }
    document.redrawPending = true;
}

LabelLoad LoadLabelDocumentFromBytes(LabelDocument& document, ByteSpan bytes) {
    const ResultOr<LabelDocument> read = DecodeLabelDocument(bytes);
    // Set on success too, so that the code of an earlier failure does not linger.
    LastError = read.code;
    if (!read.Ok()) return LabelLoad::Failed;
    const Rect designArea = document.designAreaRect;
    document = read.value;
    document.designAreaRect = designArea;
    document.elements.front().kind = LabelElementKind::NothingCopied;
    return TakePrintRecord(document);
}

LabelFileChoice ChooseLabelFile(PString255& path, ByteVector& bytes) {
    ChooseOpenDocument(path, kLabelFileType, DocumentVariable::Set);
    if (IsNoDocument(path)) return LabelFileChoice::Cancelled;
    if (const ResultCode code = ReadWholeDocument(path, bytes); code != kNoError) {
        if (code != kFileNotFound) ShowErrorWithText(kOpenLabelsErrorItem, code, path);
        return LabelFileChoice::Unreadable;
    }
    return LabelFileChoice::Read;
}

bool OpenLabelFile(PStringView given, bool& loaded) {
    loaded = false;
    if (given == kNoLabelFilePath) return true;
    PString255 path(given);
    ByteVector bytes;
    if (!path.empty()) {
        if (ReadWholeDocument(path, bytes) != kNoError) {
            // The extension changes in `path` itself, so when the second read succeeds the
            // document is named after the file that was really read.
            SetFileExtension(path, kOlderLabelExtension);
            if (ReadWholeDocument(path, bytes) != kNoError) return true;
        }
    } else if (ChooseLabelFile(path, bytes) != LabelFileChoice::Read) {
        return false;
    }
    // Fetched after the dialog, which can yield, and once the bytes are in hand; a cancelled
    // choice or an unreadable file returns before this.
    LabelDocument& document = EnsureLabelDocument();
    loaded = LoadLabelBytes(document, bytes);
    // The file was read but holds no label document. The beep is the only sign besides `loaded`,
    // since the answer is still true.
    if (!loaded) toolbox::SystemBeep(kBeepTicks);
    // The name goes in last because loading replaces the whole document.
    if (loaded) document.fileName = std::string(path.View());
    return true;
}

bool SaveLabelDocumentAs(LabelDocument& document) {
    PString255 path(document.fileName);
    ChooseSaveDocumentAlways(path, kLabelFileType);
    if (IsNoDocument(path)) return false;
    const ByteVector bytes = EncodeLabelDocument(document);
    // Empty bytes mean that the encoding failed. They become an error before anything is written,
    // so an existing file is not replaced by an empty one.
    const ResultCode code = bytes.empty() ? kIffStreamFailed : SaveDocumentSafely(path, bytes);
    LastError = code;
    if (code != kNoError) {
        ShowErrorMessage(kSaveLabelsErrorItem, code);
        return false;
    }
    document.fileName = std::string(path.View());
    return true;
}

bool ApplyStandardLabelSheet(LabelDocument& document, ResourceId sheet) {
    const Handle resource = toolbox::GetResource(kStandardSheetType, sheet);
    if (resource == nullptr) return false;
    ByteReader reader(HandleBytes(resource), ByteOrder::Big);
    LabelDocument changed = document;
    for (int16_t* value :
         {&changed.labelsDown, &changed.labelsAcross, &changed.labelWidth, &changed.labelHeight,
          &changed.leftMargin, &changed.topMargin, &changed.horizontalGap, &changed.verticalGap}) {
        *value = reader.I16();
    }
    // The values are already copied, so releasing here serves both ways out below. The reader's
    // bytes belong to the resource and must not be read after this.
    toolbox::ReleaseResource(resource);
    if (!reader.Ok() || !InLine(changed.labelsDown) || !InLine(changed.labelsAcross)) return false;
    // What the sheet leaves of the paper below and right of its labels, so that fitting the
    // labels to the paper keeps the sheet's own size and pitch.
    const auto rest = [](int paper, int margin, int count, int size, int gap) {
        // On paper 842 high with a top margin of 36, eight labels of 90 and gaps of 6 leave 842 -
        // 36 - 720 - 42 = 44. Labels that pass the edge give 0, not a negative margin.
        return static_cast<int16_t>(std::max(paper - margin - count * size - (count - 1) * gap, 0));
    };
    changed.bottomMargin = rest(changed.paperRect.Height(), changed.topMargin, changed.labelsDown,
                                changed.labelHeight, changed.verticalGap);
    changed.rightMargin = rest(changed.paperRect.Width(), changed.leftMargin, changed.labelsAcross,
                               changed.labelWidth, changed.horizontalGap);
    // The sheet may hold fewer labels than the old start label, and the first is on every sheet.
    changed.startLabel = 1;
    changed.previewValid = false;
    document = std::move(changed);
    return true;
}

void SaveLabelUndo(const LabelDocument& document) {
    UndoSlot() = {EncodeLabelDocument(document), SelectionOf(document)};
}

void UndoLabelChange(LabelDocument& document) {
    if (UndoSlot().bytes.empty()) return;
    // Taken before anything changes, because it becomes the copy for the next undo. The slot is
    // replaced last: its selection is still needed below, and a copy that does not decode leaves
    // both slot and document untouched.
    LabelUndoCopy current{EncodeLabelDocument(document), SelectionOf(document)};
    const ResultOr<LabelDocument> previous = DecodeLabelDocument(UndoSlot().bytes);
    if (!previous.Ok()) return;
    const Rect designArea = document.designAreaRect;
    const double zoom = document.zoom;
    // The label stays the target of the Edit menu, so that Undo again gives the change back.
    const bool active = document.designAreaActive;
    const int16_t form = document.layoutForm;
    // Moved out only after the copy has decoded; before that check, an early return would lose the
    // picture.
    ByteVector formPicture = std::move(document.layoutFormPicture);
    document = previous.value;
    GiveSelection(document, UndoSlot().selected);
    document.designAreaRect = designArea;
    document.zoom = zoom;
    document.designAreaActive = active;
    // The copy holds no picture of the layout form; the same form keeps the one it had.
    if (document.layoutForm == form) document.layoutFormPicture = std::move(formPicture);
    document.elements.front().kind = LabelElementKind::NothingCopied;
    document.redrawPending = true;
    UndoSlot() = std::move(current);
}

void ForgetLabelUndo() {
    UndoSlot() = {};
}

}  // namespace kz
