// A typed value with a null flag, which converts itself to and from every other kind. Controls,
// messages and the engine bridge pass data as these objects.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/classlib/base_object.h"
#include "foundation/date.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {

class String;

// Streams store these numbers.
enum class ValueKind : int32_t {
    Null = 0,
    Boolean = 1,
    Short = 2,
    Long = 3,
    WideInt = 4,
    Real = 5,
    Time = 6,
    Date = 7,
    String = 8,
    Handle = 9,
    Picture = 10,
    BoolArray = 100,
    ShortArray = 101,
    LongArray = 102,
    RealArray = 104,
    TimeArray = 105,
    DateArray = 106,
    ObjectArray = 107,
};

// As the mode of WriteTo: put the kind first, for Stream::ReadValue. ReadFrom never reads a kind.
constexpr int32_t kTaggedValue = "VVAL"_code;

// Arrays take an element index, counted from 1; other values ignore it.
constexpr int32_t kCurrentElement = -1;

// What Compare answers for a value that has no order.
constexpr int32_t kIncomparable = -1000;

// Whether a value built over someone else's storage starts by clearing it.
enum class InitialContents { Keep, Clear };

// What a kind does not support answers false or zero, or does nothing.
class ValueBase : public BaseObject {
public:
    // Null when memory has run out.
    virtual std::unique_ptr<ValueBase> Clone() const = 0;
    virtual ValueKind GetKind() const = 0;
    virtual bool HasValue() const = 0;
    virtual bool IsArray() const { return false; }
    virtual bool IsReadOnly() const { return false; }

    // Told of every SetNull, which each setter ends with.
    virtual void OnChange(int32_t /*reason*/) {}
    virtual void SetNull(bool isNull, int32_t index = kCurrentElement);
    virtual bool IsNull(int32_t /*index*/ = kCurrentElement) const { return isNull_; }
    virtual void Clear() {}

    // Reals are truncated, and a short is the low half of a long. Times count seconds.
    virtual bool GetBoolean(int32_t = kCurrentElement) const { return false; }
    virtual int16_t GetShort(int32_t = kCurrentElement) const { return 0; }
    virtual int32_t GetLong(int32_t = kCurrentElement) const { return 0; }
    virtual int32_t GetTime(int32_t = kCurrentElement) const { return 0; }
    virtual double GetReal(int32_t = kCurrentElement) const { return 0; }
    virtual Date GetDate(int32_t = kCurrentElement) const { return {}; }

    // A boolean is a whole byte, as in the records that values are laid over.
    virtual void SetBoolean(uint8_t, int32_t = kCurrentElement) {}
    virtual void SetShort(int16_t, int32_t = kCurrentElement) {}
    virtual void SetLong(int32_t, int32_t = kCurrentElement) {}
    virtual void SetTime(int32_t, int32_t = kCurrentElement) {}
    virtual void SetReal(double, int32_t = kCurrentElement) {}
    virtual void SetDate(Date, int32_t = kCurrentElement) {}

    // Push this value into another: as a plain number where it is one, or as its own kind.
    // Neither passes the null flag on.
    virtual void ConvertTo(ValueBase& destination, int32_t index = kCurrentElement) const;
    virtual void CopyTo(ValueBase& destination, int32_t index = kCurrentElement) const;
    // `format` is a display format.
    virtual void FormatTo(String& text, const String* format = nullptr,
                          int32_t index = kCurrentElement) const;

    // Pull another value, and its null flag, into this one. The first reads it as a plain number,
    // the other two as this value's kind.
    virtual void AssignFrom(const ValueBase&, int32_t = kCurrentElement) {}
    virtual void AssignFromString(const String&, int32_t = kCurrentElement) {}
    virtual void AssignFromValue(const ValueBase&, int32_t = kCurrentElement) {}

    // 1 when this value is the greater, -1 when it is the smaller, else 0.
    virtual int32_t Compare(const ValueBase& other, LetterCase letterCase = LetterCase::Ignore,
                            int32_t index = kCurrentElement) const = 0;

    // The bare bytes, without kind or null flag. Both answer the address after them.
    virtual const uint8_t* UnflattenFrom(const uint8_t* source, int32_t = kCurrentElement) {
        return source;
    }
    virtual uint8_t* FlattenTo(uint8_t* destination, int32_t = kCurrentElement) const {
        return destination;
    }
    virtual int32_t GetFlatSize() const { return 0; }

protected:
    // The start of every WriteTo.
    void WriteKindIfTagged(Stream& stream, int32_t mode) const;

private:
    bool isNull_ = false;
};

// A value that holds its own storage, empty and not null; a time starts as -1. Kinds that cannot be
// made this way give a NullValue.
std::unique_ptr<ValueBase> NewValueOfKind(ValueKind kind);

}  // namespace kz
