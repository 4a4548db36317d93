// The handlers of the chart commands that methods call, by family. Every handler takes the
// document the command acts on (for a plain command the template document), the command's result
// location and its arguments (command_table.h), and answers the command's result code.
#pragma once

#include "chart/commands/command_table.h"

namespace kz::chart::commands {

// Documents and areas: files, new documents, pictures in and out, off-screen documents, bounds,
// page size, options, the graph creation dialog.
[[nodiscard]] ResultCode LoadDocumentFile(CommandContext& command);
// RunCommand builds the context that a handler gets: the document, the place for the result and
// the arguments as the engine passed them. The returned code is not the command's answer. It goes
// back to CommandEntry, which records it, so a handler that has something to answer writes it
// through the context and returns kNoError.
[[nodiscard]] ResultCode SaveDocumentFile(CommandContext& command);
[[nodiscard]] ResultCode NewDocument(CommandContext& command);
[[nodiscard]] ResultCode InsertFieldPicture(CommandContext& command);
[[nodiscard]] ResultCode CopyDocumentParts(CommandContext& command);
[[nodiscard]] ResultCode InsertPicture(CommandContext& command);
[[nodiscard]] ResultCode StorePictureInFieldCommand(CommandContext& command);
[[nodiscard]] ResultCode GetDocumentPicture(CommandContext& command);
[[nodiscard]] ResultCode NewOffscreenDocument(CommandContext& command);
[[nodiscard]] ResultCode DisposeOffscreenDocument(CommandContext& command);
// A handler that LookUpCommand gives as a document handler is not called when the area reference
// names no document. AnswerQueryOfNoDocument then fills the outputs by command number, so a change
// to the outputs of such a query has to be matched there.
[[nodiscard]] ResultCode GetDocumentBounds(CommandContext& command);
[[nodiscard]] ResultCode SetDocumentEventFlags(CommandContext& command);
[[nodiscard]] ResultCode GetDocumentOptions(CommandContext& command);
[[nodiscard]] ResultCode SetDocumentOptions(CommandContext& command);
[[nodiscard]] ResultCode GetPageSize(CommandContext& command);
[[nodiscard]] ResultCode SetPageSize(CommandContext& command);
[[nodiscard]] ResultCode NewGraphByDialog(CommandContext& command);

// User actions, menus, view options and printing.
[[nodiscard]] ResultCode SetActionMask(CommandContext& command);
// The user's error method is called after the handler has returned and the drawing state has been
// restored, not from inside the handler. A handler therefore reports a failure just by returning
// its code.
[[nodiscard]] ResultCode SetActionMethod(CommandContext& command);
[[nodiscard]] ResultCode GetLastAction(CommandContext& command);
[[nodiscard]] ResultCode SetMenuMethod(CommandContext& command);
// RunDocumentCommand calls CommitUndo before the handler for every number but kMenuCommand. A
// handler run under that number meets the undo state as the previous action left it; the other
// document handlers start after the commit.
[[nodiscard]] ResultCode DoMenuCommand(CommandContext& command);
[[nodiscard]] ResultCode GetMenuItemState(CommandContext& command);
[[nodiscard]] ResultCode RestrictMenus(CommandContext& command);
[[nodiscard]] ResultCode EnableMenuItem(CommandContext& command);
[[nodiscard]] ResultCode GetViewOption(CommandContext& command);
[[nodiscard]] ResultCode SetViewOption(CommandContext& command);
[[nodiscard]] ResultCode PrintDocument(CommandContext& command);
[[nodiscard]] ResultCode PrintMerge(CommandContext& command);

// Charts made from fields and arrays.
[[nodiscard]] ResultCode ChartFromFields(CommandContext& command);
// A document handler starts with its document current, the document's port set when it has one,
// and the clip set to its drawing rectangle. For a document on a form page that is not shown, the
// port may belong to a hidden window that goes away once the handler returns, so nothing may hold
// on to that port.
[[nodiscard]] ResultCode ChartFromArrays(CommandContext& command);
[[nodiscard]] ResultCode ChartFromCrossTable(CommandContext& command);

// Graphs: axes, scales, titles, legends, series data and chart type.
[[nodiscard]] ResultCode UpdateGraphFromSource(CommandContext& command);
[[nodiscard]] ResultCode GetAxisLabels(CommandContext& command);
[[nodiscard]] ResultCode SetAxisLabels(CommandContext& command);
[[nodiscard]] ResultCode ShowGrid(CommandContext& command);
[[nodiscard]] ResultCode GetAxisStyle(CommandContext& command);
[[nodiscard]] ResultCode SetAxisStyle(CommandContext& command);
[[nodiscard]] ResultCode SetPartPen(CommandContext& command);
[[nodiscard]] ResultCode SetPartFill(CommandContext& command);
[[nodiscard]] ResultCode SetPartTextStyle(CommandContext& command);
[[nodiscard]] ResultCode GetLegend(CommandContext& command);
[[nodiscard]] ResultCode SetLegend(CommandContext& command);
[[nodiscard]] ResultCode GetValueScale(CommandContext& command);
[[nodiscard]] ResultCode SetValueScale(CommandContext& command);
[[nodiscard]] ResultCode GetDateScale(CommandContext& command);
[[nodiscard]] ResultCode SetDateScale(CommandContext& command);
[[nodiscard]] ResultCode GetAxisTitle(CommandContext& command);
[[nodiscard]] ResultCode SetAxisTitle(CommandContext& command);
[[nodiscard]] ResultCode GetDepthOffsets(CommandContext& command);
[[nodiscard]] ResultCode SetDepthOffsets(CommandContext& command);
// Codes are kept as 16 bit values, both in commandResult and in the table of process errors, so a
// returned code has to fit that range to be read back unchanged.
[[nodiscard]] ResultCode Get3DView(CommandContext& command);
[[nodiscard]] ResultCode Set3DView(CommandContext& command);
[[nodiscard]] ResultCode GetSelectedPart(CommandContext& command);
[[nodiscard]] ResultCode GetChartOptions(CommandContext& command);
[[nodiscard]] ResultCode SetChartOptions(CommandContext& command);
[[nodiscard]] ResultCode GetPartPen(CommandContext& command);
[[nodiscard]] ResultCode GetPartFill(CommandContext& command);
[[nodiscard]] ResultCode GetPartTextStyle(CommandContext& command);
[[nodiscard]] ResultCode GetChartType(CommandContext& command);
[[nodiscard]] ResultCode SetChartType(CommandContext& command);
[[nodiscard]] ResultCode GetLegendItemText(CommandContext& command);
[[nodiscard]] ResultCode SetLegendItemText(CommandContext& command);
[[nodiscard]] ResultCode GetPartPicture(CommandContext& command);
[[nodiscard]] ResultCode SetPartPicture(CommandContext& command);
[[nodiscard]] ResultCode SetPieExplodeCommand(CommandContext& command);
[[nodiscard]] ResultCode GetValueLabels(CommandContext& command);
[[nodiscard]] ResultCode SetValueLabels(CommandContext& command);
[[nodiscard]] ResultCode GetGraphRect(CommandContext& command);
[[nodiscard]] ResultCode SetGraphRect(CommandContext& command);
[[nodiscard]] ResultCode GetXYScale(CommandContext& command);
[[nodiscard]] ResultCode SetXYScale(CommandContext& command);
[[nodiscard]] ResultCode GetXYDateScale(CommandContext& command);
[[nodiscard]] ResultCode SetXYDateScale(CommandContext& command);
[[nodiscard]] ResultCode GetTipSettings(CommandContext& command);
[[nodiscard]] ResultCode SetTipSettings(CommandContext& command);

// Hot links, colours and palettes, pictures through the clipboard, fonts.
[[nodiscard]] ResultCode PublishObjects(CommandContext& command);
// After a document handler returns, RunDocumentCommand calls AnnounceChangedPublications whatever
// the code was, so changes made before a failure are covered as well.
[[nodiscard]] ResultCode UnpublishObjects(CommandContext& command);
[[nodiscard]] ResultCode SubscribeLink(CommandContext& command);
[[nodiscard]] ResultCode DeleteLinkedObjects(CommandContext& command);
[[nodiscard]] ResultCode AddObjectsToPublication(CommandContext& command);
[[nodiscard]] ResultCode RGBToColour(CommandContext& command);
[[nodiscard]] ResultCode ColourToRGB(CommandContext& command);
// Sets the result to kNoAnswer first, so a failure leaves that value. The index counts from 1:
// with a palette of 8 entries, 1 reads the first and 8 the last, while 0 and 9 return
// kBadPaletteIndex. Without any palette it returns kNoPalette.
[[nodiscard]] ResultCode PaletteColour(CommandContext& command);
// Adds up the absolute differences of the three upper bytes of the packed colours; the lowest byte
// plays no part. Only a smaller distance replaces the best, so the first of equals wins: distances
// 30, 12 and 12 answer 2. An exact match ends the search. An empty palette returns kEmptyPalette,
// a missing one kNoPalette, and the result is then kNoAnswer.
[[nodiscard]] ResultCode NearestPaletteIndex(CommandContext& command);
[[nodiscard]] ResultCode PutPictureOnClipboard(CommandContext& command);
[[nodiscard]] ResultCode GetClipboardPicture(CommandContext& command);
[[nodiscard]] ResultCode FontName(CommandContext& command);
[[nodiscard]] ResultCode FontNumber(CommandContext& command);

// Creating drawing objects and text objects.
[[nodiscard]] ResultCode NewTextObjectAt(CommandContext& command);
[[nodiscard]] ResultCode NewLineAt(CommandContext& command);
[[nodiscard]] ResultCode NewRectangleAt(CommandContext& command);
[[nodiscard]] ResultCode NewOvalAt(CommandContext& command);
[[nodiscard]] ResultCode NewPolygonAt(CommandContext& command);
[[nodiscard]] ResultCode NewPictureAt(CommandContext& command);
[[nodiscard]] ResultCode AlignObjects(CommandContext& command);
[[nodiscard]] ResultCode GetTextSelection(CommandContext& command);
[[nodiscard]] ResultCode SetTextSelection(CommandContext& command);
[[nodiscard]] ResultCode InsertFieldReferenceAt(CommandContext& command);
[[nodiscard]] ResultCode InsertTextReference(CommandContext& command);

// Object queries, attributes and selection.
[[nodiscard]] ResultCode GroupMemberNumber(CommandContext& command);
[[nodiscard]] ResultCode GetObjectType(CommandContext& command);
[[nodiscard]] ResultCode GetUserValue(CommandContext& command);
[[nodiscard]] ResultCode SetUserValue(CommandContext& command);
[[nodiscard]] ResultCode GetObjectsBounds(CommandContext& command);
[[nodiscard]] ResultCode GetTextAttributes(CommandContext& command);
[[nodiscard]] ResultCode SetTextAttributes(CommandContext& command);
[[nodiscard]] ResultCode GetPenAttributes(CommandContext& command);
[[nodiscard]] ResultCode SetPenAttributes(CommandContext& command);
[[nodiscard]] ResultCode GetFillAttributes(CommandContext& command);
[[nodiscard]] ResultCode SetFillAttributes(CommandContext& command);
[[nodiscard]] ResultCode SelectObjects(CommandContext& command);
[[nodiscard]] ResultCode MoveObjectsTo(CommandContext& command);
[[nodiscard]] ResultCode ResizeObjectsTo(CommandContext& command);
// A number to answer, such as a count, belongs in the result. Returned as the code, any value but
// 0 would be recorded as an error and would start the error method.
[[nodiscard]] ResultCode CountObjects(CommandContext& command);
[[nodiscard]] ResultCode SetPenAttributesFromArrays(CommandContext& command);
[[nodiscard]] ResultCode SetFillAttributesFromArrays(CommandContext& command);

// The error method: argument 1 its name (empty for none), at most 31 characters kept.
[[nodiscard]] ResultCode SetErrorMethod(CommandContext& command);

}  // namespace kz::chart::commands
