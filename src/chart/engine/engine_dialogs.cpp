/*
 * Turns dialog operations into numbered engine calls: a cleared block is filled, one selector is
 * sent, and the answer is read from the same block. The dialog's number travels in number1 and the
 * variable or object name in the alpha slot, which leaves the name slot free for a text going in
 * or coming out. The slots for other arguments differ from selector to selector, so they cannot be
 * made uniform here. Result codes are dropped throughout: where the engine writes nothing, the
 * caller sees the cleared block's 0 or empty text. No state is kept between calls, so the caller
 * holds the dialog's number from open to close.
 */
#include "chart/engine/engine_dialogs.h"

#include <cstring>

#include "chart/engine/engine_gate.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz::chart {
namespace {

// The minimum selector's two forms: a real minimum, or none.
constexpr int32_t kRealMinimum = 1;
constexpr int32_t kNoMinimum = 5;
// The picture handed to the dialog keeps the trailer room that pictures of this engine carry.
constexpr int32_t kPictureTrailer = 6;

// A call about one variable or object of a dialog.
struct DialogCall : EngineCall {
    DialogCall(int32_t dialog, std::string_view name = {}) {
        Block().number1 = dialog;
        // Without a name the alpha slot keeps its cleared length byte of 0, which the engine reads
        // as an empty text.
        if (!name.empty()) SetAlpha(name);
    }
    // Answers are read from this same object after Send, so a call with an answer needs a named
    // DialogCall; a temporary will do only where nothing is read back.
    void Send(int16_t selector) { DiscardResult(Run(selector), "the dialog calls have no code"); }
};

// Both ways of running a dialog meet here. A filter of 0 leaves number2 as the cleared block had
// it, so an unfiltered run is the same call with no filter named.
DialogRunResult RunDialog(int32_t dialog, DialogFilter filter) {
    DialogCall call(dialog);
    call.Block().number2 = filter;
    call.Send(KZEpDialogRun);
    // The order follows DialogRunResult: flag2 says the dialog ended and flag1 that it was
    // cancelled. Swapping them would still compile.
    return {call.Alpha(), call.Block().flag2 != 0, call.Block().flag1 != 0};
}

}  // namespace

// There is no dialog yet, so 0 goes in as its number; the engine's answer comes back in the same
// slot.
int32_t ChartEpDialogNew() {
    DialogCall call(0);
    call.Send(KZEpDialogNew);
    return call.Block().number1;
}

// Uses a plain EngineCall because number1 is only an answer here, and because the name slot holds
// the form while alpha holds the second name. A null secondName is sent as an empty text.
int32_t ChartEpDialogOpen(std::string_view form, const std::string* secondName, int32_t place,
                          int16_t windowKind, uint8_t flag, int32_t value, int32_t context) {
    EngineCall call;
    call.SetName(form);
    call.SetAlpha(secondName != nullptr ? *secondName : std::string());
    call.Block().number2 = place;
    call.Block().integer = windowKind;
    call.Block().flag1 = flag;
    call.Block().number3 = value;
    call.Block().number4 = context;
    DiscardResult(call.Run(KZEpDialogOpen), "no dialog is the answer");
    // The block was cleared, so this is 0 if the engine opened nothing and left the slot alone.
    return call.Block().number1;
}

void ChartEpDialogClose(int32_t dialog) {
    DialogCall(dialog).Send(KZEpDialogClose);
}

DialogRunResult ChartEpDialogRun(int32_t dialog) {
    return RunDialog(dialog, 0);
}

DialogRunResult ChartEpDialogRunFiltered(int32_t dialog, DialogFilter filter) {
    return RunDialog(dialog, filter);
}

void ChartEpDialogEnableButton(int32_t dialog, std::string_view name, bool enable) {
    DialogCall call(dialog, name);
    call.Block().flag1 = enable ? 1 : 0;
    call.Send(KZEpDialogEnableButton);
}

void ChartEpDialogSetEnterable(int32_t dialog, std::string_view name, bool enterable) {
    DialogCall call(dialog, name);
    call.Block().flag1 = enterable ? 1 : 0;
    call.Send(KZEpDialogSetEnterable);
}

// Shares its selector with ChartEpDialogClearMinimum; number2 tells the engine which form is
// meant, so a minimum of 0.0 stays distinct from no minimum.
void ChartEpDialogSetMinimumReal(int32_t dialog, std::string_view name, double minimum) {
    DialogCall call(dialog, name);
    call.Block().number2 = kRealMinimum;
    call.Block().real = minimum;
    call.Send(KZEpDialogSetMinimum);
}

void ChartEpDialogClearMinimum(int32_t dialog, std::string_view name) {
    DialogCall call(dialog, name);
    call.Block().number2 = kNoMinimum;
    call.Send(KZEpDialogSetMinimum);
}

// The block carries the cell's address, not its contents, so the cell must stay alive until the
// call returns. Nothing here frees it.
void ChartEpDialogSetValue(int32_t dialog, std::string_view name, KZValueCell* cell) {
    DialogCall call(dialog, name);
    call.Block().reference = Ref32<void>(static_cast<void*>(cell));
    call.Send(KZEpDialogSetValue);
}

// A failure is not reported: if the engine does not fill longint, the answer is 0, the same as a
// stored 0.
int32_t ChartEpDialogGetLong(int32_t dialog, std::string_view name) {
    DialogCall call(dialog, name);
    call.Send(KZEpDialogGetLong);
    return call.Block().longint;
}

void ChartEpDialogSetLong(int32_t dialog, std::string_view name, int32_t value) {
    DialogCall call(dialog, name);
    call.Block().longint = value;
    call.Send(KZEpDialogSetLong);
}

double ChartEpDialogGetReal(int32_t dialog, std::string_view name) {
    DialogCall call(dialog, name);
    call.Send(KZEpDialogGetReal);
    return call.Block().real;
}

void ChartEpDialogSetReal(int32_t dialog, std::string_view name, double value) {
    DialogCall call(dialog, name);
    call.Block().real = value;
    call.Send(KZEpDialogSetReal);
}

KZDate ChartEpDialogGetDate(int32_t dialog, std::string_view name) {
    DialogCall call(dialog, name);
    call.Send(KZEpDialogGetDate);
    return call.Block().date;
}

void ChartEpDialogSetDate(int32_t dialog, std::string_view name, const KZDate& date) {
    DialogCall call(dialog, name);
    call.Block().date = date;
    call.Send(KZEpDialogSetDate);
}

// The variable's name went out in alpha; its text comes back in the name slot.
std::string ChartEpDialogGetText(int32_t dialog, std::string_view name) {
    DialogCall call(dialog, name);
    call.Send(KZEpDialogGetText);
    return call.Name();
}

// The text shares the block with the variable's name and is cut to what the name slot takes: of
// 300 characters the first 247 arrive.
void ChartEpDialogSetText(int32_t dialog, std::string_view name, std::string_view text) {
    DialogCall call(dialog, name);
    call.SetName(text);
    call.Send(KZEpDialogSetText);
}

// Hands the engine a private copy of the resource with cleared room behind it. A 100-byte picture
// becomes a 106-byte handle whose last 6 bytes are 0.
void ChartEpDialogSetPictureResource(int32_t dialog, std::string_view name, int16_t pictureId) {
    const Handle resource = toolbox::GetPicture(pictureId);
    if (resource == nullptr) return;
    const auto bytes = HandleBytes(resource);
    OwnedHandle copy(toolbox::NewHandleClear(static_cast<int32_t>(bytes.size()) + kPictureTrailer));
    if (copy != nullptr) std::memcpy(HandleBytes(copy.get()).data(), bytes.data(), bytes.size());
    // Released only after the copy, since bytes looks into the resource, and before the null test
    // below, so that it is also released when the allocation fails.
    toolbox::ReleaseResource(resource);
    if (copy == nullptr) return;
    DialogCall call(dialog, name);
    // release() gives up ownership: from here on this code no longer frees the copy, whatever the
    // call does.
    call.Block().reference = Ref32<void>(static_cast<void*>(copy.release()));
    call.Send(KZEpDialogSetPicture);
}

std::string ChartEpDialogGetArrayText(int32_t dialog, std::string_view name, int32_t index) {
    DialogCall call(dialog, name);
    call.Block().number2 = index;
    call.Send(KZEpDialogGetArrayText);
    return call.Name();
}

// The index occupies number2, so the number comes back in number3, not in longint as for a plain
// variable.
int32_t ChartEpDialogGetArrayLong(int32_t dialog, std::string_view name, int32_t index) {
    DialogCall call(dialog, name);
    call.Block().number2 = index;
    call.Send(KZEpDialogGetArrayLong);
    return call.Block().number3;
}

void ChartEpDialogSetArrayText(int32_t dialog, std::string_view name, int32_t index,
                               std::string_view text) {
    DialogCall call(dialog, name);
    call.Block().number2 = index;
    call.SetName(text);
    call.Send(KZEpDialogSetArrayText);
}

void ChartEpDialogSetArrayNumber(int32_t dialog, std::string_view name, int32_t index,
                                 int32_t value) {
    DialogCall call(dialog, name);
    call.Block().number2 = index;
    call.Block().number3 = value;
    call.Send(KZEpDialogSetArrayNumber);
}

void ChartEpDialogNewStringArray(int32_t dialog, std::string_view name) {
    DialogCall(dialog, name).Send(KZEpDialogNewStringArray);
}

void ChartEpDialogNewLongArray(int32_t dialog, std::string_view name) {
    DialogCall(dialog, name).Send(KZEpDialogNewLongArray);
}

// The size comes back in number2, the slot that carries the index in the calls on single elements.
int32_t ChartEpDialogArraySize(int32_t dialog, std::string_view name) {
    DialogCall call(dialog, name);
    call.Send(KZEpDialogArraySize);
    return call.Block().number2;
}

void ChartEpDialogArrayDelete(int32_t dialog, std::string_view name, int16_t from, int16_t count) {
    DialogCall call(dialog, name);
    call.Block().number2 = from;
    call.Block().number3 = count;
    call.Send(KZEpDialogArrayDelete);
}

void ChartEpDialogFillArrayFromResource(int32_t dialog, std::string_view name, FourCharCode type,
                                        int16_t id) {
    DialogCall call(dialog, name);
    // The four characters travel as a plain 32-bit number with their bits unchanged.
    call.Block().number2 = static_cast<int32_t>(type);
    call.Block().number3 = id;
    call.Send(KZEpDialogFillArrayFromResource);
}

void ChartEpDialogFillArrayFromText(int32_t dialog, std::string_view name, Handle text,
                                    int32_t kind) {
    DialogCall call(dialog, name);
    call.Block().reference = Ref32<void>(static_cast<void*>(text));
    call.Block().number2 = kind;
    call.Send(KZEpDialogFillArrayFromText);
}

void ChartEpDialogFillArrayWithTables(int32_t dialog, std::string_view name, int32_t value,
                                      StructureKind structure) {
    DialogCall call(dialog, name);
    // The reference slot carries a number here, not an address, so it is written without going
    // through Ref32.
    SetReferenceNumber(call.Block(), value);
    call.Block().number4 = structure == StructureKind::Real ? 0 : kVirtualStructure;
    call.Send(KZEpDialogFillArrayWithTables);
}

// Unlike the call that lists tables, this one sends value in number2 and leaves the reference slot
// at 0; the table has a slot of its own.
void ChartEpDialogFillArrayWithFields(int32_t dialog, std::string_view name, int16_t table,
                                      StructureKind structure, int32_t value) {
    DialogCall call(dialog, name);
    call.Block().table = table;
    call.Block().number2 = value;
    call.Block().number4 = structure == StructureKind::Real ? 0 : kVirtualStructure;
    call.Send(KZEpDialogFillArrayWithFields);
}

// Keep the answer: it is what ChartEpDialogLeaveContext must be given as saved to close the pair.
int32_t ChartEpDialogEnterContext(int32_t dialog) {
    DialogCall call(dialog);
    call.Send(KZEpDialogEnterContext);
    return call.Block().number2;
}

void ChartEpDialogLeaveContext(int32_t dialog, int32_t saved) {
    DialogCall call(dialog);
    call.Block().number2 = saved;
    call.Send(KZEpDialogLeaveContext);
}

void ChartEpDialogRedraw(int32_t dialog) {
    DialogCall(dialog).Send(KZEpDialogBeginChanges);
}

void ChartEpDialogValidateEntry(int32_t dialog) {
    DialogCall(dialog).Send(KZEpDialogEndChanges);
}

void ChartEpDialogRedrawObject(int32_t dialog, std::string_view object) {
    DialogCall(dialog, object).Send(KZEpDialogRedrawObject);
}

void ChartEpDialogShowByVariable(int32_t dialog, std::string_view name, bool show) {
    DialogCall call(dialog, name);
    // This selector takes its switch in number2, where enabling a button or making a variable
    // enterable uses flag1.
    call.Block().number2 = show ? 1 : 0;
    call.Send(KZEpDialogShowByVariable);
}

void ChartEpDialogSetObjectTitle(int32_t dialog, std::string_view variable,
                                 std::string_view title) {
    constexpr uint8_t kByVariable = 1;
    DialogCall call(dialog, variable);
    // Marks the name in alpha as a variable's, so that the title reaches the objects that show it.
    call.Block().flag1 = kByVariable;
    call.SetName(title);
    call.Send(KZEpDialogSetObjectTitle);
}

void ChartEpDialogGotoPage(int32_t dialog, int16_t page) {
    DialogCall call(dialog);
    call.Block().number2 = page;
    call.Send(KZEpDialogGotoPage);
}

int16_t ChartEpDialogGetPage(int32_t dialog) {
    DialogCall call(dialog);
    call.Send(KZEpDialogGetPage);
    return static_cast<int16_t>(call.Block().number2);
}

void ChartEpDialogSetVariableByNumber(int32_t dialog, std::string_view name, int32_t value) {
    DialogCall call(dialog, name);
    call.Block().longint = value;
    call.Send(KZEpDialogBindAreaProc);
}

// The two values only go in; nothing here compares them. The match is read from number1 and
// number4 as they stand after the call, number1 having gone in as the dialog's number and number4
// as 0.
DialogEventInfo ChartEpDialogGetEventInfo(int32_t dialog, int32_t value, int32_t secondValue) {
    DialogCall call(dialog);
    call.Block().number2 = value;
    call.Block().longint = secondValue;
    call.Send(KZEpDialogGetEventInfo);
    const EntryParamBlock& block = call.Block();
    return {block.number1 == block.number4, call.Alpha(),
            call.Name().substr(0, kLongestBlockAlpha)};
}

// No dialog is involved, so number1 stays 0. The two slots differ in size: name is compared on at
// most 247 characters and pattern on at most 80.
bool ChartEpNamesEqual(std::string_view name, std::string_view pattern) {
    EngineCall call;
    call.SetName(name);
    call.SetAlpha(pattern);
    DiscardResult(call.Run(KZEpNamesEqual), "the byte is the answer");
    return call.Block().flag1 != 0;
}

}  // namespace kz::chart
