// The "tables" section: tables, their fields and subtables, indexes and relations.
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

constexpr int kDefaultAlphaLength = 20;

// A relation to resolve once every table is known.
struct PendingRelation {
    FieldArray* fields;
    FieldNumber field;
    const Node* source;
};

FieldType ReadType(const Node& type) {
    using enum FieldType;
    return type.Choice<FieldType>({{"alpha", Alpha},
                                   {"real", Real},
                                   {"text", Text},
                                   {"picture", Picture},
                                   {"date", Date},
                                   {"boolean", Boolean},
                                   {"subtable", Subtable},
                                   {"integer", Integer},
                                   {"longint", Longint},
                                   {"time", Time},
                                   {"eight-byte", EightByte},
                                   {"blob", Blob}});
}

TableNumber FindTable(const Node& name) {
    for (TableNumber t = 1; t <= TableCount(); ++t) {
        if (TableName(t) == name.Text()) return t;
    }
    name.Fail(NoSuchName("table", name.Source(), TableNames()));
}

// `text`, when given, is the part of the name's text that names the field.
FieldNumber FindField(const FieldArray& fields, const Node& name,
                      std::optional<std::string_view> text = std::nullopt) {
    const std::string_view wanted = text.value_or(name.Source());
    const std::optional<std::string> engineName = Utf8ToMacRomanExactly(wanted);
    for (FieldNumber f = 1; f <= fields.FieldCount(); ++f) {
        if (engineName && fields.Field(f).name == *engineName) return f;
    }
    name.Fail(NoSuchName(fields.parent ? "field of the subtable" : "field of the table", wanted,
                         FieldNames(fields)));
}

void SetFlag(FieldDescriptor& field, const Node& source, std::string_view key,
             FieldAttribute attribute) {
    field.Set(attribute, source.Get(key, field.Has(attribute)));
}

void ReadFields(const Node& list, FieldArray& fields, std::vector<PendingRelation>& relations);

void ReadField(const Node& source, FieldArray& fields, std::vector<PendingRelation>& relations) {
    FieldDescriptor field;
    const Node& name = source.Keys("field")["name"];
    field.name = name.Text(31);
    if (field.name.empty()) name.Fail("a field needs a name");
    for (const FieldDescriptor& other : fields.descriptors) {
        if (other.name == field.name) name.FailAsDuplicateName("fields");
    }
    if (fields.FieldCount() >= kMaxFields) name.Fail("too many fields");
    field.type = ReadType(source["type"]);
    if (field.type == FieldType::Alpha) {
        field.alphaLength = source.Get<int16_t>("length", kDefaultAlphaLength);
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
    if (field.Has(kFieldUnique)) field.Set(kFieldIndexed);
    if (const Node* choices = source.Find("choices")) {
        field.choiceListId = FindChoiceList(choices);
        if (field.choiceListId == 0) {
            choices->Fail(NoSuchName("choice list", choices->Source(), ChoiceListNames()));
        }
        field.Set(kFieldHasChoiceList);
    }
    if (field.Has(kFieldIndexed) && !IsKeyFieldType(field.type)) {
        source["indexed"].Fail("a field of this type cannot be indexed");
    }

    const FieldNumber number = fields.Append(std::move(field));
    if (const Node* relation = source.Find("relation")) {
        relations.push_back({&fields, number, relation});
    }
    const Node* subfields = source.Find("fields");
    FieldArray* subtable = fields.Field(number).subtable.get();
    if (subtable && subfields) {
        if (PathToField(*subtable, 1).size() > kMaxSubtableDepth) {
            subfields->Fail("subtables are nested too deeply");
        }
        ReadFields(*subfields, *subtable, relations);
    } else if (subfields) {
        subfields->Fail("only a subtable has fields of its own");
    }
}

void ReadFields(const Node& list, FieldArray& fields, std::vector<PendingRelation>& relations) {
    for (const Node& field : list.Items()) ReadField(field, fields, relations);
}

void ResolveRelation(const PendingRelation& pending) {
    const Node& source = pending.source->Keys("relation");
    FieldDescriptor& field = pending.fields->Field(pending.field);
    if (!IsKeyFieldType(field.type) || field.type == FieldType::EightByte) {
        source.Fail("a field of this type cannot relate to another");
    }
    const TableNumber table = FindTable(source["table"]);
    // "Subtable.Subfield" names a field of the related table's subrecords.
    const FieldArray* fields = &TableFields(table);
    const Node& named = source["field"];
    std::string_view path = named.Source();
    for (size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
        const FieldNumber subtable = FindField(*fields, named, path.substr(0, dot));
        if (!fields->Field(subtable).subtable) named.Fail("only a subtable has fields of its own");
        if (std::ssize(field.relatedSubtablePath) == kMaxRelationSubtablePath) {
            named.Fail("the path leads through too many subtables");
        }
        field.relatedSubtablePath.push_back(subtable);
        fields = fields->Field(subtable).subtable.get();
        path.remove_prefix(dot + 1);
    }
    const FieldNumber related = FindField(*fields, named, path);
    if (fields->Field(related).type != field.type) {
        source["field"].Fail(
            "the related field is of another type; a field relates only to a field "
            "of its own type");
    }
    field.relatedTable = table;
    field.relatedField = related;
    field.Set(kFieldIndexed);
    if (const Node* automatic = source.Find("automatic")) {
        for (const Node& kind : automatic->OneOrMore()) {
            field.Set(kind.Choice<FieldAttribute>(
                {{"one", kFieldAutomaticOne}, {"many", kFieldAutomaticMany}}));
        }
    }
    field.Set(kFieldCopiesRelatingValue, source.Get("copies value", false));
    if (source.Get("wildcard lookup", false)) field.relationOptions |= kRelationWildcardLookup;
    if (!source.Get("creates linked records", true)) {
        field.relationOptions &= static_cast<uint16_t>(~kRelationCreatesLinkedRecord);
    }
    if (const Node* shown = source.Find("shown field")) {
        field.relatedListField = FindField(TableFields(table), *shown);
    }
}

TableAccessGroups ReadAccess(const Node* source, const NamedGroups& groups) {
    if (!source) return {};
    source->Keys("access");
    return {.load = groups.Find(source->Find("load")),
            .save = groups.Find(source->Find("save")),
            .add = groups.Find(source->Find("add")),
            .remove = groups.Find(source->Find("remove"))};
}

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

}  // namespace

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

void ReadTables(const Node& tables, const NamedGroups& groups) {
    std::vector<PendingRelation> relations;
    for (const Node& source : tables.Items()) {
        const Node& name = source.Keys("table")["name"];
        const PString31 tableName(name.Text(31));
        if (tableName.empty()) name.Fail("a table needs a name");
        for (TableNumber t = 1; t <= TableCount(); ++t) {
            if (TableName(t) == tableName) name.FailAsDuplicateName("tables");
        }
        if (TableCount() >= kMaxTables) name.Fail("too many tables");
        TableRow& row = TableRowOf(AppendTable(tableName));
        row.invisible = source.Get("invisible", false);
        row.access = ReadAccess(source.Find("access"), groups);
        row.triggerEvents = ReadTriggerEvents(source.Find("trigger on"));
        const auto number = static_cast<int16_t>(TableCount());
        row.fields->windowRect = {static_cast<int16_t>(20 + 100 * ((number - 1) / 8)),
                                  static_cast<int16_t>(20 + 200 * ((number - 1) % 8)),
                                  static_cast<int16_t>(200 + 100 * ((number - 1) / 8)),
                                  static_cast<int16_t>(180 + 200 * ((number - 1) % 8))};
        ReadFields(source["fields"], *row.fields, relations);
    }
    for (const PendingRelation& relation : relations) ResolveRelation(relation);
}

}  // namespace kz::build
