// The help contents of forms and methods read as plain text, from each stored form.
#include "editors/help/help_content.h"

#include <gtest/gtest.h>

#include <string>

#include "db/files/structure_file.h"
#include "platform/toolbox/memory.h"
#include "support/structure_fixture.h"
#include "ui/classlib/text/help_text.h"

namespace kz::test {
namespace {

constexpr int16_t kForm = 3;
constexpr int16_t kMethod = 7;

// The fixture points the global StructureResourceFile at a fresh structure before reading begins,
// and Store and the tests work through that global. The destructor ends reading first, then sets
// the global to kNoResFile so that no later test sees this structure.
class HelpContent : public StructureTest {
protected:
    HelpContent() {
        StructureResourceFile = NewStructure();
        BeginHelpContentReading();
    }
    ~HelpContent() override {
        EndHelpContentReading();
        StructureResourceFile = kNoResFile;
    }

    static void Store(FourCharCode type, int16_t id, const ByteVector& bytes) {
        const CurrentResFileScope scope(StructureResourceFile);
        const Handle data =
            toolbox::CopyPointerToHandle(bytes.data(), static_cast<int32_t>(bytes.size()));
        // A failed ASSERT here returns from Store alone; the test that called it goes on, already
        // marked as failed.
        ASSERT_EQ(ResFileAddResource(data, type, id), kNoError);
    }

    // The text read, or "untouched" when the handle kept what it had.
    static std::string Read(FourCharCode type, int16_t id) {
        const OwnedHandle text(toolbox::CopyPointerToHandle("untouched", 9));
        // Starts at -1, which matches no handle size, so a call that never sets the length fails
        // the check below.
        int32_t length = -1;
        ReadHelpContentText(text.get(), length, type, id);
        const ByteSpan bytes = HandleBytes(text.get());
        // A length of 0 means nothing was read, so the handle must still hold the nine bytes of
        // "untouched"; otherwise its size must equal the length reported.
        EXPECT_EQ(length == 0 ? 9 : length, static_cast<int32_t>(bytes.size()));
        return std::string(bytes.begin(), bytes.end());
    }
};

// Lays out a header word, a text length and the text without a terminator: "Doubles its parameter"
// gives 4 + 4 + 21 = 29 bytes.
ByteVector Flat(std::string_view text, uint32_t header = 0x00010000) {
    ByteWriter writer(kNativeOrder);
    writer.U32(header);
    writer.I32(static_cast<int32_t>(text.size()));
    writer.Bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    return writer.Take();
}

// Two style runs, the second starting at character 5, give the stream a style table that must not
// leak into the text read.
ByteVector Streamed(std::string_view text, int32_t version = kHelpStreamVersion) {
    HelpText help{.text = std::string(text)};
    help.styles = {StyleRun{.start = 0, .style = {.font = 3, .face = kItalicFace, .size = 14}},
                   StyleRun{.start = 5, .style = {.font = 3, .face = kBoldFace, .size = 14}}};
    ByteVector bytes = WriteHelpTextStream(help);
    ByteWriter versionWord(kNativeOrder);
    versionWord.I32(version);
    // Overwrites bytes 4 to 7 in place, so a stream of another version differs from a good one in
    // nothing else.
    std::copy_n(versionWord.Take().begin(), 4, bytes.begin() + 4);
    return bytes;
}

TEST_F(HelpContent, EachStoredFormGivesItsPlainText) {
    Store(kFormHelpType, kForm, Streamed("Lists the invoices."));
    Store(kMethodHelpType, kMethod, Flat("Doubles its parameter"));
    Store(kFormHelpType, 4, Streamed("Older", 127));
    // An empty text still takes 8 bytes; cutting it to 4 keeps the header and drops the length.
    ByteVector headerOnly = Flat("");
    headerOnly.resize(4);
    Store(kFormHelpType, 5, headerOnly);
    Store(kFormHelpType, 6, Flat("No marker", 0x00000005));
    const struct {
        FourCharCode type;
        int16_t id;
        const char* text;
    } cases[] = {
        {kFormHelpType, kForm, "Lists the invoices."},  // without the style table
        {kMethodHelpType, kMethod, "Doubles its parameter"},
        {kMethodHelpType, kForm, "untouched"},  // no content of that type
        {kFormHelpType, 9, "untouched"},        // none at all
        {kFormHelpType, 4, "untouched"},        // another version
        {kFormHelpType, 5, "untouched"},        // a plain form of 4 bytes
        {kFormHelpType, 6, "untouched"},        // neither form
    };
    for (const auto& [type, id, text] : cases) EXPECT_EQ(Read(type, id), text) << id;
}

// The reader is emptied by each load, so a form without a content never shows the last one's.
TEST_F(HelpContent, AFormWithoutAContentDoesNotShowThePreviousOne) {
    Store(kFormHelpType, kForm, Streamed("Lists the invoices."));
    EXPECT_TRUE(LoadHelpContent(StructureResourceFile, kFormHelpType, kForm));
    EXPECT_FALSE(LoadHelpContent(StructureResourceFile, kFormHelpType, 9));
    EXPECT_EQ(Read(kFormHelpType, 9), "untouched");
    // The fixture's destructor ends reading again after this, so a second call has to be harmless.
    EndHelpContentReading();
    EXPECT_FALSE(LoadHelpContent(StructureResourceFile, kFormHelpType, kForm))
        << "without a reader nothing is read";
}

}  // namespace
}  // namespace kz::test
