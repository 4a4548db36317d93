/*
 * Keeps one styled help text in a shared buffer and refills it from resources. ReadHelpContentText
 * runs the whole path: LoadHelpContent decodes a resource and moves its text into the buffer, then
 * the caller's handle is resized and the plain bytes are copied out. The buffer exists only
 * between BeginHelpContentReading and EndHelpContentReading; outside that span a load fails and
 * the length comes back as 0.
 */
#include "editors/help/help_content.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "db/files/structure_file.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/text/help_text.h"

namespace kz {

namespace {

constexpr TextStyle kDefaultHelpStyle{.font = 1, .face = kBoldFace, .size = 9};

std::unique_ptr<HelpContentText> Reader;

}  // namespace

HelpContentText::HelpContentText() {
    Clear();
}

void HelpContentText::Clear() {
    text_.clear();
    styles_ = {StyleRun{.start = 0, .style = kDefaultHelpStyle}};
    selectionStart_ = selectionEnd_ = 1;
}

// An empty style list keeps the styles already held, which after Clear is the default run.
void HelpContentText::SetText(std::string text, StyleRuns styles) {
    text_ = std::move(text);
    if (!styles.empty()) styles_ = std::move(styles);
    selectionStart_ = selectionEnd_ = std::min<int32_t>(1, GetLength());
}

int32_t HelpContentText::CopyText(char* buffer, int32_t maximum, Part part) const {
    int32_t start = 0;
    int32_t end = GetLength();
    if (part == Part::Selection) {
        // The start is clamped before the end, so a selection beyond the text shrinks to nothing
        // instead of giving a negative count.
        start = std::clamp(selectionStart_, 0, end);
        end = std::clamp(selectionEnd_, start, end);
    }
    const int32_t count = std::clamp(end - start, 0, std::max(maximum, 0));
    if (count > 0) std::memcpy(buffer, text_.data() + start, static_cast<size_t>(count));
    return count;
}

void BeginHelpContentReading() {
    if (Reader == nullptr) Reader = std::make_unique<HelpContentText>();
}

void EndHelpContentReading() {
    Reader.reset();
}

bool LoadHelpContent(ResFileRef file, FourCharCode type, int16_t id) {
    if (Reader == nullptr) return false;
    // Cleared before the lookup, so a failed load leaves no text from the previous one.
    Reader->Clear();
    const CurrentResFileScope scope(file);
    const OwnedHandle stored(ResFileReadCopy(type, id));
    if (stored == nullptr) return false;
    std::optional<HelpText> help = ReadHelpText(HandleBytes(stored.get()));
    if (!help || help->text.empty()) return false;
    Reader->SetText(std::move(help->text), std::move(help->styles));
    return true;
}

void ReadHelpContentText(Handle text, int32_t& length, FourCharCode type, int16_t id) {
    length = 0;
    if (!LoadHelpContent(StructureResourceFile, type, id)) return;
    const int32_t size = Reader->GetLength();
    if (toolbox::SetHandleSize(text, size) != kNoError) return;
    length = Reader->CopyText(reinterpret_cast<char*>(HandleBytes(text).data()), size,
                              HelpContentText::Part::Whole);
}

}  // namespace kz
