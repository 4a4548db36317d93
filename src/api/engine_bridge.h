// The bridge through which the class library reaches the engine. The class library never calls the
// engine's services directly: each bridge operation fills an entry-point block and calls
// EngineCallback with the operation's selector negated, which the dispatcher treats like the
// positive one. The callback may run other processes before it returns, so no operation keeps a
// pointer into an unlocked relocatable block across it.
//
// The bridge lives from StartClassLibrary to StopClassLibrary, across every database opened
// meanwhile; each open reloads its environment.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/classlib/base_object.h"

namespace kz {

class NativeControlPane;
class Pane;
class PanePoint;
class ObjectList;
class ResourceFile;
class String;
struct EntryParamBlock;

// The engine's entry point: a selector and its parameter block, the same function that plug-ins
// call.
using EngineEntryPoint = void (*)(int32_t selector, EntryParamBlock* block);

// Set once, by the bridge's constructor, and never cleared.
inline EngineEntryPoint EngineCallback = nullptr;

// The form controllers alive. The list does not own them: destroying it destroys no controller.
// Made again at each environment load, so controllers made before a database open are no longer
// found afterwards.
inline ObjectList* LiveControllers = nullptr;

class EngineBridge final : public BaseObject {
public:
    // Installs the callback, makes LiveControllers and loads the environment.
    explicit EngineBridge(EngineEntryPoint callback);
    // Destroys LiveControllers without its controllers, and the resource files it holds.
    ~EngineBridge() override;

    // (Re)reads the environment from the engine: the application's resource file, which becomes
    // ApplicationResources, the structure's resource files, and an empty LiveControllers. The
    // database open sequence calls it once a database's files are open.
    void LoadEnvironment();
    // Either may be null.
    ResourceFile* GetApplicationResources() const { return applicationResources_.get(); }
    ResourceFile* GetEngineResourceFile() const { return engineResources_.get(); }

    // The engine's attention alert with the text, cut to 255 characters. Yields while it is shown.
    void Alert(const String& text);
    // The same with an item of a 'STR#' list of the file; nothing when the item is empty.
    void AlertResourceText(ResourceFile& file, int16_t listId, int16_t index);

    // Puts the layer's own routines back in place of the engine's six event patches, so that event
    // calls of a modal loop of the class library run no engine process; Resume installs the
    // engine's again.
    void SuspendEventPatches();
    void ResumeEventPatches();

    // The engine's interface look, 0 to 3, or -1 for the default look.
    int16_t GetInterfaceLook();
    // The engine shows a tip window with the text (its first 80 characters) for the pane's
    // rectangle and, when given, for that point of it.
    void ShowTip(const String& text, Pane& pane, const PanePoint* point);
    // Tells the engine whether a window pane's window is active.
    void SetWindowActive(NativeControlPane& pane, bool active);
    // The kind of the next window made: 2 a tool-bar window, 8 a native window pane, 0 the
    // default again.
    void SetNewWindowKind(int16_t kind);

private:
    std::unique_ptr<ResourceFile> applicationResources_;
    std::unique_ptr<ResourceFile> engineResources_;
};

// Null until StartClassLibrary, and after StopClassLibrary.
inline EngineBridge* TheBridge = nullptr;

// Creates the class library's global objects in their order: ObjectHeap, TheHandleManager,
// TheCharsetConverter, TheBridge with the callback, TheSystem with its file-type map and fonts,
// the interface services, and the drawing set-up. A global whose memory is missing stays null and
// start-up goes on. The main routine calls it before it makes any window or process.
void StartClassLibrary(EngineEntryPoint callback);
// Undoes it in the reverse order. The globals other than the heap's keep no object afterwards;
// nothing of the class library runs after it.
void StopClassLibrary();

}  // namespace kz
