/*
 * Checks what a plug-in area is told when it starts: the record filled from its form object, and
 * the load event left in CurrentAreaEvent. NewArea supplies an object with recognisable values,
 * FillAreaInitRecord copies them into the record, and InitPluginArea runs the whole start. The
 * event is a global that outlives a call, so one test first fills it with an old answer. The last
 * tests need a database, because the area also keeps the selection count of its table.
 */
#include "ui/toolkit/services/plugin_area_start.h"

#include <gtest/gtest.h>

#include "kz/plugin.h"

#include "api/plugin_areas.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "forms/form_object.h"
#include "platform/toolbox/memory.h"
#include "support/application_text.h"
#include "support/database_fixture.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {
namespace {

// A plug-in area dressed with values that each land in one place of the record.
Handle NewArea() {
    Handle object = NewActiveObject();
    auto& area = ObjectAs<ActiveObject>(object);
    area.objectType = active_type::kPluginArea;
    area.font = 3;
    // 0x85 has its top bit set: read as a signed byte it would widen to 0xFF85 instead of 0x0085.
    area.style = 0x85;
    area.entryOptions = 0x12;
    area.alignment = 0x34;
    area.foreColor = 0x00AABBCC;
    area.backColor = 0xFFFFFFFE;
    area.lookDrawer = GetLookDrawer(3);
    area.threeState = 7;
    area.automaticAction = 9;
    return object;
}

void Dispose(Handle object) {
    DisposeFormObjectList(object);
}

TEST(AreaInitRecord, CarriesTheAreasDressInItsOrder) {
    Handle object = NewArea();
    AreaInitRecord record;
    FillAreaInitRecord(object, record);
    EXPECT_EQ(record.code, 0x0606);
    EXPECT_EQ(record.font, 3);
    EXPECT_EQ(record.style, 0x85) << "the byte is widened without its sign";
    EXPECT_EQ(record.entryOptions, 0x12);
    EXPECT_EQ(record.alignment, 0x34);
    EXPECT_EQ(record.foreColor, 0x00AABBCCu);
    EXPECT_EQ(record.backColor, 0xFFFFFFFEu);
    EXPECT_EQ(record.lookProcedure.Get(), GetLookDrawer(3));
    EXPECT_EQ(record.lookNumber, 3);
    EXPECT_EQ(record.option, 7);
    EXPECT_EQ(record.privateData.Value(), 0);
    EXPECT_EQ(record.privateDataSize, 0);

    // The marker stands in the drawer's field without being a drawer to call, so the record gets
    // no procedure and the default look's number. Filling the same record again also shows that
    // the earlier procedure is cleared.
    ObjectAs<ActiveObject>(object).lookDrawer = kDefaultLookMarker;
    FillAreaInitRecord(object, record);
    EXPECT_EQ(record.lookProcedure.Value(), 0);
    EXPECT_EQ(record.lookNumber, DefaultLookNumber());
    Dispose(object);
}

TEST(AreaInitRecord, HandsOverPrivateDataLockedOnlyWhenItIsALiveHandle) {
    // The slot is an untyped pointer that may hold anything, so it has to be proved a live handle
    // before it is followed. The four cases are one good handle and three values that must give a
    // null address and size 0.
    Handle data = toolbox::NewHandle(12);
    Handle purged = toolbox::NewEmptyHandle();
    Handle gone = toolbox::NewHandle(4);
    toolbox::DisposeHandle(gone);
    int notAHandle = 0;
    const struct {
        const char* what;
        void* slot;
        bool handedOver;
    } cases[] = {
        {"a live handle", data, true},
        {"a handle without its block", purged, false},
        {"a disposed handle", gone, false},
        {"a number that is no handle", &notAHandle, false},
    };
    for (const auto& [what, slot, handedOver] : cases) {
        Handle object = NewArea();
        ObjectAs<ActiveObject>(object).runHandle2 = slot;
        AreaInitRecord record;
        FillAreaInitRecord(object, record);
        if (handedOver) {
            // The record carries the address of the block, not the handle. A block that moved
            // would leave that address stale, hence the lock.
            EXPECT_EQ(record.privateData.Get(), static_cast<void*>(*data)) << what;
            EXPECT_EQ(record.privateDataSize, 12) << what;
            EXPECT_TRUE(toolbox::GetHandleState(data) & kHandleLocked) << what;
        } else {
            EXPECT_EQ(record.privateData.Value(), 0) << what;
            EXPECT_EQ(record.privateDataSize, 0) << what;
        }
        Dispose(object);
    }
    // The lock taken while filling the record outlasts the call, and disposing of the object does
    // not dispose of its data, so both are cleared up here.
    toolbox::UnlockHandle(data);
    toolbox::DisposeHandle(data);
    toolbox::DisposeHandle(purged);
}

TEST(InitPluginArea, WithoutPackagesSendsTheLoadEventAndKeepsTheLockAsItWas) {
    // Both starting states are needed: a routine that simply unlocked at its end would pass with
    // false and fail with true.
    for (const bool lockedBefore : {false, true}) {
        Handle object = NewArea();
        if (lockedBefore) toolbox::LockHandle(object);
        // What an earlier area's package answered must not keep this one from its load event.
        CurrentAreaEvent = AreaEvent{.what = kAreaInitialisationEvent,
                                     .message = Ref32<Handle>(&object).Value(),
                                     .modifiers = kAreaEventHandled};
        // The last three arguments come back in the event: 1 in modifiers, 0 in when and 4 in
        // where.h.
        InitPluginArea(object, -2, 1, 0, 4);
        EXPECT_EQ(CurrentAreaEvent.what, kAreaLoadEvent);
        // No package's routine owns the area, which the router answers in the message.
        EXPECT_EQ(CurrentAreaEvent.message, KZAreaNoRoutine);
        EXPECT_EQ(CurrentAreaEvent.when, 0);
        EXPECT_EQ(CurrentAreaEvent.where.v, 9) << "the call kind";
        EXPECT_EQ(CurrentAreaEvent.where.h, 4) << "the mode";
        EXPECT_EQ(CurrentAreaEvent.modifiers, 1) << "the action value";
        EXPECT_EQ((toolbox::GetHandleState(object) & kHandleLocked) != 0, lockedBefore);
        if (lockedBefore) toolbox::UnlockHandle(object);
        Dispose(object);
    }
}

class PluginAreaTables : public test::DatabaseTest {};

TEST_F(PluginAreaTables, TheAreaKeepsTheSelectionCountOfATableInRange) {
    ASSERT_EQ(test::OpenTables(R"(  - {name: People, fields: [{name: Name, type: alpha}]}
  - {name: Pets, fields: [{name: Name, type: alpha}]}
)"),
              "");
    // Tables are numbered from 1 in the order of the description above.
    constexpr TableNumber people = 1;
    constexpr TableNumber pets = 2;
    for (const char* name : {"Rex", "Tom", "Kit"}) AddRecord(pets, {test::Alpha(name)});
    AddRecord(people, {test::Alpha("Ada")});
    // The counts differ, 3 against 1, so a count taken from the wrong table shows. People is
    // selected last, so the 3 for Pets cannot come from the latest selection.
    ASSERT_EQ(SelectAllRecords(pets), 3);
    ASSERT_EQ(SelectAllRecords(people), 1);

    const struct {
        int16_t table;
        int32_t kept;
    } cases[] = {{pets, 3}, {people, 1}, {0, 0}, {-1, 0}, {3, 0}};
    // With two tables, 0 and -1 lie below the range and 3 above it; these keep a count of 0. The
    // event still carries the number as it was passed, even when no such table exists.
    for (const auto& [table, kept] : cases) {
        Handle object = NewArea();
        InitPluginArea(object, 0, 1, table, 1);
        EXPECT_EQ(ObjectAs<ActiveObject>(object).runCount, kept) << "table " << table;
        EXPECT_EQ(CurrentAreaEvent.when, table);
        Dispose(object);
    }
}

}  // namespace
}  // namespace kz
