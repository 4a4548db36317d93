/*
 * Checks how a field's value becomes a picture and how a key changes a yes-or-no value. The first
 * tests run tables of cases through functions that return a plain result. The others draw on small
 * worlds and compare the pixels with those of a second drawing, not with stored images, so fonts
 * may change without breaking them. Drawing goes to the world selected last, so a world is
 * selected right before the call that should fill it. Field numbers start at 1, while descriptors
 * and prepared values are indexed from 0.
 */
#include "forms/drawing/field_values.h"

#include <gtest/gtest.h>

#include "db/engine/records/record_buffer.h"
#include "db/files/fields.h"
#include "forms/drawing/object_values.h"
#include "forms/form_object.h"
#include "foundation/window/object_extras.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/text_edit.h"
#include "support/drawing_samples.h"
#include "support/program_resources.h"

namespace kz {
namespace {

// The two functions part ways on the second case: for the character 0x15 the picture code is 5,
// with the 0x10 dropped, while the date and time code stays 0x15. A format that begins with a
// letter yields its length.
TEST(DisplayFormats, CodesComeFromTheFirstCharacterOrTheLength) {
    const struct {
        std::string format;
        int picture;
        int16_t dateTime;
    } cases[] = {
        {std::string(1, '\x05'), 5, 5},
        {std::string(1, '\x15'), 5, 0x15},
        {"Scaled ok", 9, 9},  // nine characters, the first a letter
        {"", 0, 0},
    };
    for (const auto& [format, picture, dateTime] : cases) {
        EXPECT_EQ(PictureDisplayCode(PString255(format)), picture) << format;
        EXPECT_EQ(DateTimeFormatCode(PString255(format)), dateTime) << format;
    }
}

// The cast to uint8_t matters where char is signed: a character above 127 would otherwise be
// negative and set the higher bits of the message as well.
EventRecord Key(char character) {
    EventRecord event;
    event.what = EventKind::KeyDown;
    event.message = static_cast<uint8_t>(character);
    return event;
}

// The function returns the new value. Space turns 0 into 1, 1 into 0 and the mixed 2 into 1. With
// "Paid;Open" the first label means 1 and the second 0, so p gives 1 and o gives 0. The n for no
// still works although neither label starts with it, and x, which matches nothing, leaves the 1
// alone.
TEST(BooleanFields, KeysToggleOrPickALabel) {
    test::UseProgramResources();
    const auto world = test::SelectNewWorld({0, 0, 40, 200});
    const Rect rect{0, 0, 20, 200};
    const struct {
        char key;
        int value;
        const char* format;
        int expected;
    } cases[] = {
        {' ', 0, "", 1},          {' ', 1, "", 0},          {' ', 2, "", 1},
        {29, 0, "", 1},           {'n', 1, "", 0},          {'N', 0, "", 0},
        {'y', 0, "", 1},          {'o', 1, "Paid;Open", 0}, {'p', 0, "Paid;Open", 1},
        {'n', 1, "Paid;Open", 0}, {'x', 1, "Paid;Open", 1},
    };
    for (const auto& [key, value, format, expected] : cases) {
        EXPECT_EQ(TrackBooleanField(Key(key), rect, value, PString255(format), nullptr,
                                    BooleanStates::Two),
                  expected)
            << "'" << key << "' on " << value << " with \"" << format << "\"";
    }
}

TEST(BooleanFields, APairMarksOneLabelAndOneLabelIsACheckBox) {
    test::UseProgramResources();
    for (const int value : {1, 0, -1}) {
        const auto world = test::SelectNewWorld({0, 0, 20, 200});
        DrawBooleanPair({0, 0, 20, 200}, value, PString255("Left;Right"));
        EXPECT_FALSE(test::SketchOf(world->surface).empty());
    }
    // A single label: -1 fills the box with grey, a value crosses it.
    const auto mixed = test::SelectNewWorld({0, 0, 20, 100});
    DrawBooleanPair({0, 0, 20, 100}, -1, PString255("Urgent"));
    const auto crossed = test::SelectNewWorld({0, 0, 20, 100});
    DrawBooleanPair({0, 0, 20, 100}, 1, PString255("Urgent"));
    const auto empty = test::SelectNewWorld({0, 0, 20, 100});
    DrawBooleanPair({0, 0, 20, 100}, 0, PString255("Urgent"));
    // All three pairs are compared because two checks are not enough: a mixed box and a crossed
    // box could both differ from the empty one and still look the same.
    EXPECT_GT(test::CountDifferences(mixed->surface, empty->surface), 0);
    EXPECT_GT(test::CountDifferences(crossed->surface, empty->surface), 0);
    EXPECT_GT(test::CountDifferences(crossed->surface, mixed->surface), 0);
}

// A password never shows in clear: its field draws one bullet a character, from the record and from
// prepared values alike.
TEST(FieldDrawing, AConcealedFieldDrawsBulletsForItsValue) {
    // The expected picture is made by the same code: "abc" concealed must equal three bullets
    // drawn openly, one for each character.
    test::UseProgramResources();
    FieldArray fields;
    fields.descriptors.resize(1);
    fields.descriptors[0].type = FieldType::Alpha;
    const RecordPtr record = NewRecordBuffer(fields);
    Handle object = NewFieldObject();
    FieldObject& field = ObjectAs<FieldObject>(object);
    field.field = 1;
    field.rect = {0, 0, 20, 200};
    field.font = 1;
    field.size = 12;
    field.foreColor = 0x000000;
    field.backColor = 0xFFFFFF;
    const auto drawn = [&](std::string_view value, bool secret) {
        // Fresh extras on each call keep the concealed option of an earlier call from carrying
        // over into the next drawing.
        DisposeObjectExtras(field.extras);
        field.extras = NewObjectExtrasHandle();
        BlockAs<ObjectExtras>(field.extras)->displayOption = secret ? kConcealedEntry : 0;
        static_cast<void>(SetRecordFieldValue(*record, 1, FieldValue(PString80(value))));
        auto fromRecord = test::SelectNewWorld({0, 0, 20, 200});
        DrawFieldObject(field, &fields, record.get(), FieldDrawing::WithValue,
                        EntryFocus::Elsewhere);
        PreparedFieldValues values(1);
        values[0] = {.present = true, .text = std::string(value)};
        auto prepared = test::SelectNewWorld({0, 0, 20, 200});
        DrawFieldObjectPlain(field, fields, values);
        // The worlds are moved into the pair so that both pictures outlive the lambda and can be
        // compared afterwards.
        return std::pair{std::move(fromRecord), std::move(prepared)};
    };
    const auto secret = drawn("abc", true);
    const auto bullets = drawn(std::string(3, kConcealingCharacter), false);
    const auto clear = drawn("abc", false);
    EXPECT_EQ(test::CountDifferences(secret.first->surface, bullets.first->surface), 0);
    EXPECT_EQ(test::CountDifferences(secret.second->surface, bullets.second->surface), 0);
    // The equalities above would also hold if nothing were drawn at all. These differences rule
    // that out.
    EXPECT_GT(test::CountDifferences(secret.first->surface, clear.first->surface), 0);
    EXPECT_GT(test::CountDifferences(secret.second->surface, clear.second->surface), 0);
    DisposeFormObjectList(object);
}

// A value set to either side stands one pixel in from that edge of the field, where a frame would
// be drawn: the same number shows as much paper before its first digit, set to the left as a text,
// as after its last, set to the right as a number.
TEST(FieldDrawing, AValueStandsOnePixelInFromTheSideItIsSetTo) {
    test::UseProgramResources();
    FieldArray fields;
    fields.descriptors.resize(2);
    fields.descriptors[0].type = FieldType::Alpha;
    fields.descriptors[1].type = FieldType::Longint;
    const RecordPtr record = NewRecordBuffer(fields);
    // The digits are the same in both fields and begin and end with a 1, so the margins are
    // measured against the same figure.
    static_cast<void>(SetRecordFieldValue(*record, 1, FieldValue(PString80("11501"))));
    static_cast<void>(SetRecordFieldValue(*record, 2, FieldValue(int32_t{11501})));
    Handle object = NewFieldObject();
    FieldObject& field = ObjectAs<FieldObject>(object);
    field.rect = {0, 0, 20, 100};
    field.font = 1;
    field.size = 12;
    field.foreColor = 0x000000;
    field.backColor = 0xFFFFFF;
    // Tells whether column h has a dark pixel. One channel is enough for black on white, and the
    // limit of 0x80 ignores the pale edges of smoothed letters: a grey of 0xAA does not count.
    const auto inked = [](const Surface& surface, int h) {
        for (int16_t v = 0; v < 20; ++v) {
            if ((surface.ColorAt({v, static_cast<int16_t>(h)}) & 0xFF) < 0x80) return true;
        }
        return false;
    };
    int paper[2] = {0, 0};
    for (const FieldNumber number : {1, 2}) {
        field.field = number;
        const auto world = test::SelectNewWorld({0, 0, 20, 100});
        DrawFieldObject(field, &fields, record.get(), FieldDrawing::WithValue,
                        EntryFocus::Elsewhere);
        // Counts blank columns from the left edge for the text and from the right edge for the
        // number, where blank 0 is column 99. The bound is tested first, so an empty field stops
        // at 100 and no column outside the world is read.
        int& blank = paper[number - 1];
        while (blank < 100 && !inked(world->surface, number == 1 ? blank : 99 - blank)) ++blank;
    }
    EXPECT_GE(paper[0], 1);
    EXPECT_EQ(paper[1], paper[0]) << "after the number, before the text";
    DisposeFormObjectList(object);
}

}  // namespace
}  // namespace kz
