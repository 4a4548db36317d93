/*
 * Starts and stops the whole class library and checks which globals exist at each stage. Start
 * creates the services and an empty LiveControllers list; stop sets them to null but leaves
 * EngineCallback as it was. Between the two, TheBridge->LoadEnvironment may run again, which keeps
 * the program's resources reachable and empties the controller list.
 */
#include "foundation/classlib/class_library.h"

#include <gtest/gtest.h>

#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "foundation/classlib/block_heap.h"
#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/memory_globals.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/charset_converter.h"
#include "foundation/classlib/text/strings.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/resources.h"
#include "shell/preferences.h"
#include "support/counted_object.h"
#include "support/program_resources.h"

namespace kz {
namespace {

void IgnoreCall(int32_t, EntryParamBlock*) {}

TEST(ClassLibrary, StartsAndStopsItsGlobals) {
    test::UseProgramResources();
    StartClassLibrary(IgnoreCall);
    EXPECT_NE(ObjectHeap, nullptr);
    EXPECT_NE(TheHandleManager, nullptr);
    EXPECT_NE(TheCharsetConverter, nullptr);
    ASSERT_NE(TheBridge, nullptr);
    EXPECT_NE(TheSystem, nullptr);
    EXPECT_EQ(EngineCallback, &IgnoreCall);
    ASSERT_NE(LiveControllers, nullptr);
    EXPECT_TRUE(LiveControllers->IsEmpty());

    StopClassLibrary();
    EXPECT_EQ(TheBridge, nullptr);
    EXPECT_EQ(TheSystem, nullptr);
    EXPECT_EQ(TheCharsetConverter, nullptr);
    EXPECT_EQ(TheHandleManager, nullptr);
    EXPECT_EQ(LiveControllers, nullptr);
    EXPECT_EQ(EngineCallback, &IgnoreCall);
}

TEST(ClassLibrary, TheEnvironmentGivesTheProgramsResourcesToTheClassLibrary) {
    test::UseProgramResources();
    // Holds the current resource file in ApplicationResourceFile for the length of this scope.
    const ScopedValue program(ApplicationResourceFile, toolbox::CurrentResourceFile());
    StartClassLibrary(EntryPointDispatcher);
    // The second pass repeats the checks on what LoadEnvironment left behind after the first.
    for (int load = 0; load < 2; ++load) {
        ASSERT_NE(ApplicationResources, nullptr);
        EXPECT_EQ(ApplicationResources, TheBridge->GetApplicationResources());
        Text255 text;
        SystemServices::GetMessageText(*ApplicationResources, text, true);
        EXPECT_EQ(text.ToBytes(TextEncoding::Mac), "True");
        TheBridge->LoadEnvironment();
    }
    StopClassLibrary();
    EXPECT_EQ(ApplicationResources, nullptr);
}

TEST(ClassLibrary, ReloadingTheEnvironmentForgetsControllersWithoutDestroyingThem) {
    test::UseProgramResources();
    StartClassLibrary(IgnoreCall);
    int alive = 0;
    // The test owns this object throughout; alive counts it, so the counter has to outlive it.
    auto* controller = new test::CountedObject(alive);
    LiveControllers->Add(controller);

    TheBridge->LoadEnvironment();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(LiveControllers->Find(controller), nullptr);

    // Added again so that the stop, too, meets a list that is not empty. It must leave the object
    // alone, otherwise the delete below would be a second one.
    LiveControllers->Add(controller);
    StopClassLibrary();
    EXPECT_EQ(alive, 1);
    delete controller;
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace kz
