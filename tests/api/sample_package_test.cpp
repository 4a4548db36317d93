// A package built apart from the engine, from the published header alone, calls selectors of every
// family against a sample structure: as packages call them, and negated as the class library does.
#include <gtest/gtest.h>

#include <string>

#include "api/engine_bridge.h"
#include "api/entry_block.h"
#include "api/entry_point.h"
#include "forms/runtime/form_application.h"
#include "language/runtime/methods.h"
#include "platform/win32/libraries.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha, length: 20}
      - {name: Notes, type: text}
      - {name: Age, type: longint, indexed: true}
      - {name: Born, type: date}
      - {name: Active, type: boolean}
      - {name: Photo, type: picture}
      - {name: Data, type: blob}
  - name: Towns
    fields:
      - {name: Town, type: alpha, length: 30}
)";

// What the package expects to find.
constexpr std::string_view kPrepare =
    "vSource := \"vSum := vLong + 1\"\n"
    "vNotes := \"Some notes\"\n"
    "DeclareLongintArray(aLong; 3)\naLong{1} := 10\naLong{2} := 20\naLong{3} := 30\n"
    "DeclareBooleanArray(aBool; 3)\naBool{2} := True\n"
    "DeclareTextArray(aText; 2)\naText{1} := \"one\"\naText{2} := \"two\"\n"
    "DeclareBoolean(vBool)\nvBool := True\nDeclareInteger(vInt)\nvInt := -7\n"
    "DeclareTime(vTime)\nvTime := ConvertTextToTime(\"01:02:03\")\n"
    "DeclarePicture(vPicture)\nDeclareBlob(vBlob)\n"
    "DeclareRealArray(aReal; 2)\naReal{2} := 2.5\nDeclareIntegerArray(aInt; 2)\naInt{1} := -3\n"
    "DeclareDateArray(aDate; 1)\naDate{1} := ConvertTextToDate(\"3/2/2024\")\n"
    "DeclarePictureArray(aPicture; 2)\nDeclareStringArray(12; aString; 2)\n"
    "aString{2} := \"short\"\n";

// What the package copied, each under its name with a "c" in front.
constexpr std::string_view kCopied[] = {"vBool",    "vInt",    "vTime", "vPicture", "vBlob",
                                        "aReal",    "aInt",    "aLong", "aDate",    "aText",
                                        "aPicture", "aString", "aBool"};

using SampleRun = int32_t(KZEntryPoint entry, int32_t sign, char* report, int32_t capacity);

class SamplePackage : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"methods/Twice.txt", "$0 := $1 * 2\n"},
                          {"methods/Prepare.txt", std::string(kPrepare)}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
        package_ = win32::LoadLibraryA("sample_package");
        ASSERT_NE(package_, nullptr);
        run_ = win32::GetProcAddress<SampleRun>(package_, "KZSampleRun");
        ASSERT_NE(run_, nullptr);
    }
    void TearDown() override { win32::FreeLibrary(package_); }

    // The package's report of the answers it did not expect; empty when all were.
    std::string RunPackage(int32_t sign, EngineEntryPoint entry = &EntryPointDispatcher) {
        std::string report(4096, '\0');
        int32_t failures = -1;
        bool done = false;
        // The answer to the package's dialog.
        Type("\r");
        StartWindowedProcess([&] {
            EXPECT_TRUE(RunProjectMethodByName("Prepare"));
            failures = run_(reinterpret_cast<KZEntryPoint>(entry), sign, report.data(),
                            static_cast<int32_t>(report.size()));
            for (const std::string_view name : kCopied) {
                EXPECT_EQ(TextVariable("c" + std::string(name)), TextVariable(name)) << name;
            }
            done = true;
        });
        RunUntil([&] { return done; });
        report.resize(report.find('\0'));
        if (failures != 0 && report.empty()) report = std::to_string(failures) + " failures";
        return report;
    }

    win32::Module package_ = nullptr;
    SampleRun* run_ = nullptr;
};

TEST_F(SamplePackage, EveryFamilyAnswersAsThePackageExpects) {
    EXPECT_EQ(RunPackage(1), "");
    // The class library's bridge sends the same selectors negated.
    EXPECT_EQ(RunPackage(-1), "");
}

// The class library reaches the engine through the callback that its bridge installs.
TEST_F(SamplePackage, TheClassLibrarysBridgeReachesEveryFamily) {
    StartClassLibrary(EntryPointDispatcher);
    ASSERT_NE(EngineCallback, nullptr);
    EXPECT_EQ(RunPackage(-1, EngineCallback), "");
    StopClassLibrary();
}

}  // namespace
}  // namespace kz::test
