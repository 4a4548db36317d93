// The File menu of a chart document: new, open, import of a picture, save, save as, export,
// saving into and reading from an area's file, reading a chart from a field value, and the
// question before closing. Documents are files of type 'CTDC' (document_stream.h); the one foreign
// type opened and saved is 'PICT'.
//
// What these commands need of the user, the view and the engine comes through the document host
// (document_host.h).
//
// A document "keeps its file" (`ChartDocument::filePath`) from a successful open or save until it
// is saved elsewhere, made new or closed; saving without a file asks for one. A failed open or save
// changes neither the document nor the file on disk. Every call here may yield inside the host.
#pragma once

#include <string>
#include <vector>

#include "chart/document/chart_globals.h"
#include "chart/document/document_host.h"
#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/result_or.h"

namespace kz::chart {

constexpr FourCharCode kPictureFileType = "PICT"_code;

enum class TitleChange : uint8_t { Keep, Set };
enum class FileAfterOpen : uint8_t { Close, KeepOpen };
enum class SavedObjects : uint8_t { All, Selection };
enum class OpenInto : uint8_t { NewContent, CurrentContent };

// Reads the document file at `path` into the document, which is changed only when the whole file
// has been read; then it takes the file's name (and keeps the file with KeepOpen), is laid out
// again, renews its hot links and registers its fields. In every case tool 1 is enabled exactly
// at 100 % zoom and the menus are refreshed.
[[nodiscard]] ResultCode OpenDocumentFile(ChartDocument& document, TitleChange title,
                                          FileAfterOpen after, const std::string& path);
// 'CTDC' opens the document file, keeping it; 'PICT' adds the picture as an object (to a new
// content first with NewContent); other types fail with kNotAChart.
[[nodiscard]] ResultCode OpenByType(ChartGlobals& globals, ChartDocument& document, OpenInto into,
                                    FourCharCode type, const std::string& path);
// 'CTDC' saves the document (SaveDocumentAs); 'PICT' exports all objects or the selection
// (kNothingToExport without a selection, kNoObjects for none); other types fail with kNotAChart.
[[nodiscard]] ResultCode SaveByType(const ChartGlobals& globals, ChartDocument& document,
                                    TitleChange title, SavedObjects objects, FourCharCode type,
                                    const std::string& path);
// Writes the document to `path` as a whole; on success it keeps that file, is no longer modified
// and publishes its hot links again from there.
[[nodiscard]] ResultCode SaveDocumentAs(ChartDocument& document, TitleChange title,
                                        const std::string& path);
// With a file: commits the undo and writes it there (an error is shown). Without: asks for one.
[[nodiscard]] ResultCode SaveDocument(ChartDocument& document);
// Asks where to save (kCancelled, never shown, when the user does not say), commits the undo and
// saves; other errors are shown.
[[nodiscard]] ResultCode SaveDocumentAsDialog(ChartDocument& document, TitleChange title);
// Asks whether to save a modified document that wants the question. True when closing may go on,
// and then the document no longer keeps its file. A save that fails or is cancelled, where cancel
// is allowed, stops the closing and sets `cancelled`. A document whose changes were settled for
// the quit (`closeConfirmed`) is not asked again.
bool ConfirmSaveChanges(ChartDocument& document, CancelChoice choice, bool& cancelled);
// The document no longer keeps its file.
void CloseDocumentFile(ChartDocument& document);
// Empties the document and gives it the template's content and settings as a new untitled one.
void NewDocumentContent(ChartGlobals& globals, ChartDocument& document);
// Copies of the source's objects (numbered anew), settings and print record become the
// document's content.
void CopyDefaultDocument(ChartDocument& document, const ChartDocument& source);

// The fields the document's text references and linked pictures follow, groups included.
std::vector<FieldDependency> CollectFieldDependencies(const ChartObjectList& objects);
// Hands them to the engine when there are any.
void RegisterFieldDependencies(ChartDocument& document);

// The File menu (chart menu 2): 1 new, 2 open, 3 import a picture, 4 save, 5 save as, 6 and 7
// export all or the selection, 8 save into the area's file, 10 page set-up, 11 print, 12 print
// with a merge, 14 open or close the editor window of an area. Other items do nothing.
void FileMenuCommand(ChartGlobals& globals, ChartDocument& document, int item);

// The name of an area's own file: the area's name, "_" and ".KCT"; empty for an unnamed area.
std::string AreaFileName(const ChartDocument& document);
// Saves the document as its area's file, through the engine's file service when the package is
// told to use it, else in the default folder. An existing file is replaced only when the user
// agrees; errors are shown.
[[nodiscard]] ResultCode SaveAreaFile(ChartGlobals& globals, ChartDocument& document);
// Reads the area's file, with or without its extension, through the engine's service and the
// default folder in the order the package is told.
[[nodiscard]] ResultCode ReadAreaFile(ChartGlobals& globals, ChartDocument& document);

enum class Reload : uint8_t { No, Yes };
// Reads a chart from a picture or BLOB field's value: the chart data behind the picture replaces
// the document's content and settings; objects alone are added at the top left corner of the
// page; a picture without chart data becomes a picture object. Read errors are shown.
[[nodiscard]] ResultCode ReadFieldValue(ChartDocument& document, Reload reload, ByteSpan value);

}  // namespace kz::chart
