/*
 * Runs methods that write resources to files, reads them back and checks what the commands leave
 * in OK when a resource is missing or malformed. The file reference f is a process variable, so
 * one method can open a file and later ones use it, while names with $ last for a single method.
 * Results too large for $0, such as arrays, blobs and pictures, go through process variables that
 * the C++ side inspects.
 */
#include <gtest/gtest.h>

#include "db/files/opening_hooks.h"
#include "document_folder.h"
#include "language/variables/variable_access.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image_resources.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "support/drawing_samples.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

// Resource files go to a folder of the test's own, named by the process variable `folder`.
class ResourceCommands : public test::LanguageTest {
protected:
    // The tests leave files open. This body runs before the members are destroyed, so the files
    // are closed while documents_ still exists.
    ~ResourceCommands() override { CloseLanguageResFiles(); }

    static std::string Var(PStringView name) { return test::Show(GetProcessVariableValue(name)); }

    test::DocumentFolder documents_{"resources"};
};

TEST_F(ResourceCommands, ResourcesAreWrittenAndReadBack) {
    // The file is closed and opened again so that the checks below read what was stored.
    EXPECT_EQ(
        RunMethod(
            "f := CreateResourceFile(folder + \"own.rsr\")\n"
            "SetTextResource(300; \"a text\"; f)\nSetStringResource(301; \"a string\"; f)\n"
            "DeclareTextArray($items; 3)\n$items{1} := \"one\"\n$items{2} := \"\"\n"
            "$items{3} := \"three\"\nArrayToStringList($items; 302; f)\n"
            "DeclareBlob($b)\nTextToBlob(\"raw\"; $b; 3)\nSetResourceData(\"DATA\"; 303; $b; f)\n"
            "SetResourceName(\"DATA\"; 303; \"named\"; f)\nCloseResourceFile(f)\n"
            "f := OpenResourceFile(folder + \"own.rsr\")\n$0 := OK"),
        "1");
    // List items count from 1, so 0 and 4 both fall outside the three items and give empty texts
    // instead of errors.
    ExpectValues({
        {"GetTextResource(300; f)", "a text"},
        {"GetStringResource(301; f)", "a string"},
        {"GetStringListItem(302; 3; f)", "three"},
        {"GetStringListItem(302; 0; f) + GetStringListItem(302; 4; f)", ""},
        {"GetResourceName(\"DATA\"; 303; f)", "named"},
        {"GetTextResource(999; f)", ""},
    });
    // The text is deleted last, after the types are listed, and is gone at once without closing
    // the file.
    RunMethod(
        "StringListToArray(302; list; f)\nGetResourceData(\"DATA\"; 303; data; f)\n"
        "ListResources(\"DATA\"; numbers; names; f)\nListResourceTypes(types; f)\n"
        "DeleteResource(\"TEXT\"; 300; f)\nmissing := GetTextResource(300; f)");
    // The empty second item keeps its place, so the later ones do not move up.
    EXPECT_EQ(Var("list"), "{one, , three}");
    EXPECT_EQ(Var("data"), "blob(3)");
    EXPECT_EQ(Var("numbers"), "{303}");
    EXPECT_EQ(Var("names"), "{named}");
    EXPECT_EQ(Var("types").find("STR#") != std::string::npos, true) << Var("types");
    EXPECT_EQ(Var("missing"), "");
}

// Purgeable (32) and protected (8) are kept in the file; the changed bit (2) only says that the
// resource waits for an update, so it is never stored and reads back clear after a reopening.
TEST_F(ResourceCommands, AttributesOutlastAReopeningButTheChangedBitDoesNot) {
    EXPECT_EQ(RunMethod("f := CreateResourceFile(folder + \"attrs.rsr\")\n"
                        "SetTextResource(300; \"kept\"; f)\nSetTextResource(301; \"plain\"; f)\n"
                        "SetResourceAttributes(\"TEXT\"; 300; 32 + 8 + 2; f)\n$0 := OK"),
              "1");
    // 32 + 8 + 2 is 42; without the changed bit 40 is left, even before the file is closed.
    EXPECT_EQ(RunMethod("$0 := GetResourceAttributes(\"TEXT\"; 300; f)"), "40");
    RunMethod("CloseResourceFile(f)\nf := OpenResourceFile(folder + \"attrs.rsr\")");
    ExpectValues({
        {"GetResourceAttributes(\"TEXT\"; 300; f)", "40"},
        {"GetResourceAttributes(\"TEXT\"; 301; f)", "0"},
        {"GetTextResource(300; f)", "kept"},
    });
    EXPECT_EQ(RunMethod("SetResourceAttributes(\"TEXT\"; 999; 32; f)\n$0 := OK"), "0");
}

TEST_F(ResourceCommands, MissingResourcesAndShortTypesLeaveOKAtZero) {
    RunMethod("f := CreateResourceFile(folder + \"empty.rsr\")");
    // The file is empty. Besides that, "ab" is shorter than the four characters of a type, and
    // 70000 is beyond the 16-bit resource numbers, which end at 32767.
    ExpectRuns({
        {"$t := GetTextResource(5; f)\n$0 := OK", "0"},
        {"$t := GetResourceName(\"ab\"; 5; f)\n$0 := OK", "0"},
        {"DeleteResource(\"TEXT\"; 70000; f)\n$0 := OK", "0"},
    });
}

TEST_F(ResourceCommands, AStringListLongerThanItsBytesIsCut) {
    // The list claims nine strings but has bytes for one, "ab". One array element plus the length
    // 0 of the absent second item gives 1.
    EXPECT_EQ(
        RunMethod("f := CreateResourceFile(folder + \"bad.rsr\")\nDeclareBlob($b)\n"
                  "IntegerToBlob(9; $b; 1)\nTextToBlob(\"ab\"; $b; 1; *)\n"
                  "SetResourceData(\"STR#\"; 7; $b; f)\nStringListToArray(7; $list; f)\n"
                  "$0 := CountArrayElements($list) + MeasureText(GetStringListItem(7; 2; f))"),
        "1");
}

TEST_F(ResourceCommands, AColourIconBecomesAPictureOfItsOpaquePixels) {
    // Two rows of three pixels; those without a value are transparent.
    const std::optional<Color> pixels[] = {0xFF0000, std::nullopt, 0x0000FF,
                                           0x00FF00, 0x00FF00,     std::nullopt};
    const ByteVector stored = EncodeColorIcon(*MakeColorIcon(3, pixels));
    Handle blob = toolbox::NewHandle(static_cast<int32_t>(stored.size()));
    std::ranges::copy(stored, HandleBytes(blob).begin());
    SetProcessVariableValue("b", OwnedValue::OfBlob(blob));
    EXPECT_EQ(RunMethod("f := CreateResourceFile(folder + \"icons.rsr\")\n"
                        "SetResourceData(\"cicn\"; 400; b; f)\n"
                        "GetColorIconResource(400; p; f)\n$0 := OK"),
              "1");

    const ValueCell& picture = GetProcessVariableValue("p");
    ASSERT_EQ(picture.type, ValueType::Picture);
    const Handle recorded = picture.block.handle.Get();
    const ByteSpan bytes = HandleBytes(recorded);
    // Guards the step back of six bytes below.
    ASSERT_GT(bytes.size(), 6u);
    EXPECT_EQ(ByteVector(bytes.end() - 6, bytes.end()), ByteVector(6, 0)) << "the value's trailer";
    // Rect is top, left, bottom, right: two rows high and three columns wide.
    EXPECT_EQ(PictureFrame(recorded), (Rect{0, 0, 2, 3}));

    // Played over grey, the transparent pixels keep the grey.
    const auto world = test::SelectNewWorld({0, 0, 2, 3});
    Canvas(world->surface).Fill(Rect{0, 0, 2, 3}, 0x808080);
    toolbox::DrawPicture(recorded, {0, 0, 2, 3});
    // Points are row first, then column, in the order of the pixels above.
    const struct {
        Point at;
        uint32_t colour;
    } expected[] = {
        {{0, 0}, 0xFF0000}, {{0, 1}, 0x808080}, {{0, 2}, 0x0000FF},
        {{1, 0}, 0x00FF00}, {{1, 1}, 0x00FF00}, {{1, 2}, 0x808080},
    };
    for (const auto& [at, colour] : expected) {
        EXPECT_EQ(world->surface.ColorAt(at), colour) << at.v << "," << at.h;
    }

    EXPECT_EQ(RunMethod("DeclarePicture($none)\nGetColorIconResource(401; $none; f)\n$0 := OK"),
              "0");
}

}  // namespace
}  // namespace kz
