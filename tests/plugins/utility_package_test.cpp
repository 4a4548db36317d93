// The utility package as an application's methods call it: loaded from the package folder beside
// the program like any other package, each routine by its name. Expected values are worked out by
// hand from the routines' rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "package_host_fixture.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/paths.h"
#include "support/event_log_lines.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
      - {name: Age, type: longint}
)";

class UtilityPackage : public PackageHostTest {
protected:
    void SetUp() override {
        PackageHostTest::SetUp();
        ASSERT_EQ(
            WithoutDatabaseOpened(OpenLogged({{"application.yaml", std::string(kApplication)}})),
            "");
    }

    struct Case {
        const char* source;
        const char* expected;
    };
    static void ExpectAll(std::initializer_list<Case> cases) {
        for (const auto& [source, expected] : cases) {
            EXPECT_EQ(RunMethodText(source), expected) << source;
        }
    }

    static std::filesystem::path SettingsFile(std::string_view name) {
        return std::filesystem::path(std::getenv("KZ_HOME")) / name;
    }
    static std::string ReadSettingsFile(std::string_view name) {
        std::ifstream file(SettingsFile(name), std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        return content.str();
    }
    static void WriteSettingsFile(std::string_view name, std::string_view content) {
        std::ofstream(SettingsFile(name), std::ios::binary) << content;
    }
};

TEST_F(UtilityPackage, ProfileEntriesAreWrittenAsLinesOfTheirSection) {
    ExpectAll({
        {R"($0 := ProfileSetText("app.ini"; "Main"; "Color"; "red"))", "0"},
        {R"($0 := ProfileSetNumber("app.ini"; "Main"; "Count"; -12))", "0"},
        {R"($0 := ProfileSetText("app.ini"; "Other"; "Color"; "blue"))", "0"},
        // Set again: updated in place.
        {R"($0 := ProfileSetText("app.ini"; "Main"; "Color"; "green"))", "0"},
    });
    EXPECT_EQ(ReadSettingsFile("app.ini"),
              "[Main]\r\nCount=-12\r\nColor=green\r\n[Other]\r\nColor=blue\r\n");
    ExpectAll({
        {R"($0 := ProfileGetText("app.ini"; "Main"; "Color"))", "green"},
        {R"($0 := ProfileGetText("app.ini"; "Other"; "Color"))", "blue"},
        {R"($0 := ProfileGetText("app.ini"; "Main"; "Size"; "none"))", "none"},
        {R"($0 := ProfileGetText("missing.ini"; "Main"; "Color"; "none"))", "none"},
        {R"($0 := ProfileGetNumber("app.ini"; "Main"; "Count"))", "-12"},
        {R"($0 := ProfileGetNumber("app.ini"; "Main"; "Size"; 7))", "7"},
        {R"($0 := ProfileGetNumber("app.ini"; "Main"; "Color"; 7))", "7"},
    });
    WriteSettingsFile("numbers.ini", "[N]\nmixed=12abc\nplain= 40\n");
    ExpectAll({
        {R"($0 := ProfileGetNumber("numbers.ini"; "N"; "mixed"; 3))", "12"},
        {R"($0 := ProfileGetNumber("numbers.ini"; "N"; "plain"; 3))", "40"},
    });
}

// A key belongs to its own section and matches only whole; a shorter file loses its old tail; a
// line end in a value is refused; a failed write says so.
TEST_F(UtilityPackage, ProfileWritesStayInsideTheirSectionAndLine) {
    WriteSettingsFile("faults.ini", "[A]\r\nColor=1\r\n[B]\r\nCol=2\r\nName=a long old value\r\n");
    ExpectAll({
        {R"($0 := ProfileGetText("faults.ini"; "A"; "Col"; "none"))", "none"},
        {R"($0 := ProfileGetText("faults.ini"; "B"; "Color"; "none"))", "none"},
        {R"($0 := ProfileSetText("faults.ini"; "A"; "Col"; "3"))", "0"},
        {R"($0 := ProfileSetText("faults.ini"; "B"; "Name"; "x"))", "0"},
    });
    EXPECT_EQ(ReadSettingsFile("faults.ini"),
              "[A]\r\nCol=3\r\nColor=1\r\n[B]\r\nCol=2\r\nName=x\r\n");
    // A line end in a value would make an entry of its own.
    EXPECT_NE(RunMethodText(R"($0 := ProfileSetText("faults.ini"; "A"; "Col"; "1" + )"
                            R"(MakeCharacter(13) + "[B]"))"),
              "0");
    EXPECT_EQ(RunMethodText(R"($0 := ProfileGetText("faults.ini"; "A"; "Col"))"), "3");
    // A folder that does not exist.
    EXPECT_NE(RunMethodText(R"($0 := ProfileSetText("C:\nowhere\x.ini"; "A"; "k"; "v"))"), "0");
    EXPECT_NE(RunMethodText(R"($0 := ProfileSetNumber("C:\nowhere\x.ini"; "A"; "k"; 1))"), "0");
    // A last line without its end keeps its own line.
    WriteSettingsFile("open.ini", "[A]\r\nk=v");
    EXPECT_EQ(RunMethodText(R"($0 := ProfileSetText("open.ini"; "B"; "k"; "w"))"), "0");
    EXPECT_EQ(ReadSettingsFile("open.ini"), "[A]\r\nk=v\r\n[B]\r\nk=w\r\n");
}

TEST_F(UtilityPackage, ProfileReferencesExpandAndStop) {
    WriteSettingsFile("refs.ini",
                      "[S]\r\na=%b%!\r\nb=<%T:c%>\r\nself=x%self%\r\n[T]\r\nc=deep\r\n");
    ExpectAll({
        {R"($0 := ProfileGetText("refs.ini"; "S"; "a"; ""; 1))", "<deep>!"},
        // Without the last argument nothing is expanded.
        {R"($0 := ProfileGetText("refs.ini"; "S"; "a"))", "%b%!"},
    });
    // Each expansion adds an x; it stops, and the text is cut to a string's length.
    const std::string expanded =
        RunMethodText(R"($0 := ProfileGetText("refs.ini"; "S"; "self"; ""; 1))");
    EXPECT_TRUE(expanded.starts_with("xxxxxxxx")) << expanded;
    EXPECT_LE(expanded.size(), 255u);
}

TEST_F(UtilityPackage, RegistryValuesAreReadAndWritten) {
    ExpectAll({
        {R"($0 := RegistrySetValue(1; "Software\Tools"; "Mode"; "fast"))", "0"},
        {R"($0 := RegistrySetValue(1; "Software\Tools"; ""; "default"))", "0"},
        {R"(v := "x"
$0 := ConvertToText(RegistryGetValue(1; "Software\Tools"; "Mode"; v)) + " " + v)",
         "0 fast"},
        {R"(v := "x"
$0 := ConvertToText(RegistryGetValueAgain(1; "Software\Tools"; ""; v)) + " " + v)",
         "0 default"},
        // A missing value answers 2 and empties the fourth argument.
        {R"(v := "x"
$0 := ConvertToText(RegistryGetValue(1; "Software\Tools"; "Speed"; v)) + "[" + v + "]")",
         "2[]"},
        {R"(v := "x"
$0 := ConvertToText(RegistryGetValue(1; "Software\None"; "Mode"; v)) + "[" + v + "]")",
         "2[]"},
        // A root outside the table.
        {R"($0 := RegistrySetValue(9; "Software\Tools"; "Mode"; "slow"))", "6"},
    });
}

TEST_F(UtilityPackage, TextRoutines) {
    ExpectAll({
        {R"($0 := CleanSeparatedText(",,a,,b,,"; ","))", "a,b"},
        {R"($0 := CleanSeparatedText("a" + MakeCharacter(10) + "b"; ","))", "ab"},
        {R"($0 := MeasureText(StripControlCharacters("a" + MakeCharacter(9) + "b" + )"
         R"(MakeCharacter(13) + MakeCharacter(10) + "c" + MakeCharacter(200))))",
         "5"},
        {R"($0 := ColonsToBackslashes("C:Data:File"))", "C\\Data\\File"},
        {R"($0 := EscapeText("a b" + MakeCharacter(10)))", "a+b%0A"},
        {R"($0 := EscapeText(MakeCharacter(10); 1))", "0x0A"},
        {R"($0 := EscapeText(MakeCharacter(10) + "z"; 2))", "0Az"},
        // '%' and '+' of the text would otherwise read back as escapes.
        {R"($0 := EscapeText("50% + 1"))", "50%25+%2B+1"},
        {R"($0 := UnescapeText("50%25+%2B+1"))", "50% + 1"},
        {R"($0 := UnescapeText("a%0Ab%20c"))", "a\nb%20c"},
        {R"($0 := MeasureText(UnescapeText("0x0A"; 1)))", "1"},
        {R"($0 := GetListValue("a=1&b=2"; "b"))", "2"},
        {R"($0 := GetListValue("a=1&b=2"; "c"; ""; "9"))", "9"},
        // A key matches only a whole key.
        {R"($0 := GetListValue("ab=1"; "a"; ""; "none"))", "none"},
        {R"($0 := GetListValue("xa=1&a=2"; "a"))", "2"},
        {R"($0 := GetListValue("a=1;b=x+y%2B"; "b"; ";"))", "x y+"},
        {R"($0 := SetListValue("a=1"; "b"; "2"; "&"))", "a=1&b=2"},
        {R"($0 := SetListValue("a=1"; "a"; "5"; "&"))", "a=5"},
        {R"($0 := SetListValue("xa=1&a=1"; "a"; "5"; "&"))", "xa=1&a=5"},
        {R"($0 := SetListValue(""; "k"; "a b"; "&"))", "k=a+b"},
        {R"($0 := SetListValue("a=1"; "b"; ""; "&"))", "a=1"},
        {R"(TextToBlob("find the needle"; vBlob)
$0 := ConvertToText(FindInHandle(vBlob; "needle"; 0)) + " " + ConvertToText(FindInHandle(vBlob; "needle"; 10)))",
         "9 -1"},
    });
}

// Texts are not cut at the sizes of fixed buffers.
TEST_F(UtilityPackage, LongTextsKeepTheirLength) {
    ExpectAll({
        {R"($0 := MeasureText(EscapeText(RepeatText(" "; 4000))))", "4000"},
        {R"($0 := MeasureText(EscapeText(RepeatText(MakeCharacter(10); 4000))))", "12000"},
        {R"($0 := MeasureText(GetListValue("k=" + RepeatText("v"; 3500); "k")))", "3500"},
        // The value is a string argument, so 255 of its characters come.
        {R"($0 := MeasureText(SetListValue(RepeatText("x"; 3500); "k"; RepeatText("v"; 400); "&")))",
         "3758"},
        {R"($0 := MeasureText(CleanSeparatedText(RepeatText("ab,"; 2000); ",")))", "5999"},
    });
}

TEST_F(UtilityPackage, SplittingFillsTextAndStringArrays) {
    ExpectAll({
        {R"(DeclareTextArray(aParts; 9)
SplitTextToArray("a,b,,c"; ","; aParts)
$0 := ConvertToText(CountArrayElements(aParts)) + ":" + aParts{1} + "|" + aParts{2} + "|" + aParts{3} + "|" + aParts{4})",
         "4:a|b||c"},
        {R"(DeclareTextArray(aParts; 0)
SplitTextToArray("a,b,"; ","; aParts)
$0 := ConvertToText(CountArrayElements(aParts)) + ":" + aParts{1} + "|" + aParts{2})",
         "2:a|b,"},
        {R"(DeclareTextArray(aParts; 3)
SplitTextToArray(""; ","; aParts)
$0 := CountArrayElements(aParts))",
         "0"},
        {R"(DeclareStringArray(5; aNames; 3)
SplitTextToArray("ab;cdefgh"; ";"; aNames)
$0 := ConvertToText(CountArrayElements(aNames)) + ":" + aNames{1} + "|" + aNames{2})",
         "2:ab|cdefg"},
        // Other arrays are only resized, at their own element size.
        {R"(DeclareDateArray(aDates; 1)
SplitTextToArray("1,2,3"; ","; aDates)
vLast := aDates{3}
$0 := CountArrayElements(aDates))",
         "3"},
        {R"(DeclareIntegerArray(aNumbers; 1)
SplitTextToArray("1,2"; ","; aNumbers)
$0 := ConvertToText(CountArrayElements(aNumbers)) + ConvertToText(aNumbers{2}))",
         "20"},
    });
}

TEST_F(UtilityPackage, ScrambledTextsComeBack) {
    ExpectAll({
        {R"(v := "secret"
e := ScrambleText(v; "key")
w := v
r := UnscrambleText(w; "key")
$0 := ConvertToText(e) + ConvertToText(r) + " " + w + " " + ExtractSubstring(v; 0; 1))",
         "00 secret P"},
        // The characters that a profile line cannot hold stay where they are, and come back.
        {R"(v := "a=b[c]" + MakeCharacter(13) + "d"
t := v
e := ScrambleText(v; "key")
r := UnscrambleText(v; "key")
$0 := (v = t))",
         "True"},
        {R"(v := "open"
e := ScrambleText(v; "")
r := UnscrambleText(v; "")
$0 := ExtractSubstring(v; 0; 4))",
         "open"},
        // Another key is refused and empties the text.
        {R"(v := "secret"
e := ScrambleText(v; "key")
r := UnscrambleText(v; "other")
$0 := ConvertToText(r) + "[" + v + "]")",
         "-1[]"},
        {R"(v := "plain"
r := UnscrambleText(v; "key")
$0 := ConvertToText(r) + "[" + v + "]")",
         "-1[]"},
        // Scrambled as before for texts without those characters: the key's check number is
        // 28315, then "hello" passes through the digits and the key.
        {R"(v := "hello"
e := ScrambleText(v; "key")
$0 := (v = ("P" + MakeCharacter(5) + "283151e&" + MakeCharacter(7) + "?")))",
         "True"},
        // A string scrambled by earlier versions decodes as it always did.
        {R"(v := "P" + MakeCharacter(5) + "283158`("
r := UnscrambleText(v; "key")
$0 := (v = ("a" + MakeCharacter(5) + "b")))",
         "True"},
        // A text whose scrambled form would pass 255 characters is refused and stays.
        {R"(v := RepeatText("x"; 250)
e := ScrambleText(v; "key")
$0 := ConvertToText(e) + " " + ConvertToText(MeasureText(v)) + ExtractSubstring(v; 0; 1))",
         "-1 250x"},
    });
}

TEST_F(UtilityPackage, CardNumbersAreCheckedAndTyped) {
    ExpectAll({
        {R"($0 := CheckCardNumber("4111111111111111"; ""))", "3"},
        {R"($0 := CheckCardNumber("4111111111111111"; "v"))", "0"},
        {R"($0 := CheckCardNumber("4111111111111111"; "M"))", "3"},
        {R"($0 := CheckCardNumber("5500000000000004"; "m"))", "0"},
        {R"($0 := CheckCardNumber("378282246310005"; ""))", "2"},
        {R"($0 := CheckCardNumber("6011000000000004"; ""))", "5"},
        {R"($0 := CheckCardNumber("30000000000004"; ""))", "6"},
        {R"($0 := CheckCardNumber("340000000000009"; ""))", "-1"},
        {R"($0 := CheckCardNumber("4111 11111111111"; ""))", "-2"},
        {R"($0 := CheckCardNumber("4111111111111112"; ""))", "-3"},
        {R"($0 := CheckCardNumber("411111111111"; ""))", "-1"},
    });
}

TEST_F(UtilityPackage, EnvironmentRoutines) {
    ExpectAll({
        {"$0 := ConstantOne", "1"},
        {"$0 := ConstantThree", "3"},
        {"EmptyRoutine1\nEmptyRoutine2\nEmptyRoutine3\n$0 := 4", "4"},
        {"$0 := GetPackageVersion", "2.0.0b3"},
        {"$0 := GetModifierKeys", "0"},
        {"RedrawMenuBar\n$0 := 1", "1"},
        // Compiled code, no structure folder, progress messages: none of them here.
        {"$0 := ConvertToText(GetEngineFlag25) + ConvertToText(GetEngineFlag26)", "00"},
        {"$0 := GetEngineFlag28", "1"},
        {"$0 := GetStructureItemFlag(1; 2)", "0"},
        {"$0 := GetStructureItemFlag(9; 0)", "4001"},
        {"$0 := GetStructureItemFlag(1; 9)", "4003"},
        {R"($0 := GetSystemFolderPath("x"))", ""},
        {R"(v := "kept"
$0 := ConvertToText(GetFileVersionString("C:\any.dll"; "FileVersion"; v)) + v)",
         "0kept"},
        // Nobody is there to answer: the safe answer, No, and dialogs end as cancelled.
        {R"($0 := ShowMessageBox(4; "Go on?"; "Question"))", "7"},
        {R"(vName := "Serif"
vSize := 12
$0 := ConvertToText(ChooseFontDialog(vName; vSize)) + vName + ConvertToText(vSize))",
         "0Serif12"},
        {R"(vPath := "start.txt"
r := OpenFileDialog("Texts|*.txt|"; "Open"; ""; vPath; "txt")
$0 := "[" + vPath + "]")",
         "[]"},
        {R"(vPath := "x"
r := SaveFileDialog("out.txt"; "Save"; ""; vPath)
$0 := "[" + vPath + "]")",
         "[]"},
        {R"(l := 1
t := 2
r := 3
b := 4
$0 := ConvertToText(GetWindowRectangle(0; l; t; r; b)) + " " + ConvertToText(l + t + r + b))",
         "-1 10"},
        {"ShowTestTip(10; 10; 50; 30)\n$0 := 1", "1"},
    });
    const std::string home = RunMethodText(R"($0 := GetSystemFolderPath("Win"))");
    EXPECT_TRUE(home.ends_with("\\")) << home;
    EXPECT_EQ(RunMethodText(R"($0 := GetSystemFolderPath("System"))"), home);
    const std::string temporary = RunMethodText(R"($0 := GetSystemFolderPath("temp"))");
    EXPECT_TRUE(temporary.ends_with("\\")) << temporary;
    EXPECT_NE(temporary, home);
    const std::string structure = RunMethodText("$0 := GetStructureName");
    EXPECT_FALSE(structure.empty());
    EXPECT_EQ(structure.find(".KZB"), std::string::npos) << structure;
    EXPECT_TRUE(RunMethodText("$0 := GetPackageFolderPath").ends_with("\\RedEVE\\"));
}

// The about box waits for the click that the user gives it, and takes that click.
TEST_F(UtilityPackage, TheAboutBoxCalledFromAMethodEndsAtAClick) {
    toolbox::PostEvent(EventKind::MouseDown, 0);
    EXPECT_EQ(RunMethodText("ShowAboutBox\n$0 := 1"), "1");
    EventRecord event;
    EXPECT_FALSE(toolbox::EventAvailable(kMouseDownMask, event));
}

// A package beside the application that takes the utility package's id keeps it, being found
// first; the utility package is refused, and the log names both files.
TEST_F(UtilityPackage, APackageWithItsIdIsFoundFirstAndTheUtilityPackageIsRefused) {
    InstallPackages({});
    CopyPackageFile("Utility.so", "Gauge.so");
    CopyPackageFile("Utility.RSR", "Gauge.RSR");
    const std::string log = WithoutDatabaseOpened(RestartLogged());
    const std::string taken =
        "\\RedEVE\\Utility.so is not loaded: Another plug-in package uses "
        "the same resource number: " +
        EngineFolderPathOf(PackageFolderPath().string()) + "Gauge.so\n";
    EXPECT_TRUE(log.ends_with(taken)) << log;
    // Its routines are there all the same, from the copy that holds the id.
    EXPECT_TRUE(RunMethodText("$0 := GetPackageFolderPath").ends_with("\\RedEVE\\"));
}

}  // namespace
}  // namespace kz::test
