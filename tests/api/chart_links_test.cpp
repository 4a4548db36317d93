// The chart's commands on hot links, colours, fonts and the clipboard as methods call them on the
// real engine: one chart publishes some of its objects and another follows them, through a
// change of the publication and a save and a reopening; and what each command answers when its
// arguments are wrong. Expected values are worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/document/documents.h"
#include "chart/document/hot_links.h"
#include "chart/document/selection.h"
#include "chart/editor/link_menu.h"
#include "chart/objects/objects.h"
#include "chart/text/text_editing.h"
#include "language/code/tokenizer.h"
#include "language/runtime/methods.h"
#include "package_host_fixture.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "support/event_log_lines.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Notes
    fields:
      - {name: Title, type: alpha, length: 20}
      - {name: Shot, type: picture}
  - name: Sales
    fields:
      - {name: Month, type: alpha, length: 20}
      - {name: Amount, type: real}
)";

class ChartLinks : public PackageHostTest {
protected:
    void SetUp() override {
        PackageHostTest::SetUp();
        const FileTypeRow kChartDocuments[] = {{"CTDC"_code, "KCT", "Chart document"}};
        toolbox::SetFileTypeTable(kChartDocuments);
        ASSERT_EQ(
            WithoutDatabaseOpened(OpenLogged({{"application.yaml", std::string(kApplication)}})),
            "");
    }
    // The body runs with $t ready for the last error's message; $0 is what it leaves there.
    static std::string Run(std::string_view body) {
        return RunMethodText("$t := \"\"\n" + std::string(body));
    }
    static chart::ChartDocument* Document(int32_t reference) {
        return chart::DocumentFromReference(*chart::CurrentGlobals(), reference);
    }
    // The bytes of the picture that the object with that number shows; none for an object
    // without one.
    static ByteVector PictureOf(int32_t reference, int32_t object) {
        const chart::ChartDocument* document = Document(reference);
        if (document == nullptr) return {};
        const chart::ChartObject* found =
            chart::FindObjectById(document->objectList, object, chart::SearchGroups::No);
        if (found == nullptr || found->kind != chart::ChartObjectKind::Picture) return {};
        const auto& picture = found->As<chart::PictureContent>().picture;
        if (picture == nullptr) return {};
        const std::span<uint8_t> bytes = HandleBytes(picture.get());
        return {bytes.begin(), bytes.end()};
    }
    // Its frame, in pixels.
    static Rect PictureFrameOf(int32_t reference, int32_t object) {
        const ByteVector picture = PictureOf(reference, object);
        if (picture.empty()) return {};
        return PictureFrame(picture);
    }
    static void RefreshLinks(int32_t reference) {
        RunInProcess([&] {
            chart::RefreshLinkedObjects(*Document(reference), chart::LinkRefresh::Subscriptions);
        });
    }
};

TEST_F(ChartLinks, PlainCommandsAnswerAsTheirArgumentsSay) {
    const std::string systemFont(toolbox::GetFontName(0).View());
    std::string otherCase = systemFont;
    std::ranges::transform(otherCase, otherCase.begin(), [](char c) {
        return static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c)
                                                                             : std::tolower(c));
    });
    const struct {
        std::string call;  // an expression of text that the command's answer gives
        std::string shown;
        const char* code;
    } cases[] = {
        {"ConvertToText(Chart RGB to colour(65535; 0; 0))", "255",
         "0"},  // pure red is the lowest byte
        {"ConvertToText(Chart RGB to colour(0; 32768; 65535))", "16744448",
         "0"},  // 0x80 green, 0xFF blue
        {"ConvertToText(Chart RGB to colour(257; 513; 65536))", "-32000", "41"},
        {"ConvertToText(Chart RGB to colour(-1; 0; 0))", "-32000", "41"},
        {"ConvertToText(Chart font number(\"" + otherCase + "\"))", "0", "0"},
        {"ConvertToText(Chart font number(\"No such typeface\"))", "-32000", "64"},
        {"Chart font name(-1)", "", "64"},
        {"Chart font name(0)", systemFont, "0"},
        {"Chart font name(Chart font number(\"" + systemFont + "\"))", systemFont, "0"},
    };
    for (const auto& [call, shown, code] : cases) {
        EXPECT_EQ(Run("$0 := " + call + " + \"|\" + ConvertToText(Chart last error($t))"),
                  shown + "|" + code)
            << call;
    }
    // The components back, as 16 bits of each byte; a negative colour has none.
    EXPECT_EQ(Run("Chart colour to RGB(255; $r; $g; $b)\n"
                  "$0 := ConvertToText($r) + \" \" + ConvertToText($g) + \" \" + "
                  "ConvertToText($b) + \" \" + ConvertToText(Chart last error($t))"),
              "65535 0 0 0");
    EXPECT_EQ(
        Run("Chart colour to RGB(16744448; $r; $g; $b)\n"
            "$0 := ConvertToText($r) + \" \" + ConvertToText($g) + \" \" + ConvertToText($b)"),
        "0 32896 65535");
    EXPECT_EQ(Run("Chart colour to RGB(-5; $r; $g; $b)\n"
                  "$0 := ConvertToText($r) + \" \" + ConvertToText($g) + \" \" + "
                  "ConvertToText($b) + \" \" + ConvertToText(Chart last error($t))"),
              "-32000 -32000 -32000 42");
}

// A picture of a chart goes to the clipboard without its trailer and comes back with a zero one;
// a picture too short to draw anything leaves the clipboard empty.
TEST_F(ChartLinks, APictureGoesThroughTheClipboardAndBack) {
    const std::string shown = Run(
        "$a := Chart new offscreen\n"
        "$r := Chart new rectangle($a; 10; 10; 110; 60; 0)\n"
        "$p := Chart document picture($a; -1)\n"
        "Chart picture to clipboard($p)\n"
        "$q := Chart picture from clipboard\n"
        "$codes := ConvertToText(Chart last error($t))\n"
        "Chart picture to clipboard($nothing)\n"
        "$none := Chart picture from clipboard\n"
        "$codes := $codes + \" \" + ConvertToText(Chart last error($t))\n"
        "$0 := ConvertToText(PictureByteSize($p)) + \" \" + ConvertToText(PictureByteSize($q)) + "
        "\" \" + ConvertToText(PictureByteSize($none)) + \" \" + $codes");
    // The same size both ways: the trailer taken off is put back as zeros.
    const size_t first = shown.find(' ');
    ASSERT_NE(first, std::string::npos) << shown;
    const std::string size = shown.substr(0, first);
    ASSERT_GT(std::atoi(size.c_str()), 16) << shown;
    EXPECT_EQ(shown, size + " " + size + " 0 0 44");
}

// One chart publishes a rectangle; another follows it as a picture of the rectangle, takes the
// bigger picture once a second rectangle joins the publication, and still follows it after it
// was saved and opened again.
TEST_F(ChartLinks, AFollowerTakesWhatThePublisherPublishesAcrossASave) {
    std::string path = EnginePathOf((ScratchFolder() / "Follower.KCT").string());
    std::ranges::replace(path, '\\', '/');
    const std::string made =
        Run("$a := Chart new offscreen\n"
            "$r := Chart new rectangle($a; 10; 10; 110; 60; 0)\n"
            "Chart publish objects($a; $r; \"Shapes\")\n"
            "$codes := ConvertToText(Chart last error($t))\n"
            "$b := Chart new offscreen\n"
            "$o := Chart subscribe link($b; \"Shapes\")\n"
            "$codes := $codes + ConvertToText(Chart last error($t))\n"
            "$0 := ConvertToText($a) + \" \" + ConvertToText($b) + \" \" + ConvertToText($o) + "
            "\" \" + $codes");
    int32_t publisher = 0;
    int32_t follower = 0;
    int32_t object = 0;
    char codes[8] = {};
    ASSERT_EQ(std::sscanf(made.c_str(), "%d %d %d %7s", &publisher, &follower, &object, codes), 4)
        << made;
    EXPECT_EQ(std::string(codes), "00");
    EXPECT_EQ(object, 1);
    // The picture is drawn at 100 % from the page's origin: it reaches the rectangle's right and
    // bottom edges at 110 and 60 points, and one pixel more for the pen.
    const Rect first = PictureFrameOf(follower, object);
    EXPECT_EQ(first.Width(), 111);
    EXPECT_EQ(first.Height(), 61);
    ASSERT_NE(Document(follower), nullptr);
    EXPECT_EQ(Document(follower)->objectList.entries.at(0)->link.name, "Shapes");

    // A second rectangle from 200, 10 to 260, 90 joins: the picture reaches 260 across and 90
    // down.
    const std::string grown = "$s := Chart new rectangle(" + std::to_string(publisher) +
                              "; 200; 10; 260; 90; 0)\nChart add to publication(" +
                              std::to_string(publisher) +
                              "; $s; \"Shapes\")\n$0 := ConvertToText(Chart last error($t))";
    EXPECT_EQ(Run(grown), "0");
    RefreshLinks(follower);
    const Rect second = PictureFrameOf(follower, object);
    EXPECT_EQ(second.Width(), 261);
    EXPECT_EQ(second.Height(), 91);

    // Saved and opened again, the follower still follows the link.
    const std::string reopened =
        Run("Chart save file(" + std::to_string(follower) + "; \"" + path +
            "\"; \"CTDC\"; 0)\n$codes := ConvertToText(Chart last "
            "error($t))\n$c := Chart new offscreen\nChart open file($c; \"" +
            path +
            "\"; 0)\n$codes := $codes + ConvertToText(Chart last "
            "error($t))\n$0 := ConvertToText($c) + \" \" + $codes");
    const int32_t copy = std::stoi(reopened);
    EXPECT_EQ(reopened.substr(reopened.find(' ') + 1), "00");
    ASSERT_NE(Document(copy), nullptr);
    const chart::ChartObject& kept = *Document(copy)->objectList.entries.at(0);
    EXPECT_EQ(kept.link.name, "Shapes");
    EXPECT_EQ(PictureFrameOf(copy, kept.id).Width(), 261);
    EXPECT_EQ(Run("Chart add to publication(" + std::to_string(publisher) + "; " +
                  std::to_string(object) +
                  "; \"Shapes\")\n"
                  "$0 := ConvertToText(Chart last error($t))"),
              "0");

    // The publisher withdraws the publication; the followers keep what they show and lose the
    // link at their next update, and the objects of the link can be removed by its name.
    EXPECT_EQ(Run("Chart unpublish objects(" + std::to_string(publisher) +
                  "; \"Shapes\")\n$0 := ConvertToText(Chart last error($t))"),
              "0");
    RefreshLinks(copy);
    EXPECT_EQ(kept.link.name, "");
    EXPECT_EQ(PictureFrameOf(copy, kept.id).Width(), 261);
    EXPECT_EQ(
        Run("Chart delete linked objects(" + std::to_string(follower) +
            "; \"shapes\")\n$0 := ConvertToText(Chart count objects(" + std::to_string(follower) +
            "; -1)) + \" \" + ConvertToText(Chart last error($t))"),
        "0 0");
}

// A chart that no window shows gets no events, where a shown one announces its changed links: a
// method's change to its published objects still reaches those that follow them. Each change is
// made to a publisher of its own, and its follower takes the new picture at its next update. The
// rectangle is 100 by 50 points, and its picture covers 10 more each way with one for the pen
// (111 by 61); the graph shows January's and February's sales.
TEST_F(ChartLinks, AFollowerTakesWhatAMethodChangesInAPublisherNoWindowShows) {
    const struct {
        const char* published;  // $p, in $a
        const char* change;
        int width;  // of the follower's picture after, 0 where only its drawing changes
        int height;
    } cases[] = {
        {"$p := Chart new rectangle($a; 10; 10; 110; 60; 0)",
         "Chart resize objects($a; $p; 200; 100)", 211, 111},
        {"$p := Chart new rectangle($a; 10; 10; 110; 60; 0)", "Chart set fill($a; $p; 1; 255)", 0,
         0},
        {"AllRecords([Sales])\n$p := Chart from fields($a; 2; 3; 0; 2; 1; $fields)",
         "AllRecords([Sales])\nGotoSelectedRecord([Sales]; 2)\n[Sales]Amount := 90\n"
         "SaveRecord([Sales])\nChart update from source($a; $p; 0)",
         0, 0},
    };
    ASSERT_EQ(Run("CreateRecord([Sales])\n[Sales]Month := \"Jan\"\n[Sales]Amount := 30\n"
                  "SaveRecord([Sales])\nCreateRecord([Sales])\n[Sales]Month := \"Feb\"\n"
                  "[Sales]Amount := 10\nSaveRecord([Sales])\n$0 := \"\""),
              "");
    int link = 0;
    for (const auto& [published, change, width, height] : cases) {
        const std::string name = "\"Link " + std::to_string(++link) + "\"";
        const std::string made =
            Run("DeclareIntegerArray($fields; 1)\n$fields{1} := 2\n$a := Chart new offscreen\n" +
                std::string(published) + "\nChart publish objects($a; $p; " + name +
                ")\n$b := Chart new offscreen\n$o := Chart subscribe link($b; " + name +
                ")\n$0 := ConvertToText($a) + \" \" + ConvertToText($b) + \" \" + "
                "ConvertToText($p) + \" \" + ConvertToText($o)");
        int32_t publisher = 0;
        int32_t follower = 0;
        int32_t object = 0;
        int32_t shown = 0;
        ASSERT_EQ(std::sscanf(made.c_str(), "%d %d %d %d", &publisher, &follower, &object, &shown),
                  4)
            << made;
        ASSERT_EQ(shown, 1) << change;
        const ByteVector before = PictureOf(follower, shown);
        ASSERT_FALSE(before.empty()) << change;

        EXPECT_EQ(Run("$a := " + std::to_string(publisher) + "\n$p := " + std::to_string(object) +
                      "\n" + change + "\n$0 := ConvertToText(Chart last error($t))"),
                  "0")
            << change;
        RefreshLinks(follower);
        EXPECT_NE(PictureOf(follower, shown), before) << change;
        if (width == 0) continue;
        const Rect after = PictureFrameOf(follower, shown);
        EXPECT_EQ(after.Width(), width) << change;
        EXPECT_EQ(after.Height(), height) << change;
    }
}

// The engine keeps 30 characters of a link's name; a publication named with the 31 that the
// commands take still answers for its link.
TEST_F(ChartLinks, ALinkNamedWithTheLongestNameStillGivesItsPicture) {
    const std::string name(31, 'n');
    const std::string shown =
        Run("$a := Chart new offscreen\n"
            "$r := Chart new rectangle($a; 10; 10; 110; 60; 0)\n"
            "Chart publish objects($a; $r; \"" +
            name +
            "\")\n$b := Chart new offscreen\n"
            "$o := Chart subscribe link($b; \"" +
            name +
            "\")\n$0 := ConvertToText($b) + \" \" + ConvertToText($o) + \" \" + "
            "ConvertToText(Chart last error($t))");
    const int32_t follower = std::stoi(shown);
    EXPECT_EQ(shown.substr(shown.find(' ') + 1), "1 0");
    EXPECT_EQ(PictureFrameOf(follower, 1).Width(), 111);
}

TEST_F(ChartLinks, LinkCommandsRefuseWhatTheyCannotDo) {
    const struct {
        const char* body;
        const char* code;
    } cases[] = {
        {"Chart publish objects(12345; -1; \"Shapes\")", "1"},
        {"$e := Chart new offscreen\nChart publish objects($e; -1; \"Shapes\")",
         "16"},  // no objects
        {"Chart publish objects($a; 7; \"Shapes\")", "12"},
        {"Chart unpublish objects($a; \"Shapes\")", "5"},
        {"Chart add to publication($a; $r; \"Shapes\")", "5"},
        {"$o := Chart subscribe link($a; \"Nobody publishes this\")", "5"},
        {"Chart delete linked objects($a; \"Nothing follows this\")", "0"},
        // A name taken by another chart.
        {"$b := Chart new offscreen\n$s := Chart new rectangle($b; 10; 10; 40; 40; 0)\n"
         "Chart publish objects($b; $s; \"Taken\")\nChart publish objects($a; $r; \"TAKEN\")",
         "37"},
    };
    for (const auto& [body, code] : cases) {
        EXPECT_EQ(Run("$a := Chart new offscreen\n$r := Chart new rectangle($a; 10; 10; 60; 60; "
                      "0)\n" +
                      std::string(body) + "\n$0 := ConvertToText(Chart last error($t))"),
                  code)
            << body;
    }
    // A name probed and refused is not published by the asking.
    EXPECT_EQ(Run("$a := Chart new offscreen\n$o := Chart subscribe link($a; \"Ghost\")\n"
                  "$o := Chart subscribe link($a; \"Ghost\")\n"
                  "$0 := ConvertToText($o) + \" \" + ConvertToText(Chart last error($t))"),
              "-32000 5");
}

// A field shown by a new object: a text that shows the field's value or its name as the links
// menu switches and keeps the bare name when its links are broken, or a picture that follows a
// picture field; no text takes a picture field.
TEST_F(ChartLinks, AFieldObjectShowsItsValueOrItsName) {
    constexpr int16_t kBreakLinksItem = 4;
    constexpr int16_t kShowValuesItem = 6;
    const int32_t reference = std::stoi(Run("$0 := ConvertToText(Chart new offscreen)"));
    chart::ChartDocument& document = *Document(reference);
    document.settings.showValues = 1;
    chart::ChartObject* text = nullptr;
    chart::ChartObject* picture = nullptr;
    std::string shown[4];
    RunInProcess([&] {
        const OwnedValue none = ExecuteMethod(
            TokenizeMethod("CreateRecord([Notes])\n[Notes]Title := \"Hello\"").code, 0);
        ASSERT_EQ(chart::NewFieldObject(document, 1, 1, text), kNoError);
        shown[0] = text->As<chart::TextContent>().textBlock.text;
        EXPECT_EQ(chart::HotLinkMenuCommand(document, kShowValuesItem), kNoError);
        shown[1] = text->As<chart::TextContent>().textBlock.text;
        EXPECT_EQ(chart::HotLinkMenuCommand(document, kShowValuesItem), kNoError);
        shown[2] = text->As<chart::TextContent>().textBlock.text;
        // Links broken while names show leave the bare name as plain text.
        EXPECT_EQ(chart::HotLinkMenuCommand(document, kShowValuesItem), kNoError);
        chart::DeselectAll(document);
        text->Set(chart::ObjectFlag::Selected, true);
        chart::RebuildSelection(document);
        EXPECT_EQ(chart::HotLinkMenuCommand(document, kBreakLinksItem), kNoError);
        shown[3] = text->As<chart::TextContent>().textBlock.text;
        EXPECT_TRUE(text->As<chart::TextContent>().references.empty());
        ASSERT_EQ(chart::NewFieldObject(document, 1, 2, picture), kNoError);
        EXPECT_EQ(chart::InsertFieldReference(document, 1, 1), chart::kNoTextEdited);
        chart::BeginTextEditing(document, *text);
        EXPECT_EQ(chart::InsertFieldReference(document, 1, 2), chart::kNotAPictureField);
    });
    // The reference's name form: the package's delimiters around the bracketed table and field.
    EXPECT_EQ(shown[0], "Hello");
    EXPECT_EQ(shown[1], "\xC7[Notes]Title\xC8");
    EXPECT_EQ(shown[2], "Hello");
    EXPECT_EQ(shown[3], "[Notes]Title");
    ASSERT_NE(picture, nullptr);
    // A picture field without a picture gives the 72-point square, linked to its field.
    EXPECT_EQ(picture->bounds.right - picture->bounds.left, 72 * 1024);
    EXPECT_EQ(picture->bounds.top - picture->bounds.bottom, 72 * 1024);
    EXPECT_TRUE(chart::PictureLinked(*picture));
    EXPECT_EQ(document.objectList.Count(), 2);
}

// The selection of the text being edited becomes a reference to the field it names; a selection
// over a reference, or an empty one, does not.
TEST_F(ChartLinks, ASelectedFieldNameBecomesAReference) {
    constexpr int16_t kMakeReferenceItem = 3;
    const int32_t reference =
        std::stoi(Run("$a := Chart new offscreen\n$o := Chart new text($a; 10; 10; 200; 60; "
                      "\"Note: [Notes]Title\")\n$0 := ConvertToText($a)"));
    chart::ChartDocument& document = *Document(reference);
    document.settings.showValues = 1;
    chart::ChartObject& text = *document.objectList.entries.at(0);
    RunInProcess([&] {
        const OwnedValue none = ExecuteMethod(
            TokenizeMethod("CreateRecord([Notes])\n[Notes]Title := \"Hello\"").code, 0);
        chart::BeginTextEditing(document, text);
        chart::SelectTextRange(document, 6, 6);
        EXPECT_EQ(chart::HotLinkMenuCommand(document, kMakeReferenceItem), chart::kNothingToChange);
        chart::SelectTextRange(document, 6, 18);
        EXPECT_EQ(chart::HotLinkMenuCommand(document, kMakeReferenceItem), kNoError);
        chart::SelectTextRange(document, 6, 11);
        EXPECT_EQ(chart::HotLinkMenuCommand(document, kMakeReferenceItem), chart::kNothingToChange);
        EXPECT_TRUE(chart::EndTextEditing(document, text));
    });
    const auto& content = text.As<chart::TextContent>();
    EXPECT_EQ(content.textBlock.text, "Note: Hello");
    ASSERT_EQ(content.references.size(), 1u);
    EXPECT_EQ(content.references[0].table, 1);
    EXPECT_EQ(content.references[0].field, 1);
    EXPECT_EQ(content.references[0].start, 7);
    EXPECT_EQ(content.references[0].length, 5);
}

}  // namespace
}  // namespace kz::test
