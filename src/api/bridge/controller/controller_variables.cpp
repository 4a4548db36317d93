// The controller's reads and writes of its dialog's variables and objects. Each is one dialog
// selector; those that change the dialog open a change batch first, so that the engine redraws
// what changed once the event is over.
#include <cstring>
#include <utility>

#include "api/bridge/controller/dialog_call.h"
#include "api/bridge/controller/form_controller.h"
#include "api/bridge/value_exchange.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

// Picture handles that the engine keeps carry three words behind the picture.
constexpr int32_t kPictureTrailer = 6;

void NoArguments(DialogCall&) {}

// The kinds of bound that the minimum and maximum selectors take at +276.
constexpr int32_t kRealBound = 1;
constexpr int32_t kNoBound = 5;

}  // namespace

// The selector for the named variable or object, after `fill` has added its arguments; the
// answer is the block as the engine left it.
template <typename Fill>
EntryParamBlock FormController::Ask(int16_t selector, const char* name, Fill&& fill) {
    DialogCall call(dialog_, name);
    fill(call);
    call.Send(selector);
    return call.Block();
}

// A selector of the whole dialog with one number at +276.
void FormController::SendNumber(int16_t selector, int32_t number) {
    Ask(selector, nullptr, [&](DialogCall& call) { call->number2 = number; });
}

// The same for a change, which opens a batch first.
template <typename Fill>
void FormController::Change(int16_t selector, const char* name, Fill&& fill) {
    SuspendRedraw();
    Ask(selector, name, std::forward<Fill>(fill));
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
    name.SetPascal(PStringView::At(Ask(KZEpDialogGetFocusObject, nullptr, NoArguments).name.text));
}

void FormController::SetFlagA(uint8_t flag) {
    SendNumber(KZEpDialogSetFlagA, flag);
}

void FormController::SetFlagB(uint8_t flag) {
    SendNumber(KZEpDialogSetFlagB, flag);
}

int32_t FormController::EnterContext() {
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
    const auto shown = [&](DialogCall& call) { call->number2 = show ? 1 : 0; };
    Change(KZEpDialogShowByVariable, name, shown);
    Ask(KZEpDialogShowByName, name, shown);
}

void FormController::EnableObject(const char* name, bool enabled) {
    Change(KZEpDialogEnableButton, name, [&](DialogCall& call) { call->flag1 = enabled ? 1 : 0; });
}

void FormController::SetEnterable(const char* name, bool enterable) {
    Change(KZEpDialogSetEnterable, name,
           [&](DialogCall& call) { call->flag1 = enterable ? 1 : 0; });
}

void FormController::SetObjectTitle(const char* name, TitleOf which, const String& title) {
    Change(KZEpDialogSetObjectTitle, name, [&](DialogCall& call) {
        call->flag1 = which == TitleOf::ObjectsNamed ? 0 : 1;
        call.PutName(title, kLongestBlockAlpha);
    });
}

void FormController::RevertObjectTitle(const char* name) {
    if (IsOpen()) Ask(KZEpDialogRevertObjectTitle, name, NoArguments);
}

void FormController::GetObjectRect(const char* name, int32_t& left, int32_t& top, int32_t& width,
                                   int32_t& height) {
    KZRect rect{};
    Ask(KZEpDialogGetObjectRect, name,
        [&](DialogCall& call) { call->number2 = BridgeCall::AddressValue(&rect); });
    left = rect.left, top = rect.top;
    width = rect.right - rect.left, height = rect.bottom - rect.top;
}

void FormController::SetObjectRect(const char* name, int32_t left, int32_t top, int32_t width,
                                   int32_t height) {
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
    Change(KZEpDialogSetText, name, NoArguments);
}

void FormController::GetString(const char* name, String& text) {
    text.SetPascal(PStringView::At(Ask(KZEpDialogGetText, name, NoArguments).name.text));
}

void FormController::SetTime(const char* name, int32_t seconds) {
    Change(KZEpDialogSetTime, name, [&](DialogCall& call) { call->longint = seconds; });
}

int32_t FormController::GetTime(const char* name) {
    SuspendRedraw();
    return Ask(KZEpDialogGetTime, name, NoArguments).longint;
}

// Without memory for the handle nothing is sent. The engine copies the text.
void FormController::SetTextThroughHandle(const char* name, const String& text) {
    const Handle handle = NewTextHandleFromString(text);
    if (handle == nullptr) return;
    Change(KZEpDialogSetTextHandle, name,
           [&](DialogCall& call) { call->reference = Ref32<void>(static_cast<void*>(handle)); });
    TbDisposeHandle(handle);
}

void FormController::ClearTextHandle(const char* name) {
    Change(KZEpDialogSetTextHandle, name, NoArguments);
}

// The engine's answer is a new handle of ours.
void FormController::GetTextThroughHandle(const char* name, String& text) {
    const EntryParamBlock answer = Ask(KZEpDialogGetTextHandle, name, NoArguments);
    const auto handle = static_cast<Handle>(answer.reference.Get());
    if (handle == nullptr) {
        text.ClearText();
        return;
    }
    text.SetBytes(*handle, 0, TbGetHandleSize(handle), TextEncoding::Mac);
    TbDisposeHandle(handle);
}

void FormController::SetMaximumReal(const char* name, double value) {
    SetBound(KZEpDialogSetMaximum, name, kRealBound, value);
}

void FormController::SetMinimumReal(const char* name, double value) {
    SetBound(KZEpDialogSetMinimum, name, kRealBound, value);
}

void FormController::ClearMaximum(const char* name) {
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

// Arrays ---------------------------------------------------------------------------------------

void FormController::ClearStringArray(const char* name) {
    Change(KZEpDialogNewStringArray, name, NoArguments);
}

void FormController::NewLongArray(const char* name) {
    Change(KZEpDialogNewLongArray, name, NoArguments);
}

void FormController::NewRealArray(const char* name) {
    Change(KZEpDialogNewRealArray, name, NoArguments);
}

void FormController::NewTextArray(const char* name) {
    Change(KZEpDialogNewTextArray, name, NoArguments);
}

void FormController::NewPictureArray(const char* name) {
    Change(KZEpDialogNewPictureArray, name, NoArguments);
}

void FormController::SetArrayText(const char* name, int32_t index, const String& text) {
    Change(KZEpDialogSetArrayText, name, [&](DialogCall& call) {
        call->number2 = index;
        call.PutName(text);
    });
}

void FormController::GetArrayText(const char* name, int32_t index, String& text) {
    const EntryParamBlock answer =
        Ask(KZEpDialogGetArrayText, name, [&](DialogCall& call) { call->number2 = index; });
    text.SetPascal(PStringView::At(answer.name.text));
}

void FormController::SetArrayNumber(const char* name, int32_t index, int32_t value) {
    Change(KZEpDialogSetArrayNumber, name, [&](DialogCall& call) {
        call->number2 = index;
        call->number3 = value;
    });
}

int32_t FormController::GetArrayLong(const char* name, int32_t index) {
    return Ask(KZEpDialogGetArrayLong, name, [&](DialogCall& call) { call->number2 = index; })
        .number3;
}

void FormController::SetArrayReal(const char* name, int32_t index, double value) {
    Change(KZEpDialogSetArrayReal, name, [&](DialogCall& call) {
        call->number2 = index;
        call->real = value;
    });
}

double FormController::GetArrayReal(const char* name, int32_t index) {
    return Ask(KZEpDialogGetArrayReal, name, [&](DialogCall& call) { call->number2 = index; }).real;
}

int32_t FormController::GetArraySize(const char* name) {
    return Ask(KZEpDialogArraySize, name, NoArguments).number2;
}

void FormController::DeleteArrayElements(const char* name, int16_t start, int16_t count) {
    Change(KZEpDialogArrayDelete, name, [&](DialogCall& call) {
        call->number2 = start;
        call->number3 = count;
    });
}

int32_t FormController::ArrayFindLong(const char* name, int32_t value, int32_t start) {
    return Ask(KZEpDialogArrayFindLong, name,
               [&](DialogCall& call) {
                   call->number2 = start;
                   call->longint = value;
               })
        .number2;
}

int32_t FormController::ArrayFindReal(const char* name, double value, int32_t start) {
    return Ask(KZEpDialogArrayFindReal, name,
               [&](DialogCall& call) {
                   call->number2 = start;
                   call->real = value;
               })
        .number2;
}

void FormController::FillArrayFromResource(const char* name, FourCharCode type, int16_t id) {
    Change(KZEpDialogFillArrayFromResource, name, [&](DialogCall& call) {
        call->number2 = static_cast<int32_t>(type);
        call->number3 = id;
    });
}

void FormController::FillArrayWithTables(const char* name, StructureView view) {
    Change(KZEpDialogFillArrayWithTables, name, [&](DialogCall& call) { call.PutView(view); });
}

void FormController::SetStringArrayFromList(const char* name,
                                            const std::vector<const String*>& texts) {
    ClearStringArray(name);
    for (size_t index = 0; index < texts.size(); ++index) {
        SetArrayText(name, static_cast<int32_t>(index + 1), *texts[index]);
    }
}

void FormController::SetLongArrayFromList(const char* name, const std::vector<int32_t>& values) {
    NewLongArray(name);
    for (size_t index = 0; index < values.size(); ++index) {
        SetArrayNumber(name, static_cast<int32_t>(index + 1), values[index]);
    }
}

void FormController::SetRealArrayFromList(const char* name, const std::vector<double>& values) {
    NewRealArray(name);
    for (size_t index = 0; index < values.size(); ++index) {
        SetArrayReal(name, static_cast<int32_t>(index + 1), values[index]);
    }
}

// Pictures -------------------------------------------------------------------------------------

void FormController::SetPictureFromHandle(const char* name, Handle picture, int32_t size) {
    Change(KZEpDialogSetPicture, name, [&](DialogCall& call) {
        if (picture == nullptr || TbSetHandleSize(picture, size + kPictureTrailer) != kNoError)
            return;
        std::memset(*picture + size, 0, kPictureTrailer);
        call->reference = Ref32<void>(static_cast<void*>(picture));
    });
}

}  // namespace kz
