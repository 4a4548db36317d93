// The commands that treat a chart area as a whole: its file, a fresh start from the template,
// pictures in and out of it and of picture fields, documents that are never shown, its bounds,
// page size and options, and the graph creation dialog.
//
// Lengths and positions at the language are points from the rulers' zero point with the vertical
// axis pointing down.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "api/entry_block.h"
#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/commands/command_dispatch.h"
#include "chart/commands/command_handlers.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/document/chart_data_block.h"
#include "chart/document/clipboard.h"
#include "chart/document/document_files.h"
#include "chart/document/documents.h"
#include "chart/document/selection.h"
#include "chart/draw/coordinates.h"
#include "chart/draw/geometry.h"
#include "chart/draw/own_port.h"
#include "chart/draw/view.h"
#include "chart/editor/page_setup.h"
#include "chart/engine/engine_calls.h"
#include "chart/graph/graph_record.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {
namespace {

// The positions after the area; the commands that take no area count from the first.
struct LoadParameter {
    enum : int { kName = 2, kIntoCurrent = 3 };
};
struct SaveParameter {
    enum : int { kName = 2, kType = 3, kSelectionOnly = 4 };
};
struct FieldPictureParameter {
    enum : int { kTable = 2, kField = 3, kContent = 4, kObjects = 5 };
};
struct InsertPictureParameter {
    enum : int { kPicture = 2 };
};
struct DocumentPictureParameter {
    enum : int { kObjects = 2 };
};
struct CopyPartsParameter {
    enum : int { kSource = 1, kDestination = 2, kMode = 3 };
};
struct OffscreenParameter {
    enum : int { kDocument = 1 };
};
// Whether the drawn part rather than the page, then its sides: left, top, right, bottom.
struct DocumentBoundsParameter {
    enum : int { kDrawn = 2, kLeft = 3 };
};
struct EventFlagsParameter {
    enum : int { kOffscreen = 2, kToHost = 3 };
};
struct DocumentOptionsParameter {
    // GetDocumentOptions writes its four answers to kPrintOrder + 0 to 3, so these positions must
    // stay consecutive and in this order.
    enum : int { kPrintOrder = 2, kConfirmTypeChange = 3, kNewGraphType = 4, kConfirmClose = 5 };
};
struct PageSizeParameter {
    enum : int { kWidth = 2, kHeight = 3 };
};
struct NewGraphParameter {
    enum : int { kFirstTable = 2 };
};

// What the commands that rebuild a document need of the stack.
constexpr int32_t kDocumentStackNeed = 18000;
// The answer of a query that has none.
// A page side is at least 72 points (more than 73727 units).
constexpr DocumentUnit kSmallestPageSide = 73727;
// The only file type of chart documents; a type argument of any other length names it too.
constexpr FourCharCode kDocumentFileType = "CTDC"_code;
constexpr size_t kFileTypeLength = 4;
// The field types that hold pictures.
constexpr int32_t kPictureFieldType = 3;
constexpr int32_t kBlobFieldType = 30;
// Object references with a meaning of their own here: the whole document with its settings, and
// a plain picture of every object without chart data.
constexpr int32_t kWholeDocument = -2;
// Only GetDocumentPicture compares with this value. ObjectsToStore knows kWholeDocument alone and
// hands every other reference to GetCommandObjects.
constexpr int32_t kPlainPicture = -3;
// Every picture the chart stores or hands out ends with three s16.
constexpr size_t kPictureTrailerLength = 6;
// What a stored picture carries.
enum class StoredContent : int16_t { PictureOnly = 1, DataOnly = 2, Both = 3 };
// The two selectors that CopyDocumentParts takes in its mode, and both.
constexpr int16_t kCopyFormat = 1;
constexpr int16_t kCopyObjects = 2;
// The modes are compared as whole values and not tested as bits, so a new mode needs its own case
// in CopyDocumentPartsFromTo.
constexpr int16_t kCopyBoth = 3;

// The values go to consecutive argument positions from `first` on, so the order of the list is the
// order of the command's parameters: four values from position 3 fill 3, 4, 5 and 6.
void AnswerPoints(CommandContext& command, int first, std::initializer_list<double> values) {
    int index = first;
    for (const double value : values) command.SetArgument(index++, value);
}

// Asked before a command changes anything, so that a refusal leaves the document as it was.
bool StackIsShort() {
    return ChartEpCheckStack(kDocumentStackNeed) < kDocumentStackNeed;
}

// Units to points from the rulers' zero point, the vertical axis pointing down.
double PointsH(const ChartDocument& document, DocumentUnit h) {
    // The divisor is made a double so that fractions of a point survive the division.
    return (h - RulerOrigin(document).h) / double{kUnitsPerPoint};
}
double PointsV(const ChartDocument& document, DocumentUnit v) {
    // The subtraction is the other way round than in PointsH, which turns the axis: with the
    // origin at v 5000, a v of 3000 lies 2000 units below it and answers a positive number.
    return (RulerOrigin(document).v - v) / double{kUnitsPerPoint};
}

// A handle of the caller's holding the bytes.
Handle HandleOf(ByteSpan bytes) {
    // Null when the memory cannot be had, which callers must check. Empty input gives a handle of
    // size 0 and skips the copy. The caller must dispose of the handle or pass it on.
    Handle handle = toolbox::NewHandle(static_cast<int32_t>(bytes.size()));
    if (handle != nullptr && !bytes.empty()) {
        std::memcpy(HandleBytes(handle).data(), bytes.data(), bytes.size());
    }
    return handle;
}

ResultCode CheckPictureField(int16_t table, int16_t field) {
    if (table < 1) return kBadTable;
    if (field < 1) return kBadField;
    // Starts as a value that matches neither picture type, so only a type the engine has filled in
    // can pass the test below. An engine failure is passed on with its own code.
    int32_t type = -1;
    if (const ResultCode code = ChartEpGetFieldType(table, field, type); code != kNoError) {
        return code;
    }
    return type == kPictureFieldType || type == kBlobFieldType ? kNoError : kNotAPictureField;
}

// The picture replaces the area's content: a chart's picture gives back its objects (and, when
// it holds a whole document, its settings), any other becomes a picture object.
ResultCode PasteReplacing(ChartDocument& document, Handle picture) {
    const std::span<const uint8_t> bytes = HandleBytes(picture);
    // The bytes are copied out of the handle first, so the replacement reads from memory of its
    // own and does not depend on the handle's block while the document is rebuilt. The handle
    // itself is neither changed nor disposed of here.
    const ByteVector value(bytes.begin(), bytes.end());
    if (const ResultCode code = ReadFieldValue(document, Reload::Yes, value); code != kNoError) {
        return code;
    }
    // Reached only when the content was read; a failed read returns before the document is marked.
    MarkModified(document);
    return kNoError;
}

// The objects a stored picture shows and carries, and whether they are the whole document.
struct StoredObjects {
    ChartObjectList found;  // shares the document's objects
    // Points either at `found` of this same struct or at the document's own list. A copied or
    // moved StoredObjects would still point into the one it came from, so it is filled in place
    // and passed by reference. The document must outlive it.
    const ChartObjectList* list = &found;
    DataBlockParts parts = DataBlockParts::ObjectsOnly;
};

ResultCode ObjectsToStore(const ChartDocument& document, int32_t reference,
                          StoredObjects& objects) {
    // The whole document needs no search: its own list is used directly, and the parts are raised
    // from ObjectsOnly so that the settings travel with the objects.
    if (reference == kWholeDocument) {
        objects.list = &document.objectList;
        objects.parts = DataBlockParts::WholeDocument;
        return kNoError;
    }
    ResultOr<ChartObjectList> found = GetCommandObjects(document, SearchGroups::No, reference);
    if (!found.Ok()) return found.code;
    objects.found = std::move(found.value);
    // Set again after the move so that `list` names the filled member even if the struct was used
    // before for the whole document.
    objects.list = &objects.found;
    return kNoError;
}

// A picture of the objects, or an empty one, with the chart data and the trailer behind it.
ResultOr<ByteVector> StoredPicture(ChartDocument& document, const StoredObjects& objects,
                                   StoredContent content, ByteSpan trailer) {
    // DataOnly starts from an empty picture, and any other value draws the objects. A content
    // outside 1 to 3 is not refused: it is neither DataOnly nor PictureOnly, so it acts like Both.
    ResultOr<ByteVector> picture = content == StoredContent::DataOnly
                                       ? EmptyPicture()
                                       : PictureOfObjects(document, *objects.list);
    if (!picture.Ok()) return {Failure{kNoPicture}};
    const ChartObjectList none;
    // PictureOnly still gets a data block, but with the empty list `none`. For a reference to some
    // objects its parts become SettingsOnly; for the whole document they stay WholeDocument, again
    // without objects. With DataOnly or Both, the parts chosen by ObjectsToStore are kept and the
    // objects are written.
    const bool withObjects = content != StoredContent::PictureOnly;
    const DataBlockParts parts = withObjects || objects.parts == DataBlockParts::WholeDocument
                                     ? objects.parts
                                     : DataBlockParts::SettingsOnly;
    if (const ResultCode code =
            WriteChartData(picture.value, document, withObjects ? *objects.list : none, parts);
        code != kNoError) {
        return {Failure{code}};
    }
    // The trailer must be the last thing added, because FieldPictureTrailer finds it by counting
    // back from the end of the stored bytes.
    picture.value.insert(picture.value.end(), trailer.begin(), trailer.end());
    return picture;
}

// The trailer of the field's picture: its last bytes, when the picture is longer than 16 bytes.
ByteVector FieldPictureTrailer(int16_t table, int16_t field) {
    constexpr size_t kShortestTrailedPicture = 16;
    // Zeros are the answer whenever there is nothing to take over: the field cannot be read, is
    // empty, or holds 16 bytes or fewer. From a value of 17 bytes, the bytes at offsets 11 to 16
    // are copied.
    ByteVector trailer(kPictureTrailerLength, 0);
    Handle value = nullptr;
    if (ChartEpGetFieldHandle(table, field, value) != kNoError || value == nullptr) return trailer;
    const std::span<const uint8_t> bytes = HandleBytes(value);
    if (bytes.size() > kShortestTrailedPicture) {
        std::copy(bytes.end() - kPictureTrailerLength, bytes.end(), trailer.begin());
    }
    return trailer;
}

void CopyDocumentFormat(const ChartDocument& source, ChartDocument& destination) {
    // The settings are assigned as a whole, but the destination keeps its own objects and
    // therefore its own lastObjectId, which is set aside here and put back after the assignment.
    const int32_t lastObjectId = destination.settings.lastObjectId;
    destination.settings = source.settings;
    destination.settings.lastObjectId = lastObjectId;
    // The destination gets a copy because each document owns its print record and releases it by
    // itself; sharing the handle would release it twice. A source without a record clears the
    // destination's.
    destination.printRecord.reset(
        source.printRecord != nullptr ? toolbox::CopyHandle(source.printRecord.get()) : nullptr);
    destination.frameRect = destination.viewRect;
    ChartHost().ContentReplaced(destination);
}

ResultCode CopyDocumentObjects(const ChartDocument& source, ChartDocument& destination) {
    // The objects are duplicated first, so the source keeps its own and a failed copy leaves the
    // destination untouched.
    ResultOr<ChartObjectList> copies = CopyObjectList(source.objectList);
    if (!copies.Ok()) return copies.code;
    ChartObjectList added;
    // A second list of the same entries is taken before AddObjects gets the copies, so that the
    // new objects can still be selected whatever that call does to its argument.
    added.entries = copies.value.entries;
    if (const ResultCode code = AddObjects(destination, copies.value); code != kNoError) {
        // The copies did not become part of the destination, so they are still this function's to
        // dispose of.
        DisposeObjectList(copies.value);
        return code;
    }
    // The order matters: everything is deselected, then only the added objects are flagged, and
    // the selection is rebuilt from those flags. Afterwards exactly the copies are selected.
    DeselectAll(destination);
    SetListSelected(added, true);
    RebuildSelection(destination);
    return kNoError;
}

ResultCode CopyDocumentPartsFromTo(ChartDocument& source, ChartDocument& destination,
                                   int16_t mode) {
    // The mode is checked before any undo is committed, so a wrong one changes neither document.
    // It answers with the same code as an unknown document reference.
    if (mode != kCopyFormat && mode != kCopyObjects && mode != kCopyBoth) return kNoSuchDocument;
    CommitUndo(source);
    CommitUndo(destination);
    // Mode 1 runs only this step, mode 2 only the next, and mode 3 both, the format first. The
    // settings are thus in place before the objects are added.
    if (mode != kCopyObjects) CopyDocumentFormat(source, destination);
    if (mode != kCopyFormat) {
        if (const ResultCode code = CopyDocumentObjects(source, destination); code != kNoError) {
            return code;
        }
    }
    MarkModified(destination);
    ChartHost().ContentReplaced(destination);
    return kNoError;
}

// The queries that answer for an area that is no document: what each output slot holds, from the
// first output on. A query whose answer is its result answers -32000 there; a query that shares
// its argument with a setting answers only when that argument asks (a negative value).
enum class OutputForm : char {
    Skipped = '-',  // a text or an input
    Integer = 'i',  // 16 bits
    Real = 'r',
    Date = 'd',  // the language's six-byte date
};
// InOutputs fills the slots without a condition, InResult fills only the command's result, and
// WhenAsked looks at a slot's incoming value before it overwrites it.
enum class Answers : uint8_t { InOutputs, InResult, WhenAsked };
struct QueryOutputs {
    int32_t number;
    Answers answers;
    // Counted from 1 like the language's parameters. The InResult rows leave it 0 with empty
    // forms, since they are answered before the slots are looked at.
    int first;
    std::string_view forms;  // one OutputForm for each output slot from `first`
};
// Each row must match the parameter list of its command, as the forms decide how many bytes are
// written to the caller's variables. Row 30 starts at 4 with \"ii-i\": integers to parameters 4, 5
// and 7, while 6 is left alone. The rows are searched one by one, so their order does not matter.
constexpr QueryOutputs kQueriesOfNoDocument[] = {
    {12, Answers::InOutputs, 3, "rrrr"},
    {17, Answers::InResult, 0, ""},
    {20, Answers::InOutputs, 3, "ii"},
    {21, Answers::WhenAsked, 2, "i"},
    {22, Answers::WhenAsked, 3, "i"},
    {23, Answers::InResult, 0, ""},
    {30, Answers::InOutputs, 4, "ii-i"},
    {33, Answers::InOutputs, 4, "iiri"},
    {38, Answers::InOutputs, 3, "iiiiiii"},
    {40, Answers::InOutputs, 3, "iiiirrrr"},
    {42, Answers::InOutputs, 3, "iiiiddiiii"},
    {44, Answers::InOutputs, 4, "ii"},
    {46, Answers::InOutputs, 3, "ii"},
    {48, Answers::InOutputs, 3, "rr"},
    {92, Answers::InResult, 0, ""},
    {104, Answers::InOutputs, 2, "iiii"},
    {106, Answers::InOutputs, 2, "rr"},
    {112, Answers::InOutputs, 3, "iiiirrrr"},
    {114, Answers::InOutputs, 3, "iiiiddiiii"},
};

// The slots are untyped pointers to the caller's variables, so the bytes are copied with the exact
// size of the form. A wrong form would write past a shorter variable or fill only part of a longer
// one.
void WriteNoAnswer(void* slot, OutputForm form) {
    switch (form) {
        case OutputForm::Skipped: return;
        case OutputForm::Integer: std::memcpy(slot, &kNoAnswer, sizeof kNoAnswer); return;
        case OutputForm::Real: std::memcpy(slot, &kNoRealAnswer, sizeof kNoRealAnswer); return;
        case OutputForm::Date: {
            const KZDate none{kNoAnswer, kNoAnswer, kNoAnswer};
            std::memcpy(slot, &none, sizeof none);
            return;
        }
    }
}

// The slot is read as 16 bits: -1 asks for the state, while 0 or 1 is a new setting, which must
// not be overwritten with an answer.
bool AsksForTheState(const void* slot) {
    int16_t state = 0;
    std::memcpy(&state, slot, sizeof state);
    return state < 0;
}

}  // namespace

void AnswerQueryOfNoDocument(int32_t number, const Ref32<void>* arguments, int32_t* result) {
    const auto query = std::ranges::find(kQueriesOfNoDocument, number, &QueryOutputs::number);
    // A command without a row has nothing to answer, so its arguments and result stay as they are.
    if (query == std::end(kQueriesOfNoDocument)) return;
    if (query->answers == Answers::InResult) {
        if (result != nullptr) *result = kNoAnswer;
        return;
    }
    for (size_t output = 0; output < query->forms.size(); ++output) {
        // The array counts from 0 and `first` from 1. Query 12 with first 3 and \"rrrr\" therefore
        // fills arguments[2] to arguments[5]. A null slot is skipped and the ones after it are
        // still answered.
        void* slot = arguments[query->first - 1 + static_cast<int>(output)].Get();
        if (slot == nullptr) continue;
        if (query->answers == Answers::WhenAsked && !AsksForTheState(slot)) continue;
        WriteNoAnswer(slot, static_cast<OutputForm>(query->forms[output]));
    }
}

}  // namespace kz::chart

namespace kz::chart::commands {

// Methods name files by the engine's paths; the dialogs answer the host's.
ResultCode LoadDocumentFile(CommandContext& command) {
    // Whether given or chosen, the name ends up as an engine path, from which both the file's type
    // and its host path are found. Every failure on the way returns before OpenByType touches the
    // document.
    std::string name = command.StringArgument(LoadParameter::kName);
    if (name.empty()) {
        ResultOr<std::string> chosen = ChartHost().AskGetFile(kDocumentFileType);
        if (!chosen.Ok()) return chosen.code;
        // Turned into an engine path because GetFileInfo and HostPathOf below expect the form in
        // which a method would have given it.
        name = EnginePathOf(chosen.value);
    }
    // The type recorded for the file, not the ending of its name, is handed to OpenByType to
    // decide how it is read.
    ResultOr<FinderInfo> info = toolbox::GetFileInfo(name, kDefaultVolume);
    if (!info.Ok()) return info.code;
    ResultOr<std::string> path = HostPathOf(name);
    if (!path.Ok()) return path.code;
    const OpenInto into = command.Argument<int16_t>(LoadParameter::kIntoCurrent) != 0
                              ? OpenInto::CurrentContent
                              : OpenInto::NewContent;
    return OpenByType(*CurrentGlobals(), command.document, into, info.value.type, path.value);
}

ResultCode SaveDocumentFile(CommandContext& command) {
    std::string name = command.StringArgument(SaveParameter::kName);
    const std::string typeText = command.StringArgument(SaveParameter::kType);
    FourCharCode type = kDocumentFileType;
    SavedObjects objects = command.Argument<int16_t>(SaveParameter::kSelectionOnly) != 0
                               ? SavedObjects::Selection
                               : SavedObjects::All;
    // Without a name, the dialog decides: the type argument is ignored in favour of CTDC, and the
    // selection argument in favour of all objects.
    if (name.empty()) {
        ResultOr<std::string> chosen =
            ChartHost().AskPutFile({}, kDocumentFileType, command.document.fileName);
        if (!chosen.Ok()) return chosen.code;
        name = EnginePathOf(chosen.value);
        // The name goes back to the caller as a string argument, so one longer than a Pascal
        // string can hold is refused before anything is written. The argument is set before the
        // save is tried and keeps the chosen name even if the save fails.
        if (name.size() > kMaxPStringLength) return kPathTooLong;
        command.SetStringArgument(SaveParameter::kName, name);
        objects = SavedObjects::All;
    } else if (typeText.size() == kFileTypeLength) {
        // Only a text of exactly four characters names a type: \"TEXT\" is used as given, while an
        // empty text or \"TXT\" leaves the document type in place.
        type = MakeFourCharCode(typeText);
    }
    ResultOr<std::string> path = HostPathOf(name);
    if (!path.Ok()) return path.code;
    return SaveByType(*CurrentGlobals(), command.document, TitleChange::Set, objects, type,
                      path.value);
}

ResultCode NewDocument(CommandContext& command) {
    // Tested before the content is replaced, so a short stack leaves the current document whole.
    if (StackIsShort()) return kStackTooShort;
    NewDocumentContent(*CurrentGlobals(), command.document);
    ChartHost().ContentReplaced(command.document);
    return kNoError;
}

ResultCode InsertFieldPicture(CommandContext& command) {
    const int16_t table = command.Argument<int16_t>(FieldPictureParameter::kTable);
    const int16_t field = command.Argument<int16_t>(FieldPictureParameter::kField);
    if (const ResultCode code = CheckPictureField(table, field); code != kNoError) return code;
    Handle picture = nullptr;
    if (const ResultCode code = ChartEpGetFieldHandle(table, field, picture); code != kNoError) {
        return code;
    }
    // An empty field is no error and leaves the area's content as it is, unlike InsertPicture,
    // where a missing picture answers kNoPicture.
    return picture != nullptr ? PasteReplacing(command.document, picture) : kNoError;
}

ResultCode InsertPicture(CommandContext& command) {
    const auto picture =
        static_cast<Handle>(command.Argument<Ref32<void>>(InsertPictureParameter::kPicture).Get());
    if (picture == nullptr) return kNoPicture;
    return PasteReplacing(command.document, picture);
}

ResultCode StorePictureInFieldCommand(CommandContext& command) {
    const int16_t table = command.Argument<int16_t>(FieldPictureParameter::kTable);
    const int16_t field = command.Argument<int16_t>(FieldPictureParameter::kField);
    if (const ResultCode code = CheckPictureField(table, field); code != kNoError) return code;
    // Read before the field is overwritten: the new picture takes over the last six bytes of the
    // one it replaces.
    const ByteVector trailer = FieldPictureTrailer(table, field);
    StoredObjects objects;
    if (const ResultCode code = ObjectsToStore(
            command.document, command.Argument<int32_t>(FieldPictureParameter::kObjects), objects);
        code != kNoError) {
        return code;
    }
    // The number is cast without a check; StoredPicture treats whatever is neither 1 nor 2 as both
    // picture and data.
    const auto content =
        static_cast<StoredContent>(command.Argument<int16_t>(FieldPictureParameter::kContent));
    ResultOr<ByteVector> picture = StoredPicture(command.document, objects, content, trailer);
    if (!picture.Ok()) return picture.code;
    DiscardResult(ChartEpInitFormObjects(), "the field is stored whatever the forms answer");
    // Owned here until the release below, which hands the handle to the engine call. From then on
    // this function no longer disposes of it, even when the call answers an error.
    OwnedHandle handle(HandleOf(picture.value));
    if (handle == nullptr) return kMemoryFull;
    return ChartEpSetPictureField(table, field, handle.release());
}

ResultCode GetDocumentPicture(CommandContext& command) {
    *command.result = 0;
    const int32_t reference = command.Argument<int32_t>(DocumentPictureParameter::kObjects);
    // Starts as a failure only because a ResultOr needs a state; both branches below assign it or
    // return.
    ResultOr<ByteVector> picture{Failure{kNoPicture}};
    if (reference == kPlainPicture) {
        // This form stops at the drawn picture: neither chart data nor a trailer is added, so it
        // cannot give its objects back when inserted again.
        picture = PictureOfObjects(command.document, command.document.objectList);
    } else {
        StoredObjects objects;
        if (const ResultCode code = ObjectsToStore(command.document, reference, objects);
            code != kNoError) {
            return code;
        }
        // There is no earlier field picture to take a trailer from, so six zero bytes keep the
        // layout the same as that of stored pictures.
        const ByteVector trailer(kPictureTrailerLength, 0);
        picture = StoredPicture(command.document, objects, StoredContent::Both, trailer);
    }
    if (!picture.Ok()) return kNoPicture;
    // The handle is not disposed of here: it leaves through the result, and the caller has to
    // release it.
    Handle handle = HandleOf(picture.value);
    if (handle == nullptr) return kMemoryFull;
    *command.result = Ref32<void>(static_cast<void*>(handle)).Value();
    return kNoError;
}

ResultCode CopyDocumentParts(CommandContext& command) {
    ChartGlobals& globals = *CurrentGlobals();
    ChartDocument* source =
        DocumentFromReference(globals, command.Argument<int32_t>(CopyPartsParameter::kSource));
    ChartDocument* destination =
        DocumentFromReference(globals, command.Argument<int32_t>(CopyPartsParameter::kDestination));
    // Both documents come from references in the arguments and not from the command's area, so
    // each is looked up and checked before anything is copied.
    if (source == nullptr || destination == nullptr) return kNoSuchDocument;
    return CopyDocumentPartsFromTo(*source, *destination,
                                   command.Argument<int16_t>(CopyPartsParameter::kMode));
}

ResultCode NewOffscreenDocument(CommandContext& command) {
    *command.result = 0;
    ChartGlobals& globals = *CurrentGlobals();
    // This call takes the globals and not a CommandContext, so it is the overload that makes the
    // document record and not a call of this command to itself.
    ResultOr<ChartDocument*> made = NewOffscreenDocument(globals);
    if (!made.Ok()) return made.code;
    ChartDocument& document = *made.value;
    if (const ResultCode code = MakeOwnPort(document); code != kNoError) {
        ChartDocument* doomed = &document;
        // The record already exists when the port fails, so it is closed here; the result stays 0
        // and no half-made document remains.
        CloseDocumentRecord(globals, doomed);
        return code;
    }
    // This mark is what DisposeOffscreenDocument looks for; without it the document could not be
    // disposed of by that command.
    document.hidden = 1;
    document.hostKind = HostKind::Unshown;
    // Possible only after MakeOwnPort has succeeded, since the port and the frame come from the
    // window it made. The view is then built from that frame, so the frame must be set first.
    document.port = document.offscreenWindow;
    document.frameRect = document.offscreenWindow->portRect;
    NewDocumentView(document, document.frameRect);
    *command.result = ReferenceOfDocument(globals, document);
    return kNoError;
}

ResultCode DisposeOffscreenDocument(CommandContext& command) {
    ChartGlobals& globals = *CurrentGlobals();
    ChartDocument* document =
        DocumentFromReference(globals, command.Argument<int32_t>(OffscreenParameter::kDocument));
    if (document == nullptr) return kNoSuchDocument;
    // Documents that are shown, and the template, are left open and the call still succeeds. The
    // argument also keeps its value then.
    if (document->hidden == 0 || document == globals.templateDocument) return kNoError;
    // The port goes first, while the record that holds it still exists; CloseDocumentRecord ends
    // the record.
    DisposeOwnPort(*document);
    CloseDocumentRecord(globals, document);
    // The caller's variable is cleared so that it does not go on naming a closed document.
    command.SetArgument<int32_t>(OffscreenParameter::kDocument, 0);
    return kNoError;
}

ResultCode GetDocumentBounds(CommandContext& command) {
    const ChartDocument& document = command.document;
    // The drawn part is kept in pixels and is converted to document units first; the page bounds
    // are in those units already. Both can then go through the same conversion to points.
    const DocumentRect bounds = command.Argument<int16_t>(DocumentBoundsParameter::kDrawn) != 0
                                    ? PixelsToRect(document, document.drawRect)
                                    : document.settings.pageBounds;
    AnswerPoints(command, DocumentBoundsParameter::kLeft,
                 {PointsH(document, bounds.left), PointsV(document, bounds.top),
                  PointsH(document, bounds.right), PointsV(document, bounds.bottom)});
    return kNoError;
}

ResultCode SetDocumentEventFlags(CommandContext& command) {
    ChartDocument& document = command.document;
    document.eventsOffscreen =
        command.Argument<int16_t>(EventFlagsParameter::kOffscreen) != 0 ? 1 : 0;
    // This works in one direction only: HostKeepKind becomes Host, every other kind stays as it
    // is, and a zero does not change it back.
    if (command.Argument<int16_t>(EventFlagsParameter::kToHost) != 0 &&
        document.hostKind == HostKind::HostKeepKind) {
        document.hostKind = HostKind::Host;
    }
    return kNoError;
}

ResultCode GetDocumentOptions(CommandContext& command) {
    const ChartSettings& settings = command.document.settings;
    // The order must follow the parameter positions, as the loop pairs answers[0] with position 2
    // and answers[3] with position 5.
    const int32_t answers[] = {settings.printOrder, settings.confirmTypeChange,
                               settings.newGraphType, settings.confirmClose};
    for (int index = 0; index < 4; ++index) {
        command.SetArgument(DocumentOptionsParameter::kPrintOrder + index,
                            static_cast<int16_t>(answers[index]));
    }
    return kNoError;
}

ResultCode SetDocumentOptions(CommandContext& command) {
    ChartSettings& settings = command.document.settings;
    MarkModified(command.document);
    // A negative argument leaves the option alone, 0 clears it and any positive number stores 1.
    // Passing -1, 5, 2, 0 keeps the print order, turns the type change question on, takes 2 only
    // if it is a valid chart type, and turns the close question off.
    const auto flag = [&](int index, uint8_t& option) {
        const int16_t value = command.Argument<int16_t>(index);
        if (value >= 0) option = value > 0 ? 1 : 0;
    };
    flag(DocumentOptionsParameter::kPrintOrder, settings.printOrder);
    flag(DocumentOptionsParameter::kConfirmTypeChange, settings.confirmTypeChange);
    const int16_t chartType = command.Argument<int16_t>(DocumentOptionsParameter::kNewGraphType);
    const auto within = [chartType](ChartType first, ChartType last) {
        return chartType >= static_cast<int16_t>(first) && chartType <= static_cast<int16_t>(last);
    };
    // Two inclusive ranges of ChartType are accepted, so the test depends on the order of that
    // enumeration. Any other number, negative ones included, silently keeps the present type.
    if (within(ChartType::Area, ChartType::XY) || within(ChartType::Column3D, ChartType::Spike3D)) {
        settings.newGraphType = chartType;
    }
    flag(DocumentOptionsParameter::kConfirmClose, settings.confirmClose);
    return kNoError;
}

ResultCode GetPageSize(CommandContext& command) {
    const DocumentRect& page = command.document.settings.pageBounds;
    AnswerPoints(command, PageSizeParameter::kWidth,
                 {page.Width() / double{kUnitsPerPoint}, page.Height() / double{kUnitsPerPoint}});
    return kNoError;
}

ResultCode SetPageSize(CommandContext& command) {
    // The product is clamped before the cast, because converting a double beyond the 32-bit range
    // is undefined. Fractions of a unit are cut toward zero.
    const auto units = [](double points) {
        return static_cast<DocumentUnit>(
            std::trunc(std::clamp(points * kUnitsPerPoint, double{INT32_MIN}, double{INT32_MAX})));
    };
    const DocumentUnit width = units(command.Argument<double>(PageSizeParameter::kWidth));
    const DocumentUnit height = units(command.Argument<double>(PageSizeParameter::kHeight));
    const DocumentUnit largest = MaxPageSize(command.document);
    // Both sides must pass or neither is set: a good width with too small a height changes
    // nothing. The refusal is silent, answers kNoError and does not mark the document modified. A
    // side of exactly 73727 units is refused, 73728 is accepted.
    if (width <= kSmallestPageSide || height <= kSmallestPageSide || width > largest ||
        height > largest) {
        return kNoError;
    }
    MarkModified(command.document);
    SetPageExtent(command.document, width, height);
    return kNoError;
}

ResultCode NewGraphByDialog(CommandContext& command) {
    // A short stack is reported through the result as well, so a caller has to look there and not
    // at the command's code.
    if (StackIsShort()) {
        *command.result = kStackTooShort;
        return kNoError;
    }
    // What the dialog made of the request is the result; the command itself always succeeds.
    *command.result = NewGraphFromDialog(command.document,
                                         command.Argument<int16_t>(NewGraphParameter::kFirstTable));
    return kNoError;
}

}  // namespace kz::chart::commands
