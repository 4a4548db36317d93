// The life of documents: made, listed, made current, disposed of. None of these calls yields.
#pragma once

#include <array>
#include <string>

#include "chart/document/chart_globals.h"
#include "chart/objects/objects.h"
#include "platform/result_or.h"

namespace kz::chart {

// The start of the package once `interfaceVersion` is known: refuses an engine older than
// kOldestEngineVersion (kEngineTooOld) and a heap smaller than kMinimumFreeHeap (kHeapTooSmall),
// then sets the defaults, makes the tool prototypes and the template document.
[[nodiscard]] ResultCode StartEditor(ChartGlobals& globals, int32_t freeHeap);
// Disposes of every document, the template, the prototypes and the clipboard.
void StopEditor(ChartGlobals& globals);

// Makes a document with its defaults (settings, patterns, menu states and the template's action
// mask and menu method), appends it to the document list and makes it current.
[[nodiscard]] ResultOr<ChartDocument*> NewOffscreenDocument(ChartGlobals& globals);
// Takes the document off the list and disposes of it and all it owns; the current document, the
// template or the last deactivated one, when it was that, becomes none.
void CloseDocumentRecord(ChartGlobals& globals, ChartDocument*& document);
bool IsOpenDocument(const ChartGlobals& globals, const ChartDocument* document);
// The document that a method's reference names: -1 the template, else an open document; null for
// anything else.
ChartDocument* DocumentFromReference(const ChartGlobals& globals, int32_t reference);
int32_t ReferenceOfDocument(const ChartGlobals& globals, const ChartDocument& document);

// Object references of commands: -1 the first object (kNoObjects when there is none), 0 the first
// selected one (kNothingSelected), a positive number the object with that id, groups not searched
// (kNoSuchObject); any other negative number kBadObjectReference. An object of another kind than
// `kind` gives kWrongObjectKind.
[[nodiscard]] ResultOr<ChartObject*> FindCommandObject(ChartDocument& document,
                                                       ChartObjectKind kind, int32_t id);

// The objects a command's reference names, in a list that shares them: -1 all of the document's
// (kNoObjects when it has none), 0 the selected ones (kNothingSelected), a positive number the
// object with that id alone, looked for in groups too with SearchGroups::Yes (kNoSuchObject); any
// other negative number kBadObjectReference.
[[nodiscard]] ResultOr<ChartObjectList> GetCommandObjects(const ChartDocument& document,
                                                          SearchGroups search, int32_t id);

// An object's bounds as the language sees them: left, top, right and bottom in points from the
// top left corner of the page, the vertical axis pointing down. Zeros without an object.
std::array<double, 4> GetObjectBoundsForLanguage(const ChartDocument& document,
                                                 const ChartObject* object);

// The place (1 to 25) of the menu with that number among the editor's menus; 0 when none.
int MenuIndexOf(const ChartGlobals& globals, int16_t menuNumber);
// The text that the package's resources give new documents ('STR ' 14501); empty when missing.
std::string GetTemplateString();
// The text of the package's 'STR ' resource of that number; empty when missing.
std::string GetPackageString(int16_t id);
// 0 when the type is the one foreign type the editor pastes (exports), else -1.
int PasteTypeIndex(const ChartGlobals& globals, FourCharCode type);
int ExportTypeIndex(const ChartGlobals& globals, FourCharCode type);

// The settings of a new document: view at 100 %, page of the default size, default tools, pens,
// rulers and patterns.
ChartSettings DefaultSettings();

// Empties the document's content: objects, publications, zoom positions, selection and the text
// being edited. The print record and settings stay.
void DisposeDocumentContent(ChartDocument& document);

// The object list, publications and print record of `from` become the document's, with its
// settings and version; `from` is left empty. The reader fills an aside document and swaps it in.
void SwapDocumentContent(ChartDocument& document, ChartDocument& from);

}  // namespace kz::chart
