// An array of strings, which it owns. A slot may be empty: it reads as zero, sorts first, and is
// given a string of a fitting size when something is stored in it.
#pragma once

#include "foundation/classlib/arrays/handle_array.h"
#include "foundation/classlib/text/string.h"

namespace kz {

class ObjectArray final : public HandleArray {
public:
    explicit ObjectArray(int32_t count = 0);
    ObjectArray(const ObjectArray& other) : ObjectArray() { CopyStructure(other); }
    ~ObjectArray() override { ReleaseRange(1, GetCount()); }

    // Null for an empty slot.
    String* GetAt(int32_t index) const;
    void SetAt(std::unique_ptr<String> text, int32_t index);
    int32_t AppendObject(std::unique_ptr<String> text, LinkedArrays linked = LinkedArrays::Leave);

    // A text that ends in the wildcard equals every element that begins with the rest.
    int32_t FindObject(const String& text, int32_t start = 1,
                       SearchDirection direction = SearchDirection::Forward,
                       SearchMode mode = SearchMode::Equal) const;
    int32_t FindValue(const ValueBase& value, int32_t start = 1,
                      SearchDirection direction = SearchDirection::Forward,
                      SearchMode mode = SearchMode::Equal) const override;

    // To and from 'STR#' resources. Saving answers the id, or -1 with the old list still there.
    void LoadStringList(ResourceFile& file, int16_t listId);
    void AppendStringList(ResourceFile& file, int16_t listId);
    int16_t SaveStringList(ResourceFile& file, int16_t listId, const String* name = nullptr) const;

    std::unique_ptr<ValueBase> Clone() const override;
    ValueKind GetKind() const override { return ValueKind::ObjectArray; }
    ValueKind GetElementKind() const override { return ValueKind::String; }

    bool GetBoolean(int32_t index = kCurrentElement) const override;
    int16_t GetShort(int32_t index = kCurrentElement) const override;
    int32_t GetLong(int32_t index = kCurrentElement) const override;
    int32_t GetTime(int32_t index = kCurrentElement) const override;
    double GetReal(int32_t index = kCurrentElement) const override;
    Date GetDate(int32_t index = kCurrentElement) const override;

    void SetBoolean(uint8_t value, int32_t index = kCurrentElement) override;
    void SetShort(int16_t value, int32_t index = kCurrentElement) override;
    void SetLong(int32_t value, int32_t index = kCurrentElement) override;
    void SetTime(int32_t value, int32_t index = kCurrentElement) override;
    void SetReal(double value, int32_t index = kCurrentElement) override;
    void SetDate(Date value, int32_t index = kCurrentElement) override;

    void ConvertTo(ValueBase& destination, int32_t index = kCurrentElement) const override;
    void CopyTo(ValueBase& destination, int32_t index = kCurrentElement) const override;
    void FormatTo(String& text, const String* format = nullptr,
                  int32_t index = kCurrentElement) const override;
    void AssignFrom(const ValueBase& source, int32_t index = kCurrentElement) override;
    // Replaces an element that is too small for the text.
    void AssignFromString(const String& source, int32_t index = kCurrentElement) override;
    void AssignFromValue(const ValueBase& source, int32_t index = kCurrentElement) override;
    int32_t Compare(const ValueBase& other, LetterCase letterCase = LetterCase::Ignore,
                    int32_t index = kCurrentElement) const override;

private:
    String*& Slot(int32_t index) const;
    // The element, or a null value for an empty slot.
    const ValueBase& ValueAt(int32_t index) const;
    template <typename NewString, typename Change>
    void ChangeElement(int32_t index, Change change);

    int32_t CompareElements(int32_t a, int32_t b) const override;
    void ReleaseRange(int32_t index, int32_t count) override;
    void CloneElements() override;
    int64_t LeastStoredSize(int32_t count) const override;
    [[nodiscard]] ResultCode ReadElements(Stream& stream) override;
    void WriteElements(Stream& stream) override;
};

}  // namespace kz
