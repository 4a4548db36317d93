// For the tests of the commands that change a table's selection.
#pragma once

#include <string>
#include <string_view>

#include "db/engine/selections/current_selection.h"
#include "support/language_fixture.h"

namespace kz::test {

class SelectionTest : public LanguageTest {
protected:
    // Selects every record of the table, runs the code, and gives the record numbers that it
    // leaves selected, one digit each, or the error that stopped it.
    static std::string SelectionAfter(TableNumber table, std::string_view source) {
        (void)SelectAllRecords(table);
        const std::string stopped = RunMethod(source);
        if (stopped.starts_with("error")) return stopped;
        std::string text;
        for (const RecordNumber record : Selected(table)) text += std::to_string(record);
        return text;
    }
};

}  // namespace kz::test
