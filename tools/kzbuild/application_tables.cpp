// The "tables" section: tables, their fields and subtables, indexes and relations.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <utility>

#include "db/files/structure.h"
#include "db/files/structure_format.h"
#include "kzbuild/application_parts.h"
#include "kzbuild/tool_io.h"
#include "platform/toolbox/character_sets.h"

namespace kz::build {
namespace {

// Length of an alpha field whose source gives no `length`; ReadField applies its range check to
// this default as well.
constexpr int kDefaultAlphaLength = 20;

// A relation to resolve once every table is known.
struct PendingRelation {
    // The array that holds the field, a table's own or a subtable's. It must stay at this address
    // until ResolveRelation has run.
    FieldArray* fields;
    // Kept as a number, not as a pointer to the descriptor, so that it still finds the field after
    // more fields are appended to the same array.
    FieldNumber field;
    // Points into the parsed source, which therefore has to outlive the reading of the tables.
    const Node* source;
};

// As the sources write them.
constexpr std::pair<std::string_view, FieldType> kFieldTypes[] = {
    {"alpha", FieldType::Alpha},
    {"real", FieldType::Real},
    {"text", FieldType::Text},
    {"picture", FieldType::Picture},
    {"date", FieldType::Date},
    {"boolean", FieldType::Boolean},
    {"subtable", FieldType::Subtable},
    {"integer", FieldType::Integer},
    {"longint", FieldType::Longint},
    {"time", FieldType::Time},
    {"eight-byte", FieldType::EightByte},
    {"blob", FieldType::Blob}};

FieldType ReadType(const Node& type) {
    return type.Choice<FieldType>(kFieldTypes);
}

// Table numbers start at 1. The search covers the tables appended so far, so a relation to a later
// table is found only once the whole list has been read. The function ends in Fail without a
// return, so Fail must not come back.
TableNumber FindTable(const Node& name) {
    for (TableNumber t = 1; t <= TableCount(); ++t) {
        if (TableName(t) == name.Text()) return t;
    }
    name.Fail(NoSuchName("table", name.Source(), TableNames()));
}

// `text`, when given, is the part of the name's text that names the field.
FieldNumber FindField(const FieldArray& fields, const Node& name,
                      std::optional<std::string_view> text = std::nullopt) {
    // A relation path passes one component of the name at a time, so errors quote just the
    // component that was not found, while Fail still points at the whole node.
    const std::string_view wanted = text.value_or(name.Source());
    // Field names are held in Mac Roman and the wanted one comes as UTF-8. A name that Mac Roman
    // cannot express gives no value here, matches no field and ends in the same error as a
    // misspelt one.
    const std::optional<std::string> engineName = Utf8ToMacRomanExactly(wanted);
    for (FieldNumber f = 1; f <= fields.FieldCount(); ++f) {
        if (engineName && fields.Field(f).name == *engineName) return f;
    }
    // A field array with a parent belongs to a subtable; the message says which kind was searched.
    name.Fail(NoSuchName(fields.parent ? "field of the subtable" : "field of the table", wanted,
                         FieldNames(fields)));
}

// The descriptor's present value is the default, so a key left out keeps what FieldDescriptor
// starts with, while an explicit false clears the attribute.
void SetFlag(FieldDescriptor& field, const Node& source, std::string_view key,
             FieldAttribute attribute) {
    field.Set(attribute, source.Get(key, field.Has(attribute)));
}

// Declared ahead because ReadField and ReadFields call each other for subtables inside subtables.
void ReadFields(const Node& list, FieldArray& fields, std::vector<PendingRelation>& relations);

// Checks the descriptor while it is still a local, then appends it. What needs the field's number
// or its place in the array, its relation and its subfields, is handled after the append.
void ReadField(const Node& source, FieldArray& fields, std::vector<PendingRelation>& relations) {
    FieldDescriptor field;
    const Node& name = source.Keys("field")["name"];
    field.name = name.Text(31);
    if (field.name.empty()) name.Fail("a field needs a name");
    // Names must differ within one array only: a subtable may have a field named like one of its
    // parent table.
    for (const FieldDescriptor& other : fields.descriptors) {
        if (other.name == field.name) name.FailAsDuplicateName("fields");
    }
    if (fields.FieldCount() >= kMaxFields) name.Fail("too many fields");
    field.type = ReadType(source["type"]);
    if (field.type == FieldType::Alpha) {
        field.alphaLength = source.Get<int16_t>("length", kDefaultAlphaLength);
        // Zero and negative lengths are refused as well as those above the limit, and the default
        // passes through the same test.
        if (field.alphaLength < 1 || field.alphaLength > kMaxAlphaLength) {
            source["length"].Fail("an alpha field holds 1 to 80 characters");
        }
    }
    SetFlag(field, source, "indexed", kFieldIndexed);
    SetFlag(field, source, "unique", kFieldUnique);
    SetFlag(field, source, "mandatory", kFieldMandatory);
    SetFlag(field, source, "invisible", kFieldInvisible);
    SetFlag(field, source, "enterable", kFieldEnterable);
    SetFlag(field, source, "modifiable", kFieldModifiable);
    // A unique field is indexed even where the source says `indexed: false`. This has to precede
    // the key type check below, which then covers unique fields as well as indexed ones.
    if (field.Has(kFieldUnique)) field.Set(kFieldIndexed);
    if (const Node* choices = source.Find("choices")) {
        // An id of 0 means that no choice list has the name, so 0 is not stored as a list and the
        // attribute is set only with a real id.
        field.choiceListId = FindChoiceList(choices);
        if (field.choiceListId == 0) {
            choices->Fail(NoSuchName("choice list", choices->Source(), ChoiceListNames()));
        }
        field.Set(kFieldHasChoiceList);
    }
    if (field.Has(kFieldIndexed) && !IsKeyFieldType(field.type)) {
        source["indexed"].Fail("a field of this type cannot be indexed");
    }

    // `field` is moved from here; later code must reach the descriptor through its number.
    const FieldNumber number = fields.Append(std::move(field));
    // Only noted for now, since the relation may name a table or field that comes later in the
    // sources.
    if (const Node* relation = source.Find("relation")) {
        relations.push_back({&fields, number, relation});
    }
    const Node* subfields = source.Find("fields");
    // Null for a field that is not a subtable. A subtable written without `fields` is accepted and
    // stays empty.
    FieldArray* subtable = fields.Field(number).subtable.get();
    if (subtable && subfields) {
        // Measures the path that the subtable's first field would have, before any is read, so the
        // recursion stops at the limit rather than after exceeding it.
        if (PathToField(*subtable, 1).size() > kMaxSubtableDepth) {
            subfields->Fail("subtables are nested too deeply");
        }
        ReadFields(*subfields, *subtable, relations);
    } else if (subfields) {
        subfields->Fail("only a subtable has fields of its own");
    }
}

// The order of the list decides the field numbers, counted from 1. Moving an entry in the sources
// therefore changes which stored values it stands for.
void ReadFields(const Node& list, FieldArray& fields, std::vector<PendingRelation>& relations) {
    for (const Node& field : list.Items()) ReadField(field, fields, relations);
}

// Runs after the last table is read, so that tables and fields can be looked up wherever they
// stand. It fills in the relating field's descriptor in place.
void ResolveRelation(const PendingRelation& pending) {
    const Node& source = pending.source->Keys("relation");
    FieldDescriptor& field = pending.fields->Field(pending.field);
    // EightByte is refused by name here, on top of the types that cannot be keys.
    if (!IsKeyFieldType(field.type) || field.type == FieldType::EightByte) {
        source.Fail("a field of this type cannot relate to another");
    }
    const TableNumber table = FindTable(source["table"]);
    // "Subtable.Subfield" names a field of the related table's subrecords.
    const FieldArray* fields = &TableFields(table);
    const Node& named = source["field"];
    std::string_view path = named.Source();
    // Takes one subtable off the front of the path per round. For "Lines.Parts.Code" it records
    // the number of Lines, then that of Parts within Lines, and leaves "Code" to be found in the
    // innermost array. A path without a dot skips the loop and names a field of the table itself.
    // An empty component, as in "Lines..Code", matches no field and fails.
    for (size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
        const FieldNumber subtable = FindField(*fields, named, path.substr(0, dot));
        if (!fields->Field(subtable).subtable) named.Fail("only a subtable has fields of its own");
        // Tested before the push, so a path of exactly kMaxRelationSubtablePath subtables is still
        // accepted.
        if (std::ssize(field.relatedSubtablePath) == kMaxRelationSubtablePath) {
            named.Fail("the path leads through too many subtables");
        }
        field.relatedSubtablePath.push_back(subtable);
        fields = fields->Field(subtable).subtable.get();
        path.remove_prefix(dot + 1);
    }
    const FieldNumber related = FindField(*fields, named, path);
    // Only the types have to agree; two alpha fields of different lengths may relate.
    if (fields->Field(related).type != field.type) {
        source["field"].Fail(
            "the related field is of another type; a field relates only to a field "
            "of its own type");
    }
    field.relatedTable = table;
    field.relatedField = related;
    // The relating field gets an index whether or not its source asks for one. The type test at
    // the top has already ruled out types that cannot have one.
    field.Set(kFieldIndexed);
    if (const Node* automatic = source.Find("automatic")) {
        // One kind or a list of kinds; the bits add up, so a relation can be automatic in both
        // directions.
        for (const Node& kind : automatic->OneOrMore()) {
            field.Set(kind.Choice<FieldAttribute>(
                {{"one", kFieldAutomaticOne}, {"many", kFieldAutomaticMany}}));
        }
    }
    field.Set(kFieldCopiesRelatingValue, source.Get("copies value", false));
    if (source.Get("wildcard lookup", false)) field.relationOptions |= kRelationWildcardLookup;
    // This option is only cleared here, not set: without the key, or with true, the descriptor
    // keeps the value it began with.
    if (!source.Get("creates linked records", true)) {
        field.relationOptions &= static_cast<uint16_t>(~kRelationCreatesLinkedRecord);
    }
    if (const Node* shown = source.Find("shown field")) {
        // Looked up in the related table itself, even where the relation leads into a subtable,
        // and as one whole name: a dot is not split here.
        field.relatedListField = FindField(TableFields(table), *shown);
    }
}

// A key left out gives group number 0, because NamedGroups::Find answers 0 for null; an unknown
// group name stops the build.
TableAccessGroups ReadAccess(const Node* source, const NamedGroups& groups) {
    if (!source) return {};
    source->Keys("access");
    return {.load = groups.Find(source->Find("load")),
            .save = groups.Find(source->Find("save")),
            .add = groups.Find(source->Find("add")),
            .remove = groups.Find(source->Find("remove"))};
}

// The result is a set of bits, so naming an event twice changes nothing, and a table without the
// key has none.
uint8_t ReadTriggerEvents(const Node* events) {
    if (!events) return 0;
    uint8_t bits = 0;
    for (const Node& event : events->OneOrMore()) {
        bits |=
            TriggerBit(event.Choice<TriggerEvent>({{"save new", TriggerEvent::SaveNew},
                                                   {"save existing", TriggerEvent::SaveExisting},
                                                   {"delete", TriggerEvent::Delete},
                                                   {"load", TriggerEvent::Load}}));
    }
    return bits;
}

// A name as the sources write it: plain where YAML reads it as it is, else in double quotes.
std::string SourceName(const PString31& name) {
    const std::string text = MacRomanToUtf8(name.ToString());
    // Takes an unsigned char because isalnum is undefined for negative values. Bytes from 0x80 up,
    // the parts of a UTF-8 character beyond ASCII, count as plain.
    const auto isPlain = [](unsigned char c) {
        return c >= 0x80 || std::isalnum(c) || c == ' ' || c == '_';
    };
    // YAML strips spaces at the ends of a plain value and reads an empty one as null, so such
    // names need quotes. The empty test also has to come before front and back.
    if (!text.empty() && text.front() != ' ' && text.back() != ' ' &&
        std::ranges::all_of(text, isPlain)) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        // A control character becomes a two-digit escape: a carriage return, 0x0D, is written as
        // \x0D. The other special characters in double quotes, the quote and the backslash, get a
        // backslash.
        if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char kHex[] = "0123456789ABCDEF";
            quoted.append("\\x").append(1, kHex[c >> 4]).append(1, kHex[c & 0xF]);
            continue;
        }
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// Searches kFieldTypes backwards, from type to word. A type that the sources have no word for is
// told as its number.
std::string TypeSource(FieldType type) {
    const auto* named = std::ranges::find_if(
        kFieldTypes, [&](const auto& choice) { return choice.second == type; });
    return named != std::end(kFieldTypes) ? std::string(named->first)
                                          : std::to_string(static_cast<int>(type));
}

std::string FieldListSource(const FieldArray& fields);

// The field as the "fields" of a table in application.yaml would make it, on one line.
std::string FieldSource(const FieldDescriptor& field) {
    std::string text = "{name: " + SourceName(field.name) + ", type: " + TypeSource(field.type);
    if (field.type == FieldType::Alpha) text += ", length: " + std::to_string(field.alphaLength);
    // Unique implies indexed when ReadField reads the line back, so writing both would add
    // nothing.
    if (field.Has(kFieldUnique)) {
        text += ", unique: true";
    } else if (field.Has(kFieldIndexed)) {
        text += ", indexed: true";
    }
    if (field.subtable) text += ", fields: " + FieldListSource(*field.subtable);
    return text + "}";
}

std::string FieldListSource(const FieldArray& fields) {
    std::string text = "[";
    for (const FieldDescriptor& field : fields.descriptors) {
        // The text starts as "[", so a length above 1 means that a field is already in it and a
        // comma is due.
        text += (text.size() > 1 ? ", " : "") + FieldSource(field);
    }
    return text + "]";
}

bool FitsStoredRecords(const FieldArray& was, const FieldArray& now);

// Whether the values that records hold of `was` read the same by `now`, whatever either is named:
// it is of the same type, and a subtable's subfields fit in turn.
bool FitsStoredValues(const FieldDescriptor& was, const FieldDescriptor& now) {
    if (now.type != was.type) return false;
    // Type and subfields are what counts; the length of an alpha field is not compared, so a
    // changed length still fits.
    return !was.subtable || (now.subtable && FitsStoredRecords(*was.subtable, *now.subtable));
}

// Whether records stored by the fields of `was` read the same by those of `now`: `now` has a field
// at each number that fits.
bool FitsStoredRecords(const FieldArray& was, const FieldArray& now) {
    // Runs over the old fields only, so fields added after them do not matter. An old array
    // without fields fits anything.
    for (FieldNumber f = 1; f <= was.FieldCount(); ++f) {
        if (!now.HasField(f) || !FitsStoredValues(was.Field(f), now.Field(f))) return false;
    }
    return true;
}

// The fields of `was`, of the structure being replaced, whose values `now` would lose or misread,
// each told with what to write: a field that `now` lacks at its number, and another field there,
// of another name and type, or a subtable of another name whose subfields do not fit. A field
// renamed with its type keeps its values, and so does one whose type alone changes, for the engine
// converts the values that records hold of it as it reads them. A subtable of the same name is
// compared in turn; a renamed one must fit as it was.
void FindLostFields(const FieldArray& was, const FieldArray& now, const std::string& owner,
                    std::vector<std::string>& lost) {
    for (FieldNumber f = 1; f <= was.FieldCount(); ++f) {
        const FieldDescriptor& field = was.Field(f);
        const std::string name = MacRomanToUtf8(field.name.ToString());
        // The same name at the same number counts as the same field. If its type changed between
        // subtable and something else there are no two arrays to compare, and it passes like any
        // other change of type.
        if (now.HasField(f) && now.Field(f).name == field.name) {
            if (field.subtable && now.Field(f).subtable) {
                // The owner grows into a path, such as "Orders.Lines", which the messages about
                // inner fields then show.
                FindLostFields(*field.subtable, *now.Field(f).subtable, owner + "." + name, lost);
            }
            continue;
        }
        // A field renamed with its type, and a subtable renamed with its subfields, is the same.
        if (now.HasField(f) && FitsStoredValues(field, now.Field(f))) continue;
        // A finished entry reads, for example: field 3 of Orders, Total, where the sources have
        // another field, Day, of type date: {name: Total, type: real}.
        std::string told = "field " + std::to_string(f) + " of " + owner + ", " + name;
        if (now.HasField(f)) {
            told += ", where the sources have another field, " +
                    MacRomanToUtf8(now.Field(f).name.ToString());
            if (now.Field(f).type != field.type) {
                told += ", of type " + TypeSource(now.Field(f).type);
            }
        }
        lost.push_back(told + ": " + FieldSource(field));
    }
}

}  // namespace

// Compares the replaced rows with the tables now in memory, so it belongs after ReadTables. Losses
// are gathered from the whole structure before it stops, so that one run tells them together; with
// none it simply returns.
void RefuseLosingStoredTables(const std::string& structure, std::span<const TableRow> replaced) {
    std::vector<std::string> lost;
    for (int t = 1; t <= std::ssize(replaced); ++t) {
        const TableRow& was = replaced[static_cast<size_t>(t - 1)];
        const std::string name = MacRomanToUtf8(was.name.ToString());
        // Number and name both agree, so it is the same table and its fields are examined one by
        // one.
        if (IsTableNumber(t) && TableName(t) == was.name) {
            FindLostFields(*was.fields, TableFields(t), name, lost);
            continue;
        }
        // Renamed, the table keeps its records; with other fields it is another table.
        if (IsTableNumber(t) && FitsStoredRecords(*was.fields, TableFields(t))) continue;
        std::string told = "table " + std::to_string(t) + " " + name;
        if (IsTableNumber(t)) {
            told += ", where the sources have another table, " +
                    MacRomanToUtf8(std::string(TableName(t)));
        }
        lost.push_back(told + ": {name: " + SourceName(was.name) +
                       ", fields: " + FieldListSource(*was.fields) + "}");
    }
    if (lost.empty()) return;
    std::string reason =
        "this structure has tables or fields that the sources lack, and the data file keeps their "
        "values, which a table or field written at their number would take for its own: ";
    for (const std::string& told : lost) reason += told + "; ";
    Stop(structure, reason + "write each into application.yaml as shown, at the same number");
}

std::vector<std::string> TableNames() {
    std::vector<std::string> names;
    for (TableNumber t = 1; t <= TableCount(); ++t) {
        names.push_back(MacRomanToUtf8(std::string(TableName(t))));
    }
    return names;
}

std::vector<std::string> FieldNames(const FieldArray& fields) {
    std::vector<std::string> names;
    for (const FieldDescriptor& field : fields.descriptors) {
        names.push_back(MacRomanToUtf8(field.name.ToString()));
    }
    return names;
}

// Group names are keyed in Mac Roman, as Text gives them, and turned into UTF-8 only for the
// error. Null, for a key left out, gives 0.
int16_t NamedGroups::Find(const Node* name) const {
    if (!name) return 0;
    const auto found = groups.find(name->Text());
    if (found == groups.end()) {
        std::vector<std::string> names;
        for (const auto& [group, number] : groups) names.push_back(MacRomanToUtf8(group));
        name->Fail(NoSuchName("group", name->Source(), names));
    }
    return found->second;
}

// Appends to the tables that exist and clears none, so numbers go on from TableCount. Relations
// wait in a list until the loop is over.
void ReadTables(const Node& tables, const NamedGroups& groups) {
    std::vector<PendingRelation> relations;
    for (const Node& source : tables.Items()) {
        const Node& name = source.Keys("table")["name"];
        const PString31 tableName(name.Text(31));
        if (tableName.empty()) name.Fail("a table needs a name");
        // Name and count are checked before AppendTable, so a refused table leaves no half-made
        // row behind.
        for (TableNumber t = 1; t <= TableCount(); ++t) {
            if (TableName(t) == tableName) name.FailAsDuplicateName("tables");
        }
        if (TableCount() >= kMaxTables) name.Fail("too many tables");
        TableRow& row = TableRowOf(AppendTable(tableName));
        row.invisible = source.Get("invisible", false);
        row.access = ReadAccess(source.Find("access"), groups);
        row.triggerEvents = ReadTriggerEvents(source.Find("trigger on"));
        const auto number = static_cast<int16_t>(TableCount());
        // Lays the tables' windows out eight to a row, 200 apart across and 100 apart down. Table
        // 1 gets {20, 20, 200, 180}; table 10, second in the second row, gets {120, 220, 300,
        // 380}.
        row.fields->windowRect = {static_cast<int16_t>(20 + 100 * ((number - 1) / 8)),
                                  static_cast<int16_t>(20 + 200 * ((number - 1) % 8)),
                                  static_cast<int16_t>(200 + 100 * ((number - 1) / 8)),
                                  static_cast<int16_t>(180 + 200 * ((number - 1) % 8))};
        ReadFields(source["fields"], *row.fields, relations);
    }
    // A table can relate to one further down or to itself, because by now the whole list has been
    // appended.
    for (const PendingRelation& relation : relations) ResolveRelation(relation);
}

}  // namespace kz::build
