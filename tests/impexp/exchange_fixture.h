// Two tables of the same fields, one of every type a file can hold, for the tests of imports and
// exports through the language.
#pragma once

#include <filesystem>
#include <string>

#include "impexp/transfer_settings.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"
#include "support/application_text.h"
#include "support/language_fixture.h"
#include "support/test_folders.h"

namespace kz {

constexpr std::string_view kFields = R"(    fields:
      - {name: Name, type: alpha}
      - {name: Age, type: longint}
      - {name: Born, type: date}
      - {name: Member, type: boolean}
      - {name: Score, type: real}
      - {name: Notes, type: text}
      - {name: Rank, type: integer}
      - {name: Start, type: time}
      - {name: Big, type: eight-byte}
      - {name: Attachment, type: blob}
)";
constexpr FieldNumber kFieldCount = 10;

// People and Copy have the same fields; Copy starts empty.
class ExchangeCommands : public test::LanguageTest {
protected:
    ExchangeCommands() {
        const std::string tables =
            "  - name: People\n" + std::string(kFields) + "  - name: Copy\n" + std::string(kFields);
        EXPECT_EQ(test::OpenTables(tables), "");
    }

    static std::filesystem::path FileNamed(const std::string& name) {
        return test::ScratchFolder() / name;
    }
    // The language's literal of the file's full path.
    static std::string PathLiteral(const std::string& name) {
        return "\"" + FileNamed(name).string() + "\"";
    }

    // The process variable vSettings becomes a BLOB of the settings.
    static void PutSettings(const ImportExportSession& session, TransferDirection direction) {
        const std::string bytes = WriteTransferSettings(session, direction);
        SetProcessVariableValue(
            "vSettings", OwnedValue::OfBlob(NewHandleFrom(
                             {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})));
    }

    static std::string Row(TableNumber table, RecordNumber record) {
        std::string row;
        for (FieldNumber field = 1; field <= kFieldCount; ++field)
            row += StoredValue(table, record, field) + "|";
        return row;
    }

    static constexpr TableNumber people_ = 1;
    static constexpr TableNumber copy_ = 2;
};

}  // namespace kz
