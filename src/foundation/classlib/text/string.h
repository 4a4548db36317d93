// The class library's text: editable, in one of three encodings, and a value like any other.
// The classes that hold the characters are in strings.h.
//
// Positions count from 1. Text in another encoding is converted on the way in and out, and
// characters without a counterpart are dropped. Setting and appending cut the text at the capacity;
// when memory runs out they leave it as it was. A source may be the string itself. Setting clears
// the null flag, and editing leaves it alone.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "foundation/classlib/text/text_encoding.h"
#include "foundation/classlib/values/value_base.h"
#include "platform/pstring.h"

namespace kz {

class ResourceFile;

// Streams store these numbers.
enum class StorageKind : int32_t {
    WideFixed = 1,
    WideHandle = 2,
    MacFixed = 3,
    MacHandle = 4,
    WinFixed = 5,
    WinHandle = 6,
};

enum class NumberStyle {
    Decimal = 0,
    Fixed = 1,       // as %f
    General = 2,     // as %G
    Scientific = 3,  // as %E
    Code = 4,        // four characters, high byte first
    Hex = 5,         // as many digits as it takes: none for 0
    Hex2 = 6,
    Hex4 = 7,
    Hex8 = 8,
    Hex16 = 9,
};

enum class SpareRoom { Keep, Release };
enum class Terminator { Omit, Add };

class String : public ValueBase {
public:
    using enum TextEncoding;
    static constexpr int32_t kDefaultDigits = -1;

    String(const String&) = delete;
    String& operator=(const String& other);

    // Storage ------------------------------------------------------------------------------------

    TextEncoding GetEncoding() const { return encoding_; }
    bool IsUnicode() const { return encoding_ == Wide; }
    bool IsWindowsCharset() const { return encoding_ == Windows; }
    bool IsMacCharset() const { return encoding_ == Mac; }
    int16_t GetCharSize() const { return static_cast<int16_t>(UnitSizeOf(encoding_)); }
    StorageKind GetStorageKind() const;
    int32_t GetCapacity() const { return capacity_; }
    bool CanConvert() const { return true; }

    virtual bool IsGrowable() const = 0;
    virtual int32_t GetLength() const = 0;
    bool IsEmpty() const { return GetLength() == 0; }
    // Characters that it adds are undefined; a zero unit follows the last. False, and no change,
    // beyond the capacity or without memory.
    [[nodiscard]] virtual bool SetLength(int32_t length) = 0;
    virtual void ClearText(SpareRoom room = SpareRoom::Keep) = 0;
    void NullTerminate() { static_cast<void>(SetLength(GetLength())); }

    // The first character. The length must not change until UnlockChars.
    virtual void* LockChars() { return Units(); }
    virtual void UnlockChars() {}
    // Good until the string is changed.
    TextRun Run() const { return {Units(), GetLength(), encoding_}; }

    // Setting ------------------------------------------------------------------------------------

    void SetText(TextRun text);
    // The text and the null flag.
    void Assign(const String& other);
    // Null counts as empty.
    void SetCText(const char* text, TextEncoding codePage = Windows);
    void SetPascal(PStringView text) { SetPascalEnc(text, Mac); }
    void SetPascalEnc(PStringView text, TextEncoding codePage) { SetText(Bytes(text, codePage)); }
    void SetWideC(std::u16string_view text) { SetText(text); }
    // `counted` begins with its length.
    void SetWideP(const char16_t* counted) { SetWideC({counted + 1, counted[0]}); }
    void SetToChar(char character, TextEncoding codePage) {
        SetText(Bytes({&character, 1}, codePage));
    }
    void SetToWideChar(char16_t character) { SetWideC({&character, 1}); }
    // Here `start` counts from 0.
    void SetChars(const char16_t* characters, int32_t start, int32_t count);
    void SetBytes(const void* bytes, int32_t start, int32_t count, TextEncoding codePage = Own);

    // Editing ------------------------------------------------------------------------------------

    void Append(TextRun text);
    void AppendText(const String& other) { Append(other.Run()); }
    void AppendCString(const char* text, TextEncoding codePage = Own);
    void AppendPString(PStringView text, TextEncoding codePage = Own) {
        Append(Bytes(text, codePage));
    }
    void AppendByteChar(char character, TextEncoding codePage = Own) {
        Append(Bytes({&character, 1}, codePage));
    }
    void AppendWideCString(std::u16string_view text) { Append(text); }
    void AppendWidePString(const char16_t* counted) {
        AppendWideCString({counted + 1, counted[0]});
    }
    void AppendWideChar(char16_t character) { AppendWideCString({&character, 1}); }

    // Brings the index into range, and drops from the end whatever no longer fits.
    void InsertString(const String& other, int32_t index);
    // These two do nothing when the result would not fit.
    void InsertChar(char16_t character, int32_t index);
    void ReplaceChars(const String& other, int32_t index, int32_t count);
    void DeleteChars(int32_t index, int32_t count);
    void KeepChars(int32_t index, int32_t count);

    // 0, and nothing, outside the text.
    char16_t GetCharAt(int32_t index) const;
    void SetCharAt(int32_t index, char16_t character);

    void ToUpper(CaseTable table = CaseTable::KeepAccents);
    void ToLower(CaseTable table = CaseTable::KeepAccents);

    // Copying out: each cuts the text to its buffer ----------------------------------------------

    std::string ToBytes(TextEncoding codePage = Mac) const;
    std::u16string ToWide() const;
    PString255 ToPascal(TextEncoding codePage = Mac) const { return ToBytes(codePage); }

    void GetPascal(PStringRef buffer, TextEncoding codePage = Own) const;
    // The first unit becomes the count.
    void CopyToWide(std::span<char16_t> buffer) const;
    // With a zero unit after the characters.
    void GetCString(std::span<char> buffer, TextEncoding codePage = Own) const;
    void GetWideChars(std::span<char16_t> buffer) const;
    // The bare characters; answers how many.
    int32_t CopyCharsAsBytes(std::span<char> buffer, TextEncoding codePage = Own) const;
    int32_t CopyCharsWide(std::span<char16_t> buffer) const;

    // Comparing and searching, in the order of CharsetConverter::CompareStrings ------------------

    int32_t CompareWith(const String& other, LetterCase letterCase = LetterCase::Ignore) const;
    int32_t CompareWithPString(PStringView text, TextEncoding codePage,
                               LetterCase letterCase) const;
    int32_t CompareWithCString(const char* text, TextEncoding codePage,
                               LetterCase letterCase) const;
    int32_t CompareWithWideC(std::u16string_view text, LetterCase letterCase) const;
    int32_t CompareWithWideP(const char16_t* counted, LetterCase letterCase) const {
        return CompareWithWideC({counted + 1, counted[0]}, letterCase);
    }
    bool EqualsCString(const char* text) const {
        return CompareWithCString(text, Windows, LetterCase::Ignore) == 0;
    }

    // The first position from `start` on, or 0. A wildcard that ends the pattern stands for any
    // one character.
    int32_t Find(const String& pattern, int32_t start = 1,
                 LetterCase letterCase = LetterCase::Ignore) const;
    // Ignores case. Answers the position after the last replacement when `maximum` were made,
    // else 0.
    int32_t ReplaceText(const String& pattern, const String& replacement, int32_t start,
                        int32_t maximum);

    // Numbers, dates and display formats ---------------------------------------------------------

    void SetFromNumber(int32_t value, NumberStyle style = NumberStyle::Decimal);
    void SetFromUnsigned(uint32_t value, NumberStyle style = NumberStyle::Decimal);
    void SetFromReal(double value, NumberStyle style, int32_t digits = kDefaultDigits);
    void SetHex4(int32_t value) { SetFromNumber(value, NumberStyle::Hex4); }
    void SetFourCharCode(FourCharCode code) { SetFromUnsigned(code, NumberStyle::Code); }
    // `format` is one of the language's date or time formats.
    void SetFromDate(Date date, int16_t format = 0);
    void SetFromTime(int32_t seconds, int16_t format = 0);
    void SetDateFromValue(const ValueBase& value) { SetFromDate(value.GetDate()); }
    void SetTimeFromValue(const ValueBase& value) { SetFromTime(value.GetTime()); }
    // Both append.
    void FormatNumber(int32_t value, NumberStyle style);
    void AppendRealText(double value, NumberStyle style, int32_t digits = kDefaultDigits);

    // A text of fewer than four characters is padded with zeros.
    FourCharCode GetFourCharCode() const;
    // Skips what is no digit.
    uint32_t ParseHex() const;

    // Nothing for a null format.
    void ApplyNumberFormat(const String* format);
    void ApplyAlphaFormat(const String* format);

    // Resources and handles ----------------------------------------------------------------------
    // A name, when given, decides in place of the id. What is missing leaves the text empty.

    // 'TEXT'. Answers -1 when neither id nor name names a resource, else 0.
    int16_t LoadText(ResourceFile& file, int16_t id, const String* name = nullptr);
    // 'STR '.
    void LoadStr(ResourceFile& file, int16_t id, const String* name = nullptr);
    void LoadFromStringList(ResourceFile& file, int16_t listId, int16_t index,
                            const String* name = nullptr);
    void AppendStrResource(ResourceFile& file, int16_t id, const String* name = nullptr);
    void AppendStringListItem(ResourceFile& file, int16_t listId, int16_t index,
                              const String* name = nullptr);
    // Answer the id used, or -1 on failure. An id of -1 lets the file choose.
    int16_t SaveText(ResourceFile& file, int16_t id, const String* name = nullptr) const;
    int16_t SaveStr(ResourceFile& file, int16_t id, const String* name = nullptr) const;

    // The handle holds bare characters, and perhaps a zero unit after them. It may be null.
    void SetFromHandle(Handle handle, TextEncoding encoding = Own);
    // False, with the handle as it was, when it cannot be resized.
    bool WriteToHandle(Handle handle, TextEncoding encoding, Terminator terminator) const;
    [[nodiscard]] Handle NewHandleFromText(TextEncoding encoding, Terminator terminator) const;

    // As a value ---------------------------------------------------------------------------------

    std::unique_ptr<ValueBase> Clone() const final { return CloneString(); }
    virtual std::unique_ptr<String> CloneString() const = 0;
    ValueKind GetKind() const override { return ValueKind::String; }
    bool HasValue() const override { return true; }
    // A null string is empty.
    void SetNull(bool isNull, int32_t index = kCurrentElement) override;
    void Clear() override;

    // Parsing never fails: what is not expected is skipped.
    bool GetBoolean(int32_t index = kCurrentElement) const override;
    int16_t GetShort(int32_t index = kCurrentElement) const override;
    int32_t GetLong(int32_t index = kCurrentElement) const override;
    int32_t GetTime(int32_t index = kCurrentElement) const override;
    double GetReal(int32_t index = kCurrentElement) const override;
    Date GetDate(int32_t index = kCurrentElement) const override;

    void SetBoolean(uint8_t value, int32_t index = kCurrentElement) override;
    void SetShort(int16_t value, int32_t = kCurrentElement) override { SetFromNumber(value); }
    void SetLong(int32_t value, int32_t = kCurrentElement) override { SetFromNumber(value); }
    void SetTime(int32_t value, int32_t = kCurrentElement) override { SetFromTime(value); }
    void SetDate(Date value, int32_t = kCurrentElement) override { SetFromDate(value); }
    void SetReal(double value, int32_t = kCurrentElement) override {
        SetFromReal(value, NumberStyle::General);
    }

    void ConvertTo(ValueBase& destination, int32_t index = kCurrentElement) const override;
    void CopyTo(ValueBase& destination, int32_t index = kCurrentElement) const override;
    void FormatTo(String& text, const String* format = nullptr,
                  int32_t index = kCurrentElement) const override;
    void AssignFrom(const ValueBase& source, int32_t index = kCurrentElement) override;
    void AssignFromString(const String& source, int32_t index = kCurrentElement) override;
    void AssignFromValue(const ValueBase& source, int32_t index = kCurrentElement) override;
    int32_t Compare(const ValueBase& other, LetterCase letterCase = LetterCase::Ignore,
                    int32_t index = kCurrentElement) const override;

    // A count and at most 255 characters, wide or in the Windows code page. The size allows for
    // the whole text and a zero unit.
    const uint8_t* UnflattenFrom(const uint8_t* source, int32_t index = kCurrentElement) override;
    uint8_t* FlattenTo(uint8_t* destination, int32_t index = kCurrentElement) const override;
    int32_t GetFlatSize() const override { return (GetLength() + 2) * GetCharSize(); }

    // A stored text that does not fit is skipped, and the string keeps its own.
    [[nodiscard]] ResultCode ReadFrom(Stream& stream, int32_t mode) override;
    [[nodiscard]] ResultCode WriteTo(Stream& stream, int32_t mode) override;

protected:
    String(TextEncoding encoding, int32_t capacity) : encoding_(encoding), capacity_(capacity) {}

    virtual uint8_t* Units() const = 0;

private:
    // What an edit does when its result is longer than the capacity.
    enum class Overflow { Cut, Refuse };

    TextEncoding CodePage(TextEncoding requested) const;
    TextRun Bytes(std::string_view text, TextEncoding codePage) const {
        return {text, CodePage(codePage)};
    }
    // Puts the text in the place of `removed` characters at the offset.
    void Splice(int32_t offset, int32_t removed, TextRun text, Overflow overflow);
    int32_t CompareWithRun(TextRun text, LetterCase letterCase) const;

    TextEncoding encoding_;
    int32_t capacity_;
};

}  // namespace kz
