// Stand-ins for the parts of the chart that are not built yet. Each answers what is true while
// its part is absent: a notice to nobody does nothing, a search finds nothing, and a request for
// real work answers "not available in this engine". Whoever builds a part deletes its entries.
#include "chart/array_chart.h"
#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/command_operations.h"
#include "chart/draw/object_drawing.h"
#include "chart/draw/rotation.h"
#include "chart/draw/shape_drawing.h"
#include "chart/editor/chart_window.h"
#include "chart/editor/editor_menus.h"
#include "chart/editor/hit_tests.h"
#include "chart/editor/mouse_tracking.h"
#include "chart/editor/palette_menus.h"
#include "chart/editor/tools.h"

namespace kz::chart {

// The facts of this system are the ones the globals start with.
void ReadSystemFacts(ChartGlobals&) {}
// Documents are not shown in windows yet.
void CloseDocumentWindow(ChartDocument&) {}

// Without the view, a document has no scroll origin to set up.
void SetCurrentDocument(ChartGlobals& globals, ChartDocument& document) {
    globals.currentDocument = &document;
}

// The view and the areas: drawing and layout.
void DrawDesignPlaceholder(const Rect&, std::string_view) {}
void DrawCompactPlaceholder(const Rect&, std::string_view) {}
void RefreshAreaRect(ChartDocument&) {}
void CheckScreenDepth(ChartDocument&) {}

// The editor: the compact label, the Edit menu's flags and the tips.
bool TrackCompactLabel(ChartDocument&, Point) {
    return false;
}
uint32_t EditMenuFlags(ChartDocument&) {
    return 0;
}
// Text objects are not edited in place yet: there is no caret, and clicks and keys reach nothing.
void TextIdle(ChartDocument&) {}
void ClickInEditedText(ChartDocument&, Point, bool) {}
void TypeInEditedText(ChartDocument&, uint8_t) {}
// Tips are put up by the engine's tip window, which is not there yet: a tip reaches nobody.
void ShowChartTip(std::string_view, const Rect&) {}

// The menus whose handlers are not built yet: the file menu, the edit menu, the format menus,
// the chart menu with its axes, grid and titles submenus, and the hot links menu.
ResultCode FileMenuCommand(ChartDocument&, int16_t) {
    return kNotAvailable;
}
ResultCode EditMenuCommand(ChartDocument&, int16_t) {
    return kNotAvailable;
}
ResultCode FormatMenuCommand(ChartDocument&, int, int16_t) {
    return kNotAvailable;
}
ResultCode ChartMenuCommand(ChartDocument&, int16_t) {
    return kNotAvailable;
}
ResultCode AxesMenuCommand(ChartDocument&, int16_t) {
    return kNotAvailable;
}
ResultCode GridMenuCommand(ChartDocument&, int16_t) {
    return kNotAvailable;
}
ResultCode TitlesMenuCommand(ChartDocument&, int16_t) {
    return kNotAvailable;
}
ResultCode HotLinkMenuCommand(ChartDocument&, int16_t) {
    return kNotAvailable;
}

// The chart window and the editor's own menus, tools and tracks: a window cannot be opened yet, a
// menu command does nothing, a click and a search find nothing.
ResultCode OpenArrayChartWindow(const ArrayChartData&) {
    return kNotAvailable;
}
void LoadEditorMenus(ChartGlobals&) {}
void InstallEditorMenuBar(ChartDocument&) {}
void RemoveEditorMenuBar(ChartDocument&) {}
bool RunMenuChoice(ChartDocument&, int32_t) {
    return false;
}
void SetEditingMenus(ChartDocument&, EditingMenus) {}
void InstallPaletteMenus(ChartGlobals&, HostKind) {}
void DocumentClick(ChartDocument&, Point) {}
void FollowPointerWithMarkers(ChartDocument&, Point) {}
ResultCode RunMenuCommand(ChartDocument&, int, int16_t) {
    return kNotAvailable;
}
void ReportMenuFailure(ChartDocument&, ResultCode) {}
bool HandleKey(ChartDocument&, int32_t, uint16_t) {
    return false;
}
void SelectTool(ChartDocument& document, Tool tool) {
    document.settings.currentTool = static_cast<uint8_t>(tool);
}
void SetHitMode(ChartDocument& document, uint8_t mode) {
    document.settings.hitMode = mode;
}
ChartObject* FindObjectAt(ChartDocument&, Point, ChartObjectList&) {
    return nullptr;
}
HandleHit FindHandleAt(ChartDocument&, Point, ChartObjectList&, uint8_t) {
    return {};
}
ChartObject* FindTextObjectAt(ChartDocument&, DocumentPoint, ChartObject*, ChartObjectList&) {
    return nullptr;
}
void MoveObjectsBy(ChartDocument&, DocumentUnit, DocumentUnit, ChartObjectList) {}
bool AnyRotated(const ChartObjectList&) {
    return false;
}
ChartPaint PaintFromPaletteItem(int16_t, const PatternTable&) {
    return {};
}

// A document file the engine has open is read once its file reference reaches the file layer.
bool ReadDocumentFile(ChartDocument&, int16_t) {
    return false;
}
void PrepareLinkedDocument(ChartDocument&) {}

// The operations the commands share with the editor's menus.
bool MenuCodeToMenuItem(const ChartDocument&, int32_t, int16_t&, int16_t&) {
    return false;
}
bool IsEditingAllowed(const ChartDocument&) {
    return false;
}
void UpdateMenuItem(ChartDocument&, int16_t, int16_t) {}
void ApplyPenToObjects(ChartDocument&, int16_t, int32_t, int32_t, ChartObjectList&) {}
void ApplyFillToObjects(ChartDocument&, int16_t, int32_t, ChartObjectList&) {}

}  // namespace kz::chart

// The commands of the later chart families: each answers that it is not available yet.
namespace kz::chart::commands {

// User actions, menus, view options and printing.
ResultCode SetActionMask(CommandContext&) {
    return kNotAvailable;
}
ResultCode SetActionMethod(CommandContext&) {
    return kNotAvailable;
}
ResultCode GetLastAction(CommandContext&) {
    return kNotAvailable;
}
ResultCode SetMenuMethod(CommandContext&) {
    return kNotAvailable;
}
ResultCode DoMenuCommand(CommandContext&) {
    return kNotAvailable;
}
ResultCode GetMenuItemState(CommandContext&) {
    return kNotAvailable;
}
ResultCode RestrictMenus(CommandContext&) {
    return kNotAvailable;
}
ResultCode EnableMenuItem(CommandContext&) {
    return kNotAvailable;
}
ResultCode PrintDocument(CommandContext&) {
    return kNotAvailable;
}
ResultCode PrintMerge(CommandContext&) {
    return kNotAvailable;
}

// Graphs: axes, scales, titles, legends, series data and chart type.
ResultCode GetPartPicture(CommandContext&) {
    return kNotAvailable;
}
ResultCode SetPartPicture(CommandContext&) {
    return kNotAvailable;
}
ResultCode GetTipSettings(CommandContext&) {
    return kNotAvailable;
}
ResultCode SetTipSettings(CommandContext&) {
    return kNotAvailable;
}

// Hot links, colours and palettes, pictures through the clipboard, fonts.
ResultCode PublishObjects(CommandContext&) {
    return kNotAvailable;
}
ResultCode UnpublishObjects(CommandContext&) {
    return kNotAvailable;
}
ResultCode SubscribeLink(CommandContext&) {
    return kNotAvailable;
}
ResultCode DeleteLinkedObjects(CommandContext&) {
    return kNotAvailable;
}
ResultCode AddObjectsToPublication(CommandContext&) {
    return kNotAvailable;
}
ResultCode RGBToColour(CommandContext&) {
    return kNotAvailable;
}
ResultCode ColourToRGB(CommandContext&) {
    return kNotAvailable;
}
ResultCode PaletteColour(CommandContext&) {
    return kNotAvailable;
}
ResultCode NearestPaletteIndex(CommandContext&) {
    return kNotAvailable;
}
ResultCode PutPictureOnClipboard(CommandContext&) {
    return kNotAvailable;
}
ResultCode GetClipboardPicture(CommandContext&) {
    return kNotAvailable;
}
ResultCode FontName(CommandContext&) {
    return kNotAvailable;
}
ResultCode FontNumber(CommandContext&) {
    return kNotAvailable;
}

// Creating drawing objects and text objects.
ResultCode NewTextObjectAt(CommandContext&) {
    return kNotAvailable;
}
ResultCode NewLineAt(CommandContext&) {
    return kNotAvailable;
}
ResultCode NewRectangleAt(CommandContext&) {
    return kNotAvailable;
}
ResultCode NewOvalAt(CommandContext&) {
    return kNotAvailable;
}
ResultCode NewPolygonAt(CommandContext&) {
    return kNotAvailable;
}
ResultCode NewPictureAt(CommandContext&) {
    return kNotAvailable;
}
ResultCode AlignObjects(CommandContext&) {
    return kNotAvailable;
}
ResultCode GetTextSelection(CommandContext&) {
    return kNotAvailable;
}
ResultCode SetTextSelection(CommandContext&) {
    return kNotAvailable;
}
ResultCode InsertFieldReferenceAt(CommandContext&) {
    return kNotAvailable;
}
ResultCode InsertTextReference(CommandContext&) {
    return kNotAvailable;
}

// Object queries, attributes and selection.
ResultCode GetObjectType(CommandContext&) {
    return kNotAvailable;
}
ResultCode GetUserValue(CommandContext&) {
    return kNotAvailable;
}
ResultCode SetUserValue(CommandContext&) {
    return kNotAvailable;
}
ResultCode GetObjectsBounds(CommandContext&) {
    return kNotAvailable;
}
ResultCode GetTextAttributes(CommandContext&) {
    return kNotAvailable;
}
ResultCode SetTextAttributes(CommandContext&) {
    return kNotAvailable;
}
ResultCode GetPenAttributes(CommandContext&) {
    return kNotAvailable;
}
ResultCode SetPenAttributes(CommandContext&) {
    return kNotAvailable;
}
ResultCode GetFillAttributes(CommandContext&) {
    return kNotAvailable;
}
ResultCode SetFillAttributes(CommandContext&) {
    return kNotAvailable;
}
ResultCode MoveObjectsTo(CommandContext&) {
    return kNotAvailable;
}
ResultCode ResizeObjectsTo(CommandContext&) {
    return kNotAvailable;
}
ResultCode SetPenAttributesFromArrays(CommandContext&) {
    return kNotAvailable;
}
ResultCode SetFillAttributesFromArrays(CommandContext&) {
    return kNotAvailable;
}

}  // namespace kz::chart::commands

namespace kz::chart {

// Text objects are laid out and drawn by their own module, which is not written: until then each
// shows where it lies, as a picture without its picture does.
void DrawTextObject(ChartDocument& document, ChartObject& object) {
    DrawCachePlaceholder(document, object, PlaceholderParts::Frame);
}

}  // namespace kz::chart

// Text objects, their references and editing, attribute changes, arranging, the format menus and
// the Edit menu are being built in text/ and edit/: until then they change nothing.
#include "chart/edit/arrange.h"
#include "chart/edit/attribute_queries.h"
#include "chart/edit/attributes.h"
#include "chart/edit/edit_menu.h"
#include "chart/edit/format_menus.h"
#include "chart/graph/graph_objects.h"
#include "chart/text/text_drawing.h"
#include "chart/text/text_editing.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_references.h"

namespace kz::chart {

ResultCode NewTextObject(ChartDocument&, ChartTextBlock, const DocumentRect&, ChartObject*&) {
    return kNotAvailable;
}
bool TextObjectIsTarget(const ChartObject&) {
    return false;
}
void SetTextObjectBounds(ChartDocument&, const DocumentRect&, ChartObject&) {}
void ResizeTextObject(ChartDocument&, DocumentPoint, Fixed1616, Fixed1616, ChartObject&) {}
void FitTextObjectHeight(ChartDocument&, ChartObject&) {}
void SetTextRects(ChartDocument&, ChartObject&) {}
TextFormat TextContinuousFormat(ChartDocument&, FormatOver, const ChartObject&) {
    return {};
}
TextEditHandle OpenTextRecord(ChartDocument&, const ChartObject&) {
    return nullptr;
}
void StoreTextRecord(TextEditHandle, ChartObject&) {}
TextRecordOf::TextRecordOf(ChartDocument&, ChartObject& object) : object_(object) {}
TextRecordOf::~TextRecordOf() = default;
void TextRecordOf::Store() {}
StyleRuns RunsOfBlock(const ChartTextBlock&) {
    return {};
}
std::vector<TextStyleRecord> BlockStylesOf(const StyleRuns&) {
    return {};
}

std::string GetRefText(const FieldReference&) {
    return {};
}
void SetRefText(FieldReference&, std::string_view) {}
std::string GetRefFormat(const FieldReference&) {
    return {};
}
void SetRefFormat(FieldReference&, std::string_view) {}
void ShiftReferences(int, int, ReferenceList&) {}
ReferenceSpan FindReferencesInRange(int, int, const ReferenceList&) {
    return {};
}
void RemoveReferences(ChartDocument&, ReferenceSpan, ReferenceList&) {}
int ReferenceInsertIndex(int, const ReferenceList&) {
    return 0;
}
TextRange WidenToReferences(TextRange range, const ReferenceList&) {
    return range;
}
void SetReferenceDisplay(ChartDocument&, int, std::string_view, ChartObject&) {}
TextChange PrepareTextChange(ChartDocument&, int, ChartObject&) {
    return TextChange::Refused;
}
TextChange InsertReference(ChartDocument&, FieldReference, std::string_view, ChartObject&) {
    return TextChange::Refused;
}
ReferenceList ReferencesOfRange(TextRange, const ReferenceList&) {
    return {};
}
void InsertCopiedReferences(const ReferenceList&, int, ReferenceList&) {}

ResultCode OpenTextEditing(ChartDocument&, ChartObject&) {
    return kNotAvailable;
}
void CloseTextEditing(ChartDocument&, ChartObject&) {}
void TypeTextKey(ChartDocument&, uint8_t) {}
void DeleteTextWithUndo(ChartDocument&, DeleteDirection) {}
void ClickInText(ChartDocument&, Point, ExtendSelection) {}
void SelectTextRange(ChartDocument&, int, int) {}
TextRange EditedSelection(const ChartDocument&) {
    return {};
}
ResultCode CutText(ChartGlobals&, ChartDocument&) {
    return kNotAvailable;
}
ResultCode CopyText(ChartGlobals&, ChartDocument&) {
    return kNotAvailable;
}
ResultCode PasteText(ChartGlobals&, ChartDocument&) {
    return kNotAvailable;
}
void InsertTextWithUndo(ChartDocument&, std::string_view) {}
void SwapEditedText(ChartDocument&) {}

void DrawTextBlock(ChartDocument&, const Rect&, TextEditHandle) {}
void DrawTextZoomed(ChartDocument&, const Rect&, const Rect&, TextEditHandle) {}
void DrawTextFrame(ChartDocument&, const ChartObject&) {}
ResultCode RenderTextForCache(ChartDocument&, const ChartObject&, int, ImageRecord&) {
    return kNotAvailable;
}
bool WriteTextBeginComment(ChartDocument&, const ChartObject&, TextEditHandle) {
    return false;
}
void WriteTextCenterComment(ChartDocument&, const Rect&, TextEditHandle) {}

uint32_t ApplyToSelection(ChartDocument&, const SelectionChange&) {
    return 0;
}
uint32_t ApplyToSelectedObjects(ChartDocument&,
                                const std::function<uint32_t(ChartDocument&, ChartObjectList&)>&) {
    return 0;
}
void SetSelectionFont(ChartDocument&, int16_t) {}
void SetSelectionTextSize(ChartDocument&, int16_t) {}
void SetSelectionTextStyle(ChartDocument&, FaceChange, TextFace) {}
void SetSelectionTextColour(ChartDocument&, int32_t) {}
void SetSelectionTextFormat(ChartDocument&, StyleMode, const TextStyle&) {}
void SetSelectionJustification(ChartDocument&, int16_t) {}
void SetSelectionPenPattern(ChartDocument&, PaintKind, int) {}
void SetSelectionPenShade(ChartDocument&, int16_t) {}
void SetSelectionPenColour(ChartDocument&, int32_t) {}
void SetSelectionPenWidth(ChartDocument&, int16_t) {}
void SetSelectionArrows(ChartDocument&, LineArrows) {}
void SetSelectionFillPattern(ChartDocument&, PaintKind, int) {}
void SetSelectionFillShade(ChartDocument&, int16_t) {}
void SetSelectionFillColour(ChartDocument&, int32_t) {}
void SetSelectionCornerRadius(ChartDocument&, DocumentUnit) {}
uint32_t ApplyPenToList(ChartDocument&, uint32_t, const ChartPen&, ChartObjectList&) {
    return 0;
}
uint32_t ApplyPaintToList(ChartDocument&, uint32_t, const ChartPaint&, ChartObjectList&) {
    return 0;
}
uint32_t ApplyTextToList(ChartDocument&, StyleMode, const TextStyle&, ChartObjectList&) {
    return 0;
}
uint32_t ApplyJustificationToList(ChartDocument&, int16_t, ChartObjectList&) {
    return 0;
}
uint32_t ApplyRadiusToList(ChartDocument&, DocumentUnit, ChartObjectList&) {
    return 0;
}
uint32_t ApplyArrowsToList(ChartDocument&, LineArrows, ChartObjectList&) {
    return 0;
}
void MakeUndoSnapshot(ChartDocument&, SnapshotType, SnapshotDepth, uint32_t,
                      const ChartObjectList&) {}
void SwapObjectAttribute(ChartDocument&, UndoSnapshot&) {}

DocumentPoint AlignOffset(AlignModes, const DocumentRect&) {
    return {};
}
uint32_t ApplyAlign(ChartDocument&, AlignModes, DocumentPoint, ChartObjectList&) {
    return 0;
}
bool AlignStaysInPage(const ChartDocument&, AlignModes, DocumentPoint, const ChartObjectList&,
                      const DocumentRect&) {
    return false;
}
uint32_t AlignSelection(ChartDocument&, AlignModes, DocumentPoint) {
    return 0;
}
uint32_t ResizeObject(ChartDocument&, SizeGiven, AlignModes, DocumentUnit, DocumentUnit,
                      ChartObject&) {
    return 0;
}
uint32_t ResizeObjects(ChartDocument&, SizeGiven, AlignModes, DocumentUnit, DocumentUnit,
                       ChartObjectList&) {
    return 0;
}
void SetWidthAnchored(DocumentUnit, AlignH, DocumentRect&) {}
void SetHeightAnchored(DocumentUnit, AlignV, DocumentRect&) {}
void RotateObject(ChartDocument&, ChartObject&, int, AngleGiven, std::optional<DocumentPoint>) {}
uint32_t RotateObjects(ChartDocument&, AngleGiven, int, ChartObjectList&) {
    return 0;
}
void RotateSelection(ChartDocument&, int, AngleGiven) {}
void SnapSelectionToGrid(ChartDocument&) {}
ResultCode GroupSelection(ChartDocument&) {
    return kNotAvailable;
}
ResultCode UngroupSelection(ChartDocument&) {
    return kNotAvailable;
}
ResultCode UngroupSelectionFully(ChartDocument&) {
    return kNotAvailable;
}
ResultCode BringSelectionToEnd(ChartDocument&, ListEnd) {
    return kNotAvailable;
}
ResultCode MoveSelectionOneStep(ChartDocument&, StepDirection) {
    return kNotAvailable;
}
void DissolveSelectionLinks(ChartDocument&) {}

QueryResult<int16_t> AngleQuery(const ChartObjectList&) {
    return {};
}
QueryResult<int32_t> UserValueQuery(const ChartObjectList&) {
    return {};
}
QueryResult<int16_t> TypeCodeQuery(const ChartObjectList&) {
    return {};
}
QueryResult<ChartPaint> FillQuery(const ChartObjectList&) {
    return {};
}
QueryResult<int32_t> FillColourQuery(const ChartObjectList&) {
    return {};
}
QueryResult<ChartPaint> PenQuery(const ChartObjectList&) {
    return {};
}
QueryResult<int32_t> PenColourQuery(const ChartObjectList&) {
    return {};
}
QueryResult<int16_t> PenWidthQuery(const ChartObjectList&) {
    return {};
}
QueryResult<int16_t> LineEnd1Query(const ChartObjectList&) {
    return {};
}
QueryResult<int16_t> LineEnd2Query(const ChartObjectList&) {
    return {};
}
QueryResult<DocumentUnit> CornerRadiusQuery(const ChartObjectList&) {
    return {};
}
QueryResult<TextFormat> TextFormatQuery(ChartDocument&, const ChartObjectList&) {
    return {};
}
QueryResult<int16_t> TextJustificationQuery(const ChartObjectList&) {
    return {};
}

ResultCode FormatMenuCommand(ChartDocument&, int16_t, int16_t) {
    return kNotAvailable;
}
ResultCode UndoLastEdit(ChartDocument&) {
    return kNotAvailable;
}
void ClearSelection(ChartDocument&, ClearSource) {}

void FitObjectToGraph(ChartObject&) {}
void RefreshGraphObject(ChartDocument&, ChartObject&) {}
void SetGraphObjectBounds(ChartDocument&, GraphLayout, const DocumentRect&, ChartObject&) {}
void ResizeGraphObject(ChartDocument&, DocumentPoint, Fixed1616, Fixed1616, ChartObject&) {}
bool SetGraphObjectsBounds(ChartDocument&, uint8_t, const Rect&, ChartObjectList&) {
    return false;
}

}  // namespace kz::chart
