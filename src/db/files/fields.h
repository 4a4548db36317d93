// The fields of a table or subtable, as the structure defines them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "db/engine/numbers.h"
#include "platform/geometry.h"
#include "platform/pstring.h"

namespace kz {

struct FieldArray;
struct TableFormList;

// Methods, plug-ins and stored records see these numbers.
enum class FieldType : uint8_t {
    Alpha = 0,
    Real = 1,
    Text = 2,
    Picture = 3,
    Date = 4,
    None = 5,
    Boolean = 6,
    Subtable = 7,
    Integer = 8,
    Longint = 9,
    Time = 11,
    EightByte = 25,
    Blob = 30,
};

// Values of any size, which a record keeps in a handle.
constexpr bool IsLargeFieldType(FieldType type) {
    return type == FieldType::Text || type == FieldType::Picture || type == FieldType::Blob;
}

// The types that can be indexed, sorted and related.
constexpr bool IsKeyFieldType(FieldType type) {
    using enum FieldType;
    return type == Alpha || type == Real || type == Date || type == Boolean || type == Integer ||
           type == Longint || type == Time || type == EightByte;
}

// Bits of FieldDescriptor::attributes. Plug-ins see the word as it is.
enum FieldAttribute : uint16_t {
    kFieldIndexed = 0x8000,
    kFieldUnique = 0x4000,
    // Also: its relation is followed even for an empty value.
    kFieldMandatory = 0x2000,
    kFieldHasChoiceList = 0x1000,
    kFieldModifiable = 0x0800,
    kFieldEnterable = 0x0400,
    // The index is asked for but not complete, so searches must do without it.
    kFieldIndexPending = 0x0200,
    kFieldInvisible = 0x0100,
    // Also: entering a value without a related record offers to create one.
    kFieldAutomaticOne = 0x0040,
    kFieldAutomaticMany = 0x0010,
    kFieldCopiesRelatingValue = 0x0001,
};

// Bits of FieldDescriptor::relationOptions.
enum RelationOption : uint16_t {
    kRelationWildcardLookup = 0x8000,
    kRelationCreatesLinkedRecord = 0x4000,
};

struct FieldDescriptor {
    PString31 name;
    FieldType type = FieldType::Alpha;
    int16_t alphaLength = 0;
    uint16_t attributes = kFieldModifiable | kFieldEnterable;
    // Given by the data file while it is open.
    IndexNumber indexNumber = kNoIndex;
    int16_t choiceListId = -1;
    // Set by ComputeRecordLayout.
    int16_t fixedDataOffset = 0;

    TableNumber relatedTable = 0;
    FieldNumber relatedField = 0;
    // The subtable fields of the related table that lead to `relatedField`; empty for an ordinary
    // relation, which is the only kind that is followed automatically.
    std::vector<FieldNumber> relatedSubtablePath;
    // The related table's field that is shown beside the candidates of a wildcard lookup.
    FieldNumber relatedListField = 0;
    uint16_t relationOptions = kRelationCreatesLinkedRecord;

    // Only for FieldType::Subtable.
    std::unique_ptr<FieldArray> subtable;

    bool Has(FieldAttribute attribute) const { return (attributes & attribute) != 0; }
    void Set(FieldAttribute attribute, bool on = true) {
        attributes = static_cast<uint16_t>(on ? attributes | attribute : attributes & ~attribute);
    }
    bool HasIndex() const { return indexNumber != kNoIndex; }
    bool HasUsableIndex() const { return HasIndex() && !Has(kFieldIndexPending); }
    bool MustBeUnique() const { return HasIndex() && Has(kFieldUnique); }
    bool HasRelation() const { return relatedTable != 0 && relatedField != 0; }
    bool RelatesToTable() const { return HasRelation() && relatedSubtablePath.empty(); }
};

// Its address does not change while the structure is open. Fields are only ever appended, but
// that moves the descriptors: across a yield, keep a field's number.
struct FieldArray {
    // 0 for a subtable.
    TableNumber tableNumber = 0;
    // For a subtable: the subtable field that it belongs to.
    FieldArray* parent = nullptr;
    FieldNumber parentField = 0;

    int16_t resourceId = 0;
    // The table's trigger; 0 for none.
    int16_t codeResourceId = 0;
    int16_t formListId = 0;
    std::shared_ptr<TableFormList> formList;
    Rect windowRect{};
    int16_t fixedDataSize = 0;

    std::vector<FieldDescriptor> descriptors;

    FieldNumber FieldCount() const { return static_cast<FieldNumber>(descriptors.size()); }
    bool HasField(int field) const { return field >= 1 && field <= FieldCount(); }
    // The field must exist.
    FieldDescriptor& Field(int field) { return descriptors[static_cast<size_t>(field - 1)]; }
    const FieldDescriptor& Field(int field) const {
        return descriptors[static_cast<size_t>(field - 1)];
    }

    // Gives a subtable field its own, empty FieldArray if it comes without one.
    FieldNumber Append(FieldDescriptor descriptor);
};

// The table that the fields belong to, through any levels of subtables.
TableNumber GetOwningTableNumber(const FieldArray& fields);

// The subtable fields that lead from the table to the field, outermost first, and then the field.
std::vector<FieldNumber> PathToField(const FieldArray& fields, FieldNumber field);

// Sets the fields' offsets and the fixed data size, which the structure file keeps with them.
void ComputeRecordLayout(FieldArray& fields);

}  // namespace kz
