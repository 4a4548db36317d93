// A plug-in area in a printed form prints what its package draws for it, on the page; an area
// whose routine no package provides prints nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "package_host_fixture.h"
#include "platform/toolbox/printing.h"
#include "print/print_job.h"
#include "support/event_log_lines.h"
#include "support/printed_pages.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

constexpr std::string_view kPeopleSheet = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
    forms: [forms/sheet.yaml]
    output form: Sheet
)";

// The detail holds an area of the package's and one that names no routine.
constexpr std::string_view kSheet = R"(name: Sheet
bands: [20, 140, 140]
objects:
  - {text: "People", rect: [2, 10, 18, 300], style: bold}
  - {field: Name, rect: [22, 10, 38, 200], framed: false}
  - {variable: vArea, type: plug-in area, format: ShowArea, rect: [40, 20, 130, 320]}
  - {variable: vNone, type: plug-in area, format: NoPackageDrawsThis, rect: [40, 340, 130, 560]}
)";

class PluginAreaPrinting : public PackageHostTest {
protected:
    void SetUp() override {
        PackageHostTest::SetUp();
        InstallPackages({"Showcase"});
        ASSERT_EQ(WithoutDatabaseOpened(OpenLogged({{"application.yaml", std::string(kPeopleSheet)},
                                                    {"forms/sheet.yaml", std::string(kSheet)}})),
                  "");
        std::filesystem::create_directories(pdf_.parent_path());
        TbPrSetDestination(pdf_.string());
        TbPrDefault(EnginePrintRecord());
        static_cast<void>(TakeJournal());
    }
    void TearDown() override {
        TbPrSetDestination({});
        PackageHostTest::TearDown();
    }

    const std::filesystem::path pdf_ = ScratchFolder() / "areas" / "printed.pdf";
};

TEST_F(PluginAreaPrinting, TheAreaPrintsWhatItsPackageDraws) {
    ASSERT_EQ(RunMethodText("CreateRecord([People])\n[People]Name := \"Ann\"\n"
                            "SaveRecord([People])\nAllRecords([People])\n"
                            "PrintSelection([People]; *)\n$0 := OK"),
              "1");
    const std::string journal = TakeJournalOfEvents();
    EXPECT_NE(journal.find("Showcase area load\n"), std::string::npos) << journal;
    EXPECT_NE(journal.find("Showcase area release\n"), std::string::npos) << journal;

    const std::string text = PrintedText(pdf_);
    EXPECT_NE(text.find("Ann"), std::string::npos) << text;
    EXPECT_NE(text.find("clicks 0 keys"), std::string::npos) << "the package's text, on the page";
    const std::optional<Image> page = PrintedPage(pdf_, 1);
    ASSERT_TRUE(page);
    // The package frames its area in black; the other area stays blank.
    EXPECT_GT(DarkPixels(*page, {40, 20, 130, 320}), 600);
    EXPECT_EQ(DarkPixels(*page, {40, 340, 130, 560}), 0);
}

}  // namespace
}  // namespace kz::test
