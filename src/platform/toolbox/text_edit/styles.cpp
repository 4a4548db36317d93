// Runs of styles, their scrap, and the style calls.
#include <algorithm>

#include "platform/graphics/font.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_edit/internal.h"

namespace kz {
namespace text_edit {
namespace {

// A run of the style scrap: its start, line height and ascent, font, face, size and colour.
constexpr size_t kStyleRunSize = 20;

// The run that holds the offset, which must not be negative.
size_t RunIndexAt(const StyleRuns& runs, int offset) {
    // Finds the first run that starts after the offset and steps back one: with runs at 0, 5 and
    // 9, offset 5 gives index 1 and offset 4 index 0. Empty runs also answer 0, so callers must
    // rule them out before indexing.
    const auto after = std::ranges::upper_bound(runs, offset, {}, &StyleRun::start);
    return after == runs.begin() ? 0 : static_cast<size_t>(after - runs.begin() - 1);
}

// Makes a run begin at the offset, so that a change can start or end there.
void SplitAt(StyleRuns& runs, int offset) {
    const size_t index = RunIndexAt(runs, offset);
    // A run already starts here, and a second one at the same place would break the strict order.
    if (runs[index].start == offset) return;
    StyleRun split = runs[index];
    split.start = offset;
    runs.insert(runs.begin() + static_cast<ptrdiff_t>(index) + 1, split);
}

// Works out height and ascent from the font. The editing functions here add runs with only a start
// and a style, so runs are measured when they are handed out.
StyleRun Measured(StyleRun run) {
    const FontInfo info = Font::Get(run.style.AsTextState())->Info();
    run.height = static_cast<int16_t>(info.LineHeight());
    run.ascent = info.ascent;
    return run;
}

// Attributes outside `mode` are not compared, so a mode without any of these bits matches every
// style.
bool HasAttributes(const TextStyle& style, StyleMode mode, const TextStyle& wanted) {
    if ((mode & kStyleFont) && style.font != wanted.font) return false;
    if ((mode & kStyleFace) && style.face != wanted.face) return false;
    if ((mode & kStyleSize) && style.size != wanted.size) return false;
    if ((mode & kStyleColor) && !(style.color == wanted.color)) return false;
    return true;
}

// `sharedFace` holds the face bits that the whole range has, for toggling.
TextStyle Changed(TextStyle style, StyleMode mode, const TextStyle& change, TextFace sharedFace) {
    if (mode & kStyleFont) style.font = change.font;
    if (mode & kStyleFace) {
        if (mode & kToggleFace) {
            // The whole range decides, not the single run, so a mixed range ends up uniform. With
            // change 1, a shared face of 3 removes the bit everywhere, and a shared face of 2 adds
            // it everywhere.
            const bool allHave = (sharedFace & change.face) == change.face && change.face != 0;
            style.face = allHave ? style.face & ~change.face : style.face | change.face;
        } else {
            // Faces add up; only plain clears what is there.
            style.face = change.face == kPlainFace ? kPlainFace : style.face | change.face;
        }
    }
    if (mode & kAddToSize) {
        // Adding takes precedence over setting the size. A size of 0 stands for the system font's
        // size, which must be filled in before a difference can be added.
        const int base = style.size == 0 ? kSystemFontSize : style.size;
        // `change.size` is a difference here and may be negative: 9 with -12 would be -3 and
        // becomes 1.
        style.size = static_cast<int16_t>(std::clamp(base + change.size, 1, 32767));
    } else if (mode & kStyleSize) {
        style.size = change.size;
    }
    if (mode & kStyleColor) style.color = change.color;
    return style;
}

TextFace FaceSharedBy(const TextEditRecord& record, int start, int end) {
    // Starts with all bits set and loses those that any run lacks: faces 3 and 1 leave 1.
    TextFace shared = 0xFF;
    for (const StyleRun& run : RunsOf(record, start, end)) shared &= run.style.face;
    return shared;
}

// Applies a change to the runs of the selection, or to the typing style at a caret.
template <typename Predicate>
void ChangeStyles(TextEditRecord& record, StyleMode mode, const TextStyle& change,
                  Predicate applies) {
    const int start = record.selStart;
    const int end = record.selEnd;
    if (start == end) {
        const TextStyle current = InsertionStyle(record);
        // At a caret no text changes; the result waits in typingStyle, which InsertionStyle
        // prefers. The current face is passed as the shared one, so toggling works against it
        // alone.
        if (applies(current)) record.typingStyle = Changed(current, mode, change, current.face);
        return;
    }
    // Must be taken before the loop below changes the faces it reads.
    const TextFace shared = FaceSharedBy(record, start, end);
    StyleRuns& runs = record.styles;
    SplitAt(runs, start);
    // At the end of the text no run may start, so there is nothing to split. After both splits
    // each run lies wholly inside or outside the selection.
    if (end < record.length) SplitAt(runs, end);
    for (StyleRun& run : runs) {
        if (run.start < start || run.start >= end || !applies(run.style)) continue;
        run.style = Changed(run.style, mode, change, shared);
    }
    // Joins neighbours that the change made equal, and splits that turned out not to be needed.
    NormalizeRuns(runs, record.length);
}

}  // namespace

bool IsStyled(const TextEditRecord& record) {
    // The runs themselves mark a record as styled, so a styled text must keep at least one run
    // even when it is empty.
    return !record.styles.empty();
}

TextStyle PlainStyle(const TextEditRecord& record) {
    return {
        .font = record.font, .face = record.face, .size = record.size, .color = record.foreColor};
}

TextStyle StyleAt(const TextEditRecord& record, int offset) {
    if (!IsStyled(record)) return PlainStyle(record);
    // Lets callers pass -1 for a caret at the start and the length for the end; in an empty text
    // both give offset 0.
    offset = std::clamp(offset, 0, std::max(0, record.length - 1));
    return record.styles[RunIndexAt(record.styles, offset)].style;
}

TextStyle InsertionStyle(const TextEditRecord& record) {
    // A style chosen at the caret wins over the surrounding text. Otherwise a selection gives the
    // style of its first character, and a caret that of the character before it.
    if (record.typingStyle && IsStyled(record)) return *record.typingStyle;
    if (record.selStart < record.selEnd) return StyleAt(record, record.selStart);
    return StyleAt(record, record.selStart - 1);
}

void NormalizeRuns(StyleRuns& runs, int length) {
    if (runs.empty()) return;
    // The sort must be stable: runs with the same start keep the order in which they were added,
    // which the rule for later runs below relies on.
    std::ranges::stable_sort(runs, {}, &StyleRun::start);
    StyleRuns kept;
    kept.reserve(runs.size());
    for (StyleRun& run : runs) {
        run.start = std::max(run.start, 0);
        // The first run is kept wherever it starts, so an empty text does not lose its style.
        if (run.start >= length && !kept.empty()) break;
        // A later run at the same place wins, being the one that was put there last.
        if (!kept.empty() && kept.back().start == run.start) kept.pop_back();
        // Comes after the replacement above, so the comparison is with the run before that place.
        // With a length of 10, the runs 0 A, 4 B, 4 A and 12 B shrink to the single run 0 A.
        if (!kept.empty() && kept.back().style == run.style) continue;
        kept.push_back(run);
    }
    kept.front().start = 0;
    runs = std::move(kept);
}

void ReplaceRuns(StyleRuns& runs, int offset, int removed, int inserted, const TextStyle& style) {
    if (runs.empty()) return;
    // Read from the old runs, before the removal takes away the run that may have set it.
    const TextStyle after = runs[RunIndexAt(runs, offset + removed)].style;
    StyleRuns result;
    for (const StyleRun& run : runs) {
        if (run.start < offset) result.push_back(run);
    }
    if (inserted > 0) result.push_back({.start = offset, .style = style});
    // What followed the removed characters keeps its style.
    result.push_back({.start = offset + inserted, .style = after});
    for (const StyleRun& run : runs) {
        // A run exactly at the end of the removal is already covered by `after`. With runs 0 A and
        // 5 B, replacing 3 to 7 by two characters in C gives 0 A, 3 C and 5 B. The result may
        // still hold a run at the new end or equal neighbours, so NormalizeRuns has to follow.
        if (run.start > offset + removed) {
            result.push_back(run);
            result.back().start += inserted - removed;
        }
    }
    runs = std::move(result);
}

void OverlayRuns(StyleRuns& runs, int start, int count, const StyleRuns& scrap) {
    if (runs.empty() || scrap.empty() || count <= 0) return;
    // Saved first, because the run that styles the text after the range may be among those erased.
    const TextStyle after = runs[RunIndexAt(runs, start + count)].style;
    std::erase_if(
        runs, [&](const StyleRun& run) { return run.start >= start && run.start < start + count; });
    for (const StyleRun& run : scrap) {
        // The scrap may describe more characters than went in; its runs past `count` would spill
        // over the text that follows.
        if (run.start >= count) break;
        runs.push_back({.start = start + run.start, .style = run.style});
    }
    // Ends the overlay by restoring the style that followed. The new runs are appended out of
    // order, so NormalizeRuns must sort them before the next lookup.
    runs.push_back({.start = start + count, .style = after});
}

StyleRuns RunsOf(const TextEditRecord& record, int start, int end) {
    if (!IsStyled(record)) return {Measured({.start = 0, .style = PlainStyle(record)})};
    StyleRuns result;
    for (size_t index = RunIndexAt(record.styles, start); index < record.styles.size(); ++index) {
        const StyleRun& run = record.styles[index];
        // The check for an empty result gives even an empty range one run. With runs at 0, 5 and
        // 9, the range 3 to 8 gives runs at 0 and 2.
        if (run.start >= end && !result.empty()) break;
        result.push_back(Measured({.start = std::max(0, run.start - start), .style = run.style}));
    }
    return result;
}

}  // namespace text_edit

using namespace text_edit;

ByteVector EncodeStyleScrap(const StyleRuns& runs, ByteOrder order) {
    ByteWriter writer(order);
    writer.I16(static_cast<int16_t>(runs.size()));
    for (const StyleRun& run : runs) {
        writer.I32(run.start);
        writer.I16(run.height);
        writer.I16(run.ascent);
        writer.I16(run.style.font);
        writer.U8(run.style.face);
        // Fills the place after the one-byte face, which keeps each run at kStyleRunSize bytes;
        // DecodeStyleScrap reads it and drops it.
        writer.U8(0);
        writer.I16(run.style.size);
        writer.U16(run.style.color.red);
        writer.U16(run.style.color.green);
        writer.U16(run.style.color.blue);
    }
    return writer.Take();
}

std::optional<StyleRuns> DecodeStyleScrap(ByteSpan bytes, ByteOrder order) {
    ByteReader reader(bytes, order);
    const int count = reader.I16();
    // Checked once for all runs, so the loop cannot read past the end: a count of 3 needs 60 more
    // bytes. Bytes beyond that are ignored.
    if (!reader.Ok() || count < 0 ||
        reader.Remaining() < static_cast<size_t>(count) * kStyleRunSize)
        return std::nullopt;
    StyleRuns runs;
    for (int index = 0; index < count; ++index) {
        StyleRun run;
        run.start = reader.I32();
        run.height = reader.I16();
        run.ascent = reader.I16();
        run.style.font = reader.I16();
        run.style.face = reader.U8();
        reader.U8();
        run.style.size = reader.I16();
        run.style.color.red = reader.U16();
        run.style.color.green = reader.U16();
        run.style.color.blue = reader.U16();
        // Lookups by offset need a first run at 0 and strictly rising starts, so one run out of
        // place refuses the whole scrap.
        const bool inOrder = runs.empty() ? run.start == 0 : run.start > runs.back().start;
        if (!inOrder) return std::nullopt;
        runs.push_back(run);
    }
    return runs;
}

void TbTESetStyle(StyleMode mode, const TextStyle& style, StyleRedraw redraw, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr || !IsStyled(*record)) return;
    Prepare(*record);
    ChangeStyles(*record, mode, style, [](const TextStyle&) { return true; });
    // ChangeStyles only touches the runs. The lines are laid out even when no redraw is wanted,
    // since a new font or size moves breaks and heights.
    LayOut(*record);
    if (redraw == StyleRedraw::Yes) RedrawView(*record);
}

void TbTEReplaceStyle(StyleMode mode, const TextStyle& old, const TextStyle& style,
                      StyleRedraw redraw, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr || !IsStyled(*record)) return;
    Prepare(*record);
    const StyleMode compared = mode & kWholeStyle;
    // Toggling is taken out, so a face in `style` is added to the matching runs rather than
    // switched by what the selection shares.
    ChangeStyles(*record, mode & ~kToggleFace, style,
                 [&](const TextStyle& current) { return HasAttributes(current, compared, old); });
    LayOut(*record);
    if (redraw == StyleRedraw::Yes) RedrawView(*record);
}

StyleRun TbTEGetStyle(int offset, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return {};
    Prepare(*record);
    if (!IsStyled(*record)) return Measured({.start = 0, .style = PlainStyle(*record)});
    const int at = std::clamp(offset, 0, std::max(0, record->length - 1));
    return Measured(record->styles[RunIndexAt(record->styles, at)]);
}

ContinuousStyle TbTEContinuousStyle(StyleMode mode, TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr) return {};
    Prepare(*record);
    const int start = record->selStart;
    const int end = record->selEnd;
    ContinuousStyle result{.mode = static_cast<StyleMode>(mode & kWholeStyle)};
    if (start == end) {
        result.style = InsertionStyle(*record);
        return result;
    }
    const StyleRuns runs = RunsOf(*record, start, end);
    result.style = runs.front().style;
    // Refers to the untouched run, because the loop narrows the face in `result.style` and
    // comparing with that would go wrong from the second run on.
    const StyleRun& first = runs.front();
    for (const StyleRun& run : runs) {
        StyleMode same = 0;
        if (run.style.font == first.style.font) same |= kStyleFont;
        if (run.style.face == first.style.face) same |= kStyleFace;
        if (run.style.size == first.style.size) same |= kStyleSize;
        if (run.style.color == first.style.color) same |= kStyleColor;
        // One differing run removes an attribute for good, while the face still reports the shared
        // bits: faces 3 and 1 drop kStyleFace and leave a face of 1.
        result.mode &= same;
        result.style.face &= run.style.face;
    }
    return result;
}

Handle TbGetStylScrap(TextEditHandle edit) {
    TextEditRecord* record = Live(edit);
    if (record == nullptr || !IsStyled(*record)) return nullptr;
    Prepare(*record);
    StyleRuns runs = RunsOf(*record, record->selStart, record->selEnd);
    if (record->selStart == record->selEnd) {
        // RunsOf would describe the character after the caret and miss a typing style, so the
        // caret's own style replaces its answer.
        runs = {Measured({.start = 0, .style = InsertionStyle(*record)})};
    }
    return NewHandleFrom(EncodeStyleScrap(runs));
}

}  // namespace kz
