// Runs the examples of docs/language.md.
#include <fstream>

#include "db/engine/table_state.h"
#include "language/code/vocabulary.h"
#include "support/sample_commands.h"
#include "support/test_folders.h"

namespace kz {
namespace {

using LanguageGuide = test::SampleCommandsTest;

// A block that begins "// Method Name" defines that method. Any other is run, and after each line
// that ends "// gives X" its $0 so far must be X.
TEST_F(LanguageGuide, ExamplesGiveWhatTheySay) {
    constexpr std::string_view kDefinition = "// Method ";
    constexpr std::string_view kOutcome = "// gives ";
    DefineTable("Orders", {{"Total", FieldType::Real},
                           {"Lines", FieldType::Subtable, 0, {{"Quantity", FieldType::Longint}}}});
    TableStateOf(1).record = NewRecordBuffer(TableFields(1));
    AddSubrecord(*TableStateOf(1).record, 2);
    DefineConstant("DaysInWeek", OwnedValue::OfLongint(7));

    std::ifstream guide(test::SourceFolder() / "docs/language.md");
    int outcomes = 0;
    for (std::string line; std::getline(guide, line);) {
        if (line != "```kz") continue;
        std::string block;
        while (std::getline(guide, line) && line != "```") {
            block += line + "\n";
            if (const size_t place = line.find(kOutcome); place != std::string::npos) {
                EXPECT_EQ(RunMethod(block), line.substr(place + kOutcome.size())) << block;
                ++outcomes;
            }
        }
        if (block.starts_with(kDefinition)) {
            DefineMethod(block.substr(kDefinition.size(), block.find('\n') - kDefinition.size()),
                         block);
        }
    }
    EXPECT_GT(outcomes, 0);
}

}  // namespace
}  // namespace kz
