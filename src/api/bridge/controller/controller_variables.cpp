// The controller's reads and writes of its dialog's variables and objects. Each is one dialog
// selector; those that change the dialog open a change batch first, so that the engine redraws
// what changed once the event is over.
#include <cstring>

#include "api/bridge/controller/dialog_call.h"
#include "api/bridge/controller/form_controller.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

// Picture handles that the engine keeps carry three words behind the picture.
constexpr int32_t kPictureTrailer = 6;

}  // namespace

// Pages, context -------------------------------------------------------------------------------

int16_t FormController::GetPage() {
    DialogCall call(dialog_);
    call.Send(KZEpDialogGetPage);
    return static_cast<int16_t>(call->number2);
}

void FormController::GotoPage(int16_t page) {
    DialogCall call(dialog_);
    call->number2 = page;
    call.Send(KZEpDialogGotoPage);
}

void FormController::SetUserLong(int32_t value) {
    DialogCall call(dialog_);
    call->number2 = value;
    call.Send(KZEpDialogSetUserLong);
}

int32_t FormController::GetUserLong() {
    DialogCall call(dialog_);
    call.Send(KZEpDialogGetUserLong);
    return call->number2;
}

void FormController::GetFocusObjectName(String& name) {
    DialogCall call(dialog_);
    call.Send(KZEpDialogGetFocusObject);
    call.TakeName(name);
}

// Objects --------------------------------------------------------------------------------------

void FormController::InvalidateObject(const char* name) {
    SuspendRedraw();
    DialogCall(dialog_, name).Send(KZEpDialogRedrawObject);
}

void FormController::GotoObject(const char* name) {
    SuspendRedraw();
    DialogCall(dialog_, name).Send(KZEpDialogGotoObject);
}

void FormController::ShowByName(const char* name, bool show) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call->number2 = show ? 1 : 0;
    call.Send(KZEpDialogShowByName);
}

void FormController::ShowByVariable(const char* name, bool show) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call->number2 = show ? 1 : 0;
    call.Send(KZEpDialogShowByVariable);
    call.Send(KZEpDialogShowByName);
}

void FormController::EnableObject(const char* name, bool enabled) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call->flag1 = enabled ? 1 : 0;
    call.Send(KZEpDialogEnableButton);
}

void FormController::SetEnterable(const char* name, bool enterable) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call->flag1 = enterable ? 1 : 0;
    call.Send(KZEpDialogSetEnterable);
}

void FormController::SetObjectTitle(const char* name, TitleOf which, const String& title) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call->flag1 = which == TitleOf::ObjectsNamed ? 0 : 1;
    call.PutName(title, kLongestBlockAlpha);
    call.Send(KZEpDialogSetObjectTitle);
}

void FormController::RevertObjectTitle(const char* name) {
    if (!IsOpen()) return;
    DialogCall(dialog_, name).Send(KZEpDialogRevertObjectTitle);
}

void FormController::GetObjectRect(const char* name, int32_t& left, int32_t& top, int32_t& width,
                                   int32_t& height) {
    KZRect rect{};
    DialogCall call(dialog_, name);
    call->number2 = BridgeCall::AddressValue(&rect);
    call.Send(KZEpDialogGetObjectRect);
    left = rect.left, top = rect.top;
    width = rect.right - rect.left, height = rect.bottom - rect.top;
}

void FormController::SetObjectRect(const char* name, int32_t left, int32_t top, int32_t width,
                                   int32_t height) {
    KZRect rect{static_cast<int16_t>(top), static_cast<int16_t>(left),
                static_cast<int16_t>(top + height), static_cast<int16_t>(left + width)};
    DialogCall call(dialog_, name);
    call->number2 = BridgeCall::AddressValue(&rect);
    call.Send(KZEpDialogMoveObject);
}

void FormController::SetEntryFilter(const char* name, const String& filter) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call.PutName(filter, kLongestBlockAlpha);
    call.Send(KZEpDialogSetEntryFilter);
}

void FormController::SetDisplayFormat(const char* name, const String& format) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call.PutName(format);
    call.Send(KZEpDialogSetDisplayFormat);
}

// Simple variables -----------------------------------------------------------------------------

void FormController::SetLong(const char* name, int32_t value) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call->longint = value;
    call.Send(KZEpDialogSetLong);
}

int32_t FormController::GetLong(const char* name) {
    DialogCall call(dialog_, name);
    call.Send(KZEpDialogGetLong);
    return call->longint;
}

void FormController::SetReal(const char* name, double value) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call->real = value;
    call.Send(KZEpDialogSetReal);
}

double FormController::GetReal(const char* name) {
    DialogCall call(dialog_, name);
    call.Send(KZEpDialogGetReal);
    return call->real;
}

void FormController::SetString(const char* name, const String& text) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call.PutName(text);
    call.Send(KZEpDialogSetText);
}

void FormController::ClearText(const char* name) {
    SuspendRedraw();
    DialogCall(dialog_, name).Send(KZEpDialogSetText);
}

void FormController::GetString(const char* name, String& text) {
    DialogCall call(dialog_, name);
    call.Send(KZEpDialogGetText);
    call.TakeName(text);
}

void FormController::SetTime(const char* name, int32_t seconds) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call->longint = seconds;
    call.Send(KZEpDialogSetTime);
}

int32_t FormController::GetTime(const char* name) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call.Send(KZEpDialogGetTime);
    return call->longint;
}

// Arrays ---------------------------------------------------------------------------------------

void FormController::ClearStringArray(const char* name) {
    SuspendRedraw();
    DialogCall(dialog_, name).Send(KZEpDialogNewStringArray);
}

void FormController::NewLongArray(const char* name) {
    SuspendRedraw();
    DialogCall(dialog_, name).Send(KZEpDialogNewLongArray);
}

void FormController::NewRealArray(const char* name) {
    SuspendRedraw();
    DialogCall(dialog_, name).Send(KZEpDialogNewRealArray);
}

void FormController::SetArrayText(const char* name, int32_t index, const String& text) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call->number2 = index;
    call.PutName(text);
    call.Send(KZEpDialogSetArrayText);
}

void FormController::GetArrayText(const char* name, int32_t index, String& text) {
    DialogCall call(dialog_, name);
    call->number2 = index;
    call.Send(KZEpDialogGetArrayText);
    call.TakeName(text);
}

void FormController::SetArrayNumber(const char* name, int32_t index, int32_t value) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call->number2 = index;
    call->number3 = value;
    call.Send(KZEpDialogSetArrayNumber);
}

int32_t FormController::GetArrayLong(const char* name, int32_t index) {
    DialogCall call(dialog_, name);
    call->number2 = index;
    call.Send(KZEpDialogGetArrayLong);
    return call->number3;
}

void FormController::SetArrayReal(const char* name, int32_t index, double value) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call->number2 = index;
    call->real = value;
    call.Send(KZEpDialogSetArrayReal);
}

double FormController::GetArrayReal(const char* name, int32_t index) {
    DialogCall call(dialog_, name);
    call->number2 = index;
    call.Send(KZEpDialogGetArrayReal);
    return call->real;
}

int32_t FormController::GetArraySize(const char* name) {
    DialogCall call(dialog_, name);
    call.Send(KZEpDialogArraySize);
    return call->number2;
}

void FormController::DeleteArrayElements(const char* name, int16_t start, int16_t count) {
    SuspendRedraw();
    DialogCall call(dialog_, name);
    call->number2 = start;
    call->number3 = count;
    call.Send(KZEpDialogArrayDelete);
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
    SuspendRedraw();
    DialogCall call(dialog_, name);
    if (picture != nullptr && TbSetHandleSize(picture, size + kPictureTrailer) == kNoError) {
        std::memset(*picture + size, 0, kPictureTrailer);
        call->reference = Ref32<void>(static_cast<void*>(picture));
    }
    call.Send(KZEpDialogSetPicture);
}

}  // namespace kz
