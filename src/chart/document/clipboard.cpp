/*
 * Carries chart objects between a document, the chart clipboard, the scrap and the document's
 * picture field. Copy and cut duplicate the selection, keep the duplicate in the globals and put a
 * recorded picture on the scrap; paste takes the duplicate while the scrap count still matches,
 * and the scrap's picture otherwise. Saving to the field records a picture the same way, appends
 * chart data and then the field's old trailer. PictureOfObjects changes the document's zoom and
 * origin while it records, so they have to be restored before anything else uses the view.
 */
#include "chart/document/clipboard.h"

#include "chart/chart_results.h"
#include "chart/document/chart_data_block.h"
#include "chart/document/document_files.h"
#include "chart/document/document_host.h"
#include "chart/document/hot_links.h"
#include "chart/document/insertion.h"
#include "chart/document/selection.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/object_drawing.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/scrap.h"

namespace kz::chart {

namespace {

constexpr size_t kFieldTrailer = 6;
// A field picture this short has no trailer worth keeping.
constexpr size_t kShortestTrailedPicture = 16;
// A picture of no more than this holds nothing.
constexpr size_t kSmallestPicture = 10;
constexpr FourCharCode kPictureScrapType = "PICT"_code;

// The bits of an automatic save's mode.
constexpr int16_t kSavePicture = 1;
constexpr int16_t kSaveObjects = 2;
// The two bits together are 3, which is also the highest answer that AutoSave takes as a new mode.
constexpr int16_t kSaveBoth = kSavePicture | kSaveObjects;
// The question after a failed save: give up, or give up and fall back.
constexpr int16_t kGiveUp = 0;
constexpr int16_t kGiveUpAndFallBack = 4;
// However the user answers, a save is not tried more often than this.
constexpr int kMostSaveAttempts = 8;

// Records what `draw` draws into a picture of `frame` in the current port.
template <typename Draw>
ResultOr<ByteVector> Record(const Rect& frame, const Draw& draw) {
    // The handle owns the picture from the moment it is opened, so the early return below frees
    // it. Drawing goes into the current port, which must be set up before Record is called.
    OwnedHandle picture(toolbox::OpenPicture(frame));
    if (picture == nullptr) return {Failure{kNoPicture}};
    draw();
    toolbox::ClosePicture();
    const std::span<uint8_t> bytes = HandleBytes(picture.get());
    if (bytes.size() <= kSmallestPicture) return {Failure{kNoPicture}};
    return ByteVector(bytes.begin(), bytes.end());
}

// Puts the copy on the chart clipboard and, as a picture, on the scrap.
ResultCode PublishCopy(ChartGlobals& globals, ChartDocument& document, ChartObjectList copy,
                       ScrapObjects carried) {
    // A lone text block goes to the scrap as text as well. Its bytes are borrowed from the object,
    // so this has to happen before the list is moved away below.
    if (copy.Count() == 1 && copy.entries[0]->kind == ChartObjectKind::Text) {
        const std::string& text = copy.entries[0]->As<TextContent>().textBlock.text;
        const ByteSpan bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        DiscardResult(toolbox::PutScrap(kTextScrapType, bytes), "the picture follows");
    }
    // The clipboard takes the objects before the picture is made: if recording or the scrap fails,
    // they can still be pasted inside the chart.
    globals.clipboardObjects = std::move(copy);
    ResultOr<ByteVector> picture = PictureOfObjects(document, globals.clipboardObjects);
    ResultCode result = picture.code;
    if (picture.Ok()) {
        if (carried == ScrapObjects::Carried) {
            // The chart data is appended to the picture's own bytes, so it must be there before
            // the picture is put on the scrap.
            result = WriteChartData(picture.value, document, globals.clipboardObjects,
                                    DataBlockParts::ObjectsOnly);
        }
        if (result == kNoError) result = toolbox::PutScrap(kPictureScrapType, picture.value);
    }
    // Taken after the last change to the scrap, and on failure too. PasteObjects compares this
    // count with the scrap's and drops the clipboard when they differ.
    globals.scrapCount = toolbox::GetScrapInfo().count;
    return result;
}

// The last six bytes of the field's picture, or zeros.
ByteVector FieldTrailer(ChartDocument& document) {
    ResultOr<ByteVector> current =
        ChartHost().ReadFieldPicture(document, document.tableNumber, document.fieldNumber);
    // A field that cannot be read is treated like one that is too short. At 17 bytes the trailer
    // is the bytes at offsets 11 to 16; at 16 it is six zeros.
    if (!current.Ok() || current.value.size() <= kShortestTrailedPicture) {
        return ByteVector(kFieldTrailer, 0);
    }
    return ByteVector(current.value.end() - kFieldTrailer, current.value.end());
}

// Builds the field's value in the order picture, chart data, trailer, and stores it in a single
// call at the end, so a failure on the way leaves the field as it was.
ResultCode TrySave(ChartDocument& document, int16_t mode, const ByteVector& trailer) {
    ResultOr<ByteVector> picture = (mode & kSavePicture) != 0
                                       ? PictureOfObjects(document, document.objectList)
                                       : EmptyPicture();
    if (!picture.Ok()) return picture.code;
    // The chart data is written in either case. With mode 1 it holds the settings without the
    // objects; with mode 2 it holds the objects behind an empty picture.
    const DataBlockParts parts =
        (mode & kSaveObjects) != 0 ? DataBlockParts::WholeDocument : DataBlockParts::SettingsOnly;
    if (const ResultCode result =
            WriteChartData(picture.value, document, document.objectList, parts);
        result != kNoError) {
        return result;
    }
    // The trailer goes last because CopyPictureWithoutTrailer cuts it off by length, from the end.
    picture.value.insert(picture.value.end(), trailer.begin(), trailer.end());
    return ChartHost().StoreFieldPicture(document, document.tableNumber, document.fieldNumber,
                                         picture.value);
}

// What the field could not take is kept in a file the user names; the write-back stays pending.
void KeepInFile(ChartDocument& document) {
    const ResultCode saved = SaveDocumentAsDialog(document, TitleChange::Keep);
    if (saved != kNoError && saved != kCancelled) ChartHost().ShowError(saved, ErrorAlert::File);
}

// The stored auto-save mode as the bits of what to save.
int16_t SaveModeOf(AutoSaveMode mode) {
    switch (mode) {
        case AutoSaveMode::Picture: return kSavePicture;
        case AutoSaveMode::Data: return kSaveObjects;
        case AutoSaveMode::PictureAndData: break;
    }
    return kSaveBoth;
}

}  // namespace

void ClearChartClipboard(ChartGlobals& globals) {
    // The objects are plain pointers that the clipboard owns, so they are disposed of explicitly
    // before the list is used again.
    DisposeObjectList(globals.clipboardObjects);
    globals.clipboardText = ChartTextBlock{};
    globals.clipboardReferences.clear();
    globals.scrapCount = toolbox::GetScrapInfo().count;
}

ResultOr<ByteVector> CopyPictureWithoutTrailer(ByteSpan picture) {
    if (picture.size() <= kShortestTrailedPicture) return {Failure{kNoPicture}};
    return ByteVector(picture.begin(), picture.end() - kFieldTrailer);
}

ResultOr<ByteVector> EmptyPicture() {
    // A line from 0,0 to itself gives the recording something to hold, since Record refuses a
    // picture of 10 bytes or less.
    return Record({0, 0, 1, 1}, [] {
        toolbox::MoveTo(0, 0);
        toolbox::LineTo(0, 0);
    });
}

ResultOr<ByteVector> PictureOfObjects(ChartDocument& document, const ChartObjectList& objects) {
    if (objects.Empty()) return EmptyPicture();
    const ScopedZoomAt100 atFullSize(document);
    // Measured after the zoom is set, so the rectangle is in pixels at 100 %. The extra pixel at
    // the bottom and right makes room for the last row and column: objects covering 20,30 to 59,79
    // give a frame of 40 by 50.
    Rect covered = ListInvalRect(document, objects);
    covered.bottom = static_cast<int16_t>(covered.bottom + 1);
    covered.right = static_cast<int16_t>(covered.right + 1);
    // The view moves so that what the objects cover starts at 0,0.
    const Point origin = GetOriginPixel(document);
    // With the objects' top at 20 and an origin of 5, the origin becomes -15, which brings that
    // top to 0.
    SetOriginPixel(document, {static_cast<int16_t>(origin.v - covered.top),
                              static_cast<int16_t>(origin.h - covered.left)});
    // The earlier value is kept rather than assumed to be 0, and is put back below whether the
    // recording worked or not.
    const uint8_t recording = std::exchange(document.recordingPicture, 1);
    const Rect frame{0, 0, static_cast<int16_t>(covered.bottom - covered.top),
                     static_cast<int16_t>(covered.right - covered.left)};
    // The port's clip belongs to the window the view was last drawn in, whose drawing area does
    // not start at 0,0: the picture is clipped to its own frame instead.
    const ScopedValue<Region> clip(CurrentPort().clip, Region(frame));
    ResultOr<ByteVector> picture = Record(frame, [&] {
        for (ChartObject* object : objects.entries) {
            if (object != nullptr) DrawObject(document, *object);
        }
    });
    document.recordingPicture = recording;
    // The origin was read at 100 %, so it is put back before atFullSize goes out of scope and
    // restores the zoom.
    SetOriginPixel(document, origin);
    return picture;
}

ResultCode CopyObjects(ChartGlobals& globals, ChartDocument& document, ScrapObjects carried) {
    CommitUndo(document);
    // Without a selection nothing is cleared: the scrap and the chart clipboard keep what they
    // had.
    if (document.selectionGroup == nullptr) return kNoError;
    DiscardResult(toolbox::ClearScrap(), "the copy goes on without the scrap");
    ClearChartClipboard(globals);
    ResultOr<ChartObjectList> copy = CopyObjectList(SelectionMembers(document));
    if (!copy.Ok()) return copy.code;
    return PublishCopy(globals, document, std::move(copy.value), carried);
}

ResultCode CutObjects(ChartGlobals& globals, ChartDocument& document, ScrapObjects carried) {
    CommitUndo(document);
    if (document.selectionGroup == nullptr) return kNoError;
    ChartObjectList cut;
    // The list is copied, not the objects: cut holds the document's own pointers. DeleteObjects
    // gets a list that does not change with the selection while the objects are removed.
    cut.entries = SelectionMembers(document).entries;
    DiscardResult(toolbox::ClearScrap(), "the cut goes on without the scrap");
    ClearChartClipboard(globals);
    ResultOr<ChartObjectList> copy = CopyObjectList(cut);
    // A failed copy ends here, before the document is touched. The clipboard has already been
    // emptied by then.
    if (!copy.Ok()) return copy.code;
    const ResultCode published = PublishCopy(globals, document, std::move(copy.value), carried);
    MarkModified(document);
    DeleteObjects(document, ChartUndoKind::Cut, cut);
    document.lastAction = static_cast<uint16_t>(DocumentAction::Deleted);
    return published;
}

ResultCode PasteObjects(ChartGlobals& globals, ChartDocument& document) {
    if (document.editObject != nullptr) return kNoError;
    CommitUndo(document);
    // A different count means the scrap has been changed since the last copy, so the scrap's
    // picture is to win over the older objects.
    if (toolbox::GetScrapInfo().count != globals.scrapCount) ClearChartClipboard(globals);
    ResultCode result = kNoError;
    if (!globals.clipboardObjects.Empty()) {
        // A copy is inserted rather than the clipboard's own objects, so the same clipboard can be
        // pasted again.
        ResultOr<ChartObjectList> copy = CopyObjectList(globals.clipboardObjects);
        if (!copy.Ok()) return copy.code;
        result = InsertObjects(document, InsertOptions{}, std::move(copy.value));
    } else {
        OwnedHandle scrap(toolbox::NewHandle(0));
        if (scrap == nullptr) return kMemoryFull;
        // Nothing to paste is not an error: the document stays unmodified and its last action
        // unchanged.
        if (toolbox::GetScrap(scrap.get(), kPictureScrapType) <= 0) return kNoError;
        result = InsertPicture(document, Undoable::Yes, HandleBytes(scrap.get()));
    }
    if (result != kNoError) return result;
    MarkModified(document);
    document.lastAction = static_cast<uint16_t>(DocumentAction::Pasted);
    return kNoError;
}

bool AutoSave(ChartDocument& document) {
    // Table and field numbers count from 1; a chart with either below that belongs to no field.
    // The user is not asked in that case.
    if (document.writeBackPending == 0 || document.tableNumber < 1 || document.fieldNumber < 1) {
        return false;
    }
    // Read before the first attempt, since storing replaces the value it comes from. The retries
    // share it.
    const ByteVector trailer = FieldTrailer(document);
    int16_t mode = SaveModeOf(document.settings.autoSaveMode);
    // Tells the question what has been tried by itself. It starts at 0 when both parts were tried
    // together; a picture-only attempt starts it at 1, and a following answer of 2 makes it 3.
    int16_t asked = mode == kSaveBoth ? 0 : mode;
    for (int attempt = 0; attempt < kMostSaveAttempts; ++attempt) {
        if (TrySave(document, mode, trailer) == kNoError) {
            document.writeBackPending = 0;
            // Subscribers to the chart's links read them from the field they are now kept in.
            if ((mode & kSaveObjects) != 0) {
                RepublishForField(document, document.tableNumber, document.fieldNumber);
            }
            return true;
        }
        const int16_t answer = ChartHost().AskAutoSaveError(document, asked);
        if (answer == kGiveUpAndFallBack) KeepInFile(document);
        // The answers 1 to 3 are the next mode to try. 0 gives up, and 4 does too, after the file
        // has been offered above; the write-back stays pending in both cases.
        if (answer <= kGiveUp || answer > kSaveBoth) return false;
        mode = answer;
        asked = static_cast<int16_t>(asked + answer);
    }
    return false;
}

}  // namespace kz::chart
