#include "ui/toolkit/text/style_sheets.h"

#include <map>

#include "db/files/structure_file.h"
#include "foundation/resources.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/resources/res_file.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {
namespace {

constexpr FourCharCode kDialogStyleSheetType = "Stl#"_code;
constexpr ResourceId kTemplateStyleSheet = 803;
constexpr int kDialogBlock = 3000;
constexpr size_t kFontSpecificationSize = 68;

// What is loaded from the structure, and the one table in use.
struct StyleSheetState {
    std::optional<StyleSheetTable> structure;
    const StyleSheetTable* current = nullptr;
    int16_t lastId = -1;
    size_t lastIndex = 0;
    // Dialog tables by block, loaded once; a block without a table keeps none.
    std::map<int, std::optional<StyleSheetTable>> dialogs;
};

StyleSheetState& State() {
    static StyleSheetState state;
    return state;
}

FontSpecification ReadFont(ByteReader& in) {
    FontSpecification font;
    font.name.Assign(in.ReadPStringField(64));
    font.number = in.I16();
    font.size = in.U8();
    font.face = in.U8();
    return font;
}

void WriteFont(ByteWriter& out, const FontSpecification& font) {
    out.WritePStringField(font.name, 64);
    out.I16(font.number);
    out.U8(font.size);
    out.U8(font.face);
}

std::optional<StyleSheetTable> ReadTable(Handle handle) {
    if (handle == nullptr || *handle == nullptr) return std::nullopt;
    return DecodeStyleSheets({*handle, static_cast<size_t>(toolbox::GetHandleSize(handle))});
}

// The platform's specification: the newer shell's, or the older one's.
const FontSpecification& UsedFont(const StyleSheetEntry& entry) {
    return entry.fonts[ModernSystemFlag ? 2 : 1];
}

void MakeCurrent(const StyleSheetTable* table) {
    StyleSheetState& state = State();
    state.current = table;
    state.lastId = -1;
}

// A table of the template's one entry, stored in the structure for next time.
std::optional<StyleSheetTable> CreateFromTemplate() {
    std::optional<StyleSheetTable> made =
        ReadTable(toolbox::GetResource(kStyleSheetType, kTemplateStyleSheet));
    if (!made) made = StyleSheetTable{};
    made->format = 1;
    if (StructureResourceFile != kNoResFile && !made->entries.empty()) {
        const ByteVector bytes = EncodeStyleSheets(*made);
        const CurrentResFileScope scope(StructureResourceFile);
        Handle stored = NewHandleFrom(bytes);
        if (stored != nullptr) {
            if (ResFileAddResource(stored, kStyleSheetType, kStructureStyleSheets) == kNoError) {
                DiscardResult(MarkResourceChanged(stored, FileUpdate::Now),
                              "a style sheet that cannot be written is kept in memory and written "
                              "with the structure");
            } else {
                toolbox::DisposeHandle(stored);
            }
        }
    }
    return made;
}

}  // namespace

std::optional<StyleSheetTable> DecodeStyleSheets(ByteSpan bytes) {
    ByteReader in(bytes);
    const int16_t count = in.I16();
    StyleSheetTable table;
    table.format = in.I16();
    if (!in.Ok() || count < 0 ||
        in.Remaining() < static_cast<size_t>(count) * kStyleSheetEntrySize) {
        return std::nullopt;
    }
    for (int16_t n = 0; n < count; ++n) {
        StyleSheetEntry entry;
        entry.name.Assign(in.ReadPStringField(32));
        entry.id = in.I16();
        for (FontSpecification& font : entry.fonts) font = ReadFont(in);
        table.entries.push_back(entry);
    }
    return table;
}

ByteVector EncodeStyleSheets(const StyleSheetTable& table) {
    ByteWriter out;
    out.I16(static_cast<int16_t>(table.entries.size()));
    out.I16(table.format);
    for (const StyleSheetEntry& entry : table.entries) {
        out.WritePStringField(entry.name, 32);
        out.I16(entry.id);
        for (const FontSpecification& font : entry.fonts) WriteFont(out, font);
    }
    return out.Take();
}

void ResolveStyleSheetFonts(StyleSheetTable& table) {
    for (StyleSheetEntry& entry : table.entries) {
        for (FontSpecification& font : entry.fonts) {
            const auto first = font.name.empty() ? uint8_t{0} : static_cast<uint8_t>(font.name[0]);
            font.number = (first & 0x80) != 0 ? static_cast<int8_t>(first)
                                              : toolbox::GetFontNumber(font.name);
        }
    }
}

void LoadStyleSheets() {
    StyleSheetState& state = State();
    if (state.current != nullptr) return;
    if (!state.structure) {
        std::optional<StyleSheetTable> loaded;
        if (StructureResourceFile != kNoResFile) {
            const CurrentResFileScope scope(StructureResourceFile);
            loaded = ReadTable(ResFileGetResource(kStyleSheetType, kStructureStyleSheets));
        }
        if (!loaded) loaded = CreateFromTemplate();
        ResolveStyleSheetFonts(*loaded);
        state.structure = std::move(loaded);
    }
    MakeCurrent(&*state.structure);
}

void ForgetStyleSheets() {
    StyleSheetState& state = State();
    if (state.current == (state.structure ? &*state.structure : nullptr)) state.current = nullptr;
    state.structure.reset();
    state.lastId = -1;
}

const StyleSheetTable* SelectDialogStyleSheets(int dialogId) {
    StyleSheetState& state = State();
    const StyleSheetTable* previous = state.current;
    // Every block of ids has its table, negative ones too: none is left without a slot.
    const int block = dialogId >= 0 ? dialogId / kDialogBlock : (dialogId + 1) / kDialogBlock - 1;
    auto [slot, added] = state.dialogs.try_emplace(block);
    if (added) {
        const auto id = static_cast<ResourceId>(block * kDialogBlock);
        slot->second = ReadTable(toolbox::GetResource(kDialogStyleSheetType, id));
        if (slot->second) ResolveStyleSheetFonts(*slot->second);
    }
    MakeCurrent(slot->second ? &*slot->second : nullptr);
    return previous;
}

void SetStyleSheetTable(const StyleSheetTable* table) {
    MakeCurrent(table);
}

StyleFont GetStyleSheetFont(int16_t styleId) {
    StyleSheetState& state = State();
    if (styleId == -1) {
        state.lastId = -1;
        return {};
    }
    LoadStyleSheets();
    const StyleSheetTable* table = state.current;
    if (table == nullptr) return {};
    if (state.lastId != styleId || state.lastIndex >= table->entries.size()) {
        std::optional<size_t> found;
        for (size_t n = 0; n < table->entries.size(); ++n) {
            if (table->entries[n].id == styleId) found = n;
        }
        if (!found) return {};
        state.lastId = styleId;
        state.lastIndex = *found;
    }
    const FontSpecification& font = UsedFont(table->entries[state.lastIndex]);
    return {font.number, font.size, font.face};
}

void SetPortTextStyle(int16_t styleId, TextFace extraFace) {
    const StyleFont style = GetStyleSheetFont(styleId);
    toolbox::SetTextFont(style.font);
    toolbox::SetTextSize(style.size);
    toolbox::SetTextFace(static_cast<TextFace>(style.face | extraFace));
}

int StyleLineHeight(int16_t styleId) {
    SetPortTextStyle(styleId);
    return toolbox::GetFontInfo().LineHeight() + 1;
}

}  // namespace kz
