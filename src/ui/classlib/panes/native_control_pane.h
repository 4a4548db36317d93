// The root pane of a window of the Toolbox layer. It either adopts a window the engine made (which
// it then never moves, sizes or closes) or makes one of its own from a window type. It keeps the
// window and itself in step, lends out one drawing port at a time, holds the window's focus chain
// and routes focus, keys, mouse events and messages, and tracks the pane under the mouse.
//
// Its place is the screen position of the window's client area; its own coordinates are the
// window's client coordinates. Messages it does not handle go to its owner pane, else its owner
// task. The focused flag is set while the window is the focused one, and then its command target
// is the current one.
//
// Window types of MakeWindow (the window kind is the type):
//   1 plain, no close box       2 titled dialog, close box   3 and 4 untitled boxes
//   5 titled document, with the features asked for            6 tool-bar window, likewise
//   7 and 8 untitled native-control windows                  other: definition 1 when sizable
//
// Nothing here yields. What it passes on to its owner may run engine code that does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/classlib/panes/container_pane.h"

namespace kz {

class CommandTarget;
class OffscreenPort;
class Task;

// What a window made by a pane has beyond its type. Only the document type and the tool-bar type
// take all three from here; the others have a fixed frame.
struct WindowFeatures {
    bool sizable = false;
    bool zoomBox = false;
    bool closeBox = false;
};

// Window types of MakeWindow; an adopted window answers the type whose frame it has, or
// kUnknownWindowType.
constexpr int16_t kUnknownWindowType = 0;
constexpr int16_t kPlainWindowType = 1;
constexpr int16_t kTitledDialogWindowType = 2;
constexpr int16_t kPlainBoxWindowType = 3;
constexpr int16_t kShadowBoxWindowType = 4;
// An ordinary titled window, the one that takes every feature.
constexpr int16_t kDocumentWindowType = 5;
constexpr int16_t kToolBarWindowType = 6;
constexpr int16_t kNativeControlType = 7;
constexpr int16_t kOtherNativeControlType = 8;

class NativeControlPane : public ContainerPane {
public:
    // Adopts the window.
    NativeControlPane(Pane* ownerPane, WindowRecord* window);
    // Makes a hidden window of the type for an owner task, or for an owner pane.
    NativeControlPane(Task* ownerTask, int16_t type, WindowFeatures features);
    NativeControlPane(Pane* ownerPane, int16_t type, WindowFeatures features);
    ~NativeControlPane() override;

    // The live window pane whose window this is, or null. A window made by a pane carries the
    // pane as its reference value; the answer is confirmed against the panes alive.
    static NativeControlPane* FromWindow(WindowRecord* window);
    // Every live window pane, oldest first. Making or deleting one changes the list.
    static std::vector<NativeControlPane*> AllWindowPanes();
    // Whether the pane is still alive: a walk over AllWindowPanes that yields must ask.
    static bool IsLive(const NativeControlPane* pane);

    virtual void ToggleZoom();
    virtual bool IsWindowPane() const { return true; }
    // Hover and drag tracking; the point is in window coordinates.
    virtual void TrackMouseAt(const PanePoint& point);
    // Hands the old chain's members to `target`, which becomes this window's.
    virtual void SetCommandTarget(CommandTarget* target);

    void MoveTo(int32_t x, int32_t y) override;
    void ResizeTo(int32_t width, int32_t height) override;
    void Draw(GdiPort&) override {}
    void InvalidateArea(int32_t, int32_t, int32_t, int32_t, Redraw) override {}
    void SetTitle(const String& title) override;
    void SetShown(bool shown) override;
    bool HandleKey(const KeyEvent& key) override;
    void OnLoseFocus(Pane* newFocus) override;
    void OnGainFocus() override;
    bool HandleMessage(Pane* sender, int32_t code, MessageData data) override;
    Pane* GetRootWindow() override { return this; }
    void SetActive(bool active) override;
    CommandTarget* GetCommandTarget() override { return target_; }
    void Dispose() override;
    void UpdateContentsAll(int32_t flag) override;
    void MouseEvent(PanePoint& point, MouseButton button, MouseTransition transition) override;
    // The owner task's command when there is an owner task, even beside an owner pane; else the
    // owner pane's.
    NamedCommand* GetCommandAt(int32_t commandId) override;
    KeyCommand* FindCommandByKey(int32_t commandId) override;
    // Null while the port is lent out.
    GdiPort* GetPort() override;
    void ReleasePort() override;
    WindowRecord* GetNativeWindow() override { return window_; }
    win32::Window* GetHwnd() override { return hwnd_; }
    bool IsNativeWindow() const override { return true; }
    bool CanLoseFocus() override;

    // Reads the window's real place and size back into the pane.
    void SyncBounds();
    void GetFrameInsets(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;
    void SetOwnerTask(Task* task);
    Task* GetOwnerTask() const { return ownerTask_; }
    Pane* GetOwnerPane() const { return ownerPane_; }
    bool IsHilited() const;
    bool HasCloseBox() const { return closeBox_; }
    bool IsSizable() const { return sizable_; }
    bool HasZoomBox() const { return zoomBox_; }
    bool IsTitled() const { return titled_; }
    bool IsZoomed() const { return zoomed_; }
    bool IsAdopted() const { return adopted_; }
    int16_t GetWindowKind() const { return windowKind_; }
    Pane* GetHoverPane() const { return hoverPane_; }
    void SetCheckFocusOnClick(bool check) { checkFocusOnClick_ = check; }
    // Keeps at least 10 pixels of the window on the desktop.
    void GetPositionLimits(int32_t& minimumX, int32_t& minimumY, int32_t& maximumX,
                           int32_t& maximumY) const;
    void GetSizeLimits(int32_t& minimumWidth, int32_t& maximumWidth, int32_t& minimumHeight,
                       int32_t& maximumHeight) const;

private:
    void InitCommon();
    void MakeWindow(int16_t type, WindowFeatures features);
    void ReadAdoptedKind();
    bool ClickAllowed(const PanePoint& point);
    void DrawSizeBox(GdiPort* port);
    void ReleaseTarget();

    Task* ownerTask_ = nullptr;
    Pane* ownerPane_ = nullptr;
    std::unique_ptr<OffscreenPort> port_;
    uint8_t portHolders_ = 0;
    bool closeBox_ = false;
    bool sizable_ = false;
    bool zoomBox_ = false;
    bool titled_ = false;
    bool zoomed_ = false;
    bool checkFocusOnClick_ = true;
    bool adopted_ = false;
    int16_t windowKind_ = kUnknownWindowType;
    WindowRecord* window_ = nullptr;
    win32::Window* hwnd_ = nullptr;
    int16_t savedTop_ = 0;
    int16_t savedLeft_ = 0;
    int16_t savedBottom_ = 0;
    int16_t savedRight_ = 0;
    int16_t insetLeft_ = 0;
    int16_t insetRight_ = 0;
    int16_t insetTop_ = 0;
    int16_t insetBottom_ = 0;
    Pane* hoverPane_ = nullptr;
    int32_t lastMouseX_ = 0;
    int32_t lastMouseY_ = 0;
    CommandTarget* target_ = nullptr;
    bool passingEditCommand_ = false;
};

// The class library's key code of a Windows virtual key, 0 for keys it does not know.
int16_t TranslateVirtualKey(int32_t virtualKey);

// A native window's id, user data and procedure. The setters answer the previous value.
intptr_t GetWindowId(win32::Window* window);
intptr_t SetWindowId(win32::Window* window, intptr_t id);
intptr_t GetWindowUserData(win32::Window* window);
intptr_t SetWindowUserData(win32::Window* window, intptr_t data);
intptr_t GetWindowProc(win32::Window* window);
intptr_t SetWindowProc(win32::Window* window, intptr_t procedure);

}  // namespace kz
