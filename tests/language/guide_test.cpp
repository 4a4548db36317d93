// Runs the examples of docs/language.md.
#include <fstream>

#include "db/engine/table_state.h"
#include "language/code/vocabulary.h"
#include "support/application_text.h"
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
    ASSERT_EQ(test::OpenApplication({{"application.yaml", R"(tables:
  - name: Orders
    fields:
      - {name: Total, type: real}
      - {name: Lines, type: subtable, fields: [{name: Quantity, type: longint}]}
constant lists:
  - {name: Calendar, constants: {DaysInWeek: 7}}
)"}}),
              "");
    TableStateOf(1).record = NewRecordBuffer(TableFields(1));
    AddSubrecord(*TableStateOf(1).record, 2);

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
