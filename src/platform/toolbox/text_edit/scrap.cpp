// The scrap of text editing. Cutting and copying put the text, and for styled text its styles,
// both here and on the program's scrap, which carries text on to the host's clipboard. Whenever
// the program's scrap changes, this one takes its 'TEXT' and 'styl' again.
#include <algorithm>

#include "platform/toolbox/layer.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/standard_types.h"
#include "platform/toolbox/text_edit/internal.h"

namespace kz {
namespace text_edit {
namespace {

// Keeps one private copy of text and optional styles, shared by all records, in step with the
// program's scrap. Copying fills the private copy first, then the program's scrap, and notes that
// scrap's count. Pasting calls FollowProgramScrap first, which reads the program's scrap again
// only when the count differs. The edit calls run Prepare before they use the selection.
constexpr FourCharCode kStylesType = "styl"_code;

struct TextScrap {
    Handle text = nullptr;
    std::optional<StyleRuns> styles;
    std::optional<int16_t> scrapCount;  // of the program's scrap when they last agreed
};

TextScrap& Scrap() {
    static auto* const scrap = new TextScrap;
    // TbTEScrapHandle gives this handle out, so it may have been disposed since. The new one is
    // empty, and dropping the count makes FollowProgramScrap read again.
    if (!IsLiveHandle(scrap->text)) {
        scrap->text = TbNewHandle(0);
        scrap->scrapCount.reset();
    }
    return *scrap;
}

void FollowProgramScrap() {
    TextScrap& scrap = Scrap();
    TbClipboardChanged();
    const int16_t count = TbInfoScrap().count;
    if (scrap.scrapCount == count || scrap.text == nullptr) return;
    // Noted before reading, so a scrap without text is not tried again until the count changes.
    scrap.scrapCount = count;
    scrap.styles.reset();
    if (TbGetScrap(scrap.text, kTextType) < 0) {
        DiscardResult(TbSetHandleSize(scrap.text, 0), "emptying a block cannot fail");
        return;
    }
    const OwnedHandle styles(TbNewHandle(0));
    if (styles && TbGetScrap(styles.get(), kStylesType) >= 0) {
        scrap.styles = DecodeStyleScrap(HandleBytes(styles.get()));
    }
}

std::string_view ScrapText() {
    const ByteSpan bytes = HandleBytes(Scrap().text);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void CopySelection(TextEditRecord& record) {
    TextScrap& scrap = Scrap();
    const std::string_view selected =
        Text(record).substr(record.selStart, record.selEnd - record.selStart);
    // Resized before anything else is touched: on failure the styles and the program's scrap stay
    // as they were.
    if (scrap.text == nullptr ||
        TbSetHandleSize(scrap.text, static_cast<int32_t>(selected.size())) != kNoError) {
        return;
    }
    std::ranges::copy(selected, reinterpret_cast<char*>(*scrap.text));
    scrap.styles.reset();
    // RunsOf counts the offsets from the start of the selection, as a scrap needs.
    if (IsStyled(record)) scrap.styles = RunsOf(record, record.selStart, record.selEnd);

    DiscardResult(TbZeroScrap(), "emptying the clipboard cannot fail");
    DiscardResult(TbPutScrap(kTextType, AsBytes(selected)),
                  "a copy that does not fit leaves the clipboard empty, which the user sees");
    if (scrap.styles)
        DiscardResult(TbPutScrap(kStylesType, EncodeStyleScrap(*scrap.styles)),
                      "a copy that does not fit leaves the clipboard empty, which the user sees");
    // Taken after the last put, so that FollowProgramScrap finds the counts equal and does not
    // read this copy back.
    scrap.scrapCount = TbInfoScrap().count;
}

void Paste(TextEditHandle edit, bool withStyles) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return;
    Prepare(*record);
    FollowProgramScrap();
    const TextScrap& scrap = Scrap();
    // Styles go along only when asked for, when the record can hold them and when the scrap has
    // some; otherwise the text is pasted without them.
    const bool styled = withStyles && IsStyled(*record) && scrap.styles.has_value();
    ReplaceSelection(*record, ScrapText(), styled ? &*scrap.styles : nullptr);
}

}  // namespace
}  // namespace text_edit

using namespace text_edit;

void TbTEInit() {
    TextScrap& scrap = Scrap();
    if (scrap.text != nullptr)
        DiscardResult(TbSetHandleSize(scrap.text, 0), "emptying a block cannot fail");
    scrap.styles.reset();
    // Until the program's scrap changes again.
    scrap.scrapCount = TbInfoScrap().count;
}

Handle TbTEScrapHandle() {
    FollowProgramScrap();
    // This is the scrap's own handle, not a copy, so what a caller writes into it is what the next
    // paste inserts.
    return Scrap().text;
}

void TbTECut(TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return;
    Prepare(*record);
    // A concealed record is refused because CopySelection takes the real text, not the bullets. An
    // empty selection leaves the scrap alone.
    if (record->selStart == record->selEnd || record->concealed) return;
    CopySelection(*record);
    ReplaceSelection(*record, {}, nullptr);
}

void TbTECopy(TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return;
    Prepare(*record);
    if (record->selStart != record->selEnd && !record->concealed) CopySelection(*record);
}

void TbTEPaste(TextEditHandle edit) {
    Paste(edit, false);
}

void TbTEStylePaste(TextEditHandle edit) {
    Paste(edit, true);
}

void TbTEStyleInsert(std::string_view text, Handle styleScrap, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr || text.empty()) return;
    Prepare(*record);
    std::optional<StyleRuns> runs;
    if (styleScrap != nullptr && IsLiveHandle(styleScrap)) {
        runs = DecodeStyleScrap(HandleBytes(styleScrap));
    }
    const int start = record->selStart;
    const int end = record->selEnd;
    // The text goes in before the selection and replaces nothing. Without a scrap it takes the
    // style of the character before it; at offset 0, StyleAt turns the -1 into the first
    // character.
    const int inserted = Splice(*record, start, start, text, StyleAt(*record, start - 1),
                                runs && IsStyled(*record) ? &*runs : nullptr);
    // Keeps the same characters selected: a selection of 4 to 6 becomes 7 to 9 after 3 went in.
    // `inserted` may be less than the text's size when kMaxEditLength is reached.
    Select(*record, start + inserted, end + inserted);
}

}  // namespace kz
