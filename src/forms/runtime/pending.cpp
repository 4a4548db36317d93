// Stand-ins for what the form runtime declares but has not written yet, grouped by the work that
// will own each one.

#include <algorithm>

#include "forms/runtime/changed_values.h"
#include "forms/runtime/form_window.h"
#include "forms/runtime/layout.h"
#include "forms/runtime/offscreen_nest.h"
#include "forms/runtime/picture_tracking.h"
#include "forms/runtime/redraw.h"
#include "forms/runtime/refresh.h"
#include "forms/runtime/scroll_areas.h"
#include "forms/runtime/update.h"

namespace kz {

// Events, methods, the record-entry loop, window kinds.

// Opening, pages, form variables, object set-up and tests, display levels.

// Entering and leaving objects, keys, entry order, filters and checks.

// Layout, drawing, refresh and scrolling.

// Until the nest is written every drawing goes straight to its port.
void BeginOffscreenNest() {}
void BeginOffscreenNestRect(const Rect&) {}
void BeginOffscreenNestInPort(const Rect&, Port*) {}
void EndOffscreenNest() {}
void AbandonOffscreenNest() {}
void CopyOffscreenRect(const Rect&, const Rect&) {}
GraphicsWorld* GetOffscreenWorld() {
    return nullptr;
}
Port* GetOffscreenNestPort(Port* port) {
    return port;
}
int16_t GetOffscreenLevel() {
    return 0;
}
int16_t SetOffscreenMode(int16_t) {
    return kOffscreenOff;
}
int16_t GetOffscreenMode() {
    return kOffscreenOff;
}
int16_t GetRequestedOffscreenMode() {
    return kOffscreenOff;
}
int16_t KeepOffscreenWorld() {
    return kOffscreenOff;
}
int16_t ReleaseOffscreenWorld(int16_t) {
    return kOffscreenOff;
}
bool IsRectOnColorDevice(const Rect&) {
    return false;
}
void DrawTiledPicture(Handle, const Rect&, TileTransfer) {}

// No window is laid out, drawn or refreshed yet: each of these leaves the window as it is.
int16_t BannerHeight(const FormEventContext&) {
    return 0;
}
void RelayoutForm(FormEventContext&, ResizeEvent) {}
void RunResizeEvent(FormEventContext& context) {
    context.resizePending = false;
}
void ComputeListGeometry(FormWindow&, ListGeometry) {}
int32_t ListScrollScale(int32_t listHeight, int32_t rowHeight) {
    return std::max<int32_t>(1, listHeight / std::max<int32_t>(1, rowHeight) / 16000);
}
void ApplyScrollToControls(FormEventContext&) {}
void MoveAreasAfterScroll(FormWindow&) {}
void MoveFormObject(FormWindow*, Handle, const Rect&, ObjectRedraw) {}
void MoveObjectsByResizeFlags(Handle, int, int, FormWindow*, ObjectRedraw) {}

void DrawExposedArea(FormEventContext&) {}
void DrawFormPage(FormEventContext&) {}
void DrawListMarker(FormEventContext&) {}
void DrawEntryHighlight(FormEventContext&) {}
void DrawFormControls(FormEventContext&) {}
void DrawInfoBanner(FormEventContext&) {}
Region ControlsRegion(const FormWindow&, FormEventContext&) {
    return {};
}
bool ClipToEntry(FormEventContext&) {
    return false;
}
void SetRowDrawing(int, FormEventContext&) {}
void ClipToEntryList(FormEventContext&) {}
void RestoreClip(FormEventContext&) {}
void RedrawEntryPluginArea(FormEventContext&) {}
void FreeEnteredTextCopy(FormEventContext&) {}
void FormUpdateHook(void*, WindowPtr) {}
void FormClickHook(const EventRecord&, void*) {}

void RefreshFormWindow(RefreshScope, FormEventContext&) {}
void ResetFormDrawState(ChangeMarks, FormEventContext&) {}
void BuildUserSet(FormEventContext&) {}
void ActivateForm(Activation, FormEventContext&, ActivationEvents) {}
RecordPtr FindWindowSubtableRecord(TableNumber, const FormWindow&) {
    return nullptr;
}
void RefreshWindowRecord(FormWindow&) {}
void CloseEntryInList(FormEventContext&) {}
void ReleaseHostedArea(Handle) {}
void DetachHostedLists(Handle, FormEventContext&) {}
bool IsPrintingOwner() {
    return false;
}
void EndPrintingUnlessKept(const FormWindow&) {}

void HandleUpdateEvent(FormEventContext&) {}
void FitWindowToForm(FormEventContext&) {}
bool UpdateEditMenu(FormWindow&) {
    return false;
}

// Pictures are neither dragged nor given another mode yet.
std::optional<PictureSuffix> ReadPictureSuffix(Handle) {
    return std::nullopt;
}
bool WritePictureSuffix(Handle, const PictureSuffix&) {
    return false;
}
void TrackPictureClick(const PictureClick&, FormEventContext&) {}
bool ChoosePictureFormat(int16_t&, FormEventContext&) {
    return false;
}
void StorePictureSuffix(const PictureClick&, int16_t, FormEventContext&) {}
void TrackScaleObject(Handle, Point, FormEventContext&) {}

bool RedrawFormValues(Handle, const FieldArray*, const RecordBuffer*, Handle, TextEditHandle,
                      TableNumber, FormWindow*) {
    return false;
}
void RedrawFieldObject(Handle, const ValueRedrawScope&) {}
void RedrawActiveObject(Handle, Handle, const ValueRedrawScope&) {}

// No scrollable area has rows to show yet.
Handle FindScrollBarOwner(Handle, Handle) {
    return nullptr;
}
void FitScrollArea(Handle, const ValueCell&, const ValueCell*) {}
void RefitScrollArea(Handle) {}
void FitLinkedScrollAreas(Handle, Handle, const ValueCell&) {}
void ScrollAreaAction(ControlHandle, int16_t) {}
void DrawScrollRow(Handle, int, RowSelection) {}
bool ClickScrollArea(Handle, Handle, int16_t) {
    return false;
}
int FindScrollBarIndex(ControlHandle, const ControlHandle*, int) {
    return 0;
}

// Included lists, their rows and the full-form row entry; idle work.

// Mouse, buttons, clicks, the Edit menu, dragging, the select-record dialog.

}  // namespace kz
