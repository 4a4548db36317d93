// The controller's reads and writes of its dialog's pages, objects and simple variables. Each is
// one dialog selector; those that change the dialog open a change batch first, so that the engine
// redraws what changed once the event is over. Arrays and structure lists are in
// controller_lists.cpp, pictures in controller_pictures.cpp.
#include <cstring>
#include <utility>

#include "api/bridge/controller/controller_calls.h"
#include "api/bridge/value_exchange.h"
#include "foundation/date.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

// The kinds of bound that the minimum and maximum selectors take at +276.
constexpr int32_t kRealBound = 1;
// The kind decides which field of the block holds the bound: real for kRealBound, date for this
// one.
constexpr int32_t kDateBound = 4;
constexpr int32_t kNoBound = 5;

// The engine's date is filled in the order day, month, year: 24 March 2021 becomes {24, 3, 2021}.
KZDate EntryDate(const Date& date) {
    return {date.day, date.month, date.year};
}

}  // namespace

// A selector of the whole dialog with one number at +276.
void FormController::SendNumber(int16_t selector, int32_t number) {
    // Sent with no object name and through Ask, so no change batch is opened, even for GotoPage.
    Ask(selector, nullptr, [&](DialogCall& call) { call->number2 = number; });
}

// Pages, context -------------------------------------------------------------------------------

int16_t FormController::GetPage() {
    return static_cast<int16_t>(Ask(KZEpDialogGetPage, nullptr, NoArguments).number2);
}

void FormController::GotoPage(int16_t page) {
    SendNumber(KZEpDialogGotoPage, page);
}

void FormController::SetUserLong(int32_t value) {
    SendNumber(KZEpDialogSetUserLong, value);
}

int32_t FormController::GetUserLong() {
    return Ask(KZEpDialogGetUserLong, nullptr, NoArguments).number2;
}

void FormController::GetFocusObjectName(String& name) {
    // The text is read in the same statement as the call, while the answer that its pointer leads
    // into still exists.
    name.SetPascal(PStringView::At(Ask(KZEpDialogGetFocusObject, nullptr, NoArguments).name.text));
}

void FormController::SetFlagA(uint8_t flag) {
    SendNumber(KZEpDialogSetFlagA, flag);
}

void FormController::SetFlagB(uint8_t flag) {
    SendNumber(KZEpDialogSetFlagB, flag);
}

ModelessDialogInfo FormController::NextModeless() {
    const EntryParamBlock answer = Ask(KZEpDialogNextModeless, nullptr, NoArguments);
    // number1 carried this dialog on the way in; on the way back it is the first of the four
    // numbers of the answer, which fill the result in order.
    return {answer.number1, answer.number2, answer.number3, answer.number4};
}

int32_t FormController::EnterContext() {
    // The number returned has to be kept and handed to LeaveContext, so the two calls go in pairs.
    return Ask(KZEpDialogEnterContext, nullptr, NoArguments).number2;
}

void FormController::LeaveContext(int32_t saved) {
    SendNumber(KZEpDialogLeaveContext, saved);
}

// Objects --------------------------------------------------------------------------------------

void FormController::InvalidateObject(const char* name) {
    Change(KZEpDialogRedrawObject, name, NoArguments);
}

void FormController::GotoObject(const char* name) {
    Change(KZEpDialogGotoObject, name, NoArguments);
}

void FormController::ShowByName(const char* name, bool show) {
    Change(KZEpDialogShowByName, name, [&](DialogCall& call) { call->number2 = show ? 1 : 0; });
}

// The objects that show the variable, and those of that name.
void FormController::ShowByVariable(const char* name, bool show) {
    // One filler serves both selectors, so they get the same flag. The first goes through Change
    // and opens the batch; the second can then use plain Ask.
    const auto shown = [&](DialogCall& call) { call->number2 = show ? 1 : 0; };
    Change(KZEpDialogShowByVariable, name, shown);
    Ask(KZEpDialogShowByName, name, shown);
}

void FormController::EnableObject(const char* name, Availability availability) {
    Change(KZEpDialogEnableButton, name,
           [&](DialogCall& call) { call->flag1 = availability == Availability::Enabled ? 1 : 0; });
}

void FormController::SetEnterable(const char* name, bool enterable) {
    Change(KZEpDialogSetEnterable, name,
           [&](DialogCall& call) { call->flag1 = enterable ? 1 : 0; });
}

void FormController::SetObjectTitle(const char* name, TitleOf which, const String& title) {
    Change(KZEpDialogSetObjectTitle, name, [&](DialogCall& call) {
        // 0 addresses the objects of that name; the other choice of TitleOf sends 1. The title is
        // limited to kLongestBlockAlpha, the limit that also holds for object names.
        call->flag1 = which == TitleOf::ObjectsNamed ? 0 : 1;
        call.PutName(title, kLongestBlockAlpha);
    });
}

void FormController::RevertObjectTitle(const char* name) {
    // Does nothing once the dialog is no longer open, so it may be called late.
    if (IsOpen()) Ask(KZEpDialogRevertObjectTitle, name, NoArguments);
}

void FormController::GetObjectRect(const char* name, int32_t& left, int32_t& top, int32_t& width,
                                   int32_t& height) {
    // The engine writes into this local through its address. It starts zeroed, so if nothing is
    // written all four results are 0.
    KZRect rect{};
    Ask(KZEpDialogGetObjectRect, name,
        [&](DialogCall& call) { call->number2 = BridgeCall::AddressValue(&rect); });
    left = rect.left, top = rect.top;
    // The engine answers with edges, the caller wants sizes: left 20 and right 120 give a width of
    // 100.
    width = rect.right - rect.left, height = rect.bottom - rect.top;
}

void FormController::SetObjectRect(const char* name, int32_t left, int32_t top, int32_t width,
                                   int32_t height) {
    // The rectangle's order is top, left, bottom, right. Left 10, top 20, width 100 and height 30
    // become {20, 10, 50, 110}. Edges are 16-bit, so each sum has to stay within 32767.
    KZRect rect{static_cast<int16_t>(top), static_cast<int16_t>(left),
                static_cast<int16_t>(top + height), static_cast<int16_t>(left + width)};
    Ask(KZEpDialogMoveObject, name,
        [&](DialogCall& call) { call->number2 = BridgeCall::AddressValue(&rect); });
}

void FormController::SetEntryFilter(const char* name, const String& filter) {
    Change(KZEpDialogSetEntryFilter, name,
           [&](DialogCall& call) { call.PutName(filter, kLongestBlockAlpha); });
}

void FormController::SetDisplayFormat(const char* name, const String& format) {
    Change(KZEpDialogSetDisplayFormat, name, [&](DialogCall& call) { call.PutName(format); });
}

void FormController::SetObjectProperty(const char* name, uint8_t property) {
    Change(KZEpDialogSetObjectProperty, name, [&](DialogCall& call) { call->number2 = property; });
}

void FormController::SetObjectWords(const char* name, int32_t first, int32_t second) {
    Change(KZEpDialogSetObjectWords, name, [&](DialogCall& call) {
        call->number2 = first;
        call->number3 = second;
    });
}

void FormController::SetAreaProcedure(const char* area, DialogAreaProc procedure) {
    // A null procedure binds the controller's own AreaProcedure and doesn't leave the area without
    // one.
    const DialogAreaProc bound = procedure != nullptr ? procedure : &AreaProcedure;
    Ask(KZEpDialogBindAreaProc, area, [&](DialogCall& call) {
        // The procedure travels as an address in longint, whereas the rectangle calls put their
        // address into number2.
        call->longint = BridgeCall::AddressValue(reinterpret_cast<void*>(bound));
    });
}

// Simple variables -----------------------------------------------------------------------------

void FormController::SetLong(const char* name, int32_t value) {
    Change(KZEpDialogSetLong, name, [&](DialogCall& call) { call->longint = value; });
}

int32_t FormController::GetLong(const char* name) {
    return Ask(KZEpDialogGetLong, name, NoArguments).longint;
}

void FormController::SetReal(const char* name, double value) {
    Change(KZEpDialogSetReal, name, [&](DialogCall& call) { call->real = value; });
}

double FormController::GetReal(const char* name) {
    return Ask(KZEpDialogGetReal, name, NoArguments).real;
}

void FormController::SetString(const char* name, const String& text) {
    Change(KZEpDialogSetText, name, [&](DialogCall& call) { call.PutName(text); });
}

void FormController::ClearText(const char* name) {
    // Uses the selector of SetString but puts no text into the name slot.
    Change(KZEpDialogSetText, name, NoArguments);
}

void FormController::GetString(const char* name, String& text) {
    text.SetPascal(PStringView::At(Ask(KZEpDialogGetText, name, NoArguments).name.text));
}

void FormController::SetDate(const char* name, const Date& date) {
    Change(KZEpDialogSetDate, name, [&](DialogCall& call) { call->date = EntryDate(date); });
}

void FormController::SetTime(const char* name, int32_t seconds) {
    // A time is a plain count of seconds in longint: 01:30:00 is sent as 5400.
    Change(KZEpDialogSetTime, name, [&](DialogCall& call) { call->longint = seconds; });
}

int32_t FormController::GetTime(const char* name) {
    // Redrawing is suspended before the question, which GetLong and GetReal do not do, because Ask
    // opens no batch of its own.
    SuspendRedraw();
    return Ask(KZEpDialogGetTime, name, NoArguments).longint;
}

void FormController::SetTextThroughHandle(const char* name, const String& text) {
    // Index 0 stands for the variable itself, since array elements begin at 1.
    SendTextHandle(KZEpDialogSetTextHandle, name, 0, text);
}

// Without memory for the handle nothing is sent. The engine copies the text.
void FormController::SendTextHandle(int16_t selector, const char* name, int32_t index,
                                    const String& text) {
    // Serves both the simple variables and the arrays: the selector tells which, and index matters
    // for the latter.
    const Handle handle = NewTextHandleFromString(text);
    if (handle == nullptr) return;
    Change(selector, name, [&](DialogCall& call) {
        call->number2 = index;
        call->reference = Ref32<void>(static_cast<void*>(handle));
    });
    // Must come after Change has returned, because the call carries the handle itself and not its
    // bytes.
    toolbox::DisposeHandle(handle);
}

void FormController::ClearTextHandle(const char* name) {
    // Sends the selector of SetTextThroughHandle with no handle in the reference.
    Change(KZEpDialogSetTextHandle, name, NoArguments);
}

// The engine's answer is a new handle of ours.
void FormController::GetTextThroughHandle(const char* name, String& text) {
    const EntryParamBlock answer = Ask(KZEpDialogGetTextHandle, name, NoArguments);
    // The block holds a 32-bit reference; Get turns it back into a pointer, which may be null and
    // is tested before use.
    const auto handle = static_cast<Handle>(answer.reference.Get());
    if (handle == nullptr) {
        // No handle in the answer means an empty text, not the one the caller passed in.
        text.ClearText();
        return;
    }
    // The length comes from the handle's size, as the bytes carry no length prefix, and they are
    // read as Mac text. SetBytes has to finish before the handle goes.
    text.SetBytes(*handle, 0, toolbox::GetHandleSize(handle), TextEncoding::Mac);
    toolbox::DisposeHandle(handle);
}

void FormController::SetMaximumReal(const char* name, double value) {
    // Maximum and minimum differ in the selector alone; the kind and the value take the same
    // places in the block.
    SetBound(KZEpDialogSetMaximum, name, kRealBound, value);
}

void FormController::SetMinimumReal(const char* name, double value) {
    SetBound(KZEpDialogSetMinimum, name, kRealBound, value);
}

void FormController::SetMaximumDate(const char* name, const Date& date) {
    SetDateBound(KZEpDialogSetMaximum, name, date);
}

void FormController::SetMinimumDate(const char* name, const Date& date) {
    SetDateBound(KZEpDialogSetMinimum, name, date);
}

void FormController::ClearMaximum(const char* name) {
    // kNoBound lifts the bound. The 0 is there because SetBound takes a value for each kind.
    SetBound(KZEpDialogSetMaximum, name, kNoBound, 0);
}

void FormController::ClearMinimum(const char* name) {
    SetBound(KZEpDialogSetMinimum, name, kNoBound, 0);
}

void FormController::SetBound(int16_t selector, const char* name, int32_t kind, double value) {
    Change(selector, name, [&](DialogCall& call) {
        call->number2 = kind;
        call->real = value;
    });
}

void FormController::SetDateBound(int16_t selector, const char* name, const Date& date) {
    Change(selector, name, [&](DialogCall& call) {
        // A date bound has its own method because its value goes into the date field, where
        // SetBound fills real.
        call->number2 = kDateBound;
        call->date = EntryDate(date);
    });
}

}  // namespace kz
