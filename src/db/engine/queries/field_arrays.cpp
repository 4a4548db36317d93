/*
 * Matches field types with kinds of array and builds an array one field value at a time. The
 * filler settles the kind when it is made, keeps spare elements while it grows, and cuts them off
 * in Take. A failure to make the array is not reported at once but shows in Append and Take.
 */
#include "db/engine/queries/field_arrays.h"

#include "language/values/arrays.h"

namespace kz {
namespace {

ValueType ArrayTypeOfField(FieldType type) {
    using enum FieldType;
    switch (type) {
        case Alpha:
        case Text: return ValueType::TextArray;
        case Real: return ValueType::RealArray;
        case Integer: return ValueType::IntegerArray;
        case Longint:
        case Time: return ValueType::LongintArray;
        case Date: return ValueType::DateArray;
        case Boolean: return ValueType::BooleanArray;
        case EightByte: return ValueType::EightByteArray;
        case Picture: return ValueType::PictureArray;
        case Blob: return ValueType::BlobArray;
        default: return ValueType::Undefined;
    }
}

// Arrays whose elements convert into each other have the same family.
ValueType FamilyOf(ValueType arrayType) {
    using enum ValueType;
    // So an integer array suits a real field, as both become RealArray, while a date array suits
    // only a date field.
    if (arrayType == FixedStringArray) return TextArray;
    return arrayType == IntegerArray || arrayType == LongintArray ? RealArray : arrayType;
}

}  // namespace

bool ArraySuitsField(const ValueCell& array, FieldType type) {
    // Without the IsArray test, an undefined cell would match a field type that has no array, as
    // both sides would be Undefined.
    return array.IsArray() && FamilyOf(array.type) == FamilyOf(ArrayTypeOfField(type));
}

ArrayFiller::ArrayFiller(const ValueCell& like, FieldType type) : type_(type) {
    const ValueType kind = ArraySuitsField(like, type) ? like.type : ArrayTypeOfField(type);
    // ArrayTypeOfField never gives FixedStringArray, so that kind can only have come from `like`,
    // which is then known to be an array.
    const size_t length =
        kind == ValueType::FixedStringArray ? ArrayStringCapacity(AsArray(like)) : 0;
    DiscardResult(CreateArrayValue(*array_, kind, 0, ErrorReport::Quiet, static_cast<int>(length)),
                  "an array that was not made fails each Append");
}

ResultCode ArrayFiller::Append(const FieldValue& value) {
    const OwnedValue element = CellOfFieldValue(value, type_);
    if (!array_->IsArray() || element->IsUndefined()) return kMemoryFull;
    ArrayValue& array = AsArray(*array_);
    // The array's own count is its room, and count_ is how much is filled. The room grows 1, 2, 4,
    // 7, 11 as values arrive.
    if (count_ == array.data.count) {
        // Half as large again, so that filling costs a constant number of moves an element.
        const int32_t grown = count_ + count_ / 2 + 1;
        if (const ResultCode error = ResizeArray(array, grown)) return error;
    }
    // Raised before the write, because elements are filled from 1.
    return SetArrayElement(array, ++count_, *element) == ElementResult::Done ? kNoError
                                                                             : kMemoryFull;
}

OwnedValue ArrayFiller::Take() {
    // Drops the spare room: after five values the array has 7 elements and is cut to 5.
    if (!array_->IsArray() || ResizeArray(AsArray(*array_), count_) != kNoError) return {};
    return std::move(array_);
}

}  // namespace kz
