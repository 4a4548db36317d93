// The chart package's result codes. Methods see them through the last-error command and the error
// method, so the numbers never change. Codes of the memory and file layers pass through unchanged.
#pragma once

#include "platform/result_code.h"

namespace kz::chart {

// The area reference of a command names no open chart document.
constexpr ResultCode kNoSuchDocument = 1;
// A table number outside the structure or of a hidden table; a field number outside the table or
// of a hidden field.
constexpr ResultCode kBadTable = 6;
constexpr ResultCode kBadField = 7;
// No picture was given or could be made.
constexpr ResultCode kNoPicture = 8;
// An object reference that is neither -1, 0 nor a positive object number.
constexpr ResultCode kBadObjectReference = 11;
// No object of the document carries the number asked for.
constexpr ResultCode kNoSuchObject = 12;
// The object found is not of the kind the command works on.
constexpr ResultCode kWrongObjectKind = 13;
// Nothing to export.
constexpr ResultCode kNothingToExport = 15;
// Nothing is selected (object reference 0), or the object list to export is empty.
constexpr ResultCode kNothingSelected = 15;
constexpr ResultCode kNoObjects = 16;
// The stream is not a chart document: no magic, an unsupported file type, or a damaged record.
constexpr ResultCode kNotAChart = 17;
constexpr ResultCode kVersionTooOld = 18;
constexpr ResultCode kVersionTooNew = 19;
// The user cancelled a dialog; never shown.
constexpr ResultCode kCancelled = 20;
// A list would hold more than kMaxListEntries objects.
constexpr ResultCode kListFull = 26;
// Charts made from data: no categories; more than 32767 categories; no series, or values that do
// not fill categories x series; more than 32767 series or value fields; a chart type that graphs
// cannot be made of; a placement other than 1 to 3; a field that cannot label categories; one
// that gives no values; an array of a kind the argument does not take.
constexpr ResultCode kNoCategories = 27;
constexpr ResultCode kTooManyCategories = 28;
constexpr ResultCode kNoSeries = 29;
constexpr ResultCode kTooManySeries = 30;
constexpr ResultCode kBadChartType = 31;
constexpr ResultCode kBadPlacement = 32;
constexpr ResultCode kBadLabelField = 33;
constexpr ResultCode kBadValueField = 34;
constexpr ResultCode kBadArrayKind = 35;
// A scale step that is not above 0.
constexpr ResultCode kBadStep = 34;
// The palette commands: a palette without entries, an entry number outside the palette, and no
// palette at all.
constexpr ResultCode kEmptyPalette = 42;
constexpr ResultCode kBadPaletteIndex = 43;
constexpr ResultCode kNoPalette = 61;
// A command that sets values was given none to change.
constexpr ResultCode kNothingToChange = 45;
// An axis argument other than 0, 2 and, in 3D graphs, 1; a grid other than 0 and 1.
constexpr ResultCode kBadAxis = 47;
constexpr ResultCode kBadGrid = 48;
// A path would be longer than 255 characters.
constexpr ResultCode kPathTooLong = 53;
// The field holds neither pictures nor BLOBs.
constexpr ResultCode kNotAPictureField = 54;
// A document without a print record cannot be printed or set up.
constexpr ResultCode kNoPrintRecord = 59;
// A view option that cannot be set, or a number outside the options.
constexpr ResultCode kBadViewOption = 62;
// The document's off-screen window could not be made.
constexpr ResultCode kNoOffscreenWindow = 60;
// The table's current selection holds no records.
constexpr ResultCode kNoRecords = 65;
// A reference whose run would make the text longer than a text object holds; no text is being
// edited where the command needs one.
constexpr ResultCode kTextTooLong = 2;
constexpr ResultCode kNoTextEdited = 46;
// Hot links: the document publishes nothing of that name, or no link of that name is published;
// data of a kind other than pictures and text tables; a link that would be chained to itself; a
// name already published.
constexpr ResultCode kNoSuchLink = 5;
constexpr ResultCode kUnsupportedLinkKind = 21;
constexpr ResultCode kLinkChainRefused = 22;
constexpr ResultCode kLinkNameInUse = 37;
// Colours: an RGB component outside 0 to 65535; a negative colour value.
constexpr ResultCode kColourOutOfRange = 41;
constexpr ResultCode kNegativeColour = 42;
// The clipboard holds no picture; no font has that number or name.
constexpr ResultCode kNoClipboardPicture = 44;
constexpr ResultCode kNoSuchFont = 64;

// The running process has too little stack left for the command; the engine has told the user.
constexpr ResultCode kStackTooShort = -9996;
// The messages of the codes from kFirstMessageCode to kLastMessageCode are items of this list.
constexpr int16_t kResultMessageList = 14521;
constexpr int32_t kFirstMessageCode = 1;
constexpr int32_t kLastMessageCode = 66;

// Misuse of the stream: a read of fewer than one byte, a read past the end of memory, a write of
// fewer than one byte.
constexpr ResultCode kShortRead = 1000;
constexpr ResultCode kReadPastEnd = 1001;
constexpr ResultCode kShortWrite = 1002;

// The package start: the engine is too old, or memory too short.
constexpr ResultCode kEngineTooOld = 3;
constexpr ResultCode kHeapTooSmall = 4;

}  // namespace kz::chart
