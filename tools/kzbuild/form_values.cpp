/*
 * Turns single values of a form's source, given as nodes, into the numbers, masks and records that
 * a form stores, and checks the tables and names that objects refer to. A bad value ends in Fail
 * on the node that holds it, so the code after such a call relies on Fail not returning. The
 * relation checks build on one another: CheckListedTable asks LoadedAsOne and SelectedAsMany,
 * which both follow the relatedTable numbers of the fields. Tables are told apart by the address
 * of their FieldArray, so TableFields must give the same object for the same number.
 */
#include "kzbuild/form_values.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "db/files/fields.h"
#include "kzbuild/application_parts.h"
#include "kzbuild/form_source.h"
#include "kzbuild/pixmap.h"
#include "kzbuild/tool_io.h"
#include "language/code/token.h"
#include "language/code/tokenizer.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"

namespace kz::build {

int FunctionKeyNumber(std::string_view name) {
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return 0;
    int number = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
    // Requiring the parse to reach the end refuses "F1x", and the test for a leading zero refuses
    // "F0" and "F05".
    if (error != std::errc() || end != name.data() + name.size() || name[1] == '0') return 0;
    return number <= kFunctionKeyCount ? number : 0;
}

uint32_t UsualVariableEvents(uint32_t type) {
    using enum FormEvent;
    switch (type) {
        case 0:
        case 25: return EventBit(DataChange);
        case 1: return EventBit(Load);
        case 6:
        case 22:
        case 23: return EventBit(Click) | EventBit(DoubleClick);
        case 10:
        case 11: return EventBit(Click) | EventBit(PluginAreaRequest);
        case 12:
        case 13:
        case 14: return EventBit(DataChange);
        default: return EventBit(Click);
    }
}

uint32_t UsualFieldEvents(FieldType type) {
    return type == FieldType::Boolean ? EventBit(FormEvent::Click)
                                      : EventBit(FormEvent::DataChange);
}

uint32_t ReadEvents(const Node* events, uint32_t fallback) {
    if (events == nullptr) return fallback;
    if (events->IsScalar() && events->IsInteger()) return events->Integer<uint32_t>();
    // The mask starts from 0, not from the fallback, so named events replace the usual ones;
    // naming an event twice sets the same bit again.
    uint32_t mask = 0;
    for (const Node& event : events->OneOrMore()) {
        const auto named = std::ranges::find(kEventNames, event.Source(),
                                             &std::pair<std::string_view, FormEvent>::first);
        if (named == std::end(kEventNames)) {
            std::vector<std::string> names;
            for (const auto& [name, code] : kEventNames) names.emplace_back(name);
            event.Fail(NoSuchName("event", event.Source(), names));
        }
        mask |= EventBit(named->second);
    }
    return mask;
}

void GiveUsualEvents(const Node& source, FormActiveNode& node, uint32_t usual) {
    if (source.Find("method") != nullptr && source.Find("events") == nullptr) {
        node.eventMask = usual;
    }
}

int TextWidth(std::string_view text, int points) {
    // Takes 0.62 of the point size for each byte of the text, rounds up, then adds 4 pixels: 10
    // bytes at 12 points give (7440 + 99) / 100 = 75, so 79.
    return static_cast<int>((text.size() * static_cast<size_t>(points) * 62 + 99) / 100) + 4;
}

int LineHeight(int points) {
    // The third is a whole-number division: 12 points give 12 + 4 + 2 = 18, and 10 points give 10
    // + 3 + 2 = 15.
    return points + points / 3 + 2;
}

Pattern ReadPattern(const Node& value) {
    if (value.IsScalar()) {
        return value.Choice<Pattern>({{"black", kBlackPattern},
                                      {"dark gray", kDarkGrayPattern},
                                      {"gray", kGrayPattern},
                                      {"light gray", kLightGrayPattern},
                                      {"white", kWhitePattern}});
    }
    Pattern pattern;
    const std::span<const Node> rows = value.Items(pattern.rows.size());
    for (size_t row = 0; row < rows.size(); ++row)
        pattern.rows[row] = static_cast<uint8_t>(rows[row].Integer(0, UINT8_MAX));
    return pattern;
}

int16_t ReadSpecialFrame(const Node& value, std::string_view kind) {
    if (kind == "line") return value.Choice<int16_t>({{"etched", -1}});
    if (kind != "rectangle") value.Fail("only a rectangle or a line has a special frame");
    return value.Choice<int16_t>({{"etched", -1}, {"raised panel", -2}, {"panel edges", -3}});
}

uint32_t ReadColorValue(const Node& value) {
    const RGBColor color = ReadColor(value);
    // Keeps the high byte of each component and packs them as 0xRRGGBB: red 0xFFFF, green 0x8000
    // and blue 0 become 0xFF8000.
    return static_cast<uint32_t>(color.red >> 8) << 16 |
           static_cast<uint32_t>(color.green >> 8) << 8 | static_cast<uint32_t>(color.blue >> 8);
}

TableNumber FindTableNamed(const Node& name) {
    for (TableNumber t = 1; t <= TableCount(); ++t) {
        if (TableName(t) == name.Text()) return t;
    }
    name.Fail(NoSuchName("table", name.Source(), TableNames()));
}

namespace {

// The table that holds the form's records: a form of a subtable counts as one of its table.
const FieldArray& OwnTable(const FieldArray& form) {
    const FieldArray* own = &form;
    while (own->parent != nullptr) own = own->parent;
    return *own;
}

// Whether a field of `fields` relates to a field of `target`.
bool RelatesTo(const FieldArray& fields, const FieldArray& target) {
    for (const FieldDescriptor& field : fields.descriptors) {
        if (field.relatedTable != 0 && &TableFields(field.relatedTable) == &target) return true;
    }
    return false;
}

}  // namespace

// Searches breadth first from the form's own table along its relations. If invoices relate to
// customers and customers to regions, a form of invoices reaches regions in the third round.
bool LoadedAsOne(const FieldArray& form, TableNumber other) {
    std::vector<const FieldArray*> reached{&OwnTable(form)};
    // The vector grows inside the loop, so it is walked by index; a push_back could invalidate
    // iterators, while `from` refers to the table itself and stays valid.
    for (size_t next = 0; next < reached.size(); ++next) {
        const FieldArray& from = *reached[next];
        if (&from == &TableFields(other)) return true;
        for (TableNumber t = 1; t <= TableCount(); ++t) {
            const FieldArray* table = &TableFields(t);
            // Adding a table just once ends the search even when tables relate to each other in a
            // ring.
            if (std::ranges::find(reached, table) == reached.end() && RelatesTo(from, *table)) {
                reached.push_back(table);
            }
        }
    }
    // Matters for a form of a subtable: the search began at the enclosing table, so a relation
    // held by the subtable's own fields is found here, one step deep.
    return RelatesTo(form, TableFields(other));
}

bool SelectedAsMany(const FieldArray& form, TableNumber other) {
    return RelatesTo(TableFields(other), OwnTable(form));
}

void CheckListedTable(const FieldArray& form, TableNumber listed, const Node& named) {
    // Passes the form's own table, a table that no relation reaches, and one whose records are the
    // many, even if it is also loaded as one.
    if (&TableFields(listed) == &OwnTable(form) || !LoadedAsOne(form, listed) ||
        SelectedAsMany(form, listed)) {
        return;
    }
    named.Fail("each record of the form's table relates to one record of " + named.Source() +
               ", not to a list of them; show its field instead: {field: " +
               MacRomanToUtf8(std::string(TableFields(listed).Field(1).name.View())) +
               ", table: " + named.Source() + "}");
}

void CheckVariableName(const Node& name) {
    const std::string text = name.Text(31);
    const TokenizedLine line = TokenizeText(text);
    const std::vector<Token> tokens = ReadTokens(line.code);
    // Exactly one token may come out, and of a variable kind; an expression such as a+b gives
    // several and falls through to the failures below.
    if (!line.error && tokens.size() == 1 && IsVariableToken(tokens[0].kind)) return;
    if (!tokens.empty() && tokens[0].kind == TokenKind::Command) {
        name.Fail("the command " + name.Source() +
                  " cannot hold a value; give the variable a name "
                  "of its own");
    }
    name.Fail("the language cannot read " + name.Source() +
              " as a variable; write a name such as vTotal, or <>vTotal for an interprocess one");
}

int16_t FindSubtableFieldNamed(const FieldArray* table, const Node& name) {
    if (table == nullptr) name.Fail("a form of the program's own has no table");
    std::vector<std::string> subtables;
    for (FieldNumber f = 1; f <= table->FieldCount(); ++f) {
        const FieldDescriptor& field = table->Field(f);
        if (field.type != FieldType::Subtable) continue;
        // The number returned counts fields of every type: a subtable that is the table's second
        // field gives 2, even if it is the first subtable.
        if (field.name == name.Text()) return f;
        subtables.push_back(MacRomanToUtf8(std::string(field.name.View())));
    }
    name.Fail(NoSuchName("subtable of the table", name.Source(), subtables));
}

int16_t ReadFont(const Node& value) {
    if (value.IsInteger()) return value.Integer<int16_t>();
    return toolbox::GetFontNumber(value.Text(63));
}

int16_t ReadAlignment(const Node& value) {
    return value.Choice<int16_t>({{"default", 0}, {"left", 10}, {"center", 11}, {"right", 9}});
}

uint8_t ReadResize(const Node* value) {
    uint8_t bits = 0;
    if (!value) return bits;
    for (const Node& item : value->OneOrMore()) {
        bits |= item.Choice<uint8_t>({{"move right", kResizeMoveRight},
                                      {"widen", kResizeWiden},
                                      {"move down", kResizeMoveDown},
                                      {"heighten", kResizeHeighten}});
    }
    return bits;
}

TextSettings ReadTextSettings(const Node& source, const TextSettings& inherited) {
    TextSettings settings = inherited;
    if (const Node* font = source.Find("font")) settings.font = ReadFont(*font);
    settings.points = source.Get<int16_t>("points", settings.points);
    if (const Node* style = source.Find("style")) settings.style = ReadStyle(style);
    // Read last so that the sheet wins over font, points and style given beside it: points 9 with
    // a sheet of 14 points ends as 14.
    if (const Node* sheet = source.Find("style sheet")) {
        settings.styleSheet = FindStyleSheet(*sheet);
        const StyleFont look = GetStyleSheetFont(settings.styleSheet);
        settings.font = look.font;
        settings.points = look.size;
        settings.style = static_cast<int16_t>(look.face);
    }
    return settings;
}

void ReadPictureDisplay(const Node& source, FormPictureNode& node, uint8_t alignment) {
    // The caller's alignment is the default for this kind of picture and stays unless the source
    // has "display".
    node.alignment = alignment;
    if (const Node* display = source.Find("display")) {
        node.alignment = display->Choice<uint8_t>({{"scaled", PictureObject::kScaled},
                                                   {"centered", PictureObject::kCentred},
                                                   {"tiled", PictureObject::kTiled}});
    }
    node.displayMode = source.Get("transparent", false) ? 1 : 0;
}

}  // namespace kz::build
