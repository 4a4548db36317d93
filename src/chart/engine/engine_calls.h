// The chart's client side of the engine's entry points: one small function per operation, each
// filling a cleared block (engine_gate.h), calling the selector and handing back the answer in the
// chart's forms. Every function answers the block's result code unless it says otherwise; outputs
// are written after the call, and where an output is said to become 0 or -1 on failure it does so
// whenever the code is not 0, so callers may test the output alone.
//
// Tables and fields are the engine's numbers; the chart works on the virtual structure where one
// is defined, which the calls that name it ask for. All of these may yield.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "api/entry_block.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/result_code.h"

namespace kz::chart {

// A value in the chart's own form, tagged with the engine's field type; None when there is no
// value.
enum class ChartValueType : int16_t {
    None = -1,
    Alpha = 0,
    Real = 1,
    Text = 2,
    Picture = 3,
    Date = 4,
    Boolean = 6,
    Integer = 8,
    Longint = 9,
    Time = 11,
    Blob = 30,
};

struct ChartValue {
    ChartValueType type = ChartValueType::None;
    std::string alpha;        // Alpha: at most 255 characters
    double real = 0;          // Real
    Handle handle = nullptr;  // Text, Picture, Blob: the engine's handle, not the chart's
    int16_t textLength = 0;   // Text: the size word that comes with the handle
    KZDate date{};            // Date
    int32_t number = 0;       // Boolean (0 or 1), Integer, Longint, Time
};

// The key of a hot link: its kind and its name (chart_document.h).
struct HotLinkRecord;

// What the engine reports for the virtual structure.
constexpr int32_t kVirtualStructure = 911;

// Records and selections.
[[nodiscard]] ResultCode ChartEpFirstRecord(int16_t table);
[[nodiscard]] ResultCode ChartEpNextRecord(int16_t table);
[[nodiscard]] ResultCode ChartEpGotoSelectedRecord(int16_t table, int32_t position);
[[nodiscard]] ResultCode ChartEpRecordsInSelection(int16_t table, int32_t& count);
[[nodiscard]] ResultCode ChartEpSelectedRecordNumber(int16_t table, int32_t& position);
[[nodiscard]] ResultCode ChartEpQueryNoCriteria(int16_t table);
[[nodiscard]] ResultCode ChartEpOrderByNoCriteria(int16_t table);

// Structure. The shown flag of a table is 1 unless an engine of interface 1104 or later says
// the table is hidden.
[[nodiscard]] ResultCode ChartEpCountTables(int16_t& count);
[[nodiscard]] ResultCode ChartEpCountFields(int16_t table, int32_t& count);
[[nodiscard]] ResultCode ChartEpGetTableName(int16_t table, uint8_t& shown, std::string* name);
[[nodiscard]] ResultCode ChartEpGetFieldLength(int16_t table, int16_t field, int32_t& length);
// The attribute bit of a field that is not shown.
constexpr int32_t kHiddenFieldAttribute = 1 << 8;
// type := -1 on failure.
[[nodiscard]] ResultCode ChartEpGetFieldType(int16_t table, int16_t field, int32_t& type);
[[nodiscard]] ResultCode ChartEpGetFieldInfo(int16_t table, int16_t field, int32_t& type,
                                             int32_t& attributes, std::string* name);
[[nodiscard]] ResultCode ChartEpFindFieldByName(std::string_view name, int16_t& table,
                                                int16_t& field);
// The engine's menu of fields at (h, v): of `table` when it is above 0, else of every table, when
// the chosen table comes back in `table` too. field := the chosen field.
[[nodiscard]] ResultCode ChartEpPopupFieldMenu(int16_t h, int16_t v, int16_t& table,
                                               int16_t& field);
bool ChartEpHasVirtualStructure();
int16_t ChartEpVirtualToRealTable(int16_t table);
int16_t ChartEpVirtualToRealField(int16_t table, int16_t field);

// Field values of the current record. The value's handles stay the engine's.
[[nodiscard]] ResultCode ChartEpGetFieldValue(int16_t table, int16_t field, ChartValue& value);
// handle := 0 on failure.
[[nodiscard]] ResultCode ChartEpGetFieldHandle(int16_t table, int16_t field, Handle& handle);
// Stores the picture with the package's own port current and unclipped, then puts the caller's
// port and clip back.
[[nodiscard]] ResultCode ChartEpSetPictureField(int16_t table, int16_t field, Handle picture);

// The language. A text that cannot be put in a handle answers the memory error without a call.
[[nodiscard]] ResultCode ChartEpInitFormObjects();
[[nodiscard]] ResultCode ChartEpExecuteText(std::string_view text);
[[nodiscard]] ResultCode ChartEpEvaluateText(std::string_view text, ChartValue& value);
// formula := 0 on failure. The formula is the engine's; it goes back to it to be evaluated.
[[nodiscard]] ResultCode ChartEpCompileFormula(Handle text, int32_t& formula);
[[nodiscard]] ResultCode ChartEpEvaluateFormula(ChartValue& value, int32_t formula);
// formatted := 0 on failure, else a new handle of the caller's.
[[nodiscard]] ResultCode ChartEpFormatSourceText(Handle text, Handle& formatted);
// The value as the engine shows it, in a new handle of the caller's (null on failure). A null
// `format` shows the value in its own form. Pictures, BLOBs and the types without a text answer
// -1 without a call.
[[nodiscard]] ResultCode ChartEpFormatValue(const ChartValue& value, int16_t dateFormat,
                                            int16_t timeFormat, const std::string* format,
                                            Handle& text);
// method := 0 on failure or when there is none of that name.
[[nodiscard]] ResultCode ChartEpGetMethodNumber(std::string_view name, int32_t& method);
// `cells` is a value cell array (NewValueCellArray) of `count` parameters.
[[nodiscard]] ResultCode ChartEpCallMethod(int32_t method, Handle cells, int32_t count);
// The engine's formula editor on `formula`: true, with the edited text (cut to 255 characters)
// in `formula`, when the user accepted it. Runs a modal window.
bool ChartEpFormulaEditor(std::string& formula);

// Hot links. The engine's answers of a name already published and of a chain it refuses.
constexpr ResultCode kHotLinkNameTaken = 12003;
constexpr ResultCode kHotLinkChainRefused = 12004;
// The option that only asks whether the name is taken.
constexpr int16_t kHotLinkProbeOption = 103;
// `variable` null publishes no variable.
[[nodiscard]] ResultCode ChartEpPublishHotLink(const HotLinkRecord& link, int16_t table,
                                               int16_t field, int16_t option,
                                               const std::string* variable, int32_t value,
                                               Handle data);
bool ChartEpHotLinkNameInUse(const HotLinkRecord& link);
[[nodiscard]] ResultCode ChartEpUnpublishHotLink(const HotLinkRecord& link);
[[nodiscard]] ResultCode ChartEpNotifyHotLink(const HotLinkRecord& link);
[[nodiscard]] ResultCode ChartEpSubscribeHotLink(bool subscribe, const HotLinkRecord& link,
                                                 int32_t subscriber);
// 1 when the user chose no name; the link is what the engine wrote otherwise.
[[nodiscard]] ResultCode ChartEpChooseHotLink(HotLinkRecord& link, FourCharCode kind, int32_t value,
                                              int32_t flags);
// The user chooses one of the published links of those kinds, which nothing follows yet: 1 when
// none was chosen; the link is the one chosen otherwise. Runs a modal dialog.
[[nodiscard]] ResultCode ChartEpChooseHotLinkOfKinds(std::span<const FourCharCode> kinds,
                                                     HotLinkRecord& link);
[[nodiscard]] ResultCode ChartEpChooseHotLinkAt(const HotLinkRecord& link, int32_t subscriber);
// `kinds` holds four-character codes, or is null for every kind.
[[nodiscard]] ResultCode ChartEpChooseHotLinkOfAnyKind(Handle kinds, int32_t value);
// True when the engine refuses to chain the two links.
bool ChartEpChainHotLinks(const HotLinkRecord& link, const HotLinkRecord& other);
// 1 when the engine hands a negative data handle, whatever its code.
[[nodiscard]] ResultCode ChartEpGetHotLinkData(int32_t& version, int32_t& data,
                                               const HotLinkRecord& link);

// Processes, windows, system. process := 0 on failure.
[[nodiscard]] ResultCode ChartEpGetCurrentProcess(int32_t& process);
[[nodiscard]] ResultCode ChartEpGetWindowProcess(void* window, int32_t& process);
// Whether the running process was asked to end: the program quits, or a method stopped it.
bool ChartEpProcessAskedToEnd();
int16_t ChartEpGetFormPage();
[[nodiscard]] ResultCode ChartEpSetExternalWindowTitle(void* window, std::string_view title);
// The free bytes of the running process's stack; the engine shows its stack alert when fewer
// than `needed` are left.
int32_t ChartEpCheckStack(int32_t needed);
// name := the engine's resource file, folder := its folder, when the code is 0.
[[nodiscard]] ResultCode ChartEpGetEngineResourceFile(std::string& name, int16_t& folder);
// -1 when the engine's printer is taken and a default print record exists; else the printing
// manager is opened and its error answered.
[[nodiscard]] ResultCode ChartEpReservePrinter();
[[nodiscard]] ResultCode ChartEpReleasePrinter();
// A new 120-byte handle of the caller's holding the engine's print record, or the default one
// when the engine has none; null when memory is short.
[[nodiscard]] ResultCode ChartEpGetPrintRecordCopy(Handle& record);
// Whether a default print record is all zeros, as it is when no printer is set up; true also
// when the record cannot be made.
bool DefaultPrintRecordEmpty();
int32_t ChartEpGetToolBarState();
[[nodiscard]] ResultCode ChartEpShowToolBar(int32_t mode);
// handle := 0 on failure.
[[nodiscard]] ResultCode ChartEpGetNamedData(std::string_view name, Handle& handle);
[[nodiscard]] ResultCode ChartEpPutNamedData(std::string_view name, int32_t value, int32_t type,
                                             Handle data, int32_t size);
// A selector this engine keeps only for older packages; flag := its answer byte.
[[nodiscard]] ResultCode ChartEpUnsupported127(std::string_view name, int32_t a, int32_t b,
                                               uint8_t& flag);
// The engine's environment: the low 16 bits of its version code and its flags word.
struct EngineEnvironment {
    uint16_t version = 0;
    uint32_t flags = 0;
};
[[nodiscard]] ResultCode ChartEpGetEnvironment(EngineEnvironment& environment);
// The tip is cut to the 80 characters its slot holds.
[[nodiscard]] ResultCode ChartEpShowTip(std::string_view text, const Rect& anchor);

// The engine's message windows. Both are modal.
void ChartEpAlert(std::string_view message);
bool ChartEpConfirm(std::string_view message);

// Value cell arrays for method calls: count + 1 cleared, locked cells of the language, cell 0
// typed undefined. Answers the memory error.
[[nodiscard]] ResultCode NewValueCellArray(int32_t count, Handle& cells);
KZValueCell* ValueCellArrayAt(int32_t index, Handle cells);
// A long integer cell, and a string cell of at most 255 characters.
void SetLongintCell(KZValueCell& cell, int32_t value);
void SetStringCell(KZValueCell& cell, std::string_view text);
// A value cell in the chart's form; a type the chart does not take gives None.
ChartValue ValueCellToChartValue(const KZValueCell& cell);

// Calls the application's method `name` with long integer parameters: by its number from engine
// version kModernEngineVersion on, else as the text "name(v1;v2;...)" executed as a formula. A
// method that cannot be found is not called. The method reports its own errors.
void CallMethodWithLongs(uint16_t interfaceVersion, std::string_view name,
                         std::span<const int32_t> values);

// Names of the structure as the chart shows them. `BuildTableFieldName` puts the table's name
// between the package's bracket characters, "??" for a name that cannot be read;
// `BuildBracketedFieldName` writes "[table]field", or empty text and the engine's code.
std::string BuildTableFieldName(int16_t table, int16_t field);
[[nodiscard]] ResultCode BuildBracketedFieldName(int16_t table, int16_t field, std::string& text);
// The number of the nth shown table, 0 when there are fewer; of the nth shown field of the table
// whose type is none of `leftOut` (type codes, null for none), -1 when the fields cannot be
// counted and 0 when there are fewer.
int16_t ShownTableNumber(int16_t nth);
int16_t ShownFieldNumber(int16_t table, int16_t nth, const std::string* leftOut);

}  // namespace kz::chart
