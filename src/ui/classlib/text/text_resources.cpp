// A styled text pane's text as resources: 'TEXT' with its 'styl', or a help resource.
#include <algorithm>

#include "foundation/classlib/resource_files/resource_file.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/text/help_text.h"
#include "ui/classlib/text/styled_text_pane.h"

namespace kz {

namespace {

constexpr FourCharCode kTextType = "TEXT"_code;
constexpr FourCharCode kStylesType = "styl"_code;
// Help text is bold 9-point text in the application font.
constexpr TextStyle kHelpStyle{.font = 1, .face = kBoldFace, .size = 9};

// Text beyond kMaxStyledTextLength bytes is cut off at the end, not refused.
std::string_view Limited(std::string_view text) {
    return text.substr(0, std::min<size_t>(text.size(), kMaxStyledTextLength));
}

// Inserts the text with the styles of a scrap in the machine's order; a missing or damaged scrap
// leaves the text in the record's style.
void InsertStyled(std::string_view text, ByteSpan scrap, TextEditHandle edit) {
    if (scrap.empty()) {
        toolbox::TextEditInsert(Limited(text), edit);
        return;
    }
    OwnedHandle styles(NewHandleFrom(scrap));
    toolbox::TextEditStyleInsert(Limited(text), styles.get(), edit);
}

}  // namespace

// Replaces the record's text. 'styl' loads the styles and the 'TEXT' of the same id, 'TEXT' loads
// the characters alone, and a help type loads both from one resource. The old text is deleted
// before the type is looked at, so an unknown type or a missing resource leaves the record empty.
// Only the help branch passes found on.
void StyledTextPane::LoadText(ResourceFile& file, FourCharCode type, int16_t id, uint8_t* found) {
    TextEditHandle edit = GetTextEdit();
    if (edit == nullptr) return;
    {
        const ScopedPort inRecord((*edit)->port);
        toolbox::TextEditSetSelection(0, kMaxEditLength, edit);
        toolbox::TextEditDelete(edit);
        if (type == kStylesType || type == kTextType) {
            const ByteVector styles = type == kStylesType
                                          ? CopyResourceBytes(file, kStylesType, id, nullptr)
                                          : ByteVector();
            const ByteVector text = CopyResourceBytes(file, kTextType, id, nullptr);
            if (!text.empty()) {
                const std::string_view characters(reinterpret_cast<const char*>(text.data()),
                                                  text.size());
                InsertStyled(characters, styles, edit);
            }
        } else if (IsHelpResourceType(type)) {
            // Set while the record is empty, so that this is the style in force when the help text
            // is inserted.
            toolbox::TextEditSetStyle(kWholeStyle, kHelpStyle, StyleRedraw::No, edit);
            toolbox::TextEditCalculateText(edit);
            const std::optional<HelpText> help =
                ReadHelpText(CopyResourceBytes(file, type, id, found));
            if (help && help->styles.empty()) {
                toolbox::TextEditInsert(Limited(help->text), edit);
                // Setting a style acts on the selection, so the inserted text is selected whole,
                // styled, and the selection is then collapsed to the start.
                toolbox::TextEditSetSelection(0, kMaxEditLength, edit);
                toolbox::TextEditSetStyle(kWholeStyle, kHelpStyle, StyleRedraw::No, edit);
                toolbox::TextEditSetSelection(0, 0, edit);
            } else if (help) {
                InsertStyled(help->text, EncodeStyleScrap(help->styles), edit);
            }
            // Comes after the inserting and styling, since both move the selection.
            if (help && help->selection)
                toolbox::TextEditSetSelection(help->selection->first, help->selection->second,
                                              edit);
            toolbox::TextEditCalculateText(edit);
        }
    }
    AdjustContentSize(ResizeRepaint::Now);
    modified_ = true;
}

// Writes 'styl' first and 'TEXT' second, flushing after each. If the second step fails, the new
// styles are already in the file. An empty record returns before anything is removed, so resources
// saved earlier under this id stay.
int16_t StyledTextPane::SaveText(ResourceFile* file, int16_t id) {
    if (file == nullptr) return save_text::kNoFile;
    TextEditHandle edit = GetTextEdit();
    if (edit == nullptr || (*edit)->length == 0) return save_text::kTextNotWritten;
    const ScopedPort inRecord((*edit)->port);
    // The style scrap describes the selection, so everything is selected to get the styles of the
    // whole text.
    toolbox::TextEditSetSelection(0, kMaxEditLength, edit);
    OwnedHandle scrap(toolbox::GetStyleScrap(edit));
    if (scrap.get() == nullptr) return save_text::kStylesNotWritten;
    // Frees the id for the new resource. The result is ignored because on a first save there is
    // nothing to remove.
    static_cast<void>(file->RemoveResourceById(kStylesType, id));
    // AddResource answers the id it used, so any other value counts as a failure, as does a failed
    // flush.
    if (file->AddResource(kStylesType, id, nullptr, *scrap.get(),
                          toolbox::GetHandleSize(scrap.get())) != id ||
        file->Flush() != kNoError)
        return save_text::kStylesNotWritten;
    const std::string_view text = EditedText(edit);
    static_cast<void>(file->RemoveResourceById(kTextType, id));
    if (file->AddResource(kTextType, id, nullptr, text.data(), static_cast<int32_t>(text.size())) !=
            id ||
        file->Flush() != kNoError)
        return save_text::kTextNotWritten;
    return save_text::kSaved;
}

}  // namespace kz
